#pragma once

#include <QObject>

// Ballistics of one meter for the views; for now only its type for QML.
class MeterPresenter : public QObject
{
    Q_OBJECT

public:
    explicit MeterPresenter(QObject* parent = nullptr);
};
