// Randomized sequences against two simulated mixers, through the program's
// own mixer objects, connections and show library (not the window): the
// user's changes, another controller's changes and bursts, the state dump of a
// connect, a lock held by another controller, snapshots stored, recalled,
// renamed and deleted from either side, a show another controller loads
// (pulled into the library), switches to another mixer and back (some in
// one turn, while the user's change still goes out to the mixer left), a
// lock another controller holds across a switch away and back, a change of
// the user's the mixer refuses for good (another controller holds the show)
// and a snapshot the mixer stores while a change of the user's waits for its
// answer, interleaved from fixed seeds. At each quiet point the mixer object
// and the simulated mixer must agree on every value, the library's show and
// its snapshot files on what the mixer holds, no change of the user's made
// after the mixer's last report of it may be lost, nothing may reach a mixer
// that is no longer the current one, and no switch may go out as a change the
// user did not make. A failing sequence is shortened (steps dropped while it
// still fails) and printed with its seed.
//
// The seed also sets the timing: each mixer answers each request late by a
// delay of its own, and the mixer object's turns of applying the mixer's
// reports are slow by a random amount (a pause before the turn, a cost for
// each value it takes), so that the mixer's later events reach the program
// while earlier reports still wait. Another controller's change may cross
// the user's change of the same parameter while it is still queued or not
// yet answered: the window and the mixer must then agree, whichever of the
// two the mixer took last.
//
// CI runs the seeds below; TESSARA_SEQUENCE_SEEDS ("7,8,9" or "100-140")
// runs others, TESSARA_SEQUENCE_STEPS sets the steps per seed,
// TESSARA_SEQUENCE_SKIP leaves kinds of steps out (by number),
// TESSARA_SEQUENCE_REPLAY runs a printed sequence
// again (with its seed in TESSARA_SEQUENCE_SEEDS, for the same timing),
// TESSARA_SEQUENCE_SHRINK_SECONDS bounds the shortening (120 s) and
// TESSARA_SEQUENCE_TRACE logs each step. A run past five minutes needs
// QTEST_FUNCTION_TIMEOUT (milliseconds) as well.

#include "DialogPress.h"
#include "BonjourRecord.h"
#include "CarilloAddress.h"
#include "CarilloDevice.h"
#include "Channel.h"
#include "ConnectionLifecycle.h"
#include "ConnectionTimings.h"
#include "ConnectivityManager.h"
#include "GenericDialogController.h"
#include "ManagersWithoutBrowsing.h"
#include "MixerConnectionProbe.h"
#include "MixerManager.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceFactory.h"
#include "OrvDeviceParameterModel.h"
#include "OrvEnums.h"
#include "ParameterSendPhase.h"
#include "Parameter.h"
#include "QueuedCall.h"
#include "Show.h"
#include "ShowData.h"
#include "ShowDatabase.h"
#include "ShowDeviceLocator.h"
#include "Snapshot.h"
#include "SimulatedMixer.h"
#include "TestTimeout.h"
#include "carillo_vocabulary.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSemaphore>
#include <QSet>
#include <QtEndian>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <random>

namespace {

// CI's seeds and length: the whole under a minute with the sanitizers.
const QList<quint32> ciSeeds { 1, 11 };
constexpr int ciSteps = 200;

constexpr int model = 12;

using ShowEdit = SimulatedMixer::ShowEdit;

enum class Kind {
    UserValue,
    UserSwitch,
    UserName,
    UserTap,
    ConsoleValue,
    ConsoleName,
    ConsoleBurst,
    ConsoleStore,
    ConsoleRecall,
    ConsoleRename,
    ConsoleDelete,
    UserStore,
    UserRecall,
    UserRename,
    UserDelete,
    Lock,
    SwitchAway,
    Quiet,
    ShowPull,
    Cross,
    LockedLeave,
    Refused,
    StoreWhileWaiting,
    LockedReturn,
};

const char* kindName(Kind k)
{
    switch (k) {
    case Kind::UserValue: return "user value";
    case Kind::UserSwitch: return "user switch";
    case Kind::UserName: return "user name";
    case Kind::UserTap: return "user tap";
    case Kind::ConsoleValue: return "mixer value";
    case Kind::ConsoleName: return "mixer name";
    case Kind::ConsoleBurst: return "mixer burst";
    case Kind::ConsoleStore: return "mixer store";
    case Kind::ConsoleRecall: return "mixer recall";
    case Kind::ConsoleRename: return "mixer rename";
    case Kind::ConsoleDelete: return "mixer delete";
    case Kind::UserStore: return "user store";
    case Kind::UserRecall: return "user recall";
    case Kind::UserRename: return "user rename";
    case Kind::UserDelete: return "user delete";
    case Kind::Lock: return "lock";
    case Kind::SwitchAway: return "switch away and back";
    case Kind::Quiet: return "quiet";
    case Kind::ShowPull: return "mixer show pulled";
    case Kind::Cross: return "mixer crosses user";
    case Kind::LockedLeave: return "lock across a switch away and back";
    case Kind::Refused: return "mixer refuses user";
    case Kind::StoreWhileWaiting: return "mixer stores while user waits";
    case Kind::LockedReturn: return "lock across a switch away and a return within the bound";
    }
    return "?";
}

// One step; its numbers pick parameters, values and snapshots when it runs,
// so that a step keeps its meaning when others are dropped.
struct Step {
    Kind kind = Kind::Quiet;
    quint32 a = 0;
    quint32 b = 0;
    QString toString() const { return QStringLiteral("%1(%2,%3)").arg(QLatin1String(kindName(kind))).arg(a).arg(b); }
};

// A small deterministic generator: the same numbers on every platform.
class Numbers
{
public:
    explicit Numbers(quint32 seed) : engine(seed) {}
    quint32 next() { return quint32(engine()); }
    int below(int n) { return n <= 0 ? 0 : int(next() % quint32(n)); }

private:
    std::mt19937 engine;
};

QList<Step> generate(quint32 seed, int count)
{
    Numbers n(seed);
    // Weights by kind, in declaration order.
    const int weights[] = { 16, 8, 4, 2, 10, 3, 5, 3, 3, 2, 2, 3, 3, 2, 2, 3, 2, 4, 2, 4, 2, 3, 3, 2 };
    int total = 0;
    for (int w : weights)
        total += w;
    QList<Step> steps;
    while (steps.size() < count) {
        int pick = n.below(total);
        int k = 0;
        while (pick >= weights[k])
            pick -= weights[k++];
        Step s { Kind(k), n.next(), n.next() };
        steps << s;
        // A burst is often followed at once by a snapshot event from the
        // mixer: what the queued reports must not overtake.
        if (s.kind == Kind::ConsoleBurst && n.below(2) == 0)
            steps << Step { n.below(2) ? Kind::ConsoleRecall : Kind::ConsoleStore, n.next(), n.next() };
    }
    steps << Step { Kind::Quiet, 0, 0 };
    return steps;
}

quint32 rawOf(const Parameter* p, const QVariant& v)
{
    switch (p->getFormat()) {
    case TOLVAN_FORMAT_FLOAT:
        return SimulatedMixer::floatWord(v.toFloat());
    case TOLVAN_FORMAT_BOOL:
        return v.toBool() ? 1u : 0u;
    case TOLVAN_FORMAT_INT:
        return quint32(qint32(v.toLongLong()));
    default:
        return quint32(v.toULongLong());
    }
}

// A value of p inside its bounds, picked by r, other than its current one
// where it can be.
QVariant valueFor(const Parameter* p, quint32 r)
{
    if (p->getFormat() == TOLVAN_FORMAT_BOOL)
        return !p->getValue().toBool();
    if (p->getFormat() == TOLVAN_FORMAT_FLOAT) {
        const double lo = p->getMin().toDouble();
        const double hi = p->getMax().toDouble();
        const double v = lo + (hi - lo) * double(r % 1001) / 1000.0;
        return float(v);
    }
    const qint64 lo = p->getMin().toLongLong();
    const qint64 hi = p->getMax().toLongLong();
    const qint64 span = hi - lo + 1;
    qint64 v = lo + qint64(r % quint64(qMax<qint64>(1, span)));
    if (v == p->getValue().toLongLong() && span > 1)
        v = v == hi ? lo : v + 1;
    if (p->getFormat() == TOLVAN_FORMAT_INT)
        return int(v);
    return uint(v);
}

QString keyText(const Parameter* p)
{
    return QStringLiteral("%1/%2").arg(p->getTarget()).arg(p->getPid());
}

// The SET APP PARAMETER frames' values for (target, pid), in order.
QList<quint32> sentValues(const QList<SimFrame>& sets, int target, int pid)
{
    QList<quint32> out;
    for (const SimFrame& f : sets) {
        if (f.size() < 3)
            continue;
        const CarilloAddress address = CarilloAddress::decode(f.word(1));
        if (int(address.target) != target)
            continue;
        if (address.effectiveForm() == CarilloAddress::MULTI) {
            // [pid, address, value, pid, value, ...]
            if (int(f.word(0)) == pid)
                out << f.word(2);
            for (int i = 3; i + 1 < f.size(); i += 2) {
                if (int(f.word(i)) == pid)
                    out << f.word(i + 1);
            }
        } else if (address.effectiveForm() == CarilloAddress::RUN && !address.descending) {
            // [first, address, values...]
            const int first = int(f.word(0));
            if (pid >= first && pid < first + f.size() - 2)
                out << f.word(2 + pid - first);
        }
    }
    return out;
}

// The mixer's own copy of its show: the edits the mixer performed, applied
// to a copy of the library's show with the values the mixer held, on the GUI
// thread. Its checksum is what the mixer reports; its snapshot files are
// what the library's must equal.
struct MixerShow {
    std::unique_ptr<QTemporaryDir> folder = std::make_unique<QTemporaryDir>();
    std::unique_ptr<Show> show;
    std::unique_ptr<OrvDevice> device;  // holds the mixer's values for a store
};

QString snapshotPath(const Show* show, int index)
{
    return show->permanentPathForFileName(
        QStringLiteral("Snapshot%1.dat").arg(show->snapshotRecord(index).fileNumber));
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString recordName(const Show* show, int index)
{
    const char* name = show->snapshotRecord(index).name;
    return QString::fromUtf8(name, int(qstrnlen(name, sizeof show->snapshotRecord(index).name)));
}

// What a test step leaves to be checked, per parameter key "target/pid".
struct Expect {
    QVariant value;  // the user's value
    int target = 0;
    int pid = 0;
    bool text = false;
};

struct Failure {
    int step = -1;
    QString what;
    bool failed() const { return step >= 0; }
};

} // namespace

class tst_SequenceSimulator : public QObject, protected ManagersWithoutBrowsing
{
    Q_OBJECT

    int runNumber = 0;
    int pulls = 0;
    // The seed of the runs under way, for their timing.
    quint32 seed = 0;
    // The window's slowness: drawn for each turn of applying reports.
    std::mt19937 slowness;
    qint64 valueCostNs = 0;
    QSet<const OrvDevice*> slowed;

