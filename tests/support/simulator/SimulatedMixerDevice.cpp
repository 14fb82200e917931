#include "SimulatedMixerDevice.h"

#include "CRC32.h"
#include "CarilloAddress.h"
#include "CarilloFrame.h"
#include "PackedText.h"

#include <QBuffer>
#include <QDateTime>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <cstring>
#include <utility>

namespace {

using Failure = SimulatedMixer::Failure;
using ShowEdit = SimulatedMixer::ShowEdit;

constexpr int kMaxLabelBytes = 63;  // a label slot holds 64 bytes with its NUL

QByteArray labelBytes(const QString& text)
{
    return PackedText::cutUtf8(text.toUtf8(), kMaxLabelBytes);
}

QVector<quint32> joined(QVector<quint32> a, const QVector<quint32>& b)
{
    a += b;
    return a;
}

quint32 floatBits(float f)
{
    quint32 w;
    std::memcpy(&w, &f, sizeof w);
    return w;
}

quint32 singleAddress(int target)
{
    return CarilloAddress::word(CarilloAddress::RUN, quint8(target), 1);
}

// The show checksum a pushed archive carries: the CRC-32 that ends its
// "Show.dat". 0 when the archive or the file cannot be read.
quint32 showDatTrailer(const QByteArray& zipBytes)
{
    QByteArray copy = zipBytes;
    QBuffer buffer(&copy);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip))
        return 0;
    quint32 crc = 0;
    if (zip.setCurrentFile(QStringLiteral("Show.dat"))) {
        QuaZipFile file(&zip);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray dat = file.readAll();
            if (dat.size() >= 4)
                crc = qFromLittleEndian<quint32>(dat.constData() + dat.size() - 4);
            file.close();
        }
    }
    zip.close();
    return crc;
}

} // namespace

SimulatedMixerDevice::SimulatedMixerDevice(SimulatedMixerShared* shared)
    : s(shared)
{
}

SimulatedMixerDevice::~SimulatedMixerDevice()
{
    CARILLO_FIFO_free(&fifo);
}

// ---- Life cycle ---------------------------------------------------------------

bool SimulatedMixerDevice::start()
{
    QMutexLocker lock(&s->mutex);
    server = new QTcpServer(this);
    connect(server, &QTcpServer::newConnection, this, &SimulatedMixerDevice::onNewConnection);
    meterTimer = new QTimer(this);
    connect(meterTimer, &QTimer::timeout, this, &SimulatedMixerDevice::onMeterTick);
    secondControllerTimer = new QTimer(this);
    secondControllerTimer->setSingleShot(true);
    connect(secondControllerTimer, &QTimer::timeout, this, [this] {
        QMutexLocker l(&s->mutex);
        finishSecondController();
    });
    lifetimeTimer = new QTimer(this);
    lifetimeTimer->setSingleShot(true);
    connect(lifetimeTimer, &QTimer::timeout, this, &SimulatedMixerDevice::onLifetimeOver);
    lifetimeTimer->start(qMax(1, s->config.maxLifetimeMs));
    s->port = s->config.port;
    return listenLocked();
}

bool SimulatedMixerDevice::listenLocked()
{
    if (shutDown || !server)
        return false;
    if (!server->listen(s->config.listenAddress, s->port)) {
        qWarning("SimulatedMixer: cannot listen on port %u: %s", unsigned(s->port),
                 qPrintable(server->errorString()));
        return false;
    }
    s->port = server->serverPort();
    s->listening = true;
    s->changed.wakeAll();
    return true;
}

void SimulatedMixerDevice::shutdown()
{
    QMutexLocker lock(&s->mutex);
    shutDown = true;
    closeClient(false);
    if (server)
        server->close();
    s->listening = false;
    if (meterTimer)
        meterTimer->stop();
    if (lifetimeTimer)
        lifetimeTimer->stop();
    if (secondControllerTimer)
        secondControllerTimer->stop();
    s->changed.wakeAll();
}

void SimulatedMixerDevice::onLifetimeOver()
{
    qWarning("SimulatedMixer: maximum lifetime reached, stopping");
    shutdown();
}

void SimulatedMixerDevice::onNewConnection()
{
    QMutexLocker lock(&s->mutex);
    while (QTcpSocket* incoming = server->nextPendingConnection()) {
        if (shutDown) {
            incoming->abort();
            incoming->deleteLater();
            continue;
        }
        closeClient(false);  // a reconnecting controller replaces the old socket
        socket = incoming;
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::readyRead, this, &SimulatedMixerDevice::onReadyRead);
        connect(socket, &QTcpSocket::disconnected, this, &SimulatedMixerDevice::onDisconnected);
        CARILLO_FIFO_free(&fifo);
        CARILLO_FIFO_alloc(&fifo, CARILLO_FIFO_DEFAULT_SIZE);
        resetSession();
        connectionId = ++s->connections;
        s->clientConnected = true;
        s->changed.wakeAll();
    }
    // Anything that arrived with the connection is handled at once.
    if (socket && socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &SimulatedMixerDevice::onReadyRead, Qt::QueuedConnection);
}

void SimulatedMixerDevice::resetSession()
{
    hardInfoAsked = maxWordsAsked = appMaxWordsReceived = appMaxWordsAnswered = deviceConnectSent = false;
    subscribed = false;
    pendingUnlockLevel = 0;
    openFiles.clear();
    waitingFiles.clear();
    processBusyLeft = -1;
    nextSequence = 1;
    if (meterTimer)
        meterTimer->stop();
}

void SimulatedMixerDevice::closeClient(bool graceful)
{
    if (!socket)
        return;
    QTcpSocket* old = socket;
    socket = nullptr;
    disconnect(old, nullptr, this, nullptr);
    if (graceful) {
        // Let what was written reach the peer; the socket goes when it closes.
        connect(old, &QTcpSocket::disconnected, old, &QObject::deleteLater);
        old->disconnectFromHost();
    } else {
        old->abort();
        old->deleteLater();
    }
    resetSession();
    s->clientConnected = false;
    s->changed.wakeAll();
}

void SimulatedMixerDevice::onDisconnected()
{
    QMutexLocker lock(&s->mutex);
    if (sender() != socket)
        return;
    QTcpSocket* old = socket;
    socket = nullptr;
    disconnect(old, nullptr, this, nullptr);
    old->deleteLater();
    resetSession();
    s->clientConnected = false;
    s->changed.wakeAll();
}

void SimulatedMixerDevice::powerCycle(int offMs)
{
    QMutexLocker lock(&s->mutex);
    closeClient(false);
    if (server)
        server->close();
    s->listening = false;
    s->changed.wakeAll();
    QTimer::singleShot(qMax(0, offMs), this, [this] {
        QMutexLocker l(&s->mutex);
        listenLocked();
    });
}

// ---- Sending --------------------------------------------------------------------

quint8 SimulatedMixerDevice::takeSequence()
{
    const quint8 sequence = nextSequence;
    nextSequence = nextSequence == 255 ? 1 : quint8(nextSequence + 1);
    return sequence;
}

