// The main window driven like a new user would: the splash, the frame with
// its navigation bar, the slide-overs, the settings rows, the help page and
// the two network assistants. Each state is written as a screenshot.

#include "StartupHarness.h"
#include "FirstRunDefaults.h"
#include "GuiDriver.h"

#include "Channel.h"
#include "GlobalSettings.h"
#include "IpSettings.h"
#include "MixerManager.h"
#include "NetworkInfo.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDevicePresenter.h"
#include "RootPresenter.h"
#include "WifiSettings.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlProperty>
#include <QSettings>
#include <QSignalSpy>

namespace {

// The two models the tests put in as offline mixers, given by number. This one serves where the
// wired settings are tested, since ipSettingsSendTheChoice() needs a device whose ipSettings() is
// not null.
const auto hollins = TolvanEnums::CORVANE_model(12);
// openAssistant() builds its mixer from this model and gives up if the device has no
// wifiSettings(), so a replacement has to be a model with Wi-Fi.
const auto elstow = TolvanEnums::CORVANE_model(9);

// Survey words of one network: authentication, encryption, channel, a spare
// byte, the signal strength and the SSID, four bytes per word.
void appendNetwork(QVector<quint32>& words, quint8 authentication, quint8 encryption, quint8 channel, const QByteArray& ssid)
{
    // 44 bytes are 11 words: 8 bytes of header and 36 for the SSID. Whatever is not set below
    // stays zero, so a short SSID is padded with zero bytes up to the end of the entry.
    QByteArray bytes(44, '\0');
    bytes[0] = char(authentication);
    bytes[1] = char(encryption);
    bytes[2] = char(channel);
    bytes[4] = char(60);
    // Overwrites as many bytes as the SSID has, so the length stays 44 for an SSID of up to 36
    // bytes. A longer one makes the array grow, for example 40 bytes to 48, and the resize after
    // it cuts the entry back so that the next network still starts on its own word.
    bytes.replace(8, ssid.size(), ssid);
    bytes.resize(44);
    for (int w = 0; w < 11; ++w) {
        // The first byte goes into the lowest eight bits. "Venue" with 4, 2 and 6 gives
        // 0x00060204, then 0x0000003C for the strength of 60, then 0x756E6556 for "Venu" and
        // 0x00000065 for the last letter. The cast to quint8 keeps a byte above 0x7F from
        // spreading its sign into the higher bytes.
        quint32 word = 0;
        for (int b = 0; b < 4; ++b)
            word |= quint32(quint8(bytes[w * 4 + b])) << (8 * b);
        // Appended to what the caller has put in the list already: the callers start it with the
        // number of networks, so two networks make 1 + 2 * 11 = 23 words.
        words.append(word);
    }
}

} // namespace

// Drives the one main window through the real start-up and then through its panels, by clicks and
// typed text, and checks the result in the presenter, the settings file or the signals that would
// go to the mixer. Qt Test runs the slots in the order they are declared, and they share the
// window, the current mixer and the settings, so a test brings about the state it needs
// (closeSlideovers(), openAssistant()) and puts back what later ones rely on. The data functions
// supply the rows, and the slot of the same name runs once for each row.
class TestWindow : public QObject
{
    Q_OBJECT

public:
    // The driver has no engine yet: initTestCase() replaces it with a working one, so nothing that
    // goes through it can be used before that.
    explicit TestWindow(StartupHarness* harness)
        : m_harness(harness)
        , gui(nullptr)
    {
    }

private:
    StartupHarness* m_harness;
    GuiDriver gui;

    RootPresenter* root() const { return RootPresenter::singleton(); }
    // Null when there is no current device or when it is not an OrvDevice. It is looked up on
    // every call because tests put a new offline mixer in place of the current one; a pointer kept
    // from before such a change would be the old device.
    OrvDevice* current() const { return qobject_cast<OrvDevice*>(MixerManager::singleton()->getCurrentDevice()); }

    // Through its button ("setupButton" opens the "setup" panel).
    void openSlideover(const QString& button, RootPresenter::SLIDEOVER_TYPE kind)
    {
        // The buttons toggle, so a click with the panel already open would close it. A QVERIFY
        // that fails in a helper like this one marks the test as failed but returns from the
        // helper only; the calling test goes on with its next line.
        if (root()->currentSlideover() != kind)
            QVERIFY(gui.click(button));
        QCOMPARE(root()->currentSlideover(), kind);
        // "Button" has 6 characters, so "devicesButton" becomes "devices", the name the driver
        // waits for. A button whose name does not end that way cannot be passed in.
        QVERIFY(gui.waitSlideoverOpen(button.chopped(int(qstrlen("Button")))));
    }
    void closeSlideovers()
    {
        // Set in the presenter and not by a click, so it works whichever panel is open, and also
        // when none is. The wait then covers all four panels, so a test that starts with this call
        // begins with none of them still on its way out.
        root()->setCurrentSlideover(RootPresenter::SLIDEOVER_NONE);
        for (const char* kind : { "devices", "effects", "shows", "setup" })
            QVERIFY(gui.waitSlideoverClosed(QString::fromLatin1(kind)));
    }

    // The last argument lets the search find hidden items, which an alert is until it is shown.
    // Null if there is no item of that name.
    QQuickItem* alert(const char* name) { return gui.find(QString::fromLatin1(name), nullptr, false); }
    void showAlert(const char* name, bool shown)
    {
        // Sets the property directly and so passes by the button that opens the alert for a user;
        // the wait makes sure it has really appeared or gone before the caller clicks on.
        QQuickItem* item = alert(name);
        QVERIFY(item);
        item->setProperty("shown", shown);
        QVERIFY(GuiDriver::waitShown(item, shown));
    }

    // The Wi-Fi assistant on a fresh offline mixer with Wi-Fi whose record
    // has arrived in the given mode (or has not arrived yet).
    WifiSettings* openAssistant(quint32 mode = WifiSettings::MODE_ACCESS_POINT, bool recordArrived = true)
    {
        // Every call makes a new offline mixer, so nothing typed or sent in an earlier test is
        // carried over in its Wi-Fi settings. Any step that fails gives null, which the callers
        // check with QVERIFY.
        MixerManager::singleton()->addConnectedMixerFromOffline(elstow);
        OrvDevice* device = current();
        if (!device || !device->wifiSettings())
            return nullptr;
        // A record with default values is enough to count as the mixer's report. Without it the
        // model refuses to send, which assistantStaysOpenWhenNothingIsSent() uses on purpose.
        if (recordArrived) {
            NetworkInfo info;
            device->wifiSettings()->setWifiConfig(info);
        }
        // Comes after the record, so that the mode asked for is the one that stands, whatever the
        // record held.
        device->wifiSettings()->setMode(mode);
        QQuickItem* item = alert("brindleIpAlert");
        if (!item)
            return nullptr;
        // Hidden first, because an earlier test that failed halfway can leave the assistant open
        // on some other page. Setting a property to the value it already has changes nothing, so
        // only the step from hidden to shown brings the assistant up anew, on its "type" page.
        item->setProperty("shown", false);
        if (!GuiDriver::waitShown(item, false))
            return nullptr;
        item->setProperty("shown", true);
        if (!GuiDriver::waitShown(item) || !waitPage(QStringLiteral("type")))
            return nullptr;
        return device->wifiSettings();
    }
    // The assistant's page of that name faded in, at rest.
    bool waitPage(const QString& page)
    {
        // Searched again on every poll, as the page may not exist or may still be hidden when the
        // wait starts; the assignment in the condition keeps the item last found for waitAtRest().
        // Full opacity alone is not enough for a click that has to hit a button, since the panel
        // may still be changing its size.
        QQuickItem* shown = nullptr;
        return QTest::qWaitFor([&] { return (shown = gui.find(QStringLiteral("brindlePage_") + page)) && shown->opacity() == 1.0; },
                               TestTimeout::bound())
               && GuiDriver::waitAtRest(shown);
    }
    void go(const QString& button, const QString& page)
    {
        // The failure message carries the button or the page, as the line reported is the same for
        // every step of a flow.
        QVERIFY2(gui.click(button), qPrintable(button));
        // The old page fades out, the panel resizes and the new page fades in.
        QVERIFY2(waitPage(page), qPrintable(page));
    }
    // A button of a button group, clicked and then selected.
    void choose(const QString& button, QQuickItem* group)
    {
        // Looked for inside its group, since names repeat: both the wired settings and the
        // assistant's external page have a "groupButton_Static" and a "groupButton_DHCP".
        QQuickItem* choice = gui.find(QStringLiteral("groupButton_") + button, group);
        QVERIFY2(gui.click(choice), qPrintable(button));
        // A button group only reports the press and leaves its selection to its user, so the
        // button turning selected shows that the owner of the group has taken the choice over.
        QTRY_VERIFY(choice->property("selected").toBool());
    }
    // False for a button that is not found or not visible as well as for a disabled one.
    bool enabled(const QString& name) { QQuickItem* item = gui.find(name); return item && item->isEnabled(); }
    // Hidden items too: the shows button's snapshot texts are read before
    // their row shows.
    QString text(const QString& name) { return gui.textOf(name, nullptr, false); }

