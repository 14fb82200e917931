// Keys at a dialog, in the window, under the renderer the environment names
// (the suite runs this program once with QT_QUICK_BACKEND=software and once
// with QT_QUICK_BACKEND=opengl), through the program's own start-up on a
// model-12 mixer connected to the simulated mixer. For every kind of dialog
// (a notice, a question, a question with a text field, each alert) and each
// way a keyboard user meets it (Tab then typing, Return, Space, Escape, a key
// before it could be read):
// - the dialog takes the keyboard as it shows, Tab goes round its own items
//   only, and the keys do what they do there: Return or Space presses the
//   focused button, Return in a field the accepting one, Escape only a
//   choice that changes nothing, a key inside the reading-time hold nothing;
// - nothing behind it changes or is sent (the mixer's frames, its Main
//   fader, the show's notes), and when it goes the keyboard is the window's
//   again.
// And the keys a user aimed at a dialog reach nothing behind it, nor after
// it is answered: the show's notes, the readout's value field.

#include "StartupHarness.h"
#include "GuiDriver.h"
#include "SimulatedMixerSession.h"

#include "ChannelPresenter.h"
#include "DialogPress.h"
#include "GenericDialogController.h"
#include "GlobalSettings.h"
#include "ImportExportPresenter.h"
#include "ManifestComponent.h"
#include "ManifestObject.h"
#include "ManifestParser.h"
#include "MixerManager.h"
#include "OrvDeviceInfo.h"
#include "OrvDevicePresenter.h"
#include "Preset.h"
#include "PresetDatabase.h"
#include "QmlTestSupport.h"
#include "RootPresenter.h"
#include "Show.h"
#include "ShowDatabase.h"
#include "TestTimeout.h"
#include "carillo_vocabulary.h"

#include <QPointer>
#include <QScopeGuard>

namespace {

const QString askedRenderer = qEnvironmentVariable("QT_QUICK_BACKEND");

QString rendererName()
{
    return askedRenderer.isEmpty() ? QStringLiteral("default") : askedRenderer;
}

// What a row's keys are.
enum class Keys { TabThenTyping, Return, Space, Escape, HeldReturn };

} // namespace

Q_DECLARE_METATYPE(Keys)

class TestDialogKeys : public QObject, protected SimulatedMixerGuiTest
{
    Q_OBJECT

public:
    explicit TestDialogKeys(StartupHarness* harness)
        : SimulatedMixerGuiTest(harness)
    {
    }

private:
    // The buttons of the generic dialog pressed in this row, counted from 1.
    QList<int> answers;
    // Since closeAll() last took everything down.
    QElapsedTimer sinceClosed;

    GenericDialogController* dialog() const { return GenericDialogController::singleton(); }
    Parameter* mainFader() const { return mixer->channelModel()->mainout()->faderParameter(); }

    // Typed a key at a time, to whatever has the keyboard.
    void type(const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClick(window(), c.toLatin1());
    }

    QQuickItem* focused() const { return window()->activeFocusItem(); }
    static bool within(QQuickItem* item, QQuickItem* root)
    {
        for (QQuickItem* p = item; p; p = p->parentItem()) {
            if (p == root)
                return true;
        }
        return false;
    }
    static QString nameOf(QQuickItem* item) { return item ? item->objectName() : QStringLiteral("(none)"); }

    // The item of a dialog kind on screen: the generic dialog, or the alert.
    QString holderName(const QString& kind) const
    {
        static const QHash<QString, QString> alerts {
            { QStringLiteral("rename"), QStringLiteral("deviceRenameAlert") },
            { QStringLiteral("add by address"), QStringLiteral("addByIPPopover") },
            { QStringLiteral("network settings"), QStringLiteral("mixerIpAlert") },
            { QStringLiteral("wi-fi assistant"), QStringLiteral("brindleIpAlert") },
            { QStringLiteral("link"), QStringLiteral("linkerAlert") },
            { QStringLiteral("link from the channel menu"), QStringLiteral("linkerAlert") },
            { QStringLiteral("export"), QStringLiteral("importExportPopover") },
        };
        return alerts.value(kind, QStringLiteral("genericDialog"));
    }
    bool isAlert(const QString& kind) const { return holderName(kind) != QLatin1String("genericDialog"); }

    // A question of the connection's kind (C++ choices), each answer noted.
    void ask(const QString& title, const QStringList& labels, const QVector<GenericDialogController::ChoiceRole>& roles,
             bool field = false)
    {
        QVector<GenericDialogController::Choice> choices;
        for (int i = 0; i < labels.size(); ++i)
            choices.append({ labels.at(i), [this, i] { answers << i + 1; dialog()->hide(); }, roles.at(i) });
        dialog()->post([=](GenericDialogController* d) {
            d->reset(false);
            d->setTitleText(title);
            d->setMessageText(QStringLiteral("Asked of a keyboard user."));
            if (field)
                d->setShowTextField(true);
            d->setChoices(this, choices);
            d->show();
        });
    }

    // Opens the dialog of that kind as its opener does.
    void open(const QString& kind)
    {
        using R = GenericDialogController;
        if (kind == QLatin1String("notice")) {
            ask(QStringLiteral("Device Mismatch"), { QStringLiteral("OK") }, { R::AcknowledgeRole });
        } else if (kind == QLatin1String("question")) {
            ask(QStringLiteral("Recall Snapshot"), { QStringLiteral("Yes"), QStringLiteral("No") },
                { R::ActionRole, R::DeclineRole });
        } else if (kind == QLatin1String("field question")) {
            ask(QStringLiteral("Name Track"), { QStringLiteral("OK"), QStringLiteral("Cancel") },
                { R::ActionRole, R::CancelRole }, true);
        } else if (kind == QLatin1String("show synchronization")) {
            ask(QStringLiteral("Show Synchronization"),
                { QStringLiteral("Hollins"), QStringLiteral("computer"), QStringLiteral("Go Offline") },
                { R::ActionRole, R::ActionRole, R::ActionRole });
        } else if (kind == QLatin1String("link from the channel menu")) {
            // The channel view's channel menu, which closes as the alert shows.
            mixer->presenter()->setSelectedChannel(input(0));
            QVERIFY(gui.click(gui.waitFor(QStringLiteral("nameBox"), gui.waitFor(QStringLiteral("channelViewChannelStrip")))));
            QQuickItem* popover = gui.waitFor(QStringLiteral("channelPopover"));
            QVERIFY(GuiDriver::waitShown(popover));
            QVERIFY(gui.click(gui.waitFor(QStringLiteral("linkCell"), popover)));
        } else if (kind == QLatin1String("link")) {
            gui.eval(QStringLiteral("linkerAlert.showForChannel(_mixers.currentDevice.channelModel.input(0), 'Link Ch 1?')"));
        } else if (kind == QLatin1String("export")) {
            ImportExportPresenter* presenter = ImportExportPresenter::singleton();
            presenter->setType(ImportExportPresenter::Shows, false);
            presenter->addAllShows();
            presenter->show();
        } else {
            gui.eval(holderName(kind) + QStringLiteral(".shown = true"));
        }
    }
    // Whether the dialog of that kind is up.
    bool isUp(const QString& kind)
    {
        if (!isAlert(kind))
            return dialog()->isShown();
        QQuickItem* alert = gui.find(holderName(kind), nullptr, false);
        return alert && alert->property("shown").toBool();
    }
    // Takes down whatever a row left up, whatever its keys did.
    void closeAll()
    {
        dialog()->reset(true);
        ImportExportPresenter::singleton()->hide();
        for (const char* name : { "deviceRenameAlert", "addByIPPopover", "mixerIpAlert", "brindleIpAlert", "linkerAlert",
                                  "channelPopover", "presetPopover" }) {
            if (QQuickItem* alert = gui.find(QLatin1String(name), nullptr, false))
                alert->setProperty("shown", false);
        }
        QTRY_VERIFY(!dialog()->isShown());
        QTRY_VERIFY(!gui.find(QStringLiteral("genericDialogPanel")));
        sinceClosed.start();
        // The mixer view again, no panel over it.
        RootPresenter::singleton()->setCurrentSlideover(RootPresenter::SLIDEOVER_NONE);
        RootPresenter::singleton()->setCurrentPrimaryView(RootPresenter::PRIMARY_VIEW_MIXERVIEW);
        QTRY_VERIFY(GuiDriver::waitAtRest(strip(QStringLiteral("1"))));
    }

