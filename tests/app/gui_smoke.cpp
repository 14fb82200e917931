// Every view the window can show, opened through the program's own start-up,
// first on the offline model-12 mixer, then on a model-12 simulated mixer
// connected as a found mixer is: the primary views and slide-overs of the
// view registry in the tablet style, its desktop views in the desktop style,
// the pages of every tab group inside them (a button group whose objectName
// ends in "Tabs"), and the popovers and alerts the window's content holds by
// id, each opened as its opener in the window opens it (the channel menu for
// a channel). The rows come from the registry and from that document itself,
// so a view that lands later is opened without an edit here. Any warning
// fails the row that caused it; so does a view, page or popover that offers
// nothing to press, and an enabled control that lies outside the window
// (1024 x 768 in the tablet style) where no scrolling brings it in. Each
// state is a screenshot under the build folder.

#include "TestTimeout.h"
#include "StartupHarness.h"
#include "GuiDriver.h"

#include "BonjourRecord.h"
#include "ConnectivityManager.h"
#include "GenericDialogController.h"
#include "GlobalSettings.h"
#include "ImportExportPresenter.h"
#include "MixerConnectionProbe.h"
#include "MixerManager.h"
#include "OrvDevice.h"
#include "RootPresenter.h"
#include "SilentBrowser.h"
#include "SimulatedMixer.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlProperty>
#include <QRegularExpression>
#include <QScopeGuard>

namespace {

constexpr int hollins = 12;

// Messages of the surroundings, not of the program: no DNS-SD daemon on the
// test machine. (The set-up installs GStreamer's camerabin, so the camera view
// opens without a word where there is no camera.)
bool fromTheSurroundings(const QString& text)
{
    return text.contains(QLatin1String("Daemon not running"));
}

QString fileName(QString text)
{
    return text.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]+")), QStringLiteral("-"));
}

} // namespace

class TestSmoke : public QObject
{
    Q_OBJECT

public:
    explicit TestSmoke(StartupHarness* harness)
        : gui(harness->engine())
    {
        ConnectivityManager::browserFactory = [] { return new SilentBrowser; };
    }

private:
    // One row of the view registry.
    using View = GuiDriver::RegistryRow;

    GuiDriver gui;
    std::unique_ptr<SimulatedMixer> simulator;
    QList<View> views;
    QStringList popoverIds;
    // Every message of the program while the tests run (QtTest has a
    // handler of its own).
    std::unique_ptr<StartupHarness::Recording> recording;
    int messagesSeen = 0;

    QQuickWindow* window() const { return gui.window(); }
    static RootPresenter* root() { return RootPresenter::singleton(); }
    static OrvDevice* current() { return qobject_cast<OrvDevice*>(MixerManager::singleton()->getCurrentDevice()); }

