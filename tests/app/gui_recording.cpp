// The recording page through the program's own start-up, the way a user
// reaches it: the settings file holds a fixed-address entry "5/127.0.0.1",
// the devices list offers it, a click connects the simulated mixer playing a
// model 5 with a recording module on the mixers' port, and the navigation
// bar's record button opens the drive page. Driven with the mouse and the
// keyboard; every command is checked as the frame the mixer receives, and
// every state the mixer reports as what the page shows. Screenshots of each
// state go under the build folder.

#include "StartupHarness.h"
#include "GuiDriver.h"
#include "DevicesDriver.h"
#include "SimulatedMixerSession.h"

#include "ConnectivityManager.h"
#include "GenericDialogController.h"
#include "GlobalSettings.h"
#include "MixerConnectionProbe.h"
#include "MixerManager.h"
#include "OrvDevice.h"
#include "OrvDeviceParameterModel.h"
#include "PackedText.h"
#include "Parameter.h"
#include "RecorderBlockFixture.h"
#include "RootPresenter.h"
#include "SilentBrowser.h"
#include "SimulatedMixer.h"
#include "SongListFixture.h"
#include "TidewellMultitrackInterface.h"
#include "TidewellMusicInterface.h"
#include "carillo_vocabulary.h"
#include "TestTimeout.h"

#include <QSettings>

namespace {

constexpr quint16 fixedPort = 50001;
constexpr quint32 kTransport = CARILLO_STATUS_TRANSPORT;
constexpr quint32 kMultitrack = CARILLO_STATUS_MULTITRACK;
constexpr quint32 kMusic = CARILLO_STATUS_MUSIC;

// The drive at the start of the show: both players stopped, each on the
// first song of its list. revision: the song list's revision on the drive.
MultitrackStatus multitrackStatus(int state, int revision)
{
    MultitrackStatus s;
    s.drive = 2;
    s.state = state;
    s.position = 50u * 48000u;
    s.length = 200u * 48000u;
    s.song = "Opening";
    s.channels = 16;
    s.bits = 24;
    s.freeBytes = Q_UINT64_C(64) * 1024 * 1024 * 1024;
    s.revision = revision;
    return s;
}

MusicStatus musicStatus(int state = 1)
{
    MusicStatus s;
    s.drive = 2;
    s.state = state;
    s.position = 0;
    s.length = 180u * 48000u;
    s.song = "Walk-in";
    s.revision = 5;
    return s;
}

// One transport command as the mixer received it: "command value", or
// "command text" for the commands that carry a name (1000 and up).
QString describe(const SimFrame& frame)
{
    const quint32 command = frame.word(1);
    if (command >= 1000)
        return QStringLiteral("%1 %2").arg(command).arg(
            PackedText::unpackString(frame.payload.constData() + 2, frame.size() - 2));
    return QStringLiteral("%1 %2").arg(command).arg(frame.word(2));
}

} // namespace

class TestRecording : public QObject, protected DevicesDriver, protected SimulatedMixerSession
{
    Q_OBJECT

public:
    explicit TestRecording(StartupHarness* harness)
        : m_harness(harness)
    {
        ConnectivityManager::browserFactory = [] { return new SilentBrowser; };
        // The settings file as a user of a model 5 keeps it: the mixer at a
        // fixed address. Nothing in the window adds a model 5.
        GlobalSettings::singleton();
        QSettings file(GlobalSettings::settingsPath(), QSettings::IniFormat);
        file.setValue(QStringLiteral("fixedDevices/fixedDevices"), QStringList { QStringLiteral("5/127.0.0.1") });
        file.sync();
    }

private:
    StartupHarness* m_harness;
    TidewellMultitrackInterface* recorder = nullptr;
    TidewellMusicInterface* player = nullptr;
    // The revision of "Songs.dat" on the drive.
    int songsRevision = 3;

    MultitrackStatus multitrackStatus(int state = 1) const { return ::multitrackStatus(state, songsRevision); }

