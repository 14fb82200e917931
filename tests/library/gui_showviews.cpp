// The shows view driven like a user through the program's own start-up, on
// a model-12 mixer object connected to the simulated mixer: storing,
// renaming, replacing and deleting snapshots from the view reach the mixer
// as its requests under the show-operation lock the operation takes, and
// end with the program's and the mixer's show checksums equal; another
// controller's store and rename appear without a click; a channel safe
// toggled in the view is a show parameter on the mixer; "Load" of an offline
// show pushes it to the mixer and the Current Show tab follows. The mixer's
// checksum after each edit comes from a twin of the show folder given the
// same edit, so equal checksums mean both sides hold the same show.

#include "StartupHarness.h"
#include "GuiDriver.h"
#include "SimulatedMixerSession.h"
#include "ShowTwin.h"

#include "BonjourRecord.h"
#include "Channel.h"
#include "ConnectivityManager.h"
#include "MixerConnectionProbe.h"
#include "MixerManager.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceParameterModel.h"
#include "PackedText.h"
#include "Parameter.h"
#include "Preset.h"
#include "PresetDatabase.h"
#include "RootPresenter.h"
#include "Show.h"
#include "ShowDatabase.h"
#include "SilentBrowser.h"
#include "SimulatedMixer.h"
#include "Snapshot.h"
#include "carillo_vocabulary.h"
#include "TestTimeout.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

using ShowEdit = SimulatedMixer::ShowEdit;


// Every show-operation lock level the mixer object takes, in order.
class LockRecorder : public QObject
{
    Q_OBJECT
public:
    OrvDevice* mixer = nullptr;
    QList<int> levels;
public slots:
    void changed() { levels << mixer->showLockLevel(); }
};

} // namespace

class TestShowViews : public QObject, protected SimulatedMixerGuiTest
{
    Q_OBJECT

public:
    explicit TestShowViews(StartupHarness* harness)
        : SimulatedMixerGuiTest(harness)
    {
    }

private:
    static RootPresenter* root() { return RootPresenter::singleton(); }
    Show* show() const { return mixer->getCurrentShow(); }

    QStringList snapshotNames() const
    {
        QStringList names;
        for (int i = 1; i < show()->snapshotCount(); ++i)
            names << show()->snapshotAtIndex(i)->getName();
        return names;
    }

    // The mixer answers each show edit with the checksum of a twin of the
    // current show given the same edit.
    void followWithTwin()
    {
        SimulatedMixer* m = simulator.get();
        OrvDevice* device = mixer;
        m->setShowEditHandler([m, device](const ShowEdit& edit) {
            const quint32 timestamp = ShowTwin::timestampOf(*m, edit);
            quint32 crc = 0;
            QMetaObject::invokeMethod(
                qApp,
                [&] {
                    // A pushed show brings its own checksum.
                    if (edit.kind == ShowEdit::PushedShow) {
                        crc = device->getPushedShow() ? device->getPushedShow()->getCrc() : edit.oldCrc;
                        return;
                    }
                    Show* current = device->getCurrentShow();
                    crc = current ? ShowTwin::crcAfterEdit(current->getPath(), edit, timestamp) : edit.oldCrc;
                },
                Qt::BlockingQueuedConnection);
            return crc;
        });
    }

