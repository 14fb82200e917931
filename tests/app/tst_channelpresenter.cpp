// The channel view's presenter on offline model-11 and model-12 mixers: the
// channel map in desktop and tablet mode and under the access limits, the
// next available view, the corrections on a new channel or limit, and the
// swipes with their signals.

#include "AccessLimits.h"
#include "ChannelLayout.h"
#include "ChannelPresenter.h"
#include "ChannelServices.h"
#include "GlobalSettings.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceFactory.h"
#include "OrvDevicePresenter.h"
#include "TestHome.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using E = OrvEnums;
using CP = ChannelPresenter;

// The spies and the data columns carry this enum inside a QVariant, which needs the declaration.
// It has to stand at global scope, ahead of the first use of the type as a value or a column.
Q_DECLARE_METATYPE(ChannelPresenter::CHANNEL_VIEW_TYPE)

namespace {

// Turns the expected enumerators into plain ints, so that a data row can hold them in one list
// column and match them against what the other overload extracts from the presenter's map.
QList<int> ints(std::initializer_list<CP::CHANNEL_VIEW_TYPE> types)
{
    QList<int> list;
    for (CP::CHANNEL_VIEW_TYPE t : types)
        list << int(t);
    return list;
}

// Keeps the order of the presenter's list, so channelMap checks the sequence of the views as well
// as their presence.
QList<int> ints(const QVariantList &list)
{
    QList<int> result;
    for (const QVariant &v : list)
        result << v.toInt();
    return result;
}

// Matches the exact name, case included, and returns null when no limit has it. channelMap
// dereferences the result directly, so a name in its table must be one that allLimits() reports.
AccessLimit *limitNamed(const QString &name)
{
    for (AccessLimit *limit : AccessLimits::singleton()->allLimits()) {
        if (limit->name() == name)
            return limit;
    }
    return nullptr;
}

} // namespace

class tst_ChannelPresenter : public QObject
{
    Q_OBJECT

    TestHome m_home;
    // Holds a fresh mixer for each test. The helpers below and the device provider read it at the
    // moment of the call, so they follow a replacement made in the middle of a test.
    std::unique_ptr<OrvDevice> m_device;

