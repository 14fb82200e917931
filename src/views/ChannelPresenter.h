#pragma once

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QVariantList>

#include "OrvEnums.h"

class Channel;
class OrvDevicePresenter;

// Which detail views the channel view offers (QML _channelPresenter): per
// channel kind, the ordered views that the access limits and desktop mode
// allow; which one is current; and how swipes step between views (up and
// down) and between strips (left and right). The channel shown is always the
// current mixer presenter's selected channel.
class ChannelPresenter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(CHANNEL_VIEW_TYPE currentChannelView READ currentChannelView WRITE setCurrentChannelView
                   NOTIFY currentChannelViewChanged)
    Q_PROPERTY(bool viewFlippingEnabled READ viewFlippingEnabled WRITE setViewFlippingEnabled
                   NOTIFY viewFlippingEnabledChanged)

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

    CHANNEL_VIEW_TYPE currentChannelView() const { return m_currentChannelView; }
    void setCurrentChannelView(CHANNEL_VIEW_TYPE type);
    bool viewFlippingEnabled() const { return m_viewFlippingEnabled; }
    void setViewFlippingEnabled(bool enabled);

    // The views of the channel's kind, in order; empty for a kind without
    // views and for a null channel.
    Q_INVOKABLE QVariantList getChannelMapForChannel(Channel* channel) const;
    Q_INVOKABLE bool isTypeAccessLimitedForChannel(Channel* channel, CHANNEL_VIEW_TYPE type) const;
    // The next view of the channel's list from the current one that no limit
    // refuses, wrapping around; NONE when there is none.
    CHANNEL_VIEW_TYPE nextAvailableTypeForChannel(Channel* channel, bool backwards) const;

public slots:
    void didSwipeUp();
    void didSwipeDown();
    void didSwipeLeft();
    void didSwipeRight();
    void createChannelMap();
    void currentDeviceChanged();
    void channelViewChannelChanged(bool fromController = false);

signals:
    void animateToNewType(ChannelPresenter::CHANNEL_VIEW_TYPE type, bool isUp);
    void animateToNewChannel(Channel* channel, bool isLeft);
    void animateNoGo(bool isLeft);
    void channelMapChanged();
    void currentChannelViewChanged();
    void viewFlippingEnabledChanged();
    void currentFollowsChannelViewChanged();

private:
    void accessLimitChanged(bool isMasterLimit);
    void swipeFromCurrentIndex(int step);
    static OrvDevicePresenter* currentPresenter();
    static Channel* viewChannel();

    CHANNEL_VIEW_TYPE m_currentChannelView = CHANNEL_VIEW_EQUALIZER;
    bool m_viewFlippingEnabled = false;
    QMetaObject::Connection m_presenterConnection;
    QHash<int, QList<CHANNEL_VIEW_TYPE>> m_channelMap;
};