    QQuickItem* musicColumn() { return gui.waitFor(QStringLiteral("musicColumn")); }
    QQuickItem* recordColumn() { return gui.waitFor(QStringLiteral("recordColumn")); }
    QQuickItem* inColumn(QQuickItem* column, const QString& name) { return gui.waitFor(name, column); }

    // The mixer reports a player state unasked; waits until the page has it.
    void reportMultitrack(const MultitrackStatus& status)
    {
        simulator->sendRecorderBlock(kMultitrack, status.bytes());
        QTRY_COMPARE_WITH_TIMEOUT(recorder->statusBlock(), status.bytes(), TestTimeout::bound());
    }
    void reportMusic(const MusicStatus& status)
    {
        simulator->sendRecorderBlock(kMusic, status.bytes());
        QTRY_COMPARE_WITH_TIMEOUT(player->statusBlock(), status.bytes(), TestTimeout::bound());
    }

    // The transport commands the mixer received from frame `from` on, up to
    // the refresh (23) the test sends last through the model: the models'
    // signals and the connection's queue keep their order, so what comes
    // before it is everything the page sent.
    QStringList commandsSince(int from)
    {
        recorder->refresh();
        if (simulator->waitForFrame(SimulatedMixer::transportCommand(23), TestTimeout::bound(), from) < 0)
            return { QStringLiteral("no refresh arrived") };
        QStringList seen;
        for (const SimFrame& frame : simulator->framesMatching(SimulatedMixer::transportCommand(), from)) {
            if (frame.word(1) == 23)
                break;
            seen << describe(frame);
        }
        return seen;
    }

    QQuickItem* dialog() { return gui.find(QStringLiteral("genericDialog"), nullptr, false); }
    QString dialogTitle()
    {
        QQuickItem* d = dialog();
        return d && d->isVisible() ? gui.textOf(QStringLiteral("genericDialogTitle"), d) : QString();
    }
    // Waits for the dialog to come to rest and presses the button so named.
    void answer(const QString& label)
    {
        QQuickItem* d = dialog();
        QVERIFY(d);
        QTRY_COMPARE_WITH_TIMEOUT(d->property("bounce").toReal(), 1.0, TestTimeout::bound());
        QQuickItem* button = nullptr;
        for (int i = 0; i < 5 && !button; ++i) {
            QQuickItem* candidate = gui.find(QStringLiteral("genericDialogButton%1").arg(i), d);
            if (candidate && candidate->property("label").toString() == label)
                button = candidate;
        }
        QVERIFY2(button, qPrintable(label));
        QVERIFY(gui.click(button));
        QTRY_VERIFY_WITH_TIMEOUT(!d->isVisible(), TestTimeout::bound());
    }
    void waitForDialog(const QString& title)
    {
        QTRY_COMPARE_WITH_TIMEOUT(dialogTitle(), title, TestTimeout::bound());
        QTRY_COMPARE_WITH_TIMEOUT(dialog()->property("bounce").toReal(), 1.0, TestTimeout::bound());
    }

    QQuickItem* driveButton(const QString& label)
    {
        return gui.waitFor(QStringLiteral("groupButton_") + label, gui.waitFor(QStringLiteral("driveButtons")));
    }
    QStringList songRows(QQuickItem* column)
    {
        QStringList names;
        for (int i = 0;; ++i) {
            QQuickItem* row = gui.find(QStringLiteral("songRow_%1").arg(i), column);
            if (!row)
                return names;
            names << gui.textOf(QStringLiteral("songName"), row);
        }
    }

