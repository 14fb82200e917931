// The devices slide-over driven like a user: browsing follows the list, the
// offline models with the current one marked, a mixer added by its address
// (the simulated mixer on 127.0.0.1 at the fixed port), connecting it with
// the dot going from yellow to green, renaming it, the show question on
// the way back from the offline demo mixer, and removing the entry.

#include "StartupHarness.h"
#include "GuiDriver.h"
#include "DevicesDriver.h"
#include "SimulatedMixerSession.h"

#include "ConnectivityManager.h"
#include "GenericDialogController.h"
#include "GlobalSettings.h"
#include "MeterParameter.h"
#include "MixerManager.h"
#include "OrvDevice.h"
#include "QueuedCall.h"
#include "RootPresenter.h"
#include "SilentBrowser.h"
#include "SimulatedMixer.h"
#include "Show.h"
#include "ShowDatabase.h"
#include "TestTimeout.h"
#include "carillo_vocabulary.h"

#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

constexpr quint16 fixedPort = 50001;

} // namespace

// Every state the connection dot takes, in order.
class DotRecorder : public QObject
{
    Q_OBJECT
public:
    QQuickItem* dot = nullptr;
    QList<int> states;
public slots:
    void changed() { states << dot->property("shownState").toInt(); }
};

class TestDevices : public QObject, protected DevicesDriver, protected SimulatedMixerSession
{
    Q_OBJECT

public:
    explicit TestDevices(StartupHarness* harness)
        : m_harness(harness)
    {
        // No DNS-SD here: a browser that reports nothing, so browsing can be
        // watched; the mixer is reached by its address.
        ConnectivityManager::browserFactory = [] { return new SilentBrowser; };
    }

private:
    StartupHarness* m_harness;

    bool browsing() { return DevicesDriver::browsing(TestTimeout::bound()); }
    // The visible cell of the entry added by address for that model.
    QQuickItem* fixedCell(const QString& address, const QString& modelLabel)
    {
        QQuickItem* found = nullptr;
        // None within the bound: null, which the caller checks.
        (void)QTest::qWaitFor([&] {
            const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
                if (item->objectName() == QLatin1String("fixedCell_") + address && item->isVisible()
                    && item->property("modelLabel").toString() == modelLabel)
                    found = item;
                for (QQuickItem* child : item->childItems())
                    walk(child);
            };
            walk(gui.window()->contentItem());
            return found != nullptr;
        }, TestTimeout::bound());
        return found;
    }
    // Which renderer draws the window, for the names of the screenshots
    // taken under both.
    QString renderer() const
    {
        const QSGRendererInterface* drawing = gui.window()->rendererInterface();
        return drawing && drawing->graphicsApi() == QSGRendererInterface::Software ? QStringLiteral("software")
                                                                                     : QStringLiteral("opengl");
    }
    // A mixer of the model on the fixed port, in place of the one there.
    bool replaceMixer(int model, const QString& name, quint32 showCrc)
    {
        if (simulator) {
            simulator->stop();
            simulator.reset();
        }
        SimulatedMixer::Config config;
        config.port = fixedPort;
        config.model = model;
        config.userName = name;
        config.showCrc = showCrc;
        return startOnFixedPort(config);
    }
    QStringList fixedDevices()
    {
        GlobalSettings::singleton()->qsettings()->sync();
        QSettings file(GlobalSettings::settingsPath(), QSettings::IniFormat);
        return file.value(QStringLiteral("fixedDevices/fixedDevices")).toStringList();
    }

