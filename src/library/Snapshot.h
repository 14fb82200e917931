#pragma once

#include <QObject>

// One stored snapshot of a show; for now only its type for QML.
class Snapshot : public QObject
{
    Q_OBJECT

public:
    explicit Snapshot(QObject* parent = nullptr);
};
