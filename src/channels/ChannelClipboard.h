#pragma once

#include <QObject>

// The clipboard of whole channels; for now only the object published at start-up.
class ChannelClipboard : public QObject
{
    Q_OBJECT

public:
    explicit ChannelClipboard(QObject* parent = nullptr);
};
