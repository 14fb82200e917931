#pragma once

// Internals of SimulatedMixer: the state shared between the test's threads and
// the mixer's thread, and the device object that lives on the mixer's thread.
// Only SimulatedMixer.cpp and the device's sources include this. The device is
// one object, its definitions kept by server: SimulatedMixerDevice.cpp (the
// connection, failure rules and dispatch), SimulatedStatusServer.cpp,
// SimulatedFileServer.cpp, SimulatedShowServer.cpp and
// SimulatedParameterServer.cpp.

#include "CarilloAddress.h"
#include "PackedText.h"
#include "SimulatedMixer.h"
#include "carillo_codec.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QWaitCondition>

#include <cstring>
#include <random>

class QTcpServer;
class QTcpSocket;
class QTimer;

// Word helpers every server uses.
namespace SimulatedMixerWords {

constexpr int kMaxLabelBytes = 63;  // a label slot holds 64 bytes with its NUL

inline QByteArray labelBytes(const QString& text)
{
    return PackedText::cutUtf8(text.toUtf8(), kMaxLabelBytes);
}

inline QVector<quint32> joined(QVector<quint32> a, const QVector<quint32>& b)
{
    a += b;
    return a;
}

inline quint32 floatBits(float f)
{
    quint32 w;
    std::memcpy(&w, &f, sizeof w);
    return w;
}

inline quint32 singleAddress(int target)
{
    return CarilloAddress::word(CarilloAddress::RUN, quint8(target), 1);
}

} // namespace SimulatedMixerWords

// Everything guarded by mutex. The device takes the lock once at each of its
// entry points (socket and timer slots, posted commands); the facade takes it
// in its getters and waits. Nothing takes it twice.
struct SimulatedMixerShared {
    mutable QMutex mutex;
    mutable QWaitCondition changed;
    QElapsedTimer clock;
    SimulatedMixer::Config config;

    QList<SimFrame> frames;

    QVector<quint32> params[6];   // by target; 1 (meters) unused
    QVector<QString> strings[6];  // by target: 2, 3, 5
    QVector<float> meters;        // by meter id
    QVector<quint32> meterList;
    QMap<QString, QByteArray> files;
    QMap<quint32, QByteArray> recorderBlocks;  // by status code 8, 9, 10; zeros until set
    QStringList processed;
    QString userName;
    DeviceInfo staticIp;
    QByteArray networkConfig;
    quint32 bootCode = 0;
    quint32 appId = 2;
    quint32 deviceVersion = 0;
    QMap<quint32, quint32> components;
    bool updateBegun = false;
    bool firmwareInstalled = false;
    quint32 lockStatus = 0;
    bool showInfoAvailable = true;
    SimulatedMixer::ShowEditHandler showEditHandler;

    SimulatedMixer::FailureRule failure;
    int failureCounter = 0;  // frames or chunks counted for the Drop* modes

    quint16 port = 0;
    bool listening = false;
    bool clientConnected = false;
    int connections = 0;

    int infoCrcId = -1;
    int imageCrcIds[65] = {};
    int notesCrcId = -1;
    int showNameId = -1;
};

class SimulatedMixerDevice : public QObject
{
    Q_OBJECT

public:
    explicit SimulatedMixerDevice(SimulatedMixerShared* shared);
    ~SimulatedMixerDevice() override;

    // Entry points, each called on the device's thread and taking the lock
    // (the console's changes are defined with the server they belong to).
    bool start();
    void shutdown();
    void consoleSetParameter(int target, int pid, quint32 value);
    void consoleSetString(int target, int pid, const QString& text);
    void consoleSetParameters(int target, const QVector<QPair<int, quint32>>& values);
    void consoleRecallSnapshot(int index, const QVector<quint32>& values, const QStringList& labels);
    void consoleSnapshot(quint32 event, int index, const QString& name, quint32 time);
    void consoleShowFiles(const QList<int>& fileIds, const QByteArray& bytes, bool removed, quint32 time);
    void sendLockChanges(int level, quint32 time);
    void sendUnlockChanges(int level);
    void sendDisconnect(quint32 code);
    void sendMessage(quint8 id, const QVector<quint32>& payload, quint8 flags);
    void sendRaw(const QByteArray& bytes);
    void setFailure(const SimulatedMixer::FailureRule& failure);
    void clearFailure();
    int releaseHeld();
    void powerCycle(int offMs);
    void holdConnects(int heldMs);

private slots:
    void onNewConnection();
    void onReadyRead();
    void onDisconnected();
    void onMeterTick();
    void onLifetimeOver();

private:
    SimulatedMixerShared* s;
    QTcpServer* server = nullptr;
    QPointer<QTcpSocket> socket;
    QTimer* meterTimer = nullptr;
    QTimer* lifetimeTimer = nullptr;
    QTimer* secondControllerTimer = nullptr;
    // holdConnects: the mixer's own connection that fills the queue of
    // connections, and the hold's end.
    QTcpSocket* connectPlug = nullptr;
    QTimer* holdTimer = nullptr;
    // Requests a LateReply holds, in the order received, each with the time
    // it is due (on the shared clock) and its connection.
    struct LateRequest {
        SimFrame frame;
        int connection = 0;
        qint64 dueMs = 0;
    };
    QList<LateRequest> lateRequests;
    // Requests a HeldReply holds, in the order received, until releaseHeld.
    QList<LateRequest> heldRequests;
    std::mt19937 lateDelays;
    carillo_fifo fifo {};
    quint8 nextSequence = 1;
    int connectionId = 0;
    bool shutDown = false;

