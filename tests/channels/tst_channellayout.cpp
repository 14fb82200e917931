// The mixer view's strip layout on offline model-11 and model-12 mixers: the
// strips of each master kind, masters mode, view groups, members-only and the
// access filter, the rebuilds after an assignment, a link, a limit and a
// snapshot load, and the order of the change signals.

#include "AccessLimits.h"
#include "ChannelLayout.h"
#include "ChannelLinker.h"
#include "ChannelServices.h"
#include "ChannelTestKit.h"
#include "OrvDevicePresenter.h"
#include "TestHome.h"

#include <QSignalBlocker>

#include <optional>

using namespace ChannelTestKit;
using E = OrvEnums;
using Setter = ParameterEnums::SPECIAL_SETTER;

namespace {

// Every change signal of a layout, by name, in emission order.
class SignalLog : public QObject
{
public:
    // The log is the context object of each connection, so Qt drops them when a test's log goes
    // out of scope while the layout lives on.
    explicit SignalLog(ChannelLayout *layout)
    {
        // A factory for slots: each call returns a lambda that appends one fixed name. Capturing
        // the bare pointer is fine because the names passed in are string literals.
        auto record = [this](const char *name) { return [this, name] { names << QString::fromLatin1(name); }; };
        connect(layout, &ChannelLayout::currentLayoutChanged, this, record("layout"));
        connect(layout, &ChannelLayout::isMastersModeChanged, this, record("mastersMode"));
        connect(layout, &ChannelLayout::isAllViewGroupsModeChanged, this, record("allViewGroups"));
        connect(layout, &ChannelLayout::isAllMastersChanged, this, record("allMasters"));
        connect(layout, &ChannelLayout::isMembersOnlyModeChanged, this, record("membersOnly"));
        connect(layout, &ChannelLayout::masterChannelCountChanged, this, record("masterCount"));
        connect(layout, &ChannelLayout::selectedViewGroupsChanged, this, record("viewGroups"));
        connect(layout, &ChannelLayout::selectedMastersChanged, this, record("masters"));
    }
    QStringList names;
};

// Builds the strips expected from a full channel list: unlinked channels and left sides stay, in
// their given order. With inputs 0 and 1 linked, only 0 remains of the pair.
QList<Channel *> withoutRightOfLinked(const QList<Channel *> &channels)
{
    QList<Channel *> result;
    for (Channel *c : channels) {
        if (!c->isLinked() || c->isLeftChannel())
            result << c;
    }
    return result;
}

// Turns each channel into "type.instance.side", so that a failed comparison prints readable text
// instead of pointers.
QStringList namesOf(const QList<Channel *> &channels)
{
    QStringList names;
    for (Channel *c : channels)
        names << QStringLiteral("%1.%2.%3").arg(int(c->getType())).arg(c->getInstance()).arg(int(c->getSide()));
    return names;
}

// The master must be one the input can be assigned to. A failed QVERIFY2 returns only from this
// helper; the calling test is marked as failed but runs on.
void assign(Channel *input, Channel *master, bool on)
{
    Parameter *p = input->assignParameterForMasterChannel(master);
    QVERIFY2(p, qPrintable(input->defaultName()));
    p->setValue(on, Setter::SETTER_USER);
}

} // namespace

// What holds the layout while values change in bulk.
enum class Held { ByLayoutHolds, ByBulkChange, BySnapshotLoad };
// Lets Held travel through QVariant, which addColumn and QFETCH need. The macro must stand at
// global scope.
Q_DECLARE_METATYPE(Held)

class tst_ChannelLayout : public QObject
{
    Q_OBJECT

    TestHome m_home;
    DevicePtr m_device;

    OrvDeviceChannelModel *channels() const { return m_device->channelModel(); }
    // The layout belongs to the current device's presenter. It is looked up on each call, because
    // a stored pointer would dangle once cleanup destroys the device.
    ChannelLayout *layout() const { return m_device->presenter()->getChannelLayout(); }
    Channel *channel(E::OrvChannel kind, int instance) const
    {
        return channels()->getChannel(kind, instance, Channel::ALWAYS_LINKED_NO);
    }
    // Reads the model from the global data table, so it can serve each test function whatever
    // columns that function has itself.
    void useModel()
    {
        QFETCH_GLOBAL(int, model);
        m_device = deviceFor(model);
        QVERIFY(m_device);
        QVERIFY(layout());
    }

private slots:
    // Data on initTestCase is global: every test function runs once per model for each of its own
    // rows. The three rows of modesExcludeEachOther thus make six runs.
    void initTestCase_data()
    {
        QTest::addColumn<int>("model");
        QTest::newRow("model 11") << 11;
        QTest::newRow("model 12") << 12;
    }
    void initTestCase()
    {
        // Reads the member at call time, so the one registration follows the device as init and
        // cleanup replace it.
        ChannelServices::setCurrentDeviceProvider([this] { return m_device.get(); });
    }
    void init() { useModel(); }
    void cleanup()
    {
        // Limits belong to a singleton rather than to the device, so destroying the device would
        // not clear them.
        AccessLimits::singleton()->turnAllOff();
        m_device.reset();
    }

