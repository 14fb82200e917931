#pragma once

#include <QObject>

// The table of meter presenters; for now only the object published to QML.
class MeterPresenterManager : public QObject
{
    Q_OBJECT

public:
    static MeterPresenterManager* singleton();

    explicit MeterPresenterManager(QObject* parent = nullptr);
};
