/*
 * Answers questions about the mixer's identity and system status, stores the settings the
 * application sends, and acts out a reboot. Where a payload is needed its length is checked first,
 * and a request then gets one reply or one NACK. What the set handler stores is what the status
 * handler reads back. A reboot answers, closes the client and stops listening; a timer later
 * settles the running application and the versions, and listens again.
 */
#include "SimulatedMixerDevice.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// The status server: the mixer's identity, its system status and settings,
// and the reboot into an application.

using namespace SimulatedMixerWords;

// ---- Identity --------------------------------------------------------------------

void SimulatedMixerDevice::handleGetHardInfo(const SimFrame& frame)
{
    // Parts that are missing or not hexadecimal leave their byte at 0.
    const QStringList parts = s->config.mac.split(QLatin1Char(':'));
    quint8 mac[6] = {};
    for (int i = 0; i < 6 && i < parts.size(); ++i)
        mac[i] = quint8(parts[i].toUInt(nullptr, 16));
    // Brand in the top 4 bits, model in the next 12, then the first two address bytes. Brand 1,
    // model 12 and an address starting 02:1C give 0x100C021C.
    const quint32 w0 = (s->config.brand << 28) | ((quint32(s->config.model) & 0xFFF) << 16) | (quint32(mac[0]) << 8)
        | mac[1];
    const quint32 w1 = (quint32(mac[2]) << 24) | (quint32(mac[3]) << 16) | (quint32(mac[4]) << 8) | mac[5];
    reply(frame, joined({ w0, w1 }, s->config.hardwareComponents));
}

void SimulatedMixerDevice::handleGetSoftInfo(const SimFrame& frame)
{
    QVector<quint32> words { (quint32(s->config.protocolVersion) << 16) | quint32(quint16(s->config.xmlVersion)),
                             s->appId, s->deviceVersion };
    for (auto it = s->components.cbegin(); it != s->components.cend(); ++it)
        words << it.key() << it.value();
    reply(frame, words);
}

void SimulatedMixerDevice::handleReboot(const SimFrame& frame)
{
    if (frame.size() != 1) {
        nack(frame, CARILLO_ERROR_BAD_LENGTH);
        return;
    }
    const quint32 app = frame.word(0);
    // The answer has to go out before the client is closed, or the application would get none.
    reply(frame, { app });
    closeClient(true);
    if (server)
        server->close();
    s->listening = false;
    s->changed.wakeAll();
    // The callback runs later from the event loop, so it takes the mutex itself.
    QTimer::singleShot(qMax(0, s->config.rebootMs), this, [this, app] {
        QMutexLocker lock(&s->mutex);
        // An unknown number is echoed in the reply, but the mixer comes up in application 2.
        s->appId = (app == 1 || app == 2) ? app : 2;
        s->updateBegun = false;
        // A reboot into application 1 keeps the boot code and leaves installed firmware waiting
        // for a later reboot into 2.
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
        // Set after the reply is sent, so the mixer's own CONNECT follows the answer.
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
        // A block that was not stored yet reads as zeros of the full size.
        const QByteArray block = s->recorderBlocks.value(code, QByteArray(size, '\0'));
        reply(frame, joined({ code }, PackedText::packData(block.constData(), size)));
        return;
    }
    case CARILLO_STATUS_NETWORK_CONFIG:
        reply(frame, joined({ code }, PackedText::packData(s->networkConfig.constData(), 260)));
        return;
    case CARILLO_STATUS_SITE_SURVEY: {
        // Whole 44-byte records only: 100 bytes give 2 records, and the last 12 bytes are left
        // out.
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
    // A wrong length breaks out to the NACK at the end; a stored setting returns from its case.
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
        // The code plus 65 words, the same 260 bytes the status reply packs.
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