private slots:
    void initTestCase()
    {
        gui = GuiDriver(m_harness->application->engine());
        QVERIFY(gui.waitMainWindowUp());

        SimulatedMixer::Config config;
        config.port = fixedPort;
        config.userName = QStringLiteral("Stage Left");
        // A real firmware build: with no manifest shipped, the program uses
        // the mixer as it is.
        config.deviceVersion = 0x00090000;
        // The mixer holds the show the offline mixer has (the library's
        // default show), so connecting asks nothing about shows.
        QVERIFY(current());
        config.showCrc = current()->currentShowSummary().crc;
        QVERIFY2(startOnFixedPort(config), "port 50001 on 127.0.0.1 stays taken");
    }

    void devicesSlideoverStartsAndStopsBrowsing()
    {
        QVERIFY(!browsing());
        openDevices();
        QTRY_VERIFY_WITH_TIMEOUT(browsing(), TestTimeout::bound());
        QVERIFY(gui.click(QStringLiteral("devicesButton")));
        QCOMPARE(root()->currentSlideover(), RootPresenter::SLIDEOVER_NONE);
        QTRY_VERIFY_WITH_TIMEOUT(!browsing(), TestTimeout::bound());
        openDevices();
        QTRY_VERIFY_WITH_TIMEOUT(browsing(), TestTimeout::bound());
    }

    void offlineMixersListedWithTheCurrentMarked_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("selected");
        QTest::newRow("Garrow") << "offlineCell_Garrow" << false;
        QTest::newRow("Hollins, the placeholder") << "offlineCell_Hollins" << true;
    }
    void offlineMixersListedWithTheCurrentMarked()
    {
        QFETCH(QString, cell);
        QFETCH(bool, selected);
        openDevices();
        QQuickItem* item = gui.find(cell);
        QVERIFY2(item, qPrintable(cell));
        QCOMPARE(item->property("selected").toBool(), selected);
        QCOMPARE(gui.textOf(QStringLiteral("cellText"), item), QStringLiteral("Offline / Demo"));
        // Only the two models the catalogue supports.
        QVERIFY(!gui.find(QStringLiteral("offlineCell_Fenwick")));
        gui.screenshot(QStringLiteral("20-devices"));
    }

    void addByAddressAddsTheCellAndTheEntry()
    {
        openDevices();
        QVERIFY(gui.click(QStringLiteral("addByIpCell")));
        QQuickItem* field = gui.waitFor(QStringLiteral("addByIpField"));
        QVERIFY(field);
        QCOMPARE(field->property("text").toString(), QString());
        // Letters and other characters are refused.
        gui.typeIntoAlertField(field, QStringLiteral("12x7.0.0.1 "));
        QCOMPARE(field->property("text").toString(), QStringLiteral("127.0.0.1"));
        QQuickItem* models = gui.find(QStringLiteral("addByIpModel"));
        QVERIFY(models);
        QCOMPARE(models->property("buttonNames").toStringList(), (QStringList { "Hollins", "Garrow" }));
        QVERIFY(gui.click(gui.find(QStringLiteral("groupButton_Hollins"), models)));
        gui.screenshot(QStringLiteral("21-add-by-ip"));
        QVERIFY(gui.click(QStringLiteral("addByIpOK")));
        QTRY_COMPARE(fixedDevices(), QStringList { QStringLiteral("12/127.0.0.1") });
        QVERIFY(GuiDriver::waitShown(gui.find(QStringLiteral("addByIPPopover"), nullptr, false), false));
        QQuickItem* cell = gui.waitFor(QStringLiteral("fixedCell_127.0.0.1"));
        QVERIFY(cell);
        QCOMPARE(gui.textOf(QStringLiteral("cellText"), cell), QStringLiteral("<127.0.0.1>"));
        QCOMPARE(cell->property("modelLabel").toString(), QStringLiteral("Hollins"));
        QVERIFY(!cell->property("selected").toBool());
        // The panel starts empty each time.
        QVERIFY(gui.click(QStringLiteral("addByIpCell")));
        QCOMPARE(gui.waitFor(QStringLiteral("addByIpField"))->property("text").toString(), QString());
        // One click, while its field is being edited too.
        QVERIFY(gui.click(QStringLiteral("addByIpCancel")));
        QVERIFY(GuiDriver::waitShown(gui.find(QStringLiteral("addByIPPopover"), nullptr, false), false));
        QCOMPARE(fixedDevices().size(), 1);
    }

    void clickingTheCellConnectsAndTheDotTurnsGreen()
    {
        openDevices();
        DotRecorder recorder;
        recorder.dot = gui.find(QStringLiteral("mixSelectionDot"), nullptr, false);
        QVERIFY(recorder.dot);
        QVERIFY(connect(recorder.dot, SIGNAL(shownStateChanged()), &recorder, SLOT(changed())));

        QVERIFY(gui.click(QStringLiteral("fixedCell_127.0.0.1")));
        OrvDevice* mixer = current();
        QVERIFY(mixer && !mixer->isDummy());
        // Built for the address at the fixed port; its name follows the
        // mixer's own once the mixer reports it.
        QCOMPARE(mixer->record()->address, QHostAddress(QHostAddress::LocalHost));
        QCOMPARE(mixer->record()->port, fixedPort);
        QVERIFY(mixer->wasAddedByIP());
        QVERIFY(SimulatedMixer::waitUntil([mixer] { return mixer->isOnline() && !mixer->isSyncing(); }, TestTimeout::bound()));
        QTRY_COMPARE_WITH_TIMEOUT(mixer->name(), QStringLiteral("Stage Left"), TestTimeout::bound());
        // Meters flow from the mixer into the mixer object.
        MeterParameter* meter = mixer->parameterModel()->meterParameterList().value(7);
        QVERIFY(meter);
        simulator->setMeterLevel(7, -12.5f);
        QTRY_VERIFY_WITH_TIMEOUT(qFuzzyCompare(meter->getValue().toFloat(), -12.5f), TestTimeout::bound());
        QTRY_COMPARE(recorder.dot->property("shownState").toInt(), 2);
        // Never red on the way to green.
        QVERIFY(!recorder.states.contains(0));
        QCOMPARE(recorder.states.last(), 2);
        // Yellow while the mixer synchronises, green after it; red when the
        // connection drops, and nothing once the mixer is offline.
        mixer->syncingDidChange(true);
        QCOMPARE(recorder.dot->property("shownState").toInt(), 1);
        QCOMPARE(recorder.dot->property("color").value<QColor>(), QColor(Qt::yellow));
        mixer->syncingDidChange(false);
        QCOMPARE(recorder.dot->property("shownState").toInt(), 2);
        QQuickItem* cell = gui.find(QStringLiteral("fixedCell_127.0.0.1"));
        QVERIFY(cell->property("selected").toBool());
        // No remove control on the selected cell.
        QVERIFY(!gui.find(QStringLiteral("removeFixed_127.0.0.1")));
        QCOMPARE(gui.textOf(QStringLiteral("connectionStateText")), QStringLiteral("Connected"));
        QCOMPARE(gui.textOf(QStringLiteral("currentMixerName")), QStringLiteral("Stage Left"));
        QCOMPARE(gui.textOf(QStringLiteral("detail_IP Mode:")), QStringLiteral("Dynamic"));
        QVERIFY(gui.find(QStringLiteral("changeNetworkSettingsButton")));
        gui.screenshot(QStringLiteral("22-connected"));
        // Clicking the selected cell again changes nothing.
        QVERIFY(gui.click(cell));
        QCOMPARE(current(), mixer);
    }

    // Once a mixer is picked (the address typed and the panel closed
    // before), the first press on the devices button closes the panel: no
    // field is being edited, so the screen-touch area takes nothing, though
    // the keyboard focus stays where the closed address panel left it.
    void devicesButtonClosesThePanelAfterAPick()
    {
        openDevices();
        QVERIFY(current() && !current()->isDummy());
        QQuickItem* catcher = gui.find(QStringLiteral("touchCatcher"), nullptr, false);
        QVERIFY(catcher);
        QVERIFY(!catcher->property("enabled").toBool());
        QVERIFY(gui.click(QStringLiteral("devicesButton")));
        QCOMPARE(root()->currentSlideover(), RootPresenter::SLIDEOVER_NONE);
        QVERIFY(gui.waitSlideoverClosed(QStringLiteral("devices")));
        QVERIFY(gui.find(QStringLiteral("mixerView")));
        gui.screenshot(QStringLiteral("22a-devices-closed-after-a-pick"));
    }

    // A channel's name being typed when Escape closes its menu: the editing
    // ends with the menu, so the next press, on the devices button, opens
    // the panel instead of ending an editing nobody sees.
    void devicesButtonOpensThePanelAfterANameEditLeftByEscape()
    {
        gui.window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(gui.window(), TestTimeout::bound()));
        QCOMPARE(root()->currentSlideover(), RootPresenter::SLIDEOVER_NONE);
        QVERIFY(gui.click(gui.waitFor(QStringLiteral("nameBox"), gui.waitFor(QStringLiteral("strip_1")))));
        QQuickItem* popover = gui.waitFor(QStringLiteral("channelPopover"));
        QVERIFY(GuiDriver::waitShown(popover));
        QQuickItem* field = gui.waitFor(QStringLiteral("channelNameField"), popover);
        QVERIFY(field);
        const QString name = field->property("text").toString();
        QVERIFY(gui.click(field));
        QTRY_VERIFY(field->hasActiveFocus());
        // Typed and taken back: the name stays the mixer's.
        for (const char key : QByteArrayLiteral("Kick"))
            QTest::keyClick(gui.window(), key);
        QCOMPARE(field->property("text").toString(), name + QStringLiteral("Kick"));
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(gui.window(), Qt::Key_Backspace);
        QTest::keyClick(gui.window(), Qt::Key_Escape);
        QVERIFY(GuiDriver::waitShown(popover, false));

        QVERIFY(gui.click(QStringLiteral("devicesButton")));
        QCOMPARE(root()->currentSlideover(), RootPresenter::SLIDEOVER_DEVICES);
        QVERIFY(gui.waitSlideoverOpen(QStringLiteral("devices")));
        // Keys no longer go to the hidden field.
        QVERIFY(!field->hasActiveFocus());
        QCOMPARE(field->property("text").toString(), name);
    }

    void pressOutsideAFieldOnlyEndsTheEditing()
    {
        openDevices();
        QVERIFY(gui.click(QStringLiteral("renameButton")));

        QQuickItem* field = gui.waitFor(QStringLiteral("renameField"));
        QVERIFY(field);
        QTRY_VERIFY(field->hasActiveFocus());
        QCOMPARE(field->property("text").toString(), QStringLiteral("Stage Left"));
        QCOMPARE(field->property("selectedText").toString(), QStringLiteral("Stage Left"));
        QQuickItem* alert = gui.find(QStringLiteral("deviceRenameAlert"));
        // A first press outside the alert ends the editing only.
        QTest::mouseClick(gui.window(), Qt::LeftButton, Qt::NoModifier, QPoint(8, gui.window()->height() - 8));
        QVERIFY(!field->hasActiveFocus());
        QVERIFY(alert->property("shown").toBool());
        QCOMPARE(field->property("text").toString(), QStringLiteral("Stage Left"));
        // A press on its own button, the field edited again, acts at once.
        QVERIFY(QTest::qWaitFor([&] { return gui.click(field) && field->hasActiveFocus(); }, TestTimeout::bound()));
        QVERIFY(gui.click(QStringLiteral("renameCancel")));
        QVERIFY(!alert->property("shown").toBool());
        QVERIFY(GuiDriver::waitShown(alert, false));
    }

    void renameSendsTheNameAndTheCellShowsIt()
    {
        openDevices();
        QVERIFY(gui.click(QStringLiteral("renameButton")));
        QQuickItem* field = gui.waitFor(QStringLiteral("renameField"));
        QVERIFY(field);
        QTRY_VERIFY(field->hasActiveFocus());
        QTest::keyClick(gui.window(), Qt::Key_Backspace);
        for (const QChar ch : QStringLiteral("FOH Left")) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(gui.window(), &press);
        }
        gui.screenshot(QStringLiteral("23-rename"));
        // Tab ends the typing; Return there would press OK itself.
        QTest::keyClick(gui.window(), Qt::Key_Tab);
        // The mixer object asks its connection to send the name.
        QSignalSpy sent(current(), &OrvDevice::trigger_name_change);
        QVERIFY(gui.click(QStringLiteral("renameOK")));
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent.first().first().value<DeviceNameRequest>().name, QStringLiteral("FOH Left"));
        QTRY_COMPARE_WITH_TIMEOUT(gui.textOf(QStringLiteral("currentMixerName")), QStringLiteral("FOH Left"), TestTimeout::bound());
        QTRY_COMPARE(gui.textOf(QStringLiteral("currentDeviceName"), nullptr), QStringLiteral("FOH Left"));
    }

    // Renamed, the mixer added by its address is picked again by the service
    // name of its address, while its connection carries the new name: each
    // switch to the offline mixer still closes its one connection, and each
    // pick opens it again.
    void switchingAwayFromTheRenamedMixerClosesItsConnection()
    {
        OrvDevice* mixer = current();
        QVERIFY(mixer && mixer->wasAddedByIP() && mixer->isOnline());
        QCOMPARE(mixer->name(), QStringLiteral("FOH Left"));
        for (int round = 0; round < 2; ++round) {
            openDevices();
            QVERIFY(gui.click(QStringLiteral("offlineCell_Hollins")));
            QVERIFY(current()->isDummy());
            QVERIFY(gui.waitSlideoverClosed(QStringLiteral("devices")));
            QVERIFY2(simulator->waitForNoClient(TestTimeout::bound()), "a connection stays open to the mixer left");
            const int accepted = simulator->connectionCount();
            openDevices();
            QVERIFY(gui.click(QStringLiteral("fixedCell_127.0.0.1")));
            QCOMPARE(current(), mixer);
            QVERIFY(SimulatedMixer::waitUntil([mixer] { return mixer->isOnline() && !mixer->isSyncing(); },
                                              TestTimeout::bound()));
            QCOMPARE(simulator->connectionCount(), accepted + 1);
            QCOMPARE(mixer->name(), QStringLiteral("FOH Left"));
            // The program holds one connection for it, the one it opened first.
            int connections = -1;
            QVERIFY(queuedCall(connectivity(), [] { return connectivity()->getMixerConnections().size(); }, &connections));
            QCOMPARE(connections, 1);
        }
    }

    // An alert of the devices panel goes with the panel; Escape is its
    // "Cancel" (nothing is sent) and closes the topmost popover.
    void renameAlertGoesWithThePanelAndEscapeCancels()
    {
        QSignalSpy sent(current(), &OrvDevice::trigger_name_change);
        QQuickItem* alert = gui.find(QStringLiteral("deviceRenameAlert"), nullptr, false);
        QVERIFY(alert);
        // The window has the keyboard, as on a desktop (no window manager here).
        gui.window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(gui.window(), TestTimeout::bound()));

        openDevices();
        QVERIFY(gui.click(QStringLiteral("renameButton")));
        QVERIFY(GuiDriver::waitShown(alert));
        root()->setCurrentSlideover(RootPresenter::SLIDEOVER_NONE);
        QVERIFY(gui.waitSlideoverClosed(QStringLiteral("devices")));
        QTRY_VERIFY(!alert->property("shown").toBool());
        QVERIFY(GuiDriver::waitShown(alert, false));
        gui.screenshot(QStringLiteral("23b-panel-closed-alert-gone"));

        openDevices();
        QVERIFY(gui.click(QStringLiteral("renameButton")));
        QQuickItem* field = gui.waitFor(QStringLiteral("renameField"));
        QVERIFY(field);
        QTRY_VERIFY(field->hasActiveFocus());
        QTest::keyClick(gui.window(), Qt::Key_X);
        QTest::keyClick(gui.window(), Qt::Key_Escape);
        QTRY_VERIFY(!alert->property("shown").toBool());
        QCOMPARE(sent.count(), 0);
        // The panel under it stays.
        QCOMPARE(root()->currentSlideover(), RootPresenter::SLIDEOVER_DEVICES);

        // The add-by-address alert the same way.
        QQuickItem* add = gui.find(QStringLiteral("addByIPPopover"), nullptr, false);
        QVERIFY(gui.click(QStringLiteral("addByIpCell")));
        QVERIFY(GuiDriver::waitShown(add));
        QTest::keyClick(gui.window(), Qt::Key_Escape);
        QVERIFY(GuiDriver::waitShown(add, false));

        // A question of the generic dialog: Escape is its "No".
        const QStringList entries = fixedDevices();
        root()->setCurrentSlideover(RootPresenter::SLIDEOVER_NONE);
        QVERIFY(gui.waitSlideoverClosed(QStringLiteral("devices")));
        // Over a popover: the question first, then the popover.
        QQuickItem* popover = gui.find(QStringLiteral("systemBackupPopover"), nullptr, false);
        QVERIFY(popover);
        popover->setProperty("shown", true);
        QTRY_VERIFY(popover->isVisible());
        GenericDialogController* dialog = GenericDialogController::singleton();
        dialog->reset(false);
        dialog->setTitleText(QStringLiteral("Escape"));
        dialog->setMessageText(QStringLiteral("Answered by Escape?"));
        dialog->addButton(QStringLiteral("Yes"));
        dialog->addButton(QStringLiteral("No"), GenericDialogController::DeclineRole);
        QSignalSpy answered(dialog, &GenericDialogController::didPressButtonAtIndex);
        QObject::connect(dialog, &GenericDialogController::didPressButtonAtIndex, dialog, [dialog] { dialog->hide(); });
        dialog->show();
        QVERIFY(waitDialog(true));
        QTest::keyClick(gui.window(), Qt::Key_Escape);
        QVERIFY(waitDialog(false));
        QCOMPARE(answered.count(), 1);
        QCOMPARE(answered.first().first().toInt(), 2);
        QVERIFY(popover->property("shown").toBool());
        QTest::keyClick(gui.window(), Qt::Key_Escape);
        QTRY_VERIFY(!popover->isVisible());
        // With nothing open, Escape does nothing.
        QTest::keyClick(gui.window(), Qt::Key_Escape);
        QCOMPARE(root()->currentSlideover(), RootPresenter::SLIDEOVER_NONE);
        QCOMPARE(fixedDevices(), entries);
    }

    // A mixer running a show of its own, reached from the offline demo
    // mixer: the first connection asks which show to use (the offline show
    // is another); once the mixer's show is taken (from the library, or
    // pulled), going back to the offline demo mixer and returning asks
    // nothing and pulls nothing again.
    void returningFromTheOfflineMixerAsksNothingAboutShows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("pulled");  // the library lacks the show: the answer pulls it
        // The show holds a picture that no channel and no snapshot shows (a
        // mixer may keep one): loading the show must not drop it, or the
        // library's copy differs from the mixer's show.
        QTest::addColumn<bool>("unshownPicture");
        QTest::newRow("held by the library") << "Stage Show" << false << false;
        QTest::newRow("pulled on the first connection") << "Pulled Show" << true << false;
        QTest::newRow("held by the library, a picture nothing shows") << "Pictured Show" << false << true;
        QTest::newRow("pulled, a picture nothing shows") << "Pulled Pictures" << true << true;
    }
    void returningFromTheOfflineMixerAsksNothingAboutShows()
    {
        QFETCH(QString, name);
        QFETCH(bool, pulled);
        QFETCH(bool, unshownPicture);
        OrvDevice* mixer = current();
        QVERIFY(mixer && !mixer->isDummy() && mixer->isOnline());
        // Every dialog the window shows meanwhile, by its title (watched on
        // the view: the controller drops its receivers at each reset).
        QQuickItem* dialog = gui.find(QStringLiteral("genericDialog"), nullptr, false);
        QVERIFY(dialog);
        QStringList titles;
        QMetaObject::Connection shown = connect(dialog, &QQuickItem::visibleChanged, this, [&] {
            if (dialog->isVisible())
                titles << gui.textOf(QStringLiteral("genericDialogTitle"), dialog);
        });
        const auto cleanup = qScopeGuard([&] { disconnect(shown); });
        const auto toOffline = [&] {
            openDevices();
            QVERIFY(gui.click(QStringLiteral("offlineCell_Hollins")));
            QVERIFY(current()->isDummy());
            QVERIFY(gui.waitSlideoverClosed(QStringLiteral("devices")));
            QVERIFY(simulator->waitForNoClient(TestTimeout::bound()));
        };
        const auto toMixer = [&] {
            openDevices();
            QVERIFY(gui.click(QStringLiteral("fixedCell_127.0.0.1")));
            QCOMPARE(current(), mixer);
            QVERIFY(SimulatedMixer::waitUntil([mixer] { return mixer->isOnline() && !mixer->isSyncing(); },
                                              TestTimeout::bound()));
        };
        // The downloads the program opened (FILE OPEN for reading).
        const auto pullsOfTheShow = [&] {
            int n = 0;
            for (const SimFrame& f : simulator->framesMatching(SimulatedMixer::fromApp(CARILLO_ID_FILE_OPEN)))
                n += !f.isReply() && (f.word(0) & 0x80000000u);
            return n;
        };

        // The mixer's show, made here; for a pull only the mixer has it.
        toOffline();
        if (QTest::currentTestFailed())
            return;
        ShowDatabase* library = ShowDatabase::singleton();
        Show* show = library->createNewShow(TolvanEnums::CORVANE_model(12), current()->parameterModel(), true);
        QVERIFY(show);
        show->setName(name);
        if (unshownPicture) {
            QImage picture(16, 16, QImage::Format_ARGB32);
            picture.fill(Qt::darkCyan);
            QTemporaryDir folder;
            const QString png = folder.filePath(QStringLiteral("unshown.png"));
            QVERIFY(picture.save(png));
            show->addUserImageAtPath(png, nullptr);  // for no channel
            QCOMPARE(show->userImageCount(), 1);
        }
        const quint32 crc = show->getCrc();
        QVERIFY(crc != current()->currentShowSummary().crc);
        if (pulled) {
            QFile zip(show->zipShow(false));
            QVERIFY(zip.open(QIODevice::ReadOnly));
            simulator->setFile(QStringLiteral("Show.zip"), zip.readAll());
            library->deleteShow(show);
            QVERIFY(!library->showWithCrc(crc));
        }
        simulator->setShowCrc(crc);
        const int showsBefore = library->getShowCount();
        const int pullsBefore = pullsOfTheShow();  // those of earlier rows

        // The offline demo mixer's show is another of the same model: asked.
        toMixer();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(waitDialog(true));
        QCOMPARE(titles, QStringList { QStringLiteral("Show Synchronization") });
        if (!unshownPicture)
            gui.screenshot(QStringLiteral("27-first-connection-asks-") + (pulled ? "pull" : "library"));
        QVERIFY(gui.click(QStringLiteral("genericDialogButton0")));  // the mixer's show
        QVERIFY(waitDialog(false));
        QVERIFY(QTest::qWaitFor(&SimulatedMixerSession::settled, TestTimeout::bound()));
        QTRY_COMPARE_WITH_TIMEOUT(mixer->currentShowSummary().crc, crc, TestTimeout::bound());
        QCOMPARE(library->getShowCount(), showsBefore + (pulled ? 1 : 0));
        QCOMPARE(pullsOfTheShow() > pullsBefore, pulled);
        Show* held = library->showWithCrc(crc);
        QVERIFY(held);
        QCOMPARE(held->userImageCount(), unshownPicture ? 1 : 0);
        const int pulls = pullsOfTheShow();
        titles.clear();

        // Back and forth twice: the shows are equal, nothing is asked or pulled.
        for (int round = 0; round < 2; ++round) {
            toOffline();
            if (QTest::currentTestFailed())
                return;
            toMixer();
            if (QTest::currentTestFailed())
                return;
            // Settled, or waiting on a question.
            QVERIFY(QTest::qWaitFor([&] { return !titles.isEmpty() || SimulatedMixerSession::settled(); },
                                    TestTimeout::bound()));
            QCOMPARE(titles, QStringList());
            QCOMPARE(mixer->currentShowSummary().crc, crc);
            QVERIFY(!GenericDialogController::singleton()->isShown());
            QCOMPARE(pullsOfTheShow(), pulls);
            QCOMPARE(library->getShowCount(), showsBefore + (pulled ? 1 : 0));
        }
        if (!unshownPicture)
            gui.screenshot(QStringLiteral("28-returned-from-offline-") + (pulled ? "pull" : "library"));
    }

    // The same address added as the other model, after the Hollins there
    // was released: the Garrow gets a connection of its own, which finds a
    // Hollins at the address and says so. It does not take over the
    // Hollins's released connection and show a Hollins as a connected Garrow.
    void anotherModelAtTheAddressMeetsTheMixerAsItIs()
    {
        openDevices();
        QVERIFY(gui.click(QStringLiteral("offlineCell_Hollins")));
        QVERIFY(current()->isDummy());
        QVERIFY(gui.waitSlideoverClosed(QStringLiteral("devices")));
        QVERIFY(simulator->waitForNoClient(TestTimeout::bound()));
        const int accepted = simulator->connectionCount();

        openDevices();
        QVERIFY(gui.click(QStringLiteral("addByIpCell")));
        QQuickItem* field = gui.waitFor(QStringLiteral("addByIpField"));
        QVERIFY(field);
        gui.typeIntoAlertField(field, QStringLiteral("127.0.0.1"));
        QVERIFY(gui.click(gui.find(QStringLiteral("groupButton_Garrow"), gui.find(QStringLiteral("addByIpModel")))));
        QVERIFY(gui.click(QStringLiteral("addByIpOK")));
        QTRY_COMPARE(fixedDevices(), (QStringList { QStringLiteral("12/127.0.0.1"), QStringLiteral("11/127.0.0.1") }));
        QVERIFY(GuiDriver::waitShown(gui.find(QStringLiteral("addByIPPopover"), nullptr, false), false));
        // Both entries have a cell named by the address; the Garrow's is the
        // one labelled so.
        QQuickItem* garrowCell = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
                if (item->objectName() == QLatin1String("fixedCell_127.0.0.1") && item->isVisible()
                    && item->property("modelLabel").toString() == QLatin1String("Garrow"))
                    garrowCell = item;
                for (QQuickItem* child : item->childItems())
                    walk(child);
            };
            walk(gui.window()->contentItem());
            return garrowCell != nullptr;
        }, TestTimeout::bound()));

        QVERIFY(gui.click(garrowCell));
        OrvDevice* garrow = current();
        QVERIFY(garrow && !garrow->isDummy() && garrow->wasAddedByIP());
        QCOMPARE(int(garrow->model()), 11);
        QVERIFY(waitDialog(true));
        QCOMPARE(gui.textOf(QStringLiteral("genericDialogTitle")), QStringLiteral("Device Mismatch"));
        QVERIFY(GenericDialogController::singleton()->getMessageText().startsWith(QStringLiteral("The device at 127.0.0.1 is a Hollins")));
        gui.screenshot(QStringLiteral("29-another-model-at-the-address"));
        QCOMPARE(simulator->connectionCount(), accepted + 1);
        QVERIFY(!garrow->isSynchronised());
        // A notice: Escape takes its lone "OK".
        QCOMPARE(GenericDialogController::singleton()->getButtonsText(), QStringList { QStringLiteral("OK") });
        QCOMPARE(GenericDialogController::singleton()->getEscapeButton(), 1);
        QVERIFY(gui.click(QStringLiteral("genericDialogButton0")));
        QVERIFY(waitDialog(false));
        QTRY_VERIFY_WITH_TIMEOUT(!garrow->isOnline(), TestTimeout::bound());
        int connections = -1;
        QVERIFY(queuedCall(connectivity(), [] { return connectivity()->getMixerConnections().size(); }, &connections));
        QCOMPARE(connections, 2);

        // Back to the offline mixer; the Garrow entry goes again.
        openDevices();
        QVERIFY(gui.click(QStringLiteral("offlineCell_Hollins")));
        QVERIFY(current()->isDummy());
        QVERIFY(gui.waitSlideoverClosed(QStringLiteral("devices")));
        GlobalSettings::singleton()->removeFixedIP(QStringLiteral("127.0.0.1"), TolvanEnums::CORVANE_model(11));
        QCOMPARE(fixedDevices(), QStringList { QStringLiteral("12/127.0.0.1") });
    }

    void removingTheEntryAsksFirst()
    {
        openDevices();
        // Release the added mixer: the offline cell leaves the list.
        QVERIFY(gui.click(QStringLiteral("offlineCell_Hollins")));
        QVERIFY(current()->isDummy());
        QCOMPARE(root()->currentSlideover(), RootPresenter::SLIDEOVER_NONE);
        QVERIFY(gui.waitSlideoverClosed(QStringLiteral("devices")));
        openDevices();
        QQuickItem* remove = gui.waitFor(QStringLiteral("removeFixed_127.0.0.1"));
        QVERIFY(remove);

        // Escape is its "No": the entry stays.
        gui.window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(gui.window(), TestTimeout::bound()));
        QVERIFY(gui.click(remove));
        QVERIFY(waitDialog(true));
        QCOMPARE(gui.textOf(QStringLiteral("genericDialogTitle")), QStringLiteral("Delete Fixed Device"));
        QCOMPARE(GenericDialogController::singleton()->getButtonsText(), QStringList({ "Yes", "No" }));
        QTest::keyClick(gui.window(), Qt::Key_Escape);
        QVERIFY(waitDialog(false));
        QCOMPARE(fixedDevices().size(), 1);
        QCOMPARE(root()->currentSlideover(), RootPresenter::SLIDEOVER_DEVICES);

        // "No" keeps the entry.
        QVERIFY(gui.click(gui.waitFor(QStringLiteral("removeFixed_127.0.0.1"))));
        QVERIFY(waitDialog(true));
        QCOMPARE(gui.textOf(QStringLiteral("genericDialogTitle")), QStringLiteral("Delete Fixed Device"));
        gui.screenshot(QStringLiteral("24-delete-fixed-device"));
        QVERIFY(gui.click(QStringLiteral("genericDialogButton1")));
        QVERIFY(waitDialog(false));
        QCOMPARE(fixedDevices().size(), 1);
        QVERIFY(gui.find(QStringLiteral("fixedCell_127.0.0.1")));

        // "Yes" removes it and its cell.
        QVERIFY(gui.click(gui.waitFor(QStringLiteral("removeFixed_127.0.0.1"))));
        QVERIFY(waitDialog(true));
        QVERIFY(gui.click(QStringLiteral("genericDialogButton0")));
        QVERIFY(waitDialog(false));
        QCOMPARE(fixedDevices(), QStringList());
        QTRY_VERIFY(!gui.find(QStringLiteral("fixedCell_127.0.0.1")));
        gui.screenshot(QStringLiteral("25-devices-after-remove"));
    }

    // A stored entry of a model the program cannot build: the click makes
    // no mixer, so the cell stays unselected and can be removed.
    void entryThatBuildsNoMixerStaysRemovable()
    {
        GlobalSettings::singleton()->addFixedIP(QStringLiteral("10.9.8.7"), TolvanEnums::CORVANE_model(7));
        QCOMPARE(fixedDevices(), QStringList { QStringLiteral("7/10.9.8.7") });
        openDevices();
        QQuickItem* cell = gui.waitFor(QStringLiteral("fixedCell_10.9.8.7"));
        QVERIFY(cell);
        OrvDevice* before = current();
        QVERIFY(gui.click(cell));
        QCOMPARE(current(), before);
        QVERIFY(!cell->property("selected").toBool());
        QQuickItem* remove = gui.waitFor(QStringLiteral("removeFixed_10.9.8.7"));
        QVERIFY(remove && remove->isVisible());
        gui.screenshot(QStringLiteral("26-entry-without-a-mixer"));
        QVERIFY(gui.click(remove));
        QVERIFY(waitDialog(true));
        QVERIFY(gui.click(QStringLiteral("genericDialogButton0")));
        QVERIFY(waitDialog(false));
        QCOMPARE(fixedDevices(), QStringList());
        QTRY_VERIFY(!gui.find(QStringLiteral("fixedCell_10.9.8.7")));
    }


    // An entry whose address answers with a mixer of another model: the
    // connection is closed and "Device Mismatch" says so. The entry is not
    // left current as a mixer still connecting (nothing connects it again):
    // the offline mixer of its model takes its place, with what the window
    // showed. The other entry at the address keeps its own show and values,
    // and neither mixer gets anything of the other's show.
    void deviceMismatchLeavesTheEntryForItsOfflineMixer_data()
    {
        QTest::addColumn<bool>("reconnect");  // else picked from the list
        QTest::addColumn<bool>("escape");     // else the "OK" button
        QTest::newRow("picked, OK") << false << false;
        QTest::newRow("picked, Escape") << false << true;
        QTest::newRow("reconnect, OK") << true << false;
        QTest::newRow("reconnect, Escape") << true << true;
    }
    void deviceMismatchLeavesTheEntryForItsOfflineMixer()
    {
        QFETCH(bool, reconnect);
        QFETCH(bool, escape);
        const QString address = QStringLiteral("127.0.0.1");
        openDevices();
        QVERIFY(gui.click(QStringLiteral("offlineCell_Hollins")));
        QVERIFY(current()->isDummy());
        const quint32 offlineCrc = current()->currentShowSummary().crc;
        GlobalSettings::singleton()->addFixedIP(address, TolvanEnums::CORVANE_model(12));
        GlobalSettings::singleton()->addFixedIP(address, TolvanEnums::CORVANE_model(11));
        auto entries = qScopeGuard([&] {
            GlobalSettings::singleton()->removeFixedIP(address, TolvanEnums::CORVANE_model(12));
            GlobalSettings::singleton()->removeFixedIP(address, TolvanEnums::CORVANE_model(11));
        });
        QVERIFY(replaceMixer(12, QStringLiteral("Stage Left"), offlineCrc));

        // The Hollins entry, connected, with a fader the user moved.
        openDevices();
        QQuickItem* hollinsCell = fixedCell(address, QStringLiteral("Hollins"));
        QQuickItem* garrowCell = fixedCell(address, QStringLiteral("Garrow"));
        QVERIFY(hollinsCell && garrowCell);
        QVERIFY(gui.click(hollinsCell));
        OrvDevice* hollins = current();
        QVERIFY(hollins && !hollins->isDummy() && int(hollins->model()) == 12);
        QVERIFY(SimulatedMixer::waitUntil([hollins] { return hollins->isOnline() && hollins->isSynchronised(); },
                                          TestTimeout::bound()));
        Parameter* fader = hollins->channelModel()->input(2)->faderParameter();
        const qint64 low = fader->getMin().toLongLong();
        fader->setValueFromQml(int(fader->getValue().toLongLong() == low + 2 ? low + 3 : low + 2));
        waitUntilMixerHolds(fader);
        const quint32 hollinsFader = fader->getBytes();
        const quint32 hollinsCrc = hollins->currentShowSummary().crc;

        if (reconnect) {
            // Another mixer, of the other model, now answers at the address:
            // the Hollins entry's connection meets it as it comes back.
            QVERIFY(replaceMixer(11, QStringLiteral("Stage Right"), hollinsCrc + 1));
        } else {
            QVERIFY(gui.click(garrowCell));
            QCOMPARE(int(current()->model()), 11);
        }
        QVERIFY(waitDialog(true));
        QCOMPARE(gui.textOf(QStringLiteral("genericDialogTitle")), QStringLiteral("Device Mismatch"));
        // The connection that met the other mixer (on a Garrow put there,
        // every connection it took).
        const int metConnection = reconnect ? 0 : simulator->connectionCount();
        gui.screenshot(QStringLiteral("36-device-mismatch-") + (reconnect ? "reconnect-" : "picked-") + renderer());
        if (escape) {
            gui.window()->requestActivate();
            QVERIFY(QTest::qWaitForWindowActive(gui.window(), TestTimeout::bound()));
            QTest::keyClick(gui.window(), Qt::Key_Escape);
        } else {
            QVERIFY(gui.click(QStringLiteral("genericDialogButton0")));
        }
        QVERIFY(waitDialog(false));

        // The offline mixer of the entry's model is current, as the list and
        // the window draw it.
        const int model = reconnect ? 12 : 11;
        const QString offlineName = QStringLiteral("Offline ") + (reconnect ? "Hollins" : "Garrow");
        QTRY_VERIFY_WITH_TIMEOUT(current()->isDummy(), TestTimeout::bound());
        QCOMPARE(int(current()->model()), model);
        openDevices();
        QTRY_VERIFY(gui.find(QStringLiteral("offlineCell_") + (reconnect ? "Hollins" : "Garrow"))->property("selected").toBool());
        QVERIFY(!gui.find(QStringLiteral("offlineCell_") + (reconnect ? "Garrow" : "Hollins"))->property("selected").toBool());
        QVERIFY(!hollinsCell->property("selected").toBool());
        QVERIFY(!garrowCell->property("selected").toBool());
        QCOMPARE(gui.textOf(QStringLiteral("currentMixerName")), offlineName);
        QCOMPARE(gui.textOf(QStringLiteral("readoutChannelName")), offlineName);
        gui.screenshot(QStringLiteral("37-after-device-mismatch-") + (reconnect ? "reconnect-" : "picked-") + renderer());

        // The Hollins entry, released, keeps the fader as the user left it.
        QVERIFY(!hollins->isOnline());
        QCOMPARE(fader->getBytes(), hollinsFader);
        if (reconnect) {
            // The window keeps what it showed of the Hollins.
            QCOMPARE(current()->currentShowSummary().crc, hollinsCrc);
            QCOMPARE(current()->channelModel()->input(2)->faderParameter()->getBytes(), hollinsFader);
        }
        // Nothing of either show went to the mixer found at the address, and
        // nothing of the Garrow's show came into the library.
        for (const SimFrame& f : simulator->framesMatching(SimulatedMixer::fromApp(CARILLO_ID_SET_APP_PARAMETER)))
            QVERIFY2(metConnection != 0 && f.connection != metConnection, "a value was sent to the other mixer");
        if (reconnect)
            QVERIFY(simulator->parameter(fader->getTarget(), fader->getPid()) != hollinsFader);
        else
            QCOMPARE(simulator->parameter(fader->getTarget(), fader->getPid()), hollinsFader);
        QVERIFY(!ShowDatabase::singleton()->showWithCrc(hollinsCrc + 1));

        // The Hollins picked again, with the Hollins back at the address: it
        // connects and shows the mixer's own values.
        if (reconnect)
            QVERIFY(replaceMixer(12, QStringLiteral("Stage Left"), hollinsCrc));
        QVERIFY(gui.click(fixedCell(address, QStringLiteral("Hollins"))));
        QCOMPARE(current(), hollins);
        QVERIFY(SimulatedMixer::waitUntil([hollins] { return hollins->isOnline() && hollins->isSynchronised(); },
                                          TestTimeout::bound()));
        QVERIFY(!GenericDialogController::singleton()->isShown());
        QCOMPARE(hollins->currentShowSummary().crc, hollinsCrc);
        QCOMPARE(fader->getBytes(), simulator->parameter(fader->getTarget(), fader->getPid()));

        QVERIFY(gui.click(QStringLiteral("offlineCell_Hollins")));
        QVERIFY(current()->isDummy());
        QVERIFY(gui.waitSlideoverClosed(QStringLiteral("devices")));
        QVERIFY(simulator->waitForNoClient(TestTimeout::bound()));
    }

    void cleanupTestCase()
    {
        root()->setCurrentSlideover(RootPresenter::SLIDEOVER_NONE);
        QVERIFY(gui.waitSlideoverClosed(QStringLiteral("devices")));
    }
};

STARTUP_TEST_MAIN(TestDevices)

#include "gui_devices.moc"