quint32 SimulatedMixerDevice::now() const
{
    return quint32(QDateTime::currentSecsSinceEpoch());
}

void SimulatedMixerDevice::record(SimFrame::Direction direction, quint8 sequence, quint8 flags, quint8 id,
                                  const QVector<quint32>& payload, bool damaged)
{
    SimFrame f;
    f.direction = direction;
    f.sequence = sequence;
    f.flags = flags;
    f.id = id;
    f.payload = payload;
    f.timeMs = s->clock.elapsed();
    f.connection = connectionId;
    f.damaged = damaged;
    s->frames.append(f);
    s->changed.wakeAll();
}

void SimulatedMixerDevice::send(quint8 id, quint8 flags, quint8 sequence, const QVector<quint32>& payload)
{
    if (!socket || failureIs(Failure::Silence))
        return;
    if (s->config.littleEndian)
        flags |= CARILLO_FLAG_LITTLE_ENDIAN;
    QByteArray bytes = CarilloFrame::encode(id, flags, sequence, payload);
    if (bytes.isEmpty())
        return;
    if (flags & CARILLO_FLAG_LITTLE_ENDIAN) {
        // The codec writes big-endian; the payload words and the checksum word
        // (a byte sum, the same in either order) are turned around.
        char* b = bytes.data();
        for (int i = int(CARILLO_HEADER_BYTES); i + 4 <= bytes.size(); i += 4) {
            std::swap(b[i], b[i + 3]);
            std::swap(b[i + 1], b[i + 2]);
        }
    }
    bool damaged = false;
    if (failureMatches(Failure::BadHeaderChecksum, id, payload)) {
        bytes[7] = char(bytes[7] ^ 0x5A);
        damaged = true;
        consumeFailure();
    } else if (!payload.isEmpty() && failureMatches(Failure::BadPayloadChecksum, id, payload)) {
        bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 0x5A);
        damaged = true;
        consumeFailure();
    }
    record(SimFrame::ToApp, sequence, flags, id, payload, damaged);
    socket->write(bytes);
}

void SimulatedMixerDevice::reply(const SimFrame& request, const QVector<quint32>& payload)
{
    send(request.id, CARILLO_FLAG_REPLY, request.sequence, payload);
}

void SimulatedMixerDevice::nack(const SimFrame& request, quint32 code)
{
    send(request.id, CARILLO_FLAG_REPLY | CARILLO_FLAG_NACK, request.sequence, { code });
}

void SimulatedMixerDevice::message(quint8 id, const QVector<quint32>& payload, quint8 flags)
{
    if (!socket)
        return;
    send(id, flags, takeSequence(), payload);
}

// ---- Failures -------------------------------------------------------------------

bool SimulatedMixerDevice::failureMatches(Failure mode, quint8 id, const QVector<quint32>& payload) const
{
    const SimulatedMixer::FailureRule& f = s->failure;
    if (f.mode != mode)
        return false;
    if (f.messageId >= 0 && f.messageId != id)
        return false;
    if (f.subCode >= 0 && (payload.isEmpty() || payload[0] != quint32(f.subCode)))
        return false;
    return true;
}

void SimulatedMixerDevice::consumeFailure()
{
    if (s->failure.count < 0)
        return;
    if (--s->failure.count <= 0) {
        s->failure = SimulatedMixer::FailureRule();
        s->failureCounter = 0;
    }
}

void SimulatedMixerDevice::setFailure(const SimulatedMixer::FailureRule& failure)
{
    QMutexLocker lock(&s->mutex);
    if (secondControllerHolding)
        finishSecondController();
    s->failure = failure;
    s->failureCounter = 0;
    if (failure.mode == Failure::PowerCycle) {
        s->failure = SimulatedMixer::FailureRule();
        lock.unlock();
        powerCycle(failure.delayMs);
        return;
    }
    if (failure.mode == Failure::SecondController) {
        secondControllerHolding = true;
        savedLockStatus = s->lockStatus;
        s->lockStatus = 2;
        message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_LOCK_CHANGES, 2, now() });
        if (failure.delayMs > 0)
            secondControllerTimer->start(failure.delayMs);
    }
}

void SimulatedMixerDevice::clearFailure()
{
    QMutexLocker lock(&s->mutex);
    if (secondControllerHolding)
        finishSecondController();
    s->failure = SimulatedMixer::FailureRule();
    s->failureCounter = 0;
}

void SimulatedMixerDevice::finishSecondController()
{
    if (!secondControllerHolding)
        return;
    secondControllerHolding = false;
    secondControllerTimer->stop();
    const quint32 old = showCrcLocked();
    const quint32 crc = s->failure.code != 0 ? s->failure.code : ~old;
    s->failure = SimulatedMixer::FailureRule();
    s->lockStatus = savedLockStatus;
    setShowCrcLocked(crc);
    message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_UNLOCK_CHANGES, 2 });
    if (s->infoCrcId >= 0)
        message(CARILLO_ID_SET_APP_PARAMETER, { quint32(s->infoCrcId), singleAddress(4), crc });
}

void SimulatedMixerDevice::dropForFailure()
{
    s->failure = SimulatedMixer::FailureRule();
    s->failureCounter = 0;
    if (socket)
        socket->flush();  // what was sent before the drop reaches the peer
    closeClient(false);
}

// ---- Receiving ------------------------------------------------------------------

void SimulatedMixerDevice::onReadyRead()
{
    QMutexLocker lock(&s->mutex);
    while (socket && socket->bytesAvailable() > 0) {
        const unsigned room = CARILLO_FIFO_bytes_empty(&fifo);
        if (room == 0)
            break;
        const QByteArray chunk = socket->read(qMin<qint64>(room, socket->bytesAvailable()));
        if (chunk.isEmpty())
            break;
        CARILLO_FIFO_enqueue_bytes(&fifo, chunk.constData(), unsigned(chunk.size()));
        while (socket) {
            carillo_parse_error error {};
            const unsigned words = CARILLO_FIFO_parse(&fifo, &error);
            if (words == 0) {
                if (error.code == 0)
                    break;
                record(SimFrame::FromApp, error.sequence, error.flags, error.id, {}, true);
                // A damaged request is refused like the application refuses one.
                if (!(error.flags & CARILLO_FLAG_REPLY)) {
                    SimFrame damaged;
                    damaged.id = error.id;
                    damaged.sequence = error.sequence;
                    nack(damaged, CARILLO_ERROR_BAD_CHECKSUM);
                }
                continue;
            }
            carillo_message* m = nullptr;
            if (!CARILLO_MSG_copy(&fifo, &m))
                break;
            SimFrame f;
            f.direction = SimFrame::FromApp;
            f.sequence = m->sequence;
            f.flags = m->flags;
            f.id = m->id;
            for (int i = 0; i < m->length; ++i)
                f.payload.append(m->payload[i]);
            CARILLO_MSG_free(m);
            f.timeMs = s->clock.elapsed();
            f.connection = connectionId;
            s->frames.append(f);
            s->changed.wakeAll();
            handleFrame(f);
        }
    }
}

