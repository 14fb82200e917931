// Applying a model-12 mixer's full state dump, from the socket to the
// Parameter objects: every global and snapshot value as run-form SETs of 512
// values, every show value as the single SET the mixer sends for it, and
// every global, snapshot and show label (127 global or snapshot labels per
// SET STRING, show labels one by one). A loopback peer writes the encoded
// frames; the connection cuts them, the handlers decode them and the mixer
// object applies each report. Prints the time per dump.
//
// Info values are not part of it: the mixer reports only the info
// checksums, which go to the show machines, not to Parameters.

#include "CarilloFrame.h"
#include "ConnectMachine.h"
#include "ConnectionTestRig.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "PackedText.h"
#include "TestHome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <memory>

namespace {

constexpr int valuesPerMessage = 512;
constexpr int labelsPerMessage = 127;

quint32 address(quint32 target, quint32 count)
{
    return (count > 127 ? 0u : count << 16) | (target << 8);
}

void appendRuns(QByteArray& out, quint8& seq, quint32 target, const QList<Parameter*>& list, quint32 flip)
{
    for (int first = 0; first < list.size(); first += valuesPerMessage) {
        const int n = std::min(valuesPerMessage, list.size() - first);
        QVector<quint32> words { quint32(first), address(target, quint32(n)) };
        for (int i = 0; i < n; ++i)
            words.append(list[first + i]->getBytes(true) ^ flip);
        out += CarilloFrame::encode(CARILLO_ID_SET_APP_PARAMETER, 0, seq++, words);
    }
}

void appendLabels(QByteArray& out, quint8& seq, quint32 target, int count, int perMessage, const QString& stem)
{
    for (int first = 0; first < count; first += perMessage) {
        const int n = std::min(perMessage, count - first);
        QByteArray bytes;
        for (int i = 0; i < n; ++i)
            bytes += (stem + QString::number(first + i)).toUtf8() + '\0';
        QVector<quint32> words { quint32(first), address(target, quint32(n)) };
        words += PackedText::packData(bytes.constData(), bytes.size());
        out += CarilloFrame::encode(CARILLO_ID_SET_APP_STRING, 0, seq++, words);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestHome home;
    QTextStream out(stdout);

    ConnectionRig rig;
    if (!rig.open()) {
        out << "could not open the loopback connection\n";
        return 1;
    }
    CarilloDevice& d = *rig.device;
    // Outside the connect sequence, so show values are applied too.
    StateEvent::drop(d.machines().connectMachine->hitWaypoint(CONNECT_STOP, nullptr));
    std::unique_ptr<OrvDevice> mixer(OrvDeviceFactory::singleton()->standardDeviceForModel(
        TolvanEnums::CORVANE_MODEL_HOLLINS, QStringLiteral("Bench")));
    mixer->setParent(nullptr);
    d.setDevice(mixer.get());
    QObject::connect(&d.events(), &ConnectionEvents::update_parameters, mixer.get(), &Device::update_parameters);

    OrvDeviceParameterModel* m = mixer->parameterModel();
    const int rounds = 7;
    QList<double> ms;
    int frames = 0;
    qint64 bytesPerDump = 0;
    for (int round = 0; round < rounds; ++round) {
        QByteArray dump;
        quint8 seq = 1;
        const quint32 flip = quint32(round & 1);
        appendRuns(dump, seq, ORV_TARGET_GLOBAL, m->globalParameterList(), flip);
        appendRuns(dump, seq, ORV_TARGET_SNAPSHOT, m->snapshotParameterList(), flip);
        const QList<Parameter*> show = m->showParameterList();
        for (int pid = 0; pid < show.size(); ++pid) {
            dump += CarilloFrame::encode(CARILLO_ID_SET_APP_PARAMETER, 0, seq++,
                                         { quint32(pid), address(ORV_TARGET_SHOW, 1),
                                           show[pid]->getBytes(true) ^ flip });
        }
        const QString stem = round & 1 ? QStringLiteral("Ch ") : QStringLiteral("Input ");
        appendLabels(dump, seq, ORV_TARGET_GLOBAL, m->globalStringParameterList().size(), labelsPerMessage, stem);
        appendLabels(dump, seq, ORV_TARGET_SNAPSHOT, m->snapshotStringParameterList().size(), labelsPerMessage, stem);
        appendLabels(dump, seq, ORV_TARGET_SHOW, m->showStringParameterList().size(), 1, stem);
        bytesPerDump = dump.size();
        if (round == 0) {
            frames = m->globalParameterList().size() + m->snapshotParameterList().size() + show.size();
            out << "dump: " << m->globalParameterList().size() << " global, " << m->snapshotParameterList().size()
                << " snapshot, " << show.size() << " show values; "
                << m->globalStringParameterList().size() + m->snapshotStringParameterList().size()
                    + m->showStringParameterList().size()
                << " labels; " << bytesPerDump << " bytes\n";
        }

        QElapsedTimer timer;
        timer.start();
        rig.peer.sendRaw(dump);
        if (!rig.deliver()) {
            out << "dump not delivered\n";
            return 1;
        }
        ms.append(double(timer.nsecsElapsed()) / 1e6);
        // Let the answers go out so the queue does not grow across rounds,
        // and answer what the connection asks (the show checksum), so that no
        // request waits into a resend and a restarted connection.
        while (d.link().queuedCount() > 0 && d.isReady()) {
            rig.tick();
            for (const ConnectionTestPeer::Frame& f : rig.peer.take()) {
                if (!f.isReply())
                    rig.peer.ack(f);
            }
            rig.deliver();
        }
        // A round that lost the connection measured nothing.
        if (!d.isReady()) {
            out << "the connection closed during round " << round + 1 << "\n";
            return 1;
        }
    }
    Q_UNUSED(frames)
    std::sort(ms.begin(), ms.end());
    out << "state dump applied: median " << QString::number(ms[rounds / 2], 'f', 2) << " ms, best "
        << QString::number(ms.first(), 'f', 2) << " ms over " << rounds << " dumps\n";
    return 0;
}