    OrvDevicePresenter *mixer() const { return m_device->presenter(); }
    Channel *channel(E::OrvChannel kind, int instance) const
    {
        return m_device->channelModel()->getChannel(kind, instance, Channel::ALWAYS_LINKED_NO);
    }
    Channel *input(int i) const { return channel(E::ORVCHANNEL_INPUT, i); }

private slots:
    // Global data: every test function runs with each of its own rows once per model, so the 13
    // rows of channelMap make 26 runs.
    void initTestCase_data()
    {
        QTest::addColumn<int>("model");
        QTest::newRow("model 11") << 11;
        QTest::newRow("model 12") << 12;
    }
    void initTestCase()
    {
        qRegisterMetaType<ChannelPresenter::CHANNEL_VIEW_TYPE>();
        // Registered once for the whole run. The lambda captures this, not a device pointer, so
        // the reset in init() needs no new registration.
        ChannelServices::setCurrentDeviceProvider([this] { return m_device.get(); });
    }
    void init()
    {
        QFETCH_GLOBAL(int, model);
        // The settings object outlives a test, so a tablet row would otherwise leave its mode on
        // for the next one.
        GlobalSettings::singleton()->setTabletModeActive(0);
        m_device.reset(OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_model(model),
                                                                             QStringLiteral("Test")));
        QVERIFY(m_device && mixer());
    }
    void cleanup()
    {
        // The limits are shared by the whole process. QtTest calls cleanup() after a failed
        // comparison too, so a limit enabled by a failing row doesn't reach the next test.
        AccessLimits::singleton()->turnAllOff();
        m_device.reset();
    }

    void channelMap_data()
    {
        // An empty limit name means that no limit is enabled. The views are listed in the order
        // the map must return them, and an empty list also asks for CHANNEL_VIEW_NONE as the next
        // view.
        QTest::addColumn<int>("tablet");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("views");
        const int input = E::ORVCHANNEL_INPUT;
        QTest::newRow("input, desktop") << 0 << "" << input
            << ints({ CP::CHANNEL_VIEW_ROUTING, CP::CHANNEL_VIEW_SENDS, CP::CHANNEL_VIEW_EQUALIZER, CP::CHANNEL_VIEW_DYNAMICS });
        // Tablet mode drops the sends from the input's map and leaves the other three in the same
        // order.
        QTest::newRow("input, tablet") << 1 << "" << input
            << ints({ CP::CHANNEL_VIEW_ROUTING, CP::CHANNEL_VIEW_EQUALIZER, CP::CHANNEL_VIEW_DYNAMICS });
        // On an input this limit takes both routing and sends, two of the four desktop views.
        QTest::newRow("input, Input Routing") << 0 << "Input Routing" << input
            << ints({ CP::CHANNEL_VIEW_EQUALIZER, CP::CHANNEL_VIEW_DYNAMICS });
        QTest::newRow("stereo return") << 0 << "" << int(E::ORVCHANNEL_IPADIN)
            << ints({ CP::CHANNEL_VIEW_ROUTING, CP::CHANNEL_VIEW_SENDS, CP::CHANNEL_VIEW_EQUALIZER, CP::CHANNEL_VIEW_DYNAMICS });
        QTest::newRow("effects return") << 0 << "" << int(E::ORVCHANNEL_FXRETURN)
            << ints({ CP::CHANNEL_VIEW_ROUTING, CP::CHANNEL_VIEW_SENDS, CP::CHANNEL_VIEW_EQUALIZER });
        QTest::newRow("subgroup") << 0 << "" << int(E::ORVCHANNEL_SUBGROUP)
            << ints({ CP::CHANNEL_VIEW_ROUTING, CP::CHANNEL_VIEW_EQUALIZER, CP::CHANNEL_VIEW_DYNAMICS });
        QTest::newRow("subgroup, Input Routing") << 0 << "Input Routing" << int(E::ORVCHANNEL_SUBGROUP)
            << ints({ CP::CHANNEL_VIEW_EQUALIZER, CP::CHANNEL_VIEW_DYNAMICS });
        // The opposite cut to the row above: the equalizer and the dynamics go, and routing stays.
        QTest::newRow("subgroup, Master DSP") << 0 << "Master DSP" << int(E::ORVCHANNEL_SUBGROUP)
            << ints({ CP::CHANNEL_VIEW_ROUTING });
        QTest::newRow("VCA, Input Routing") << 0 << "Input Routing" << int(E::ORVCHANNEL_VCA) << QList<int>();
        QTest::newRow("main") << 0 << "" << int(E::ORVCHANNEL_MAINOUT)
            << ints({ CP::CHANNEL_VIEW_EQUALIZER, CP::CHANNEL_VIEW_GRAPHIC_EQUALIZER, CP::CHANNEL_VIEW_DYNAMICS,
                      CP::CHANNEL_VIEW_ROUTING });
        // The aux keeps its routing view under this limit, unlike the input and the subgroup. Its
        // routing also comes last instead of first.
        QTest::newRow("aux, Input Routing") << 0 << "Input Routing" << int(E::ORVCHANNEL_AUX)
            << ints({ CP::CHANNEL_VIEW_EQUALIZER, CP::CHANNEL_VIEW_GRAPHIC_EQUALIZER, CP::CHANNEL_VIEW_DYNAMICS,
                      CP::CHANNEL_VIEW_ROUTING });
        QTest::newRow("effects send") << 0 << "" << int(E::ORVCHANNEL_FXSEND) << ints({ CP::CHANNEL_VIEW_ROUTING });
        QTest::newRow("talkback") << 0 << "" << int(E::ORVCHANNEL_TALKBACK) << QList<int>();
    }
    void channelMap()
    {
        QFETCH(int, tablet);
        QFETCH(QString, limit);
        QFETCH(int, kind);
        QFETCH(QList<int>, views);
        ChannelPresenter presenter;
        // The spy starts before the two writes below, so it counts one rebuild for the tablet mode
        // and one more for a limit, 2 in the limited rows.
        QSignalSpy rebuilt(&presenter, &ChannelPresenter::channelMapChanged);
        GlobalSettings::singleton()->setTabletModeActive(tablet);
        if (!limit.isEmpty())
            limitNamed(limit)->setEnabled(true);
        // The settings signal every write, the same value included.
        QCOMPARE(rebuilt.count(), 1 + (limit.isEmpty() ? 0 : 1));
        QCOMPARE(ints(presenter.getChannelMapForChannel(channel(E::OrvChannel(kind), 0))), views);
        // A null channel is valid input and gives an empty map.
        QCOMPARE(presenter.getChannelMapForChannel(nullptr), QVariantList());
        if (views.isEmpty())
            QCOMPARE(presenter.nextAvailableTypeForChannel(channel(E::OrvChannel(kind), 0), false), CP::CHANNEL_VIEW_NONE);
    }

    void swipesUpAndDownWrap()
    {
        ChannelPresenter presenter;
        // An input in desktop mode has routing first and dynamics last, so the two swipes below
        // each start at one end of the list and must come out at the other.
        mixer()->setSelectedChannel(input(2));
        presenter.setCurrentChannelView(CP::CHANNEL_VIEW_DYNAMICS);
        QSignalSpy animate(&presenter, &ChannelPresenter::animateToNewType);
        presenter.didSwipeUp();
        // Done by hand because the first swipe only announced routing. Without it the second swipe
        // would still start from dynamics and wouldn't test the wrap.
        presenter.setCurrentChannelView(CP::CHANNEL_VIEW_ROUTING);
        presenter.didSwipeDown();
        QCOMPARE(animate.count(), 2);
        QCOMPARE(animate.at(0).at(0).value<CP::CHANNEL_VIEW_TYPE>(), CP::CHANNEL_VIEW_ROUTING);
        // The second argument gives the direction: true for up, false for down.
        QCOMPARE(animate.at(0).at(1).toBool(), true);
        QCOMPARE(animate.at(1).at(0).value<CP::CHANNEL_VIEW_TYPE>(), CP::CHANNEL_VIEW_DYNAMICS);
        QCOMPARE(animate.at(1).at(1).toBool(), false);
        // The presenter leaves the current view to the view's animation.
        QCOMPARE(presenter.currentChannelView(), CP::CHANNEL_VIEW_ROUTING);
    }

    void newChannelCorrectsTheView_data()
    {
        QTest::addColumn<CP::CHANNEL_VIEW_TYPE>("current");
        QTest::addColumn<int>("kind");
        QTest::addColumn<CP::CHANNEL_VIEW_TYPE>("after");
        QTest::addColumn<int>("signalled");
        // Sends is second in the input's list and absent from the main output's, where the graphic
        // equalizer is second.
        QTest::newRow("sends, then the main output") << CP::CHANNEL_VIEW_SENDS << int(E::ORVCHANNEL_MAINOUT)
                                                     << CP::CHANNEL_VIEW_GRAPHIC_EQUALIZER << 1;
        QTest::newRow("dynamics, then an effects send") << CP::CHANNEL_VIEW_DYNAMICS << int(E::ORVCHANNEL_FXSEND)
                                                        << CP::CHANNEL_VIEW_ROUTING << 1;
        // The new channel has this view too, so it stays and nothing is signalled.
        QTest::newRow("EQ, then another input") << CP::CHANNEL_VIEW_EQUALIZER << int(E::ORVCHANNEL_INPUT)
                                                << CP::CHANNEL_VIEW_EQUALIZER << 0;
    }
    void newChannelCorrectsTheView()
    {
        QFETCH(CP::CHANNEL_VIEW_TYPE, current);
        QFETCH(int, kind);
        QFETCH(CP::CHANNEL_VIEW_TYPE, after);
        QFETCH(int, signalled);
        ChannelPresenter presenter;
        mixer()->setSelectedChannel(input(1));
        // Set after the selection, because selecting a channel can itself correct the view, and
        // before the spy, so that this change isn't counted.
        presenter.setCurrentChannelView(current);
        QSignalSpy changed(&presenter, &ChannelPresenter::currentChannelViewChanged);
        // Asks for instance 5, wrapped to the number of channels of that kind: a single one gives
        // 5 % 1 = 0, four would give 5 % 4 = 1. qMax keeps the divisor above zero.
        mixer()->setSelectedChannel(channel(E::OrvChannel(kind), 5 % qMax(1, m_device->channelModel()->numberOfChannelsForType(E::OrvChannel(kind)))));
        QCOMPARE(presenter.currentChannelView(), after);
        QCOMPARE(changed.count(), signalled);
    }

    void limitRebuildsThenMoves_data()
    {
        QTest::addColumn<int>("tablet");
        QTest::addColumn<bool>("master");
        QTest::addColumn<CP::CHANNEL_VIEW_TYPE>("after");
        // The limit takes the equalizer away from an input. The view falls back to sends on the
        // desktop, but to routing in tablet mode, which has no sends.
        QTest::newRow("input, desktop") << 0 << false << CP::CHANNEL_VIEW_SENDS;
        QTest::newRow("input, tablet") << 1 << false << CP::CHANNEL_VIEW_ROUTING;
        QTest::newRow("master shown") << 0 << true << CP::CHANNEL_VIEW_EQUALIZER;
    }
    void limitRebuildsThenMoves()
    {
        QFETCH(int, tablet);
        QFETCH(bool, master);
        QFETCH(CP::CHANNEL_VIEW_TYPE, after);
        GlobalSettings::singleton()->setTabletModeActive(tablet);
        ChannelPresenter presenter;
        mixer()->setSelectedChannel(master ? channel(E::ORVCHANNEL_AUX, 0) : input(3));
        presenter.setCurrentChannelView(CP::CHANNEL_VIEW_EQUALIZER);
        // Both signals write into one list, which shows their relative order; two separate spies
        // would only give counts. The map has to be announced before the view moves.
        QStringList order;
        connect(&presenter, &ChannelPresenter::channelMapChanged, this, [&order] { order << "map"; });
        connect(&presenter, &ChannelPresenter::currentChannelViewChanged, this, [&order] { order << "view"; });
        AccessLimits::singleton()->inputDSP()->setEnabled(true);
        QCOMPARE(presenter.currentChannelView(), after);
        // With an aux shown the map is still rebuilt, but its equalizer isn't under the input
        // limit, so the view doesn't move.
        QCOMPARE(order, master ? QStringList { "map" } : (QStringList { "map", "view" }));
    }

    void swipesBetweenStrips_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("left");
        QTest::addColumn<int>("moveTo");   // index in the layout; -1: none
        QTest::newRow("left from the first input") << "first" << true << 1;
        QTest::newRow("right from the first input") << "first" << false << -1;
        QTest::newRow("left from the last strip") << "last" << true << -1;
        // Values below -1 count from the end: with 20 strips, -2 means index 18, the left
        // neighbour of the last strip.
        QTest::newRow("right from the last strip") << "last" << false << -2;
        QTest::newRow("on the master") << "master" << true << -1;
    }
    void swipesBetweenStrips()
    {
        QFETCH(QString, shown);
        QFETCH(bool, left);
        QFETCH(int, moveTo);
        ChannelPresenter presenter;
        const QList<Channel *> strips = mixer()->getChannelLayout()->getCurrentLayout();
        Channel *start = shown == QLatin1String("first") ? strips.first()
            : shown == QLatin1String("last")              ? strips.last()
                                                          : mixer()->getMasterChannel();
        mixer()->setSelectedChannel(start);
        QStringList order;
        Channel *target = nullptr;
        connect(&presenter, &ChannelPresenter::animateToNewChannel, this, [&](Channel *c, bool isLeft) {
            target = c;
            order << QStringLiteral("channel(%1)").arg(isLeft);
        });
        connect(&presenter, &ChannelPresenter::animateNoGo, this,
                [&](bool isLeft) { order << QStringLiteral("nogo(%1)").arg(isLeft); });
        if (left)
            presenter.didSwipeLeft();
        else
            presenter.didSwipeRight();
        const QString nogo = QStringLiteral("nogo(%1)").arg(left);
        if (moveTo == -1) {
            QCOMPARE(order, QStringList { nogo });
        } else {
            const int index = moveTo >= 0 ? moveTo : strips.size() + moveTo;
            // A swipe towards a neighbour emits both signals, the channel first and the no-go
            // after it. Without a neighbour only the no-go comes.
            QCOMPARE(order, (QStringList { QStringLiteral("channel(%1)").arg(left), nogo }));
            QCOMPARE(target, strips.at(index));
            // The swipe names its target but leaves the selection alone.
            QCOMPARE(mixer()->getSelectedChannel(), start);
        }
    }

    void followsTheCurrentMixer()
    {
        ChannelPresenter presenter;
        presenter.setCurrentChannelView(CP::CHANNEL_VIEW_SENDS);
        // The old mixer is moved out instead of destroyed, so that it can still change its
        // selection after the switch.
        std::unique_ptr<OrvDevice> old = std::move(m_device);
        m_device.reset(OrvDeviceFactory::singleton()->standardDeviceForModel(old->model(), QStringLiteral("Other")));
        emit ChannelServices::notifier()->currentDeviceChanged();
        // The old mixer no longer drives the view.
        old->presenter()->setSelectedChannel(channel(E::ORVCHANNEL_FXSEND, 0));
        QCOMPARE(presenter.currentChannelView(), CP::CHANNEL_VIEW_SENDS);
        mixer()->setSelectedChannel(channel(E::ORVCHANNEL_FXSEND, 0));
        // An effects send has no sends view, so the move to routing proves that the presenter now
        // listens to the new mixer.
        QCOMPARE(presenter.currentChannelView(), CP::CHANNEL_VIEW_ROUTING);
    }
};

QTEST_MAIN(tst_ChannelPresenter)
#include "tst_channelpresenter.moc"
