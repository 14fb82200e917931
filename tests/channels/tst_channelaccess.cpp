/*
 * Checks which access limit governs a channel and which channels, masters and views stay reachable
 * once limits are on. The current-device provider is registered once, while init builds a new
 * device for each row; the static ChannelAccess queries about masters and inputs depend on that
 * provider. Limits live in a process-wide singleton, so cleanup must switch them off or one row
 * would leak into the next. Rows name limits by their display text, which is resolved to objects
 * before they are switched. Several tests repeat a query through the underscore-prefixed members
 * of a ChannelAccess object, which must agree with the static functions.
 */
#include "AccessLimits.h"
#include "ChannelAccess.h"
#include "ChannelServices.h"
#include "ChannelTestKit.h"
#include "TestHome.h"

#include <QtConcurrent>

using namespace ChannelTestKit;
using E = OrvEnums;

namespace {

// The kind arrives as an int because the data tables store it that way, and is cast back for the
// model. Instances count from zero: aux instance 2 is the channel governed by the limit "Aux 3".
Channel *channelOf(OrvDevice *device, int kind, int instance, int side = 0)
{
    return device->channelModel()->getChannel(E::OrvChannel(kind), instance, Channel::ALWAYS_LINKED(side));
}

// Scans all limits for an exact name match and gives nullptr if there is none. The callers
// dereference the result at once, so each name in a data row must match a limit exactly.
AccessLimit *limitNamed(const QString &name)
{
    for (AccessLimit *limit : AccessLimits::singleton()->allLimits()) {
        if (limit->name() == name)
            return limit;
    }
    return nullptr;
}

} // namespace

class tst_ChannelAccess : public QObject
{
    Q_OBJECT

    TestHome m_home;
    DevicePtr m_device;

private slots:
    void initTestCase()
    {
        // The lambda reads m_device at call time, so one registration serves every device that
        // init creates. It gives null after a reset, which withoutACurrentMixer relies on.
        ChannelServices::setCurrentDeviceProvider([this] { return m_device.get(); });
    }

    void init()
    {
        m_device = deviceFor(12);
    }

    // Qt Test runs this after each data row, including a failed one, so limits switched on before
    // a failing check do not reach the next row.
    void cleanup()
    {
        AccessLimits::singleton()->turnAllOff();
        m_device.reset();
    }