    void newLayoutShowsEveryInput()
    {
        // The stereo return starts linked.
        QVERIFY(channel(E::ORVCHANNEL_IPADIN, 1)->isLinked());
        // The linked return makes this differ from the plain input list even on a new device: its
        // right side must be missing.
        QCOMPARE(layout()->getCurrentLayout(), withoutRightOfLinked(channels()->inputChannels()));
        QVERIFY(!layout()->getCurrentLayout().contains(channel(E::ORVCHANNEL_IPADIN, 1)));
        QVERIFY(layout()->getIsAllViewGroupsMode());
        QVERIFY(layout()->getIsAllMasters());
        QVERIFY(!layout()->getIsMastersMode());
        QVERIFY(!layout()->getIsMembersOnlyMode());
        // The count takes in both sides of a pair and is filled although masters mode is off.
        QCOMPARE(layout()->getMasterChannelCount(), channels()->masterChannels().size());
        QCOMPARE(layout()->getCurrentLayoutAsObjects().size(), layout()->getChannelCount());
    }

    void navigationStopsAtTheEdges()
    {
        const QList<Channel *> strips = layout()->getCurrentLayout();
        // At least three strips are needed, so that the first, the second and the last are
        // different channels.
        QVERIFY(strips.size() > 2);
        QCOMPARE(layout()->previousChannelInCurrentLayout(strips.first()), strips.first());
        QCOMPARE(layout()->nextChannelInCurrentLayout(strips.last()), strips.last());
        QCOMPARE(layout()->nextChannelInCurrentLayout(strips.at(0)), strips.at(1));
        QCOMPARE(layout()->previousChannelInCurrentLayout(strips.at(1)), strips.at(0));
        // Main out is not among the input strips. Asking for its neighbour hands back the same
        // channel instead of null or the first strip.
        Channel *absent = channels()->mainout();
        QCOMPARE(layout()->nextChannelInCurrentLayout(absent), absent);
        // The size is the first index past the end and must give null. The cast is there because
        // QCOMPARE wants the same type on both sides.
        QCOMPARE(layout()->channelAtIndex(strips.size()), static_cast<Channel *>(nullptr));
    }

    // A link through the linker rebuilds the layout: the pair shows once, as
    // its left channel, while the masters count keeps both sides.
    void linkedPairShowsOnce()
    {
        Channel *right = channel(E::ORVCHANNEL_INPUT, 1);
        const int strips = layout()->getChannelCount();
        SignalLog log(layout());
        // The linker is given the right side, yet the left one is the strip that stays, so the
        // count falls by exactly one.
        m_device->channelLinker()->linkChannel(right);
        QVERIFY(right->isLinked());
        QVERIFY(!layout()->getCurrentLayout().contains(right));
        QVERIFY(layout()->getCurrentLayout().contains(channel(E::ORVCHANNEL_INPUT, 0)));
        QCOMPARE(layout()->getChannelCount(), strips - 1);
        QVERIFY(log.names.contains(QLatin1String("layout")));

        Channel *auxRight = channel(E::ORVCHANNEL_AUX, 1);
        const int masters = layout()->getMasterChannelCount();
        m_device->channelLinker()->linkChannel(auxRight);
        // Linking two auxes leaves this number alone, because it counts channels and not strips.
        QCOMPARE(layout()->getMasterChannelCount(), masters);
        layout()->setIsMastersMode(true);
        QVERIFY(!layout()->getCurrentLayout().contains(auxRight));
        // The same masters now take one strip less, since the linked aux pair is drawn once.
        QCOMPARE(layout()->getChannelCount(), masters - 1);
    }

