// The first opening of every view and slide-over of the view registry,
// through the program's own start-up, on a model-12 mixer object connected
// to a simulated mixer whose state is not the defaults: the first input
// named, coloured and soloed, the mute group and the view group the
// configurations open on named, and a view group other than the first
// selected. Each view is opened once, in the tablet style and then in the
// desktop style, and what it draws at once shows that state; a view built
// before its mixer reached it would draw the defaults ("View A", an empty
// name). Any QML warning fails. Screenshots of each view go under the build
// folder.

#include "StartupHarness.h"
#include "GuiDriver.h"
#include "SimulatedMixerSession.h"
#include "FirstOpeningState.h"

#include "Channel.h"
#include "ChannelLayout.h"
#include "GlobalSettings.h"
#include "MixerManager.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceParameterModel.h"
#include "OrvDevicePresenter.h"
#include "Parameter.h"
#include "RootPresenter.h"
#include "SimulatedMixer.h"
#include "TestTimeout.h"

#include <QHash>
#include <QQmlComponent>
#include <QSet>
#include <QQmlExpression>

#include <cstring>
#include <memory>

class TestFirstOpening : public QObject, protected SimulatedMixerGuiTest
{
    Q_OBJECT

public:
    explicit TestFirstOpening(StartupHarness* harness)
        : SimulatedMixerGuiTest(harness)
    {
    }

private:
    // The mixer's state: the third view group selected, the first input and
    // the groups named.
    static constexpr int selectedViewGroup = FirstOpeningState::selectedViewGroup;
    static QString inputName() { return FirstOpeningState::inputName(); }
    static QString muteGroupName() { return FirstOpeningState::muteGroupName(); }
    static QString viewGroupName() { return FirstOpeningState::viewGroupName(); }

    // One row of the view registry.
    using View = GuiDriver::RegistryRow;
    QList<View> views;
    // The kinds each style opened, by style (desktop or not).
    QHash<bool, QSet<QString>> opened;

    static RootPresenter* root() { return RootPresenter::singleton(); }

    void useDesktopStyle(bool desktop)
    {
        GlobalSettings* settings = GlobalSettings::singleton();
        if ((settings->getTabletModeActive() == 0) == desktop)
            return;
        root()->setCurrentSlideover(RootPresenter::SLIDEOVER_NONE);
        settings->setTabletModeActive(desktop ? 0 : 1);
        QTRY_COMPARE(StartupHarness::windowValue(window(), QStringLiteral("isDesktop")).toBool(), desktop);
        QTRY_VERIFY(window()->width() >= window()->minimumWidth() && window()->height() >= window()->minimumHeight());
        QTRY_VERIFY(window()->contentItem()->size() == QSizeF(window()->size()));
        QVERIFY(gui.waitFor(desktop ? QStringLiteral("desktopNavigationBar") : QStringLiteral("navigationBar")));
    }

    // The texts drawn under root: of the visible items, the text they show.
    static QStringList drawnTexts(QQuickItem* root)
    {
        QStringList texts;
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (!item->isVisible() || item->opacity() <= 0)
                return;
            const QString text = item->property("text").toString();
            if (!text.isEmpty() && (item->inherits("QQuickText") || item->inherits("QQuickTextInput")))
                texts << text;
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        walk(root);
        return texts;
    }

    // The loader of a view kind in the style shown: the slide-over's content
    // in the tablet style, the desktop view or the primary view's loader.
    QObject* loaderOf(const View& view, bool desktop) const
    {
        QQuickItem* content = gui.content();
        if (!content)
            return nullptr;
        if (view.slideover != RootPresenter::SLIDEOVER_NONE && (!desktop || view.primaryView < 0)) {
            QQuickItem* panel = gui.find(view.kind + QStringLiteral("Slideover"), nullptr, false);
            return panel ? gui.find(QStringLiteral("slideoverContent"), panel, false) : nullptr;
        }
        if (view.desktopOnly)
            return gui.find(view.kind + QStringLiteral("DesktopView"), nullptr, false);
        static const QHash<QString, QString> ids { { QStringLiteral("overview"), QStringLiteral("overviewLoader") },
                                                   { QStringLiteral("mixer"), QStringLiteral("mixerViewLoader") },
                                                   { QStringLiteral("channel"), QStringLiteral("channelViewLoader") } };
        QQmlExpression loader(qmlContext(content), content, ids.value(view.kind));
        return loader.evaluate().value<QObject*>();
    }

    void expectNoWarnings(const QString& what)
    {
        const QStringList found = QmlWarningGate::instance().takeNew();
        QVERIFY2(found.isEmpty(), qPrintable(what + QStringLiteral(": ") + found.join(QStringLiteral(" | "))));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(startGui());
        views = gui.registryRows();
        QVERIFY(views.size() >= 10);

        QVERIFY(FirstOpeningState::connect(*this));
        QVERIFY(GuiDriver::waitAtRest(gui.waitFor(QStringLiteral("strip_1"))));
        expectNoWarnings(QStringLiteral("start-up"));
    }