void SimulatedMixerDevice::handleFrame(const SimFrame& frame)
{
    if (failureIs(Failure::DropAfterFrames)) {
        if (++s->failureCounter >= qMax(1, s->failure.after)) {
            dropForFailure();
            return;
        }
    }
    if (failureIs(Failure::Silence))
        return;
    if (frame.isReply()) {
        handleAppReply(frame);
        return;
    }
    if (failureMatches(Failure::NoReply, frame.id, frame.payload)) {
        consumeFailure();
        return;
    }
    if (failureMatches(Failure::Nack, frame.id, frame.payload)) {
        const quint32 code = s->failure.code;
        consumeFailure();
        nack(frame, code);
        return;
    }
    if (failureMatches(Failure::LateReply, frame.id, frame.payload)) {
        const int delay = s->failure.delayMs;
        const int connection = connectionId;
        consumeFailure();
        QTimer::singleShot(qMax(0, delay), Qt::PreciseTimer, this, [this, frame, connection] {
            QMutexLocker lock(&s->mutex);
            if (socket && connectionId == connection)
                handleRequest(frame);
        });
        return;
    }
    handleRequest(frame);
}

// Replies of the application to the mixer's own requests and messages.
void SimulatedMixerDevice::handleAppReply(const SimFrame& frame)
{
    if (frame.id == CARILLO_ID_GET_HARD_INFO && hardInfoAsked && !maxWordsAsked) {
        maxWordsAsked = true;
        message(CARILLO_ID_GET_SYSTEM_STATUS, { CARILLO_STATUS_MAX_MESSAGE_WORDS });
    } else if (frame.id == CARILLO_ID_GET_SYSTEM_STATUS && frame.size() == 2
               && frame.word(0) == CARILLO_STATUS_MAX_MESSAGE_WORDS && maxWordsAsked) {
        appMaxWordsReceived = true;
        maybeSendDeviceConnect();
    }
}

void SimulatedMixerDevice::maybeSendDeviceConnect()
{
    if (appMaxWordsReceived && appMaxWordsAnswered && !deviceConnectSent) {
        deviceConnectSent = true;
        message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_CONNECT, CARILLO_CONNECT_NORMAL });
    }
}

bool SimulatedMixerDevice::isShowEditRequest(const SimFrame& frame) const
{
    if (frame.id != CARILLO_ID_TRIGGER_APP_EVENT || frame.size() < 1)
        return false;
    switch (frame.word(0)) {
    case CARILLO_AE_STORE_SNAPSHOT:
    case CARILLO_AE_DELETE_SNAPSHOT:
    case CARILLO_AE_NAME_SNAPSHOT:
    case CARILLO_AE_SHOW_READY:
    case CARILLO_AE_PUSH_SHOW:
    case CARILLO_AE_WRITE_SHOW:
    case CARILLO_AE_SET_SHOW:
        return true;
    default:
        return false;
    }
}

void SimulatedMixerDevice::handleRequest(const SimFrame& frame)
{
    if (secondControllerHolding && isShowEditRequest(frame)) {
        nack(frame, 3);
        return;
    }
    switch (frame.id) {
    case CARILLO_ID_INVALID_ID:
        nack(frame, CARILLO_ERROR_INVALID_ID);
        return;
    case CARILLO_ID_PING:
        ack(frame);
        return;
    case CARILLO_ID_GET_HARD_INFO: {
        const QStringList parts = s->config.mac.split(QLatin1Char(':'));
        quint8 mac[6] = {};
        for (int i = 0; i < 6 && i < parts.size(); ++i)
            mac[i] = quint8(parts[i].toUInt(nullptr, 16));
        const quint32 w0 = (s->config.brand << 28) | ((quint32(s->config.model) & 0xFFF) << 16) | (quint32(mac[0]) << 8)
            | mac[1];
        const quint32 w1 = (quint32(mac[2]) << 24) | (quint32(mac[3]) << 16) | (quint32(mac[4]) << 8) | mac[5];
        reply(frame, joined({ w0, w1 }, s->config.hardwareComponents));
        return;
    }
    case CARILLO_ID_GET_SOFT_INFO: {
        QVector<quint32> words { (quint32(s->config.protocolVersion) << 16) | quint32(quint16(s->config.xmlVersion)),
                                 s->appId, s->deviceVersion };
        for (auto it = s->components.cbegin(); it != s->components.cend(); ++it)
            words << it.key() << it.value();
        reply(frame, words);
        return;
    }
    case CARILLO_ID_REBOOT:
        handleReboot(frame);
        return;
    case CARILLO_ID_TRIGGER_SYSTEM_EVENT:
        handleSystemEvent(frame);
        return;
    case CARILLO_ID_TRIGGER_APP_EVENT:
        handleAppEvent(frame);
        return;
    case CARILLO_ID_TEST:
        nack(frame, CARILLO_ERROR_UNIMPLEMENTED);
        return;
    case CARILLO_ID_GET_INFO:
        handleGetInfo(frame);
        return;
    case CARILLO_ID_FILE_OPEN:
        handleFileOpen(frame);
        return;
    case CARILLO_ID_FILE_CLOSE:
        handleFileClose(frame);
        return;
    case CARILLO_ID_FILE_GET:
        handleFileGet(frame);
        return;
    case CARILLO_ID_FILE_POST:
        handleFilePost(frame);
        return;
    case CARILLO_ID_GET_SYSTEM_STATUS:
        handleGetSystemStatus(frame);
        return;
    case CARILLO_ID_SET_SYSTEM_STATE:
        handleSetSystemState(frame);
        return;
    case CARILLO_ID_GET_APP_PARAMETER:
        handleGetParameter(frame);
        return;
    case CARILLO_ID_SET_APP_PARAMETER:
        handleSetParameter(frame);
        return;
    case CARILLO_ID_SUBSCRIBE_APP_PARAMETER:
        handleSubscribe(frame);
        return;
    case CARILLO_ID_CREATE_PARAMETER_LIST:
        handleCreateList(frame);
        return;
    case CARILLO_ID_SET_APP_STRING:
        handleSetString(frame);
        return;
    default:
        nack(frame, CARILLO_ERROR_UNIMPLEMENTED);
        return;
    }
}

// ---- System events ----------------------------------------------------------------

void SimulatedMixerDevice::handleSystemEvent(const SimFrame& frame)
{
    if (frame.size() < 1) {
        nack(frame, CARILLO_ERROR_BAD_LENGTH);
        return;
    }
    const quint32 event = frame.word(0);
    switch (event) {
    case CARILLO_SE_CONNECT:
        reply(frame, { CARILLO_SE_CONNECT });
        // The mixer's own opening questions, one at a time.
        hardInfoAsked = true;
        maxWordsAsked = appMaxWordsReceived = appMaxWordsAnswered = deviceConnectSent = false;
        message(CARILLO_ID_GET_HARD_INFO, {});
        return;
    case CARILLO_SE_DISCONNECT:
        reply(frame, { CARILLO_SE_DISCONNECT });
        subscribed = false;
        meterTimer->stop();
        pendingUnlockLevel = 0;
        return;
    case CARILLO_SE_IDENTIFY:
        reply(frame, { CARILLO_SE_IDENTIFY });
        return;
    case CARILLO_SE_SYNC_CURRENT_STATE:
        reply(frame, { CARILLO_SE_SYNC_CURRENT_STATE });
        sendStateDump();
        return;
    case CARILLO_SE_BEGIN_UPDATE:
        s->updateBegun = true;
        reply(frame, { CARILLO_SE_BEGIN_UPDATE });
        return;
    case CARILLO_SE_PROCESS_FILES:
        handleProcessFiles(frame);
        return;
    case CARILLO_SE_ENABLE_TUNNEL:
        reply(frame, { CARILLO_SE_ENABLE_TUNNEL });
        return;
    default:
        nack(frame, CARILLO_ERROR_UNHANDLED_CODE);
        return;
    }
}