    // The edit is over: no lock held, the connection settled, and both
    // sides hold the same show.
    void expectAgreed()
    {
        QTRY_COMPARE_WITH_TIMEOUT(mixer->showLockLevel(), 0, TestTimeout::bound());
        QTRY_VERIFY_WITH_TIMEOUT(settled(), TestTimeout::bound());
        QTRY_COMPARE_WITH_TIMEOUT(show()->getCrc(), simulator->showCrc(), TestTimeout::bound());
        QVERIFY(simulator->framesMatching(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_DISCONNECT))
                    .isEmpty());
        QVERIFY(mixer->isOnline());
    }

    void openShows()
    {
        if (root()->currentSlideover() != RootPresenter::SLIDEOVER_SHOWS)
            QVERIFY(gui.click(QStringLiteral("showsButton")));
        QCOMPARE(root()->currentSlideover(), RootPresenter::SLIDEOVER_SHOWS);
        QVERIFY(gui.waitFor(QStringLiteral("showsSlideoverView")));
    }
    void selectTab(const QString& name, const QString& view)
    {
        QQuickItem* tabs = gui.waitFor(QStringLiteral("showsTabs"));
        QVERIFY(tabs);
        QVERIFY(gui.click(gui.find(QStringLiteral("groupButton_") + name, tabs)));
        QVERIFY(gui.waitFor(view));
    }
    // The item scrolled into the view's flickable.
    void scrollTo(QQuickItem* item, const QString& scrollerName) { QVERIFY(gui.scrollTo(item, scrollerName)); }
    // A popover's page once it has slid into its panel and the panel has
    // taken its height.
    QQuickItem* waitForPage(const QString& popoverName, const QString& pageName)
    {
        QQuickItem* popover = gui.find(popoverName);
        if (!popover)
            return nullptr;
        QQuickItem* panel = gui.find(QStringLiteral("popoverPanel"), popover);
        QQuickItem* page = nullptr;
        const bool ready = QTest::qWaitFor(
            [&] {
                page = gui.find(pageName, popover);
                if (!page || !panel)
                    return false;
                return qAbs(page->mapToItem(panel, QPointF(0, 0)).x()) < 0.5
                       && qAbs(popover->property("contentHeight").toReal() - page->height()) < 0.5;
            },
            TestTimeout::bound());
        return ready ? page : nullptr;
    }
    QQuickItem* snapshotButton(int index) { return gui.find(QStringLiteral("snapshotButton_%1").arg(index)); }
    QQuickItem* openSnapshotMenu(int index)
    {
        QQuickItem* button = nullptr;
        if (!QTest::qWaitFor([&] { return (button = snapshotButton(index)) != nullptr; }, TestTimeout::bound()))
            return nullptr;
        scrollTo(button, QStringLiteral("currentShowScroller"));
        // While the mixer holds its snapshot lock ("Mixer busy…") the view
        // takes no press: wait for it to go, as a user does.
        QQuickItem* view = gui.find(QStringLiteral("currentShowView"));
        if (!view || !QTest::qWaitFor([view] { return view->isEnabled(); }, TestTimeout::bound()))
            return nullptr;
        // A press that only ends the editing of the last menu's name field
        // opens nothing: pressed again then.
        QQuickItem* popover = gui.find(QStringLiteral("snapshotButtonPopover"));
        gui.click(button);
        if (popover && !QTest::qWaitFor([popover] { return popover->property("shown").toBool(); }, 2000))
            gui.click(button);
        return waitForPage(QStringLiteral("snapshotButtonPopover"), QStringLiteral("snapshotPopoverTableView"));
    }
    void answerDialog(int buttonIndex)
    {
        QQuickItem* dialog = gui.find(QStringLiteral("genericDialog"), nullptr, false);
        QVERIFY(dialog);
        QTRY_COMPARE(dialog->property("bounce").toReal(), 1.0);
        QVERIFY(gui.click(QStringLiteral("genericDialogButton%1").arg(buttonIndex)));
        QTRY_VERIFY(!dialog->isVisible());
    }
    QString dialogTitle()
    {
        QQuickItem* title = gui.waitFor(QStringLiteral("genericDialogTitle"));
        return title ? title->property("text").toString() : QString();
    }
    // The text of the window's notice while it shows, else "".
    QString noticeText() const
    {
        QQuickItem* panel = gui.find(QStringLiteral("noticePanel"), nullptr, false);
        QQuickItem* text = gui.find(QStringLiteral("noticeText"), nullptr, false);
        if (!panel || !text || !panel->isVisible() || panel->opacity() < 1.0)
            return QString();
        return text->property("text").toString();
    }
    int framesFromApp(int event, int from) const
    {
        return simulator->framesMatching(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, event), from).size();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(startOnModel12());
        QTRY_VERIFY_WITH_TIMEOUT(show() != nullptr, TestTimeout::bound());
        QCOMPARE(show()->getCrc(), simulator->showCrc());
        followWithTwin();

        openShows();
        QVERIFY(gui.waitFor(QStringLiteral("currentShowView")));
        gui.screenshot(QStringLiteral("shows-gui-01-current-show"));
    }

    void storeFromTheViewLocksAndAgrees()
    {
        openShows();
        LockRecorder locks;
        locks.mixer = mixer;
        QVERIFY(connect(mixer, SIGNAL(isShowLockedChanged()), &locks, SLOT(changed())));
        QQuickItem* view = gui.find(QStringLiteral("currentShowView"));
        QSignalSpy viewEnabled(view, SIGNAL(enabledChanged()));
        const int before = show()->snapshotCount();
        const int from = simulator->frameCount();

        QQuickItem* store = gui.find(QStringLiteral("storeSnapshotButton"));
        QVERIFY(store);
        scrollTo(store, QStringLiteral("currentShowScroller"));
        QVERIFY(gui.click(store));
        const int at = simulator->waitForFrame(
            SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_STORE_SNAPSHOT), TestTimeout::bound(), from);
        QVERIFY(at >= 0);
        QCOMPARE(simulator->frames().at(at).word(1), quint32(before));
        expectAgreed();
        QCOMPARE(show()->snapshotCount(), before + 1);
        QVERIFY(gui.waitFor(QStringLiteral("snapshotButton_%1").arg(before)));
        // Under the volatile show lock, which kept the view disabled until the
        // edit was over.
        QCOMPARE(locks.levels.value(0), 1);
        QCOMPARE(locks.levels.last(), 0);
        QVERIFY(viewEnabled.count() >= 2);
        QVERIFY(view->isEnabled());
        disconnect(mixer, nullptr, &locks, nullptr);
        gui.screenshot(QStringLiteral("shows-gui-02-stored"));
    }

    void renameFromTheMenuTakesNoLock()
    {
        openShows();
        if (show()->snapshotCount() < 2) {
            QVERIFY(gui.click(QStringLiteral("storeSnapshotButton")));
            expectAgreed();
        }
        LockRecorder locks;
        locks.mixer = mixer;
        QVERIFY(connect(mixer, SIGNAL(isShowLockedChanged()), &locks, SLOT(changed())));
        QQuickItem* page = openSnapshotMenu(1);
        QVERIFY(page);
        QQuickItem* field = gui.find(QStringLiteral("snapshotNameField"), page);
        QVERIFY(field);
        const int from = simulator->frameCount();
        gui.typeInto(field, QStringLiteral("Walk-in"));
        const int at = simulator->waitForFrame(
            SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_NAME_SNAPSHOT), TestTimeout::bound(), from);
        QVERIFY(at >= 0);
        const SimFrame request = simulator->frames().at(at);
        QCOMPARE(request.word(1), 1u);
        QCOMPARE(PackedText::unpackString(request.payload.constData() + 3, request.size() - 3),
                 QStringLiteral("Walk-in"));
        expectAgreed();
        QCOMPARE(snapshotNames().value(0), QStringLiteral("Walk-in"));
        QTRY_COMPARE(gui.find(QStringLiteral("snapshotName"), snapshotButton(1))->property("text").toString(),
                     QStringLiteral("Walk-in"));
        // The program asked without taking the volatile show-operation lock
        // a store takes (the mixer's own snapshot lock may lock the view
        // meanwhile).
        QVERIFY2(!locks.levels.contains(1), qPrintable(QString::number(locks.levels.size())));
        disconnect(mixer, nullptr, &locks, nullptr);
        gui.screenshot(QStringLiteral("shows-gui-03-renamed"));
    }

    void refusedRenameIsSaid()
    {
        openShows();
        QQuickItem* page = openSnapshotMenu(1);
        QVERIFY(page);
        const int from = simulator->frameCount();
        // The mixer keeps no empty snapshot name: the connection refuses it.
        gui.typeInto(gui.find(QStringLiteral("snapshotNameField"), page), QString());
        QTRY_COMPARE(noticeText(), QStringLiteral("The name is empty."));
        gui.screenshot(QStringLiteral("shows-gui-03b-refused"));
        // Said once, at the foot of the window: no dialog besides.
        QVERIFY(!gui.find(QStringLiteral("genericDialog"), nullptr, false)->isVisible());
        QCOMPARE(framesFromApp(CARILLO_AE_NAME_SNAPSHOT, from), 0);
        QCOMPARE(snapshotNames().value(0), QStringLiteral("Walk-in"));
        // It goes by itself.
        QTRY_COMPARE_WITH_TIMEOUT(noticeText(), QString(), TestTimeout::bound());
        QCOMPARE(mixer->showLockLevel(), 0);
    }

    void replaceAsksThenStoresOverTheSnapshot()
    {
        openShows();
        QQuickItem* page = openSnapshotMenu(1);
        QVERIFY(page);
        const int from = simulator->frameCount();
        QVERIFY(gui.click(gui.find(QStringLiteral("snapshotReplaceCell"), page)));
        QCOMPARE(dialogTitle(), QStringLiteral("Replace Snapshot"));
        gui.screenshot(QStringLiteral("shows-gui-04-replace-question"));
        answerDialog(0);
        const int at = simulator->waitForFrame(
            SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_STORE_SNAPSHOT), TestTimeout::bound(), from);
        QVERIFY(at >= 0);
        QCOMPARE(simulator->frames().at(at).word(1), 1u);
        expectAgreed();
        QCOMPARE(snapshotNames().value(0), QStringLiteral("Walk-in"));
    }

    void anotherControllersStoreAndRenameAppearWithoutAClick()
    {
        openShows();
        const int next = show()->snapshotCount();
        simulator->consoleStoreSnapshot(next);
        QVERIFY(gui.waitFor(QStringLiteral("snapshotButton_%1").arg(next)));
        expectAgreed();
        simulator->consoleNameSnapshot(next, QStringLiteral("Encore"));
        QTRY_COMPARE_WITH_TIMEOUT(
            gui.find(QStringLiteral("snapshotName"), snapshotButton(next))->property("text").toString(),
            QStringLiteral("Encore"), TestTimeout::bound());
        expectAgreed();
        gui.screenshot(QStringLiteral("shows-gui-05-console-edits"));
    }

    void deleteAsksThenDeletes()
    {
        openShows();
        const int count = show()->snapshotCount();
        QVERIFY(count >= 3);
        QQuickItem* page = openSnapshotMenu(1);
        QVERIFY(page);
        const int from = simulator->frameCount();
        QVERIFY(gui.click(gui.find(QStringLiteral("snapshotDeleteCell"), page)));
        QCOMPARE(dialogTitle(), QStringLiteral("Delete Snapshot"));
        // "No" sends nothing.
        answerDialog(1);
        QCOMPARE(framesFromApp(CARILLO_AE_DELETE_SNAPSHOT, from), 0);
        QCOMPARE(show()->snapshotCount(), count);

        page = openSnapshotMenu(1);
        QVERIFY(page);
        QVERIFY(gui.click(gui.find(QStringLiteral("snapshotDeleteCell"), page)));
        answerDialog(0);
        const int at = simulator->waitForFrame(
            SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_DELETE_SNAPSHOT), TestTimeout::bound(), from);
        QVERIFY(at >= 0);
        QCOMPARE(simulator->frames().at(at).word(1), 1u);
        expectAgreed();
        QCOMPARE(show()->snapshotCount(), count - 1);
        QVERIFY(!snapshotNames().contains(QStringLiteral("Walk-in")));
        QTRY_VERIFY(!snapshotButton(count - 1));
    }

    // The name field of a snapshot's menu while another controller deletes
    // a snapshot (the list change closes the menu and ends the editing):
    // the mixer holds its snapshot lock until the edit is agreed, so the
    // program sends no rename and says so; a rename of the deleted snapshot
    // is not even asked; a name confirmed as it was sends nothing. Every
    // name is checked afterwards.
    void renameWithAnotherControllersDeleteInBetween_data()
    {
        QTest::addColumn<int>("opened");
        QTest::addColumn<int>("deletedElsewhere");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("an earlier one deleted")
            << 2 << 1 << QStringLiteral("Encore") << true << QStringList { QStringLiteral("Two"), QStringLiteral("Three") };
        QTest::newRow("the edited one deleted")
            << 2 << 2 << QStringLiteral("Encore") << false << QStringList { QStringLiteral("One"), QStringLiteral("Three") };
        QTest::newRow("name confirmed as it was")
            << 2 << -1 << QStringLiteral("Two") << false
            << QStringList { QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three") };
    }
    void renameWithAnotherControllersDeleteInBetween()
    {
        QFETCH(int, opened);
        QFETCH(int, deletedElsewhere);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        QFETCH(QStringList, names);
        openShows();
        // Another controller leaves the show with the snapshots One, Two, Three.
        const QStringList start { QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three") };
        while (show()->snapshotCount() > 1) {
            const int count = show()->snapshotCount();
            simulator->consoleDeleteSnapshot(count - 1);
            QTRY_COMPARE_WITH_TIMEOUT(show()->snapshotCount(), count - 1, TestTimeout::bound());
            expectAgreed();
        }
        for (int i = 0; i < start.size(); ++i) {
            simulator->consoleStoreSnapshot(i + 1);
            QTRY_COMPARE_WITH_TIMEOUT(show()->snapshotCount(), i + 2, TestTimeout::bound());
            expectAgreed();
            simulator->consoleNameSnapshot(i + 1, start.at(i));
            QTRY_COMPARE_WITH_TIMEOUT(show()->snapshotAtIndex(i + 1)->getName(), start.at(i), TestTimeout::bound());
            expectAgreed();
        }

        QQuickItem* page = openSnapshotMenu(opened);
        QVERIFY(page);
        QQuickItem* field = gui.find(QStringLiteral("snapshotNameField"), page);
        QVERIFY(field);
        const int from = simulator->frameCount();
        // Typed, not yet confirmed.
        QVERIFY(QTest::qWaitFor([&] { return gui.click(field) && field->hasActiveFocus(); }, TestTimeout::bound()));
        QTest::keyClick(gui.window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(gui.window(), Qt::Key_Backspace);
        for (const QChar ch : typed) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(gui.window(), &press);
            QCoreApplication::sendEvent(gui.window(), &release);
        }
        QTRY_COMPARE(field->property("text").toString(), typed);
        gui.screenshot(QStringLiteral("shows-gui-05b-name-being-edited"));

        QQuickItem* popover = gui.find(QStringLiteral("snapshotButtonPopover"), nullptr, false);
        QVERIFY(popover);
        if (deletedElsewhere >= 0) {
            simulator->consoleDeleteSnapshot(deletedElsewhere);
            QTRY_COMPARE_WITH_TIMEOUT(show()->snapshotCount(), 3, TestTimeout::bound());
        } else {
            QTest::keyClick(gui.window(), Qt::Key_Return);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!popover->property("shown").toBool(), TestTimeout::bound());
        if (refused) {
            QTRY_COMPARE(noticeText(), QStringLiteral("Another snapshot change is under way."));
            gui.screenshot(QStringLiteral("shows-gui-05c-rename-refused"));
            QTRY_COMPARE_WITH_TIMEOUT(noticeText(), QString(), TestTimeout::bound());
        }
        expectAgreed();
        // Nothing else was asked, so nothing else was refused.
        QCOMPARE(noticeText(), QString());
        QCOMPARE(snapshotNames(), names);
        QCOMPARE(framesFromApp(CARILLO_AE_NAME_SNAPSHOT, from), 0);
        for (int i = 0; i < names.size(); ++i)
            QTRY_COMPARE(gui.find(QStringLiteral("snapshotName"), snapshotButton(i + 1))->property("text").toString(),
                         names.at(i));
    }

    void channelSafeIsAShowParameterOnTheMixer()
    {
        openShows();
        Parameter* safe = mixer->channelModel()->input(0)->safeParameter();
        QVERIFY(safe);
        const bool before = safe->getValue().toBool();
        QQuickItem* toggle = gui.find(QStringLiteral("safe_Ch 1"));
        QVERIFY(toggle);
        scrollTo(toggle, QStringLiteral("currentShowScroller"));
        const int from = simulator->frameCount();
        QVERIFY(gui.click(toggle));
        QVERIFY(simulator->waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_SET_SHOW),
                                        TestTimeout::bound(), from)
                >= 0);
        QTRY_COMPARE_WITH_TIMEOUT(simulator->parameter(3, safe->getPid()), quint32(before ? 0 : 1), TestTimeout::bound());
        QVERIFY(simulator->waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_SHOW_OK),
                                        TestTimeout::bound(), from)
                >= 0);
        expectAgreed();
        QCOMPARE(safe->getValue().toBool(), !before);
        QCOMPARE(show()->showParameterWords().value(int(safe->getPid())), quint32(before ? 0 : 1));
        QTRY_COMPARE(toggle->property("selected").toBool(), !before);
        gui.screenshot(QStringLiteral("shows-gui-06-safe"));
    }

    void loadOfAnOfflineShowPushesItAndTheCurrentTabFollows()
    {
        openShows();
        selectTab(QStringLiteral("Offline Shows"), QStringLiteral("offlineShowsView"));
        ShowDatabase* library = ShowDatabase::singleton();
        const int before = library->getShowCount();
        QQuickItem* newShow = gui.find(QStringLiteral("newShowButton"));
        QVERIFY(newShow);
        scrollTo(newShow, QStringLiteral("offlineShowsScroller"));
        QVERIFY(gui.click(newShow));
        QCOMPARE(library->getShowCount(), before + 1);
        Show* offline = library->showAtIndex(before);
        offline->setName(QStringLiteral("Second Set"));
        QVERIFY(offline != show());

        QQuickItem* tile = gui.waitFor(QStringLiteral("offlineShow_%1").arg(before));
        QVERIFY(tile);
        // Made between frames: it takes presses once its loader finished it.
        QTRY_COMPARE_WITH_TIMEOUT(tile->parentItem()->property("status").toInt(), 1 /* Loader.Ready */,
                                  TestTimeout::bound());
        scrollTo(tile, QStringLiteral("offlineShowsScroller"));
        QVERIFY(gui.click(tile));
        QQuickItem* page = waitForPage(QStringLiteral("showsButtonPopover"), QStringLiteral("showsTableView"));
        QVERIFY(page);
        gui.screenshot(QStringLiteral("shows-gui-07-show-menu"));
        const int from = simulator->frameCount();
        QVERIFY(gui.click(gui.find(QStringLiteral("showLoadCell"), page)));
        // The Current Show tab comes back at once and follows the push.
        QVERIFY(gui.waitFor(QStringLiteral("currentShowView")));
        QVERIFY(simulator->waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_PUSH_SHOW),
                                        TestTimeout::bound(), from)
                >= 0);
        QTRY_COMPARE_WITH_TIMEOUT(mixer->getCurrentShow(), offline, TestTimeout::bound());
        QTRY_COMPARE_WITH_TIMEOUT(simulator->showCrc(), offline->getCrc(), TestTimeout::bound());
        expectAgreed();
        QQuickItem* current = gui.find(QStringLiteral("currentShowButton"));
        QVERIFY(current);
        QTRY_COMPARE(gui.find(QStringLiteral("showName"), current)->property("text").toString(),
                     QStringLiteral("Second Set"));
        gui.screenshot(QStringLiteral("shows-gui-08-loaded"));
    }

    // The preset popover as a block's view opens it, on a channel of the
    // connected mixer: a factory preset recalled from it is on the mixer; a
    // preset stored from it is in the user library.
    void presetFromThePopoverReachesTheMixer()
    {
        root()->setCurrentSlideover(RootPresenter::SLIDEOVER_NONE);
        QQuickItem* popover = gui.find(QStringLiteral("presetPopover"), nullptr, false);
        QVERIFY(popover);
        Channel* channel = mixer->channelModel()->input(2);
        QQuickItem* anchor = gui.find(QStringLiteral("showsButton"));
        QVERIFY(anchor);
        QVERIFY(QMetaObject::invokeMethod(popover, "openForChannel", Q_ARG(QVariant, QVariant::fromValue<QObject*>(channel)),
                                          Q_ARG(QVariant, int(Preset::PresetTypeCompressor)),
                                          Q_ARG(QVariant, QVariant::fromValue<QObject*>(anchor))));
        QQuickItem* page = waitForPage(QStringLiteral("presetPopover"), QStringLiteral("presetsTableView"));
        QVERIFY(page);
        gui.screenshot(QStringLiteral("shows-gui-09-preset-popover"));
        QQuickItem* row = gui.find(QStringLiteral("factoryPreset_0"), page);
        QVERIFY(row);
        auto* preset = qobject_cast<Preset*>(row->property("preset").value<QObject*>());
        QVERIFY(preset);
        QVERIFY(gui.click(row));
        // The program asks before a recall until the setting says otherwise.
        QCOMPARE(dialogTitle(), QStringLiteral("Recall Preset"));
        answerDialog(0);
        QTRY_VERIFY(!popover->property("shown").toBool());
        Parameter* threshold = channel->compThreshParameter();
        QVERIFY(threshold);
        // The values reach the mixer like any user edit.
        QTRY_COMPARE_WITH_TIMEOUT(simulator->parameter(threshold->getTarget(), threshold->getPid()), threshold->getBytes(),
                                  TestTimeout::bound());
        Parameter* ratio = channel->compRatioParameter();
        QTRY_COMPARE_WITH_TIMEOUT(simulator->parameter(ratio->getTarget(), ratio->getPid()), ratio->getBytes(), TestTimeout::bound());

        // Stored from the popover under the name typed.
        QVERIFY(QMetaObject::invokeMethod(popover, "openForChannel", Q_ARG(QVariant, QVariant::fromValue<QObject*>(channel)),
                                          Q_ARG(QVariant, int(Preset::PresetTypeCompressor)),
                                          Q_ARG(QVariant, QVariant::fromValue<QObject*>(anchor))));
        page = waitForPage(QStringLiteral("presetPopover"), QStringLiteral("presetsTableView"));
        QVERIFY(page);
        QVERIFY(gui.click(gui.find(QStringLiteral("storePresetCell"), page)));
        QQuickItem* store = waitForPage(QStringLiteral("presetPopover"), QStringLiteral("storePresetTableView"));
        QVERIFY(store);
        PresetDatabase* user = PresetDatabase::userPresetDatabase();
        const int before = user->numberOfPresetsForType(Preset::PresetTypeCompressor);
        gui.typeInto(gui.find(QStringLiteral("storePresetNameField"), store), QStringLiteral("Stage Vox"));
        QTRY_VERIFY(!popover->property("shown").toBool());
        QCOMPARE(user->numberOfPresetsForType(Preset::PresetTypeCompressor), before + 1);
        QStringList names;
        for (QObject* o : user->presetsForTypeAsObjects(Preset::PresetTypeCompressor))
            names << qobject_cast<Preset*>(o)->getName();
        QVERIFY(names.contains(QStringLiteral("Stage Vox")));
    }

    void cleanupTestCase()
    {
        root()->setCurrentSlideover(RootPresenter::SLIDEOVER_NONE);
        // Shut down once the released connection is closed.
        QVERIFY(releaseAndWaitClosed());
    }
};

STARTUP_TEST_MAIN(TestShowViews)
#include "gui_showviews.moc"