    // Per connection.
    bool hardInfoAsked = false;
    bool maxWordsAsked = false;
    bool appMaxWordsReceived = false;
    bool appMaxWordsAnswered = false;
    bool deviceConnectSent = false;
    bool subscribed = false;
    int pendingUnlockLevel = 0;
    bool secondControllerHolding = false;
    quint32 savedLockStatus = 0;

    struct OpenFile {
        QString name;
        quint32 type = 0;
        bool read = false;
        QByteArray bytes;
        bool complete = false;
        int busyLeft = 0;
    };
    QMap<quint32, OpenFile> openFiles;
    quint32 nextFileId = 1;
    struct WaitingFile {
        QString name;
        quint32 type;
        QByteArray bytes;
    };
    QList<WaitingFile> waitingFiles;
    int processBusyLeft = -1;  // -1: not yet started for the waiting files

    // Locked helpers, each called with the lock held.

    // The connection (SimulatedMixerDevice.cpp).
    bool listenLocked();
    // Listens anew with a queue of one connection and fills it.
    bool plugConnectsLocked();
    // The hold ends: accepted (the next handshake is taken), or dropped
    // with the server that closes.
    void endHoldLocked(bool accept);
    void closeClient(bool graceful);
    void resetSession();
    void record(SimFrame::Direction direction, quint8 sequence, quint8 flags, quint8 id, const QVector<quint32>& payload,
                bool damaged);
    void send(quint8 id, quint8 flags, quint8 sequence, const QVector<quint32>& payload);
    void reply(const SimFrame& request, const QVector<quint32>& payload);
    void ack(const SimFrame& request) { reply(request, {}); }
    void nack(const SimFrame& request, quint32 code);
    void message(quint8 id, const QVector<quint32>& payload, quint8 flags = 0);
    quint8 takeSequence();
    quint32 now() const;

    bool failureIs(SimulatedMixer::Failure mode) const { return s->failure.mode == mode; }
    bool failureMatches(SimulatedMixer::Failure mode, quint8 id, const QVector<quint32>& payload) const;
    void consumeFailure();
    void dropForFailure();

    void handleFrame(const SimFrame& frame);
    // Handles the late requests now due, in order.
    void handleLateRequests();
    void handleAppReply(const SimFrame& frame);
    void maybeSendDeviceConnect();
    void handleRequest(const SimFrame& frame);
    void handleGetInfo(const SimFrame& frame);
    void handleSystemEvent(const SimFrame& frame);

    // The status server (SimulatedStatusServer.cpp).
    void handleGetHardInfo(const SimFrame& frame);
    void handleGetSoftInfo(const SimFrame& frame);
    void handleReboot(const SimFrame& frame);
    void handleGetSystemStatus(const SimFrame& frame);
    void handleSetSystemState(const SimFrame& frame);

    // The file server (SimulatedFileServer.cpp).
    void handleFileInfo(const SimFrame& frame);
    void handleFileOpen(const SimFrame& frame);
    void handleFileGet(const SimFrame& frame);
    void handleFilePost(const SimFrame& frame);
    void handleFileClose(const SimFrame& frame);
    void handleProcessFiles(const SimFrame& frame);
    bool applyStateArchive(const QByteArray& bytes);

    // The show server (SimulatedShowServer.cpp).
    quint32 showCrcLocked() const;
    void setShowCrcLocked(quint32 crc);
    quint32 showEdit(SimulatedMixer::ShowEdit edit);
    bool isShowEditRequest(const SimFrame& frame) const;
    void finishSecondController();
    void handleAppEvent(const SimFrame& frame);
    void handleShowInfo(const SimFrame& frame);

    // The parameter server (SimulatedParameterServer.cpp).
    void storeParameter(int target, int pid, quint32 value, bool fromApplication);
    void storeString(int target, int pid, const QString& text, bool fromApplication);
    void handleGetParameter(const SimFrame& frame);
    void handleSetParameter(const SimFrame& frame);
    void handleSetString(const SimFrame& frame);
    void handleCreateList(const SimFrame& frame);
    void handleSubscribe(const SimFrame& frame);
    void sendStateDump();
};