    void viewGroupUnionInInputOrder()
    {
        Channel *group0 = channel(E::ORVCHANNEL_VIEWGROUP, 0);
        Channel *group2 = channel(E::ORVCHANNEL_VIEWGROUP, 2);
        QVERIFY(group0 && group2);
        const QList<Channel *> inputs = channels()->inputChannels();
        // The assignments are made out of order, and input 3 joins both groups. The expected list
        // therefore shows that strips follow input order and that a shared member appears once.
        assign(inputs.at(5), group2, true);
        assign(inputs.at(2), group0, true);
        assign(inputs.at(3), group2, true);
        assign(inputs.at(3), group0, true);
        assign(inputs.last(), group0, true);

        // The first toggle leaves the all-groups mode and selects group 2 alone; the second adds
        // group 0. The selection reads back as 0, 2 although it was made the other way round.
        layout()->toggleViewGroupAtIndex(2);
        layout()->toggleViewGroupAtIndex(0);
        QCOMPARE(layout()->getSelectedViewGroups(), (QList<int> { 0, 2 }));
        QVERIFY(!layout()->getIsAllViewGroupsMode());
        QCOMPARE(layout()->getCurrentLayout(), (QList<Channel *> { inputs.at(2), inputs.at(3), inputs.at(5), inputs.last() }));

        // An assignment switched off leaves the layout at once.
        assign(inputs.at(5), group2, false);
        // Input 5 was only in group 2, so it goes; input 3 stays through either group.
        QCOMPARE(layout()->getCurrentLayout(), (QList<Channel *> { inputs.at(2), inputs.at(3), inputs.last() }));

        // Deselecting the last group does not leave an empty layout but returns to the all-groups
        // mode.
        layout()->toggleViewGroupAtIndex(0);
        layout()->toggleViewGroupAtIndex(2);
        QVERIFY(layout()->getIsAllViewGroupsMode());
        QCOMPARE(layout()->getCurrentLayout(), withoutRightOfLinked(inputs));
    }

    void viewGroupsWithoutMembersAreEmpty()
    {
        // An empty group is still a selection: it gives no strips and does not fall back to
        // showing every input.
        layout()->setSingleSelectedViewGroup(1);
        QCOMPARE(layout()->getSelectedViewGroups(), QList<int> { 1 });
        QVERIFY(!layout()->getIsAllViewGroupsMode());
        QCOMPARE(layout()->getChannelCount(), 0);
    }