void SimulatedMixerDevice::sendStateDump()
{
    const int perMessage = qBound(1, s->config.dumpValuesPerMessage, 16000);
    int sent = 0;
    auto afterDumpMessage = [&]() {
        ++sent;
        if (failureIs(Failure::DropInStateDump) && sent >= s->failure.after) {
            dropForFailure();
            return false;
        }
        return socket != nullptr;
    };
    for (int target : { 2, 5 }) {
        const QVector<quint32>& values = s->params[target];
        for (int first = 0; first < values.size(); first += perMessage) {
            const int n = qMin(perMessage, values.size() - first);
            QVector<quint32> words { quint32(first), CarilloAddress::word(CarilloAddress::RUN, quint8(target), quint32(n)) };
            words += values.mid(first, n);
            message(CARILLO_ID_SET_APP_PARAMETER, words);
            if (!afterDumpMessage())
                return;
        }
    }
    for (int target : { 2, 5 }) {
        const QVector<QString>& labels = s->strings[target];
        for (int first = 0; first < labels.size();) {
            QByteArray bytes;
            int n = 0;
            while (first + n < labels.size() && n < 127) {
                const QByteArray one = labelBytes(labels[first + n]) + '\0';
                if (n > 0 && (bytes.size() + one.size()) / 4 + 1 > perMessage)
                    break;
                bytes += one;
                ++n;
            }
            QVector<quint32> words { quint32(first), CarilloAddress::word(CarilloAddress::RUN, quint8(target), quint32(n)) };
            words += PackedText::packData(bytes.constData(), bytes.size());
            message(CARILLO_ID_SET_APP_STRING, words);
            first += n;
            if (!afterDumpMessage())
                return;
        }
    }
    message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_SYNC_OK });
}

void SimulatedMixerDevice::handleReboot(const SimFrame& frame)
{
    if (frame.size() != 1) {
        nack(frame, CARILLO_ERROR_BAD_LENGTH);
        return;
    }
    const quint32 app = frame.word(0);
    reply(frame, { app });
    closeClient(true);
    if (server)
        server->close();
    s->listening = false;
    s->changed.wakeAll();
    QTimer::singleShot(qMax(0, s->config.rebootMs), this, [this, app] {
        QMutexLocker lock(&s->mutex);
        s->appId = (app == 1 || app == 2) ? app : 2;
        s->updateBegun = false;
        if (s->appId == 2) {
            s->bootCode = 0;
            if (s->firmwareInstalled) {
                if (s->config.updatedDeviceVersion != 0)
                    s->deviceVersion = s->config.updatedDeviceVersion;
                for (auto it = s->config.updatedComponentVersions.cbegin();
                     it != s->config.updatedComponentVersions.cend(); ++it)
                    s->components[it.key()] = it.value();
                s->firmwareInstalled = false;
            }
        }
        listenLocked();
    });
}

// ---- Application events -----------------------------------------------------------

void SimulatedMixerDevice::handleAppEvent(const SimFrame& frame)
{
    if (frame.size() < 1) {
        nack(frame, CARILLO_ERROR_BAD_LENGTH);
        return;
    }
    const quint32 event = frame.word(0);
    switch (event) {
    case CARILLO_AE_LOAD_SNAPSHOT:
        if (frame.size() != 2) {
            nack(frame, CARILLO_ERROR_BAD_LENGTH);
        } else if (frame.word(1) > 99) {
            nack(frame, CARILLO_ERROR_INVALID_VALUE);
        } else {
            reply(frame, { event });
        }
        return;
    case CARILLO_AE_STORE_SNAPSHOT:
    case CARILLO_AE_DELETE_SNAPSHOT:
    case CARILLO_AE_NAME_SNAPSHOT: {
        const int minimum = event == CARILLO_AE_NAME_SNAPSHOT ? 4 : 3;
        if (frame.size() < minimum) {
            nack(frame, CARILLO_ERROR_BAD_LENGTH);
            return;
        }
        const quint32 index = frame.word(1);
        if (index < 1 || index > 99) {
            nack(frame, CARILLO_ERROR_INVALID_VALUE);
            return;
        }
        reply(frame, { event });
        const QString name = event == CARILLO_AE_NAME_SNAPSHOT
            ? PackedText::unpackString(frame.payload.constData() + 3, frame.size() - 3)
            : QString();
        ShowEdit edit;
        edit.kind = event == CARILLO_AE_STORE_SNAPSHOT ? ShowEdit::StoreSnapshot
            : event == CARILLO_AE_DELETE_SNAPSHOT      ? ShowEdit::DeleteSnapshot
                                                       : ShowEdit::NameSnapshot;
        edit.snapshot = int(index);
        edit.name = name;
        edit.timestamp = frame.word(2);
        // The snapshot operation as performed, inside a level-4 lock.
        message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_LOCK_CHANGES, 4 });
        setShowCrcLocked(showEdit(edit));
        message(CARILLO_ID_TRIGGER_APP_EVENT, frame.payload);
        message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_UNLOCK_CHANGES, 4 });
        return;
    }
    case CARILLO_AE_SHOW_READY:
        if (s->config.showReadyAtOnce) {
            reply(frame, { event, 1 });
        } else {
            reply(frame, { event, 0 });
            message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_LOCK_CHANGES, 1 });
        }
        message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_UNLOCK_CHANGES, 1 });
        return;
    case CARILLO_AE_PUSH_SHOW:
        reply(frame, { event });
        message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_LOCK_CHANGES, 3 });
        pendingUnlockLevel = 3;
        return;
    case CARILLO_AE_WRITE_SHOW:
    case CARILLO_AE_SET_SHOW:
        reply(frame, { event });
        message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_LOCK_CHANGES, 2, frame.size() >= 2 ? frame.word(1) : now() });
        pendingUnlockLevel = 2;
        return;
    case CARILLO_AE_SHOW_OK:
        reply(frame, { event });
        if (pendingUnlockLevel != 0) {
            message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_UNLOCK_CHANGES, quint32(pendingUnlockLevel) });
            pendingUnlockLevel = 0;
        }
        return;
    case CARILLO_AE_TRANSPORT:
        reply(frame, { event });
        return;
    default:
        nack(frame, CARILLO_ERROR_UNHANDLED_CODE);
        return;
    }
}