    // The window has the keyboard, on its own root item.
    void keyboardToTheWindow()
    {
        window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        // What a row before left with the keyboard lets it go, scope by scope.
        for (int i = 0; i < 32 && focused() && focused() != window()->contentItem(); ++i)
            focused()->setFocus(false);
        window()->contentItem()->forceActiveFocus();
        QTRY_COMPARE(focused(), window()->contentItem());
    }

    // What lies behind a dialog as a row starts, to compare at its end.
    struct Behind {
        int frames = 0;
        quint32 mainAtMixer = 0;
        QVariant main;
        QString notes;
        QByteArray notesAtMixer;
    };
    Behind behind() const
    {
        Behind b;
        b.frames = simulator->frameCount();
        b.mainAtMixer = simulator->parameter(mainFader()->getTarget(), mainFader()->getPid());
        b.main = mainFader()->getValue();
        b.notes = mixer->getCurrentShow() ? mixer->getCurrentShow()->getNotes() : QString();
        b.notesAtMixer = simulator->file(QStringLiteral("Notes.txt"));
        return b;
    }
    // Nothing behind changed or was sent since before.
    void nothingChangedBehind(const Behind& before)
    {
        waitUntilWireDrained();
        QCOMPARE(parameterSets(before.frames).size(), 0);
        QCOMPARE(simulator->parameter(mainFader()->getTarget(), mainFader()->getPid()), before.mainAtMixer);
        QCOMPARE(mainFader()->getValue(), before.main);
        QCOMPARE(mixer->getCurrentShow() ? mixer->getCurrentShow()->getNotes() : QString(), before.notes);
        QCOMPARE(simulator->file(QStringLiteral("Notes.txt")), before.notesAtMixer);
        const QStringList warnings = QmlWarningGate::instance().takeNew();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }

    // The dialog of that kind shown and holding the keyboard (on first;
    // out of its hold unless first is the holder itself).
    QQuickItem* waitHolding(const QString& kind, const QString& first)
    {
        QQuickItem* holder = nullptr;
        const bool up = QTest::qWaitFor([&] {
            holder = gui.find(holderName(kind));
            return holder && isUp(kind) && within(focused(), holder) && focused()->objectName() == first
                && (first == holderName(kind) || !holder->property("held").toBool());
        }, TestTimeout::bound());
        if (!up)
            qWarning("%s: not holding the keyboard on %s: %s has it", qPrintable(kind), qPrintable(first),
                     qPrintable(nameOf(focused())));
        return up ? holder : nullptr;
    }

    // The mixer's firmware as the test bundle's manifest (which the
    // program's start-up read) has it, or one build older: then the
    // connect sequence asks to update it.
    static SimulatedMixer::Config firmware(SimulatedMixer::Config c, bool older)
    {
        const auto hollins = TolvanEnums::CORVANE_MODEL_HOLLINS;
        const ManifestObject* manifest = ManifestParser::singleton()->getManifest(QStringLiteral("hollins"));
        if (!manifest)
            return c;
        c.deviceVersion = manifest->mainScopeBuild - (older ? 1 : 0);
        OrvDeviceInfo* info = OrvDeviceInfo::singleton();
        for (int id = info->firstMainComponentId(hollins); id <= info->lastMainComponentId(hollins); ++id) {
            if (!info->isDanteComponentForModel(hollins, id))
                c.componentVersions.insert(quint32(id), manifest->component(id)->build);
        }
        return c;
    }
    SimulatedMixer::Config baseConfig;
    quint32 baseShowCrc = 0;

    // The mixer found again (as DNS-SD reports it) until done() holds.
    bool reportFoundUntil(const std::function<bool()>& done)
    {
        const BonjourRecord record(QString::fromUtf8("Hollins\u2022") + baseConfig.userName,
                                   QHostAddress(QHostAddress::LocalHost), simulator->port());
        return QTest::qWaitFor([&] {
            MixerManager::singleton()->addDetectedMixerFromRecord(record);
            return done();
        }, TestTimeout::bound());
    }
    // The mixer as a row starts: its base firmware and show, online and
    // settled, with nothing said.
    bool mixerAsAtStart()
    {
        // What a row left asked is answered as a user going offline would.
        if (dialog()->isShown()) {
            const QStringList labels = dialog()->getButtonsText();
            int button = dialog()->getEscapeButton();
            for (int i = 0; i < labels.size(); ++i) {
                if (labels.at(i).endsWith(QLatin1String("Go Offline")))
                    button = i + 1;
            }
            if (button > 0)
                (void)pressWhenReadable(dialog(), button);
        }
        if (simulator->deviceVersion() != baseConfig.deviceVersion) {
            baseConfig.port = simulator->port();
            simulator.reset();
            if (!startOnFixedPort(baseConfig))
                return false;
        }
        simulator->setShowCrc(baseShowCrc);
        if (mixer->isOnline() && settled())
            return true;
        // Found again, and picked again when the program went offline.
        MixerManager* mixers = MixerManager::singleton();
        OrvDevice* found = nullptr;
        if (!reportFoundUntil([&] {
                const QList<Device*> detected = mixers->getDetectedDevices();
                found = detected.isEmpty() ? nullptr : qobject_cast<OrvDevice*>(detected.last());
                if (found && mixers->getCurrentDevice() != found)
                    mixers->addConnectedMixerFromDetected(found);
                return found && found->isOnline();
            }))
            return false;
        mixer = found;
        return QTest::qWaitFor([&] { return mixer->isOnline() && settled() && !mixer->hasPendingReports(); },
                               TestTimeout::bound());
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<Keys>();
        GuiDriver::setDoubleClickInterval();
        // The test bundle's firmware, so the firmware question can be met.
        QVERIFY(ManifestParser::singleton()->getManifest(QStringLiteral("hollins")));
        baseConfig = firmware(SimulatedMixer::Config(), false);
        QVERIFY(startOnModel12(baseConfig));
        baseShowCrc = simulator->showCrc();
        QVERIFY(GuiDriver::waitAtRest(strip(QStringLiteral("1"))));
    }

    void init()
    {
        QVERIFY(mixerAsAtStart());
        closeAll();
        answers.clear();
        // Out of the hold a dialog that came just after another one keeps.
        QTRY_VERIFY_WITH_TIMEOUT(dialog()->isAnswerable(), TestTimeout::bound());
        keyboardToTheWindow();
        QmlWarningGate::instance().takeNew();
    }

    void cleanup() { closeAll(); }

