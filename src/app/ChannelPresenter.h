#pragma once

#include <QObject>

// Which detail views the channel view offers (QML _channelPresenter); for now
// its enumeration, which the documents use by type name.
class ChannelPresenter : public QObject
{
    Q_OBJECT

public:
    enum CHANNEL_VIEW_TYPE {
        CHANNEL_VIEW_NONE = 0,
        CHANNEL_VIEW_ROUTING = 1,
        CHANNEL_VIEW_EQUALIZER = 2,
        CHANNEL_VIEW_GRAPHIC_EQUALIZER = 3,
        CHANNEL_VIEW_DYNAMICS = 4,
        CHANNEL_VIEW_SENDS = 5
    };
    Q_ENUM(CHANNEL_VIEW_TYPE)

    static ChannelPresenter* singleton();

    explicit ChannelPresenter(QObject* parent = nullptr);
};