// ---- Information and files ----------------------------------------------------------

void SimulatedMixerDevice::handleGetInfo(const SimFrame& frame)
{
    if (frame.size() < 1) {
        nack(frame, CARILLO_ERROR_BAD_LENGTH);
        return;
    }
    if (frame.word(0) == CARILLO_INFO_SHOW) {
        if (!s->showInfoAvailable) {
            reply(frame, { CARILLO_INFO_SHOW, 0 });
            return;
        }
        QVector<quint32> words { CARILLO_INFO_SHOW, 1, showCrcLocked() };
        if (s->deviceVersion >= 0x80000)
            words << now() << now();
        const int nameId = s->showNameId;
        const QString name = nameId >= 0 && nameId < s->strings[3].size() ? s->strings[3][nameId] : QString();
        words += PackedText::packString(labelBytes(name));
        reply(frame, words);
        return;
    }
    if (frame.word(0) == CARILLO_INFO_FILE) {
        if (frame.size() != 2) {
            nack(frame, CARILLO_ERROR_BAD_LENGTH);
            return;
        }
        const quint32 id = frame.word(1);
        auto it = openFiles.find(id);
        if (it == openFiles.end() || (!it->read && !it->complete)) {
            reply(frame, { CARILLO_INFO_FILE, id, 0, 0 });  // failed
            return;
        }
        const quint32 size = quint32(it->bytes.size());
        if (it->busyLeft > 0) {
            const int total = qMax(1, s->config.fileInfoBusyReplies);
            const quint32 percent = quint32(100 * (total - it->busyLeft) / total);
            --it->busyLeft;
            reply(frame, { CARILLO_INFO_FILE, id, size, 2, percent });
            return;
        }
        quint32 crc = CRC32_bytes(it->bytes.constData(), size);
        if (it->read && failureIs(Failure::WrongFileCrc)) {
            consumeFailure();
            crc = ~crc;
        }
        reply(frame, { CARILLO_INFO_FILE, id, size, 1, crc });
        return;
    }
    nack(frame, CARILLO_ERROR_UNHANDLED_CODE);
}

void SimulatedMixerDevice::handleFileOpen(const SimFrame& frame)
{
    if (frame.size() < 2) {
        nack(frame, CARILLO_ERROR_BAD_LENGTH);
        return;
    }
    if (failureIs(Failure::RefuseFileOpen)) {
        const quint32 code = s->failure.code;
        consumeFailure();
        reply(frame, { 0, code });
        return;
    }
    OpenFile file;
    file.read = (frame.word(0) & 0x80000000u) != 0;
    file.type = frame.word(0) & 0x7FFFFFFFu;
    file.name = PackedText::unpackString(frame.payload.constData() + 1, frame.size() - 1);
    file.busyLeft = s->config.fileInfoBusyReplies;
    if (file.read) {
        if (!s->files.contains(file.name)) {
            reply(frame, { 0, 1 });  // refused: no such file
            return;
        }
        file.bytes = s->files.value(file.name);
        file.complete = true;
    }
    const quint32 id = nextFileId++;
    openFiles.insert(id, file);
    reply(frame, { 1, id });
}

void SimulatedMixerDevice::handleFileGet(const SimFrame& frame)
{
    if (frame.size() != 4) {
        nack(frame, CARILLO_ERROR_BAD_LENGTH);
        return;
    }
    const quint32 id = frame.word(0);
    auto it = openFiles.find(id);
    if (it == openFiles.end() || !it->read) {
        nack(frame, CARILLO_ERROR_INVALID_VALUE);
        return;
    }
    if (failureIs(Failure::DropInFile) && ++s->failureCounter > s->failure.after) {
        dropForFailure();
        return;
    }
    const quint32 size = quint32(it->bytes.size());
    const quint32 offset = qMin(frame.word(2), size);
    quint32 count = qMin(frame.word(3), size - offset);
    QByteArray data = it->bytes.mid(int(offset), int(count));
    quint32 reportedOffset = offset;
    if (failureIs(Failure::CorruptFileData) && !data.isEmpty()) {
        consumeFailure();
        data[0] = char(data[0] ^ 0x5A);
    } else if (failureIs(Failure::WrongFileOffset)) {
        reportedOffset = offset + (s->failure.code ? s->failure.code : 4u);
        consumeFailure();
    } else if (failureIs(Failure::FileDataBeyondEnd)) {
        consumeFailure();
        count = size - offset + 4;
        data = it->bytes.mid(int(offset)) + QByteArray(4, '\0');
    }
    QVector<quint32> words { id, size, reportedOffset, count };
    words += PackedText::packData(data.constData(), data.size());
    reply(frame, words);
}

void SimulatedMixerDevice::handleFilePost(const SimFrame& frame)
{
    if (frame.size() < 4) {
        nack(frame, CARILLO_ERROR_BAD_LENGTH);
        return;
    }
    const quint32 id = frame.word(0);
    auto it = openFiles.find(id);
    if (it == openFiles.end() || it->read) {
        nack(frame, CARILLO_ERROR_INVALID_VALUE);
        return;
    }
    const quint32 offset = frame.word(2);
    const quint32 count = frame.word(3);
    if (count == 0) {
        it->complete = true;
        reply(frame, { 1 });
        return;
    }
    if (quint64(frame.size() - 4) * 4 < count) {
        nack(frame, CARILLO_ERROR_BAD_LENGTH);
        return;
    }
    if (failureIs(Failure::DropInFile) && ++s->failureCounter > s->failure.after) {
        dropForFailure();
        return;
    }
    if (offset != quint32(it->bytes.size()) || it->complete || failureIs(Failure::RejectFilePost)) {
        if (failureIs(Failure::RejectFilePost))
            consumeFailure();
        reply(frame, { 0 });  // not accepted
        return;
    }
    it->bytes += PackedText::unpackBytes(frame.payload.constData() + 4, frame.size() - 4).left(int(count));
    reply(frame, { 1 });
}

void SimulatedMixerDevice::handleFileClose(const SimFrame& frame)
{
    if (frame.size() != 1) {
        nack(frame, CARILLO_ERROR_BAD_LENGTH);
        return;
    }
    auto it = openFiles.find(frame.word(0));
    if (it != openFiles.end()) {
        if (!it->read && it->complete) {
            waitingFiles.append({ it->name, it->type, it->bytes });
            processBusyLeft = -1;
        }
        openFiles.erase(it);
    }
    ack(frame);
}

