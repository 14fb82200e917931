#ifndef CHANNEL_H
#define CHANNEL_H

#include <QObject>

#include "OrvEnums.h"

class AccessLimit;
class OrvDevice;
class OrvDeviceChannelModel;
class OrvDeviceParameterModel;
class Parameter;

// One strip of one mixer (kind, 0-based instance, always-linked side); for
// now its identity, validity, stereo pairing, access limit and the solo and
// A/B select parameters the channel model needs.
class Channel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(OrvEnums::OrvChannel type READ getType NOTIFY typeChanged)
    Q_PROPERTY(int instance READ getInstance NOTIFY instanceChanged)
    Q_PROPERTY(bool isLinked READ isLinked NOTIFY isLinkedChanged)
    Q_PROPERTY(bool isAccessLimited READ isAccessLimited NOTIFY isAccessLimitedChanged)

public:
    enum ALWAYS_LINKED {
        ALWAYS_LINKED_NO = 0,
        ALWAYS_LINKED_LEFT = 1,
        ALWAYS_LINKED_RIGHT = 2
    };
    Q_ENUM(ALWAYS_LINKED)

    // Called only by the channel model, which becomes the parent.
    Channel(OrvDevice *device, OrvDeviceChannelModel *model, OrvEnums::OrvChannel type,
            int instance, Channel::ALWAYS_LINKED linkType);

    // The kind's access limit, or null for kinds without one.
    AccessLimit *getAccessLimit() const;

signals:
    void typeChanged();
    void instanceChanged();
    void isLinkedChanged();
    void isAccessLimitedChanged();

public slots:
    OrvDevice *getDevice() const { return m_device; }
    OrvEnums::OrvChannel getType() const { return m_type; }
    int getInstance() const { return m_instance; }

    bool isValid() const;
    bool isAlwaysLinked() const;
    bool isLinkable() const;
    bool isLinked() const;
    bool isLeftChannel() const;
    bool isRightChannel() const;
    Channel *leftChannel() const;
    Channel *rightChannel() const;
    Channel *linkChannel() const;
    Parameter *linkParameter() const;

    bool isAccessLimited() const;

    Parameter *soloParameter() const;
    Parameter *inputRoutingABSelectParameter() const;

    // Recall-safe flag of the channel (a show parameter); null for kinds
    // without one and for an invalid channel.
    Parameter *safeParameter() const;
    // The channel's picture number (0 none, 1 to 64 a user image of the
    // current show, 1000 + i built-in icon i).
    Parameter *imageIndexParameter() const;
    // Routing sources: A and B of inputs and tablet inputs (A also of the
    // talkback), the source of an output connector; null where the mixer or
    // the kind has none.
    Parameter *inputRoutingASourceParameter() const;
    Parameter *inputRoutingBSourceParameter() const;
    Parameter *outputRoutingSourceParameter() const;

private:
    OrvDevice *m_device;
    OrvDeviceChannelModel *m_channelModel;
    OrvDeviceParameterModel *m_parameterModel;
    OrvEnums::OrvChannel m_type;
    int m_instance;
    ALWAYS_LINKED m_side;
};

#endif // CHANNEL_H