    // A control made in the context of the window's content, as every view
    // makes it.
    QQuickItem* makeControl(const QByteArray& qml)
    {
        // The control becomes a child of the content, so without content there is nothing to put
        // it in and the result is null.
        QQuickItem* content = gui.waitForContent();
        if (!content)
            return nullptr;
        // The component may go at the end of this function; the object it made lives on. The URL
        // given with the text is the base for relative paths in it, as if the control were a file
        // in qrc:/qml.
        QQmlComponent component(m_harness->application->engine());
        component.setData("import QtQuick 2.15\n" + QmlTestSupport::moduleImports() + qml,
                          QUrl(QStringLiteral("qrc:/qml/ControlUnderTest.qml")));
        // Made in the context of the content item, so that names known to the views resolve in the
        // control too. On an error in the QML the result is null and the reason goes to the log.
        QObject* object = component.create(qmlContext(content));
        if (!object) {
            qWarning("%s", qPrintable(component.errorString()));
            return nullptr;
        }
        auto* item = qobject_cast<QQuickItem*>(object);
        // This sets the visual parent and not the owner: the caller has to delete the item, which
        // the tests do by holding it in a unique_ptr. The high z puts it above the rest of the
        // content, so that clicks at its place reach it.
        item->setParentItem(content);
        item->setZ(5000);
        return item;
    }

private slots:
    void initTestCase()
    {
        // From this line on the driver works on the running application's engine.
        gui = GuiDriver(m_harness->application->engine());
        QQuickWindow* w = gui.window();
        QVERIFY(w);
        // Start-up has loaded the window with its splash only; the frame
        // waits for the first frame to be on screen.
        QQuickItem* splash = gui.find(QStringLiteral("splash"));
        // These checks have to come before anything that runs the event loop. The wait for the
        // window to be exposed lets the first frame appear, and with it the loading of the main
        // part begins.
        QVERIFY(splash);
        QVERIFY(!w->property("mainLoaded").toBool());
        QVERIFY(!gui.find(QStringLiteral("frame")));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        gui.screenshot(QStringLiteral("01-splash"));

        QTRY_VERIFY(w->property("mainLoaded").toBool());
        // Hidden items are searched as well, so this waits until the splash is really deleted and
        // not just out of sight.
        QTRY_VERIFY_WITH_TIMEOUT(!gui.find(QStringLiteral("splash"), nullptr, false), TestTimeout::bound());
        QVERIFY(gui.find(QStringLiteral("frame")));
        QVERIFY(gui.find(QStringLiteral("navigationBar")));
        // The mixer view is the one the program starts in; the rows of
        // viewSwitchSelectsThePrimaryView() build on that.
        QCOMPARE(root()->currentPrimaryView(), RootPresenter::PRIMARY_VIEW_MIXERVIEW);
        gui.screenshot(QStringLiteral("02-mixer-view"));
    }