    int routeOnMixer(int channel)
    {
        Parameter* select = mixer->parameterModel()->inputRoutingaselect(channel);
        return select ? int(simulator->parameter(select->getTarget(), select->getPid())) : -1;
    }

private slots:
    void initTestCase()
    {
        gui = GuiDriver(m_harness->application->engine());
        QVERIFY(gui.waitMainWindowUp());

        SimulatedMixer::Config config;
        config.port = fixedPort;
        config.model = TolvanEnums::CORVANE_MODEL_CALDER;
        config.userName = QStringLiteral("FOH Rack");
        QVERIFY2(startOnFixedPort(config), "port 50001 on 127.0.0.1 stays taken");
        simulator->setRecorderBlock(kTransport, transportBlock(7, 0, 2));
        simulator->setRecorderBlock(kMultitrack, multitrackStatus().bytes());
        simulator->setRecorderBlock(kMusic, musicStatus().bytes());
        simulator->setFile(QStringLiteral("Songs.dat"),
                           songListFile(3, { { "Opening", 24, 16, 48000 }, { "Verse_Take_2", 24, 16, 48000 },
                                             { "Encore", 24, 8, 48000 }, { "Phone demo", 16, 2, 44100 } }));
        simulator->setFile(QStringLiteral("Music.dat"),
                           songListFile(5, { { "Walk-in", 16, 2, 48000 }, { "Interval", 16, 2, 48000 },
                                             { "Surround", 24, 6, 48000 } }));

        // The entry of the settings file is offered in the devices list; a
        // click connects it.
        openDevices();
        QQuickItem* cell = gui.waitFor(QStringLiteral("fixedCell_127.0.0.1"));
        QVERIFY(cell);
        QCOMPARE(cell->property("modelLabel").toString(), QStringLiteral("Calder"));
        QVERIFY(gui.click(cell));
        mixer = current();
        QVERIFY(mixer && !mixer->isDummy());
        QCOMPARE(int(mixer->model()), int(TolvanEnums::CORVANE_MODEL_CALDER));
        QVERIFY(SimulatedMixer::waitUntil([this] { return mixer->isOnline() && !mixer->isSyncing(); }, TestTimeout::bound()));
        QTRY_VERIFY_WITH_TIMEOUT(settled(), TestTimeout::bound());
        recorder = qobject_cast<TidewellMultitrackInterface*>(mixer->multitrackInterface());
        player = qobject_cast<TidewellMusicInterface*>(mixer->musicInterface());
        QVERIFY(recorder && player);
        // Connecting brought both song lists.
        QTRY_COMPARE_WITH_TIMEOUT(recorder->songListStamp(), 3, TestTimeout::bound());
        QTRY_COMPARE_WITH_TIMEOUT(player->songListStamp(), 5, TestTimeout::bound());
        QVERIFY(gui.click(QStringLiteral("devicesButton")));
        QCOMPARE(root()->currentSlideover(), RootPresenter::SLIDEOVER_NONE);
    }

