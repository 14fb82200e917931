#pragma once

// Feeds single decoded frames to a connection that has no socket and reads
// back what it queued, for the tests of the message handlers. The mixer
// object (model 12 unless asked otherwise) is wired as the connectivity
// manager wires it, minus the threads.

#include "AppEventHandlers.h"
#include "CarilloDevice.h"
#include "MessageDispatcher.h"
#include "CarilloMessager.h"
#include "ConnectionTestRig.h"
#include "FileHandlers.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "ParameterHandlers.h"
#include "StateEvent.h"
#include "StatusHandlers.h"
#include "SystemHandlers.h"
#include "TestHome.h"

#include <memory>

// Reaches the connection's state that only a whole exchange would set.
struct CarilloDeviceHandlerTestAccess {
    static bool& snapshotLockHeld(CarilloDevice& d) { return d.session().snapshotLockHeld; }
    static bool& lockLevel(CarilloDevice& d, int level) { return d.session().lockLevelFlags[level - 1]; }
    static bool& showChanged(CarilloDevice& d) { return d.session().showChanged; }
    static quint32& lockTimestamp(CarilloDevice& d) { return d.session().lockTimestamp; }
    static bool& crcReplyToggle(CarilloDevice& d) { return d.session().crcReplyToggle; }
    static bool& fileCrcSetPending(CarilloDevice& d) { return d.session().fileCrcSetPending; }
    static QList<QObject*>& readQueue(CarilloDevice& d) { return d.session().readQueue; }
    static bool& syncCompare(CarilloDevice& d) { return d.session().syncCompare; }
    static bool& fullAfterFast(CarilloDevice& d) { return d.session().fullAfterFast; }
    static qint64 macAddress(CarilloDevice& d) { return d.identity().macAddress; }
    static DeviceInfo& deviceInfo(CarilloDevice& d) { return d.session().deviceInfo; }
    static NetworkInfo& networkInfo(CarilloDevice& d) { return d.session().networkInfo; }
    static QVariantMap& hardInfo(CarilloDevice& d) { return d.session().hardInfo; }
};
using Access = CarilloDeviceHandlerTestAccess;
using Words = QVector<quint32>;

// One decoded frame as the parser hands it over; released with the holder.
class TestFrame
{
public:
    TestFrame(quint8 id, const Words& words, quint8 flags = 0, quint8 sequence = 0x42)
    {
        CARILLO_MSG_alloc(&m, unsigned(words.size()));
        m->start = CARILLO_START_BYTE;
        m->id = id;
        m->flags = flags;
        m->sequence = sequence;
        m->length = uint16_t(words.size());
        for (int i = 0; i < words.size(); ++i)
            m->payload[i] = words[i];
    }
    ~TestFrame() { CARILLO_MSG_free(m); }
    TestFrame(const TestFrame&) = delete;
    TestFrame& operator=(const TestFrame&) = delete;
    carillo_message* get() const { return m; }

private:
    carillo_message* m = nullptr;
};

// The answer to a device message and whatever followed it in the queue. A
// NACK travels as a reply carrying the error code (no NACK flag), so for
// messages whose ACK is empty, nack tells the two apart.
struct Answer {
    bool answered = false;
    bool nack = false;  // a one-word reply to a message whose ACK is empty
    quint32 code = 0;   // that word
    Words reply;        // payload of the reply
    QList<ConnectionTestPeer::Frame> after;
};

class HandlerKit
{
public:
    TestHome home;
    std::unique_ptr<BonjourRecord> record;
    std::unique_ptr<CarilloDevice> device;
    std::unique_ptr<OrvDevice> mixer;

    // name: the service's instance name, which gives the kind and model.
    explicit HandlerKit(const QString& name = QStringLiteral("Hollins\u2022Test"), bool withMixer = true)
    {
        record.reset(new BonjourRecord(name, QHostAddress(QHostAddress::LocalHost), 50001));
        device.reset(new CarilloDevice(record.get()));
        device->link().setTickSource(nullptr);
        if (withMixer) {
            mixer.reset(OrvDeviceFactory::singleton()->standardDeviceForModel(
                TolvanEnums::CORVANE_model(device->identity().model), QStringLiteral("Test")));
            mixer->setParent(nullptr);
            device->setDevice(mixer.get());
        }
    }
    ~HandlerKit()
    {
        device.reset();
        mixer.reset();
    }

    CarilloDevice& d() { return *device; }
    OrvDeviceParameterModel* model() { return mixer ? mixer->parameterModel() : nullptr; }

    // Everything queued so far, decoded; the queue is emptied.
    QList<ConnectionTestPeer::Frame> takeQueued()
    {
        QList<ConnectionTestPeer::Frame> frames;
        const QList<CarilloMessage*> q = device->link().takeQueued();
        for (CarilloMessage* m : q)
            frames.append(decodeFrame(*m->getBytes()));
        qDeleteAll(q);
        return frames;
    }

    // A device message through the dispatcher: its ACK, NACK or data reply
    // and the follow-up requests.
    Answer message(quint8 id, const Words& words)
    {
        takeQueued();
        TestFrame f(id, words);
        device->dispatcher().messageReceived(f.get());
        QList<ConnectionTestPeer::Frame> q = takeQueued();
        Answer a;
        for (const ConnectionTestPeer::Frame& frame : q) {
            if (frame.isReply() && frame.id == id && !a.answered) {
                a.answered = true;
                a.reply = frame.words;
                a.nack = frame.words.size() == 1;
                a.code = a.nack ? frame.words[0] : 0;
                continue;
            }
            a.after.append(frame);
        }
        return a;
    }
};

// The follow-up request a handler handed back, decoded (damaged when none).
inline ConnectionTestPeer::Frame takeNext(CarilloMessage*& next)
{
    ConnectionTestPeer::Frame f;
    f.damaged = true;
    if (next)
        f = decodeFrame(*next->getBytes());
    delete next;
    next = nullptr;
    return f;
}