    // The rows are the values of a first run, so this test has to stand before
    // settingsRowsWriteTheirKeys(), which changes several settings in the same file.
    void settingsFileHasItsKeys_data() { addFirstRunDefaultRows(); }
    void settingsFileHasItsKeys()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        // Opened as a second QSettings on the same path, so the check does not depend on the
        // getters of GlobalSettings. The value is compared as text.
        QSettings file(GlobalSettings::settingsPath(), QSettings::IniFormat);
        // Asked separately, because a missing key would read as an empty string and could not be
        // told from a key that is stored empty.
        QVERIFY2(file.contains(key), qPrintable(key));
        QCOMPARE(file.value(key).toString(), value);
    }

    void navigationBarShowsItsElements_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("view switch") << "viewSwitch";
        QTest::newRow("readout") << "readout";
        QTest::newRow("effects") << "effectsButton";
        QTest::newRow("devices") << "devicesButton";
        QTest::newRow("setup") << "setupButton";
        QTest::newRow("patch") << "patchButton";
        QTest::newRow("quick access") << "qapButton";
        QTest::newRow("shows") << "showsButton";
        QTest::newRow("mix selection") << "mixSelectionView";
    }
    void navigationBarShowsItsElements()
    {
        QFETCH(QString, name);
        QQuickItem* item = gui.find(name);
        QVERIFY2(item, qPrintable(name));
        // An item can be found and count as visible with no size at all, when its layout has left
        // it no room.
        QVERIFY(item->width() > 0 && item->height() > 0);
        // Inside the window.
        const QPointF topLeft = item->mapToScene(QPointF(0, 0));
        // Only the left and right edges are checked, which is where a bar with too many elements
        // would run out of the window.
        QVERIFY(topLeft.x() >= 0 && topLeft.x() + item->width() <= gui.window()->width());
    }

    void viewSwitchSelectsThePrimaryView_data()
    {
        QTest::addColumn<QString>("segment");
        QTest::addColumn<int>("view");
        // The order of the rows matters. The window starts in the mixer view, so each row asks for
        // a view other than the current one, and the last row brings the mixer view back for the
        // tests that follow.
        QTest::newRow("overview") << "viewSegment_Overview" << int(RootPresenter::PRIMARY_VIEW_OVERVIEW);
        QTest::newRow("channel") << "viewSegment_Channel" << int(RootPresenter::PRIMARY_VIEW_CHANNELVIEW);
        QTest::newRow("mixer") << "viewSegment_Mixer" << int(RootPresenter::PRIMARY_VIEW_MIXERVIEW);
    }
    void viewSwitchSelectsThePrimaryView()
    {
        QFETCH(QString, segment);
        QFETCH(int, view);
        // A panel is opened first to show that choosing a view also closes it. This happens for
        // every row, as the row before has closed it.
        root()->setCurrentSlideover(RootPresenter::SLIDEOVER_SETUP);
        QVERIFY(gui.waitSlideoverOpen(QStringLiteral("setup")));
        // The veil covers the bar's lower neighbours, not the bar itself.
        QVERIFY(gui.click(segment));
        // The enumeration is compared as a plain number because the data column holds an int.
        QCOMPARE(int(root()->currentPrimaryView()), view);
        QCOMPARE(root()->currentSlideover(), RootPresenter::SLIDEOVER_NONE);
        // The mix selection column shows in every view but the overview.
        QCOMPARE(gui.find(QStringLiteral("mixSelectionView")) != nullptr, view != RootPresenter::PRIMARY_VIEW_OVERVIEW);
    }

    void slideoverButtonsToggleAndReplace()
    {
        closeSlideovers();
        QVERIFY(gui.click(QStringLiteral("effectsButton")));
        QCOMPARE(root()->currentSlideover(), RootPresenter::SLIDEOVER_EFFECTS);
        QVERIFY(gui.waitSlideoverOpen(QStringLiteral("effects")));
        gui.screenshot(QStringLiteral("03-effects-slideover"));
        // Clicked while the effects panel is still open: one click replaces the panel, with no
        // need to close the first.
        QVERIFY(gui.click(QStringLiteral("showsButton")));
        QCOMPARE(root()->currentSlideover(), RootPresenter::SLIDEOVER_SHOWS);
        QVERIFY(gui.waitSlideoverOpen(QStringLiteral("shows")));
        // The second click on the button of the open panel closes it, which is why openSlideover()
        // looks at the current panel before it clicks.
        QVERIFY(gui.click(QStringLiteral("showsButton")));
        QCOMPARE(root()->currentSlideover(), RootPresenter::SLIDEOVER_NONE);
        QVERIFY(gui.waitSlideoverClosed(QStringLiteral("shows")));
    }

    // The shows button names the snapshot recalled last, from what the
    // mixer holds (its last-snapshot and snapshot-modified parameters) and
    // the show (the snapshot's name); "*" once the mix has changed since.
    void showsButtonNamesTheLastSnapshot()
    {
        // Relies on no snapshot having been recalled so far on the current mixer: the button then
        // shows its plain title and no number.
        closeSlideovers();
        QQuickItem* button = gui.find(QStringLiteral("showsButton"));
        QVERIFY(button);
        QVERIFY(gui.find(QStringLiteral("showsButtonTitle"), button));
        QCOMPARE(text(QStringLiteral("showsButtonTitle")), QStringLiteral("Shows"));
        // Searched among visible items only, whereas text() also reads hidden ones.
        QVERIFY(!gui.find(QStringLiteral("showsButtonNumber"), button));

        // Three snapshots stored on the offline mixer, the third named Verse.
        const QString show = QStringLiteral("_mixers.currentDevice.currentShow");
        // The show may hold snapshots already, so the count is taken first and the new ones are
        // reckoned from it.
        const int before = gui.eval(show + QStringLiteral(".snapshotCount")).toInt();
        for (int i = 0; i < 3; ++i)
            gui.eval(show + QStringLiteral(".storeNewSnapshot()"));
        QCOMPARE(gui.eval(show + QStringLiteral(".snapshotCount")).toInt(), before + 3);
        // Indices start at 0, so the third new snapshot lies two past the old count: with one
        // snapshot there before, the new ones are 1, 2 and 3, and "Verse" is 3. The button shows
        // this same index as its number.
        const int verse = before + 2;
        gui.eval(show + QStringLiteral(".setSnapshotNameAtIndex(%1, \"Verse\")").arg(verse));
        // Another snapshot is recalled first, so that the later change to "Verse" has to come from
        // its own recall and not from the storing or naming.
        gui.eval(show + QStringLiteral(".loadSnapshotAtIndex(0)"));
        QTRY_COMPARE(text(QStringLiteral("showsButtonNumber")), QStringLiteral("0"));
        QCOMPARE(text(QStringLiteral("showsButtonDirty")), QString());

        gui.eval(show + QStringLiteral(".loadSnapshotAtIndex(%1)").arg(verse));
        QTRY_COMPARE(text(QStringLiteral("showsButtonNumber")), QString::number(verse));
        QCOMPARE(text(QStringLiteral("showsButtonName")), QStringLiteral("Verse"));
        QCOMPARE(text(QStringLiteral("showsButtonDirty")), QString());
        // The title gives way to the number and name; the two are not shown together.
        QVERIFY(!gui.find(QStringLiteral("showsButtonTitle"), button));

        // An edit from the interface marks the snapshot changed.
        gui.eval(QStringLiteral("_mixers.currentDevice.channelModel.input(0).muteParameter().value = "
                            "!_mixers.currentDevice.channelModel.input(0).muteParameter().value"));
        // The mute was set to the opposite of its value, which is a change whatever it held
        // before. The mark is waited for, and the name has to stay as it was.
        QTRY_COMPARE(text(QStringLiteral("showsButtonDirty")), QStringLiteral("*"));
        QCOMPARE(text(QStringLiteral("showsButtonName")), QStringLiteral("Verse"));
        gui.screenshot(QStringLiteral("02b-shows-button-changed"));

        // A rename shows at once; recalling again clears the mark.
        gui.eval(show + QStringLiteral(".setSnapshotNameAtIndex(%1, \"Chorus\")").arg(verse));
        // No recall happened in between, so the button has to follow the show's name for the
        // snapshot and cannot keep a copy from the time of the recall.
        QTRY_COMPARE(text(QStringLiteral("showsButtonName")), QStringLiteral("Chorus"));
        gui.eval(show + QStringLiteral(".loadSnapshotAtIndex(%1)").arg(verse));
        QTRY_COMPARE(text(QStringLiteral("showsButtonDirty")), QString());

        // Open, the button is the highlight with black text.
        QVERIFY(gui.click(button));
        QCOMPARE(root()->currentSlideover(), RootPresenter::SLIDEOVER_SHOWS);
        // Read without waiting: the colour has to be right as soon as the panel is the current
        // one, and likewise after it has closed.
        QCOMPARE(gui.find(QStringLiteral("showsButtonName"), button)->property("color").value<QColor>(), QColor(Qt::black));
        closeSlideovers();
        QCOMPARE(gui.find(QStringLiteral("showsButtonName"), button)->property("color").value<QColor>(), QColor(QStringLiteral("#A0F300")));
    }

    // A text field that goes while it is being edited (its panel closed from
    // elsewhere) leaves the window's presses to the user; and a press while
    // the catch-all area is on ends the editing and turns the area off, so
    // at most that one press is taken.
    void fieldGoneWhileEditedLeavesTheWindowUsable()
    {
        closeSlideovers();
        // This local pointer hides the alert() helper for the rest of the test. Hidden items are
        // included in the search because the rename panel has not been shown yet.
        QQuickItem* alert = gui.find(QStringLiteral("deviceRenameAlert"), nullptr, false);
        QVERIFY(alert);
        alert->setProperty("shown", true);
        QQuickItem* field = gui.waitFor(QStringLiteral("renameField"));
        QVERIFY(field);
        // The catch-all area goes on with the editing, so the field has to have the focus before
        // the area is checked.
        QTRY_VERIFY(field->hasActiveFocus());
        QVERIFY(gui.eval(QStringLiteral("touchCatcher.enabled")).toBool());
        // The panel goes without the field having been left in the usual way. The wait below
        // includes hidden items, so it ends when the field is destroyed; by then the area must be
        // off again.
        alert->setProperty("shown", false);
        QTRY_VERIFY(!gui.find(QStringLiteral("renameField"), nullptr, false));
        QVERIFY(!gui.eval(QStringLiteral("touchCatcher.enabled")).toBool());
        // The first press after that has to reach the button; a catch-all area still on would take
        // it.
        QVERIFY(gui.click(QStringLiteral("setupButton")));
        QCOMPARE(root()->currentSlideover(), RootPresenter::SLIDEOVER_SETUP);
        closeSlideovers();

        // The second case: the area is switched on by hand, with no field that could switch it
        // off.
        gui.eval(QStringLiteral("touchCatcher.enabled = true"));
        QVERIFY(gui.click(QStringLiteral("setupButton")));
        // The press was taken by the area, so the panel stayed closed. It also turned the area
        // off, and the same click once more opens the panel.
        QCOMPARE(root()->currentSlideover(), RootPresenter::SLIDEOVER_NONE);
        QVERIFY(!gui.eval(QStringLiteral("touchCatcher.enabled")).toBool());
        QVERIFY(gui.click(QStringLiteral("setupButton")));
        QCOMPARE(root()->currentSlideover(), RootPresenter::SLIDEOVER_SETUP);
        closeSlideovers();
    }

    void standardButtonDraggedOffDoesNotClick()
    {
        closeSlideovers();
        openSlideover(QStringLiteral("devicesButton"), RootPresenter::SLIDEOVER_DEVICES);
        QQuickItem* button = gui.waitFor(QStringLiteral("addByIpCell"));
        QQuickItem* alert = gui.find(QStringLiteral("addByIPPopover"), nullptr, false);
        QVERIFY(button && alert);
        // The signal is given by its text because it is declared in QML, where there is no C++
        // member to point to.
        QSignalSpy clicked(button, SIGNAL(clicked()));
        // Pressed on the button but released outside it, which a user does to take a press back.
        gui.pressDragOffRelease(button);
        QCOMPARE(clicked.count(), 0);
        QVERIFY(!alert->property("shown").toBool());
        // A plain click opens its panel.
        QVERIFY(gui.click(button));
        // The count covers the whole test, so exactly one also shows that the drag did not lead to
        // a late click.
        QCOMPARE(clicked.count(), 1);
        QVERIFY(GuiDriver::waitShown(alert));
        alert->setProperty("shown", false);
        QVERIFY(GuiDriver::waitShown(alert, false));
        closeSlideovers();
    }

    // Offline (a show edited with no mixer), nothing lies over the strips:
    // each strip in view opens its own routing from its routing box.
    void offlineStripsTakeTheirPresses()
    {
        closeSlideovers();
        // The test is meaningful on an offline mixer only, so this is checked before the strips
        // are tried.
        QVERIFY(current()->isDummy());
        root()->setCurrentPrimaryView(RootPresenter::PRIMARY_VIEW_MIXERVIEW);
        QQuickItem* row = gui.waitFor(QStringLiteral("stripRow"));
        QVERIFY(row);
        // Counts the strips really clicked, as the loop may end before its eighth turn when the
        // window has no room for them.
        int tried = 0;
        for (int i = 0; i < 8; ++i) {
            Channel* channel = current()->channelModel()->input(i);
            QQuickItem* strip = gui.waitFor(QStringLiteral("strip_") + channel->shortName());
            QVERIFY(strip);
            QQuickItem* box = gui.find(QStringLiteral("routingButton"), strip);
            QVERIFY(box);
            // The box's own rectangle is turned into the coordinates of the row, so its right edge
            // can be held against the row's width.
            const QRectF inRow = box->mapRectToItem(row, QRectF(0, 0, box->width(), box->height()));
            // A box that reaches past the row cannot be clicked reliably at its centre, and the
            // strips after it lie further along, so the loop ends here.
            if (inRow.right() > row->width())
                break;
            QVERIFY(gui.click(box));
            QTRY_COMPARE(root()->currentPrimaryView(), RootPresenter::PRIMARY_VIEW_CHANNELVIEW);
            // Compared as pointers: it has to be this very channel, not just some channel view
            // that opened.
            QCOMPARE(current()->presenter()->getSelectedChannel(), channel);
            // Back to the mixer view for the next strip; the wait keeps the next click from
            // landing while the channel view still covers the strips.
            root()->setCurrentPrimaryView(RootPresenter::PRIMARY_VIEW_MIXERVIEW);
            QTRY_VERIFY(strip->isVisible());
            ++tried;
        }
        // Without this a layout that leaves no strip in view would end the loop at once and pass
        // with nothing tried.
        QVERIFY(tried >= 6);
        gui.screenshot(QStringLiteral("02b-offline-mixer-view"));
    }

    void settingsRowsWriteTheirKeys_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("output eq PEQ") << "settingDefaultOutputEqView" << "PEQ" << "settings/defaultOutputEqView" << 1;
        // Comes after the PEQ row on purpose. A missing key also reads as 0, so the 0 says more
        // when it replaces a 1 written just before; "Momentary" stands after "Latch" and "Auto" in
        // the same way.
        QTest::newRow("output eq GEQ") << "settingDefaultOutputEqView" << "GEQ" << "settings/defaultOutputEqView" << 0;
        QTest::newRow("rta follow off") << "settingRtaFollow" << "Off" << "settings/rtaFollow" << 0;
        QTest::newRow("rta peak off") << "settingRtaPeakHold" << "Off" << "settings/rtaPeakHold" << 2;
        QTest::newRow("meter peak slow") << "settingMeterPeakHold" << "Slow" << "settings/meterPeakHold" << 1;
        QTest::newRow("clip really slow") << "settingMeterClipHold" << "Really Slow" << "settings/meterClipHold" << 2;
        QTest::newRow("talkback latch") << "settingTalkbackMode" << "Latch" << "settings/talkbackMode" << 1;
        QTest::newRow("talkback auto") << "settingTalkbackMode" << "Auto" << "settings/talkbackMode" << 2;
        QTest::newRow("talkback momentary") << "settingTalkbackMode" << "Momentary" << "settings/talkbackMode" << 0;
        QTest::newRow("snapshot recall off") << "settingConfirmSnapshotRecall" << "Off" << "settings/confirmSnapshotRecall" << 0;
        QTest::newRow("preset recall off") << "settingConfirmPresetRecall" << "Off" << "settings/confirmPresetRecall" << 0;
    }
    void settingsRowsWriteTheirKeys()
    {
        QFETCH(QString, row);
        QFETCH(QString, button);
        QFETCH(QString, key);
        QFETCH(int, expected);
        // Clicks for the first row only if the panel is closed; it is not closed at the end of a
        // row, so later rows find it open.
        openSlideover(QStringLiteral("setupButton"), RootPresenter::SLIDEOVER_SETUP);
        QQuickItem* group = gui.waitFor(row);
        QVERIFY2(group, qPrintable(row));
        QQuickItem* choice = gui.find(QStringLiteral("groupButton_") + button, group);
        QVERIFY(choice);
        QVERIFY(gui.click(choice));
        QTRY_VERIFY(choice->property("selected").toBool());
        // Writes out what the program's settings object still holds before the file is read
        // through a second one.
        GlobalSettings::singleton()->qsettings()->sync();
        QSettings file(GlobalSettings::settingsPath(), QSettings::IniFormat);
        QCOMPARE(file.value(key).toInt(), expected);
        // The last row takes the screenshot, so the picture has the choices of all rows in it. The
        // text has to match the row's name exactly, or no picture is made.
        if (QTest::currentDataTag() == QLatin1String("preset recall off"))
            gui.screenshot(QStringLiteral("04-settings"));
    }

    void settingsHideTheRowsOfFlagsThatAreOff_data()
    {
        QTest::addColumn<QString>("row");
        QTest::newRow("ui mode") << "settingUiMode";
        QTest::newRow("ui scale") << "settingUiScale";
        // The mixer's own settings show only while it is online.
        QTest::newRow("solo location") << "settingSoloLocation";
        QTest::newRow("mixer heading") << "mixerSettingsHeading";
        QTest::newRow("debug page") << "debugButton";
    }
    void settingsHideTheRowsOfFlagsThatAreOff()
    {
        QFETCH(QString, row);
        openSlideover(QStringLiteral("setupButton"), RootPresenter::SLIDEOVER_SETUP);
        // Waits for a row that does show. Otherwise the hidden row might be missing just because
        // the panel's content has not been built yet.
        QVERIFY(gui.waitFor(QStringLiteral("settingRtaFollow")));
        QVERIFY(!gui.find(row));
    }

    void helpShowsTheVersion()
    {
        openSlideover(QStringLiteral("setupButton"), RootPresenter::SLIDEOVER_SETUP);
        QQuickItem* tabs = gui.find(QStringLiteral("setupTabs"));
        QVERIFY(tabs);
        // The search is kept to the tab group, because other button groups use the same
        // "groupButton_" names.
        QVERIFY(gui.click(gui.find(QStringLiteral("groupButton_Help"), tabs)));
        QQuickItem* title = gui.waitFor(QStringLiteral("helpTitle"));
        QVERIFY(title);
        // The full text with version and build number is expected, so it has to be changed here
        // whenever the program's version changes.
        QCOMPARE(title->property("text").toString(), QStringLiteral("Corvane Tessara SE 5.2.1 (build 29.032)"));
        QVERIFY(GuiDriver::waitAtRest(title));
        gui.screenshot(QStringLiteral("05-help"));
        QVERIFY(gui.click(QStringLiteral("helpMore")));
        QVERIFY(GuiDriver::waitShown(gui.waitFor(QStringLiteral("moreInfoPopover"))));
        gui.screenshot(QStringLiteral("06-help-more"));
        // A click outside the popover closes it and nothing else.
        QTest::mouseClick(gui.window(), Qt::LeftButton, Qt::NoModifier, QPoint(20, gui.window()->height() - 20));
        QTRY_VERIFY(!gui.find(QStringLiteral("moreInfoPopover")));
        // The click at the lower left closed the popover and went no further: the setup panel is
        // still the current one.
        QCOMPARE(root()->currentSlideover(), RootPresenter::SLIDEOVER_SETUP);
        // Back to the Settings tab before closing, so that whoever opens the panel next finds the
        // settings rows and not the help page.
        QVERIFY(gui.click(gui.find(QStringLiteral("groupButton_Settings"), tabs)));
        closeSlideovers();
    }

    // The wired IP settings: what OK sends for each choice.
    void ipSettingsSendTheChoice_data()
    {
        QTest::addColumn<bool>("isStatic");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("gateway");
        // The number of change requests expected after OK: 1 when the input is accepted and 0 when
        // it is refused.
        QTest::addColumn<int>("sent");
        QTest::newRow("dhcp") << false << "" << "" << "" << 1;
        QTest::newRow("static") << true << "192.168.1.40" << "255.255.255.0" << "192.168.1.1" << 1;
        // Refused: the alert stays open with what was typed, and says so.
        QTest::newRow("static without gateway") << true << "192.168.1.40" << "255.255.255.0" << "" << 0;
        QTest::newRow("static, address out of range") << true << "192.168.1.300" << "255.255.255.0" << "192.168.1.1" << 0;
        // Typing drops the two x, which leaves 192.168.1.40. That is the address of the "static"
        // row as well, so one expected address serves both rows at the end of the test.
        QTest::newRow("static, letters refused") << true << "192.16x8.1.4x0" << "255.255.255.0" << "192.168.1.1" << 1;
    }
    void ipSettingsSendTheChoice()
    {
        QFETCH(bool, isStatic);
        QFETCH(QString, address);
        QFETCH(QString, mask);
        QFETCH(QString, gateway);
        QFETCH(int, sent);
        // A new offline mixer for each row, so no address typed in an earlier row is still held by
        // its settings.
        MixerManager::singleton()->addConnectedMixerFromOffline(hollins);
        IpSettings* ip = current()->ipSettings();
        QVERIFY(ip);
        // Set up before the alert is used, so that a request sent too early, before OK, would be
        // counted as well.
        QSignalSpy spy(ip, &IpSettings::trigger_ip_change);
        showAlert("mixerIpAlert", true);
        QQuickItem* dialog = alert("mixerIpAlert");
        choose(QLatin1String(isStatic ? "Static" : "DHCP"), dialog);
        if (isStatic) {
            gui.typeIntoAlertField(gui.waitFor(QStringLiteral("ipAddressField")), address);
            gui.typeIntoAlertField(gui.waitFor(QStringLiteral("ipSubnetField")), mask);
            gui.typeIntoAlertField(gui.waitFor(QStringLiteral("ipGatewayField")), gateway);
            QVERIFY(!text(QStringLiteral("ipAddressField")).contains(QLatin1Char('x')));
            if (QTest::currentDataTag() == QLatin1String("static"))
                gui.screenshot(QStringLiteral("07-ip-settings"));
        }
        // The refusal must not show while the user is still typing; it belongs to OK.
        QVERIFY(!gui.find(QStringLiteral("ipRefused")));
        QVERIFY(gui.click(QStringLiteral("ipOK")));
        // OK decides at once: it sends, or it shows the refusal and stays.
        QCOMPARE(spy.count(), sent);
        // After a refusal the typed text has to be left as it was, so that the user can correct
        // it. Cancel then closes the alert, and the checks below hold for both outcomes.
        if (!sent) {
            QVERIFY(alert("mixerIpAlert")->property("shown").toBool());
            QVERIFY(gui.waitFor(QStringLiteral("ipRefused")));
            QCOMPARE(text(QStringLiteral("ipAddressField")), address);
            QCOMPARE(text(QStringLiteral("ipGatewayField")), gateway);
            if (QTest::currentDataTag() == QLatin1String("static, address out of range"))
                gui.screenshot(QStringLiteral("07b-ip-settings-refused"));
            QVERIFY(gui.click(QStringLiteral("ipCancel")));
        }
        QCOMPARE(alert("mixerIpAlert")->property("shown").toBool(), false);
        QVERIFY(GuiDriver::waitShown(alert("mixerIpAlert"), false));
        if (sent) {
            // The first argument of the first signal caught. It is only there to read when
            // something was sent, hence the condition.
            const IpChangeRequest record = spy.first().first().value<IpChangeRequest>();
            QCOMPARE(record.isStatic, isStatic);
            QCOMPARE(record.collapseTunnel, false);
            if (isStatic)
                QCOMPARE(ip->desiredIpAddress(), QStringLiteral("192.168.1.40"));
        }
    }

    // Each field's validator and length rule, by what it shows and whether
    // Next is enabled.
    void assistantValidatesItsFields_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        // What the field holds after typing: it differs from the typed text where the validator
        // drops characters, and is the same where a text is let in but judged wrong.
        QTest::addColumn<QString>("kept");
        // Empty for a field whose page has no error text to check; the state of the Next button is
        // then the only sign. An empty expected error with a name given means that no error may be
        // shown.
        QTest::addColumn<QString>("errorName");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("next");
        QTest::addColumn<bool>("nextEnabled");
        // Exactly the longest SSID allowed. One more character is kept in the field and reported
        // as too long; it is not cut off.
        const QString s32(32, QLatin1Char('s'));
        QTest::newRow("ssid empty") << "accessPoint" << "brindleSsidField" << "" << "" << "brindleSsidError" << "Too Short" << "brindleApNext" << false;
        QTest::newRow("ssid 32") << "accessPoint" << "brindleSsidField" << s32 << s32 << "brindleSsidError" << "" << "brindleApNext" << true;
        QTest::newRow("ssid 33") << "accessPoint" << "brindleSsidField" << s32 + "t" << s32 + "t" << "brindleSsidError" << "Too Long" << "brindleApNext" << false;
        QTest::newRow("ssid with blank") << "accessPoint" << "brindleSsidField" << "Front of House" << "Front of House" << "brindleSsidError" << "" << "brindleApNext" << true;
        // The umlaut is dropped as it is typed, and the remaining four letters make a valid name.
        QTest::newRow("ssid non-ascii refused") << "accessPoint" << "brindleSsidField" << QString::fromUtf8("B\u00fchne") << "Bhne" << "brindleSsidError" << "" << "brindleApNext" << true;
        QTest::newRow("ap password 7") << "apSecure" << "brindleApPasswordField" << "1234567" << "1234567" << "brindleApPasswordError" << "Too Short" << "brindleApNext" << false;
        QTest::newRow("ap password 8") << "apSecure" << "brindleApPasswordField" << "12345678" << "12345678" << "brindleApPasswordError" << "" << "brindleApNext" << true;
        // The access point's password may have 8 to 64 characters, and the rows take both ends and
        // the values next to them: 7, 8, 64 and 65.
        QTest::newRow("ap password 64") << "apSecure" << "brindleApPasswordField" << QString(64, 'p') << QString(64, 'p') << "brindleApPasswordError" << "" << "brindleApNext" << true;
        QTest::newRow("ap password 65") << "apSecure" << "brindleApPasswordField" << QString(65, 'p') << QString(65, 'p') << "brindleApPasswordError" << "Too Long" << "brindleApNext" << false;
        QTest::newRow("ap password blank refused") << "apSecure" << "brindleApPasswordField" << "pass word1" << "password1" << "brindleApPasswordError" << "" << "brindleApNext" << true;
        QTest::newRow("address 300") << "extStatic" << "brindleExtAddress" << "192.168.1.300" << "192.168.1.300" << "" << "" << "brindleExtNext" << false;
        // Leading zeros are accepted and stay in the field as typed.
        QTest::newRow("address leading zeros") << "extStatic" << "brindleExtAddress" << "192.168.001.010" << "192.168.001.010" << "" << "" << "brindleExtNext" << true;
        QTest::newRow("address letters refused") << "extStatic" << "brindleExtAddress" << "10.0a.0.5" << "10.0.0.5" << "" << "" << "brindleExtNext" << true;
        QTest::newRow("address three parts") << "extStatic" << "brindleExtAddress" << "10.0.5" << "10.0.5" << "" << "" << "brindleExtNext" << false;
        QTest::newRow("client password empty") << "password" << "brindleClientPasswordField" << "" << "" << "brindleClientPasswordError" << "Too Short" << "brindlePasswordNext" << false;
        // When the mixer joins another network the limits are different: a password of 1 to 32
        // characters, so the two password fields cannot share one rule.
        QTest::newRow("client password 32") << "password" << "brindleClientPasswordField" << QString(32, 'c') << QString(32, 'c') << "brindleClientPasswordError" << "" << "brindlePasswordNext" << true;
        QTest::newRow("client password 33") << "password" << "brindleClientPasswordField" << QString(33, 'c') << QString(33, 'c') << "brindleClientPasswordError" << "Too Long" << "brindlePasswordNext" << false;
    }
    void assistantValidatesItsFields()
    {
        QFETCH(QString, page);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, errorName);
        QFETCH(QString, error);
        QFETCH(QString, next);
        QFETCH(bool, nextEnabled);
        WifiSettings* wifi = openAssistant();
        QVERIFY(wifi);
        // The way to the page under test. All other fields on it are given valid values first, so
        // the Next button depends on the tested field alone.
        if (page == QLatin1String("accessPoint") || page == QLatin1String("apSecure")) {
            go(QStringLiteral("brindleAccessPoint"), QStringLiteral("accessPoint"));
            // For the SSID rows this text is replaced by the typed one; even the empty row ends
            // with an empty field. For the password rows it stays and keeps the name valid.
            gui.typeIntoAlertField(gui.waitFor(QStringLiteral("brindleSsidField")), QStringLiteral("Stage"));
            if (page == QLatin1String("apSecure")) {
                // The password field is wanted only once a security that needs it has been chosen.
                choose(QStringLiteral("WPA2 Personal"), gui.find(QStringLiteral("brindleSecurity")));
            }
        } else if (page == QLatin1String("extStatic")) {
            go(QStringLiteral("brindleExternal"), QStringLiteral("external"));
            choose(QStringLiteral("Static"), gui.find(QStringLiteral("brindleExtType")));
            gui.typeIntoAlertField(gui.waitFor(QStringLiteral("brindleExtSubnet")), QStringLiteral("255.255.255.0"));
            gui.typeIntoAlertField(gui.waitFor(QStringLiteral("brindleExtGateway")), QStringLiteral("192.168.1.1"));
        } else {
            go(QStringLiteral("brindleClient"), QStringLiteral("wifiChoice"));
            go(QStringLiteral("brindleAutomatic"), QStringLiteral("list"));
            // The survey starts with its number of networks. The one entry has a non-zero
            // authentication, so choosing it leads to the password page and not straight to the
            // confirmation.
            QVector<quint32> words { 1 };
            appendNetwork(words, 4, 2, 6, "Venue");
            QVERIFY(wifi->setSiteSurvey(words));
            QVERIFY(gui.click(gui.waitFor(QStringLiteral("brindleNetwork_Venue"))));
            QVERIFY(waitPage(QStringLiteral("password")));
        }
        QQuickItem* input = gui.waitFor(field);
        QVERIFY2(input, qPrintable(field));
        gui.typeIntoAlertField(input, typed);
        // Checked before the error and the button, since both are judged by what the field kept
        // and not by what was typed.
        QCOMPARE(input->property("text").toString(), kept);
        if (!errorName.isEmpty())
            QCOMPARE(text(errorName), error);
        QCOMPARE(enabled(next), nextEnabled);
        if (QTest::currentDataTag() == QLatin1String("ssid 33"))
            gui.screenshot(QStringLiteral("08-wifi-ssid-too-long"));
        if (QTest::currentDataTag() == QLatin1String("address 300"))
            gui.screenshot(QStringLiteral("09-wifi-external-invalid"));
        // Closed without sending anything; the next row opens the assistant again on a new mixer.
        showAlert("brindleIpAlert", false);
    }

    void assistantAccessPointFlow()
    {
        WifiSettings* wifi = openAssistant();
        QVERIFY(wifi);
        gui.screenshot(QStringLiteral("10-wifi-type-page"));
        // Watches the signal that carries the settings to the mixer. It is in place before the
        // first step, so a request sent on the way to Apply would make the count wrong.
        QSignalSpy sent(wifi, &WifiSettings::triggerWifiSettingsChange);
        go(QStringLiteral("brindleAccessPoint"), QStringLiteral("accessPoint"));
        gui.typeIntoAlertField(gui.waitFor(QStringLiteral("brindleSsidField")), QStringLiteral("Stage Net"));
        QVERIFY(gui.click(gui.find(QStringLiteral("groupButton_Yes"), gui.find(QStringLiteral("brindleBroadcast")))));
        go(QStringLiteral("brindleChannelButton"), QStringLiteral("channel"));
        gui.screenshot(QStringLiteral("11-wifi-channels"));
        // Picking a channel leads back by itself to the page it was opened from, and the button
        // there then shows the number.
        go(QStringLiteral("brindleChannel_6"), QStringLiteral("accessPoint"));
        QCOMPARE(text(QStringLiteral("brindleChannelButton")), QStringLiteral("6"));
        choose(QStringLiteral("WPA2 Personal"), gui.find(QStringLiteral("brindleSecurity")));
        gui.typeIntoAlertField(gui.waitFor(QStringLiteral("brindleApPasswordField")), QStringLiteral("secretpass"));
        // Choosing a security has changed what the page shows, so it is given time to come to rest
        // before the click on Next.
        QVERIFY(waitPage(QStringLiteral("accessPoint")));
        gui.screenshot(QStringLiteral("12-wifi-access-point"));
        go(QStringLiteral("brindleApNext"), QStringLiteral("apConfirm"));
        gui.screenshot(QStringLiteral("13-wifi-confirm"));
        QVERIFY(gui.click(QStringLiteral("brindleApApply")));
        QTRY_COMPARE(sent.count(), 1);
        QCOMPARE(wifi->getAccessPointName(), QStringLiteral("Stage Net"));
        // The model holds the choice "WPA2 Personal" as 3.
        QCOMPARE(int(wifi->getAccessPointSecurity()), 3);
        QCOMPARE(int(wifi->getAccessPointChannel()), 6);
        QCOMPARE(wifi->getAccessPointBroadcast(), true);
        QCOMPARE(wifi->getMode(), quint32(WifiSettings::MODE_ACCESS_POINT));
        // Read without waiting, since the assistant closes as part of the same Apply that sends.
        QCOMPARE(alert("brindleIpAlert")->property("shown").toBool(), false);
    }

    void assistantExternalRouterFlow_data()
    {
        QTest::addColumn<bool>("isStatic");
        QTest::newRow("dhcp") << false;
        QTest::newRow("static") << true;
    }
    void assistantExternalRouterFlow()
    {
        QFETCH(bool, isStatic);
        WifiSettings* wifi = openAssistant();
        QVERIFY(wifi);
        QSignalSpy sent(wifi, &WifiSettings::triggerWifiSettingsChange);
        go(QStringLiteral("brindleExternal"), QStringLiteral("external"));
        choose(QLatin1String(isStatic ? "Static" : "DHCP"), gui.find(QStringLiteral("brindleExtType")));
        if (isStatic) {
            gui.typeIntoAlertField(gui.waitFor(QStringLiteral("brindleExtAddress")), QStringLiteral("192.168.1.50"));
            gui.typeIntoAlertField(gui.waitFor(QStringLiteral("brindleExtSubnet")), QStringLiteral("255.255.255.0"));
            gui.typeIntoAlertField(gui.waitFor(QStringLiteral("brindleExtGateway")), QStringLiteral("192.168.1.1"));
            // The static fields make the page taller, so it has to be at rest before the picture
            // and the click that follow.
            QVERIFY(waitPage(QStringLiteral("external")));
            gui.screenshot(QStringLiteral("14-wifi-external-static"));
        }
        go(QStringLiteral("brindleExtNext"), QStringLiteral("extConfirm"));
        QVERIFY(gui.click(QStringLiteral("brindleExtApply")));
        QTRY_COMPARE(sent.count(), 1);
        QCOMPARE(wifi->getMode(), quint32(WifiSettings::MODE_EXTERNAL));
        QCOMPARE(wifi->getExternalStatic(), isStatic);
        // With DHCP the address fields are neither filled in nor checked; only the static flag
        // counts.
        if (isStatic) {
            QCOMPARE(wifi->getExternalAddress(), QStringLiteral("192.168.1.50"));
            QCOMPARE(wifi->getExternalSubnet(), QStringLiteral("255.255.255.0"));
            QCOMPARE(wifi->getExternalGateway(), QStringLiteral("192.168.1.1"));
        }
    }

    void assistantClientFlow_data()
    {
        QTest::addColumn<QString>("network");
        QTest::addColumn<int>("authentication");
        QTest::addColumn<bool>("asksPassword");
        // The number is the authentication byte of the network in the survey below, and the client
        // security is expected to be that same number after Apply.
        QTest::newRow("secured network") << "Venue WiFi" << 4 << true;
        QTest::newRow("open network skips the password") << "Lobby" << 0 << false;
    }
    void assistantClientFlow()
    {
        QFETCH(QString, network);
        QFETCH(int, authentication);
        QFETCH(bool, asksPassword);
        WifiSettings* wifi = openAssistant();
        QVERIFY(wifi);
        QSignalSpy sent(wifi, &WifiSettings::triggerWifiSettingsChange);
        // Made before the list page is opened, because that page asks for a survey without any
        // press and the request would otherwise be missed.
        QSignalSpy survey(wifi, &WifiSettings::doSiteSurvey);
        go(QStringLiteral("brindleClient"), QStringLiteral("wifiChoice"));
        go(QStringLiteral("brindleAutomatic"), QStringLiteral("list"));
        // The page asks for a survey once it has faded in.
        QTRY_COMPARE(survey.count(), 1);
        // Two entries follow: an open network with authentication 0 and a secured one with 4. Both
        // are in the list in either row; the row decides which one is clicked.
        QVector<quint32> words { 2 };
        appendNetwork(words, 0, 0, 1, "Lobby");
        appendNetwork(words, 4, 2, 11, "Venue WiFi");
        QVERIFY(wifi->setSiteSurvey(words));
        QVERIFY(GuiDriver::waitAtRest(gui.waitFor(QStringLiteral("brindleNetwork_Venue WiFi"))));
        gui.screenshot(QStringLiteral("15-wifi-networks"));
        // Refresh clears and asks again.
        QVERIFY(gui.click(QStringLiteral("brindleRefresh")));
        // The request and the emptying of the list happen within the click, so neither is waited
        // for. The same survey is then given again to have something to choose.
        QCOMPARE(survey.count(), 2);
        QVERIFY(wifi->detectedNetworks().isEmpty());
        QVERIFY(wifi->setSiteSurvey(words));
        QVERIFY(gui.click(gui.waitFor(QStringLiteral("brindleNetwork_") + network)));
        if (asksPassword) {
            QVERIFY(waitPage(QStringLiteral("password")));
            gui.typeIntoAlertField(gui.waitFor(QStringLiteral("brindleClientPasswordField")), QStringLiteral("wifipass1"));
            gui.screenshot(QStringLiteral("16-wifi-password"));
            go(QStringLiteral("brindlePasswordNext"), QStringLiteral("clientConfirm"));
        } else {
            // An open network has no password to ask for, so the click on it goes directly to the
            // confirmation.
            QVERIFY(waitPage(QStringLiteral("clientConfirm")));
        }
        QVERIFY(gui.click(QStringLiteral("brindleClientApply")));
        QTRY_COMPARE(sent.count(), 1);
        QCOMPARE(wifi->getMode(), quint32(WifiSettings::MODE_CLIENT));
        QCOMPARE(wifi->getClientName(), network);
        QCOMPARE(int(wifi->getClientSecurity()), authentication);
    }

    // Settings the model refuses to send (the mixer's own record has not
    // arrived) leave the assistant open on its confirmation, saying so.
    void assistantStaysOpenWhenNothingIsSent_data()
    {
        QTest::addColumn<QString>("flow");
        QTest::newRow("access point") << "accessPoint";
        QTest::newRow("external router") << "external";
        QTest::newRow("wi-fi client") << "client";
    }
    void assistantStaysOpenWhenNothingIsSent()
    {
        QFETCH(QString, flow);
        // The second argument leaves out the mixer's record, which is the one difference from the
        // flows above.
        WifiSettings* wifi = openAssistant(WifiSettings::MODE_ACCESS_POINT, false);
        QVERIFY(wifi);
        QVERIFY(!wifi->mixerRecordReceived());
        QSignalSpy sent(wifi, &WifiSettings::triggerWifiSettingsChange);
        QString apply;
        QString confirm;
        QString message;
        // The three ways end on different confirmation pages. They leave behind the names of the
        // Apply button, of the page and of the message, and the checks after them are the same for
        // all.
        if (flow == "accessPoint") {
            go(QStringLiteral("brindleAccessPoint"), QStringLiteral("accessPoint"));
            gui.typeIntoAlertField(gui.find(QStringLiteral("brindleSsidField")), QStringLiteral("Stage"));
            go(QStringLiteral("brindleApNext"), QStringLiteral("apConfirm"));
            apply = QStringLiteral("brindleApApply");
            confirm = QStringLiteral("apConfirm");
            message = QStringLiteral("brindleApApplyRefused");
        } else if (flow == "external") {
            go(QStringLiteral("brindleExternal"), QStringLiteral("external"));
            go(QStringLiteral("brindleExtNext"), QStringLiteral("extConfirm"));
            apply = QStringLiteral("brindleExtApply");
            confirm = QStringLiteral("extConfirm");
            message = QStringLiteral("brindleExtApplyRefused");
        } else {
            go(QStringLiteral("brindleClient"), QStringLiteral("wifiChoice"));
            go(QStringLiteral("brindleAutomatic"), QStringLiteral("list"));
            QVector<quint32> words { 1 };
            appendNetwork(words, 0, 0, 1, "Lobby");
            QVERIFY(wifi->setSiteSurvey(words));
            QVERIFY(gui.click(gui.waitFor(QStringLiteral("brindleNetwork_Lobby"))));
            QQuickItem* page = nullptr;
            QTRY_VERIFY((page = gui.find(QStringLiteral("brindlePage_clientConfirm"))) && page->opacity() == 1.0);
            apply = QStringLiteral("brindleClientApply");
            confirm = QStringLiteral("clientConfirm");
            message = QStringLiteral("brindleClientApplyRefused");
        }
        // The message may appear only as an answer to Apply, not as soon as the page is opened.
        QVERIFY(!gui.find(message));
        QVERIFY(gui.click(apply));
        QTRY_VERIFY(gui.find(message));
        QCOMPARE(text(message), QStringLiteral("Nothing was sent: the mixer has not reported its network settings "
                                               "yet. Please try again in a moment."));
        // The panel grows to hold the message.
        QQuickItem* page = gui.find(QStringLiteral("brindlePage_") + confirm);
        QVERIFY(page);
        // The panel is 32 higher than its page, so a page that grows by the message has to make
        // the panel grow with it. This is waited for because the height may take a moment to
        // follow.
        QTRY_COMPARE(alert("brindleIpAlert")->property("popoverHeight").toReal(), page->implicitHeight() + 32);
        gui.screenshot(QStringLiteral("17-wifi-not-sent-") + flow);
        // Nothing went out and the assistant is still open on the same page, so the user can press
        // Apply again without typing anything anew.
        QCOMPARE(sent.count(), 0);
        QCOMPARE(alert("brindleIpAlert")->property("shown").toBool(), true);
        QVERIFY(gui.find(QStringLiteral("brindlePage_") + confirm));

        // Once the mixer's record is there, the same Apply sends and closes.
        wifi->setWifiConfig(NetworkInfo());
        QVERIFY(gui.click(apply));
        QTRY_COMPARE(alert("brindleIpAlert")->property("shown").toBool(), false);
        QCOMPARE(sent.count(), 1);
    }

    // Every Back of the assistant, from a page reached through the flow, to
    // the page before it, by its title.
    void assistantBackLeadsToThePreviousPage_data()
    {
        QTest::addColumn<QStringList>("forward"); // button=page, in order
        QTest::addColumn<QString>("back");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("title");
        // A step names the button to click and the page it leads to. The lists are the common
        // beginnings of the ways, and a row adds its further steps to them.
        const QStringList ap { "brindleAccessPoint=accessPoint" };
        const QStringList ext { "brindleExternal=external" };
        const QStringList list { "brindleClient=wifiChoice", "brindleAutomatic=list" };
        QTest::newRow("access point") << ap << "brindleApBack" << "type" << "Change Network Settings";
        QTest::newRow("access point confirmation") << ap + QStringList { "brindleApNext=apConfirm" }
                                                   << "brindleApConfirmBack" << "accessPoint" << "Access Point Configuration";
        QTest::newRow("external router") << ext << "brindleExtBack" << "type" << "Change Network Settings";
        QTest::newRow("external confirmation") << ext + QStringList { "brindleExtNext=extConfirm" }
                                               << "brindleExtConfirmBack" << "external" << "External Router Configuration";
        QTest::newRow("wi-fi choice") << QStringList { "brindleClient=wifiChoice" } << "brindleChoiceBack" << "type" << "Change Network Settings";
        QTest::newRow("detected networks") << list << "brindleListBack" << "wifiChoice" << "Connect to Wifi Network";
        QTest::newRow("password") << list + QStringList { "brindleNetwork_Venue=password" }
                                  << "brindlePasswordBack" << "list" << "Select Detected Network";
        // "Lobby" is the open network, whose confirmation is reached without the password page, so
        // Back has to lead to the list and not to a page the user has not seen.
        QTest::newRow("client confirmation") << list + QStringList { "brindleNetwork_Lobby=clientConfirm" }
                                             << "brindleClientConfirmBack" << "list" << "Select Detected Network";
    }
    void assistantBackLeadsToThePreviousPage()
    {
        QFETCH(QStringList, forward);
        QFETCH(QString, back);
        QFETCH(QString, page);
        QFETCH(QString, title);
        WifiSettings* wifi = openAssistant();
        QVERIFY(wifi);
        QVector<quint32> words { 2 };
        appendNetwork(words, 0, 0, 1, "Lobby");
        appendNetwork(words, 4, 2, 6, "Venue");
        for (const QString& step : forward) {
            // Cut at the equals sign: "brindleApNext=apConfirm" gives the button and then the
            // page. This holds as long as no item name contains that sign.
            const QStringList parts = step.split(QLatin1Char('='));
            QVERIFY2(gui.click(gui.waitFor(parts.at(0))), qPrintable(parts.at(0)));
            QVERIFY2(waitPage(parts.at(1)), qPrintable(parts.at(1)));
            // Without a name Next stays disabled and the step to the confirmation could not be
            // made.
            if (parts.at(1) == QLatin1String("accessPoint"))
                gui.typeIntoAlertField(gui.waitFor(QStringLiteral("brindleSsidField")), QStringLiteral("Stage"));
            // Given once the page is up, as the next step may click on one of these networks.
            if (parts.at(1) == QLatin1String("list"))
                QVERIFY(wifi->setSiteSurvey(words));
        }
        go(back, page);
        QQuickItem* shown = gui.find(QStringLiteral("brindlePage_") + page);
        QVERIFY(shown);
        // Searched inside the page, so that the title of another page cannot be taken for this
        // one's.
        QCOMPARE(gui.find(QStringLiteral("brindleTitle"), shown)->property("text").toString(), title);
        showAlert("brindleIpAlert", false);
    }

    void assistantOnExternalMixerOffersNoClient()
    {
        // With the mixer in external router mode the choice of joining a network must be missing,
        // while the other two are offered.
        QVERIFY(openAssistant(WifiSettings::MODE_EXTERNAL));
        QVERIFY(gui.find(QStringLiteral("brindleAccessPoint")));
        QVERIFY(gui.find(QStringLiteral("brindleExternal")));
        QVERIFY(!gui.find(QStringLiteral("brindleClient")));
        QVERIFY(gui.click(QStringLiteral("brindleCancel")));
        QCOMPARE(alert("brindleIpAlert")->property("shown").toBool(), false);
        QVERIFY(GuiDriver::waitShown(alert("brindleIpAlert"), false));
        // Puts a mixer of the other model back as the current one, so that the tests after this do
        // not run on one left in external router mode.
        MixerManager::singleton()->addConnectedMixerFromOffline(hollins);
    }

    void buttonGroupSelectionAfterNamesShrink_data()
    {
        QTest::addColumn<bool>("disableNameReset");
        QTest::addColumn<int>("selection");
        QTest::addColumn<int>("selectedButtons");
        // The group starts with four names and selection 3, then gets two names. With the reset
        // the selection goes to 0 and one button is lit. Without it 3 is kept, which is beyond the
        // last index of 1, so no button is lit.
        QTest::newRow("reset") << false << 0 << 1;
        QTest::newRow("kept without reset") << true << 3 << 0;
    }
    void buttonGroupSelectionAfterNamesShrink()
    {
        QFETCH(bool, disableNameReset);
        QFETCH(int, selection);
        QFETCH(int, selectedButtons);
        std::unique_ptr<QQuickItem> group(makeControl(
            "HorizontalButtonGroup { width: 400; buttonNames: [\"A\", \"B\", \"C\", \"D\"]; selection: 3 }"));
        QVERIFY(group);
        // Has to be set before the names change, as it decides what that change does to the
        // selection.
        group->setProperty("disableNameReset", disableNameReset);
        group->setProperty("buttonNames", QStringList { "A", "B" });
        QCOMPARE(group->property("selection").toInt(), selection);
        // Counts the lit buttons, because the selection number alone does not tell what the user
        // sees.
        int selected = 0;
        for (const QString& name : { QStringLiteral("A"), QStringLiteral("B") }) {
            QQuickItem* button = gui.find(QStringLiteral("groupButton_") + name, group.get());
            QVERIFY(button);
            selected += button->property("selected").toBool() ? 1 : 0;
        }
        QCOMPARE(selected, selectedButtons);
        // The row lays its buttons out again only when it is next polished;
        // a click before that would land on the wider first button.
        QQuickItem* first = gui.find(QStringLiteral("groupButton_A"), group.get());
        QQuickItem* second = gui.find(QStringLiteral("groupButton_B"), group.get());
        QTRY_VERIFY(second->x() > first->x() + first->width() / 2);
        // The group reports a press and leaves its selection to its user.
        QSignalSpy pressed(group.get(), SIGNAL(selectedButtonAtIndex(int)));
        QVERIFY(gui.click(gui.find(QStringLiteral("groupButton_B"), group.get())));
        QCOMPARE(pressed.count(), 1);
        // The index of "B" in the new names. The selection stays as it was even though the press
        // was reported, since the user of the group is expected to set it.
        QCOMPARE(pressed.first().first().toInt(), 1);
        QCOMPARE(group->property("selection").toInt(), selection);
    }

    // A user's names may be empty for a while (a view created before it is
    // given its mixer): its selection binding still holds afterwards.
    void buttonGroupKeepsTheSelectionBindingThroughEmptyNames()
    {
        // The holder plays the part of a view: both the names and the selection of the group are
        // bound to its properties, as in real use.
        std::unique_ptr<QQuickItem> holder(makeControl(
            "Item { property int chosen: 0; property var names: []\n"
            "       HorizontalButtonGroup { objectName: \"boundGroup\"; width: 400; buttonNames: parent.names; selection: parent.chosen } }"));
        QVERIFY(holder);
        QQuickItem* group = gui.find(QStringLiteral("boundGroup"), holder.get());
        QVERIFY(group);
        holder->setProperty("names", QStringList { "A", "B", "C" });
        holder->setProperty("chosen", 2);
        QCOMPARE(group->property("selection").toInt(), 2);
        // An assignment to a bound property in QML removes the binding. If the group reset its own
        // selection when its names become empty, the later change of "chosen" to 1 would no longer
        // reach it, and the last check would find the old value.
        holder->setProperty("names", QStringList {});
        holder->setProperty("names", QStringList { "A", "B", "C" });
        holder->setProperty("chosen", 1);
        QCOMPARE(group->property("selection").toInt(), 1);
    }

    void sliderReportsFractionsBeyondItsEnds()
    {
        // The knob starts in the middle of a slider 300 wide, so its right end is about 150 away.
        std::unique_ptr<QQuickItem> slider(makeControl("HorizontalSlider { x: 100; y: 300; width: 300; height: 32; value: 0.5 }"));
        QVERIFY(slider);
        QQuickItem* knob = gui.find(QStringLiteral("sliderKnob"), slider.get());
        QVERIFY(knob);
        QSignalSpy updated(slider.get(), SIGNAL(valueUpdated(qreal)));
        const QPoint start = gui.centreOf(knob);
        QTest::mousePress(gui.window(), Qt::LeftButton, Qt::NoModifier, start);
        // Ten moves of 40 take the pointer 400 to the right, far past that end. The moves are made
        // one by one, as a drag is, and not in one jump.
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(gui.window(), start + QPoint(step * 40, 0));
        QTest::mouseRelease(gui.window(), Qt::LeftButton, Qt::NoModifier, start + QPoint(400, 0));
        QVERIFY(!updated.isEmpty());
        // The slider does not limit what it reports: a value above 1.0 has to arrive, and keeping
        // it in range is left to whoever uses the signal.
        QVERIFY(updated.last().first().toDouble() > 1.0);
    }

    void popoverStaysInsideTheWindow()
    {
        std::unique_ptr<QQuickItem> popover(makeControl("PointyPopover { anchors.fill: parent; popoverWidth: 200; popoverHeight: 100 }"));
        QVERIFY(popover);
        // Close to the left edge: a panel 200 wide centred on x = 10 would start at -90. It is
        // expected at 16 instead, and 16 below the point, at 100 + 16 = 116.
        popover->setProperty("pointLocation", QPointF(10, 100));
        popover->setProperty("shown", true);
        QQuickItem* panel = gui.find(QStringLiteral("popoverPanel"), popover.get());
        QVERIFY(panel);
        QCOMPARE(panel->x(), 16.0);
        QCOMPARE(panel->y(), 116.0);
        // A click outside the panel closes it.
        QTest::mouseClick(gui.window(), Qt::LeftButton, Qt::NoModifier, QPoint(600, 600));
        // The panel reaches from 16 to 216 both across and down, so the click at 600, 600 is well
        // outside it.
        QCOMPARE(popover->property("shown").toBool(), false);
    }

    void navigationStackDiscardsWhatLiesAbove()
    {
        std::unique_ptr<QQuickItem> stack(makeControl(
            "NavStackPopover { anchors.fill: parent; childComponents: [\"qrc:/qml/controls/EmptyState.qml\"] }"));
        QVERIFY(stack);
        // The stack begins with one component at depth 0. The two pushes lead to depth 2, the pop
        // goes back to 1, and the last push takes the place above it.
        QMetaObject::invokeMethod(stack.get(), "push", Q_ARG(QVariant, QStringLiteral("qrc:/qml/devices/DeviceDetailsLabel.qml")));
        QMetaObject::invokeMethod(stack.get(), "push", Q_ARG(QVariant, QStringLiteral("qrc:/qml/devices/ConnectionDot.qml")));
        QMetaObject::invokeMethod(stack.get(), "pop");
        QMetaObject::invokeMethod(stack.get(), "push", Q_ARG(QVariant, QStringLiteral("qrc:/qml/mixer/MixSelectionView.qml")));
        QCOMPARE(stack->property("childComponents").toStringList(), (QStringList { "qrc:/qml/controls/EmptyState.qml", "qrc:/qml/devices/DeviceDetailsLabel.qml", "qrc:/qml/mixer/MixSelectionView.qml" }));
        // The depth counts from 0, so three components in the list mean a depth of 2. The
        // component that was popped is no longer among them.
        QCOMPARE(stack->property("currentDepth").toInt(), 2);
    }

    // On a desktop system the phone layout is never chosen, however small
    // the window is made.
    void tabletWindowKeepsItsMinimumSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("short") << QSize(700, 500);
        QTest::newRow("phone portrait") << QSize(360, 640);
        QTest::newRow("phone landscape") << QSize(640, 360);
        QTest::newRow("tiny") << QSize(200, 200);
    }
    void tabletWindowKeepsItsMinimumSize()
    {
        QFETCH(QSize, size);
        QQuickWindow* w = gui.window();
        // Every row starts from 1024 by 768, as the row before restores it. All the sizes asked
        // for are smaller, so a change can be waited for whether the size itself or the minimum is
        // applied.
        const QSize before = w->size();
        w->resize(size);
        // The X server applies it (or the minimum size) and Qt hears back.
        QTRY_VERIFY(w->size() != before);
        QCOMPARE(StartupHarness::windowValue(w, QStringLiteral("showPhoneUI")).toBool(), false);
        QVERIFY(gui.find(QStringLiteral("navigationBar")));
        QCOMPARE(w->minimumWidth(), 800);
        QCOMPARE(w->minimumHeight(), 600);
        // Restored for the next row, whose wait for a change depends on the window not being small
        // already.
        w->resize(1024, 768);
        QTRY_COMPARE(w->size(), QSize(1024, 768));
    }
};

STARTUP_TEST_MAIN(TestWindow)

#include "gui_window.moc"
