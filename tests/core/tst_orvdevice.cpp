/*
 * Checks OrvDevice both while compiling and while running. The static assertions prove that a show
 * request compiles only with the pass of its own door. The tests then drive a device through its
 * functions, with signals watched by QSignalSpy and values read through listForTarget and
 * everyValue. Reports come in through the update functions and requests go out as signals, the
 * show requests past the show gate. A plain OrvDevice has no parameter model, so tests that need
 * parameters take a device from OrvDeviceFactory. Batches of reports are applied over several
 * turns of the event loop, so tests must let events run before they check the end state.
 */
#include <QtTest>

#include "TestHome.h"

#include <atomic>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>
#include <thread>

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>

#include "BonjourRecord.h"
#include "Channel.h"
#include "ChannelLinker.h"
#include "FxParameterModel.h"
#include "IpSettings.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDevicePresenter.h"
#include "OrvDeviceReadoutViewModel.h"
#include "RtaManager.h"
#include "TidewellMultitrackInterface.h"
#include "TidewellMusicInterface.h"
#include "WifiSettings.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "Show.h"

// Lets a QVariant hold the setter, which is how a spy keeps signal arguments and how value() reads
// them back below. The macro specialises a Qt template and so has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(ParameterEnums::SPECIAL_SETTER)

namespace {

using DevicePtr = std::unique_ptr<OrvDevice>;

// The factory returns a raw pointer and the caller owns the device, so it is wrapped at once and
// goes away with the test, also when a check fails and the test returns early.
DevicePtr hollins()
{
    return DevicePtr(OrvDeviceFactory::singleton()->defaultDevice());
}

// Read only: the labels are handed out so.
QList<const Parameter *> listForTarget(OrvDeviceParameterModel *model, int target, bool strings)
{
    // The targets are numbered 2 to 5 for global, show, info and snapshot, as the data tables
    // below write them. Target 1, the meters, has its own list and falls through to the default.
    switch (target) {
    case ORV_TARGET_GLOBAL:
        // Some string lists are handed out as const pointers already; readOnlyParameters gives the
        // other lists the same type, which both arms of the conditional need.
        return strings ? model->globalStringParameterList() : readOnlyParameters(model->globalParameterList());
    case ORV_TARGET_SHOW:
        return readOnlyParameters(strings ? model->showStringParameterList() : model->showParameterList());
    case ORV_TARGET_INFO:
        // The info target has no strings, so its list is empty and any string id lies outside it.
        return strings ? QList<const Parameter *>() : readOnlyParameters(model->infoParameterList());
    case ORV_TARGET_SNAPSHOT:
        return strings ? model->snapshotStringParameterList() : readOnlyParameters(model->snapshotParameterList());
    default:
        // An unknown target gives an empty list rather than a failure, so callers can ask for the
        // size of a target that does not exist and get 0.
        return {};
    }
}

// Every value and echo of the mixer, to prove that a report changed nothing.
QVariantList everyValue(OrvDeviceParameterModel *model)
{
    // The order is fixed: by target, numbers before strings, value before echo, meters last. Two
    // results from one model can therefore be compared as whole lists, and a change to a single
    // value or echo makes them differ.
    QVariantList values;
    // The loop relies on the target numbers being consecutive from global to snapshot.
    for (int target = ORV_TARGET_GLOBAL; target <= ORV_TARGET_SNAPSHOT; ++target) {
        for (bool strings : { false, true }) {
            for (const Parameter *p : listForTarget(model, target, strings))
                values << p->getValue() << p->getEcho();
        }
    }
    for (MeterParameter *meter : model->meterParameterList())
        values << meter->getValue();
    return values;
}

// A raw word that moves the parameter away from its current value, and the
// value it stands for.
quint32 differentWord(const Parameter *p, QVariant *expected)
{
    // The maximum is taken unless the parameter stands there already, then the minimum. A
    // parameter whose two bounds are equal cannot be moved this way, so this needs one with a real
    // range.
    QVariant target = p->getMax();
    if (target == p->getValue())
        target = p->getMin();
    *expected = target;
    switch (p->getFormat()) {
    case TOLVAN_FORMAT_FLOAT: {
        // A float travels as its 32 bits, not as a rounded number: 10.0f becomes the word
        // 0x41200000. memcpy copies the bits without breaking the aliasing rules.
        const float f = target.toFloat();
        quint32 word;
        std::memcpy(&word, &f, sizeof word);
        return word;
    }
    case TOLVAN_FORMAT_BOOL:
        return target.toBool() ? 1u : 0u;
    case TOLVAN_FORMAT_UINT:
        return target.toUInt();
    default:
        // A negative value keeps its two's complement bits in the word, so -1 becomes 0xFFFFFFFF.
        return quint32(target.toInt());
    }
}

// Receives requests on another thread through a string-based queued
// connection, which works only when the request's type is a registered name.
class RecordReceiver : public QObject
{
    Q_OBJECT
public:
    // Written on the receiver's thread and polled by the test's thread, hence atomic.
    std::atomic<int> count { 0 };
    // Not atomic, so the test reads it only after the receiver's thread has ended.
    QVariant last;
public slots:
    // The three overloads share a name, and the type in the connection's signature string decides
    // which is called. Each must therefore take its request by the plain type name.
    void take(SnapshotRequest request) { keep(QVariant::fromValue(request)); }
    void take(ShowFileRequest request) { keep(QVariant::fromValue(request)); }
    void take(ShowValueRequest request) { keep(QVariant::fromValue(request)); }

private:
    void keep(const QVariant& request)
    {
        // The request is stored before the count goes up, so whoever sees the new count can rely
        // on the stored request being complete.
        last = request;
        ++count;
    }
};

// Each show request function by name, sent past the gate asked for its own
// door; passed is the request its pass was asked for.
using RequestFunction = std::function<bool(OrvDevice&, const QString&, const QVariant&, QString*)>;
// Door and Record are both deduced from the member function's signature, so a table entry names
// the function alone and cannot pair it with the wrong door. The result hides both types behind
// one std::function, which lets functions with different record types sit in one hash.
template <ShowDoor Door, typename Record>
RequestFunction through(void (OrvDevice::*send)(const ShowRequestPass<Door>&, Record))
{
    return [send](OrvDevice& d, const QString& request, const QVariant& r, QString* passed) {
        // The lambda runs only when the gate lets the request through, and the pass exists just
        // for that call. Behind a closed gate passed stays as it was, nothing is sent and the
        // result is false.
        return d.throughShowGate<Door>(request, [&](const ShowRequestPass<Door>& pass) {
            *passed = pass.request();
            (d.*send)(pass, r.value<Record>());
        });
    };
}
QHash<QByteArray, RequestFunction> requestFunctions()
{
    // The keys are the slot names of the requestSlotsReemitRecords table. A name that is not here
    // gives an empty std::function, which that test checks for before it calls it.
    return {
        { "triggerLoadSnapshot", through(&OrvDevice::triggerLoadSnapshot) },
        { "triggerStoreSnapshot", through(&OrvDevice::triggerStoreSnapshot) },
        { "triggerDeleteSnapshot", through(&OrvDevice::triggerDeleteSnapshot) },
        { "triggerNameSnapshot", through(&OrvDevice::triggerNameSnapshot) },
        { "triggerWriteShowImage", through(&OrvDevice::triggerWriteShowImage) },
        { "triggerDeleteShowImage", through(&OrvDevice::triggerDeleteShowImage) },
        { "triggerWriteShowNotes", through(&OrvDevice::triggerWriteShowNotes) },
        { "triggerDeleteShowNotes", through(&OrvDevice::triggerDeleteShowNotes) },
        { "triggerSetShowParameter", through(&OrvDevice::triggerSetShowParameter) },
        { "triggerNameShow", through(&OrvDevice::triggerNameShow) },
    };
}

// Nobody but the mixer object makes a pass: a show request cannot be sent
// without the gate asked.
static_assert(!std::is_constructible<ShowRequestPass<ShowDoor::LoadSnapshot>, QString>::value, "a pass made past the gate");
// Checked apart from the line above, since a type can refuse a QString and still have a default
// constructor.
static_assert(!std::is_default_constructible<ShowRequestPass<ShowDoor::LoadSnapshot>>::value, "a pass made past the gate");

// A pass lives as long as its question: neither copied, moved nor assigned,
// so no timer, worker or member keeps one to send later. The check sees a
// pass of the old form, copyable.
template <typename Pass>
struct Keepable : std::integral_constant<bool, std::is_copy_constructible<Pass>::value || std::is_move_constructible<Pass>::value
                                                   || std::is_copy_assignable<Pass>::value || std::is_move_assignable<Pass>::value> {
};
// Its constructor is private, but the implicit copy and move operations are public, so Keepable
// has to be true for it. That shows the check can fail at all: a Keepable that was false for every
// type would also accept each real pass.
class PassOfOld
{
public:
    const QString& request() const { return m_request; }

private:
    friend class OrvDevice;
    explicit PassOfOld(const QString& request) : m_request(request) {}
    QString m_request;
};
static_assert(Keepable<PassOfOld>::value, "the check sees no pass kept");

// Every door of the gate, for the checks that go over them all.
constexpr ShowDoor everyDoor[] = { ShowDoor::LoadSnapshot,     ShowDoor::StoreSnapshot,   ShowDoor::DeleteSnapshot,
                                   ShowDoor::NameSnapshot,     ShowDoor::WriteShowImage,  ShowDoor::DeleteShowImage,
                                   ShowDoor::WriteShowNotes,   ShowDoor::DeleteShowNotes, ShowDoor::SetShowParameter,
                                   ShowDoor::NameShow,         ShowDoor::PushShow };
// Expands to one check per index, joined by &&, so a single door whose pass can be copied, moved
// or assigned makes the whole result false. The index leads to the door because a template
// argument must be a constant, which an element of the constexpr array is.
template <std::size_t... I>
constexpr bool noPassKept(std::index_sequence<I...>)
{
    return (!Keepable<ShowRequestPass<everyDoor[I]>>::value && ...);
}
// The number of checks comes from the array's size, so a door added to everyDoor is covered here
// without further changes. A door left out of the array is not looked at.
static_assert(noPassKept(std::make_index_sequence<std::size(everyDoor)>()), "a pass kept past its question");

// The gate has one entry: asked any other way it would answer a maybe-pass.
template <typename Device, typename = void>
struct GateAskedByHand : std::false_type {};
// Chosen only if the call inside decltype is valid; otherwise the primary template answers false.
// Access counts as part of that, so a private function gives false just as a missing one does.
template <typename Device>
struct GateAskedByHand<Device, std::void_t<decltype(std::declval<Device&>().passShowGate(QString()))>>
    : std::true_type {};
static_assert(!GateAskedByHand<OrvDevice>::value, "the show gate asked past its one entry");
// A type whose gate anyone may call, for which the trait must be true. The function needs no body,
// as it is only named inside decltype and never run.
struct GateOpenToAll {
    bool passShowGate(const QString&);
};
static_assert(GateAskedByHand<GateOpenToAll>::value, "the check sees no gate asked by hand");

// A Load's archive goes to the connection only as a show request with its
// pass: the connection's signal cannot be emitted past triggerPushShow.
template <typename Device, typename = void>
struct PushEmittedByHand : std::false_type {};
// Tries the signal with exactly a device pointer and a string. The trait is false when the signal
// cannot be called with just these two from outside the class, for instance because it is private
// or wants a further argument.
template <typename Device>
struct PushEmittedByHand<Device, std::void_t<decltype(std::declval<Device&>().trigger_push_show(std::declval<OrvDevice*>(), QString()))>>
    : std::true_type {};
static_assert(!PushEmittedByHand<OrvDevice>::value, "a Load's archive sent past the gate");
// The same signal name with plain public access, to show that the trait recognises a push that can
// be emitted by hand. It too is declared without a body.
struct PushOpenToAll {
    void trigger_push_show(OrvDevice*, QString);
};
static_assert(PushEmittedByHand<PushOpenToAll>::value, "the check sees no push emitted by hand");

// Every show request takes the pass of its own door and no other: one sent
// with a maybe-pass, none, or a pass asked for another door does not
// compile. The check sees a request any door's pass opens.
template <template <typename, typename, typename> class Takes, typename Device, ShowDoor Own, std::size_t... I>
constexpr bool opensOnlyItsOwnDoor(std::index_sequence<I...>)
{
    // For each door the answer must equal whether it is the request's own. For LoadSnapshot the
    // first term is true == true and the other ten are false == false; one foreign pass accepted
    // would give true == false and make the whole result false.
    return ((Takes<Device, const ShowRequestPass<everyDoor[I]>&, void>::value == (everyDoor[I] == Own)) && ...);
}
// A member function's name cannot be a template argument, so the macro writes one trait per
// request, named after it, such as triggerLoadSnapshotTakes. Six assertions follow: the right pass
// compiles, and foreign passes, an optional pass, a pass of an unrelated class, nullopt and
// nullptr do not. Record is default constructed as the second argument, so a wrong record type
// would make the first assertion fail.
#define SEND_TAKES_ONLY_ITS_PASS(send, door, Record)                                                                     \
    template <typename Device, typename Pass, typename = void>                                                          \
    struct send##Takes : std::false_type {};                                                                            \
    template <typename Device, typename Pass>                                                                           \
    struct send##Takes<Device, Pass, std::void_t<decltype(std::declval<Device&>().send(std::declval<Pass>(), Record()))>> \
        : std::true_type {};                                                                                            \
    static_assert(send##Takes<OrvDevice, const ShowRequestPass<ShowDoor::door>&>::value, #send " takes its door's pass"); \
    static_assert(opensOnlyItsOwnDoor<send##Takes, OrvDevice, ShowDoor::door>(std::make_index_sequence<std::size(everyDoor)>()), \
                  #send " opened by another door's pass");                                                               \
    static_assert(!send##Takes<OrvDevice, std::optional<ShowRequestPass<ShowDoor::door>>>::value, #send " sent with a maybe-pass"); \
    static_assert(!send##Takes<OrvDevice, PassOfOld>::value, #send " sent with a pass of no door");                     \
    static_assert(!send##Takes<OrvDevice, std::nullopt_t>::value, #send " sent without a pass");                        \
    static_assert(!send##Takes<OrvDevice, std::nullptr_t>::value, #send " sent without a pass");
// One line for each door in everyDoor. The last one sends a QString, not a record, so its third
// argument is that type.
SEND_TAKES_ONLY_ITS_PASS(triggerLoadSnapshot, LoadSnapshot, SnapshotRequest)
SEND_TAKES_ONLY_ITS_PASS(triggerStoreSnapshot, StoreSnapshot, SnapshotRequest)
SEND_TAKES_ONLY_ITS_PASS(triggerDeleteSnapshot, DeleteSnapshot, SnapshotRequest)
SEND_TAKES_ONLY_ITS_PASS(triggerNameSnapshot, NameSnapshot, SnapshotRequest)
SEND_TAKES_ONLY_ITS_PASS(triggerWriteShowImage, WriteShowImage, ShowFileRequest)
SEND_TAKES_ONLY_ITS_PASS(triggerDeleteShowImage, DeleteShowImage, ShowFileRequest)
SEND_TAKES_ONLY_ITS_PASS(triggerWriteShowNotes, WriteShowNotes, ShowFileRequest)
SEND_TAKES_ONLY_ITS_PASS(triggerDeleteShowNotes, DeleteShowNotes, ShowFileRequest)
SEND_TAKES_ONLY_ITS_PASS(triggerSetShowParameter, SetShowParameter, ShowValueRequest)
SEND_TAKES_ONLY_ITS_PASS(triggerNameShow, NameShow, ShowValueRequest)
SEND_TAKES_ONLY_ITS_PASS(triggerPushShow, PushShow, QString)
#undef SEND_TAKES_ONLY_ITS_PASS
struct AnyDoorOpens {
    // The door is a template parameter deduced from the argument, so every pass is accepted.
    // opensOnlyItsOwnDoor must then answer false, which the second door already causes. The trait
    // made by the macro is used again here; #undef removed the macro, not the templates it wrote.
    template <ShowDoor Door>
    void triggerLoadSnapshot(const ShowRequestPass<Door>&, SnapshotRequest);
};
static_assert(!opensOnlyItsOwnDoor<triggerLoadSnapshotTakes, AnyDoorOpens, ShowDoor::LoadSnapshot>(
                  std::make_index_sequence<std::size(everyDoor)>()),
              "the check sees no door opened by another's pass");

} // namespace

// A test that needs a device makes its own, so rows do not influence each other; what they share
// is the settings home below and the factory singleton. Models and targets appear as plain numbers
// in the tables and are cast to their enums where they are used.
class tst_OrvDevice : public QObject
{
    Q_OBJECT

    // Channels read the access limits from the settings store.
    TestHome m_home;

private slots:
    void initTestCase()
    {
        // Registers the setter with Qt's type system before any spy is made, since a spy needs the
        // type to store the argument of valueChangedByObject.
        qRegisterMetaType<ParameterEnums::SPECIAL_SETTER>();
    }

    void offlineConstructor()
    {
        // A device made without a record is a dummy of the generic model. Its models, music
        // interface and shows are null, so code that is handed such a device has to check them
        // first.
        OrvDevice device;
        QCOMPARE(device.brand(), TolvanEnums::TOLVAN_BRAND_CORVANE);
        QCOMPARE(device.model(), TolvanEnums::CORVANE_MODEL_GENERIC);
        QCOMPARE(device.getPreviousModel(), TolvanEnums::CORVANE_MODEL_GENERIC);
        QVERIFY(device.name().isEmpty());
        QVERIFY(device.isDummy());
        QVERIFY(!device.isWired());
        QVERIFY(!device.isSyncing());
        QVERIFY(!device.wasAddedByIP());
        QVERIFY(!device.isShowOperationsLocked());
        QVERIFY(!device.parameterModel());
        QVERIFY(!device.channelModel());
        QVERIFY(!device.musicInterface());
        QVERIFY(!device.getCurrentShow());
        QVERIFY(!device.getPushedShow());
        QVERIFY(device.getHardInfo().isEmpty());
        // record() is dereferenced here, so even a device that was given no record must have one,
        // with an empty name.
        QVERIFY(device.record()->name.isEmpty());
    }

    void recordConstructor_data()
    {
        QTest::addColumn<QString>("instance");
        QTest::addColumn<bool>("wired");
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("name");
        // The instance text is the model's name and the user's name with a bullet between them.
        // "Garrow•Stage left" gives model 11 and the name "Stage left".
        QTest::newRow("garrow") << QStringLiteral("Garrow•Stage left") << false << 11 << "Stage left";
        // A third part after another bullet does not belong to the name: "Calder•FOH•2" is shown
        // as "FOH".
        QTest::newRow("wired calder") << QStringLiteral("Calder•FOH•2") << true << 5 << "FOH";
        QTest::newRow("empty user") << QStringLiteral("Hollins•") << false << 12 << "";
        // An unknown model word gives model 0 but keeps the name, and the device is still no
        // dummy, because it came from a record.
        QTest::newRow("unknown model") << QStringLiteral("Nothing•x") << false << 0 << "x";
    }
    void recordConstructor()
    {
        QFETCH(QString, instance);
        QFETCH(bool, wired);
        QFETCH(int, model);
        QFETCH(QString, name);
        BonjourRecord record(instance, QHostAddress(QStringLiteral("10.1.2.3")), 50001);
        OrvDevice device(wired, &record);
        QCOMPARE(int(device.model()), model);
        QCOMPARE(device.name(), name);
        QCOMPARE(device.isWired(), wired);
        QVERIFY(!device.isDummy());
        QCOMPARE(*device.record(), record);
    }

    void lockSequence_data()
    {
        // Level 0 is unlocked, 1 locks the volatile operations and 2 locks them all. A lock is
        // granted only if it raises the level, and the signal comes once for each change of level.
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("operations");   // V volatile, A all, U unlock
        QTest::addColumn<QString>("results");      // 1 granted, 0 refused, - no result
        QTest::addColumn<int>("finalLevel");
        QTest::addColumn<int>("signalCount");

        QTest::newRow("volatile twice") << true << "VV" << "10" << 1 << 1;
        QTest::newRow("all over volatile") << true << "VA" << "11" << 2 << 2;
        QTest::newRow("all twice") << true << "AA" << "10" << 2 << 1;
        QTest::newRow("volatile under all") << true << "AV" << "10" << 2 << 1;
        // Traced: V takes 0 to 1, the second V is refused, A takes 1 to 2, the second A is
        // refused, and U returns to 0. That makes three changes and so three signals.
        QTest::newRow("full sequence") << true << "VVAAU" << "1010-" << 0 << 3;
        QTest::newRow("unlock when unlocked") << true << "U" << "-" << 0 << 0;
        // A takes 0 to 2, U goes back to 0 and V then takes 0 to 1, so an unlock clears both kinds
        // of lock at once.
        QTest::newRow("relock after unlock") << true << "AUV" << "1-1" << 1 << 3;
        // Offline every lock is reported as granted while the level stays 0 and no signal comes. A
        // granted lock therefore does not prove that the device is locked.
        QTest::newRow("offline") << false << "VVAAV" << "11111" << 0 << 0;
        QTest::newRow("offline unlock") << false << "AU" << "1-" << 0 << 0;
    }
    void lockSequence()
    {
        QFETCH(bool, online);
        QFETCH(QString, operations);
        QFETCH(QString, results);
        QFETCH(int, finalLevel);
        QFETCH(int, signalCount);

        OrvDevice device;
        device.setOnline(online);
        QSignalSpy spy(&device, &OrvDevice::isShowLockedChanged);
        for (int i = 0; i < operations.size(); ++i) {
            const QChar op = operations.at(i);
            if (op == QLatin1Char('U')) {
                device.unlockShowOperations();
                // Unlocking returns nothing to compare. Its place in the results is held by "-",
                // which keeps the two strings aligned by index.
                continue;
            }
            const bool granted = op == QLatin1Char('V') ? device.lockVolatileShowOperations()
                                                        : device.lockAllShowOperations();
            QCOMPARE(granted, results.at(i) == QLatin1Char('1'));
        }
        QCOMPARE(device.showLockLevel(), finalLevel);
        QCOMPARE(device.isShowOperationsLocked(), finalLevel != 0);
        // The volatile operations count as locked at level 2 as well, since the higher level
        // includes the lower one.
        QCOMPARE(device.isVolatileShowOperationsLocked(), finalLevel > 0);
        QCOMPARE(device.isAllShowOperationsLocked(), finalLevel >= 2);
        QCOMPARE(spy.count(), signalCount);
    }

    void lockFromTwoThreads_data()
    {
        QTest::addColumn<QString>("operations");   // the two threads' lock operations
        QTest::addColumn<int>("grantsPerRound");
        QTest::addColumn<int>("finalLevel");
        QTest::newRow("volatile, volatile") << "VV" << 1 << 1;
        QTest::newRow("all, all") << "AA" << 1 << 2;
    }
    void lockFromTwoThreads()
    {
        QFETCH(QString, operations);
        QFETCH(int, grantsPerRound);
        QFETCH(int, finalLevel);

        OrvDevice device;
        device.setOnline(true);
        // Filled without a mutex, which holds only because the signal is delivered on the device's
        // thread; the check at the end proves just that.
        QList<QThread *> deliveryThreads;
        // A direct connection runs the lambda on whichever thread emits the signal. An automatic
        // connection would move the call to the device's thread and hide an emission made on a
        // worker.
        connect(&device, &OrvDevice::isShowLockedChanged, &device,
                [&deliveryThreads] { deliveryThreads << QThread::currentThread(); }, Qt::DirectConnection);

        // Two threads meet inside the lock only by chance, so the attempt is repeated many times.
        const int rounds = 300;
        for (int round = 0; round < rounds; ++round) {
            device.unlockShowOperations();
            // Both workers report ready and then spin until go is set. Without this the first
            // thread could have finished its lock before the second had even started, and the two
            // calls would hardly ever overlap.
            std::atomic<int> ready { 0 };
            std::atomic<bool> go { false };
            std::atomic<int> grants { 0 };
            auto worker = [&](QChar op) {
                ++ready;
                while (!go.load())
                    std::this_thread::yield();
                const bool granted = op == QLatin1Char('V') ? device.lockVolatileShowOperations()
                                                            : device.lockAllShowOperations();
                if (granted)
                    ++grants;
            };
            std::thread first(worker, operations.at(0));
            std::thread second(worker, operations.at(1));
            while (ready.load() < 2)
                std::this_thread::yield();
            go = true;
            first.join();
            second.join();
            // Exactly one of two equal locks may win. Two grants would mean that both threads saw
            // the old level, and none would mean that the lock was lost.
            QCOMPARE(grants.load(), grantsPerRound);
            QCOMPARE(device.showLockLevel(), finalLevel);
        }

        // Changes made on other threads reach listeners on the device's thread.
        QCoreApplication::processEvents();
        QVERIFY(!deliveryThreads.isEmpty());
        for (QThread *thread : qAsConst(deliveryThreads))
            QCOMPARE(thread, device.thread());
    }

    void updateParameterApplies_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("compareOnly");
        // These are the four targets with a parameter list: global, show, info and snapshot.
        for (int target : { 2, 3, 4, 5 }) {
            QTest::newRow(qPrintable(QStringLiteral("target %1").arg(target))) << target << false;
            QTest::newRow(qPrintable(QStringLiteral("target %1 compare only").arg(target))) << target << true;
        }
    }
    void updateParameterApplies()
    {
        QFETCH(int, target);
        QFETCH(bool, compareOnly);
        DevicePtr device = hollins();
        const QList<const Parameter *> list = listForTarget(device->parameterModel(), target, false);
        QVERIFY(!list.isEmpty());
        // The last entry has the highest id that is still valid, so a bounds check that is one too
        // strict would show here.
        const Parameter *last = list.last();
        QVariant expected;
        const quint32 word = differentWord(last, &expected);
        const QVariant before = last->getValue();
        QSignalSpy changed(last, &Parameter::valueChangedByObject);
        QSignalSpy sent(last, &Parameter::valueReadyToBeSent);

        // The id is the position in the target's list, so the last entry has the id size - 1. With
        // compareOnly set, the word goes into the echo and the value stays as it is.
        device->update_parameter(compareOnly, target, 12345, list.size() - 1, word);

        // A value reported by the mixer must not be sent back to it, or each report would cause
        // another message.
        QCOMPARE(sent.count(), 0);
        // The echo holds what the mixer last reported and is taken over in both modes; the value
        // follows only when the report is applied.
        QCOMPARE(last->getEcho(), expected);
        if (compareOnly) {
            QCOMPARE(last->getValue(), before);
            QCOMPARE(changed.count(), 0);
        } else {
            QCOMPARE(last->getValue(), expected);
            QCOMPARE(changed.count(), 1);
            // The signal names the device as the origin, which lets listeners tell a mixer's
            // report from a change made by the user.
            QCOMPARE(changed.at(0).at(0).value<ParameterEnums::SPECIAL_SETTER>(),
                     ParameterEnums::SPECIAL_SETTER::SETTER_DEVICE);
        }
    }

    void reportsOutsideAListAreIgnored_data()
    {
        // Each row aims one report at an id or a target that has no parameter. Ignored means that
        // no value, echo or meter of the whole model changes, not merely that nothing crashes.
        QTest::addColumn<QString>("kind");   // "parameter" or "string"
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("idFromEnd");  // id = list size + idFromEnd; or absolute when the list is empty
        QTest::addColumn<int>("absoluteId");
        // An absoluteId of -100 means that none is given, and the id is counted from the list's
        // size. With idFromEnd 0 that is the first id past the end.
        QTest::newRow("global at size") << "parameter" << 2 << 0 << -100;
        QTest::newRow("snapshot at size") << "parameter" << 5 << 0 << -100;
        QTest::newRow("info at size") << "parameter" << 4 << 0 << -100;
        QTest::newRow("show far beyond") << "parameter" << 3 << 1000000 << -100;
        // Here absoluteId applies and idFromEnd is not used. Negative ids need rows of their own,
        // as a check against the upper bound alone would let them through.
        QTest::newRow("global -1") << "parameter" << 2 << 0 << -1;
        // Meters have their own update function, so target 1 is no valid target for a parameter
        // report, even with id 0.
        QTest::newRow("meter target") << "parameter" << 1 << 0 << 0;
        QTest::newRow("target 6") << "parameter" << 6 << 0 << 0;
        QTest::newRow("target 0") << "parameter" << 0 << 0 << 0;
        QTest::newRow("show strings at size") << "string" << 3 << 0 << -100;
        QTest::newRow("snapshot strings -1") << "string" << 5 << 0 << -1;
        // The info target has no string list, so even id 0 lies outside it.
        QTest::newRow("info strings") << "string" << 4 << 0 << 0;
        QTest::newRow("meter strings") << "string" << 1 << 0 << 0;
        QTest::newRow("string target 6") << "string" << 6 << 0 << 0;
    }
    void reportsOutsideAListAreIgnored()
    {
        QFETCH(QString, kind);
        QFETCH(int, target);
        QFETCH(int, idFromEnd);
        QFETCH(int, absoluteId);
        DevicePtr device = hollins();
        const bool strings = kind == QLatin1String("string");
        const int size = listForTarget(device->parameterModel(), target, strings).size();
        // For "show far beyond" the id is the list's size plus 1000000; for "global -1" it is -1
        // whatever the size.
        const int id = absoluteId != -100 ? absoluteId : size + idFromEnd;
        // Taken before the report, as the comparison at the end is of the whole model. That also
        // reveals a report that landed on a neighbouring parameter or in another target.
        const QVariantList before = everyValue(device->parameterModel());
        if (strings)
            device->update_string_parameter(false, target, id, QStringLiteral("Intruder"));
        else
            device->update_parameter(false, target, 0, id, 1u);
        QCOMPARE(everyValue(device->parameterModel()), before);
    }

    void updateStringParameter_data()
    {
        // The first and the last id are the two ends of the valid range. The info target is left
        // out because it has no strings.
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("lastId");
        QTest::newRow("show string 0") << 3 << false;
        QTest::newRow("last show string") << 3 << true;
        QTest::newRow("last snapshot string") << 5 << true;
        QTest::newRow("last global string") << 2 << true;
    }
    void updateStringParameter()
    {
        QFETCH(int, target);
        QFETCH(bool, lastId);
        DevicePtr device = hollins();
        const QList<const Parameter *> list = listForTarget(device->parameterModel(), target, true);
        QVERIFY(!list.isEmpty());
        const int id = lastId ? list.size() - 1 : 0;
        QSignalSpy changed(list.at(id), &Parameter::valueChangedByObject);
        // The check mark is outside Latin-1, so the text arrives unchanged only if no step narrows
        // it to eight bits.
        device->update_string_parameter(false, target, id, QStringLiteral("Vocals ✓"));
        QCOMPARE(list.at(id)->getValue().toString(), QStringLiteral("Vocals ✓"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<ParameterEnums::SPECIAL_SETTER>(),
                 ParameterEnums::SPECIAL_SETTER::SETTER_DEVICE);
    }

    void updateMeter_data()
    {
        // The id is the number of meters plus idFromEnd, so -1 names the last meter and 0 the
        // first id past the end. An id of -1 itself cannot be written this way, hence the extra
        // flag.
        QTest::addColumn<int>("idFromEnd");   // id = meter count + idFromEnd, or -1 below
        QTest::addColumn<bool>("belowZero");
        QTest::addColumn<bool>("exists");
        QTest::newRow("last meter") << -1 << false << true;
        QTest::newRow("meter count") << 0 << false << false;
        QTest::newRow("-1") << 0 << true << false;
    }
    void updateMeter()
    {
        QFETCH(int, idFromEnd);
        QFETCH(bool, belowZero);
        QFETCH(bool, exists);
        DevicePtr device = hollins();
        const QList<MeterParameter *> meters = device->parameterModel()->meterParameterList();
        const int id = belowZero ? -1 : meters.size() + idFromEnd;
        const QVariantList before = everyValue(device->parameterModel());
        if (exists) {
            QSignalSpy sent(meters.at(id), &Parameter::valueReadyToBeSent);
            device->update_meter(id, -12.5);
            QCOMPARE(meters.at(id)->getValue().toDouble(), -12.5);
            // A meter only shows what the mixer measures, so updating it must not send anything.
            QCOMPARE(sent.count(), 0);
        } else {
            const QByteArray warning = "Trying to update meter that does not exist! meter id: "
                                       + QByteArray::number(id);
            // The text has to match the warning exactly, id included. The test also fails if the
            // warning never comes, so this checks that an unknown meter is reported and not just
            // passed over.
            QTest::ignoreMessage(QtWarningMsg, warning.constData());
            device->update_meter(id, -12.5);
            QCOMPARE(everyValue(device->parameterModel()), before);
        }
    }

    void requestSlotsReemitRecords_data()
    {
        // Slot and signal are given by name because the connection below is made from strings. The
        // record is a QVariant, so three different request types fit into one column.
        QTest::addColumn<QByteArray>("slot");
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<QVariant>("record");
        // A fixed time, so that the record which arrives can be compared with the one sent, field
        // by field.
        const uint now = 1700000000u;
        // These helpers wrap a whole record, so each row states every field and one that is
        // dropped or swapped on the way makes the comparison fail.
        auto snapshot = [](int index, const QString& name, quint32 time) {
            return QVariant::fromValue(SnapshotRequest { index, name, time });
        };
        auto files = [](int fileId, const QString& path, const QList<int>& fileIds, quint32 time) {
            return QVariant::fromValue(ShowFileRequest { fileId, path, fileIds, time });
        };
        auto value = [](int pid, quint32 raw, const QString& name, quint32 time) {
            return QVariant::fromValue(ShowValueRequest { pid, raw, name, time });
        };
        QTest::newRow("load") << QByteArray("triggerLoadSnapshot") << QByteArray("trigger_load_snapshot")
                              << snapshot(7, QString(), 0);
        QTest::newRow("store") << QByteArray("triggerStoreSnapshot") << QByteArray("trigger_store_snapshot")
                               << snapshot(3, QString(), now);
        QTest::newRow("delete") << QByteArray("triggerDeleteSnapshot") << QByteArray("trigger_delete_snapshot")
                                << snapshot(99, QString(), now);
        QTest::newRow("name snapshot") << QByteArray("triggerNameSnapshot") << QByteArray("trigger_name_snapshot")
                                       << snapshot(1, QStringLiteral("Verse"), now);
        QTest::newRow("write image") << QByteArray("triggerWriteShowImage") << QByteArray("trigger_write_show_image")
                                     << files(64, QStringLiteral("/tmp/a.png"), {}, now);
        QTest::newRow("delete images") << QByteArray("triggerDeleteShowImage")
                                       << QByteArray("trigger_delete_show_image")
                                       << files(0, QString(), { 1, 2 }, now);
        QTest::newRow("write notes") << QByteArray("triggerWriteShowNotes") << QByteArray("trigger_write_show_notes")
                                     << files(-1, QStringLiteral("/tmp/n.txt"), {}, now);
        QTest::newRow("delete notes") << QByteArray("triggerDeleteShowNotes") << QByteArray("trigger_delete_show_notes")
                                      << files(0, QString(), { -1 }, now);
        QTest::newRow("show parameter") << QByteArray("triggerSetShowParameter")
                                        << QByteArray("trigger_set_show_parameter")
                                        << value(12, 2, QString(), now);
        QTest::newRow("name show") << QByteArray("triggerNameShow") << QByteArray("trigger_name_show")
                                   << value(0, 0, QStringLiteral("Matinee"), now);
    }
    void requestSlotsReemitRecords()
    {
        QFETCH(QByteArray, slot);
        QFETCH(QByteArray, signal);
        QFETCH(QVariant, record);

        OrvDevice device;
        QThread commsThread;
        RecordReceiver receiver;
        // Queued slots run on the thread the receiver lives in, so it is moved there before the
        // thread starts and before the connection is used.
        receiver.moveToThread(&commsThread);
        commsThread.start();
        // The type's name comes from the record in the QVariant, so signal and slot always carry
        // the type that the row holds.
        const QByteArray type = record.typeName();
        // The digits are the prefixes that Qt's SIGNAL and SLOT macros add, 2 for a signal and 1
        // for a slot. The load row gives "2trigger_load_snapshot(SnapshotRequest)" and
        // "1take(SnapshotRequest)".
        const QByteArray signalSignature = "2" + signal + "(" + type + ")";
        const QByteArray slotSignature = "1take(" + type + ")";
        // A string connection is resolved at run time, so a misspelt signature shows only as a
        // failed connect. Without this check the test would fail later, waiting for a delivery
        // that cannot come.
        QVERIFY(connect(&device, signalSignature.constData(), &receiver, slotSignature.constData(),
                        Qt::QueuedConnection));
        QSignalSpy spy(&device, signalSignature.constData());

        // Only past the show gate: its pass is what each request takes.
        const auto send = requestFunctions().value(slot);
        QVERIFY(send);
        QString passed;
        // A new device is not marked as having a show stored nowhere, so the gate is open and the
        // request goes through.
        QVERIFY(send(device, QString::fromLatin1(slot), record, &passed));
        QCOMPARE(passed, QString::fromLatin1(slot));

        // The spy is called directly during the emission, so its count is right at once, whereas
        // the receiver on the other thread has to be waited for.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0), record);
        QTRY_COMPARE(receiver.count.load(), 1);
        commsThread.quit();
        // Once the thread has ended it no longer writes, so reading the receiver's last request is
        // free of races. The thread must also have finished before the local objects here are
        // destroyed.
        commsThread.wait();
        QCOMPARE(receiver.last, record);
    }

    // The show gate: while the mixer's show is stored nowhere here, a show
    // request gets no pass and is said once (what was refused, then why);
    // otherwise it passes, saying nothing. QML's door is the same gate.
    void showGate_data()
    {
        // The gate depends on notStored alone; online is varied to show that it makes no
        // difference.
        QTest::addColumn<bool>("notStored");
        QTest::addColumn<bool>("online");
        QTest::newRow("stored") << false << false;
        QTest::newRow("stored, online") << false << true;
        QTest::newRow("not stored") << true << false;
        QTest::newRow("not stored, online") << true << true;
    }
    void showGate()
    {
        QFETCH(bool, notStored);
        QFETCH(bool, online);
        OrvDevice device;
        device.setOnline(online);
        device.setShowNotStored(notStored);
        QSignalSpy refusals(&device, &OrvDevice::requestRefused);
        int passes = 0;
        // The last argument is put in front of the reason, so the user reads first what was not
        // done and then why. The callback only counts, which shows that it runs once when the gate
        // is open and not at all when it is closed.
        const bool through = device.throughShowGate<ShowDoor::PushShow>(
            QStringLiteral("pushShowToDevice"), [&](const ShowRequestPass<ShowDoor::PushShow>&) { ++passes; },
            QStringLiteral("The Show was not loaded. "));
        QCOMPARE(through, !notStored);
        QCOMPARE(passes, notStored ? 0 : 1);
        QCOMPARE(device.acceptsShowRequest(QStringLiteral("setShowParameter")), !notStored);
        // Two refused calls, throughShowGate and acceptsShowRequest, give one signal each. With
        // the gate open neither says anything.
        QCOMPARE(refusals.count(), notStored ? 2 : 0);
        QCOMPARE(device.showRequestRefusal().isEmpty(), !notStored);
        if (notStored) {
            QCOMPARE(refusals.at(0).at(0).toString(), QStringLiteral("pushShowToDevice"));
            QCOMPARE(refusals.at(0).at(1).toString(),
                     QStringLiteral("The Show was not loaded. ") + device.showRequestRefusal());
            // The second refusal came from acceptsShowRequest, which was given no introduction, so
            // its text is the bare reason.
            QCOMPARE(refusals.at(1).at(0).toString(), QStringLiteral("setShowParameter"));
            QCOMPARE(refusals.at(1).at(1).toString(), device.showRequestRefusal());
        }
    }

    // The parameters that are the show's (the safes) or name one of its
    // user images (a channel's picture) ask the show gate themselves, by
    // every door a change of this program takes: a preset, paste or linker
    // (setValue) and a view (QML's value). Refused, the value stays, nothing
    // is sent and the refusal is said once; a built-in icon, no picture and
    // every other value are no show edit. Without a show on the mixer
    // object a safe has nothing to change, and says nothing.
    void showReferringWritesAskTheGate_data()
    {
        QTest::addColumn<QString>("door");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("notStored");
        QTest::addColumn<QString>("refused");  // the refused request, "" when nothing is said
        QTest::addColumn<bool>("taken");
        // Both doors run through the same rows, as the outcome may not depend on whether C++ or
        // QML makes the change.
        for (const char *door : { "setValue", "QML" }) {
            const auto row = [door](const char *tag) { return QByteArray(door) + ", " + tag; };
            QTest::newRow(row("channel safe, not stored")) << door << "channel safe" << QVariant(true) << true
                                                          << "setShowParameter" << false;
            QTest::newRow(row("routing safe, not stored")) << door << "routing safe" << QVariant(true) << true
                                                          << "setShowParameter" << false;
            // Not taken and not refused: the gate is open, but this device has no show whose safe
            // could change.
            QTest::newRow(row("channel safe, no show")) << door << "channel safe" << QVariant(true) << false << ""
                                                       << false;
            QTest::newRow(row("user picture, not stored")) << door << "picture" << QVariant(1) << true
                                                          << "setChannelPicture" << false;
            // 999 is the highest user picture tried here. Together with 1 it shows that the range
            // is refused at both ends, while the icon numbers 1004 and 1007 are free.
            QTest::newRow(row("last user picture, not stored")) << door << "picture" << QVariant(999) << true
                                                               << "setChannelPicture" << false;
            QTest::newRow(row("user picture, stored")) << door << "picture" << QVariant(1) << false << "" << true;
            QTest::newRow(row("icon, not stored")) << door << "picture" << QVariant(1004) << true << "" << true;
            QTest::newRow(row("no picture, not stored")) << door << "picture" << QVariant(0) << true << "" << true;
            QTest::newRow(row("fader, not stored")) << door << "fader" << QVariant(-10.0) << true << "" << true;
        }
    }
    void showReferringWritesAskTheGate()
    {
        QFETCH(QString, door);
        QFETCH(QString, what);
        QFETCH(QVariant, value);
        QFETCH(bool, notStored);
        QFETCH(QString, refused);
        QFETCH(bool, taken);
        DevicePtr device = hollins();
        Channel *channel = device->channelModel()->input(3);
        // The gate is asked by the parameter itself, so the test talks to the parameter directly
        // and needs no function of the device for the change.
        Parameter *parameter = what == QLatin1String("channel safe") ? channel->safeParameter()
            : what == QLatin1String("routing safe")                  ? device->parameterModel()->routingSafe(0)
            : what == QLatin1String("picture")                       ? channel->imageIndexParameter()
                                                                     : channel->faderParameter();
        QVERIFY(parameter);
        // A picture to leave: an icon, which is no show edit to take.
        if (what == QLatin1String("picture"))
            parameter->setLocalValue(1007, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        const QVariant before = parameter->getValue();
        // The new value has to differ from the present one. Otherwise an unchanged value would
        // look like a refusal, and an accepted change would send nothing.
        QVERIFY(before != value);
        // Set only after the starting picture is in place, and before the spies are made, so they
        // count nothing of the preparation.
        device->setShowNotStored(notStored);
        QSignalSpy refusals(device.get(), &OrvDevice::requestRefused);
        QSignalSpy sent(parameter, &Parameter::valueReadyToBeSent);
        QSignalSpy edits(parameter, &Parameter::valueChangedFromQml);

        if (door == QLatin1String("QML")) {
            QQmlEngine engine;
            engine.rootContext()->setContextProperty(QStringLiteral("parameter"), parameter);
            engine.rootContext()->setContextProperty(QStringLiteral("given"), value);
            // Assigning in a QML expression writes the property by the way a view's handler does,
            // which a plain setValue call would pass by.
            QQmlExpression write(engine.rootContext(), nullptr, QStringLiteral("parameter.value = given"));
            write.evaluate();
            // A refused write must not become a QML error, or the handler would be cut off at that
            // statement.
            QVERIFY2(!write.hasError(), qPrintable(write.error().toString()));
        } else {
            parameter->setValue(value, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        }

        QCOMPARE(parameter->getValue() == before, !taken);
        QCOMPARE(sent.count(), taken ? 1 : 0);
        // valueChangedFromQml belongs to changes made in a view, so the same change through
        // setValue must not emit it.
        QCOMPARE(edits.count(), taken && door == QLatin1String("QML") ? 1 : 0);
        QCOMPARE(refusals.count(), refused.isEmpty() ? 0 : 1);
        if (!refused.isEmpty()) {
            QCOMPARE(refusals.first().at(0).toString(), refused);
            QCOMPARE(refusals.first().at(1).toString(), device->showRequestRefusal());
        }
    }

    void rename_data()
    {
        QTest::addColumn<bool>("wired");
        QTest::addColumn<QString>("recordName");
        // On the network the record carries the name, so the part after the bullet follows the
        // rename and recordChanged is emitted. A wired device takes the new name but keeps its
        // record as it was, without that signal.
        QTest::newRow("network") << false << QStringLiteral("Hollins•Booth");
        QTest::newRow("wired") << true << QStringLiteral("Hollins•Stage");
    }
    void rename()
    {
        QFETCH(bool, wired);
        QFETCH(QString, recordName);
        BonjourRecord record(QStringLiteral("Hollins•Stage"), QHostAddress(QStringLiteral("10.0.0.9")), 50001);
        OrvDevice device(wired, &record);
        QSignalSpy names(&device, &OrvDevice::nameChanged);
        QSignalSpy requests(&device, &OrvDevice::trigger_name_change);
        QSignalSpy records(&device, &Device::recordChanged);

        device.rename(QStringLiteral("Booth"));

        QCOMPARE(device.name(), QStringLiteral("Booth"));
        QCOMPARE(names.count(), 1);
        QCOMPARE(device.record()->name, recordName);
        QCOMPARE(records.count(), wired ? 0 : 1);
        // A rename touches the record's name alone; address and port have to survive, since they
        // still lead to the same mixer.
        QCOMPARE(device.record()->address, record.address);
        QCOMPARE(device.record()->port, record.port);
        QCOMPARE(requests.count(), 1);
        QCOMPARE(requests.at(0).at(0).value<DeviceNameRequest>(),
                 (DeviceNameRequest { QStringLiteral("Booth"), false }));
    }

    // The name shown is the name the mixer will hold: a blank one changes
    // nothing, a long one is cut to 63 bytes of UTF-8 at a character.
    void renameKeepsWhatTheMixerKeeps_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        const QString a63(63, QLatin1Char('a'));
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("blanks") << QStringLiteral("   ") << QString();
        QTest::newRow("63 bytes") << a63 << a63;
        // The 64th byte is one too many, so the "b" is dropped and 63 times "a" remains.
        QTest::newRow("64 bytes") << a63 + QLatin1Char('b') << a63;
        // 62 ASCII bytes and a two-byte character: the character goes whole.
        QTest::newRow("split character") << QString(62, QLatin1Char('a')) + QString::fromUtf8("\u00e9")
                                         << QString(62, QLatin1Char('a'));
        // 21 three-byte characters fill 63 bytes exactly.
        QTest::newRow("three-byte characters") << QString(22, QChar(0x2022)) << QString(21, QChar(0x2022));
    }
    void renameKeepsWhatTheMixerKeeps()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        BonjourRecord record(QStringLiteral("Hollins•Stage"), QHostAddress(QStringLiteral("10.0.0.9")), 50001);
        OrvDevice device(false, &record);
        const QString before = device.name();
        QSignalSpy requests(&device, &OrvDevice::trigger_name_change);

        device.rename(typed);

        // A name with nothing left to keep is no rename at all: the old name and the record stay,
        // and no request goes to the mixer.
        if (kept.isEmpty()) {
            QCOMPARE(device.name(), before);
            QCOMPARE(requests.count(), 0);
            QCOMPARE(device.record()->name, QStringLiteral("Hollins•Stage"));
            return;
        }
        QCOMPARE(device.name(), kept);
        QVERIFY(device.name().toUtf8().size() <= 63);
        QCOMPARE(requests.count(), 1);
        // The request carries the shortened name, so device, record and mixer agree on one text.
        QCOMPARE(requests.at(0).at(0).value<DeviceNameRequest>().name, kept);
        QCOMPARE(device.record()->name, QStringLiteral("Hollins•") + kept);
    }

    void isCompatible_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("other");
        QTest::addColumn<bool>("compatible");
        QTest::newRow("9 with 11") << 9 << 11 << true;
        // Being close in number is not enough: 9 goes with 11 and 10 with 12, yet 9 does not go
        // with 12.
        QTest::newRow("9 with 12") << 9 << 12 << false;
        QTest::newRow("10 with 12") << 10 << 12 << true;
        QTest::newRow("5 with 8") << 5 << 8 << true;
        QTest::newRow("5 with 9") << 5 << 9 << false;
        QTest::newRow("1 with 3") << 1 << 3 << true;
        QTest::newRow("2 with 1") << 2 << 1 << true;
        // A model is compatible with itself even if it is not among the supported ones, like 4
        // here and 0 below.
        QTest::newRow("4 with 4") << 4 << 4 << true;
        QTest::newRow("4 with 6") << 4 << 6 << false;
        QTest::newRow("0 with 0") << 0 << 0 << true;
        QTest::newRow("0 with 7") << 0 << 7 << false;
    }
    void isCompatible()
    {
        QFETCH(int, model);
        QFETCH(int, other);
        QFETCH(bool, compatible);
        OrvDevice device;
        device.setModel(TolvanEnums::CORVANE_model(model));
        QCOMPARE(device.isCompatible(TolvanEnums::CORVANE_model(other)), compatible);
    }

    void isSupportedDevice_data()
    {
        QTest::addColumn<int>("brand");
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("supported");
        // The range goes one past each end of the supported models, 0 and 13, and includes the
        // gaps at 4, 6 and 7.
        for (int model = 0; model <= 13; ++model) {
            const bool supported = QList<int> { 1, 2, 3, 5, 8, 9, 10, 11, 12 }.contains(model);
            QTest::newRow(qPrintable(QStringLiteral("brand 1 model %1").arg(model))) << 1 << model << supported;
        }
        // Model 12 is supported for brand 1, so this row shows that the brand is checked as well
        // as the number.
        QTest::newRow("brand 2 model 12") << 2 << 12 << false;
        QTest::newRow("brand 0 model 5") << 0 << 5 << false;
    }
    void isSupportedDevice()
    {
        QFETCH(int, brand);
        QFETCH(int, model);
        QFETCH(bool, supported);
        QCOMPARE(OrvDevice::isSupportedDevice(TolvanEnums::TOLVAN_brand(brand), TolvanEnums::CORVANE_model(model)),
                 supported);
    }

    void capabilities_data()
    {
        // Letters: A/B and the other input/output features, iPad interface,
        // Dante, record/play.
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("expected");
        // The position in the list is the model's number, so the order matters and 14 entries
        // cover 0 to 13. Model 5 has "ADR", which means all the A features, Dante and record/play;
        // model 8 has "D" alone.
        const QStringList expected { "", "I", "I", "", "", "ADR", "", "", "D", "A", "A", "A", "A", "" };
        for (int model = 0; model <= 13; ++model)
            QTest::newRow(qPrintable(QString::number(model))) << model << expected.at(model);
    }
    void capabilities()
    {
        QFETCH(int, model);
        QFETCH(QString, expected);
        OrvDevice device;
        device.setModel(TolvanEnums::CORVANE_model(model));
        // One letter covers the six features checked next, as each model here has either all of
        // them or none.
        const bool ab = expected.contains(QLatin1Char('A'));
        QCOMPARE(device.hasAbSource(), ab);
        QCOMPARE(device.hasOutputSource(), ab);
        QCOMPARE(device.hasTalkback(), ab);
        QCOMPARE(device.hasPreampGain(), ab);
        QCOMPARE(device.hasPhantomPower(), ab);
        QCOMPARE(device.hasPolarity(), ab);
        QCOMPARE(device.hasIpadInterface(), expected.contains(QLatin1Char('I')));
        QCOMPARE(device.hasDante(), expected.contains(QLatin1Char('D')));
        QCOMPARE(device.hasRecordPlay(), expected.contains(QLatin1Char('R')));
        // No model from 0 to 13 has these two, so they have no letter in the table.
        QVERIFY(!device.hasLocalDiskAudioInterface());
        QVERIFY(!device.hasController());
    }

    void currentShowRelaysSnapshotLoads()
    {
        OrvDevice device;
        Show first;
        Show second;
        QSignalSpy changed(&device, &OrvDevice::currentShowChanged);
        QSignalSpy started(&device, &OrvDevice::snapshotLoadDidStart);
        QSignalSpy ended(&device, &OrvDevice::snapshotLoadDidEnd);

        device.setCurrentShow(&first);
        QCOMPARE(changed.count(), 1);
        // Setting the show that is already current is no change and must give no signal.
        device.setCurrentShow(&first);
        QCOMPARE(changed.count(), 1);
        emit first.snapshotLoadDidStart();
        emit first.snapshotLoadDidEnd();
        QCOMPARE(started.count(), 1);
        QCOMPARE(ended.count(), 1);

        device.setCurrentShow(&second);
        // The first show has been replaced, so its signals may no longer be passed on, while those
        // of the second one are. If the old connection stayed, started would rise to 2 here.
        emit first.snapshotLoadDidStart();
        emit second.snapshotLoadDidEnd();
        QCOMPARE(started.count(), 1);
        QCOMPARE(ended.count(), 2);

        device.setCurrentShow(nullptr);
        // Three real changes count, to the first show, to the second and to none; the repeated
        // call above adds nothing. Once there is no show, the second one is no longer relayed
        // either.
        QCOMPARE(changed.count(), 3);
        QVERIFY(!device.getCurrentShow());
        emit second.snapshotLoadDidEnd();
        QCOMPARE(ended.count(), 2);
    }

    void currentShowDeletedIsNoLongerCurrent()
    {
        OrvDevice device;
        auto *show = new Show;
        device.setCurrentShow(show);
        QSignalSpy changed(&device, &OrvDevice::currentShowChanged);
        // The show is deleted without telling the device first. The device has to notice this by
        // itself, forget the pointer and signal the change once, as a kept pointer would lead to
        // freed memory.
        delete show;
        QVERIFY(!device.getCurrentShow());
        QCOMPARE(changed.count(), 1);
        Show other;
        device.setCurrentShow(&other);
        QCOMPARE(device.getCurrentShow(), &other);
    }

    void loadCurrentShow()
    {
        OrvDevice device;
        Show show;
        device.setCurrentShow(&show);
        QSignalSpy spy(&device, &OrvDevice::loadShow);
        device.loadCurrentShow();
        QCOMPARE(spy.count(), 1);
        // The signal carries both the show and the device it is meant for, so a receiver that
        // serves several mixers can tell them apart.
        QCOMPARE(spy.at(0).at(0).value<Show *>(), &show);
        QCOMPARE(spy.at(0).at(1).value<OrvDevice *>(), &device);
    }

    void optionCardId_data()
    {
        QTest::addColumn<QVariantMap>("info");
        QTest::addColumn<int>("id");
        // 0 is the answer for no card, and a missing entry, an empty text and an unreadable text
        // all lead to it. A caller cannot tell these cases apart by the id.
        QTest::newRow("missing") << QVariantMap { { "cardName", "Dante" } } << 0;
        QTest::newRow("empty") << QVariantMap { { "Option Card", "" } } << 0;
        QTest::newRow("number text") << QVariantMap { { "Option Card", "3" } } << 3;
        QTest::newRow("number") << QVariantMap { { "Option Card", 2 } } << 2;
        QTest::newRow("not a number") << QVariantMap { { "Option Card", "Dante" } } << 0;
        // The text is read as a decimal number, so the prefix makes it unreadable and gives 0;
        // reading it with automatic base detection would give 3.
        QTest::newRow("hexadecimal") << QVariantMap { { "Option Card", "0x3" } } << 0;
    }
    void optionCardId()
    {
        QFETCH(QVariantMap, info);
        QFETCH(int, id);
        OrvDevice device;
        device.setHardInfo(info);
        QCOMPARE(device.getOptionCardID(), id);
    }

    void softComponentVersion_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("version");
        QTest::newRow("present") << "BlackApp" << "1.2.3";
        // The version is always returned as text, so the number 42 becomes "42".
        QTest::newRow("number") << "SHARC" << "42";
        // A null value under a known key and a key that is missing both read as an empty string.
        QTest::newRow("null value") << "XMOS" << "";
        QTest::newRow("missing") << "Wi-Fi" << "";
    }
    void softComponentVersion()
    {
        QFETCH(QString, key);
        QFETCH(QString, version);
        OrvDevice device;
        const QVariantMap info { { "BlackApp", "1.2.3" }, { "SHARC", 42 }, { "XMOS", QVariant() } };
        device.setSoftInfo(info);
        QCOMPARE(device.getDeviceSoftComponentVersion(key), version);
        QCOMPARE(device.getSoftInfo(), info);
    }

    void stateSlotsSignalEveryTime()
    {
        OrvDevice device;
        device.setModel(TolvanEnums::CORVANE_MODEL_GARROW);
        QSignalSpy syncing(&device, &OrvDevice::isSyncingChanged);
        QSignalSpy hard(&device, &OrvDevice::hardInfoChanged);
        QSignalSpy soft(&device, &OrvDevice::softInfoChanged);
        QSignalSpy names(&device, &OrvDevice::nameChanged);
        QSignalSpy offline(&device, &OrvDevice::deviceOffline);
        QSignalSpy wired(&device, &OrvDevice::changeToWiredDevice);

        // Setting the same state twice signals twice, unlike setCurrentShow, which stays quiet on
        // a repeat. Listeners may therefore be told of a state they already know and must cope
        // with that.
        device.syncingDidChange(true);
        device.syncingDidChange(true);
        QVERIFY(device.isSyncing());
        device.setHardInfo({});
        device.setHardInfo({});
        device.setSoftInfo({});
        device.setName(QStringLiteral("A"));
        device.setName(QStringLiteral("A"));
        device.goOffline();
        device.goToWiredDevice();

        QCOMPARE(syncing.count(), 2);
        QCOMPARE(hard.count(), 2);
        QCOMPARE(soft.count(), 1);
        QCOMPARE(names.count(), 2);
        QCOMPARE(offline.count(), 1);
        // The offline signal carries the device's model, so a receiver does not have to ask the
        // device for it.
        QCOMPARE(offline.at(0).at(0).value<TolvanEnums::CORVANE_model>(), TolvanEnums::CORVANE_MODEL_GARROW);
        QCOMPARE(offline.at(0).at(1).toBool(), false);
        QCOMPARE(wired.count(), 1);
    }

    // Online comes when the mixer accepts the connection, before its state:
    // the connection is made once the first synchronisation has ended, and
    // each new connection synchronises again.
    void synchronisedAfterTheFirstSyncOfEachConnection()
    {
        BonjourRecord record(QStringLiteral("Hollins•Stage"), QHostAddress(QStringLiteral("10.1.2.3")), 50001);
        OrvDevice device(false, &record);
        // The end of a synchronisation counts only while the device is online, so this one leaves
        // no trace for the connection that follows.
        device.syncingDidChange(false);
        QVERIFY(!device.isSynchronised()); // not online: nothing synchronised
        device.setOnline(true);
        QVERIFY(!device.isSynchronised());
        device.syncingDidChange(true);
        QVERIFY(!device.isSynchronised());
        // Made after the first steps, which must not have changed the state, so it counts from the
        // end of the first synchronisation on.
        QSignalSpy changed(&device, &OrvDevice::isSynchronisedChanged);
        device.syncingDidChange(false);
        QVERIFY(device.isSynchronised());
        // A later synchronisation (a snapshot load) keeps the connection made.
        device.syncingDidChange(true);
        QVERIFY(device.isSynchronised());
        device.syncingDidChange(false);
        device.setOnline(false);
        QVERIFY(!device.isSynchronised());
        // One signal for becoming synchronised and one for going offline; the synchronisation in
        // between added none.
        QCOMPARE(changed.count(), 2);
        device.setOnline(true);
        QVERIFY(!device.isSynchronised());
    }

    // A state dump is applied a slice at a time: every value lands, a
    // report received meanwhile is applied after the dump's values (never
    // overwritten by one of them), and the end of syncing and the show load
    // come only once everything received before them is applied.
    void reportsAppliedInSlicesInOrder()
    {
        DevicePtr device(OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_MODEL_HOLLINS,
                                                                              QStringLiteral("Stage")));
        device->setOnline(true);
        device->syncingDidChange(true);
        const QList<Parameter *> globals = device->parameterModel()->globalParameterList();
        const QList<const Parameter *> labels = device->parameterModel()->snapshotStringParameterList();
        // The dump has to be long enough to be left unfinished after one slice, and the label rows
        // below need the first two labels to exist.
        QVERIFY(globals.size() > 100 && labels.size() > 2);

        // The dump: every global value one above its raw default, and two
        // labels. The listener of the first fraction inside its bounds uses
        // up a whole slice.
        ParameterBatch dump;
        Parameter *slow = nullptr;
        for (Parameter *p : globals) {
            // getBytes(true) is the raw default. For a float the next word is the next
            // representable number, so a default of 1.0 (0x3F800000) becomes 0x3F800001, about
            // 1.00000012: a real change, though a tiny one.
            dump.words.append({ ORV_TARGET_GLOBAL, p->getPid(), p->getBytes(true) + 1 });
            const float d = p->getDefaultValue().toFloat();
            // Strictly inside its bounds, so that the next word is still a valid value. The
            // parameter then really changes and its listener runs; one that never fired would not
            // slow the dump down.
            if (!slow && p->getFormat() == TOLVAN_FORMAT_FLOAT && d > p->getMin().toFloat() && d < p->getMax().toFloat())
                slow = p;
        }
        dump.texts.append({ ORV_TARGET_SNAPSHOT, 0, QStringLiteral("Kick") });
        dump.texts.append({ ORV_TARGET_SNAPSHOT, 1, QStringLiteral("Snare") });
        QVERIFY(slow);
        // Waits until more than a slice's time has passed, so the device has to stop after this
        // parameter however fast the machine is. The loop keeps the thread busy on purpose, since
        // running events here would let the next slice start inside this one.
        QObject::connect(slow, &Parameter::valueChanged, device.get(), [] {
            QElapsedTimer spent;
            spent.start();
            while (spent.elapsed() <= Device::reportSliceMs) {
            }
        });
        // A live report of the last fraction with room above its default,
        // after the dump: its bound, which the dump's value is not.
        Parameter *late = nullptr;
        for (Parameter *p : globals) {
            // There is no break, so the last match remains. The nearer to the end of the dump, the
            // surer its value is still waiting when the live report comes in.
            if (p->getFormat() == TOLVAN_FORMAT_FLOAT && p->getDefaultValue().toFloat() < p->getMax().toFloat())
                late = p;
        }
        QVERIFY(late);
        ParameterBatch live;
        live.words.append({ ORV_TARGET_GLOBAL, late->getPid(), late->descriptor()->row().rawMax });
        // The dump names the same label "Snare". If the live report overtook the dump, "Snare"
        // would be written last and remain.
        live.texts.append({ ORV_TARGET_SNAPSHOT, 1, QStringLiteral("Toms") });

        // What the reports make of a mixer when each is applied as it comes.
        DevicePtr reference(OrvDeviceFactory::singleton()->standardDeviceForModel(
            TolvanEnums::CORVANE_MODEL_HOLLINS, QStringLiteral("Reference")));
        // The second device gets the same reports one by one in the order they were received. Its
        // values are the measure, because a word that goes past a parameter's bounds ends as
        // update_parameter leaves it.
        for (const ParameterBatch &batch : { dump, live }) {
            for (const ParameterWordValue &v : batch.words)
                reference->update_parameter(false, v.target, 0, v.pid, v.raw);
            for (const ParameterTextValue &v : batch.texts)
                reference->update_string_parameter(false, v.target, v.pid, v.text);
        }

        QSignalSpy synchronised(device.get(), &OrvDevice::isSynchronisedChanged);
        QSignalSpy loads(device.get(), &OrvDevice::loadShow);
        device->update_parameters(dump);
        QVERIFY(device->hasPendingReports());
        device->update_parameters(live);
        // The end of syncing and the show load are called while values still wait, so both must
        // queue behind them. Acting at once would call the mixer synchronised, or load its show,
        // on half a dump.
        device->syncingDidChange(false);
        device->loadCurrentShow();
        QVERIFY(device->isSyncing());
        QCOMPARE(synchronised.count(), 0);
        QCOMPARE(loads.count(), 0);

        // The macro runs the event loop while it waits, and that is where the further slices are
        // applied.
        QTRY_VERIFY_WITH_TIMEOUT(!device->hasPendingReports(), 10000);
        QVERIFY(device->isSynchronised());
        QCOMPARE(synchronised.count(), 1);
        QCOMPARE(loads.count(), 1);
        const QList<Parameter *> expected = reference->parameterModel()->globalParameterList();
        // The position in the list is the parameter's id, so the two devices can be compared entry
        // by entry.
        for (int pid = 0; pid < globals.size(); ++pid)
            QCOMPARE(globals.at(pid)->getValue(), expected.at(pid)->getValue());
        // The maximum comes from the live report alone; the dump's own value for this parameter
        // was its default plus one step.
        QCOMPARE(late->getValue(), late->getMax());
        QCOMPARE(labels.at(0)->getValue().toString(), QStringLiteral("Kick"));
        QCOMPARE(labels.at(1)->getValue().toString(), QStringLiteral("Toms"));
    }

    // A connection that ends while its reports wait: the mixer is offline at
    // once, and they go on landing a slice at a time (not in the turn of the
    // drop), in their order with the end of syncing; what is left when a new
    // connection begins lands first, so nothing of the old connection lands
    // once a new one has begun (its end of syncing would tell the new one
    // synchronised before its own dump). A mixer deleted meanwhile takes its
    // reports with it.
    void reportsOfAnEndedConnectionLandBeforeTheNext_data()
    {
        QTest::addColumn<bool>("reconnectAtOnce");
        QTest::newRow("landed before the reconnect") << false;
        QTest::newRow("reconnected while they wait") << true;
    }

    void reportsOfAnEndedConnectionLandBeforeTheNext()
    {
        QFETCH(bool, reconnectAtOnce);
        // A found mixer, as connections are made to.
        BonjourRecord record(QStringLiteral("Hollins•Stage"), QHostAddress(QStringLiteral("10.1.2.3")), 50001);
        DevicePtr device(OrvDeviceFactory::singleton()->standardDeviceFromRecord(&record));
        QVERIFY(device && device->parameterModel());
        const QList<Parameter *> globals = device->parameterModel()->globalParameterList();
        ParameterBatch dump;
        for (Parameter *p : globals)
            dump.words.append({ ORV_TARGET_GLOBAL, p->getPid(), p->getBytes(true) + 1 });
        // The first value's listener uses up a whole slice.
        QObject::connect(globals.first(), &Parameter::valueChanged, device.get(), [] {
            // Staying here beyond the slice's time means that the first value already ends the
            // slice, so the rest of the dump is sure to be waiting when the connection drops.
            QElapsedTimer spent;
            spent.start();
            while (spent.elapsed() <= Device::reportSliceMs) {
            }
        });

        device->setOnline(true);
        device->syncingDidChange(true);
        device->update_parameters(dump);
        device->syncingDidChange(false);
        QVERIFY(device->hasPendingReports());
        // Going offline neither drops nor hurries the waiting reports: the state changes at once
        // and the queue stays as it is.
        device->setOnline(false);
        QVERIFY(!device->isOnline());
        QVERIFY(device->hasPendingReports());
        // In the reconnect case no event runs between the drop and the new connection, so
        // setOnline(true) itself has to apply what is left. In the other case the event loop works
        // it off while the device is offline.
        if (reconnectAtOnce)
            device->setOnline(true); // a new connection begins
        else
            QTRY_VERIFY_WITH_TIMEOUT(!device->hasPendingReports(), 10000);
        QVERIFY(!device->hasPendingReports());
        // The last value of the dump has arrived, so nothing before it was left out. Raw words are
        // compared here, the way the dump was written.
        QCOMPARE(globals.last()->getBytes(), globals.last()->getBytes(true) + 1);
        QVERIFY(!device->isSyncing());
        // The old end of syncing has been applied by now, but it counts for no connection: in one
        // row the device is offline, in the other the new connection has yet to receive its own
        // state.
        QVERIFY(!device->isSynchronised());

        // The next connection, and its dump under way.
        device->setOnline(true);
        device->syncingDidChange(true);
        // Gives any report left from the old connection a chance to run. A late end of syncing
        // would show here as a device that is no longer syncing.
        QCoreApplication::processEvents();
        QVERIFY(device->isSyncing());
        QVERIFY(!device->isSynchronised());

        ParameterBatch defaults;
        for (Parameter *p : globals)
            defaults.words.append({ ORV_TARGET_GLOBAL, p->getPid(), p->getBytes(true) });
        // Sends every value back to its default. The first parameter changes again, its listener
        // uses up the slice once more, and the rest is left waiting for the deletion below.
        device->update_parameters(defaults);
        QVERIFY(device->hasPendingReports());
        // The device is deleted with reports still queued. Processing events afterwards would run
        // a slice that had outlived it, so nothing may be left that refers to the device.
        device.reset();
        QCoreApplication::processEvents();
    }

    void listMoves()
    {
        BonjourRecord original(QStringLiteral("Hollins•Stage"), QHostAddress(QStringLiteral("10.0.0.1")), 50001);
        OrvDevice device(false, &original);
        // The same object is changed in place and returned, so pointers and connections to it stay
        // valid when a mixer moves between the lists.
        QCOMPARE(OrvDevice::wireless2wired(&device), &device);
        QVERIFY(device.isWired());

        BonjourRecord moved(QStringLiteral("Other•Name"), QHostAddress(QStringLiteral("10.0.0.2")), 50002);
        // Address and port come from the new record, but the device keeps its own name;
        // "Other•Name" must not replace it.
        QCOMPARE(OrvDevice::wired2wireless(&device, &moved), &device);
        QVERIFY(!device.isWired());
        QCOMPARE(device.record()->name, original.name);
        QCOMPARE(device.record()->address, moved.address);
        QCOMPARE(device.record()->port, moved.port);

        OrvDevice::wireless2wired(&device);
        // Without a record only the wired state changes, and the last known address stays.
        OrvDevice::wired2wireless(&device, nullptr);
        QVERIFY(!device.isWired());
        QCOMPARE(device.record()->address, moved.address);

        OrvDevice from;
        from.setPreviousModel(TolvanEnums::CORVANE_MODEL_CALDER);
        // The result is the first argument, which takes over the previous model of the second one.
        QCOMPARE(OrvDevice::deviceFromDevice(&device, &from), &device);
        QCOMPARE(device.getPreviousModel(), TolvanEnums::CORVANE_MODEL_CALDER);
    }

    void images()
    {
        OrvDevice device;
        const QString plain = QStringLiteral("qrc:/images/running_man.png");
        const QString greyed = QStringLiteral("qrc:/images/running_man_disabled.png");
        // A generic device has one plain and one greyed picture, which serve for every size and
        // docking state.
        QCOMPARE(device.image(), plain);
        QCOMPARE(device.largeImage(), plain);
        QCOMPARE(device.halfDockedImage(), plain);
        QCOMPARE(device.largeHalfDockedImage(), plain);
        QCOMPARE(device.greyedImage(), greyed);
        QCOMPARE(device.largeGreyedImage(), greyed);
        QCOMPARE(device.greyedHalfDockedImage(), greyed);
        QCOMPARE(device.largeGreyedHalfDockedImage(), greyed);
    }

    void modelNameFollowsTheCatalogue()
    {
        DevicePtr device = hollins();
        // Ties the default device of the factory to the model that the helper is named after,
        // which other tests rely on.
        QCOMPARE(device->modelName(), QStringLiteral("Hollins"));
    }

    void destructionReleasesOwnedObjects()
    {
        OrvDevice *device = OrvDeviceFactory::singleton()->standardDeviceForModel(
            TolvanEnums::CORVANE_MODEL_CALDER, QStringLiteral("x"));
        // A QPointer becomes null when its object is deleted, so it can tell afterwards whether an
        // object still exists; a raw pointer could not.
        QPointer<Show> show = new Show;
        // The same show is set as current and as pushed, so neither of the two roles may lead the
        // device to delete it.
        device->setCurrentShow(show);
        device->setPushedShow(show);
        const QList<QPointer<QObject>> owned {
            device->parameterModel(), device->fxParameterModel(), device->presenter(),
            device->readoutViewModel(), device->channelModel(), device->ipSettings(),
            device->channelLinker(), device->rtaManager(), device->musicInterface(),
            device->multitrackInterface()
        };
        // All of them must exist first, or a null pointer would later pass for an object that was
        // released.
        for (const QPointer<QObject> &object : owned)
            QVERIFY(object);
        delete device;
        // Objects released with deleteLater go away only when their deferred delete event is
        // handled. No event loop is running here, so these events are sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QPointer<QObject> &object : owned)
            QVERIFY(!object);
        // The shows are not the device's.
        QVERIFY(show);
        // The test made the show and has to delete it, since the device does not.
        delete show;
    }
};

// Gives the tests an application object without a GUI, which the queued signals and the sliced
// reports need for their events.
QTEST_GUILESS_MAIN(tst_OrvDevice)
#include "tst_orvdevice.moc"