    // The two limit columns differ because ChannelAccess and Channel map limits separately. The
    // effects return has no limit here but "FX" on the channel itself; mute and view groups are
    // the other way round.
    void governingLimit_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("instance");
        QTest::addColumn<QString>("limit");        // here; empty: none
        QTest::addColumn<QString>("channelLimit"); // the channel's own
        QTest::newRow("effects send") << int(E::ORVCHANNEL_FXSEND) << 0 << "FX" << "FX";
        QTest::newRow("effects return") << int(E::ORVCHANNEL_FXRETURN) << 0 << "" << "FX";
        QTest::newRow("subgroup") << int(E::ORVCHANNEL_SUBGROUP) << 5 << "Subgroup 6" << "Subgroup 6";
        QTest::newRow("aux") << int(E::ORVCHANNEL_AUX) << 2 << "Aux 3" << "Aux 3";
        QTest::newRow("VCA") << int(E::ORVCHANNEL_VCA) << 0 << "VCA 1" << "VCA 1";
        QTest::newRow("matrix") << int(E::ORVCHANNEL_MATRIX) << 5 << "Matrix 6" << "Matrix 6";
        QTest::newRow("main") << int(E::ORVCHANNEL_MAINOUT) << 0 << "LR" << "LR";
        // Group kinds share one unnumbered limit: instance 3 maps to "Mute Groups", whereas aux
        // instance 2 gets its own "Aux 3".
        QTest::newRow("mute group") << int(E::ORVCHANNEL_MUTEGROUP) << 3 << "Mute Groups" << "";
        QTest::newRow("view group") << int(E::ORVCHANNEL_VIEWGROUP) << 0 << "View Groups" << "";
        QTest::newRow("input") << int(E::ORVCHANNEL_INPUT) << 0 << "" << "";
        QTest::newRow("talkback") << int(E::ORVCHANNEL_TALKBACK) << 0 << "" << "";
    }
    void governingLimit()
    {
        QFETCH(int, kind);
        QFETCH(int, instance);
        QFETCH(QString, limit);
        QFETCH(QString, channelLimit);
        Channel *channel = channelOf(m_device.get(), kind, instance);
        AccessLimit *here = ChannelAccess::getAccessLimitForChannel(channel);
        // A missing limit becomes a null QString, which compares equal to the empty string in the
        // table.
        QCOMPARE(here ? here->name() : QString(), limit);
        AccessLimit *own = channel->getAccessLimit();
        QCOMPARE(own ? own->name() : QString(), channelLimit);

        // Switching either limit on answers each question by its own mapping.
        QStringList names { limit, channelLimit };
        // Empty names must go before the lookup, since limitNamed has no limit to return for them.
        // The effects return row leaves just "FX"; the input row leaves nothing, so no limit is
        // switched on.
        names.removeAll(QString());
        names.removeDuplicates();
        for (const QString &name : names)
            limitNamed(name)->setEnabled(true);
        // With "FX" on, the effects return must still count as not limited here, while its own
        // isAccessLimited reports true.
        QCOMPARE(ChannelAccess::isChannelLimited(channel), !limit.isEmpty());
        QCOMPARE(ChannelAccess::isChannelNotLimited(channel), limit.isEmpty());
        QCOMPARE(channel->isAccessLimited(), !channelLimit.isEmpty());
    }

    // A null channel has no limit and counts as not limited, so the two predicates stay opposites
    // even without a channel.
    void nullChannel()
    {
        QCOMPARE(ChannelAccess::getAccessLimitForChannel(nullptr), nullptr);
        QVERIFY(!ChannelAccess::isChannelLimited(nullptr));
        QVERIFY(ChannelAccess::isChannelNotLimited(nullptr));
    }

    // A linked left channel is limited by its own limit or by the right one's. The right channel
    // answers only to its own limit in ChannelAccess, but Channel::isAccessLimited also lets a
    // linked left limit reach it.
    void leftThroughRight_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::addColumn<bool>("leftLimit");
        QTest::addColumn<bool>("rightLimit");
        QTest::addColumn<bool>("leftLimited");
        QTest::addColumn<bool>("rightLimited");
        QTest::addColumn<bool>("rightChannelLimited"); // Channel::isAccessLimited of the right one
        QTest::newRow("linked, right limit on") << true << false << true << true << true << true;
        // This row separates the two rules for the right channel: ChannelAccess says false,
        // Channel says true.
        QTest::newRow("linked, left limit on") << true << true << false << true << false << true;
        QTest::newRow("linked, both on") << true << true << true << true << true << true;
        QTest::newRow("linked, none") << true << false << false << false << false << false;
        QTest::newRow("unlinked, right limit on") << false << false << true << false << true << true;
        QTest::newRow("unlinked, left limit on") << false << true << false << true << false << false;
    }
    void leftThroughRight()
    {
        QFETCH(bool, linked);
        QFETCH(bool, leftLimit);
        QFETCH(bool, rightLimit);
        QFETCH(bool, leftLimited);
        QFETCH(bool, rightLimited);
        QFETCH(bool, rightChannelLimited);
        Channel *left = channelOf(m_device.get(), E::ORVCHANNEL_AUX, 0);
        Channel *right = channelOf(m_device.get(), E::ORVCHANNEL_AUX, 1);
        // The pair is linked through the left channel's parameter alone. The right one's is set to
        // false in every row, so the linked rows must work from the left flag.
        left->linkParameter()->setLocalValue(linked, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        right->linkParameter()->setLocalValue(false, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        AccessLimits::singleton()->aux(0)->setEnabled(leftLimit);
        AccessLimits::singleton()->aux(1)->setEnabled(rightLimit);
        QCOMPARE(ChannelAccess::isChannelLimited(left), leftLimited);
        QCOMPARE(ChannelAccess::isChannelLimited(right), rightLimited);
        QCOMPARE(right->isAccessLimited(), rightChannelLimited);

        ChannelAccess access;
        bool twin = false;
        // The call goes by name through the meta-object system, so renaming the method or changing
        // its argument type fails at run time, not at compile time.
        QVERIFY(QMetaObject::invokeMethod(&access, "_isChannelLimited", Q_RETURN_ARG(bool, twin),
                                          Q_ARG(Channel *, left)));
        QCOMPARE(twin, leftLimited);
        QCOMPARE(access._isChannelNotLimited(right), !rightLimited);
    }

    // The layout filters its strips on the thread pool with this predicate.
    void filterOnWorkerThreads()
    {
        AccessLimits::singleton()->fx()->setEnabled(true);
        // The limit sits on aux instance 3 and the link on instance 2, so instance 2 can drop out
        // only through its linked right side.
        AccessLimits::singleton()->aux(3)->setEnabled(true);
        channelOf(m_device.get(), E::ORVCHANNEL_AUX, 2)->linkParameter()->setLocalValue(
            true, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        const QList<Channel *> all = m_device->channelModel()->allChannels();
        QList<Channel *> expected;
        for (Channel *channel : all) {
            if (ChannelAccess::isChannelNotLimited(channel))
                expected << channel;
        }
        // blockingFiltered keeps the input order and returns only when the workers are done, so
        // the result can be compared element by element with the list built serially above.
        const QList<Channel *> filtered = QtConcurrent::blockingFiltered(all, &ChannelAccess::isChannelNotLimited);
        QCOMPARE(filtered, expected);
        // Fixed cases back up the comparison, which would also pass if both runs were wrong in the
        // same way. The effects return must survive although the "FX" limit is on.
        QVERIFY(!filtered.contains(channelOf(m_device.get(), E::ORVCHANNEL_AUX, 2)));
        QVERIFY(!filtered.contains(channelOf(m_device.get(), E::ORVCHANNEL_FXSEND, 0)));
        QVERIFY(filtered.contains(channelOf(m_device.get(), E::ORVCHANNEL_FXRETURN, 0)));
    }

    void masters_data()
    {
        QTest::addColumn<QStringList>("offLimits"); // every other limit is on; empty list: all off
        QTest::addColumn<bool>("allLimited");
        QTest::addColumn<bool>("moreThanOne");
        QTest::addColumn<int>("firstKind");
        QTest::addColumn<int>("firstInstance");
        QTest::newRow("nothing limited") << QStringList() << false << true << int(E::ORVCHANNEL_MAINOUT) << 0;
        QTest::newRow("one master left") << QStringList { "Aux 4" } << false << false << int(E::ORVCHANNEL_AUX) << 3;
        // Both Aux 4 and VCA 6 are free, and the aux must be found first.
        QTest::newRow("two masters left") << QStringList { "Aux 4", "VCA 6" } << false << true
                                          << int(E::ORVCHANNEL_AUX) << 3;
        // "Mic Preamps" governs no master; it only makes the list non-empty, so that all other
        // limits go on. The first master then falls back to main out 0 although it is limited.
        QTest::newRow("every master limited") << QStringList { "Mic Preamps" } << true << false
                                              << int(E::ORVCHANNEL_MAINOUT) << 0;
    }
    void masters()
    {
        QFETCH(QStringList, offLimits);
        QFETCH(bool, allLimited);
        QFETCH(bool, moreThanOne);
        QFETCH(int, firstKind);
        QFETCH(int, firstInstance);
        if (!offLimits.isEmpty()) {
            AccessLimits::singleton()->turnAllOn();
            for (const QString &name : offLimits)
                limitNamed(name)->setEnabled(false);
        }
        QCOMPARE(ChannelAccess::allMastersChannelsLimited(), allLimited);
        QCOMPARE(ChannelAccess::moreThanOneMasterAvailable(), moreThanOne);
        QCOMPARE(ChannelAccess::firstAvailableMasterChannel(), channelOf(m_device.get(), firstKind, firstInstance));
        // These two results are the same in each row: no combination of limits used here changes
        // them, and input 0 stays available even with nearly every limit on.
        QVERIFY(ChannelAccess::hasNormalAndHybridMasters());
        QCOMPARE(ChannelAccess::firstAvailableInputChannel(), m_device->channelModel()->input(0));

        ChannelAccess access;
        QCOMPARE(access._allMastersChannelsLimited(), allLimited);
        QCOMPARE(access._moreThanOneMasterAvailable(), moreThanOne);
        QCOMPARE(access._firstAvailableMasterChannel(), ChannelAccess::firstAvailableMasterChannel());
        QCOMPARE(access._firstAvailableInputChannel(), ChannelAccess::firstAvailableInputChannel());
    }

    // Without a device there is no main out to fall back on, so the first master is null here,
    // unlike in the "every master limited" row.
    void withoutACurrentMixer()
    {
        m_device.reset();
        QVERIFY(ChannelAccess::allMastersChannelsLimited());
        QVERIFY(!ChannelAccess::moreThanOneMasterAvailable());
        QCOMPARE(ChannelAccess::firstAvailableMasterChannel(), nullptr);
        QCOMPARE(ChannelAccess::firstAvailableInputChannel(), nullptr);
    }

    // A view group counts as limited only when all its limits are on together: routing, DSP and FX
    // for inputs, DSP and routing for masters. The partial rows must therefore give false.
    void views_data()
    {
        QTest::addColumn<QStringList>("on");
        QTest::addColumn<bool>("inputViews");
        QTest::addColumn<bool>("masterViews");
        QTest::newRow("none") << QStringList() << false << false;
        QTest::newRow("input processing and routing without FX")
            << QStringList { "Input Routing", "Input DSP" } << false << false;
        QTest::newRow("input views") << QStringList { "Input Routing", "Input DSP", "FX" } << true << false;
        QTest::newRow("master processing only") << QStringList { "Master DSP" } << false << false;
        QTest::newRow("master views") << QStringList { "Master DSP", "Master Routing" } << false << true;
    }
    void views()
    {
        QFETCH(QStringList, on);
        QFETCH(bool, inputViews);
        QFETCH(bool, masterViews);
        for (const QString &name : on)
            limitNamed(name)->setEnabled(true);
        QCOMPARE(ChannelAccess::allInputChannelViewsLimited(), inputViews);
        QCOMPARE(ChannelAccess::allMasterChannelViewsLimited(), masterViews);
        ChannelAccess access;
        QCOMPARE(access._allInputChannelViewsLimited(), inputViews);
        QCOMPARE(access._allMasterChannelViewsLimited(), masterViews);
    }
};

// Runs with a QCoreApplication and no GUI. The moc include below is needed because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(tst_ChannelAccess)
#include "tst_channelaccess.moc"