    // Each view opened for the first time shows the mixer's state: what
    // checks names is a text it draws (key "text"), or what an item of that
    // objectName holds ("item.property").
    void firstOpening_data()
    {
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVariantMap>("checks");
        const auto row = [](bool desktop, const QString& kind, const QVariantMap& checks) {
            QTest::newRow(qPrintable((desktop ? QStringLiteral("desktop/") : QStringLiteral("tablet/")) + kind))
                << desktop << kind << checks;
        };
        const QString text = QStringLiteral("text");
        const QVariantMap devices { { text, QStringLiteral("Simulated") } };
        const QVariantMap effects { { text, QStringLiteral("FX1") } };
        // The current show's page shows the show (the library's), not the mixer's state.
        const QVariantMap shows;
        const QVariantMap patching { { text, QStringLiteral("24.0 dB") } };
        const QVariantMap setup { { QStringLiteral("settingSoloLocation.selection"), QStringLiteral("1") } };
        // The recorder's page shows the computer's recorder: nothing of the mixer's own.
        const QVariantMap recording;
        // The tablet style: every view and slide-over.
        row(false, QStringLiteral("overview"), { { text, inputName() } });
        row(false, QStringLiteral("mixer"), { { text, inputName() } });
        row(false, QStringLiteral("channel"), { { text, QStringLiteral("1.00 kHz") } });
        row(false, QStringLiteral("devices"), devices);
        row(false, QStringLiteral("effects"), effects);
        row(false, QStringLiteral("shows"), shows);
        row(false, QStringLiteral("patching"), patching);
        row(false, QStringLiteral("setup"), setup);
        row(false, QStringLiteral("recording"), recording);
        row(false, QStringLiteral("qap"), { { QStringLiteral("clearSoloButton.selected"), QStringLiteral("true") } });
        row(false, QStringLiteral("muteGroup"), { { QStringLiteral("groupTabs.selection"), QStringLiteral("0") },
                                                  { QStringLiteral("groupNameField.text"), muteGroupName() } });
        row(false, QStringLiteral("viewGroup"),
            { { QStringLiteral("groupTabs.selection"), QString::number(selectedViewGroup) },
              { QStringLiteral("groupNameField.text"), viewGroupName() } });
        row(false, QStringLiteral("quickAssign"), { { text, inputName() } });
        // The desktop style's own views, each in a loader of its own.
        row(true, QStringLiteral("devices"), devices);
        row(true, QStringLiteral("effects"), effects);
        row(true, QStringLiteral("shows"), shows);
        row(true, QStringLiteral("patching"), patching);
        row(true, QStringLiteral("setup"), setup);
        row(true, QStringLiteral("recording"), recording);
    }
    void firstOpening()
    {
        QFETCH(bool, desktop);
        QFETCH(QString, kind);
        QFETCH(QVariantMap, checks);
        useDesktopStyle(desktop);
        if (QTest::currentTestFailed())
            return;
        const auto it = std::find_if(views.cbegin(), views.cend(), [&](const View& v) { return v.kind == kind; });
        QVERIFY(it != views.cend());
        const View view = *it;
        // Not built before (the mixer and channel views are built at
        // start-up, before the mixer was connected).
        QObject* loader = loaderOf(view, desktop);
        if (kind != QLatin1String("mixer") && kind != QLatin1String("channel"))
            QVERIFY2(!loader || !loader->property("item").value<QObject*>(), qPrintable(kind));

        // Opened as its button opens it: a slide-over, or a primary view.
        if (view.slideover != RootPresenter::SLIDEOVER_NONE && (!desktop || view.primaryView < 0)) {
            root()->setCurrentSlideover(RootPresenter::SLIDEOVER_TYPE(view.slideover));
            QVERIFY(gui.waitSlideoverOpen(kind));
        } else {
            root()->setCurrentSlideover(RootPresenter::SLIDEOVER_NONE);
            root()->setCurrentPrimaryView(RootPresenter::PRIMARY_VIEW(view.primaryView));
        }
        QTRY_VERIFY2_WITH_TIMEOUT((loader = loaderOf(view, desktop)) != nullptr, qPrintable(kind), TestTimeout::bound());
        QQuickItem* shown = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((shown = loader->property("item").value<QQuickItem*>()) && shown->isVisible(),
                                 TestTimeout::bound());
        QVERIFY(GuiDriver::waitAtRest(shown));
        QCOMPARE(shown->property("device").value<QObject*>(), static_cast<QObject*>(mixer));
        gui.screenshot(QStringLiteral("firstopening-")
                       + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char('/'), QLatin1Char('-')));

        for (auto check = checks.cbegin(); check != checks.cend(); ++check) {
            const QString expected = check.value().toString();
            if (check.key() == QLatin1String("text")) {
                const QStringList drawn = drawnTexts(shown);
                QVERIFY2(drawn.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + drawn.join(QStringLiteral(" | "))));
                continue;
            }
            const QStringList place = check.key().split(QLatin1Char('.'));
            QQuickItem* target = gui.waitFor(place.first(), shown);
            QVERIFY2(target, qPrintable(check.key()));
            QCOMPARE(target->property(place.last().toLatin1().constData()).toString(), expected);
        }
        expectNoWarnings(QString::fromLatin1(QTest::currentDataTag()));
        opened[desktop].insert(kind);
    }

    // A view that lands in the registry needs its row above: every view
    // is opened in the tablet style, the desktop's own views there too.
    void everyViewWasOpened()
    {
        for (const View& view : qAsConst(views)) {
            QVERIFY2(opened[false].contains(view.kind), qPrintable(view.kind));
            if (view.desktopOnly)
                QVERIFY2(opened[true].contains(view.kind), qPrintable(view.kind));
        }
    }

    void cleanup()
    {
        root()->setCurrentSlideover(RootPresenter::SLIDEOVER_NONE);
        root()->setCurrentPrimaryView(RootPresenter::PRIMARY_VIEW_MIXERVIEW);
    }

    void cleanupTestCase()
    {
        useDesktopStyle(false);
        QVERIFY(releaseAndWaitClosed());
    }
};

STARTUP_TEST_MAIN(TestFirstOpening)

#include "gui_firstopening.moc"