void SimulatedMixerDevice::handleProcessFiles(const SimFrame& frame)
{
    if (processBusyLeft < 0)
        processBusyLeft = s->config.processBusyReplies;
    if (processBusyLeft > 0) {
        const int total = qMax(1, s->config.processBusyReplies);
        const quint32 percent = quint32(100 * (total - processBusyLeft) / total);
        --processBusyLeft;
        reply(frame, { CARILLO_SE_PROCESS_FILES, 2, percent });
        return;
    }
    processBusyLeft = -1;
    const QList<WaitingFile> files = waitingFiles;
    waitingFiles.clear();
    if (failureMatches(Failure::ProcessFilesFailure, frame.id, frame.payload)) {
        consumeFailure();
        reply(frame, { CARILLO_SE_PROCESS_FILES, 0 });
        return;
    }
    bool ok = true;
    for (const WaitingFile& f : files) {
        switch (f.type) {
        case CARILLO_FILE_FIRMWARE:
            s->firmwareInstalled = true;
            break;
        case CARILLO_FILE_SHOW: {
            ShowEdit edit;
            edit.kind = ShowEdit::PushedShow;
            edit.name = f.name;
            edit.bytes = f.bytes;
            setShowCrcLocked(showEdit(edit));
            break;
        }
        case CARILLO_FILE_STATE:
            if (!applyStateArchive(f.bytes)) {
                ok = false;
                continue;
            }
            break;
        default:
            break;
        }
        s->files.insert(f.name, f.bytes);
        s->processed.append(f.name);
    }
    reply(frame, { CARILLO_SE_PROCESS_FILES, ok ? 1u : 0u });
}

// The archive the application posts after an update (models 11 and 12):
// header [version, 0, N, CRC-32 of the payload], all little-endian, then the
// name (64 bytes), the 16-byte static IP block, the snapshot, global and
// (zero) info values, 64-byte snapshot labels and 256-byte global labels.
bool SimulatedMixerDevice::applyStateArchive(const QByteArray& bytes)
{
    if (bytes.size() < 16)
        return false;
    const uchar* p = reinterpret_cast<const uchar*>(bytes.constData());
    const quint32 words = qFromLittleEndian<quint32>(p + 8);
    const quint32 crc = qFromLittleEndian<quint32>(p + 12);
    if (quint64(words) * 4 + 16 != quint64(bytes.size()))
        return false;
    if (CRC32_bytes(p + 16, words * 4) != crc)
        return false;
    const uchar* payload = p + 16;
    const quint32 total = words * 4;
    const quint32 snapshotCount = quint32(s->params[5].size());
    const quint32 globalCount = quint32(s->params[2].size());
    const quint32 infoCount = quint32(s->params[4].size());
    const quint32 snapshotLabels = quint32(s->strings[5].size());
    const quint32 globalLabels = quint32(s->strings[2].size());
    quint64 needed = 64 + 16 + 4ull * (snapshotCount + globalCount + infoCount) + 64ull * snapshotLabels
        + 256ull * globalLabels;
    if (needed > total)
        return false;
    auto text = [](const uchar* at, int size) {
        const char* c = reinterpret_cast<const char*>(at);
        return PackedText::textFromBytes(QByteArray(c, int(qstrnlen(c, uint(size)))));
    };
    quint32 offset = 0;
    s->userName = text(payload, 64);
    offset += 64;
    s->staticIp.isStatic = payload[offset] != 0;
    s->staticIp.staticAddress = qFromLittleEndian<quint32>(payload + offset + 4);
    s->staticIp.subnetMask = qFromLittleEndian<quint32>(payload + offset + 8);
    s->staticIp.defaultGateway = qFromLittleEndian<quint32>(payload + offset + 12);
    offset += 16;
    for (quint32 i = 0; i < snapshotCount; ++i, offset += 4)
        s->params[5][int(i)] = qFromLittleEndian<quint32>(payload + offset);
    for (quint32 i = 0; i < globalCount; ++i, offset += 4)
        s->params[2][int(i)] = qFromLittleEndian<quint32>(payload + offset);
    offset += 4 * infoCount;
    for (quint32 i = 0; i < snapshotLabels; ++i, offset += 64)
        s->strings[5][int(i)] = text(payload + offset, 64);
    for (quint32 i = 0; i < globalLabels; ++i, offset += 256)
        s->strings[2][int(i)] = text(payload + offset, 256);
    return true;
}

// ---- System status ------------------------------------------------------------------

void SimulatedMixerDevice::handleGetSystemStatus(const SimFrame& frame)
{
    if (frame.size() < 1) {
        nack(frame, CARILLO_ERROR_BAD_LENGTH);
        return;
    }
    const quint32 code = frame.word(0);
    switch (code) {
    case CARILLO_STATUS_BOOT_CODE:
        reply(frame, { code, s->bootCode });
        return;
    case CARILLO_STATUS_MAX_MESSAGE_WORDS:
        reply(frame, { code, s->config.maxMessageWords });
        appMaxWordsAnswered = true;
        maybeSendDeviceConnect();
        return;
    case CARILLO_STATUS_DEVICE_NAME:
        reply(frame, joined({ code }, PackedText::packString(labelBytes(s->userName))));
        return;
    case CARILLO_STATUS_IP_ADDRESS:
        reply(frame, { code, s->config.ipAddress });
        return;
    case CARILLO_STATUS_LOCK_STATUS:
        reply(frame, { code, s->lockStatus });
        return;
    case CARILLO_STATUS_STATIC_IP_CONFIG:
        reply(frame, { code, s->staticIp.isStatic ? 1u : 0u, s->staticIp.staticAddress, s->staticIp.subnetMask,
                       s->staticIp.defaultGateway });
        return;
    case CARILLO_STATUS_SUBDEVICE_NAME:
        reply(frame, joined({ code }, PackedText::packString(QByteArray())));
        return;
    case CARILLO_STATUS_TRANSPORT:
    case CARILLO_STATUS_MULTITRACK:
    case CARILLO_STATUS_MUSIC: {
        const int size = SimulatedMixer::recorderBlockBytes(code);
        const QByteArray block = s->recorderBlocks.value(code, QByteArray(size, '\0'));
        reply(frame, joined({ code }, PackedText::packData(block.constData(), size)));
        return;
    }
    case CARILLO_STATUS_NETWORK_CONFIG:
        reply(frame, joined({ code }, PackedText::packData(s->networkConfig.constData(), 260)));
        return;
    case CARILLO_STATUS_SITE_SURVEY: {
        const int records = s->config.siteSurvey.size() / 44;
        reply(frame, joined({ code, quint32(records) },
                            PackedText::packData(s->config.siteSurvey.constData(), records * 44)));
        return;
    }
    default:
        nack(frame, CARILLO_ERROR_UNHANDLED_CODE);
        return;
    }
}

void SimulatedMixerDevice::handleSetSystemState(const SimFrame& frame)
{
    if (frame.size() < 1) {
        nack(frame, CARILLO_ERROR_BAD_LENGTH);
        return;
    }
    const quint32 code = frame.word(0);
    switch (code) {
    case CARILLO_STATUS_BOOT_CODE:
        if (frame.size() != 2)
            break;
        s->bootCode = frame.word(1);
        reply(frame, { code });
        return;
    case CARILLO_STATUS_DEVICE_NAME:
        if (frame.size() < 2)
            break;
        s->userName = PackedText::unpackString(frame.payload.constData() + 1, frame.size() - 1);
        reply(frame, { code });
        return;
    case CARILLO_STATUS_STATIC_IP_CONFIG:
        if (frame.size() != 5)
            break;
        s->staticIp.isStatic = frame.word(1) != 0;
        s->staticIp.staticAddress = frame.word(2);
        s->staticIp.subnetMask = frame.word(3);
        s->staticIp.defaultGateway = frame.word(4);
        reply(frame, { code });
        return;
    case CARILLO_STATUS_NETWORK_CONFIG:
        if (frame.size() != 66)
            break;
        s->networkConfig = PackedText::unpackBytes(frame.payload.constData() + 1, 65);
        reply(frame, { code });
        return;
    default:
        nack(frame, CARILLO_ERROR_UNHANDLED_CODE);
        return;
    }
    nack(frame, CARILLO_ERROR_BAD_LENGTH);
}