    // Each kind of dialog x each way of meeting it with keys. first: the
    // item that has the keyboard as it shows; focus: the one that has it
    // after the keys, while it is up; answered: the generic dialog's button
    // pressed (0 none), or for an alert 1 when it went; field: the dialog's
    // field's text after the keys ("-" not looked at).
    void keysAnswerTheDialogOnly_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("answered");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("field");
        const auto row = [](const char* kind, const char* keys, Keys k, const char* first, int answered,
                            const char* focus, const char* field = "-") {
            QTest::addRow("%s, %s", kind, keys) << QString::fromLatin1(kind) << k << QString::fromLatin1(first)
                                                << answered << QString::fromLatin1(focus) << QString::fromUtf8(field);
        };
        const Keys tab = Keys::TabThenTyping, ret = Keys::Return, space = Keys::Space, esc = Keys::Escape,
                   held = Keys::HeldReturn;
        const char* const tabbing = "Tab then typing";
        const char* const early = "Return before it can be read";
        // The generic dialog: the keyboard on its field, else on the button
        // Escape presses, else on its first.
        row("notice", tabbing, tab, "genericDialogButton0", 0, "genericDialogButton0");
        row("notice", "Return", ret, "genericDialogButton0", 1, "");
        row("notice", "Space", space, "genericDialogButton0", 1, "");
        row("notice", "Escape", esc, "genericDialogButton0", 1, "");
        row("notice", early, held, "genericDialogButton0", 0, "genericDialogButton0");
        row("question", tabbing, tab, "genericDialogButton1", 0, "genericDialogButton0");
        row("question", "Return", ret, "genericDialogButton1", 2, "");
        row("question", "Space", space, "genericDialogButton1", 2, "");
        row("question", "Escape", esc, "genericDialogButton1", 2, "");
        row("question", early, held, "genericDialogButton1", 0, "genericDialogButton1");
        row("field question", tabbing, tab, "genericDialogTextField", 0, "genericDialogButton0", "");
        row("field question", "Return", ret, "genericDialogTextField", 1, "");
        row("field question", "Space", space, "genericDialogTextField", 0, "genericDialogTextField", " ");
        row("field question", "Escape", esc, "genericDialogTextField", 2, "");
        row("field question", early, held, "genericDialogTextField", 0, "genericDialogTextField", "");
        row("show synchronization", tabbing, tab, "genericDialogButton0", 0, "genericDialogButton1");
        row("show synchronization", "Return", ret, "genericDialogButton0", 1, "");
        row("show synchronization", "Space", space, "genericDialogButton0", 1, "");
        row("show synchronization", "Escape", esc, "genericDialogButton0", 0, "genericDialogButton0");
        row("show synchronization", early, held, "genericDialogButton0", 0, "genericDialogButton0");
        // The alerts: the keyboard on their first field, else their first
        // button; answered 1: the alert went.
        row("rename", tabbing, tab, "renameField", 0, "renameCancel", "");
        row("rename", "Return", ret, "renameField", 1, "");
        row("rename", "Space", space, "renameField", 0, "renameField", " ");
        row("rename", "Escape", esc, "renameField", 1, "");
        row("add by address", tabbing, tab, "addByIpField", 0, "groupButton_", "");
        row("add by address", "Return", ret, "addByIpField", 1, "");
        row("add by address", "Space", space, "addByIpField", 0, "addByIpField", "");
        row("add by address", "Escape", esc, "addByIpField", 1, "");
        row("network settings", tabbing, tab, "groupButton_DHCP", 0, "groupButton_Static");
        row("network settings", "Return", ret, "groupButton_DHCP", 0, "groupButton_DHCP");
        row("network settings", "Space", space, "groupButton_DHCP", 0, "groupButton_DHCP");
        row("network settings", "Escape", esc, "groupButton_DHCP", 1, "");
        // Return and Space go on to the access point's page, its first field.
        row("wi-fi assistant", tabbing, tab, "brindleAccessPoint", 0, "brindleExternal");
        row("wi-fi assistant", "Return", ret, "brindleAccessPoint", 0, "brindleSsidField");
        row("wi-fi assistant", "Space", space, "brindleAccessPoint", 0, "brindleSsidField");
        row("wi-fi assistant", "Escape", esc, "brindleAccessPoint", 1, "");
        row("link", tabbing, tab, "linkerAlertCancel", 0, "linkerAlertOk");
        row("link", "Return", ret, "linkerAlertCancel", 1, "");
        row("link", "Space", space, "linkerAlertCancel", 1, "");
        row("link", "Escape", esc, "linkerAlertCancel", 1, "");
        // (Return there starts the export: the folder dialog.)
        // Not there for its description: its first choice, the list of
        // shows (its first row), so a click on "Export" is not taken to end
        // an editing never begun.
        row("export", tabbing, tab, "importExportRow0", 0, "importExportDeselectAll");
        row("export", "Escape", esc, "importExportRow0", 1, "");
    }
    void keysAnswerTheDialogOnly()
    {
        QFETCH(QString, kind);
        QFETCH(Keys, keys);
        QFETCH(QString, first);
        QFETCH(int, answered);
        QFETCH(QString, focus);
        QFETCH(QString, field);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        const Behind before = behind();

        if (keys == Keys::HeldReturn) {
            // It takes the place of a question the user has just answered.
            ask(QStringLiteral("Before"), { QStringLiteral("Go") }, { GenericDialogController::ActionRole });
            QTRY_VERIFY(dialog()->isShown() && dialog()->getTitleText() == QLatin1String("Before"));
            QTRY_VERIFY_WITH_TIMEOUT(dialog()->isAnswerable(), TestTimeout::bound());
            QVERIFY(dialog()->press(1));
            answers.clear();
        }
        open(kind);
        // Held, it keeps the keyboard on itself until it could be read.
        QQuickItem* holder = waitHolding(kind, keys == Keys::HeldReturn ? holderName(kind) : first);
        QVERIFY(holder);
        // Read first, as a person would, unless the row is about the hold
        // (a dialog shown within a second of the last one's going holds).
        if (keys != Keys::HeldReturn)
            QTRY_VERIFY_WITH_TIMEOUT(dialog()->isAnswerable(), TestTimeout::bound());
        gui.screenshot(QStringLiteral("dialogkeys-%1-%2-focused").arg(rendererName(), QString(kind).replace(' ', '-')));
        QQuickItem* fieldItem = first.endsWith(QLatin1String("Field")) ? gui.find(first, holder) : nullptr;
        const QString fieldBefore = fieldItem ? fieldItem->property("text").toString() : QString();

        switch (keys) {
        case Keys::TabThenTyping:
            QTest::keyClick(window(), Qt::Key_Tab);
            type(QStringLiteral("xyz"));
            break;
        case Keys::Return:
            QTest::keyClick(window(), Qt::Key_Return);
            break;
        case Keys::Space:
            QTest::keyClick(window(), Qt::Key_Space);
            break;
        case Keys::Escape:
            QTest::keyClick(window(), Qt::Key_Escape);
            break;
        case Keys::HeldReturn:
            // Inside the hold, or the row proves nothing.
            QVERIFY(!dialog()->isAnswerable());
            QTest::keyClick(window(), Qt::Key_Return);
            break;
        }
        QCoreApplication::processEvents();

        if (answered && isAlert(kind)) {
            QTRY_VERIFY2(!isUp(kind), qPrintable(tag));
        } else if (answered) {
            QTRY_COMPARE(answers, QList<int>{ answered });
            QTRY_VERIFY(!dialog()->isShown());
        } else {
            // Still up, the keyboard still its own.
            QVERIFY(isUp(kind));
            QCOMPARE(answers, QList<int>{});
            QTRY_VERIFY2(within(focused(), holder), qPrintable(nameOf(focused())));
            if (!focus.isEmpty())
                QTRY_VERIFY2(nameOf(focused()).startsWith(focus), qPrintable(nameOf(focused())));
            gui.screenshot(QStringLiteral("dialogkeys-%1-%2").arg(rendererName(), QString(tag).replace(' ', '-').remove(',')));
        }
        if (field != QLatin1String("-")) {
            QVERIFY(fieldItem);
            QCOMPARE(fieldItem->property("text").toString(), field.isEmpty() ? fieldBefore : field);
        }
        if (keys == Keys::HeldReturn) {
            // Once it can be read, the same key answers it.
            QTRY_VERIFY_WITH_TIMEOUT(dialog()->isAnswerable(), TestTimeout::bound());
            QTRY_VERIFY(within(focused(), holder));
            QTest::keyClick(window(), Qt::Key_Return);
            QTRY_COMPARE(answers.size(), 1);
        }
        closeAll();
        // The keyboard is the window's again; nothing behind changed.
        QTRY_COMPARE(focused(), window()->contentItem());
        nothingChangedBehind(before);
    }

    // The keys a user aims at a dialog reach nothing behind it, nor after
    // it is answered.
    void keysAimedAtADialogReachNothingBehind_data()
    {
        QTest::addColumn<QString>("row");
        QTest::newRow("Recall Snapshot over the show's notes: Tab, xyz, Escape, a click")
            << "notes";
        QTest::newRow("Add by IP Address over the readout of the Main fader: Tab, ctrl+a, -20, Return")
            << "readout";
    }
    void keysAimedAtADialogReachNothingBehind()
    {
        QFETCH(QString, row);
        if (row == QLatin1String("notes")) {
            // The shows panel open on the current show, its notes shown.
            if (RootPresenter::singleton()->currentSlideover() != RootPresenter::SLIDEOVER_SHOWS)
                QVERIFY(gui.click(QStringLiteral("showsButton")));
            QTRY_COMPARE(RootPresenter::singleton()->currentSlideover(), RootPresenter::SLIDEOVER_SHOWS);
            QQuickItem* tabs = gui.waitFor(QStringLiteral("showsTabs"));
            QVERIFY(tabs);
            QVERIFY(gui.click(gui.find(QStringLiteral("groupButton_Current Show"), tabs)));
            QQuickItem* notes = gui.waitFor(QStringLiteral("notesArea"));
            QVERIFY(notes);
            QVERIFY(GuiDriver::waitAtRest(notes));
        } else {
            // The Main fader touched: the readout shows its value field.
            QQuickItem* main = gui.waitFor(QStringLiteral("masterStrip"));
            QVERIFY(main);
            QVERIFY(GuiDriver::waitAtRest(main));
            QQuickItem* cap = gui.waitFor(QStringLiteral("faderCap"), gui.waitFor(QStringLiteral("fader"), main));
            QVERIFY(cap);
            QVERIFY(gui.click(cap));
            QTRY_VERIFY(gui.find(QStringLiteral("readoutField0")));
        }
        keyboardToTheWindow();
        const Behind before = behind();
        QQuickItem* notes = gui.find(QStringLiteral("notesArea"));
        const QString notesShown = notes ? notes->property("text").toString() : QString();

        if (row == QLatin1String("notes")) {
            gui.eval(QStringLiteral("genericDialog.ask('Recall Snapshot', 'Recall this snapshot?', [{ text: 'Yes' },"
                                " { text: 'No', role: %1 }])").arg(int(GenericDialogController::DeclineRole)));
            QTRY_VERIFY(dialog()->isShown());
            QTRY_VERIFY_WITH_TIMEOUT(dialog()->isAnswerable(), TestTimeout::bound());
            QTest::keyClick(window(), Qt::Key_Tab);
            type(QStringLiteral("xyz"));
            QTest::keyClick(window(), Qt::Key_Escape);
            QTRY_VERIFY(!dialog()->isShown());
            QTRY_VERIFY(!gui.find(QStringLiteral("genericDialogPanel")));
            // A click beside the notes.
            QVERIFY(gui.click(QStringLiteral("createdText")));
            QCOMPARE(notes->property("text").toString(), notesShown);
        } else {
            open(QStringLiteral("add by address"));
            QVERIFY(waitHolding(QStringLiteral("add by address"), QStringLiteral("addByIpField")));
            QTest::keyClick(window(), Qt::Key_Tab);
            QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
            type(QStringLiteral("-20"));
            QTest::keyClick(window(), Qt::Key_Return);
            QCoreApplication::processEvents();
            QVERIFY(isUp(QStringLiteral("add by address")));
            gui.screenshot(QStringLiteral("dialogkeys-%1-add-by-address-keys").arg(rendererName()));
            QTest::keyClick(window(), Qt::Key_Escape);
            QTRY_VERIFY(!isUp(QStringLiteral("add by address")));
        }
        nothingChangedBehind(before);
    }

    // A click that turns the assistant's page leaves the new page's fields
    // alone: the alert keeps the keyboard, so the user's next click does
    // what it aims at (a field given the keyboard would take that click
    // only to end an editing never begun), and Tab still goes on from the
    // page's first field.
    void aClickedPageKeepsTheNextClick()
    {
        open(QStringLiteral("wi-fi assistant"));
        QQuickItem* holder = waitHolding(QStringLiteral("wi-fi assistant"), QStringLiteral("brindleAccessPoint"));
        QVERIFY(holder);
        const Behind before = behind();
        QVERIFY(gui.click(gui.waitFor(QStringLiteral("brindleAccessPoint"), holder)));
        QQuickItem* page = gui.waitFor(QStringLiteral("brindlePage_accessPoint"), holder);
        QVERIFY(page);
        QTRY_COMPARE(page->opacity(), 1.0);
        QVERIFY(GuiDriver::waitAtRest(page));
        QCoreApplication::processEvents();
        QVERIFY2(within(focused(), holder), qPrintable(nameOf(focused())));
        QVERIFY2(!focused()->property("cursorPosition").isValid(), qPrintable(nameOf(focused())));
        // The next click does what it aims at: the broadcast choice not
        // yet made is made.
        QQuickItem* broadcast = gui.waitFor(QStringLiteral("brindleBroadcast"), page);
        QVERIFY(broadcast);
        QQuickItem* yes = gui.find(QStringLiteral("groupButton_Yes"), broadcast);
        QVERIFY(yes);
        QQuickItem* other = yes->property("selected").toBool() ? gui.find(QStringLiteral("groupButton_No"), broadcast) : yes;
        QVERIFY(other);
        QVERIFY(!other->property("selected").toBool());
        QVERIFY(gui.click(other));
        QCoreApplication::processEvents();
        QVERIFY(other->property("selected").toBool());
        // The keys are the alert's still: Tab to its first field, typing there.
        QTest::keyClick(window(), Qt::Key_Tab);
        QTRY_COMPARE(nameOf(focused()), QStringLiteral("brindleSsidField"));
        type(QStringLiteral("Stage"));
        QCOMPARE(focused()->property("text").toString(), QStringLiteral("Stage"));
        gui.screenshot(QStringLiteral("dialogkeys-%1-assistant-after-click").arg(rendererName()));
        closeAll();
        nothingChangedBehind(before);
    }

    // The names of the user presets of the type, in library order.
    static QStringList presetNames(Preset::PresetType type)
    {
        QStringList names;
        for (QObject* o : PresetDatabase::userPresetDatabase()->presetsForTypeAsObjects(type))
            names << qobject_cast<Preset*>(o)->getName();
        return names;
    }
    static void deletePresets(Preset::PresetType type)
    {
        PresetDatabase* library = PresetDatabase::userPresetDatabase();
        while (library->numberOfPresetsForType(type) > 0)
            QVERIFY(library->removeAndDeletePreset(library->presetAtTypeAndIndex(type, 0)));
    }

    // The Store Preset page of the channel menu asks for a name, over the
    // menu's first page with the channel's name field (built still, not
    // shown): it holds the keyboard, so Tab and what is typed after it
    // reach its own field only, and the preset is stored from there; the
    // channel keeps its name on the strip and on the mixer, nothing is sent.
    // When the menu closes the keyboard is back where it was: in the channel
    // view, Down turns the view's page again.
    void theStorePresetPageHoldsTheKeyboard_data()
    {
        QTest::addColumn<bool>("inChannelView");
        QTest::addColumn<bool>("tabbed");
        for (const bool inChannelView : { false, true }) {
            const char* view = inChannelView ? "channel view" : "mixer view";
            QTest::addRow("%s, Tab then typing and Return", view) << inChannelView << true;
            QTest::addRow("%s, typing in its own field", view) << inChannelView << false;
        }
    }
    void theStorePresetPageHoldsTheKeyboard()
    {
        QFETCH(bool, inChannelView);
        QFETCH(bool, tabbed);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')).remove(QLatin1Char(','));
        const Preset::PresetType presetType = Preset::PresetTypeInputChannel;
        deletePresets(presetType);
        const auto presetsGone = qScopeGuard([presetType] { deletePresets(presetType); });
        Channel* kick = input(0);
        const Parameter* name = kick->nameParameter();
        simulator->consoleSetString(name->getTarget(), name->getPid(), QStringLiteral("Kick"));
        QTRY_COMPARE(name->getValue().toString(), QStringLiteral("Kick"));
        mixer->presenter()->setSelectedChannel(kick);

        QQuickItem* view = nullptr;
        QQuickItem* stripItem = nullptr;
        if (inChannelView) {
            QVERIFY(gui.click(QStringLiteral("viewSegment_Channel")));
            view = gui.waitFor(QStringLiteral("channelView"));
            QVERIFY(view);
            QVERIFY(GuiDriver::waitAtRest(view));
            QTRY_VERIFY(view->hasActiveFocus());
            stripItem = gui.waitFor(QStringLiteral("channelViewChannelStrip"));
        } else {
            stripItem = strip(QStringLiteral("1"));
        }
        QVERIFY(stripItem);
        QTRY_COMPARE(gui.textOf(QStringLiteral("stripName"), stripItem), QStringLiteral("Kick"));
        QQuickItem* const hadTheKeyboard = focused();
        const Behind before = behind();

        QVERIFY(gui.click(gui.waitFor(QStringLiteral("nameBox"), stripItem)));
        QQuickItem* popover = gui.waitFor(QStringLiteral("channelPopover"));
        QVERIFY(GuiDriver::waitShown(popover));
        QVERIFY(gui.click(gui.waitFor(QStringLiteral("presetsCell"), popover)));
        QQuickItem* presets = gui.waitForPage(popover, QStringLiteral("presetsTableView"));
        QVERIFY(presets);
        QVERIFY(gui.click(gui.find(QStringLiteral("storePresetCell"), presets)));
        QQuickItem* store = gui.waitForPage(popover, QStringLiteral("storePresetTableView"));
        QVERIFY(store);
        QQuickItem* field = gui.find(QStringLiteral("storePresetNameField"), store);
        QVERIFY(field);
        if (tabbed)
            QTest::keyClick(window(), Qt::Key_Tab);
        else
            QVERIFY(QTest::qWaitFor([&] { return gui.click(field) && field->hasActiveFocus(); }, TestTimeout::bound()));
        type(QStringLiteral("Zz"));
        gui.screenshot(QStringLiteral("dialogkeys-%1-store-preset-%2").arg(rendererName(), tag));
        QTest::keyClick(window(), Qt::Key_Return);

        // Stored from its own field as Return ends its editing, the menu
        // closed; the channel's name as it was, in the window and on the
        // mixer.
        QCOMPARE(presetNames(presetType), QStringList { QStringLiteral("Zz") });
        QTRY_VERIFY(!popover->isVisible());
        QCOMPARE(name->getValue().toString(), QStringLiteral("Kick"));
        QCOMPARE(gui.textOf(QStringLiteral("stripName"), stripItem), QStringLiteral("Kick"));
        nothingChangedBehind(before);
        QCOMPARE(simulator->framesMatching(SimulatedMixer::fromApp(CARILLO_ID_SET_APP_STRING), before.frames).size(), 0);
        QCOMPARE(simulator->string(name->getTarget(), name->getPid()), QStringLiteral("Kick"));

        // The keyboard back where it was as the menu closed.
        QVERIFY2(focused() == hadTheKeyboard, qPrintable(nameOf(focused())));
        if (inChannelView) {
            const auto shown = ChannelPresenter::singleton()->currentChannelView();
            QTest::keyClick(window(), Qt::Key_Down);
            QTRY_VERIFY(ChannelPresenter::singleton()->currentChannelView() != shown);
        }
    }

    // The Export Shows list answers keys: it opens with every show ticked,
    // its first row the first of its items to take the keyboard; Up and Down
    // move along the shows, Return or Space ticks or unticks the show that
    // has it; Tab reaches "Deselect All" and "Select All", which Return or
    // Space presses. Nothing is exported.
    void theExportShowsListAnswersKeys_data()
    {
        QTest::addColumn<QList<int>>("keys");
        // The rows of the shows left unticked, or (ticked) the only ones
        // ticked.
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<bool>("ticked");
        const int tab = Qt::Key_Tab, backtab = Qt::Key_Backtab, down = Qt::Key_Down, up = Qt::Key_Up,
                  space = Qt::Key_Space, ret = Qt::Key_Return;
        QTest::newRow("Space") << QList<int> { space } << QList<int> { 0 } << false;
        QTest::newRow("Down, Return") << QList<int> { down, ret } << QList<int> { 1 } << false;
        QTest::newRow("Space, Down, Space, Up, Space") << QList<int> { space, down, space, up, space }
                                                       << QList<int> { 1 } << false;
        QTest::newRow("Tab, Return: Deselect All") << QList<int> { tab, ret } << QList<int> {} << true;
        QTest::newRow("Tab, Space, Tab, Return: Deselect All, Select All") << QList<int> { tab, space, tab, ret }
                                                                           << QList<int> {} << false;
        QTest::newRow("Tab, Return, Shift+Tab, Space: Deselect All, the first show")
            << QList<int> { tab, ret, backtab, space } << QList<int> { 0 } << true;
    }
    void theExportShowsListAnswersKeys()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QList<int>, rows);
        QFETCH(bool, ticked);
        ShowDatabase* library = ShowDatabase::singleton();
        if (library->getShowCount() < 2)
            library->duplicateShow(library->showAtIndex(0));
        QTRY_VERIFY(library->getShowCount() >= 2);
        const Behind before = behind();

        open(QStringLiteral("export"));
        QQuickItem* holder = gui.waitFor(QStringLiteral("importExportPopover"));
        QVERIFY(GuiDriver::waitShown(holder));
        // Opened here by the program, not by a press: held until it could
        // be read, then its list takes the keyboard.
        QTRY_COMPARE_WITH_TIMEOUT(nameOf(focused()), QStringLiteral("importExportRow0"), TestTimeout::bound());
        for (const int key : keys)
            QTest::keyClick(window(), Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QCoreApplication::processEvents();
        gui.screenshot(QStringLiteral("dialogkeys-%1-export-shows-%2")
                           .arg(rendererName(), QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(':'), 0, 0)
                                                    .replace(QLatin1Char(' '), QLatin1Char('-')).remove(QLatin1Char(','))));

        QVERIFY(isUp(QStringLiteral("export")));
        QList<int> expected = ticked ? rows : QList<int> {};
        for (int i = 0; !ticked && i < library->getShowCount(); ++i) {
            if (!rows.contains(i))
                expected << i;
        }
        QList<int> selections;
        for (const QVariant& v : holder->property("selections").value<QJSValue>().toVariant().toList())
            selections << v.toInt();
        std::sort(selections.begin(), selections.end());
        QCOMPARE(selections, expected);
        // As drawn: the ticks, the count, "Export" enabled.
        for (int i = 0; i < library->getShowCount(); ++i) {
            QQuickItem* tick = gui.find(QStringLiteral("importExportTick%1").arg(i), holder);
            QVERIFY(tick);
            QCOMPARE(tick->property("ticked").toBool(), expected.contains(i));
        }
        QVERIFY2(gui.textOf(QStringLiteral("importExportCount"), holder)
                     .startsWith(expected.isEmpty() ? QStringLiteral("No ") : QString::number(expected.size()) + ' '),
                 qPrintable(gui.textOf(QStringLiteral("importExportCount"), holder)));
        QCOMPARE(gui.find(QStringLiteral("importExportProceed"), holder)->isEnabled(), !expected.isEmpty());
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(!isUp(QStringLiteral("export")));
        QTRY_COMPARE(focused(), window()->contentItem());
        nothingChangedBehind(before);
    }

    // Whatever had the keyboard before a dialog has it again when the
    // dialog goes, a dialog whose field takes the keyboard as it is built
    // too: the channel view's arrow keys turn its pages again.
    void theKeyboardGoesBackWhereItWas_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("first");
        QTest::newRow("notice") << "notice" << "genericDialogButton0";
        QTest::newRow("field question") << "field question" << "genericDialogTextField";
        QTest::newRow("rename") << "rename" << "renameField";
        QTest::newRow("add by address") << "add by address" << "addByIpField";
        QTest::newRow("network settings") << "network settings" << "groupButton_DHCP";
        // Opened from a popover that closes as it shows: the keyboard goes
        // back where the popover took it from.
        QTest::newRow("link from the channel menu") << "link from the channel menu" << "linkerAlertCancel";
    }
    void theKeyboardGoesBackWhereItWas()
    {
        QFETCH(QString, kind);
        QFETCH(QString, first);
        QVERIFY(gui.click(QStringLiteral("viewSegment_Channel")));
        QQuickItem* view = gui.waitFor(QStringLiteral("channelView"));
        QVERIFY(view);
        QVERIFY(GuiDriver::waitAtRest(view));
        QTRY_VERIFY(view->hasActiveFocus());
        const Behind before = behind();

        // Twice: an alert's content built again the second time.
        for (int time = 1; time <= 2; ++time) {
            open(kind);
            QVERIFY(waitHolding(kind, first));
            QTRY_VERIFY_WITH_TIMEOUT(dialog()->isAnswerable(), TestTimeout::bound());
            QTest::keyClick(window(), Qt::Key_Escape);
            QTRY_VERIFY(!isUp(kind));
            QTRY_VERIFY2(focused() == view, qPrintable(QStringLiteral("%1 time %2").arg(nameOf(focused())).arg(time)));
        }

        // The next key is the view's again.
        const auto shown = ChannelPresenter::singleton()->currentChannelView();
        QTest::keyClick(window(), Qt::Key_Down);
        QTRY_VERIFY(ChannelPresenter::singleton()->currentChannelView() != shown);
        nothingChangedBehind(before);
    }

    // A dialog of the mixer's or the program's own that comes while the
    // user types in a field answers no key before it could be read: the
    // keys go nowhere (not into the field, nothing sent), the keyboard
    // stays on the dialog itself; then a deliberate key answers it.
    void aDialogMetWhileTypingAnswersNoKey_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("keys");
        for (const char* where : { "channel name", "notes", "readout" }) {
            for (const char* title : { "Show Synchronization", "Disconnection Notice", "Device Firmware Update" }) {
                for (const char* keys : { "Space", "Return", "letters" })
                    QTest::addRow("typing in the %s, %s, %s", where, title, keys) << where << title << keys;
            }
        }
    }
    void aDialogMetWhileTypingAnswersNoKey()
    {
        QFETCH(QString, where);
        QFETCH(QString, title);
        QFETCH(QString, keys);

        // The field being edited; what is typed there taken back, so that
        // its editing, ended as the dialog takes the keyboard, sends nothing.
        QQuickItem* field = nullptr;
        if (where == QLatin1String("channel name")) {
            // Clicked until it opens: the strips of a mixer picked again
            // may still be building.
            QQuickItem* popover = nullptr;
            QVERIFY(QTest::qWaitFor([&] {
                popover = gui.find(QStringLiteral("channelPopover"), nullptr, false);
                if (popover && popover->property("shown").toBool())
                    return true;
                gui.click(gui.waitFor(QStringLiteral("nameBox"), strip(QStringLiteral("1"))));
                return false;
            }, TestTimeout::bound()));
            QVERIFY(GuiDriver::waitShown(popover));
            field = gui.waitFor(QStringLiteral("channelNameField"), popover);
        } else if (where == QLatin1String("notes")) {
            openShowsTab(0, QStringLiteral("notesArea"));
            field = gui.waitFor(QStringLiteral("notesArea"));
        } else {
            QQuickItem* main = gui.waitFor(QStringLiteral("masterStrip"));
            QVERIFY(main);
            QVERIFY(gui.click(gui.waitFor(QStringLiteral("faderCap"), gui.waitFor(QStringLiteral("fader"), main))));
            field = gui.waitFor(QStringLiteral("readoutField0"));
        }
        QVERIFY(field);
        QVERIFY(GuiDriver::waitAtRest(field));
        QVERIFY(QTest::qWaitFor([&] { return gui.click(field) && field->hasActiveFocus(); }, TestTimeout::bound()));
        QTest::keyClick(window(), Qt::Key_End);
        type(QStringLiteral("12"));
        QTest::keyClick(window(), Qt::Key_Backspace);
        QTest::keyClick(window(), Qt::Key_Backspace);
        QVERIFY(field->hasActiveFocus());
        const QString typed = field->property("text").toString();
        const QPointer<QQuickItem> guard(field);
        const QString name = input(0)->name();
        const QVariant main = mainFader()->getValue();
        const QString notes = mixer->getCurrentShow() ? mixer->getCurrentShow()->getNotes() : QString();

        // It comes on its own, not in the place of one the row before left
        // (which would hold it for that): the mixer disconnects, or drops
        // and comes back with another show or older firmware.
        QTRY_VERIFY_WITH_TIMEOUT(sinceClosed.elapsed() >= GenericDialogController::readingTimeMs, TestTimeout::bound());
        const auto up = [&] { return dialog()->isShown() && dialog()->getTitleText() == title; };
        QQuickItem* holder = gui.find(QStringLiteral("genericDialog"), nullptr, false);
        QVERIFY(holder);
        // The keys, as they come: sent the moment the dialog shows, before
        // the window draws it (on a loaded machine one frame may take
        // longer than the dialog's hold); if it came in the place of
        // another, as soon as it is seen.
        bool keysSent = false;
        int from = -1;  // the mixer's frames from the keys on
        const auto sendKeys = [&] {
            keysSent = true;
            from = simulator->frameCount();
            if (keys == QLatin1String("Space")) {
                QTest::keyClick(window(), Qt::Key_Space);
                QTest::keyClick(window(), Qt::Key_Space);
            } else if (keys == QLatin1String("Return")) {
                QTest::keyClick(window(), Qt::Key_Return);
                QTest::keyClick(window(), Qt::Key_Return);
            } else {
                type(QStringLiteral("xy z"));
            }
        };
        QObject keyWatch;
        connect(holder, &QQuickItem::visibleChanged, &keyWatch, [&] {
            if (holder->isVisible()) {
                QMetaObject::invokeMethod(&keyWatch, [&] {
                    if (!keysSent && up())
                        sendKeys();
                }, Qt::QueuedConnection);
            }
        });
        int connections = simulator->connectionCount();
        if (title == QLatin1String("Disconnection Notice")) {
            simulator->sendDisconnect(CARILLO_DISCONNECT_SHOW_LOADED);
        } else if (title == QLatin1String("Show Synchronization")) {
            simulator->setShowCrc(baseShowCrc ^ 0x5A5A5A5Au);
            simulator->powerCycle(100);
        } else {
            SimulatedMixer::Config older = firmware(baseConfig, true);
            older.port = simulator->port();
            simulator.reset();
            QVERIFY(startOnFixedPort(older));
            connections = 0;
        }
        if (title == QLatin1String("Disconnection Notice"))
            QTRY_VERIFY_WITH_TIMEOUT(up(), TestTimeout::bound());
        else
            QVERIFY2(reportFoundUntil([&] { return simulator->connectionCount() > connections && up(); }),
                     qPrintable(QStringLiteral("%1 up, %2 connections").arg(dialog()->isShown() ? dialog()->getTitleText() : QStringLiteral("nothing")).arg(simulator->connectionCount())));
        if (!keysSent)
            sendKeys();
        QObject::disconnect(holder, nullptr, &keyWatch, nullptr);
        QCoreApplication::processEvents();
        gui.screenshot(QStringLiteral("dialogkeys-%1-met-while-typing-%2").arg(rendererName(), QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-').remove(',')));
        QVERIFY2(up(), qPrintable(dialog()->getTitleText()));
        QVERIFY2(focused() == holder, qPrintable(nameOf(focused())));
        QVERIFY(!dialog()->isAnswerable());
        // (A readout goes with the connection that showed it.)
        if (guard)
            QCOMPARE(guard->property("text").toString(), typed);
        QCOMPARE(input(0)->name(), name);
        QCOMPARE(mainFader()->getValue(), main);
        QCOMPARE(mixer->getCurrentShow() ? mixer->getCurrentShow()->getNotes() : QString(), notes);

        // Read, a deliberate key answers: the notice's Dismiss, the
        // firmware question's "No, Go Offline", the show question's "Go
        // Offline" two along.
        QTRY_VERIFY_WITH_TIMEOUT(dialog()->isAnswerable(), TestTimeout::bound());
        const bool notice = title == QLatin1String("Disconnection Notice");
        const bool choice = title == QLatin1String("Show Synchronization");
        const QString first = choice ? QStringLiteral("genericDialogButton0")
                                     : QStringLiteral("genericDialogButton%1").arg(dialog()->getButtonCount() - 1);
        QTRY_COMPARE(nameOf(focused()), first);
        QVERIFY(up());
        if (choice) {
            QTest::keyClick(window(), Qt::Key_Tab);
            QTest::keyClick(window(), Qt::Key_Tab);
        }
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_VERIFY(!up());
        if (!notice) {
            // Gone offline, and nothing sent before it.
            const int off = simulator->waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_DISCONNECT),
                                                    TestTimeout::bound(), from);
            QVERIFY(off >= 0);
            const QList<SimFrame> frames = simulator->frames();
            for (int i = from; i < off; ++i) {
                const SimFrame& f = frames.at(i);
                QVERIFY2(f.direction != SimFrame::FromApp || f.isReply()
                             || (f.id != CARILLO_ID_SET_APP_PARAMETER && f.id != CARILLO_ID_SET_APP_STRING
                                 && f.id != CARILLO_ID_FILE_POST && f.id != CARILLO_ID_TRIGGER_APP_EVENT),
                         qPrintable(f.toString()));
            }
            QVERIFY(!simulator->updateBegun());
        }
        QCOMPARE(input(0)->name(), name);
        QCOMPARE(mainFader()->getValue(), main);
        QCOMPARE(mixer->getCurrentShow() ? mixer->getCurrentShow()->getNotes() : QString(), notes);
        const QStringList warnings = QmlWarningGate::instance().takeNew();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }

    // One click on a button or choice of a dialog whose field is being
    // edited ends the editing and does what it names, typed or not: the
    // screen-touch rule (a first press only ends the editing) is for
    // presses outside the dialog.
    void oneClickAnswersADialogWithItsFieldEdited_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("typed");
        for (const char* typed : { "", "9" }) {
            const QString how = *typed ? QStringLiteral("typed") : QStringLiteral("nothing typed");
            QTest::addRow("add by address, Cancel, %s", qPrintable(how)) << "add by address" << "addByIpCancel" << typed;
            QTest::addRow("add by address, OK, %s", qPrintable(how)) << "add by address" << "addByIpOK" << typed;
            QTest::addRow("add by address, a model, %s", qPrintable(how)) << "add by address" << "model" << typed;
            QTest::addRow("rename, Cancel, %s", qPrintable(how)) << "rename" << "renameCancel" << typed;
            QTest::addRow("rename, OK, %s", qPrintable(how)) << "rename" << "renameOK" << typed;
        }
    }
    void oneClickAnswersADialogWithItsFieldEdited()
    {
        QFETCH(QString, kind);
        QFETCH(QString, button);
        QFETCH(QString, typed);
        GlobalSettings* settings = GlobalSettings::singleton();
        const QStringList fixedBefore = settings->getFixedIPs();
        const QString name = mixer->name();
        const auto putBack = qScopeGuard([&] {
            for (const QString& entry : settings->getFixedIPs()) {
                if (!fixedBefore.contains(entry))
                    settings->removeFixedIP(QStringLiteral("127.0.0.9"), TolvanEnums::CORVANE_model(entry.section('/', 0, 0).toInt()));
            }
            if (mixer->name() != name)
                mixer->rename(name);
        });
        const bool address = kind == QLatin1String("add by address");
        const QString fieldName = address ? QStringLiteral("addByIpField") : QStringLiteral("renameField");
        open(kind);
        QQuickItem* holder = waitHolding(kind, fieldName);
        QVERIFY(holder);
        QQuickItem* field = gui.find(fieldName, holder);
        QVERIFY(field);
        if (address)
            type(QStringLiteral("127.0.0.") + typed);
        else if (!typed.isEmpty())
            type(QStringLiteral("Stage ") + typed);
        QVERIFY(field->hasActiveFocus());
        const QString text = field->property("text").toString();
        QQuickItem* models = address ? gui.find(QStringLiteral("addByIpModel"), holder) : nullptr;
        QQuickItem* target = nullptr;
        if (button == QLatin1String("model")) {
            QVERIFY(models);
            QCOMPARE(models->property("selection").toInt(), 0);
            target = gui.find(QStringLiteral("groupButton_") + models->property("buttonNames").toStringList().value(1), models);
        } else {
            target = gui.find(button, holder);
        }
        QVERIFY(target);

        QVERIFY(gui.click(target));
        QCoreApplication::processEvents();
        if (button == QLatin1String("model")) {
            QTRY_COMPARE(models->property("selection").toInt(), 1);
            QVERIFY(isUp(kind));
            QCOMPARE(field->property("text").toString(), text);
            closeAll();
        } else {
            QTRY_VERIFY2(!isUp(kind), "one click did not answer it");
        }
        const bool ok = button.endsWith(QLatin1String("OK"));
        if (address) {
            const QStringList added = settings->getFixedIPs();
            QCOMPARE(added.size(), fixedBefore.size() + (ok && !typed.isEmpty() ? 1 : 0));
            if (ok && !typed.isEmpty())
                QVERIFY2(added.last().contains(QStringLiteral("127.0.0.") + typed), qPrintable(added.last()));
        } else {
            const QString expected = ok && !typed.isEmpty() ? text : name;
            QTRY_COMPARE(mixer->name(), expected);
            QTRY_COMPARE_WITH_TIMEOUT(simulator->userName(), expected, TestTimeout::bound());
        }
        QTRY_COMPARE(focused(), window()->contentItem());
    }

    // An alert that program code opens while a question has the keyboard
    // (the import popover as an unpack ends) waits for it: the keys answer
    // the question, and the alert takes the keyboard only once that has
    // gone.
    void anAlertOpenedUnderADialogWaitsForIt()
    {
        const Behind before = behind();
        open(QStringLiteral("question"));
        QQuickItem* holder = waitHolding(QStringLiteral("question"), QStringLiteral("genericDialogButton1"));
        QVERIFY(holder);
        open(QStringLiteral("export"));
        QQuickItem* alert = gui.waitFor(holderName(QStringLiteral("export")));
        QVERIFY(GuiDriver::waitShown(alert));
        QCOMPARE(nameOf(focused()), QStringLiteral("genericDialogButton1"));
        gui.screenshot(QStringLiteral("dialogkeys-%1-alert-under-a-question").arg(rendererName()));
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_COMPARE(answers, QList<int>{ 2 });
        QTRY_VERIFY(!dialog()->isShown());
        QVERIFY(isUp(QStringLiteral("export")));
        // Its turn now, once it could be read: its first item, the list.
        QTRY_COMPARE_WITH_TIMEOUT(nameOf(focused()), QStringLiteral("importExportRow0"), TestTimeout::bound());
        QVERIFY(isUp(QStringLiteral("export")));
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(!isUp(QStringLiteral("export")));
        QTRY_COMPARE(focused(), window()->contentItem());
        nothingChangedBehind(before);
    }

    // The answer signal called from QML answers nothing, in the hold or
    // out of it, nor does press() with a number that is no button: only a
    // press of one of its buttons answers.
    void onlyAPressOfItsButtonAnswers()
    {
        const Behind before = behind();
        open(QStringLiteral("question"));
        QTRY_VERIFY(dialog()->isShown());
        for (int time = 0; time < 2; ++time) {
            if (time == 1)
                QTRY_VERIFY_WITH_TIMEOUT(dialog()->isAnswerable(), TestTimeout::bound());
            gui.eval(QStringLiteral("_genericDialogController.didPressButtonAtIndex(1)"));
            QCoreApplication::processEvents();
            QCOMPARE(answers, QList<int>{});
            QVERIFY(dialog()->isShown());
        }
        for (const int number : { 0, 3, -1 }) {
            QVERIFY(!dialog()->press(number));
            QCoreApplication::processEvents();
            QCOMPARE(answers, QList<int>{});
            QVERIFY(dialog()->isShown());
        }
        QVERIFY(dialog()->press(1));
        QTRY_COMPARE(answers, QList<int>{ 1 });
        nothingChangedBehind(before);
    }

    // The frame round the choice with the keyboard is drawn whole, all
    // four sides, beside the selected choice that lies over its
    // neighbours as on it.
    void theFocusFrameIsDrawnWhole_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("tabs");
        QTest::newRow("network settings, the selected choice") << "network settings" << "" << 0;
        QTest::newRow("network settings, the choice beside the selected one") << "network settings" << "" << 1;
        QTest::newRow("add by address, the model beside the selected one") << "add by address" << "addByIpModel" << 2;
    }
    void theFocusFrameIsDrawnWhole()
    {
        QFETCH(QString, kind);
        QFETCH(QString, group);
        QFETCH(int, tabs);
        open(kind);
        QQuickItem* holder = waitHolding(kind, kind == QLatin1String("add by address") ? QStringLiteral("addByIpField")
                                                                                     : QStringLiteral("groupButton_DHCP"));
        QVERIFY(holder);
        QVERIFY(GuiDriver::waitShown(holder));
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(window(), Qt::Key_Tab);
        QQuickItem* button = focused();
        QVERIFY(button && button->objectName().startsWith(QLatin1String("groupButton_")));
        if (!group.isEmpty())
            QCOMPARE(button->parentItem()->parentItem()->objectName(), group);
        QVERIFY(GuiDriver::waitAtRest(button));
        QVERIFY(GuiDriver::waitFrame(window()));
        const QString shot = gui.screenshot(QStringLiteral("dialogkeys-%1-frame-%2")
                                                .arg(rendererName(), QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-').remove(',')));
        const QImage image(shot);
        QVERIFY(!image.isNull());
        const QColor frame(gui.eval(QStringLiteral("Theme.focusFrame")).value<QColor>());
        QVERIFY(frame.isValid());
        const qreal gap = gui.eval(QStringLiteral("Theme.focusFrameGap")).toReal();
        const qreal width = gui.eval(QStringLiteral("Theme.focusFrameWidth")).toReal();
        const qreal out = gap + width / 2;
        const qreal w = button->width(), h = button->height();
        const struct { const char* side; QPointF at; QPointF normal; } sides[] = {
            { "left", { -out, h / 2 }, { 1, 0 } },
            { "right", { w + out, h / 2 }, { 1, 0 } },
            { "top", { w / 2, -out }, { 0, 1 } },
            { "bottom", { w / 2, h + out }, { 0, 1 } },
        };
        const qreal scale = qreal(image.width()) / window()->width();
        for (const auto& side : sides) {
            bool drawn = false;
            QColor seen;
            for (int step = -2; step <= 2 && !drawn; ++step) {
                const QPointF p = button->mapToScene(side.at + side.normal * (step * 0.5)) * scale;
                seen = image.pixelColor(p.toPoint());
                drawn = qAbs(seen.red() - frame.red()) + qAbs(seen.green() - frame.green()) + qAbs(seen.blue() - frame.blue()) < 40;
            }
            QVERIFY2(drawn, qPrintable(QStringLiteral("no frame on the %1 side of %2 (%3 there; at %4,%5 of %6x%7, window %8)")
                                           .arg(QLatin1String(side.side), button->objectName(), seen.name())
                                           .arg(button->mapToScene(side.at).x()).arg(button->mapToScene(side.at).y())
                                           .arg(image.width()).arg(image.height()).arg(window()->width())));
        }
    }

    void cleanupTestCase()
    {
        closeAll();
        QVERIFY(releaseAndWaitClosed());
    }
};

STARTUP_TEST_MAIN(TestDialogKeys)
#include "gui_dialogkeys.moc"