    // The ids of the popovers and alerts the window's content builds after
    // its ready frame (shell/WindowPopovers.qml), each reached by its name
    // from the content as the views reach it: the objects of that document
    // that are its own items.
    QStringList mainPopoverIds()
    {
        QQuickItem* content = gui.waitForContent();
        QQuickItem* popovers = nullptr;
        if (!QTest::qWaitFor([&] {
                QObject* loader = content ? content->findChild<QObject*>(QStringLiteral("popovers")) : nullptr;
                return (popovers = loader ? loader->property("item").value<QQuickItem*>() : nullptr) != nullptr;
            }, TestTimeout::bound()))
            return {};
        QFile file(QStringLiteral(":/qml/shell/WindowPopovers.qml"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QString text = QString::fromUtf8(file.readAll());
        QStringList ids;
        static const QRegularExpression id(QStringLiteral("\\bid:\\s*(\\w+)"));
        for (auto it = id.globalMatch(text); it.hasNext();) {
            const QString name = it.next().captured(1);
            if (!popovers->property(name.toLatin1().constData()).isValid())
                continue;  // the document's own root
            auto* item = qobject_cast<QQuickItem*>(gui.eval(name).value<QObject*>());
            if (item && item->parentItem() == popovers)
                ids << name;
        }
        return ids;
    }

    // Fails the row on a QML warning (the gate) or on any other warning the
    // program gave since the last look.
    void expectNoWarnings(const QString& what)
    {
        QStringList found = QmlWarningGate::instance().takeNew();
        const QList<StartupHarness::Message> all = StartupHarness::messages();
        for (int i = messagesSeen; i < all.size(); ++i) {
            const StartupHarness::Message& m = all.at(i);
            if ((m.type == QtWarningMsg || m.type == QtCriticalMsg) && !fromTheSurroundings(m.text))
                found << m.text;
        }
        messagesSeen = all.size();
        found.removeDuplicates();
        QVERIFY2(found.isEmpty(), qPrintable(what + QStringLiteral(": ") + found.join(QStringLiteral(" | "))));
    }

    void shoot(const QString& tag) { gui.screenshot(QStringLiteral("smoke-") + fileName(tag)); }

    // Each page of each tab group showing under root: every button of the
    // group pressed in turn, a screenshot of each page.
    void openPages(QQuickItem* root, const QString& tag)
    {
        QList<QQuickItem*> groups;
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (item->isVisible() && item->objectName().endsWith(QLatin1String("Tabs"))
                && item->property("buttonNames").isValid())
                groups << item;
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        walk(root);
        for (QQuickItem* group : groups) {
            const QStringList names = group->property("buttonNames").toStringList();
            for (int i = 0; i < names.size(); ++i) {
                QQuickItem* button = gui.find(QStringLiteral("groupButton_") + names.at(i), group);
                QVERIFY2(button, qPrintable(names.at(i)));
                QVERIFY(gui.click(button));
                QTRY_COMPARE(group->property("selection").toInt(), i);
                shoot(tag + QStringLiteral("-page-") + names.at(i));
                expectNoWarnings(tag + QStringLiteral(" page ") + names.at(i));
                expectSomethingToPress(root, tag + QStringLiteral(" page ") + names.at(i), group);
                expectEverythingInTheWindow(tag + QStringLiteral(" page ") + names.at(i));
            }
            // Back to the first page, as the view opens.
            if (names.size() > 1) {
                QVERIFY(gui.click(gui.find(QStringLiteral("groupButton_") + names.first(), group)));
                QTRY_COMPARE(group->property("selection").toInt(), 0);
            }
        }
    }

    // The loader of a document showing in the window, loaded.
    QQuickItem* loaderShowing(const QString& document)
    {
        QQuickItem* found = nullptr;
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (found)
                return;
            if (item->isVisible() && item->inherits("QQuickLoader")
                && item->property("source").toUrl() == QUrl(document) && item->property("item").value<QObject*>())
                found = item;
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        walk(window()->contentItem());
        return found;
    }

    void useMixer(bool connected)
    {
        const bool isConnected = !current()->isDummy();
        if (connected == isConnected)
            return;
        if (!connected) {
            MixerManager::singleton()->addConnectedMixerFromOffline(TolvanEnums::CORVANE_model(hollins));
            QTRY_VERIFY(current()->isDummy());
            return;
        }
        SimulatedMixer::Config config;
        config.model = hollins;
        config.userName = QStringLiteral("Smoke Stage");
        // The show the offline mixer holds, so connecting asks nothing.
        config.showCrc = current()->currentShowSummary().crc;
        simulator = std::make_unique<SimulatedMixer>(config);
        QVERIFY(simulator->start());
        MixerManager* mixers = MixerManager::singleton();
        const BonjourRecord record(QString::fromUtf8("Hollins\u2022Smoke Stage"), QHostAddress(QHostAddress::LocalHost),
                                   simulator->port());
        mixers->addDetectedMixerFromRecord(record);
        QVERIFY(!mixers->getDetectedDevices().isEmpty());
        mixers->addConnectedMixerFromDetected(mixers->getDetectedDevices().last());
        QTRY_VERIFY_WITH_TIMEOUT(current()->isOnline() && !current()->isSyncing(), TestTimeout::bound());
        QTRY_VERIFY_WITH_TIMEOUT(
            mixerConnectionSettled(qobject_cast<ConnectivityManager*>(ConnectivityManager::get_instance()), 2000),
            TestTimeout::bound());
        QCOMPARE(int(current()->model()), hollins);
    }

    void useDesktopStyle(bool desktop)
    {
        GlobalSettings* settings = GlobalSettings::singleton();
        if ((settings->getTabletModeActive() == 0) == desktop)
            return;
        root()->setCurrentSlideover(RootPresenter::SLIDEOVER_NONE);
        settings->setTabletModeActive(desktop ? 0 : 1);
        QTRY_COMPARE(StartupHarness::windowValue(window(), QStringLiteral("isDesktop")).toBool(), desktop);
        if (!desktop)
            window()->resize(1024, 768);
        QTRY_VERIFY(window()->width() >= window()->minimumWidth() && window()->height() >= window()->minimumHeight());
        // Laid out and drawn at the new size before anything is looked at.
        QTRY_VERIFY(window()->contentItem()->size() == QSizeF(window()->size())
                    && window()->grabWindow().size() == window()->size() * window()->devicePixelRatio());
        QVERIFY(gui.waitFor(desktop ? QStringLiteral("desktopNavigationBar") : QStringLiteral("navigationBar")));
    }

    // How the window's own openers open a popover or alert: the call each
    // makes, on the current mixer's first input (its first aux for the send
    // source), the current show and its default snapshot, pointing from the
    // navigation bar. The others are shown at a point, as their buttons do.
    QString openerOf(const QString& id) const
    {
        const QString input = QStringLiteral("_mixers.currentDevice.channelModel.input(0)");
        const QString show = QStringLiteral("_mixers.currentDevice.currentShow");
        const QString aux = QStringLiteral(
            "(function () { var m = _mixers.currentDevice.channelModel;"
            " for (var i = 0; i < m.numberOfMasterChannels(); ++i)"
            " if (m.masterChannelAtIndex(i).isAux()) return m.masterChannelAtIndex(i); return null })()");
        const QString at = QStringLiteral("Qt.point(mainWindow.width * 3 / 4, mainWindow.height / 3)");
        static const QHash<QString, QString> calls {
            { QStringLiteral("modernVintagePopover"),
              QStringLiteral("modernVintagePopover.parameter = INPUT.eqModelParameter();"
                             " modernVintagePopover.pointLocation = AT; modernVintagePopover.shown = true") },
            { QStringLiteral("channelPopover"), QStringLiteral("channelPopover.showForChannel(INPUT, navigationBar)") },
            { QStringLiteral("fxSelectionPopover"), QStringLiteral("fxSelectionPopover.openFor(0, navigationBar)") },
            { QStringLiteral("presetPopover"),
              QStringLiteral("presetPopover.openForChannel(INPUT, presetPopover.type, navigationBar)") },
            { QStringLiteral("sendSourcePopover"), QStringLiteral("sendSourcePopover.showForChannel(AUX, navigationBar)") },
            { QStringLiteral("snapshotButtonPopover"),
              QStringLiteral("snapshotButtonPopover.openFor(SHOW.snapshots[0], 0, navigationBar)") },
            { QStringLiteral("showsButtonPopover"), QStringLiteral("showsButtonPopover.openFor(SHOW, 'Left', Qt.point(mainWindow.width / 4, mainWindow.height / 3))") },
            { QStringLiteral("linkerAlert"),
              QStringLiteral("linkerAlert.showForChannel(INPUT, 'Link ' + INPUT.defaultName() + '?')") },
        };
        QString call = calls.value(id);
        call.replace(QStringLiteral("INPUT"), input).replace(QStringLiteral("SHOW"), show);
        call.replace(QStringLiteral("AUX"), aux).replace(QStringLiteral("AT"), at);
        return call;
    }

    // The controls under root a user can press: visible, enabled, not faded
    // out, and no backdrop as large as root itself; skip's tree left out.
    static QList<QQuickItem*> pressable(QQuickItem* root, QQuickItem* skip = nullptr)
    {
        QList<QQuickItem*> found;
        const QSizeF whole = root->size();
        const std::function<void(QQuickItem*, qreal)> walk = [&](QQuickItem* item, qreal opacity) {
            opacity *= item->opacity();
            if (!item->isVisible() || item == skip || opacity < 0.01)
                return;
            const bool control = item->inherits("QQuickMouseArea") || item->inherits("QQuickTextInput")
                || item->inherits("QQuickTextEdit") || item->inherits("QQuickMultiPointTouchArea");
            if (control && item->isEnabled() && item->width() > 0 && item->height() > 0
                && !(item->width() >= whole.width() - 0.5 && item->height() >= whole.height() - 0.5))
                found << item;
            for (QQuickItem* child : item->childItems())
                walk(child, opacity);
        };
        walk(root, 1.0);
        return found;
    }

    // Names an item by itself and the named items above it.
    static QString describe(QQuickItem* item)
    {
        QStringList names;
        for (QQuickItem* p = item; p && names.size() < 3; p = p->parentItem()) {
            const QString text = p->property("text").toString();
            if (!p->objectName().isEmpty() || !text.isEmpty())
                names << (p->objectName().isEmpty() ? QStringLiteral("\"%1\"").arg(text) : p->objectName());
        }
        return QString::fromLatin1(item->metaObject()->className()) + QStringLiteral(" in ")
            + names.join(QStringLiteral(" < "));
    }

    // Fails when root offers nothing to press.
    void expectSomethingToPress(QQuickItem* root, const QString& what, QQuickItem* skip = nullptr)
    {
        QVERIFY2(!pressable(root, skip).isEmpty(), qPrintable(what + QStringLiteral(": nothing to press")));
    }

    // Fails on an enabled control that lies outside the window where no
    // scrolling brings it in: a control inside a flickable that scrolls
    // counts where the flickable lies.
    void expectEverythingInTheWindow(const QString& what)
    {
        const QRectF bounds = QRectF(QPointF(0, 0), QSizeF(window()->size())).adjusted(-1, -1, 1, 1);
        QStringList outside;
        for (QQuickItem* item : pressable(window()->contentItem())) {
            QRectF place = item->mapRectToScene(QRectF(QPointF(0, 0), item->size()));
            for (QQuickItem* p = item->parentItem(); p; p = p->parentItem()) {
                if (p->inherits("QQuickFlickable") && p->property("interactive").toBool())
                    place = p->mapRectToScene(QRectF(QPointF(0, 0), p->size()));
            }
            if (!bounds.contains(place))
                outside << QStringLiteral("%1 at %2,%3 %4x%5")
                               .arg(describe(item))
                               .arg(place.x())
                               .arg(place.y())
                               .arg(place.width())
                               .arg(place.height());
        }
        outside.removeDuplicates();
        QVERIFY2(outside.isEmpty(), qPrintable(what + QStringLiteral(": outside the window: ") + outside.join(QStringLiteral(" | "))));
    }

    bool shownNow(QObject* object)
    {
        auto* item = qobject_cast<QQuickItem*>(object);
        return item && item->isVisible() && item->opacity() > 0;
    }

    // Opens one of the window content's popovers and alerts as the program does, and
    // closes it again.
    void openAndClose(const QString& id, const QString& tag)
    {
        QObject* object = gui.eval(id).value<QObject*>();
        QVERIFY2(object, qPrintable(id));
        QQmlProperty shown(object, QStringLiteral("shown"));
        GenericDialogController* dialog = GenericDialogController::singleton();
        std::function<void()> close;

        if (id == QLatin1String("genericDialog")) {
            dialog->reset(false);
            dialog->setTitleText(QStringLiteral("Smoke"));
            dialog->setMessageText(QStringLiteral("Every view, once."));
            dialog->addButton(QStringLiteral("OK"));
            dialog->show();
            close = [dialog] { dialog->hide(true); };
        } else if (id == QLatin1String("importFileDialog")) {
            // A platform dialog of its own: open and shut, no picture of it.
            QObject* fileDialog = object->property("item").value<QObject*>();
            QVERIFY(fileDialog);
            QVERIFY(QMetaObject::invokeMethod(fileDialog, "open"));
            QTRY_VERIFY(fileDialog->property("visible").toBool());
            QVERIFY(QMetaObject::invokeMethod(fileDialog, "close"));
            QTRY_VERIFY(!fileDialog->property("visible").toBool());
            expectNoWarnings(tag);
            return;
        } else if (id == QLatin1String("passcodeLoader")) {
            QVERIFY(QMetaObject::invokeMethod(object, "show"));
            QTRY_VERIFY(object->property("item").value<QObject*>());
            QTRY_COMPARE(qobject_cast<QQuickItem*>(object)->y(), 0.0);
            close = [object] { QMetaObject::invokeMethod(object, "hide"); };
        } else if (id == QLatin1String("cameraCapturer")) {
            object->setProperty("showCameraInterface", true);
            close = [object] { QMetaObject::invokeMethod(object, "hide"); };
        } else if (id == QLatin1String("importExportPopover")) {
            ImportExportPresenter* presenter = ImportExportPresenter::singleton();
            presenter->setType(ImportExportPresenter::Shows, false);
            presenter->addAllShows();
            presenter->show();
            close = [presenter] { presenter->hide(); };
        } else {
            QVERIFY2(shown.isValid(), qPrintable(id + QStringLiteral(" has no shown")));
            const QString call = openerOf(id);
            if (call.isEmpty()) {
                QQmlProperty point(object, QStringLiteral("pointLocation"));
                // Where their buttons are: on the right, in the upper half.
                if (point.isValid())
                    point.write(QPointF(window()->width() * 3 / 4, window()->height() / 3));
                shown.write(true);
            } else {
                gui.eval(call);
            }
            close = [shown]() mutable { shown.write(false); };
        }
        // A document that still ignores its model is shown directly.
        if (!shownNow(object) && shown.isValid() && !shown.read().toBool())
            shown.write(true);
        // Closed again however the checks end, so one row's failure is its own.
        auto closeAgain = qScopeGuard([&] {
            close();
            if (shown.isValid() && shown.read().toBool())
                shown.write(false);
        });
        QTRY_VERIFY2(shownNow(object), qPrintable(id));
        auto* item = qobject_cast<QQuickItem*>(object);
        if (QQuickItem* content = object->property("item").value<QQuickItem*>())
            item = content;
        auto* panel = object->property("layoutGuide").value<QQuickItem*>();
        QQuickItem* body = panel ? panel : item;
        // A popover's page slides in: wait until it has something to press.
        // The firmware versions are to read only.
        if (id != QLatin1String("moreInfoPopover"))
            QTRY_VERIFY2(!pressable(body).isEmpty(), qPrintable(tag + QStringLiteral(": nothing to press")));
        QVERIFY(GuiDriver::waitAtRest(body));
        shoot(tag);
        expectNoWarnings(tag);
        expectEverythingInTheWindow(tag);
        closeAgain.dismiss();
        close();
        if (shown.isValid() && shown.read().toBool())
            shown.write(false);
        QTRY_VERIFY2(!shownNow(object) || id == QLatin1String("passcodeLoader"), qPrintable(id));
        if (id == QLatin1String("passcodeLoader"))
            QTRY_VERIFY(!object->property("item").value<QObject*>());
        expectNoWarnings(tag + QStringLiteral(" closed"));
    }

private slots:
    void initTestCase()
    {
        recording = std::make_unique<StartupHarness::Recording>();
        QVERIFY(gui.waitMainWindowUp());
        views = gui.registryRows();
        QVERIFY(views.size() >= 10);
        popoverIds = mainPopoverIds();
        QVERIFY(popoverIds.contains(QStringLiteral("genericDialog")));
        QVERIFY(popoverIds.contains(QStringLiteral("deviceRenameAlert")));
        QCOMPARE(int(current()->model()), hollins);
        QVERIFY(current()->isDummy());
        // The tablet style in the smallest window it is made for.
        window()->resize(1024, 768);
        QTRY_VERIFY(window()->contentItem()->size() == QSizeF(1024, 768)
                    && window()->grabWindow().size() == window()->size() * window()->devicePixelRatio());
        expectNoWarnings(QStringLiteral("start-up"));
    }

    void everyView_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("name");
        for (const bool connected : { false, true }) {
            const QString mixer = connected ? QStringLiteral("connected") : QStringLiteral("offline");
            const auto row = [&](const QString& category, const QString& name) {
                QTest::newRow(qPrintable(mixer + QLatin1Char('/') + category + QLatin1Char('/') + name))
                    << connected << category << name;
            };
            for (const View& view : qAsConst(views)) {
                if (!view.desktopOnly && view.primaryView >= 0)
                    row(QStringLiteral("primary"), view.kind);
            }
            for (const View& view : qAsConst(views)) {
                if (view.slideover != RootPresenter::SLIDEOVER_NONE)
                    row(QStringLiteral("slideover"), view.kind);
            }
            for (const QString& id : qAsConst(popoverIds))
                row(QStringLiteral("popover"), id);
            // The desktop style last: it changes the window's size.
            for (const View& view : qAsConst(views)) {
                if (view.primaryView >= 0)
                    row(QStringLiteral("desktop"), view.kind);
            }
        }
    }
    void everyView()
    {
        QFETCH(bool, connected);
        QFETCH(QString, category);
        QFETCH(QString, name);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        useDesktopStyle(category == QLatin1String("desktop"));
        if (QTest::currentTestFailed())
            return;
        useMixer(connected);
        if (QTest::currentTestFailed())
            return;
        expectNoWarnings(tag + QStringLiteral(" (before)"));

        if (category == QLatin1String("popover")) {
            root()->setCurrentSlideover(RootPresenter::SLIDEOVER_NONE);
            openAndClose(name, tag);
            return;
        }
        const auto it = std::find_if(views.cbegin(), views.cend(), [&](const View& v) { return v.kind == name; });
        QVERIFY(it != views.cend());
        const View view = *it;
        QQuickItem* shown = nullptr;
        if (category == QLatin1String("slideover")) {
            root()->setCurrentSlideover(RootPresenter::SLIDEOVER_TYPE(view.slideover));
            QQuickItem* panel = nullptr;
            QTRY_VERIFY2_WITH_TIMEOUT((panel = gui.find(view.kind + QStringLiteral("Slideover"))) != nullptr,
                                      qPrintable(view.kind), TestTimeout::bound());
            QQuickItem* content = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((content = gui.find(QStringLiteral("slideoverContent"), panel))
                                         && content->property("item").value<QObject*>(),
                                     TestTimeout::bound());
            shown = panel;
        } else {
            root()->setCurrentSlideover(RootPresenter::SLIDEOVER_NONE);
            root()->setCurrentPrimaryView(RootPresenter::PRIMARY_VIEW(view.primaryView));
            QTRY_VERIFY2_WITH_TIMEOUT((shown = loaderShowing(view.document)) != nullptr, qPrintable(view.document),
                                      TestTimeout::bound());
        }
        QVERIFY(GuiDriver::waitAtRest(shown));
        shoot(tag);
        expectNoWarnings(tag);
        expectSomethingToPress(shown, tag);
        expectEverythingInTheWindow(tag);
        openPages(shown, tag);
        if (QTest::currentTestFailed())
            return;
        root()->setCurrentSlideover(RootPresenter::SLIDEOVER_NONE);
        root()->setCurrentPrimaryView(RootPresenter::PRIMARY_VIEW_MIXERVIEW);
        // A slide-over put away is out of sight.
        if (category == QLatin1String("slideover"))
            QTRY_VERIFY2(!gui.find(view.kind + QStringLiteral("Slideover")), qPrintable(view.kind));
        expectNoWarnings(tag + QStringLiteral(" closed"));
    }

    void cleanupTestCase()
    {
        useDesktopStyle(false);
        root()->setCurrentSlideover(RootPresenter::SLIDEOVER_NONE);
        MixerManager::singleton()->addConnectedMixerFromOffline(TolvanEnums::CORVANE_model(hollins));
        QTRY_VERIFY(current()->isDummy());
        // Shut down only once the released connection is gone.
        if (simulator)
            QVERIFY(simulator->waitForNoClient(TestTimeout::bound()));
        expectNoWarnings(QStringLiteral("the end"));
        recording.reset();
    }
};

STARTUP_TEST_MAIN(TestSmoke)

#include "gui_smoke.moc"
