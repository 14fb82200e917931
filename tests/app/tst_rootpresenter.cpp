// The navigation state: the start view, the devices-visible signal, the
// access-limit fallbacks and the change signals of the plain flags.

#include "AccessLimit.h"
#include "AccessLimits.h"
#include "ChannelLayout.h"
#include "MixerManager.h"
#include "OrvDevice.h"
#include "OrvDevicePresenter.h"
#include "RootPresenter.h"
#include "TestHome.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Compares names exactly and returns the first match, or nullptr when no limit bears the name, so
// a test can check a name with QVERIFY before using the pointer.
AccessLimit* limit(const QString& name)
{
    for (AccessLimit* l : AccessLimits::singleton()->allLimits()) {
        if (l->name() == name)
            return l;
    }
    return nullptr;
}

} // namespace

// Each test builds its own RootPresenter on the stack, so navigation state starts fresh every
// time. The access limits and the current mixer live in singletons and outlast a test: cleanup()
// resets the limits, and the tests that need a mixer select one themselves before building the
// presenter.
class tst_RootPresenter : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;

private slots:
    void initTestCase()
    {
        // Held in a member so that it stays alive for all the tests, not just for this function.
        home = std::make_unique<TestHome>();
        QVERIFY(home->isValid());
    }
    // Qt Test runs this after every test function and every data row, failed ones included.
    // Without it a limit left on by one row would still be on for the next presenter.
    void cleanup() { AccessLimits::singleton()->turnAllOff(); }

    void startView_data()
    {
        QTest::addColumn<QString>("productType");
        QTest::addColumn<int>("view");
        QTest::newRow("desktop") << "debian" << int(RootPresenter::PRIMARY_VIEW_MIXERVIEW);
        QTest::newRow("embedded console") << "b2qt" << int(RootPresenter::PRIMARY_VIEW_CHANNELVIEW);
        // The product type is matched case-sensitively, so "B2QT" gets the same start view as
        // "debian".
        QTest::newRow("case matters") << "B2QT" << int(RootPresenter::PRIMARY_VIEW_MIXERVIEW);
    }
    void startView()
    {
        QFETCH(QString, productType);
        QFETCH(int, view);
        RootPresenter presenter(nullptr, productType);
        QCOMPARE(int(presenter.currentPrimaryView()), view);
        QCOMPARE(presenter.currentSlideover(), RootPresenter::SLIDEOVER_NONE);
    }

    void devicesViewThenSlideoverSignalsBoth()
    {
        RootPresenter presenter(nullptr, QStringLiteral("debian"));
        QSignalSpy devices(&presenter, &RootPresenter::isDevicesSlideoverVisibleChanged);
        QSignalSpy views(&presenter, &RootPresenter::currentPrimaryViewChanged);
        presenter.setCurrentPrimaryView(RootPresenter::PRIMARY_VIEW_DEVICES);
        // Setting the view it already has must not signal again, hence one entry in the views spy
        // after two calls.
        presenter.setCurrentPrimaryView(RootPresenter::PRIMARY_VIEW_DEVICES);
        QCOMPARE(views.count(), 1);
        presenter.setCurrentPrimaryView(RootPresenter::PRIMARY_VIEW_MIXERVIEW);
        presenter.setCurrentSlideover(RootPresenter::SLIDEOVER_DEVICES);
        presenter.setCurrentSlideover(RootPresenter::SLIDEOVER_SETUP);
        // The devices list can show as a view or as a slide-over, and both feed this one signal.
        // Entering the view gives true, the repeated call nothing, the mixer view false, the
        // devices slide-over true and the setup slide-over false: four signals.
        QCOMPARE(devices.count(), 4);
        const QList<bool> expected { true, false, true, false };
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(devices.at(i).first().toBool(), expected.at(i));
    }

    void overviewLimitReturnsToTheMixerView_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("after");
        QTest::newRow("from the overview") << int(RootPresenter::PRIMARY_VIEW_OVERVIEW) << int(RootPresenter::PRIMARY_VIEW_MIXERVIEW);
        QTest::newRow("elsewhere nothing") << int(RootPresenter::PRIMARY_VIEW_CHANNELVIEW) << int(RootPresenter::PRIMARY_VIEW_CHANNELVIEW);
    }
    void overviewLimitReturnsToTheMixerView()
    {
        QFETCH(int, view);
        QFETCH(int, after);
        RootPresenter presenter(nullptr, QStringLiteral("debian"));
        presenter.setCurrentPrimaryView(RootPresenter::PRIMARY_VIEW(view));
        QVERIFY(limit(QStringLiteral("Overview")));
        // The limit goes on after the presenter exists, so the presenter has to react to the
        // change; reading the limits at construction would not be enough.
        limit(QStringLiteral("Overview"))->setEnabled(true);
        QCOMPARE(int(presenter.currentPrimaryView()), after);
    }

    void channelViewStaysUntilAllFiveLimitsAreOn()
    {
        RootPresenter presenter(nullptr, QStringLiteral("debian"));
        presenter.setCurrentPrimaryView(RootPresenter::PRIMARY_VIEW_CHANNELVIEW);
        const QStringList names { "FX", "Input DSP", "Input Routing", "Master DSP", "Master Routing" };
        for (int i = 0; i < names.size(); ++i) {
            // The message carries the name because the loop would otherwise not show which limit
            // is absent.
            QVERIFY2(limit(names.at(i)), qPrintable(names.at(i)));
            limit(names.at(i))->setEnabled(true);
            // With five names, i from 0 to 3 still expects the channel view; only at i = 4, when
            // the last limit goes on, does the mixer view take over.
            const auto expected = i < names.size() - 1 ? RootPresenter::PRIMARY_VIEW_CHANNELVIEW : RootPresenter::PRIMARY_VIEW_MIXERVIEW;
            QCOMPARE(presenter.currentPrimaryView(), expected);
        }
    }

    void quickAccessLimitHidesThePanel()
    {
        RootPresenter presenter(nullptr, QStringLiteral("debian"));
        presenter.setQapVisible(true);
        limit(QStringLiteral("Quick Access"))->setEnabled(true);
        QCOMPARE(presenter.qapVisible(), false);
        // The fallback works one way: lifting the limit does not bring the panel back.
        limit(QStringLiteral("Quick Access"))->setEnabled(false);
        QCOMPARE(presenter.qapVisible(), false);
    }

    // The current mixer's presenter learns whether the mixer view shows with
    // no slide-over open, on every change of view, slide-over and mixer.
    void mixerPresenterFollowsTheView()
    {
        MixerManager::singleton()->setOfflineDeviceByModel(TolvanEnums::CORVANE_model(12), false);
        auto* device = qobject_cast<OrvDevice*>(MixerManager::singleton()->getCurrentDevice());
        QVERIFY(device && device->presenter());
        RootPresenter presenter(nullptr, QStringLiteral("debian"));
        // No setter has run yet, so the presenter must have told the current mixer during its own
        // construction.
        QVERIFY(device->presenter()->getViewIsMixerView());
        presenter.setCurrentSlideover(RootPresenter::SLIDEOVER_DEVICES);
        QVERIFY(!device->presenter()->getViewIsMixerView());
        presenter.setCurrentSlideover(RootPresenter::SLIDEOVER_NONE);
        QVERIFY(device->presenter()->getViewIsMixerView());
        presenter.setCurrentPrimaryView(RootPresenter::PRIMARY_VIEW_EFFECTS);
        QVERIFY(!device->presenter()->getViewIsMixerView());

        // A newly current mixer is told at once.
        MixerManager::singleton()->setOfflineDeviceByModel(TolvanEnums::CORVANE_model(11), false);
        auto* next = qobject_cast<OrvDevice*>(MixerManager::singleton()->getCurrentDevice());
        QVERIFY(next && next != device && next->presenter());
        // The effects view set above is still current, so the new mixer must be told false. The
        // view does not change here; only the mixer does.
        QVERIFY(!next->presenter()->getViewIsMixerView());
    }

    void channelViewEndsMastersMode()
    {
        MixerManager::singleton()->setOfflineDeviceByModel(TolvanEnums::CORVANE_model(12), false);
        auto* device = qobject_cast<OrvDevice*>(MixerManager::singleton()->getCurrentDevice());
        QVERIFY(device && device->presenter());
        ChannelLayout* layout = device->presenter()->getChannelLayout();
        RootPresenter presenter(nullptr, QStringLiteral("debian"));
        // Switched on after the presenter is built, so nothing done in its constructor can affect
        // the result. Opening a slide-over must leave the mode on; entering the channel view ends
        // it.
        layout->setIsMastersMode(true);
        presenter.setCurrentSlideover(RootPresenter::SLIDEOVER_SETUP);
        QVERIFY(layout->getIsMastersMode());
        presenter.setCurrentPrimaryView(RootPresenter::PRIMARY_VIEW_CHANNELVIEW);
        QVERIFY(!layout->getIsMastersMode());
    }

    void flagSettersSignal_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("emitted");
        // The "same value" rows rely on the defaults of a new presenter, false and 0. The three
        // visibility flags signal on every set, even without a change, while selectedFx signals
        // only when its value differs.
        QTest::newRow("qapVisible same value") << "qapVisible" << QVariant(false) << 1;
        QTest::newRow("quickAssignVisible same value") << "quickAssignVisible" << QVariant(false) << 1;
        QTest::newRow("connectedDevicesVisible same value") << "connectedDevicesVisible" << QVariant(false) << 1;
        QTest::newRow("selectedFx same value") << "selectedFx" << QVariant(0u) << 0;
        QTest::newRow("selectedFx new value") << "selectedFx" << QVariant(2u) << 1;
    }
    void flagSettersSignal()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        QFETCH(int, emitted);
        RootPresenter presenter(nullptr, QStringLiteral("debian"));
        const QMetaProperty meta = presenter.metaObject()->property(presenter.metaObject()->indexOfProperty(qPrintable(property)));
        QSignalSpy spy(&presenter, meta.notifySignal());
        // setProperty() returns false for a name that is not a declared property or a value that
        // cannot be converted, so a mistyped row fails here.
        QVERIFY(presenter.setProperty(qPrintable(property), value));
        QCOMPARE(spy.count(), emitted);
    }
};

// The class is declared in a .cpp file, so the moc output has to be included after it for its
// meta-object code to be compiled.
QTEST_MAIN(tst_RootPresenter)
#include "tst_rootpresenter.moc"