    // ---- One run --------------------------------------------------------------
    struct Side {
        std::unique_ptr<SimulatedMixer> sim;
        BonjourRecord record;
        OrvDevice* device = nullptr;
        std::shared_ptr<MixerShow> twin;
        // The user's values per switch key, in order, for the check that no
        // switch goes out unasked.
        QHash<QString, QList<quint32>> switchValues;
        int taps = 0;
        // The user's changes on this mixer no later report has replaced.
        QHash<QString, Expect> userLatest;
    };
    Side sides[2];
    int current = 0;
    std::shared_ptr<std::atomic<bool>> alive;
    // Pools, by pid in the model's tables (same model on both sides).
    QList<QPair<int, int>> numericPool;  // (target, pid)
    QList<QPair<int, int>> switchPool;
    QList<int> namePool;                 // snapshot label ids
    int tapPid = -1;
    int tapTarget = 0;
    // A global value whose SET the mixer answers late, holding the user's
    // next SET in the program's queue behind it.
    QPair<int, int> holder { -1, -1 };
    QPair<int, int> marker;              // a value set on a parted mixer
    quint32 markerCount = 0;
    QList<QPair<QPair<int, int>, quint32>> markers;
    // The user's changes not yet seen at the current mixer.
    QHash<QString, Expect> userPending;
    // Changes of the mixer's not yet seen in the mixer object.
    QSet<QString> consolePending;
    // The values the last burst changed, until the mixer object has taken it.
    QList<QPair<int, int>> burst;

    Parameter* param(OrvDevice* d, int target, int pid) const
    {
        OrvDeviceParameterModel* m = d->parameterModel();
        if (target == ORV_TARGET_SNAPSHOT)
            return m->snapshotParameterFromID(pid);
        return m->globalParameterFromID(pid);
    }
    const Parameter* label(OrvDevice* d, int id) const { return d->parameterModel()->snapshotStringParameterFromID(id); }
    // The user names the channel whose name is the label, through its
    // Channel as the window does; false when the name was not taken.
    static bool typeName(OrvDevice* d, const Parameter* label, const QString& text)
    {
        OrvDeviceChannelModel* channels = label ? d->channelModel() : nullptr;
        Channel* c = channels ? channels->getChannel(OrvEnums::OrvChannel(label->getChannel()),
                                                     label->getChannelInstance() - 1, Channel::ALWAYS_LINKED_NO)
                              : nullptr;
        return c && c->nameParameter() == label && c->giveName(text, Channel::NameTyped);
    }
    Side& cur() { return sides[current]; }
    OrvDevice* dev() { return cur().device; }
    SimulatedMixer& sim() { return *cur().sim; }
    static int shortBound() { return int(8000 * TestTimeout::scale()); }

    bool settled(OrvDevice* d) { return mixerConnectionSettled(cm, d, shortBound()); }

    void buildPools()
    {
        std::unique_ptr<OrvDevice> d(
            OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_model(model), QStringLiteral("P")));
        OrvDeviceChannelModel* channels = d->channelModel();
        const int inputs = qMin(16, channels->numberOfInputs());
        auto add = [this](Parameter* p) {
            if (!p || p->getFormat() == TOLVAN_FORMAT_STRING)
                return;
            const QPair<int, int> key(p->getTarget(), p->getPid());
            if (p->getFormat() == TOLVAN_FORMAT_BOOL) {
                if (!switchPool.contains(key))
                    switchPool << key;
            } else if (!numericPool.contains(key)) {
                numericPool << key;
            }
        };
        for (int i = 0; i < inputs; ++i) {
            Channel* c = channels->input(i);
            add(c->faderParameter());
            add(c->panOrBalParameter());
            add(c->trimParameter());
            add(c->muteParameter());
            add(c->polarityParameter());
            if (c->hasParametricEqualizer()) {
                add(c->eqEnableParameter());
                for (int band = 0; band < 4; ++band) {
                    add(c->eqGainParameter(band));
                    add(c->eqFrequencyParameter(band));
                    add(c->eqQParameter(band));
                }
            }
            if (c->hasHighPassFilter()) {
                add(c->hpfEnableParameter());
                add(c->hpfFrequencyParameter());
            }
            if (const Parameter* n = c->nameParameter())
                namePool << n->getPid();
        }
        for (int i = 0; i < 4; ++i) {
            if (Channel* c = channels->aux(i)) {
                add(c->faderParameter());
                add(c->muteParameter());
            }
        }
        if (Parameter* t = d->parameterModel()->talkbackEnable(0)) {
            tapPid = t->getPid();
            tapTarget = t->getTarget();
        }
        // Parted mixers get this one: the last input's fader, in no pool.
        Parameter* last = channels->input(channels->numberOfInputs() - 1)->faderParameter();
        marker = { last->getTarget(), last->getPid() };
        for (Parameter* p : d->parameterModel()->globalParameterList()) {
            const bool numeric = p && (p->getFormat() == TOLVAN_FORMAT_INT || p->getFormat() == TOLVAN_FORMAT_UINT);
            const QPair<int, int> key(p ? p->getTarget() : 0, p ? p->getPid() : 0);
            // Not one the program keeps itself from what it stores.
            const bool own = p && (p->getParameter() == OrvEnums::ORVPARAMETER_LAST_SNAPSHOT
                                   || p->getParameter() == OrvEnums::ORVPARAMETER_SNAPSHOT_DIRTY);
            if (numeric && !own && p->getLinkedPid() < 0 && p->getMax().toLongLong() - p->getMin().toLongLong() >= 8
                && p->getPid() != tapPid && !numericPool.contains(key)) {
                holder = key;
                break;
            }
        }
    }

    // ---- The mixer's show -----------------------------------------------------

    // Runs on the mixer's thread for each show edit it performs; answers the
    // new show checksum from the twin.
    static quint32 onShowEdit(SimulatedMixer* m, std::shared_ptr<MixerShow> twin,
                              std::shared_ptr<std::atomic<bool>> alive, const ShowEdit& edit)
    {
        QVector<quint32> values;
        QStringList labels;
        if (edit.kind == ShowEdit::StoreSnapshot) {
            const int n = m->parameterCount(ORV_TARGET_SNAPSHOT);
            values.reserve(n);
            for (int pid = 0; pid < n; ++pid)
                values << m->parameter(ORV_TARGET_SNAPSHOT, pid);
            const int l = m->stringCount(ORV_TARGET_SNAPSHOT);
            for (int id = 0; id < l; ++id)
                labels << m->string(ORV_TARGET_SNAPSHOT, id);
        }
        auto result = std::make_shared<std::atomic<quint32>>(edit.oldCrc);
        auto done = std::make_shared<QSemaphore>();
        QMetaObject::invokeMethod(
            qApp,
            [twin, alive, edit, values, labels, result, done] {
                if (alive->load())
                    *result = applyToTwin(*twin, edit, values, labels);
                done->release();
            },
            Qt::QueuedConnection);
        while (!done->tryAcquire(1, 50)) {
            if (!alive->load())
                return edit.oldCrc;
        }
        return result->load();
    }

    static quint32 applyToTwin(MixerShow& twin, const ShowEdit& edit, const QVector<quint32>& values,
                               const QStringList& labels)
    {
        Show* show = twin.show.get();
        switch (edit.kind) {
        case ShowEdit::StoreSnapshot: {
            OrvDeviceParameterModel* m = twin.device->parameterModel();
            const QList<Parameter*> list = m->snapshotParameterList();
            for (int pid = 0; pid < list.size() && pid < values.size(); ++pid)
                list.at(pid)->externalBytesReceived(false, list.at(pid)->getFormat(), values.at(pid),
                                                    ParameterEnums::SPECIAL_SETTER::SETTER_DEVICE);
            // The labels as the mixer reports them.
            const int labelCount = qMin(m->snapshotStringParameterList().size(), labels.size());
            for (int id = 0; id < labelCount; ++id)
                twin.device->update_string_parameter(false, ORV_TARGET_SNAPSHOT, id, labels.at(id));
            OrvDevice* device = twin.device.get();
            ShowDeviceLocator::install([device] { return device; }, [] { return QList<OrvDevice*>(); });
            (void)show->internalStoreSnapshotAtIndex(edit.snapshot, edit.timestamp);
            MixerManager::singleton()->installShowDeviceLocator();
            break;
        }
        case ShowEdit::DeleteSnapshot:
            show->internalDeleteSnapshotAtIndex(edit.snapshot, edit.timestamp);
            break;
        case ShowEdit::NameSnapshot:
            show->internalSetSnapshotNameAtIndex(edit.snapshot, edit.name, edit.timestamp);
            break;
        default:
            return edit.oldCrc;
        }
        return show->getCrc();
    }

    // ---- Set-up and tear-down of a run -----------------------------------------

