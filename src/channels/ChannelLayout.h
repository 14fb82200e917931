#ifndef CHANNELLAYOUT_H
#define CHANNELLAYOUT_H

#include <QObject>

class Channel;
class OrvDevice;

// The strip layout of one mixer's mixer view; for now its place in the
// object tree, its master (the main output) and its mode flag.
class ChannelLayout : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isMastersMode READ getIsMastersMode NOTIFY isMastersModeChanged)

public:
    // The parent is the mixer's channel model, which outlives the layout's users.
    explicit ChannelLayout(OrvDevice *device);

    bool getIsMastersMode() const { return m_isMastersMode; }

signals:
    void isMastersModeChanged();

private:
    bool m_isMastersMode = false;
    OrvDevice *m_device;
    Channel *m_masterChannel = nullptr;
};

#endif // CHANNELLAYOUT_H
