// Resident memory taken by run-form SETs from a mixer: each message carries
// as many values as the receive buffer takes whole, for global ids from just
// past the end of the model-12 global table (ids no parameter has), or with
// --from-zero from id 0 (the whole list, then past its end). The connection
// hands each value to the mixer object by a queued call, as across the
// program's two threads. Prints the growth of the resident set after the
// first message and after all, every posted call delivered. Run once per
// case: a process reuses what an earlier series freed.
//
//   bench_runsets [--messages N] [--from-zero]   (default 20 messages)

#include "CarilloFrame.h"
#include "ConnectMachine.h"
#include "ConnectionTestRig.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "OrvDeviceParameterModel.h"
#include "TestHome.h"
#include "../BenchProcess.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>

namespace {

// Payload words the receive buffer takes in one frame (12 bytes of header
// and checksum besides them).
constexpr int valuesPerMessage = (int(DeviceLink::receiveBufferBytes) - 1 - 12) / 4 - 2;

QByteArray runSet(quint8 sequence, quint32 firstId, int values)
{
    QVector<quint32> words { firstId, quint32(ORV_TARGET_GLOBAL) << 8 };  // count 0: as many as follow
    words.reserve(values + 2);
    for (int i = 0; i < values; ++i)
        words.append(quint32(i & 1));
    return CarilloFrame::encode(CARILLO_ID_SET_APP_PARAMETER, CARILLO_FLAG_NO_ACK, sequence, words);
}

bool sendSeries(ConnectionRig& rig, quint32 firstId, int messages, quint8& sequence)
{
    for (int i = 0; i < messages; ++i) {
        rig.peer.sendRaw(runSet(sequence++, firstId, valuesPerMessage));
        if (!rig.deliver())
            return false;
        QCoreApplication::sendPostedEvents();
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestHome home;
    int messages = 20;
    const QStringList args = app.arguments();
    const int at = args.indexOf(QStringLiteral("--messages"));
    if (at >= 0 && at + 1 < args.size())
        messages = args.at(at + 1).toInt();

    ConnectionRig rig;
    if (!rig.open() || !rig.goOnline()) {
        std::fprintf(stderr, "could not open the loopback connection\n");
        return 1;
    }
    CarilloDevice& d = *rig.device;
    std::unique_ptr<OrvDevice> mixer(OrvDeviceFactory::singleton()->standardDeviceForModel(
        TolvanEnums::CORVANE_MODEL_HOLLINS, QStringLiteral("Bench")));
    mixer->setParent(nullptr);
    d.setDevice(mixer.get());
    QObject::connect(&d.events(), &ConnectionEvents::update_parameters, mixer.get(), &OrvDevice::update_parameters,
                     Qt::QueuedConnection);
    const int globals = mixer->parameterModel()->globalParameterList().size();

    const bool fromZero = args.contains(QStringLiteral("--from-zero"));
    const quint32 firstId = fromZero ? 0u : quint32(globals);

    quint8 sequence = 1;
    // Warm-up: the tables, the socket's and the event queue's first use.
    rig.peer.sendRaw(CarilloFrame::encode(CARILLO_ID_SET_APP_PARAMETER, CARILLO_FLAG_NO_ACK, sequence++,
                                          { 0u, quint32(ORV_TARGET_GLOBAL) << 8, 1u, 0u }));
    if (!rig.deliver())
        return 1;
    QCoreApplication::sendPostedEvents();
    const qint64 before = residentKiB();
    if (!sendSeries(rig, firstId, 1, sequence))
        return 1;
    const qint64 afterOne = residentKiB();
    if (!sendSeries(rig, firstId, messages - 1, sequence))
        return 1;
    const qint64 after = residentKiB();
    std::printf("run-form SETs of %d values from global id %u (model 12: %d global parameters)\n", valuesPerMessage,
                firstId, globals);
    std::printf("  resident set %lld KiB before; +%lld KiB after 1 message, +%lld KiB after %d\n", before,
                afterOne - before, after - before, messages);
    return 0;
}