    QString startRun()
    {
        ++runNumber;
        alive = std::make_shared<std::atomic<bool>>(true);
        userPending.clear();
        consolePending.clear();
        burst.clear();
        markers.clear();
        current = 0;
        slowness.seed(seed ^ 0x51f15eedu);
        valueCostNs = 0;
        slowed.clear();
        std::unique_ptr<OrvDevice> m(
            OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_model(model), QStringLiteral("M")));
        for (int i = 0; i < 2; ++i) {
            Side& s = sides[i];
            s.switchValues.clear();
            s.userLatest.clear();
            s.taps = 0;
            // A show of its own in the library for each mixer.
            Show* show = ShowDatabase::singleton()->createNewShowFromDevice(m.get(), true);
            if (!show)
                return QStringLiteral("no show could be made");
            show->setName(QStringLiteral("Sequence %1%2").arg(runNumber).arg(QChar('A' + i)));
            s.twin = std::make_shared<MixerShow>();
            const QDir from(show->getPath());
            for (const QString& name : from.entryList(QDir::Files))
                QFile::copy(from.filePath(name), s.twin->folder->filePath(name));
            s.twin->show.reset(Show::loadShowFromPath(nullptr, s.twin->folder->path(), nullptr));
            s.twin->device.reset(OrvDeviceFactory::singleton()->standardDeviceForModel(
                TolvanEnums::CORVANE_model(model), QStringLiteral("T")));
            if (!s.twin->show || s.twin->show->getCrc() != show->getCrc())
                return QStringLiteral("the mixer's copy of the show differs from the library's");

            SimulatedMixer::Config config;
            config.model = model;
            config.showCrc = show->getCrc();
            config.userName = QStringLiteral("S%1%2").arg(runNumber).arg(QChar('A' + i));
            config.mac = QStringLiteral("02:00:%1:%2:10:0%3")
                             .arg((runNumber >> 8) & 0xFF, 2, 16, QChar('0'))
                             .arg(runNumber & 0xFF, 2, 16, QChar('0'))
                             .arg(i + 1);
            config.meterIntervalMs = 1000;
            // Room for another controller's burst in one message: one report
            // that takes the mixer object more than a slice to apply.
            config.maxMessageWords = 8192;
            s.sim = std::make_unique<SimulatedMixer>(config);
            if (!s.sim->start())
                return QStringLiteral("the simulated mixer did not start");
            // Every request answered late, each by a delay of its own.
            SimulatedMixer::FailureRule late;
            late.mode = SimulatedMixer::Failure::LateReply;
            late.count = -1;
            late.delayMaxMs = answerDelayMaxMs();
            late.seed = seed * 2 + quint32(i);
            s.sim->setFailure(late);
            SimulatedMixer* sim = s.sim.get();
            std::shared_ptr<MixerShow> twin = s.twin;
            std::shared_ptr<std::atomic<bool>> on = alive;
            s.sim->setShowEditHandler([sim, twin, on](const ShowEdit& e) { return onShowEdit(sim, twin, on, e); });
            s.record = BonjourRecord(QStringLiteral("Hollins\u2022") + config.userName,
                                     QHostAddress(QHostAddress::LocalHost), s.sim->port());
            mixers->addDetectedMixerFromRecord(s.record);
            s.device = qobject_cast<OrvDevice*>(mixers->getDetectedDevices().last());
            if (!s.device)
                return QStringLiteral("the mixer was not listed");
            // The mixer object holds the mixer's show before it connects, so
            // the connection finds the two in step and asks nothing.
            ShowDatabase::singleton()->loadShowOntoDevice(show, s.device, nullptr);
        }
        if (sides[0].twin->show->getCrc() == sides[1].twin->show->getCrc())
            return QStringLiteral("the two shows are alike");
        return connectTo(0);
    }

    // The longest a mixer takes to answer a request in the runs of seed.
    int answerDelayMaxMs() const { return 10 + int((seed * 2654435761u) >> 16) % 60; }

    static void spin(qint64 ns)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.nsecsElapsed() < ns) {
        }
    }

    // The mixer object's turns of applying the mixer's reports made slow,
    // as a busy window's are: some begin late (meanwhile the mixer's later
    // events queue up behind them), some take long over each value. Once the
    // mixer object has its tables.
    void slowDown(OrvDevice* d)
    {
        if (!d->parameterModel() || slowed.contains(d))
            return;
        slowed.insert(d);
        connect(d, &Device::applyingReports, this, [this](bool applying) {
            valueCostNs = 0;
            if (!applying)
                return;
            const quint32 r = quint32(slowness());
            if (r % 4 == 0)
                spin(qint64((r >> 8) % 30) * 1000000);
            if ((r >> 2) % 2)
                valueCostNs = qint64((r >> 16) % 40) * 1000;
        });
        OrvDeviceParameterModel* m = d->parameterModel();
        for (const QList<Parameter*>& list : { m->globalParameterList(), m->snapshotParameterList() }) {
            for (Parameter* p : list) {
                if (p)
                    connect(p, &Parameter::valueChanged, this, [this] { spin(valueCostNs); });
            }
        }
    }

    QString connectTo(int side)
    {
        Side& s = sides[side];
        mixers->addDetectedMixerFromRecord(s.record);
        mixers->addConnectedMixerFromDetected(s.device);
        current = side;
        return waitConnected(side);
    }

    // The connection settles; the show the program carried over from the
    // other mixer differs from this one's, and the user picks the mixer's.
    QString waitConnected(int side)
    {
        Side& s = sides[side];
        GenericDialogController* dialog = GenericDialogController::singleton();
        const auto asks = [dialog] {
            return dialog->isShown() && dialog->getTitleText() == QLatin1String("Show Synchronization");
        };
        for (int answered = 0;; ++answered) {
            if (!QTest::qWaitFor([&] { return settled(s.device) || asks(); }, TestTimeout::bound()))
                return QStringLiteral("the connection to mixer %1 did not settle%2").arg(side).arg(connectionText(s));
            if (!asks() || answered > 2)
                break;
            // Pressed once it can be read, as a person would.
            if (!QTest::qWaitFor([&] { return dialog->isAnswerable(); }, shortBound()) || !dialog->press(1))
                return QStringLiteral("the show question took no answer");
            if (!QTest::qWaitFor([&] { return !asks(); }, shortBound()))
                return QStringLiteral("the show question stayed up");
        }
        if (!QTest::qWaitFor([&] { return settled(s.device) && s.device->getCurrentShow()
                                          && s.device->getCurrentShow()->getCrc() == s.sim->showCrc(); },
                             shortBound()))
            return QStringLiteral("mixer %1 does not hold its show%2").arg(side).arg(connectionText(s));
        slowDown(s.device);
        return QString();
    }

    // What the connection looks like, for a failure's message.
    QString connectionText(const Side& s)
    {
        QStringList frames;
        QList<SimFrame> all;
        for (const SimFrame& f : s.sim->frames()) {
            if (f.id != CARILLO_ID_PING && !(f.id == CARILLO_ID_SET_APP_PARAMETER && f.word(0) == 1 && f.word(1) == 0x10000100u))
                all << f;
        }
        for (int i = qMax(0, all.size() - 8); i < all.size(); ++i)
            frames << all.at(i).toString().left(160);
        QString state;
        ConnectivityManager* manager = cm;
        OrvDevice* d = s.device;
        queuedCall(manager, [manager, d] {
            QString out;
            for (CarilloDevice* c : manager->getMixerConnections()) {
                if (c->getDevice() == d)
                    out += QStringLiteral("ready %1 locked %2 connecting %3").arg(c->isReady()).arg(c->session().changesLocked())
                               .arg(c->machines().connectMachine && c->machines().connectMachine->isRunning());
            }
            return out;
        }, &state, shortBound());
        return QStringLiteral(" (online %1, connections %2, current %3, %5; last frames: %4)")
            .arg(s.device->isOnline())
            .arg(s.sim->connectionCount())
            .arg(mixers->getCurrentDevice() == s.device)
            .arg(frames.join(QStringLiteral(" | ")), state);
    }

    void endRun()
    {
        mixers->addConnectedMixerFromOffline(TolvanEnums::CORVANE_model(model));
        for (Side& s : sides) {
            if (s.sim)
                s.sim->waitForNoClient(shortBound());
        }
        alive->store(false);
        for (Side& s : sides) {
            s.sim.reset();
            s.twin.reset();
            s.device = nullptr;
        }
        // What the connections posted before they closed.
        QCoreApplication::processEvents();
    }

    // ---- Bookkeeping of changes ------------------------------------------------

    // Waits until the app holds the mixer's value for key (the mixer's
    // report of it has been applied); false when it never does.
    bool appHoldsMixerValue(int target, int pid)
    {
        return QTest::qWaitFor([&] { return param(dev(), target, pid)->getBytes() == sim().parameter(target, pid); },
                               shortBound());
    }
    bool appHoldsMixerLabel(int id)
    {
        return QTest::qWaitFor([&] { return label(dev(), id)->getValue().toString() == sim().string(ORV_TARGET_SNAPSHOT, id); },
                               shortBound());
    }

    // Before the user touches a parameter the mixer changed, its report is
    // applied: otherwise the two controllers race, which no order settles.
    QString beforeUserTouches(int target, int pid, bool text)
    {
        const QString key = QStringLiteral("%1/%2%3").arg(target).arg(pid).arg(text ? "t" : "");
        // A burst reports every snapshot value, changed or not: one the user
        // changes before it lands would be set back by a report the mixer
        // sent before it took the user's change, the same race.
        if (!burst.isEmpty() && target == ORV_TARGET_SNAPSHOT) {
            if (!sim().waitForCommands(shortBound()))
                return QStringLiteral("the simulated mixer is stuck");
            const bool landed = QTest::qWaitFor(
                [&] {
                    if (dev()->hasPendingReports())
                        return false;
                    for (const auto& key : qAsConst(burst)) {
                        if (param(dev(), key.first, key.second)->getBytes() != sim().parameter(key.first, key.second))
                            return false;
                    }
                    return true;
                },
                shortBound());
            if (!landed)
                return QStringLiteral("the mixer object never took the mixer's burst");
            burst.clear();
        }
        if (!consolePending.contains(key))
            return QString();
        // The mixer performs its change on its own thread: until then it
        // still holds the value the mixer object holds, and the two would
        // seem alike before its report has even left.
        if (!sim().waitForCommands(shortBound()))
            return QStringLiteral("the simulated mixer is stuck");
        const bool ok = text ? appHoldsMixerLabel(pid) : appHoldsMixerValue(target, pid);
        if (!ok)
            return QStringLiteral("the mixer object never took the mixer's %1 %2 (mixer %3, object %4)")
                .arg(text ? "label" : "value", key,
                     text ? sim().string(target, pid) : QString::number(sim().parameter(target, pid)),
                     text ? label(dev(), pid)->getValue().toString() : QString::number(param(dev(), target, pid)->getBytes()));
        consolePending.remove(key);
        return QString();
    }

    // Before the mixer changes what the user changed, the user's change has
    // reached it, for the same reason.
    QString drainUser(const QString& only = QString())
    {
        for (auto it = userPending.begin(); it != userPending.end();) {
            if (!only.isEmpty() && it.key() != only) {
                ++it;
                continue;
            }
            const Expect e = *it;
            const bool ok = QTest::qWaitFor(
                [&] {
                    if (e.text)
                        return sim().string(e.target, e.pid) == e.value.toString();
                    return sim().parameter(e.target, e.pid) == rawOf(param(dev(), e.target, e.pid), e.value);
                },
                shortBound());
            if (!ok)
                return QStringLiteral("the user's change %1 -> %2 never reached the mixer (it holds %3, the mixer object %4)")
                    .arg(it.key(), e.value.toString(),
                         e.text ? sim().string(e.target, e.pid) : QString::number(sim().parameter(e.target, e.pid)),
                         e.text ? label(dev(), e.pid)->getValue().toString() : param(dev(), e.target, e.pid)->getValue().toString());
            it = userPending.erase(it);
        }
        // A value the mixer held already (a switch turned and turned back)
        // says nothing of the request: wait for its answer too, or the
        // mixer might take it after what comes next.
        if (only.isEmpty() && !QTest::qWaitFor([&] { return userChangesOut(dev()) && userSetsAnswered(); }, shortBound()))
            return QStringLiteral("the mixer left a change of the user's unanswered");
        return QString();
    }

    // The connection serving d holds no change of the user's: none waits to
    // be sent, and each sent is answered.
    bool userChangesOut(OrvDevice* d)
    {
        bool out = false;
        queuedCall(
            cm,
            [this, d] {
                for (CarilloDevice* c : cm->getMixerConnections()) {
                    if (c->getDevice() == d)
                        return c->sendPhase().changedParameterCount() == 0
                            && c->sendPhase().changesBeforeReports().unanswered.isEmpty();
                }
                return true;
            },
            &out, shortBound());
        return out;
    }

    // Every change request of the user's on the mixer's current connection
    // has its answer.
    bool userSetsAnswered()
    {
        const QList<SimFrame> frames = sim().framesMatching([](const SimFrame& f) {
            return f.id == CARILLO_ID_SET_APP_PARAMETER || f.id == CARILLO_ID_SET_APP_STRING;
        });
        QSet<int> waiting;
        int connection = -1;
        for (const SimFrame& f : frames) {
            if (f.connection != connection) {
                connection = f.connection;
                waiting.clear();
            }
            const int key = f.id << 8 | f.sequence;
            if (f.direction == SimFrame::FromApp && !f.isReply())
                waiting.insert(key);
            else if (f.direction == SimFrame::ToApp && f.isReply())
                waiting.remove(key);
        }
        return waiting.isEmpty();
    }

    void noteUser(const Parameter* p, bool text)
    {
        const QString key = QStringLiteral("%1/%2%3").arg(p->getTarget()).arg(p->getPid()).arg(text ? "t" : "");
        Expect e { p->getValue(), p->getTarget(), p->getPid(), text };
        userPending.insert(key, e);
        cur().userLatest.insert(key, e);
        if (p->getFormat() == TOLVAN_FORMAT_BOOL)
            cur().switchValues[keyText(p)] << rawOf(p, p->getValue());
    }

    QString noteConsole(int target, int pid, bool text)
    {
        const QString key = QStringLiteral("%1/%2%3").arg(target).arg(pid).arg(text ? "t" : "");
        if (userPending.contains(key)) {
            const QString error = drainUser(key);
            if (!error.isEmpty())
                return error;
        }
        cur().userLatest.remove(key);
        consolePending.insert(key);
        return QString();
    }

    // ---- The checks of a quiet point ---------------------------------------------

    QString differences()
    {
        OrvDeviceParameterModel* m = dev()->parameterModel();
        QStringList diffs;
        for (int target : { int(ORV_TARGET_GLOBAL), int(ORV_TARGET_SNAPSHOT) }) {
            const QList<Parameter*> list = target == ORV_TARGET_GLOBAL ? m->globalParameterList() : m->snapshotParameterList();
            for (Parameter* p : list) {
                if (!p || p->getFormat() == TOLVAN_FORMAT_STRING)
                    continue;
                const int kind = p->getParameter();
                // Kept by the program itself from what it recalls or stores.
                if (kind == OrvEnums::ORVPARAMETER_LAST_SNAPSHOT || kind == OrvEnums::ORVPARAMETER_SNAPSHOT_DIRTY)
                    continue;
                if (p->getBytes() != sim().parameter(target, p->getPid()))
                    diffs << QStringLiteral("%1 (kind %4, channel %5/%6) object %2 mixer %3")
                                 .arg(keyText(p))
                                 .arg(p->getBytes())
                                 .arg(sim().parameter(target, p->getPid()))
                                 .arg(p->getParameter())
                                 .arg(p->getChannel())
                                 .arg(p->getChannelInstance());
            }
        }
        const QList<const Parameter*> labels = m->snapshotStringParameterList();
        for (const Parameter* l : labels) {
            if (l->getValue().toString() != sim().string(ORV_TARGET_SNAPSHOT, l->getPid()))
                diffs << QStringLiteral("label %1 object \"%2\" mixer \"%3\"")
                             .arg(l->getPid())
                             .arg(l->getValue().toString(), sim().string(ORV_TARGET_SNAPSHOT, l->getPid()));
        }
        if (diffs.size() > 6)
            diffs = diffs.mid(0, 6) << QStringLiteral("... (%1 in all)").arg(diffs.size());
        return diffs.join(QStringLiteral("; "));
    }

    // held: the show the mixer object held before a mixer's edit, compared
    // when the program dropped it since.
    QString showDifferences(Show* held = nullptr)
    {
        Show* mine = dev()->getCurrentShow();
        Show* theirs = cur().twin->show.get();
        QStringList diffs;
        if (!mine && held) {
            diffs << QStringLiteral("the mixer object dropped its show");
            mine = held;
        }
        if (!mine)
            return QStringLiteral("the mixer object holds no show (the mixer's show %1, asked to get ready %2 times)")
                .arg(sim().showCrc(), 8, 16)
                .arg(sim().framesMatching(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_SHOW_READY)).size());
        if (theirs->getCrc() != sim().showCrc())
            diffs << QStringLiteral("the test's copy of the mixer's show is out of step");
        if (mine->storedSnapshotCount() != theirs->storedSnapshotCount())
            diffs << QStringLiteral("snapshots: library %1 mixer %2").arg(mine->storedSnapshotCount()).arg(theirs->storedSnapshotCount());
        for (int i = 1; i <= int(qMin(mine->storedSnapshotCount(), theirs->storedSnapshotCount())); ++i) {
            if (recordName(mine, i) != recordName(theirs, i))
                diffs << QStringLiteral("snapshot %1 named \"%2\" in the library, \"%3\" on the mixer")
                             .arg(i)
                             .arg(recordName(mine, i), recordName(theirs, i));
            if (readAll(snapshotPath(mine, i)) != readAll(snapshotPath(theirs, i)))
                diffs << QStringLiteral("snapshot %1's file differs from the mixer's%2").arg(i).arg(snapshotValueDiff(mine, theirs, i));
        }
        if (diffs.isEmpty() && mine->getCrc() != sim().showCrc())
            diffs << QStringLiteral("show checksum: library %1 mixer %2").arg(mine->getCrc(), 8, 16).arg(sim().showCrc(), 8, 16);
        return diffs.join(QStringLiteral("; "));
    }

    // The first values and labels in which two snapshot files differ.
    QString snapshotValueDiff(Show* mine, Show* theirs, int i)
    {
        QByteArray a, b, la, lb;
        OrvDevice* reader = cur().twin->device.get();
        if (!Snapshot::readFromFile(snapshotPath(mine, i), reader, &a, &la)
            || !Snapshot::readFromFile(snapshotPath(theirs, i), reader, &b, &lb))
            return QStringLiteral(" (unreadable)");
        QStringList out;
        for (int off = 0; off + 4 <= qMin(a.size(), b.size()) && out.size() < 4; off += 4) {
            if (std::memcmp(a.constData() + off, b.constData() + off, 4) != 0)
                out << QStringLiteral("5/%1 library %2 mixer %3").arg(off / 4)
                           .arg(qFromLittleEndian<quint32>(a.constData() + off))
                           .arg(qFromLittleEndian<quint32>(b.constData() + off));
        }
        const int size = Snapshot::labelSize;
        for (int off = 0; off + size <= qMin(la.size(), lb.size()) && out.size() < 6; off += size) {
            const QString x = ShowData::textOfField(la.constData() + off, size);
            const QString y = ShowData::textOfField(lb.constData() + off, size);
            if (x != y)
                out << QStringLiteral("label %1 library \"%2\" mixer \"%3\"").arg(off / size).arg(x, y);
        }
        return out.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(out.join(QStringLiteral(", ")));
    }

    // The mixer has sent what it was told; the mixer object has followed the
    // mixer's show edit and is free again.
    QString mixerDone()
    {
        if (!sim().waitForCommands(shortBound()))
            return QStringLiteral("the simulated mixer is stuck");
        return QString();
    }

    QString showFollowed(const char* what, Show* held, int mark)
    {
        QString error = mixerDone();
        if (!error.isEmpty())
            return error;
        if (!snapshotEditOver(mark))
            return QStringLiteral("the mixer's %1 did not finish%2").arg(QLatin1String(what), connectionText(cur()));
        QString showDiff;
        if (!QTest::qWaitFor([&] { return dev()->showLockLevel() == 0 && (showDiff = showDifferences(held)).isEmpty(); },
                             shortBound()))
            return QStringLiteral("after the mixer's %1 the library's show differs from the mixer's: %2").arg(QLatin1String(what), showDiff);
        return QString();
    }

    QString quiet()
    {
        QString error = mixerDone();
        if (!error.isEmpty())
            return error;
        OrvDevice* d = dev();
        if (!QTest::qWaitFor([&] { return settled(d); }, TestTimeout::bound()))
            return QStringLiteral("the connection did not settle");
        if (!QTest::qWaitFor([&] { return d->showLockLevel() == 0; }, shortBound()))
            return QStringLiteral("the show lock stayed at %1").arg(d->showLockLevel());
        error = drainUser();
        if (!error.isEmpty())
            return error;
        // Every value and label alike.
        QString diff;
        if (!QTest::qWaitFor([&] { return (diff = differences()).isEmpty(); }, shortBound()))
            return QStringLiteral("the mixer object and the mixer differ: ") + diff;
        consolePending.clear();
        if (!dev()->hasPendingReports())
            burst.clear();
        // The user's changes no report of the mixer's followed.
        for (auto it = cur().userLatest.cbegin(); it != cur().userLatest.cend(); ++it) {
            const Expect& e = *it;
            if (e.text) {
                if (label(d, e.pid)->getValue().toString() != e.value.toString())
                    return QStringLiteral("the user's name %1 \"%2\" was lost").arg(it.key(), e.value.toString());
            } else {
                Parameter* p = param(d, e.target, e.pid);
                if (p->getBytes() != rawOf(p, e.value))
                    return QStringLiteral("the user's change %1 -> %2 was lost (now %3; sent to this mixer as %4)")
                        .arg(it.key(), e.value.toString(), p->getValue().toString(),
                             listText(sentValues(sim().framesMatching(SimulatedMixer::fromApp(CARILLO_ID_SET_APP_PARAMETER)),
                                                 e.target, e.pid)));
            }
        }
        // The library's show is the mixer's.
        QString showDiff;
        if (!QTest::qWaitFor([&] { return (showDiff = showDifferences()).isEmpty(); }, shortBound()))
            return QStringLiteral("the library's show differs from the mixer's: ") + showDiff;
        error = checkWire();
        if (!error.isEmpty())
            return error;
        return QString();
    }

    // Nothing reached a parted mixer; no switch went out that the user did
    // not set, in the order set; every tap went out.
    QString checkWire()
    {
        for (int i = 0; i < 2; ++i) {
            Side& s = sides[i];
            const QList<SimFrame> sets = s.sim->framesMatching(SimulatedMixer::fromApp(CARILLO_ID_SET_APP_PARAMETER));
            for (const auto& m : markers) {
                if (sentValues(sets, m.first.first, m.first.second).contains(m.second))
                    return QStringLiteral("mixer %1 received %2/%3 = %4, set on its mixer object after it was parted")
                        .arg(i).arg(m.first.first).arg(m.first.second).arg(m.second);
            }
            for (const auto& key : switchPool) {
                const QList<quint32> sent = sentValues(sets, key.first, key.second);
                const QList<quint32> asked = s.switchValues.value(QStringLiteral("%1/%2").arg(key.first).arg(key.second));
                int j = 0;
                for (quint32 v : sent) {
                    while (j < asked.size() && asked.at(j) != v)
                        ++j;
                    if (j == asked.size())
                        return QStringLiteral("mixer %1 received switch %2/%3 as %4, which the user did not set there "
                                              "(sent %5, set %6)")
                            .arg(i).arg(key.first).arg(key.second).arg(v)
                            .arg(listText(sent), listText(asked));
                    ++j;
                }
            }
            if (tapPid >= 0) {
                // A tap leaves the mixer's value as it was: nothing above
                // waited for it to go out.
                QList<quint32> sent;
                const bool allOut = QTest::qWaitFor(
                    [&] {
                        sent = sentValues(s.sim->framesMatching(SimulatedMixer::fromApp(CARILLO_ID_SET_APP_PARAMETER)),
                                          tapTarget, tapPid);
                        return sent.count(1u) >= s.taps;
                    },
                    shortBound());
                if (!allOut)
                    return QStringLiteral("mixer %1 received %2 of %3 taps (%4/%5 sent as %6)")
                        .arg(i).arg(sent.count(1u)).arg(s.taps).arg(tapTarget).arg(tapPid).arg(listText(sent));
            }
        }
        return QString();
    }

    static QString listText(const QList<quint32>& values)
    {
        QStringList out;
        for (quint32 v : values)
            out << QString::number(v);
        return QStringLiteral("[%1]").arg(out.join(QLatin1Char(',')));
    }

    // ---- Steps -------------------------------------------------------------------

    Parameter* poolParameter(const QList<QPair<int, int>>& pool, quint32 r)
    {
        if (pool.isEmpty())
            return nullptr;
        const auto& key = pool.at(int(r % quint32(pool.size())));
        return param(dev(), key.first, key.second);
    }

    QString userValue(Parameter* p, quint32 r)
    {
        if (!p)
            return QString();
        QString error = beforeUserTouches(p->getTarget(), p->getPid(), false);
        if (!error.isEmpty())
            return error;
        // A value picked from the range may be the one it holds (left by a
        // burst): then another, so that the change is one.
        const quint32 was = p->getBytes();
        p->setValueFromQml(valueFor(p, r));
        if (p->getBytes() == was)
            p->setValueFromQml(valueFor(p, r + 500));
        noteUser(p, false);
        if (qEnvironmentVariableIsSet("TESSARA_SEQUENCE_TRACE"))
            qInfo("user change %s (kind %d, channel %d/%d) -> %s", qPrintable(keyText(p)), p->getParameter(),
                  p->getChannel(), p->getChannelInstance(), qPrintable(p->getValue().toString()));
        return QString();
    }

    QString userName(quint32 a, quint32 b)
    {
        if (namePool.isEmpty())
            return QString();
        const int id = namePool.at(int(a % quint32(namePool.size())));
        QString error = beforeUserTouches(ORV_TARGET_SNAPSHOT, id, true);
        if (!error.isEmpty())
            return error;
        const Parameter* l = label(dev(), id);
        if (!typeName(dev(), l, QStringLiteral("U%1").arg(b % 1000)))
            return QStringLiteral("the user's name of label %1 was not taken").arg(id);
        noteUser(l, true);
        return QString();
    }

    QString consoleValue(quint32 a, quint32 b, const QList<QPair<int, int>>& pool)
    {
        Parameter* p = poolParameter(pool, a);
        if (!p)
            return QString();
        QString error = noteConsole(p->getTarget(), p->getPid(), false);
        if (!error.isEmpty())
            return error;
        sim().consoleSetParameter(p->getTarget(), p->getPid(), rawOf(p, valueFor(p, b)));
        return QString();
    }

    // Another controller changes what the user has just changed, while the
    // user's change is still queued in the program (a % 2 == 0) or has
    // reached the mixer and may not be answered yet. Whichever the mixer
    // takes last stands on the mixer; the window must show the same.
    QString crossUser(quint32 a, quint32 b)
    {
        Parameter* p = poolParameter((b & 8) ? switchPool : numericPool, a);
        if (!p)
            return QString();
        const int mark = sim().frameCount();
        QString error = userValue(p, b);
        if (!error.isEmpty())
            return error;
        const quint32 mine = p->getBytes();
        if (a % 2 != 0) {
            const int target = p->getTarget();
            const int pid = p->getPid();
            const bool arrived = QTest::qWaitFor(
                [&] {
                    const QList<quint32> sent = sentValues(
                        sim().framesMatching(SimulatedMixer::fromApp(CARILLO_ID_SET_APP_PARAMETER), mark), target, pid);
                    return sent.contains(mine);
                },
                shortBound());
            if (!arrived)
                return QStringLiteral("the user's change %1 -> %2 never went out").arg(keyText(p)).arg(mine);
        }
        const QString key = QStringLiteral("%1/%2").arg(p->getTarget()).arg(p->getPid());
        userPending.remove(key);
        cur().userLatest.remove(key);
        consolePending.insert(key);
        quint32 theirs = rawOf(p, valueFor(p, b >> 4));
        if (p->getFormat() == TOLVAN_FORMAT_BOOL)
            theirs = mine ? 0u : 1u;
        if (qEnvironmentVariableIsSet("TESSARA_SEQUENCE_TRACE"))
            qInfo("mixer crosses %s: user %u, mixer %u", qPrintable(key), mine, theirs);
        sim().consoleSetParameter(p->getTarget(), p->getPid(), theirs);
        // At rest the two agree; what follows starts from there (a store or
        // burst of the mixer's would otherwise race the late SET).
        return quiet();
    }

    // Another controller's scene change: the whole snapshot table in one
    // message, a share of the pool changed, and some global values.
    QString consoleBurst(quint32 a, quint32 b)
    {
        // The table the mixer sends is what it holds: a user's change still
        // on its way would be reported back as it was before, the race of
        // two controllers that no order settles.
        QString error = drainUser();
        if (!error.isEmpty())
            return error;
        Numbers n(a ^ b);
        QHash<int, quint32> changed[6];
        for (const QList<QPair<int, int>>* pool : { &numericPool, &switchPool }) {
            for (const auto& key : *pool) {
                if (n.below(4) == 0)
                    continue;
                Parameter* p = param(dev(), key.first, key.second);
                error = noteConsole(key.first, key.second, false);
                if (!error.isEmpty())
                    return error;
                changed[key.first].insert(key.second, rawOf(p, valueFor(p, n.next())));
                burst << key;
            }
        }
        QVector<QPair<int, quint32>> values;
        const int count = sim().parameterCount(ORV_TARGET_SNAPSHOT);
        for (int pid = 0; pid < count; ++pid)
            values << qMakePair(pid, changed[ORV_TARGET_SNAPSHOT].value(pid, sim().parameter(ORV_TARGET_SNAPSHOT, pid)));
        sim().consoleSetParameters(ORV_TARGET_SNAPSHOT, values);
        QVector<QPair<int, quint32>> globals;
        for (auto it = changed[ORV_TARGET_GLOBAL].cbegin(); it != changed[ORV_TARGET_GLOBAL].cend(); ++it)
            globals << qMakePair(it.key(), it.value());
        if (!globals.isEmpty())
            sim().consoleSetParameters(ORV_TARGET_GLOBAL, globals);
        return QString();
    }

    int twinCount() { return int(cur().twin->show->storedSnapshotCount()); }

    // The mixer performs a recall: its stored values and labels come back.
    QString mixerRecalls(int index)
    {
        MixerShow& twin = *cur().twin;
        QVector<quint32> values;
        QStringList labels;
        // The twin's own snapshot files, read as the mixer holds them.
        QByteArray valueBlock;
        QByteArray stringBlock;
        if (!Snapshot::readFromFile(snapshotPath(twin.show.get(), index), twin.device.get(), &valueBlock, &stringBlock))
            return QStringLiteral("the mixer's snapshot %1 cannot be read").arg(index);
        OrvDeviceParameterModel* m = twin.device->parameterModel();
        const int count = qMin(int(valueBlock.size() / 4), m->snapshotParameterList().size());
        const int labelCount = qMin(int(stringBlock.size() / Snapshot::labelSize), m->snapshotStringParameterList().size());
        for (int pid = 0; pid < count; ++pid)
            values << qFromLittleEndian<quint32>(valueBlock.constData() + pid * 4);
        for (int id = 0; id < labelCount; ++id)
            labels << ShowData::textOfField(stringBlock.constData() + id * Snapshot::labelSize, Snapshot::labelSize);
        // Every snapshot value is the mixer's now.
        for (int pid = 0; pid < count; ++pid) {
            const QString error = noteConsole(ORV_TARGET_SNAPSHOT, pid, false);
            if (!error.isEmpty())
                return error;
        }
        for (int id = 0; id < labelCount; ++id) {
            const QString error = noteConsole(ORV_TARGET_SNAPSHOT, id, true);
            if (!error.isEmpty())
                return error;
        }
        const int before = sim().frameCount();
        sim().consoleLoadSnapshot(index, values, labels);
        // The program has answered the recall and its mixer object holds
        // every value of the mixer's: a user's change made earlier would
        // race the recall, which no order settles.
        QString error = mixerDone();
        if (!error.isEmpty())
            return error;
        if (sim().waitForFrame(SimulatedMixer::replyFromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_LOAD_SNAPSHOT),
                               shortBound(), before) < 0)
            return QStringLiteral("the recall of snapshot %1 was not answered").arg(index);
        QString diff;
        if (!QTest::qWaitFor([&] { return (diff = differences()).isEmpty(); }, shortBound()))
            return QStringLiteral("after the recall of snapshot %1 the mixer object and the mixer differ: %2").arg(index).arg(diff);
        consolePending.clear();
        if (!dev()->hasPendingReports())
            burst.clear();
        return QString();
    }

    // The user's own snapshot operation is over: the mixer performed it and
    // the mixer object's show lock is free.
    QString waitOperation(int framesBefore, int subCode)
    {
        if (sim().waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, subCode), shortBound(), framesBefore) < 0)
            return QString();  // refused by the program: nothing asked
        if (!snapshotEditOver(framesBefore) || !QTest::qWaitFor([&] { return settled(dev()); }, shortBound()))
            return QStringLiteral("the snapshot operation did not finish");
        return QString();
    }

    // The connection holds the snapshot lock of an edit until it has
    // compared the mixer's show checksum with the library's.
    bool snapshotLockHeld(OrvDevice* d)
    {
        bool held = false;
        ConnectivityManager* manager = cm;
        queuedCall(manager, [manager, d] {
            for (CarilloDevice* c : manager->getMixerConnections()) {
                if (c->getDevice() == d && c->session().snapshotLockHeld)
                    return true;
            }
            return false;
        }, &held, shortBound());
        return held;
    }

    // A snapshot edit the mixer performed after frame mark is over: the
    // program answered its unlock and compared the show checksums. Until
    // then another edit of the same kind is not taken.
    bool snapshotEditOver(int mark)
    {
        if (sim().waitForFrame(SimulatedMixer::replyFromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_UNLOCK_CHANGES),
                               shortBound(), mark) < 0)
            return false;
        return QTest::qWaitFor([&] { return !snapshotLockHeld(dev()) && dev()->showLockLevel() == 0; }, shortBound());
    }

    QString runStep(const Step& s)
    {
        const quint32 a = s.a;
        const quint32 b = s.b;
        switch (s.kind) {
        case Kind::UserValue:
            return userValue(poolParameter(numericPool, a), b);
        case Kind::UserSwitch:
            return userValue(poolParameter(switchPool, a), b);
        case Kind::UserName:
            return userName(a, b);
        case Kind::UserTap: {
            if (tapPid < 0)
                return QString();
            Parameter* p = param(dev(), tapTarget, tapPid);
            QString error = beforeUserTouches(tapTarget, tapPid, false);
            if (!error.isEmpty())
                return error;
            if (p->getValue().toBool())
                return QString();
            // Press and release in one turn.
            p->setValueFromQml(true);
            p->setValueFromQml(false);
            ++cur().taps;
            noteUser(p, false);
            return QString();
        }
        case Kind::ConsoleValue:
            return consoleValue(a, b, (a & 4) ? switchPool : numericPool);
        case Kind::ConsoleName: {
            if (namePool.isEmpty())
                return QString();
            const int id = namePool.at(int(a % quint32(namePool.size())));
            QString error = noteConsole(ORV_TARGET_SNAPSHOT, id, true);
            if (!error.isEmpty())
                return error;
            sim().consoleSetString(ORV_TARGET_SNAPSHOT, id, QStringLiteral("M%1").arg(b % 1000));
            return QString();
        }
        case Kind::ConsoleBurst:
            return consoleBurst(a, b);
        case Kind::ConsoleStore: {
            // What the user sent is in the mixer before it stores.
            QString error = drainUser();
            if (!error.isEmpty())
                return error;
            const int count = twinCount();
            const int index = count == 0 || (a % 3 == 0) ? qMin(count + 1, 99) : 1 + int(a % quint32(count));
            Show* held = dev()->getCurrentShow();
            const int mark = sim().frameCount();
            sim().consoleStoreSnapshot(index);
            return showFollowed("store", held, mark);
        }
        case Kind::ConsoleRecall: {
            const int count = twinCount();
            if (count == 0)
                return QString();
            QString error = drainUser();
            if (!error.isEmpty())
                return error;
            return mixerRecalls(1 + int(a % quint32(count)));
        }
        case Kind::ConsoleRename: {
            const int count = twinCount();
            if (count == 0)
                return QString();
            Show* held = dev()->getCurrentShow();
            const int mark = sim().frameCount();
            sim().consoleNameSnapshot(1 + int(a % quint32(count)), QStringLiteral("Scene %1").arg(b % 100));
            return showFollowed("rename", held, mark);
        }
        case Kind::ConsoleDelete: {
            const int count = twinCount();
            if (count == 0)
                return QString();
            Show* held = dev()->getCurrentShow();
            const int mark = sim().frameCount();
            sim().consoleDeleteSnapshot(1 + int(a % quint32(count)));
            return showFollowed("delete", held, mark);
        }
        case Kind::UserStore:
        case Kind::UserRecall:
        case Kind::UserRename:
        case Kind::UserDelete:
            return userSnapshot(s);
        case Kind::Lock:
            return lockStep(a, b);
        case Kind::SwitchAway:
            return switchAway(a, b);
        case Kind::Quiet:
            return quiet();
        case Kind::ShowPull:
            return showPull(a);
        case Kind::Cross:
            return crossUser(a, b);
        case Kind::LockedLeave:
            return lockedLeave(a, b);
        case Kind::Refused:
            return refusedChange(a, b);
        case Kind::LockedReturn:
            return lockedReturn(a, b);
        case Kind::StoreWhileWaiting:
            return storeWhileWaiting(a, b);
        }
        return QString();
    }

    // text, or text made other than the name label holds.
    static QString newName(const Parameter* label, QString text)
    {
        while (label->getValue().toString() == text)
            text += QLatin1Char('+');
        return text;
    }

    // The mixer's answers late again, as for the whole run.
    void answerLate()
    {
        SimulatedMixer::FailureRule late;
        late.mode = SimulatedMixer::Failure::LateReply;
        late.count = -1;
        late.delayMaxMs = answerDelayMaxMs();
        late.seed = seed * 2 + quint32(current);
        sim().setFailure(late);
    }

    // Another controller holds the show: the mixer refuses a change of the
    // user's for good (NACK 3). The window takes it back and shows what the
    // mixer holds; the next change goes out as any.
    QString refusedChange(quint32 a, quint32 b)
    {
        QString error = quiet();
        if (!error.isEmpty())
            return error;
        const bool name = (b & 3) == 0;
        Parameter* value = name ? nullptr : poolParameter((b & 4) ? switchPool : numericPool, a);
        const Parameter* p = name ? label(dev(), namePool.at(int(a % quint32(namePool.size())))) : value;
        if (!p)
            return QString();
        SimulatedMixer::FailureRule refuse;
        refuse.mode = SimulatedMixer::Failure::Nack;
        refuse.messageId = name ? CARILLO_ID_SET_APP_STRING : CARILLO_ID_SET_APP_PARAMETER;
        refuse.subCode = p->getPid();
        refuse.code = 3;
        sim().setFailure(refuse);
        const int mark = sim().frameCount();
        if (name) {
            if (!typeName(dev(), p, newName(p, QStringLiteral("R%1").arg(b % 1000))))
                return QStringLiteral("the user's name of label %1 was not taken").arg(p->getPid());
            noteUser(p, true);
        } else {
            error = userValue(value, b >> 3);
            if (!error.isEmpty())
                return error;
        }
        const int refusal = sim().waitForFrame(
            [id = refuse.messageId](const SimFrame& f) { return f.isDeviceNack() && f.id == id; }, shortBound(), mark);
        answerLate();
        if (refusal < 0)
            return QStringLiteral("the mixer's refusal of %1 never came").arg(keyText(p));
        // Refused: not the user's any more; the window shows the mixer's.
        const QString key = QStringLiteral("%1/%2%3").arg(p->getTarget()).arg(p->getPid()).arg(name ? "t" : "");
        userPending.remove(key);
        cur().userLatest.remove(key);
        if (qEnvironmentVariableIsSet("TESSARA_SEQUENCE_TRACE"))
            qInfo("mixer refuses %s", qPrintable(key));
        return quiet();
    }

    // The mixer stores a snapshot while a change of the user's to a value
    // it holds waits: written to the mixer and not answered (a % 2), or
    // queued in the program behind a request the mixer answers late. The
    // mixer stores its own value; so must the library's copy, and the
    // user's change then reaches the mixer and stays in the window.
    QString storeWhileWaiting(quint32 a, quint32 b)
    {
        QString error = quiet();
        if (!error.isEmpty())
            return error;
        const bool onTheWire = a % 2 != 0 || holder.first < 0;
        const bool name = (b & 3) == 0;
        const Parameter* p = nullptr;
        Parameter* value = nullptr;
        if (name) {
            p = label(dev(), namePool.at(int((a >> 1) % quint32(namePool.size()))));
        } else {
            QList<QPair<int, int>> scene;
            for (const auto& key : numericPool + switchPool) {
                if (key.first == ORV_TARGET_SNAPSHOT)
                    scene << key;
            }
            p = value = poolParameter(scene, a >> 1);
        }
        if (!p)
            return QString();
        SimulatedMixer::FailureRule late;
        late.mode = SimulatedMixer::Failure::LateReply;
        late.delayMs = 300 + int(b % 400);
        if (onTheWire) {
            late.messageId = name ? CARILLO_ID_SET_APP_STRING : CARILLO_ID_SET_APP_PARAMETER;
            late.subCode = p->getPid();
        } else {
            late.messageId = CARILLO_ID_SET_APP_PARAMETER;
            late.subCode = holder.second;
        }
        sim().setFailure(late);
        const int mark = sim().frameCount();
        if (!onTheWire) {
            error = userValue(param(dev(), holder.first, holder.second), b >> 2);
            if (!error.isEmpty())
                return error;
        }
        if (name) {
            if (!typeName(dev(), p, newName(p, QStringLiteral("W%1").arg(b % 1000))))
                return QStringLiteral("the user's name of label %1 was not taken").arg(p->getPid());
            noteUser(p, true);
        } else {
            error = userValue(value, b >> 3);
            if (!error.isEmpty())
                return error;
        }
        // The late request has reached the mixer; the user's change is on
        // the wire behind it, or is that request.
        const bool held = sim().waitForFrame(
                              [&](const SimFrame& f) {
                                  return f.direction == SimFrame::FromApp && !f.isReply() && f.id == quint8(late.messageId)
                                      && f.word(0) == quint32(late.subCode);
                              },
                              shortBound(), mark)
            >= 0;
        answerLate();
        if (!held)
            return QStringLiteral("the change the mixer answers late never went out");
        const int count = twinCount();
        const int index = count == 0 || (a % 3 == 0) ? qMin(count + 1, 99) : 1 + int(a % quint32(count));
        Show* shown = dev()->getCurrentShow();
        const int storeMark = sim().frameCount();
        if (qEnvironmentVariableIsSet("TESSARA_SEQUENCE_TRACE"))
            qInfo("mixer stores %d while %s waits (%s)", index, qPrintable(keyText(p)), onTheWire ? "on the wire" : "queued");
        sim().consoleStoreSnapshot(index);
        return showFollowed("store", shown, storeMark);
    }

    QString userSnapshot(const Step& s)
    {
        // The show as the mixer object holds it once the mixer's events so
        // far are in, and the values the user sent at the mixer.
        QString error = quiet();
        if (!error.isEmpty())
            return error;
        Show* show = dev()->getCurrentShow();
        const int count = int(show->storedSnapshotCount());
        const int before = sim().frameCount();
        switch (s.kind) {
        case Kind::UserStore: {
            const int index = count == 0 || (s.a % 3 == 0) ? qMin(count + 1, 99) : 1 + int(s.a % quint32(count));
            show->storeSnapshotAtIndex(index);
            return waitOperation(before, CARILLO_AE_STORE_SNAPSHOT);
        }
        case Kind::UserRecall: {
            if (count == 0)
                return QString();
            const int index = 1 + int(s.a % quint32(count));
            show->loadSnapshotAtIndex(index);
            // The mixer recalls its own copy and reports the recall.
            if (sim().waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_LOAD_SNAPSHOT),
                                   shortBound(), before) < 0)
                return QStringLiteral("the recall was not asked of the mixer");
            return mixerRecalls(index);
        }
        case Kind::UserRename: {
            if (count == 0)
                return QString();
            show->setSnapshotNameAtIndex(1 + int(s.a % quint32(count)), QStringLiteral("Cue %1").arg(s.b % 100));
            return waitOperation(before, CARILLO_AE_NAME_SNAPSHOT);
        }
        case Kind::UserDelete: {
            if (count == 0)
                return QString();
            show->deleteSnapshotAtIndex(1 + int(s.a % quint32(count)));
            return waitOperation(before, CARILLO_AE_DELETE_SNAPSHOT);
        }
        default:
            return QString();
        }
    }

    // Another controller loads a show the library lacks: the mixer reports
    // its show checksum and the program pulls the show ("Show.zip") into the
    // library and takes it as the mixer's. The mixer's show is its last one
    // renamed, with a snapshot stored or deleted.
    QString showPull(quint32 a)
    {
        QString error = quiet();
        if (!error.isEmpty())
            return error;
        MixerShow& twin = *cur().twin;
        auto folder = std::make_unique<QTemporaryDir>();
        const QDir from(twin.show->getPath());
        for (const QString& name : from.entryList(QDir::Files))
            QFile::copy(from.filePath(name), folder->filePath(name));
        std::unique_ptr<Show> show(Show::loadShowFromPath(nullptr, folder->path(), nullptr));
        if (!show)
            return QStringLiteral("the mixer's next show cannot be made");
        // Edited apart from every mixer object; loaded, so that its snapshot
        // files are packed.
        OrvDevice* device = twin.device.get();
        ShowDeviceLocator::install([device] { return device; }, [] { return QList<OrvDevice*>(); });
        show->loadOntoDevice(device);
        show->setName(QStringLiteral("Loaded %1").arg(++pulls));
        if (a % 2 == 0 && show->storedSnapshotCount() > 0)
            show->deleteSnapshotAtIndex(1 + int(a / 2 % show->storedSnapshotCount()));
        else
            show->storeNewSnapshot();
        const QString zipPath = show->zipShow(false);
        show->unloadFromDevice(device);
        MixerManager::singleton()->installShowDeviceLocator();
        const QByteArray archive = readAll(zipPath);
        QFile::remove(zipPath);
        if (archive.isEmpty())
            return QStringLiteral("the mixer's next show cannot be packed");
        const quint32 crc = show->getCrc();
        twin.show = std::move(show);
        twin.folder = std::move(folder);

        sim().setFile(QStringLiteral("Show.zip"), archive);
        sim().setShowCrc(crc);
        const int mark = sim().frameCount();
        sim().consoleSetParameter(ORV_TARGET_INFO, sim().infoCrcId(), crc);
        if (sim().waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_SHOW_READY), shortBound(), mark) < 0)
            return QStringLiteral("the mixer's show %1 was not pulled").arg(crc, 8, 16);
        if (!QTest::qWaitFor([&] { return dev()->getCurrentShow() && dev()->getCurrentShow()->getCrc() == crc; },
                             TestTimeout::bound()))
            return QStringLiteral("the pulled show %1 is not the mixer object's (it holds %2)%3")
                .arg(crc, 8, 16)
                .arg(dev()->getCurrentShow() ? dev()->getCurrentShow()->getCrc() : 0u, 8, 16)
                .arg(connectionText(cur()));
        return quiet();
    }

    // Another controller holds the mixer's changes (a snapshot lock) while
    // the user changes switches, some twice, and values; at the unlock each
    // held parameter goes out once, with its value at the unlock.
    QString lockStep(quint32 a, quint32 b)
    {
        QString error = quiet();
        if (!error.isEmpty())
            return error;
        sim().sendLockChanges(4);
        if (!QTest::qWaitFor([&] { return dev()->showLockLevel() != 0; }, shortBound()))
            return QStringLiteral("the lock did not reach the mixer object");
        Numbers n(a ^ (b << 1));
        QHash<QString, Parameter*> held;
        const int changes = 2 + n.below(5);
        for (int i = 0; i < changes; ++i) {
            const bool isSwitch = n.below(3) != 0;
            Parameter* p = poolParameter(isSwitch ? switchPool : numericPool, n.next());
            const int times = isSwitch ? 1 + n.below(2) : 1;
            for (int t = 0; t < times; ++t) {
                p->setValueFromQml(valueFor(p, n.next()));
                noteUser(p, false);
                // Each change in a turn of its own.
                QCoreApplication::processEvents();
            }
            held.insert(keyText(p), p);
        }
        const int mark = sim().frameCount();
        sim().sendUnlockChanges(4);
        error = quiet();
        if (!error.isEmpty())
            return error;
        const int unlock = sim().waitForFrame(SimulatedMixer::toApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_UNLOCK_CHANGES),
                                              shortBound(), mark);
        const QList<SimFrame> sets = sim().framesMatching(SimulatedMixer::fromApp(CARILLO_ID_SET_APP_PARAMETER), unlock);
        for (Parameter* p : held) {
            const QList<quint32> sent = sentValues(sets, p->getTarget(), p->getPid());
            if (sent.size() > 1 || (sent.size() == 1 && sent.first() != p->getBytes()))
                return QStringLiteral("held during the lock, %1 went out as %2 after the unlock (value at the unlock %3)")
                    .arg(keyText(p), listText(sent))
                    .arg(p->getBytes());
        }
        return QString();
    }

    // The user picks the other mixer, changes a value there, and comes back,
    // changing values while the mixer's state dump is being applied.
    QString switchAway(quint32 a, quint32 b)
    {
        QString error = quiet();
        if (!error.isEmpty())
            return error;
        const int here = current;
        const int there = 1 - here;
        OrvDevice* parting = dev();
        if (a % 4 == 0) {
            // Away and back in one turn, the user's change to this mixer
            // still going out: it arrives, then the mixer is connected
            // afresh.
            error = userValue(poolParameter(numericPool, b), a);
            if (!error.isEmpty())
                return error;
            mixers->addDetectedMixerFromRecord(sides[there].record);
            mixers->addConnectedMixerFromDetected(sides[there].device);
            current = there;
            partedMarker(parting);
        } else {
            error = switchTo(there, parting);
            if (!error.isEmpty())
                return error;
            error = userValue(poolParameter(numericPool, a), b);
            if (!error.isEmpty())
                return error;
            error = quiet();
            if (!error.isEmpty())
                return error;
        }

        parting = dev();
        const int before = sides[here].sim->frameCount();
        mixers->addDetectedMixerFromRecord(sides[here].record);
        mixers->addConnectedMixerFromDetected(sides[here].device);
        current = here;
        partedMarker(parting);
        // While the dump is under way: changes made before, as and after
        // the mixer sends it.
        Numbers n(a + b);
        const auto sync = SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_SYNC_CURRENT_STATE);
        const int changes = 2 + n.below(4);
        const auto connect = SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_CONNECT);
        for (int i = 0; i < changes; ++i) {
            // The first once the connection is under way, the next once the
            // mixer was asked for its state, the rest as the dump lands.
            if (i == 0)
                sim().waitForFrame(connect, shortBound(), before);
            if (i == 1)
                sim().waitForFrame(sync, shortBound(), before);
            Parameter* p = poolParameter((n.below(2) != 0) ? numericPool : switchPool, n.next());
            p->setValueFromQml(valueFor(p, n.next()));
            noteUser(p, false);
            if (qEnvironmentVariableIsSet("TESSARA_SEQUENCE_TRACE"))
                qInfo("change %d during the connect: %s -> %s", i, qPrintable(keyText(p)), qPrintable(p->getValue().toString()));
            QCoreApplication::processEvents();
        }
        error = waitConnected(here);
        if (!error.isEmpty())
            return error;
        return quiet();
    }

    static bool saysNotSent()
    {
        GenericDialogController* dialog = GenericDialogController::singleton();
        return dialog->isShown() && dialog->getTitleText() == QLatin1String("Changes Not Sent");
    }
    // The user's changes another controller's lock holds, each by its key:
    // the parameter, what the mixer held before, the user's last value.
    struct LockedChanges {
        QHash<QString, Parameter*> held;
        QHash<QString, quint32> mixerHeld;
        QHash<QString, quint32> userSet;
    };
    // Another controller locks the current mixer's changes, then the user
    // makes 1 to 4 changes, which the lock holds. "" or what went wrong.
    QString changeUnderALock(Numbers& n, LockedChanges& changes)
    {
        if (saysNotSent())
            return QStringLiteral("a notice of changes not sent was up before the step");
        SimulatedMixer& mixer = sim();
        mixer.sendLockChanges(4);
        if (!QTest::qWaitFor([&] { return dev()->showLockLevel() != 0; }, shortBound()))
            return QStringLiteral("the lock did not reach the mixer object");
        const int count = 1 + n.below(4);
        for (int i = 0; i < count; ++i) {
            Parameter* p = poolParameter(n.below(2) ? switchPool : numericPool, n.next());
            if (!changes.held.contains(keyText(p)))
                changes.mixerHeld.insert(keyText(p), mixer.parameter(p->getTarget(), p->getPid()));
            p->setValueFromQml(valueFor(p, n.next()));
            noteUser(p, false);
            changes.held.insert(keyText(p), p);
            changes.userSet.insert(keyText(p), p->getBytes());
            QCoreApplication::processEvents();
        }
        return QString();
    }
    // The leave's bound short enough for a step, long enough for a switch;
    // the bound it replaced in saved.
    bool shortenLeaveBound(int& saved)
    {
        const int boundMs = int(2000 * TestTimeout::scale());
        return onCommsThread([&] {
            saved = ConnectionTimings::current().closeSendingMs;
            ConnectionTimings::current().closeSendingMs = boundMs;
        });
    }

    // Another controller holds the mixer's changes while the user changes
    // values and switches to the other mixer. Released within the leave's
    // bound (a % 2 == 0), the changes reach the mixer left; held past it,
    // they are given up and said ("Changes Not Sent") and the mixer keeps
    // its own values. Picked again, the window shows what the mixer holds.
    QString lockedLeave(quint32 a, quint32 b)
    {
        QString error = quiet();
        if (!error.isEmpty())
            return error;
        const bool released = a % 2 == 0;
        const int here = current;
        const int there = 1 - here;
        Side& left = cur();
        SimulatedMixer& mixer = sim();
        GenericDialogController* dialog = GenericDialogController::singleton();
        Numbers n(a ^ (b << 3));
        LockedChanges changes;
        error = changeUnderALock(n, changes);
        if (!error.isEmpty())
            return error;
        const QHash<QString, Parameter*>& held = changes.held;
        const QHash<QString, quint32>& mixerHeld = changes.mixerHeld;
        // Checked here, at the mixer left, not at the mixer switched to.
        for (Parameter* p : held)
            userPending.remove(keyText(p));
        int savedBoundMs = 0;
        if (!shortenLeaveBound(savedBoundMs))
            return QStringLiteral("the bound could not be set");
        const int mark = mixer.frameCount();
        OrvDevice* parting = dev();
        mixers->addDetectedMixerFromRecord(sides[there].record);
        mixers->addConnectedMixerFromDetected(sides[there].device);
        current = there;
        partedMarker(parting);
        if (released)
            mixer.sendUnlockChanges(4);
        // The mixer switched to asks which show to keep, and the mixer left
        // may say what it did not send: each answered as it comes up.
        QString said;
        QStringList others;
        const auto answer = [&](int index) {
            const QString title = dialog->getTitleText();
            const QString text = dialog->getMessageText();
            QVERIFY(QTest::qWaitFor([&] { return dialog->isAnswerable(); }, shortBound()));
            QVERIFY(pressWhenReadable(dialog, index));
            // Gone, or the next up: whichever, the loop goes on from there.
            const bool next = QTest::qWaitFor(
                [&] { return !dialog->isShown() || dialog->getTitleText() != title || dialog->getMessageText() != text; },
                shortBound());
            Q_UNUSED(next)
        };
        const bool over = QTest::qWaitFor(
            [&] {
                if (dialog->isShown()) {
                    if (dialog->getTitleText() == QLatin1String("Show Synchronization")) {
                        answer(1);
                    } else if (saysNotSent()) {
                        said = dialog->getMessageText();
                        answer(1);
                    } else if (dialog->getButtonCount() == 1) {
                        others << dialog->getTitleText();
                        answer(1);
                    }
                }
                return settled(sides[there].device) && !dialog->isShown() && !mixer.isClientConnected()
                    && (released || !said.isEmpty());
            },
            TestTimeout::bound());
        QString failure;
        if (!over) {
            failure = QStringLiteral("the switch away under a lock did not end (said: \"%1\"; other dialogs: %2; up: %3; the mixer left %4)")
                          .arg(said, others.join(QStringLiteral(", ")), dialog->isShown() ? dialog->getTitleText() : QString(),
                               mixer.isClientConnected() ? QStringLiteral("still connected") : QStringLiteral("closed"));
        } else if (released) {
            // Each with its value at the unlock, on the connection left.
            if (!said.isEmpty())
                failure = QStringLiteral("changes sent were said not to be: ") + said;
            for (Parameter* p : held) {
                const quint32 want = p->getBytes();
                if (failure.isEmpty() && mixer.parameter(p->getTarget(), p->getPid()) != want)
                    failure = QStringLiteral("released within the leave's bound, %1 never reached the mixer left (it holds %2, the user set %3)")
                                  .arg(keyText(p)).arg(mixer.parameter(p->getTarget(), p->getPid())).arg(want);
            }
        } else {
            for (auto it = mixerHeld.cbegin(); failure.isEmpty() && it != mixerHeld.cend(); ++it) {
                Parameter* p = held.value(it.key());
                if (mixer.parameter(p->getTarget(), p->getPid()) != *it)
                    failure = QStringLiteral("given up, %1 reached the mixer left as %2").arg(it.key()).arg(mixer.parameter(p->getTarget(), p->getPid()));
            }
            // The mixer's values stand: picked again, the window shows them.
            for (auto it = held.cbegin(); it != held.cend(); ++it)
                left.userLatest.remove(it.key());
        }
        onCommsThread([&] { ConnectionTimings::current().closeSendingMs = savedBoundMs; });
        if (!failure.isEmpty())
            return failure;
        // Only the lock's changes went out at the unlock, each once.
        if (released) {
            const QList<SimFrame> sets = mixer.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_SET_APP_PARAMETER), mark);
            for (Parameter* p : held) {
                const QList<quint32> sent = sentValues(sets, p->getTarget(), p->getPid());
                if (sent.size() != 1)
                    return QStringLiteral("held during the lock, %1 went out as %2 at the unlock").arg(keyText(p), listText(sent));
            }
        }
        error = waitConnected(there);
        if (!error.isEmpty())
            return error;
        error = quiet();
        if (!error.isEmpty())
            return error;
        return switchTo(here, dev());
    }

    // Another controller holds the mixer's changes while the user changes
    // values, switches to the other mixer and picks this one again while
    // the leave still waits for the lock. Released after the return
    // (a % 2 == 0), the changes reach the mixer; held past the leave's
    // bound, they are given up and said ("Changes Not Sent"). Either way
    // the window then shows what the mixer holds.
    QString lockedReturn(quint32 a, quint32 b)
    {
        QString error = quiet();
        if (!error.isEmpty())
            return error;
        const bool released = a % 2 == 0;
        const int here = current;
        const int there = 1 - here;
        Side& side = cur();
        SimulatedMixer& mixer = sim();
        OrvDevice* device = dev();
        GenericDialogController* dialog = GenericDialogController::singleton();
        Numbers n(a ^ (b << 5));
        LockedChanges changes;
        error = changeUnderALock(n, changes);
        if (!error.isEmpty())
            return error;
        const QHash<QString, Parameter*>& held = changes.held;
        const QHash<QString, quint32>& mixerHeld = changes.mixerHeld;
        const QHash<QString, quint32>& userSet = changes.userSet;
        int savedBoundMs = 0;
        if (!shortenLeaveBound(savedBoundMs))
            return QStringLiteral("the bound could not be set");
        const int mark = mixer.frameCount();
        const int connections = mixer.connectionCount();
        mixers->addDetectedMixerFromRecord(sides[there].record);
        mixers->addConnectedMixerFromDetected(sides[there].device);
        current = there;
        partedMarker(device);
        OrvDevice* parting = dev();
        mixers->addDetectedMixerFromRecord(side.record);
        mixers->addConnectedMixerFromDetected(device);
        current = here;
        partedMarker(parting);
        // Back while the leave still waits for the lock: the connection left
        // is asked to reopen once its sending ends.
        bool waiting = false;
        ConnectivityManager* manager = cm;
        const bool asked = QTest::qWaitFor(
            [&] {
                onCommsThread([&] {
                    for (CarilloDevice* c : manager->getMixerConnections()) {
                        if (c->getDevice() == device)
                            waiting = c->lifecycle().phase() == ConnectionLifecycle::Phase::DrainingThenReopen;
                    }
                });
                return waiting;
            },
            shortBound());
        if (!asked)
            return QStringLiteral("the return did not find the leave waiting for the lock%1").arg(connectionText(side));
        if (released)
            mixer.sendUnlockChanges(4);
        QString said;
        const bool over = QTest::qWaitFor(
            [&] {
                if (saysNotSent()) {
                    said = dialog->getMessageText();
                    (void)dialog->press(dialog->getEscapeButton());
                }
                return mixer.connectionCount() > connections && (released || !said.isEmpty());
            },
            TestTimeout::bound());
        onCommsThread([&] { ConnectionTimings::current().closeSendingMs = savedBoundMs; });
        if (!over)
            return QStringLiteral("the return under a lock did not reconnect%1 (said: \"%2\")")
                .arg(released ? QString() : QStringLiteral(" or say what it gave up"), said)
                + connectionText(side);
        if (released && !said.isEmpty())
            return QStringLiteral("changes sent were said not to be: ") + said;
        error = waitConnected(here);
        if (!error.isEmpty())
            return error;
        if (saysNotSent())
            return QStringLiteral("changes were said not to be sent after the return: ") + dialog->getMessageText();
        const QList<SimFrame> sets = mixer.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_SET_APP_PARAMETER), mark);
        for (Parameter* p : held) {
            const QList<quint32> sent = sentValues(sets, p->getTarget(), p->getPid());
            // Once each, with the user's last value; none for a value the
            // mixer held already.
            const quint32 want = userSet.value(keyText(p));
            if (released
                && (sent.size() > 1 || mixer.parameter(p->getTarget(), p->getPid()) != want
                    || (sent.isEmpty() && mixerHeld.value(keyText(p)) != want)))
                return QStringLiteral("released after the return, %1 went out as %2 (the mixer holds %3, the user set %4)")
                    .arg(keyText(p), listText(sent))
                    .arg(mixer.parameter(p->getTarget(), p->getPid()))
                    .arg(want);
            if (!released && mixer.parameter(p->getTarget(), p->getPid()) != mixerHeld.value(keyText(p)))
                return QStringLiteral("given up, %1 reached the mixer as %2").arg(keyText(p)).arg(mixer.parameter(p->getTarget(), p->getPid()));
        }
        if (!released) {
            // The mixer's values stand, and the window shows them.
            for (auto it = held.cbegin(); it != held.cend(); ++it) {
                userPending.remove(it.key());
                side.userLatest.remove(it.key());
            }
        }
        return quiet();
    }

    QString switchTo(int side, OrvDevice* parting)
    {
        Side& s = sides[side];
        mixers->addDetectedMixerFromRecord(s.record);
        mixers->addConnectedMixerFromDetected(s.device);
        current = side;
        partedMarker(parting);
        return waitConnected(side);
    }

    // Moved on the mixer object in the same turn as the switch away from it.
    void partedMarker(OrvDevice* parting)
    {
        Parameter* p = param(parting, marker.first, marker.second);
        const quint32 value = quint32(p->getMax().toLongLong() - 1 - qint64(markerCount++ % 1000));
        p->setValueFromQml(p->getFormat() == TOLVAN_FORMAT_INT ? QVariant(int(value)) : QVariant(uint(value)));
        markers << qMakePair(marker, p->getBytes());
    }

    // ---- Running and shortening ------------------------------------------------

    Failure run(const QList<Step>& steps)
    {
        Failure f;
        const QString error = startRun();
        if (!error.isEmpty()) {
            f.step = 0;
            f.what = QStringLiteral("set-up: ") + error;
            endRun();
            return f;
        }
        static const bool tracing = qEnvironmentVariableIsSet("TESSARA_SEQUENCE_TRACE");
        for (int i = 0; i < steps.size(); ++i) {
            if (tracing)
                qInfo("step %d %s: mixer %d show %08x library %08x", i, qPrintable(steps.at(i).toString()), current,
                      sim().showCrc(), dev()->getCurrentShow() ? dev()->getCurrentShow()->getCrc() : 0u);
            const QString e = runStep(steps.at(i));
            if (!e.isEmpty()) {
                f.step = i;
                f.what = e;
                break;
            }
        }
        if (!f.failed()) {
            const QString e = quiet();
            if (!e.isEmpty()) {
                f.step = steps.size();
                f.what = e;
            }
        }
        endRun();
        return f;
    }

    // The failure's first words name its kind: a shortened sequence must
    // fail the same way.
    static QString kindOf(const QString& what) { return what.section(QLatin1Char(' '), 0, 3); }

    QList<Step> shorten(QList<Step> steps, Failure& failure)
    {
        steps = steps.mid(0, failure.step + 1);
        const QString kind = kindOf(failure.what);
        QElapsedTimer clock;
        clock.start();
        const qint64 budgetMs = qEnvironmentVariableIntValue("TESSARA_SEQUENCE_SHRINK_SECONDS") > 0
            ? qEnvironmentVariableIntValue("TESSARA_SEQUENCE_SHRINK_SECONDS") * 1000LL
            : 120000;
        for (int chunk = qMax(1, steps.size() / 2); chunk >= 1 && clock.elapsed() < budgetMs; chunk /= 2) {
            for (int from = 0; from < steps.size() && clock.elapsed() < budgetMs;) {
                QList<Step> shorter = steps.mid(0, from) + steps.mid(from + chunk);
                if (shorter.isEmpty()) {
                    from += chunk;
                    continue;
                }
                const Failure f = run(shorter);
                if (f.failed() && kindOf(f.what) == kind) {
                    steps = shorter.mid(0, f.step + 1);
                    failure = f;
                } else {
                    from += chunk;
                }
            }
        }
        return steps;
    }

    static QList<quint32> seedsToRun()
    {
        const QString text = qEnvironmentVariable("TESSARA_SEQUENCE_SEEDS");
        if (text.isEmpty())
            return ciSeeds;
        QList<quint32> seeds;
        for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (part.contains(QLatin1Char('-'))) {
                const quint32 from = part.section(QLatin1Char('-'), 0, 0).toUInt();
                const quint32 to = part.section(QLatin1Char('-'), 1, 1).toUInt();
                for (quint32 s = from; s <= to; ++s)
                    seeds << s;
            } else {
                seeds << part.toUInt();
            }
        }
        return seeds;
    }

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("tessara.discovery.debug=false\ntessara.protocol.debug=false"));
        QVERIFY(start());
        buildPools();
        QVERIFY(numericPool.size() >= 50);
        QVERIFY(switchPool.size() >= 10);
        QVERIFY(!namePool.isEmpty());
    }

    void cleanupTestCase() { QVERIFY(shutDown()); }

    void sequences_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : seedsToRun())
            QTest::addRow("seed %u", seed) << seed;
    }

    void sequences()
    {
        QFETCH(quint32, seed);
        const int count = qEnvironmentVariableIntValue("TESSARA_SEQUENCE_STEPS") > 0
            ? qEnvironmentVariableIntValue("TESSARA_SEQUENCE_STEPS")
            : ciSteps;
        this->seed = seed;
        QList<Step> steps = generate(seed, count);
        // Kinds left out ("15,16"), to look past a known failure.
        const QStringList skip
            = qEnvironmentVariable("TESSARA_SEQUENCE_SKIP").split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (int i = steps.size() - 1; i >= 0; --i) {
            if (skip.contains(QString::number(int(steps.at(i).kind))))
                steps.removeAt(i);
        }
        // A printed sequence run again as it stands: "kind:a:b;kind:a:b".
        const QString replay = qEnvironmentVariable("TESSARA_SEQUENCE_REPLAY");
        if (!replay.isEmpty()) {
            steps.clear();
            for (const QString& item : replay.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                steps << Step { Kind(item.section(QLatin1Char(':'), 0, 0).toInt()), item.section(QLatin1Char(':'), 1, 1).toUInt(),
                                item.section(QLatin1Char(':'), 2, 2).toUInt() };
        }
        Failure failure = run(steps);
        if (!failure.failed())
            return;
        const QString first = QStringLiteral("step %1 (%2): %3").arg(failure.step).arg(
            failure.step < steps.size() ? steps.at(failure.step).toString() : QStringLiteral("end"), failure.what);
        const QList<Step> shortened = shorten(steps, failure);
        QStringList lines;
        QStringList again;
        for (int i = 0; i < shortened.size(); ++i) {
            lines << QStringLiteral("  %1. %2").arg(i).arg(shortened.at(i).toString());
            again << QStringLiteral("%1:%2:%3").arg(int(shortened.at(i).kind)).arg(shortened.at(i).a).arg(shortened.at(i).b);
        }
        lines << QStringLiteral("  again: TESSARA_SEQUENCE_SEEDS=%1 TESSARA_SEQUENCE_REPLAY=\"%2\"")
                     .arg(seed)
                     .arg(again.join(QLatin1Char(';')));
        QFAIL(qPrintable(QStringLiteral("seed %1: %2\nshortened to %3 steps, failing at the last: %4\n%5")
                             .arg(seed)
                             .arg(first)
                             .arg(shortened.size())
                             .arg(failure.what, lines.join(QLatin1Char('\n')))));
    }
};

QTEST_MAIN(tst_SequenceSimulator)
#include "tst_sequence_simulator.moc"