    void modesExcludeEachOther_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("allViewGroups");
        QTest::addColumn<bool>("membersOnly");
        // The trailing underscore avoids Qt's "signals" macro, which would otherwise replace the
        // name.
        QTest::addColumn<QStringList>("signals_");
        // The lists pin the exact order, repeats included. One call rebuilds in two rounds, so
        // "layout" and "masterCount" each come twice; merging the rounds would change these rows.
        QTest::newRow("members-only on") << "membersOn" << false << true
            << QStringList { "membersOnly", "allViewGroups", "layout", "masterCount", "viewGroups",
                             "viewGroups", "layout", "masterCount", "viewGroups" };
        // The mode that was set announces itself first, and members-only is switched off after it
        // as a consequence.
        QTest::newRow("all view groups on again") << "allOn" << true << false
            << QStringList { "allViewGroups", "viewGroups", "membersOnly", "viewGroups", "layout", "masterCount",
                             "viewGroups", "layout", "masterCount", "viewGroups" };
        // Members-only was already off, so its signal is absent; only modes that really change are
        // announced.
        QTest::newRow("single view group") << "single" << false << false
            << QStringList { "allViewGroups", "layout", "masterCount", "viewGroups", "layout", "masterCount",
                             "viewGroups" };
    }
    void modesExcludeEachOther()
    {
        QFETCH(QString, action);
        QFETCH(bool, allViewGroups);
        QFETCH(bool, membersOnly);
        QFETCH(QStringList, signals_);
        if (action == QLatin1String("allOn"))
            layout()->setIsMembersOnlyMode(true);
        // The log starts after the "allOn" preparation, so the signals of switching members-only
        // on are not counted. The other two actions start from a new layout with all view groups
        // on.
        SignalLog log(layout());
        if (action == QLatin1String("membersOn"))
            layout()->setIsMembersOnlyMode(true);
        else if (action == QLatin1String("allOn"))
            layout()->setIsAllViewGroupsMode(true);
        else
            layout()->setSingleSelectedViewGroup(0);
        QCOMPARE(layout()->getIsAllViewGroupsMode(), allViewGroups);
        QCOMPARE(layout()->getIsMembersOnlyMode(), membersOnly);
        QCOMPARE(log.names, signals_);
    }

    // Members-only follows the presenter's master: a change of master
    // recomputes membership before the layout is swapped.
    void membersOnlyFollowsTheMaster()
    {
        Channel *aux0 = channel(E::ORVCHANNEL_AUX, 0);
        Channel *aux1 = channel(E::ORVCHANNEL_AUX, 1);
        Channel *input3 = channel(E::ORVCHANNEL_INPUT, 3);
        Channel *input4 = channel(E::ORVCHANNEL_INPUT, 4);
        // All sends to both auxes go to minimum first, so that membership rests only on the two
        // sends raised below. An input without a send to an aux is skipped.
        for (Channel *input : channels()->inputChannels()) {
            if (Parameter *send = input->sendFaderParameterForMasterChannel(aux0))
                send->setValue(send->getMin(), Setter::SETTER_USER);
            if (Parameter *send = input->sendFaderParameterForMasterChannel(aux1))
                send->setValue(send->getMin(), Setter::SETTER_USER);
        }
        // Input 3 feeds only the first aux and input 4 only the second, so the two must swap
        // places when the master changes.
        input3->sendFaderParameterForMasterChannel(aux0)->setValue(input3->sendFaderParameterForMasterChannel(aux0)->getMax(), Setter::SETTER_USER);
        input4->sendFaderParameterForMasterChannel(aux1)->setValue(input4->sendFaderParameterForMasterChannel(aux1)->getMax(), Setter::SETTER_USER);

        m_device->presenter()->setMasterChannel(aux0);
        layout()->setIsMembersOnlyMode(true);
        QVERIFY(layout()->getCurrentLayout().contains(input3));
        QVERIFY(!layout()->getCurrentLayout().contains(input4));
        // Nothing but the master is changed here. If the strips were swapped before membership was
        // recomputed, input 3 would still be shown.
        m_device->presenter()->setMasterChannel(aux1);
        QVERIFY(!layout()->getCurrentLayout().contains(input3));
        QVERIFY(layout()->getCurrentLayout().contains(input4));
    }

    void mastersModeSelections()
    {
        layout()->setIsMastersMode(true);
        QCOMPARE(layout()->getCurrentLayout(), withoutRightOfLinked(channels()->masterChannels()));

        // The first toggle turns "all masters" into Aux alone, and the second adds LR. Aux comes
        // first in the strips and in getSelectedMasters, while the integer form gives 0, 1.
        layout()->toggleMasterAtIndex(1); // Aux
        layout()->toggleMasterAtIndex(0); // LR
        QList<Channel *> expected = channels()->channelsFromType(E::ORVCHANNEL_AUX);
        expected << channels()->channelsFromType(E::ORVCHANNEL_MAINOUT);
        QCOMPARE(namesOf(layout()->getCurrentLayout()), namesOf(expected));
        QCOMPARE(layout()->getSelectedMastersAsInts(), (QList<int> { 0, 1 }));
        QCOMPARE(layout()->getSelectedMasters(), (QList<E::OrvChannel> { E::ORVCHANNEL_AUX, E::ORVCHANNEL_MAINOUT }));
        QVERIFY(!layout()->getIsAllMasters());

        // Replaces the whole selection, so Aux and LR go and only the VCAs remain.
        layout()->setSingleSelectedMaster(4); // VCA
        QCOMPARE(layout()->getCurrentLayout(), channels()->channelsFromType(E::ORVCHANNEL_VCA));

        // All masters is already off, so the VCA selection survives this call. The toggle then
        // removes it, and the emptied selection falls back to all masters.
        layout()->setIsAllMasters(false);
        layout()->toggleMasterAtIndex(4);
        QVERIFY(layout()->getIsAllMasters());
        QCOMPARE(layout()->getChannelCount(), channels()->masterChannels().size());

        // Switching "all" off directly, unlike toggling the last kind away, leaves nothing
        // selected: no strips and a count of zero.
        layout()->setIsAllMasters(false);
        QCOMPARE(layout()->getChannelCount(), 0);
        QCOMPARE(layout()->getMasterChannelCount(), 0);
    }

    void toggleMasterSignals()
    {
        SignalLog log(layout());
        layout()->toggleMasterAtIndex(2);
        // Masters mode is off here, but the selection still announces itself. "masterCount" comes
        // once before and once after "layout".
        QCOMPARE(log.names, (QStringList { "allMasters", "masterCount", "layout", "masterCount", "masters" }));
        log.names.clear();
        layout()->toggleMasterAtIndex(2);
        // The second toggle empties the selection and returns to all masters, which adds a
        // "masters" signal right after "allMasters".
        QCOMPARE(log.names, (QStringList { "allMasters", "masters", "masterCount", "layout", "masterCount", "masters" }));
    }

    void groupMastersShowTheirMembers_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("subgroup") << int(E::ORVCHANNEL_SUBGROUP);
        QTest::newRow("VCA") << int(E::ORVCHANNEL_VCA);
    }
    void groupMastersShowTheirMembers()
    {
        QFETCH(int, kind);
        Channel *master = channel(E::OrvChannel(kind), 0);
        // Not each model need have this kind. The row is then skipped, and the other rows still
        // run.
        if (!master || !master->isValid())
            QSKIP("the model has none");
        Channel *input7 = channel(E::ORVCHANNEL_INPUT, 7);
        Channel *input2 = channel(E::ORVCHANNEL_INPUT, 2);
        // Input 7 is assigned before input 2, but the strips must come out as 2, 7.
        assign(input7, master, true);
        assign(input2, master, true);
        // Choosing a group master is enough to narrow the layout to its members; no view group and
        // no members-only mode is set.
        m_device->presenter()->setMasterChannel(master);
        QCOMPARE(layout()->getCurrentLayout(), (QList<Channel *> { input2, input7 }));
        SignalLog log(layout());
        assign(input7, master, false);
        QCOMPARE(layout()->getCurrentLayout(), QList<Channel *> { input2 });
        // One unassignment passes through both the master update and the view group update, so
        // "layout" comes twice, followed by "masters" in the first round and "viewGroups" in the
        // second.
        QCOMPARE(log.names, (QStringList { "masterCount", "layout", "masterCount", "masters", "layout",
                                           "masterCount", "viewGroups" }));
    }

    void limitsHideChannels()
    {
        Channel *aux0 = channel(E::ORVCHANNEL_AUX, 0);
        layout()->setIsMastersMode(true);
        // No master pair is linked on a new device, so strips and masters are equal in number and
        // both must fall to this value less one.
        const int masters = layout()->getChannelCount();
        SignalLog log(layout());
        AccessLimits::singleton()->aux(0)->setEnabled(true);
        QVERIFY(!layout()->getCurrentLayout().contains(aux0));
        QCOMPARE(layout()->getChannelCount(), masters - 1);
        QCOMPARE(layout()->getMasterChannelCount(), masters - 1);
        // Only the last two signals are pinned: the count must be announced after the layout it
        // belongs to.
        QCOMPARE(log.names.last(), QStringLiteral("masterCount"));
        QCOMPARE(log.names.at(log.names.size() - 2), QStringLiteral("layout"));

        // The "Masters" limit ends masters mode.
        AccessLimits::singleton()->mastersView()->setEnabled(true);
        QVERIFY(!layout()->getIsMastersMode());
        QCOMPARE(layout()->getCurrentLayout(), withoutRightOfLinked(channels()->inputChannels()));
        // Lifting the limit does not bring masters mode back; it has to be switched on again.
        AccessLimits::singleton()->mastersView()->setEnabled(false);
        QVERIFY(!layout()->getIsMastersMode());
    }

    // A loaded snapshot replaces values without their signals reaching the
    // layout; the load's end rebuilds every list.
    void snapshotLoadRebuilds()
    {
        Channel *group = channel(E::ORVCHANNEL_VIEWGROUP, 1);
        Channel *input6 = channel(E::ORVCHANNEL_INPUT, 6);
        Channel *input1 = channel(E::ORVCHANNEL_INPUT, 1);
        // Group 1 has no members yet, so any strip that appears later must come from the values
        // written below.
        layout()->setSingleSelectedViewGroup(1);
        QCOMPARE(layout()->getChannelCount(), 0);
        {
            Parameter *p = input6->assignParameterForMasterChannel(group);
            // The blocker silences the parameter until the end of the block, so the layout cannot
            // hear of the change. Without it the zero count checked below would not hold.
            QSignalBlocker block(p);
            p->setLocalValue(true, Setter::SETTER_RECALL);
        }
        {
            // Input 1 is the right side of the pair with input 0. Linking it must remove its strip
            // once the layout learns of it.
            Parameter *p = input1->linkParameter();
            QSignalBlocker block(p);
            p->setLocalValue(true, Setter::SETTER_RECALL);
        }
        // The values are already changed, but the layout still shows its old, empty list.
        QCOMPARE(layout()->getChannelCount(), 0);
        SignalLog log(layout());
        // Emitted by hand in place of a real load. The end signal must rebuild even though no
        // start signal came before it.
        emit m_device->snapshotLoadDidEnd();
        QCOMPARE(layout()->getCurrentLayout(), QList<Channel *> { input6 });
        QCOMPARE(log.names.last(), QStringLiteral("layout"));
        layout()->setIsAllViewGroupsMode(true);
        // Group 1 never held input 1, so the silent link can only be seen once all inputs are
        // shown.
        QVERIFY(!layout()->getCurrentLayout().contains(input1));
    }

    // Values copied in bulk under a hold: assignments and a link change
    // nothing until the last release, which brings the layout to what
    // each change at once would have given and announces it. The mixer
    // object's announced bulk change and a snapshot load hold its layout
    // the same way.
    void aHeldLayoutRebuildsOnceOnRelease_data()
    {
        QTest::addColumn<Held>("by");
        QTest::newRow("held by the layout's holds") << Held::ByLayoutHolds;
        QTest::newRow("held by the mixer's bulk change") << Held::ByBulkChange;
        QTest::newRow("held by a snapshot load") << Held::BySnapshotLoad;
    }
    void aHeldLayoutRebuildsOnceOnRelease()
    {
        QFETCH(Held, by);
        Channel *group = channel(E::ORVCHANNEL_VIEWGROUP, 1);
        Channel *input3 = channel(E::ORVCHANNEL_INPUT, 3);
        Channel *input6 = channel(E::ORVCHANNEL_INPUT, 6);
        Channel *input7 = channel(E::ORVCHANNEL_INPUT, 7);
        layout()->setSingleSelectedViewGroup(1);
        QCOMPARE(layout()->getChannelCount(), 0);
        SignalLog log(layout());
        {
            // The optionals create the bulk objects only in the case that wants them and keep them
            // alive until this block closes. They are destroyed in reverse order, the inner one
            // first, and the end of the outer one releases the layout.
            std::optional<OrvDevice::BulkChange> outerBulk, innerBulk;
            if (by == Held::ByBulkChange) {
                outerBulk.emplace(m_device.get());
                innerBulk.emplace(m_device.get());
            } else if (by == Held::ByLayoutHolds) {
                // Holds are counted: two are taken, so the layout must wait for two releases.
                layout()->hold();
                layout()->hold();
            } else {
                emit m_device->snapshotLoadDidStart();
            }
            assign(input3, group, true);
            assign(input6, group, true);
            assign(input7, group, true);
            // Input 6 is the left side of the pair with input 7. The link comes after both were
            // assigned, so the rebuild has to combine group membership with the link.
            input6->linkParameter()->setValue(true, Setter::SETTER_USER);
            QVERIFY(input6->isLinked());
            // The model has changed already, as the link check shows, but the strips stay empty
            // while the hold lasts.
            QCOMPARE(layout()->getChannelCount(), 0);
            QVERIFY(!log.names.contains(QLatin1String("layout")));
            if (by == Held::BySnapshotLoad)
                emit m_device->snapshotLoadDidEnd();
            if (by == Held::ByLayoutHolds) {
                layout()->release();
                // One hold is still open after the first release, so nothing may be announced yet.
                QVERIFY(!log.names.contains(QLatin1String("layout")));
                layout()->release();
            }
        }
        // Three inputs were assigned but two strips remain: input 7 is now the hidden right side
        // of input 6.
        QCOMPARE(layout()->getCurrentLayout(), (QList<Channel *> { input3, input6 }));
        QVERIFY(log.names.contains(QLatin1String("layout")));
        // Released, each change shows at once again.
        const int announced = log.names.count(QLatin1String("layout"));
        assign(input3, group, false);
        QCOMPARE(layout()->getCurrentLayout(), QList<Channel *> { input6 });
        // Compares with the number taken just before, since the release has already logged
        // "layout" and a plain contains would pass without a new signal.
        QVERIFY(log.names.count(QLatin1String("layout")) > announced);
        input6->linkParameter()->setValue(false, Setter::SETTER_USER);
    }
};

// Creates a full GUI or widgets application, depending on the Qt modules linked, instead of a bare
// QCoreApplication.
QTEST_MAIN(tst_ChannelLayout)
#include "tst_channellayout.moc"
