#pragma once

#include <QObject>

// Access-limit queries on channels for QML; for now only the object published at start-up.
class ChannelAccess : public QObject
{
    Q_OBJECT

public:
    explicit ChannelAccess(QObject* parent = nullptr);
};