// ---- Parameters ---------------------------------------------------------------------

quint32 SimulatedMixerDevice::showCrcLocked() const
{
    const int id = s->infoCrcId;
    return id >= 0 && id < s->params[4].size() ? s->params[4][id] : 0;
}

void SimulatedMixerDevice::setShowCrcLocked(quint32 crc)
{
    const int id = s->infoCrcId;
    if (id >= 0 && id < s->params[4].size())
        s->params[4][id] = crc;
}

quint32 SimulatedMixerDevice::showEdit(ShowEdit edit)
{
    edit.oldCrc = showCrcLocked();
    const SimulatedMixer::ShowEditHandler handler = s->showEditHandler;
    if (handler) {
        // Called without the lock, so that the handler may read the mixer or
        // ask other threads; this thread cannot re-enter meanwhile.
        s->mutex.unlock();
        const quint32 crc = handler(edit);
        s->mutex.lock();
        return crc;
    }
    if (edit.kind == ShowEdit::PushedShow)
        return showDatTrailer(edit.bytes);
    return edit.oldCrc;
}

void SimulatedMixerDevice::storeParameter(int target, int pid, quint32 value, bool fromApplication)
{
    if (target < 2 || target > 5 || pid < 0 || pid >= s->params[target].size())
        return;
    if (target == 4 && pid == s->infoCrcId) {
        setShowCrcLocked(value);
        return;
    }
    s->params[target][pid] = value;
    if (target == 3) {
        ShowEdit edit;
        edit.kind = ShowEdit::ShowParameter;
        edit.fromApplication = fromApplication;
        edit.pid = pid;
        edit.value = value;
        edit.timestamp = now();
        setShowCrcLocked(showEdit(edit));
    } else if (target == 4) {
        int index = -1;
        for (int i = 0; i <= 64; ++i) {
            if (s->imageCrcIds[i] == pid)
                index = i;
        }
        if (index < 0 && pid != s->notesCrcId)
            return;
        ShowEdit edit;
        edit.kind = ShowEdit::ShowFile;
        edit.fromApplication = fromApplication;
        edit.pid = pid;
        edit.value = value;
        edit.name = pid == s->notesCrcId ? QStringLiteral("Notes.txt")
            : index == 0                 ? QStringLiteral("Show.png")
                                         : QStringLiteral("Image%1.png").arg(index);
        edit.bytes = s->files.value(edit.name);
        edit.timestamp = now();
        setShowCrcLocked(showEdit(edit));
    }
}

void SimulatedMixerDevice::storeString(int target, int pid, const QString& text, bool fromApplication)
{
    if (target < 2 || target > 5 || pid < 0 || pid >= s->strings[target].size())
        return;
    s->strings[target][pid] = text;
    if (target == 3 && pid == s->showNameId) {
        ShowEdit edit;
        edit.kind = ShowEdit::ShowName;
        edit.fromApplication = fromApplication;
        edit.name = text;
        edit.timestamp = now();
        setShowCrcLocked(showEdit(edit));
    }
}

void SimulatedMixerDevice::handleGetParameter(const SimFrame& frame)
{
    if (frame.size() < 2) {
        nack(frame, CARILLO_ERROR_BAD_LENGTH);
        return;
    }
    const int pid = int(frame.word(0));
    const int target = CarilloAddress::decode(frame.word(1)).target;
    quint32 value = 0;
    if (target == 1) {
        if (pid < 0 || pid >= s->meters.size()) {
            nack(frame, CARILLO_ERROR_INVALID_VALUE);
            return;
        }
        value = floatBits(s->meters[pid]);
    } else if (target >= 2 && target <= 5 && pid >= 0 && pid < s->params[target].size()) {
        value = s->params[target][pid];
    } else {
        nack(frame, CARILLO_ERROR_INVALID_VALUE);
        return;
    }
    reply(frame, { quint32(pid), singleAddress(target), value });
}

void SimulatedMixerDevice::handleSetParameter(const SimFrame& frame)
{
    if (frame.size() < 3) {
        nack(frame, CARILLO_ERROR_BAD_LENGTH);
        return;
    }
    const CarilloAddress a = CarilloAddress::decode(frame.word(1));
    if (a.reserved != 0) {
        nack(frame, CARILLO_ERROR_UNHANDLED_CODE);
        return;
    }
    if (a.target < 2 || a.target > 5) {
        nack(frame, CARILLO_ERROR_UNHANDLED_CODE);
        return;
    }
    const int n = frame.size();
    switch (a.effectiveForm()) {
    case CarilloAddress::MULTI: {
        const int pairs = (n - 1) / 2;
        if (a.count != 0 && a.count != pairs) {
            nack(frame, CARILLO_ERROR_BAD_LENGTH);
            return;
        }
        storeParameter(a.target, int(frame.word(0)), frame.word(2), true);
        for (int i = 3; i + 1 < n; i += 2)
            storeParameter(a.target, int(frame.word(i)), frame.word(i + 1), true);
        break;
    }
    case CarilloAddress::RUN: {
        const int count = a.count != 0 ? a.count : n - 2;
        if (count != 1 && count != n - 2) {
            nack(frame, CARILLO_ERROR_BAD_LENGTH);
            return;
        }
        const qint64 first = frame.word(0);
        for (int i = 0; i < count; ++i) {
            const qint64 pid = (a.descending && count != 1) ? first - i : first + i;
            storeParameter(a.target, int(pid), frame.word(2 + i), true);
        }
        break;
    }
    case CarilloAddress::LIST:
        nack(frame, CARILLO_ERROR_INVALID_APP_ID);
        return;
    }
    ack(frame);
}

void SimulatedMixerDevice::handleSetString(const SimFrame& frame)
{
    if (frame.size() < 3) {
        nack(frame, CARILLO_ERROR_BAD_LENGTH);
        return;
    }
    const CarilloAddress a = CarilloAddress::decode(frame.word(1));
    if (a.reserved != 0 || a.effectiveForm() != CarilloAddress::RUN || a.subFlags != 0 || a.count == 0
        || a.target < 2 || a.target > 5) {
        nack(frame, CARILLO_ERROR_UNHANDLED_CODE);
        return;
    }
    const QByteArray bytes = PackedText::unpackBytes(frame.payload.constData() + 2, frame.size() - 2);
    int offset = 0;
    qint64 pid = frame.word(0);
    for (int i = 0; i < a.count; ++i) {
        const int end = bytes.indexOf('\0', offset);
        if (end < 0) {
            nack(frame, CARILLO_ERROR_BAD_LENGTH);
            return;
        }
        if (end - offset + 1 > 64) {
            nack(frame, CARILLO_ERROR_INVALID_VALUE);
            return;
        }
        storeString(a.target, int(pid), PackedText::textFromBytes(bytes.mid(offset, end - offset)), true);
        offset = end + 1;
        pid += (a.descending && a.count != 1) ? -1 : 1;
    }
    ack(frame);
}