    // The record button opens the drive page, which asks the mixer for the
    // recorder's and the player's state and shows both song lists.
    void recordButtonOpensTheDrivePage()
    {
        QQuickItem* button = gui.waitFor(QStringLiteral("recordButton"));
        QVERIFY(button);
        QVERIFY(button->isEnabled());
        const int start = simulator->frameCount();
        QVERIFY(gui.click(button));
        QCOMPARE(root()->currentSlideover(), RootPresenter::SLIDEOVER_RECORDING);
        QVERIFY(gui.waitFor(QStringLiteral("drivePage")));
        QVERIFY(!gui.find(QStringLiteral("recordingTopBar")));

        // Shown: transport and multitrack status, music status.
        QList<quint32> asked;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                asked.clear();
                for (const SimFrame& f : simulator->framesMatching(SimulatedMixer::fromApp(CARILLO_ID_GET_SYSTEM_STATUS), start)) {
                    if (SimulatedMixer::recorderBlockBytes(f.word(0)) > 0)
                        asked << f.word(0);
                }
                return asked.contains(kTransport) && asked.contains(kMultitrack) && asked.contains(kMusic);
            }(),
            TestTimeout::bound());

        QTRY_COMPARE_WITH_TIMEOUT(songRows(recordColumn()),
                                  (QStringList { "Opening", "Verse_Take_2", "Encore", "Phone demo" }), TestTimeout::bound());
        QTRY_COMPARE_WITH_TIMEOUT(songRows(musicColumn()), (QStringList { "Walk-in", "Interval", "Surround" }), TestTimeout::bound());
        QCOMPARE(gui.textOf(QStringLiteral("trackName"), recordColumn()), QStringLiteral("Opening"));
        QCOMPARE(gui.textOf(QStringLiteral("trackName"), musicColumn()), QStringLiteral("Walk-in"));
        QCOMPARE(gui.textOf(QStringLiteral("groupButton_Ready"), gui.waitFor(QStringLiteral("driveButtons"))), QStringLiteral("Ready"));
        // The music player's 6-channel song cannot be played: its name is red.
        QQuickItem* surround = gui.waitFor(QStringLiteral("songRow_2"), musicColumn());
        QCOMPARE(gui.find(QStringLiteral("songName"), surround)->property("color").value<QColor>(), QColor("#C8102E"));
        QVERIFY(GuiDriver::waitAtRest(surround));
        gui.screenshot(QStringLiteral("recording-01-drive-page"));
    }

    // Presses on both columns' transport buttons, in the state the mixer
    // reports, and the commands that reach it.
    void transportButtonsSendTheirCommands_data()
    {
        QTest::addColumn<bool>("music");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("expected");
        // Multitrack: 1 stopped, 2 playing, 4 paused.
        QTest::newRow("play while stopped") << false << 1 << "transportPlay" << QStringList { "2 0" };
        QTest::newRow("pause while playing") << false << 2 << "transportPause" << QStringList { "6 0" };
        QTest::newRow("stop while playing") << false << 2 << "transportStop" << QStringList { "1 0" };
        QTest::newRow("stop while paused") << false << 4 << "transportStop" << QStringList { "1 0" };
        QTest::newRow("next") << false << 1 << "transportNext" << QStringList { "10 0" };
        QTest::newRow("previous") << false << 1 << "transportPrevious" << QStringList { "9 0" };
        QTest::newRow("rewind") << false << 2 << "transportRewind" << QStringList { "4 0" };
        QTest::newRow("fast forward") << false << 2 << "transportFastForward" << QStringList { "5 0" };
        // Music player: 1 stopped, 2 playing, 3 paused.
        QTest::newRow("music play") << true << 1 << "transportPlay" << QStringList { "14 0" };
        QTest::newRow("music pause") << true << 2 << "transportPause" << QStringList { "17 0" };
        QTest::newRow("music stop") << true << 2 << "transportStop" << QStringList { "13 0" };
        QTest::newRow("music next") << true << 1 << "transportNext" << QStringList { "21 0" };
        QTest::newRow("music previous") << true << 1 << "transportPrevious" << QStringList { "20 0" };
    }
    void transportButtonsSendTheirCommands()
    {
        QFETCH(bool, music);
        QFETCH(int, state);
        QFETCH(QString, button);
        QFETCH(QStringList, expected);
        reportMultitrack(multitrackStatus(music ? 1 : state));
        reportMusic(musicStatus(music ? state : 1));
        QQuickItem* target = inColumn(music ? musicColumn() : recordColumn(), button);
        QVERIFY(target);
        QTRY_VERIFY(target->isEnabled());
        const int start = simulator->frameCount();
        QVERIFY(gui.click(target));
        QCOMPARE(commandsSince(start), expected);
    }

    void songPlayingOnTheMusicPlayer()
    {
        MusicStatus playing = musicStatus(2);
        playing.song = "Interval";
        playing.position = 300u * 48000u;
        playing.length = 750u * 48000u;
        reportMultitrack(multitrackStatus(1));
        reportMusic(playing);
        QTRY_COMPARE(gui.textOf(QStringLiteral("trackName"), musicColumn()), QStringLiteral("Interval"));
        QCOMPARE(gui.textOf(QStringLiteral("positionText"), musicColumn()), QStringLiteral("05:00"));
        QCOMPARE(gui.textOf(QStringLiteral("remainingText"), musicColumn()), QStringLiteral("07:30"));
        // While the music player plays, the recorder's buttons and the
        // drive's Eject and Format wait.
        QVERIFY(!inColumn(recordColumn(), QStringLiteral("transportPlay"))->isEnabled());
        QVERIFY(!driveButton(QStringLiteral("Eject"))->isEnabled());
        QVERIFY(GuiDriver::waitAtRest(gui.find(QStringLiteral("playTriangle"))));
        gui.screenshot(QStringLiteral("recording-02-music-playing"));
        reportMusic(musicStatus(1));
    }

    // The song name field takes letters, digits, underscores and spaces;
    // record sends the name, then starts. Stop while recording asks first.
    void recordingWithASongName()
    {
        reportMultitrack(multitrackStatus(1));
        QQuickItem* field = inColumn(recordColumn(), QStringLiteral("songNameField"));
        QVERIFY(field);
        gui.typeInto(field, QStringLiteral("Encore 2!/"));
        QCOMPARE(field->property("text").toString(), QStringLiteral("Encore 2"));
        int start = simulator->frameCount();
        QVERIFY(gui.click(inColumn(recordColumn(), QStringLiteral("transportRecord"))));
        QCOMPARE(commandsSince(start), (QStringList { "1001 Encore 2", "3 0" }));

        // The mixer records.
        MultitrackStatus recording = multitrackStatus(3);
        recording.recording = "Encore 2";
        recording.recordPosition = 95u * 48000u;
        reportMultitrack(recording);
        simulator->sendRecorderBlock(kTransport, transportBlock(7, 0, 2));
        QTRY_COMPARE(gui.textOf(QStringLiteral("trackName"), recordColumn()), QStringLiteral("Encore 2"));
        QTRY_COMPARE(gui.textOf(QStringLiteral("groupButton_Recording"), gui.waitFor(QStringLiteral("driveButtons"))),
                     QStringLiteral("Recording"));
        QVERIFY(!inColumn(recordColumn(), QStringLiteral("positionSlider"))->isEnabled());
        QVERIFY(!field->isEnabled());
        QVERIFY(inColumn(recordColumn(), QStringLiteral("transportRecord"))->property("selected").toBool());
        QVERIFY(!inColumn(musicColumn(), QStringLiteral("transportPlay"))->isEnabled());
        QVERIFY(GuiDriver::waitAtRest(gui.find(QStringLiteral("recordDot"))));
        gui.screenshot(QStringLiteral("recording-03-recording"));

        // Stop asks; "Cancel" keeps recording, "OK" stops.
        start = simulator->frameCount();
        QVERIFY(gui.click(inColumn(recordColumn(), QStringLiteral("transportStop"))));
        waitForDialog(QStringLiteral("Stop Recording?"));
        gui.screenshot(QStringLiteral("recording-04-stop-question"));
        // Escape takes the "Cancel", not the "OK" that stops.
        QCOMPARE(GenericDialogController::singleton()->getEscapeButton(), 2);
        answer(QStringLiteral("Cancel"));
        QCOMPARE(commandsSince(start), QStringList());
        start = simulator->frameCount();
        QVERIFY(gui.click(inColumn(recordColumn(), QStringLiteral("transportStop"))));
        waitForDialog(QStringLiteral("Stop Recording?"));
        answer(QStringLiteral("OK"));
        QCOMPARE(commandsSince(start), QStringList { "1 0" });

        // Stopped, the drive holds the new take: its list is fetched again
        // and the page shows it.
        simulator->setFile(QStringLiteral("Songs.dat"),
                           songListFile(4, { { "Opening", 24, 16, 48000 }, { "Verse_Take_2", 24, 16, 48000 },
                                             { "Encore", 24, 8, 48000 }, { "Phone demo", 16, 2, 44100 },
                                             { "Encore 2", 24, 16, 48000 } }));
        songsRevision = 4;
        reportMultitrack(multitrackStatus(1));
        QTRY_COMPARE_WITH_TIMEOUT(songRows(recordColumn()),
                                  (QStringList { "Opening", "Verse_Take_2", "Encore", "Phone demo", "Encore 2" }), TestTimeout::bound());
        QTRY_COMPARE(gui.textOf(QStringLiteral("trackName"), recordColumn()), QStringLiteral("Opening"));
    }

    // A press on a song selects it on the mixer.
    void pressingASongSelectsIt()
    {
        reportMultitrack(multitrackStatus(1));
        QQuickItem* encore = gui.waitFor(QStringLiteral("songRow_2"), recordColumn());
        QVERIFY(encore);
        const int start = simulator->frameCount();
        QVERIFY(gui.click(encore));
        QCOMPARE(commandsSince(start), QStringList { "1000 Encore" });
    }

    // "A", "B", "A Tracks" and "B Tracks" switch the inputs' sources on the
    // mixer: all 32, or as many as the current song has tracks.
    void channelInputSwitchesTheSources()
    {
        reportMultitrack(multitrackStatus(1));
        QQuickItem* group = gui.waitFor(QStringLiteral("channelInputButtons"));
        QVERIFY(group);
        QVERIFY(gui.click(gui.waitFor(QStringLiteral("groupButton_A"), group)));
        for (int channel = 0; channel < 32; ++channel)
            QTRY_COMPARE_WITH_TIMEOUT(routeOnMixer(channel), 1, TestTimeout::bound());
        // The current song, "Opening", has 16 tracks.
        QVERIFY(gui.click(gui.waitFor(QStringLiteral("groupButton_B Tracks"), group)));
        for (int channel = 0; channel < 16; ++channel)
            QTRY_COMPARE_WITH_TIMEOUT(routeOnMixer(channel), 0, TestTimeout::bound());
        for (int channel = 16; channel < 32; ++channel)
            QCOMPARE(routeOnMixer(channel), 1);
        QVERIFY(gui.click(gui.waitFor(QStringLiteral("groupButton_B"), group)));
        for (int channel = 0; channel < 32; ++channel)
            QTRY_COMPARE_WITH_TIMEOUT(routeOnMixer(channel), 0, TestTimeout::bound());
        QVERIFY(gui.click(gui.waitFor(QStringLiteral("groupButton_A Tracks"), group)));
        for (int channel = 0; channel < 16; ++channel)
            QTRY_COMPARE_WITH_TIMEOUT(routeOnMixer(channel), 1, TestTimeout::bound());
        for (int channel = 16; channel < 32; ++channel)
            QCOMPARE(routeOnMixer(channel), 0);
    }

    // The page in a portrait window: one column at a time.
    void portraitShowsOneColumnAtATime()
    {
        MusicStatus playing = musicStatus(2);
        playing.song = "Interval";
        playing.position = 300u * 48000u;
        playing.length = 750u * 48000u;
        reportMusic(playing);
        QQuickWindow* window = gui.window();
        const QSize landscape = window->size();
        window->resize(800, 1000);
        QQuickItem* selector = gui.waitFor(QStringLiteral("driveModeSelector"));
        QVERIFY(selector);
        QCOMPARE(selector->property("buttonNames").toStringList(), (QStringList { "Music", "Multitrack" }));
        QTRY_VERIFY(gui.find(QStringLiteral("musicColumn")) && !gui.find(QStringLiteral("recordColumn")));
        QVERIFY(GuiDriver::waitAtRest(gui.find(QStringLiteral("musicColumn"))));
        gui.screenshot(QStringLiteral("recording-05-portrait-music"));
        QVERIFY(gui.click(gui.waitFor(QStringLiteral("groupButton_Multitrack"), selector)));
        QTRY_VERIFY(!gui.find(QStringLiteral("musicColumn")) && gui.find(QStringLiteral("recordColumn")));
        QVERIFY(GuiDriver::waitAtRest(gui.find(QStringLiteral("recordColumn"))));
        gui.screenshot(QStringLiteral("recording-06-portrait-multitrack"));
        window->resize(landscape);
        QTRY_VERIFY(!gui.find(QStringLiteral("driveModeSelector")));
        reportMusic(musicStatus(1));
    }

    // Eject and Format ask first, then reset both models; the page waits
    // for the mixer's next report.
    void ejectAndFormatAskThenReset_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("command");
        QTest::newRow("Eject") << "Eject" << "Eject?" << "64 0";
        QTest::newRow("Format") << "Format" << "Format Drive?" << "24 0";
    }
    void ejectAndFormatAskThenReset()
    {
        QFETCH(QString, button);
        QFETCH(QString, title);
        QFETCH(QString, command);
        // The drive as the mixer reports it when the page opens, both lists
        // read (a list read into an empty one selects its first song). The
        // row before leaves it so: reported again, the reports would still
        // be on their way while this row counts what the page sends.
        if (recorder->transportBlock() != transportBlock(7, 0, 2) || recorder->statusBlock() != multitrackStatus(1).bytes()
            || player->statusBlock() != musicStatus(1).bytes() || songRows(recordColumn()).size() != 5
            || songRows(musicColumn()).size() != 3) {
            simulator->sendRecorderBlock(kTransport, transportBlock(7, 0, 2));
            reportMusic(musicStatus(1));
            reportMultitrack(multitrackStatus(1));
        }
        QTRY_COMPARE_WITH_TIMEOUT(songRows(recordColumn()).size(), 5, TestTimeout::bound());
        QTRY_COMPARE_WITH_TIMEOUT(songRows(musicColumn()).size(), 3, TestTimeout::bound());
        QTRY_VERIFY(driveButton(button)->isEnabled());

        int start = simulator->frameCount();
        QVERIFY(gui.click(driveButton(button)));
        waitForDialog(title);
        gui.screenshot(QStringLiteral("recording-07-") + button.toLower() + QStringLiteral("-question"));
        QCOMPARE(GenericDialogController::singleton()->getEscapeButton(), 2);
        answer(QStringLiteral("Cancel"));
        // Joined, so that a command sent after all is named in the failure.
        QCOMPARE(commandsSince(start).join(QStringLiteral(", ")), QString());
        QVERIFY(!recorder->getAllDisabled());

        start = simulator->frameCount();
        QVERIFY(gui.click(driveButton(button)));
        waitForDialog(title);
        answer(QStringLiteral("OK"));
        QCOMPARE(commandsSince(start), QStringList { command });
        // Both models start over: no state, no songs, nothing pressable.
        QVERIFY(recorder->getAllDisabled());
        QVERIFY(player->getAllDisabled());
        QVERIFY(recorder->songList().isEmpty());
        QVERIFY(player->songList().isEmpty());
        QTRY_COMPARE(songRows(recordColumn()), QStringList());
        QTRY_COMPARE(songRows(musicColumn()), QStringList());
        QVERIFY(!inColumn(recordColumn(), QStringLiteral("transportPlay"))->isEnabled());
        QVERIFY(!driveButton(QStringLiteral("Refresh"))->isEnabled());
        QVERIFY(GuiDriver::waitAtRest(recordColumn()));
        gui.screenshot(QStringLiteral("recording-08-after-") + button.toLower());

        // The mixer's next reports bring the drive back.
        simulator->sendRecorderBlock(kTransport, transportBlock(7, 0, 2));
        reportMultitrack(multitrackStatus(1));
        reportMusic(musicStatus(1));
        QTRY_COMPARE_WITH_TIMEOUT(songRows(recordColumn()).size(), 5, TestTimeout::bound());
        QTRY_COMPARE_WITH_TIMEOUT(songRows(musicColumn()).size(), 3, TestTimeout::bound());
    }

    // The record button closes the page again; the players are told.
    void recordButtonClosesThePage()
    {
        QVERIFY(gui.click(QStringLiteral("recordButton")));
        QCOMPARE(root()->currentSlideover(), RootPresenter::SLIDEOVER_NONE);
    }
};

STARTUP_TEST_MAIN(TestRecording)
#include "gui_recording.moc"