void SimulatedMixerDevice::handleCreateList(const SimFrame& frame)
{
    if (frame.size() < 1) {
        nack(frame, CARILLO_ERROR_BAD_LENGTH);
        return;
    }
    const quint32 list = frame.word(0);
    if (list != 1) {
        nack(frame, CARILLO_ERROR_INVALID_APP_ID);
        return;
    }
    s->meterList = frame.payload.mid(1);
    reply(frame, { s->meterList.isEmpty() ? 0u : 1u, list });
}

void SimulatedMixerDevice::handleSubscribe(const SimFrame& frame)
{
    if (frame.size() != 3) {
        nack(frame, CARILLO_ERROR_BAD_LENGTH);
        return;
    }
    if (frame.word(0) != 1) {
        nack(frame, CARILLO_ERROR_INVALID_APP_ID);
        return;
    }
    ack(frame);
    subscribed = true;
    meterTimer->start(qMax(1, s->config.meterIntervalMs));
}

void SimulatedMixerDevice::onMeterTick()
{
    QMutexLocker lock(&s->mutex);
    if (!socket || !subscribed || s->meterList.isEmpty())
        return;
    QVector<quint32> words { 1, CarilloAddress::word(CarilloAddress::LIST, 1, 0) };
    for (quint32 id : qAsConst(s->meterList))
        words << floatBits(id < quint32(s->meters.size()) ? s->meters[int(id)] : 0.0f);
    message(CARILLO_ID_SET_APP_PARAMETER, words, CARILLO_FLAG_NO_ACK);
}

// ---- Console ------------------------------------------------------------------------

void SimulatedMixerDevice::consoleSetParameter(int target, int pid, quint32 value)
{
    QMutexLocker lock(&s->mutex);
    if (target == 3) {
        const quint32 time = now();
        message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_LOCK_CHANGES, 2, time });
        storeParameter(target, pid, value, false);
        message(CARILLO_ID_SET_APP_PARAMETER, { quint32(pid), singleAddress(target), value });
        if (socket)
            pendingUnlockLevel = 2;
        return;
    }
    storeParameter(target, pid, value, false);
    message(CARILLO_ID_SET_APP_PARAMETER, { quint32(pid), singleAddress(target), value });
}

void SimulatedMixerDevice::consoleSetString(int target, int pid, const QString& text)
{
    QMutexLocker lock(&s->mutex);
    const QByteArray bytes = labelBytes(text);
    const QVector<quint32> words = joined({ quint32(pid), singleAddress(target) }, PackedText::packString(bytes));
    if (target == 3) {
        message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_LOCK_CHANGES, 2, now() });
        storeString(target, pid, QString::fromUtf8(bytes), false);
        message(CARILLO_ID_SET_APP_STRING, words);
        if (socket)
            pendingUnlockLevel = 2;
        return;
    }
    storeString(target, pid, QString::fromUtf8(bytes), false);
    message(CARILLO_ID_SET_APP_STRING, words);
}

void SimulatedMixerDevice::consoleSnapshot(quint32 event, int index, const QString& name, quint32 time)
{
    QMutexLocker lock(&s->mutex);
    if (time == 0)
        time = now();
    if (event == CARILLO_AE_LOAD_SNAPSHOT) {
        message(CARILLO_ID_TRIGGER_APP_EVENT, { event, quint32(index) });
        return;
    }
    ShowEdit edit;
    edit.kind = event == CARILLO_AE_STORE_SNAPSHOT ? ShowEdit::StoreSnapshot
        : event == CARILLO_AE_DELETE_SNAPSHOT      ? ShowEdit::DeleteSnapshot
                                                   : ShowEdit::NameSnapshot;
    edit.fromApplication = false;
    edit.snapshot = index;
    edit.name = name;
    edit.timestamp = time;
    QVector<quint32> words { event, quint32(index), time };
    if (event == CARILLO_AE_NAME_SNAPSHOT)
        words += PackedText::packString(labelBytes(name));
    message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_LOCK_CHANGES, 4 });
    setShowCrcLocked(showEdit(edit));
    message(CARILLO_ID_TRIGGER_APP_EVENT, words);
    message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_UNLOCK_CHANGES, 4 });
}

void SimulatedMixerDevice::consoleShowFiles(const QList<int>& fileIds, const QByteArray& bytes, bool removed,
                                            quint32 time)
{
    QMutexLocker lock(&s->mutex);
    if (time == 0)
        time = now();
    QVector<quint32> words;
    for (int fileId : fileIds) {
        if (fileId < -1 || fileId > 64)
            continue;
        const int pid = fileId < 0 ? s->notesCrcId : s->imageCrcIds[fileId];
        const QString name = fileId < 0 ? QStringLiteral("Notes.txt")
            : fileId == 0               ? QStringLiteral("Show.png")
                                        : QStringLiteral("Image%1.png").arg(fileId);
        quint32 crc = 0;
        if (removed) {
            s->files.remove(name);
        } else {
            s->files.insert(name, bytes);
            crc = CRC32_bytes(bytes.constData(), quint32(bytes.size()));
        }
        if (words.isEmpty())
            words << quint32(pid) << 0u << crc;
        else
            words << quint32(pid) << crc;
        storeParameter(4, pid, crc, false);
    }
    if (words.isEmpty())
        return;
    const int count = (words.size() - 1) / 2;
    words[1] = count == 1 ? singleAddress(4) : CarilloAddress::word(CarilloAddress::MULTI, 4, quint32(count));
    message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_LOCK_CHANGES, 2, time });
    message(CARILLO_ID_SET_APP_PARAMETER, words);
    if (socket)
        pendingUnlockLevel = 2;
}

void SimulatedMixerDevice::sendLockChanges(int level, quint32 time)
{
    QMutexLocker lock(&s->mutex);
    QVector<quint32> words { CARILLO_SE_LOCK_CHANGES, quint32(level) };
    if (time != 0)
        words << time;
    message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, words);
}

void SimulatedMixerDevice::sendUnlockChanges(int level)
{
    QMutexLocker lock(&s->mutex);
    message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_UNLOCK_CHANGES, quint32(level) });
}

void SimulatedMixerDevice::sendDisconnect(quint32 code)
{
    QMutexLocker lock(&s->mutex);
    message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_DISCONNECT, code });
}

void SimulatedMixerDevice::sendMessage(quint8 id, const QVector<quint32>& payload, quint8 flags)
{
    QMutexLocker lock(&s->mutex);
    message(id, payload, flags);
}

void SimulatedMixerDevice::sendRaw(const QByteArray& bytes)
{
    QMutexLocker lock(&s->mutex);
    if (socket)
        socket->write(bytes);
}
