// The recorder and the music player of a mixer with a recording module,
// against the simulated mixer playing a model 5 on loopback: the mixer
// manager on this (the GUI) thread, the connectivity manager and the real
// connection on the communications thread, joined by the program's own
// start-up wiring, which also wires the models' four request signals to the
// connection. Every command a model sends is checked as the frame the mixer
// receives; the mixer's transport and status blocks, asked for or sent
// unasked, and its song lists are checked in the models' getters.

#include "BonjourRecord.h"
#include "ConnectivityManager.h"
#include "MixerConnectionProbe.h"
#include "MixerManager.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "OrvDeviceParameterModel.h"
#include "PackedText.h"
#include "Parameter.h"
#include "QueuedCall.h"
#include "RecorderBlockFixture.h"
#include "RecordingEnums.h"
#include "ManagersWithoutBrowsing.h"
#include "SimulatedMixer.h"
#include "SongListFixture.h"
#include "TestHome.h"
#include "TidewellMultitrackInterface.h"
#include "TidewellMusicInterface.h"
#include "TolvanUtils.h"
#include "carillo_vocabulary.h"
#include "TestTimeout.h"

#include <QtTest>

#include <functional>
#include <memory>

namespace {

constexpr quint32 kTransport = CARILLO_STATUS_TRANSPORT;
constexpr quint32 kMultitrack = CARILLO_STATUS_MULTITRACK;
constexpr quint32 kMusic = CARILLO_STATUS_MUSIC;

// What the mixer holds when the application connects. The free space is
// above 4 GiB and the positions above 16 bits, so a word or byte order slip
// shows in the getters.
MultitrackStatus startMultitrack()
{
    MultitrackStatus s;
    s.drive = 2;
    s.loop = 1;
    s.playAll = 0;
    s.state = 1;
    s.position = 5u * 48000u;
    s.length = 200u * 48000u;
    s.song = "Opening";
    s.channels = 16;
    s.bits = 16;
    s.freeBytes = Q_UINT64_C(0x123456789);
    return s;
}

MusicStatus startMusic()
{
    MusicStatus s;
    s.drive = 2;
    s.loop = 2;
    s.shuffle = 1;
    s.playAll = 1;
    s.state = 2;
    s.position = 12u * 48000u;
    s.length = 180u * 48000u;
    s.song = "Walk-in";
    return s;
}

// One transport command as the mixer received it: "command value", or
// "command text" for the commands that carry a song's name (1000 and up).
QString describe(const SimFrame& frame)
{
    const quint32 command = frame.word(1);
    if (command >= 1000)
        return QStringLiteral("%1 %2").arg(command).arg(
            PackedText::unpackString(frame.payload.constData() + 2, frame.size() - 2));
    if (frame.size() != 3)
        return QStringLiteral("%1 (%2 words)").arg(command).arg(frame.size());
    return QStringLiteral("%1 %2").arg(command).arg(frame.word(2));
}

QStringList songNames(const QList<QVariant>& songs)
{
    QStringList names;
    for (const QVariant& song : songs)
        names << song.toMap().value(QStringLiteral("name")).toString();
    return names;
}

} // namespace

class tst_RecorderSimulator : public QObject
{
    Q_OBJECT

    ManagersWithoutBrowsing managers;
    std::unique_ptr<SimulatedMixer> sim;
    OrvDevice* rack = nullptr;
    TidewellMultitrackInterface* recorder = nullptr;
    TidewellMusicInterface* player = nullptr;
    std::unique_ptr<BonjourRecord> record;

    using Action = std::function<void(TidewellMultitrackInterface*, TidewellMusicInterface*)>;
    QHash<QString, Action> actions;

    // Sends a player state as the mixer does, unasked, and waits until the
    // model has it.
    bool pushMultitrackState(int state)
    {
        MultitrackStatus s = startMultitrack();
        s.state = state;
        sim->sendRecorderBlock(kMultitrack, s.bytes());
        return QTest::qWaitFor([&] { return recorder->statusBlock() == s.bytes(); }, TestTimeout::bound());
    }

    bool pushMusicState(int state)
    {
        MusicStatus s = startMusic();
        s.state = state;
        sim->sendRecorderBlock(kMusic, s.bytes());
        return QTest::qWaitFor([&] { return player->statusBlock() == s.bytes(); }, TestTimeout::bound());
    }

    // The transport commands the mixer received from frame `from` on, up to
    // and with the first refresh (23), which the caller sends last: the
    // models' signals and the connection's queue keep their order, so what
    // comes before it is everything the action sent.
    QStringList commandsUpToRefresh(int from)
    {
        const int last = sim->waitForFrame(SimulatedMixer::transportCommand(23), TestTimeout::bound(), from);
        if (last < 0)
            return { QStringLiteral("no refresh arrived") };
        QStringList seen;
        for (const SimFrame& frame : sim->framesMatching(SimulatedMixer::transportCommand(), from)) {
            seen << describe(frame);
            if (frame.word(1) == 23)
                break;
        }
        return seen;
    }

    QList<quint32> statusRequests(int from) const
    {
        QList<quint32> codes;
        for (const SimFrame& frame : sim->framesMatching(SimulatedMixer::fromApp(CARILLO_ID_GET_SYSTEM_STATUS), from)) {
            if (SimulatedMixer::recorderBlockBytes(frame.word(0)) > 0)
                codes << frame.word(0);
        }
        return codes;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(managers.start());
        MixerManager* mixers = managers.mixers;

        SimulatedMixer::Config config;
        config.model = TolvanEnums::CORVANE_MODEL_CALDER;
        config.userName = QStringLiteral("Rack");
        sim = std::make_unique<SimulatedMixer>(config);
        sim->setRecorderBlock(kTransport, transportBlock(7, 0, 2));
        sim->setRecorderBlock(kMultitrack, startMultitrack().bytes());
        sim->setRecorderBlock(kMusic, startMusic().bytes());
        QVERIFY(sim->start());

        record = std::make_unique<BonjourRecord>(QString::fromUtf8("Calder\u2022Simulated"),
                                                 QHostAddress(QHostAddress::LocalHost), sim->port());
        mixers->addDetectedMixerFromRecord(*record);
        QCOMPARE(mixers->getDetectedDevices().size(), 1);
        rack = qobject_cast<OrvDevice*>(mixers->getDetectedDevices().first());
        QVERIFY(rack);
        // Its recorder and player are built when it is picked.
        mixers->addConnectedMixerFromDetected(rack);
        QCOMPARE(mixers->getCurrentDevice(), rack);
        recorder = qobject_cast<TidewellMultitrackInterface*>(rack->multitrackInterface());
        player = qobject_cast<TidewellMusicInterface*>(rack->musicInterface());
        QVERIFY(recorder && player);
        QTRY_VERIFY_WITH_TIMEOUT(rack->isOnline(), TestTimeout::bound());
        QTRY_VERIFY_WITH_TIMEOUT(mixerConnectionSettled(managers.cm, TestTimeout::bound()), TestTimeout::bound());

        using R = TidewellMultitrackInterface;
        using M = TidewellMusicInterface;
        actions = {
            { "stop", [](R* r, M*) { r->stop(); } },
            { "stopRecording", [](R* r, M*) { r->stopRecording(); } },
            { "play", [](R* r, M*) { r->play(); } },
            { "pause", [](R* r, M*) { r->pause(); } },
            { "startRecording", [](R* r, M*) { r->startRecording(QStringLiteral("Take")); } },
            { "rewind", [](R* r, M*) { r->rewind(); } },
            { "fastForward", [](R* r, M*) { r->fastForward(); } },
            { "setPosition", [](R* r, M*) { r->setPosition(96000); } },
            { "previous", [](R* r, M*) { r->previous(); } },
            { "next", [](R* r, M*) { r->next(); } },
            { "format", [](R* r, M*) { r->format(); } },
            { "eject", [](R* r, M*) { r->eject(); } },
            { "setChannels", [](R* r, M*) { r->setChannels(8); } },
            { "setIs24Bit true", [](R* r, M*) { r->setIs24Bit(true); } },
            { "setIs24Bit false", [](R* r, M*) { r->setIs24Bit(false); } },
            { "setLoopState", [](R* r, M*) { r->setLoopState(RecordingEnums::MULTITRACK_LOOP_STATE_ALL); } },
            { "setPlayOne true", [](R* r, M*) { r->setPlayOne(true); } },
            { "setPlayOne false", [](R* r, M*) { r->setPlayOne(false); } },
            { "select another", [](R* r, M*) { r->setCurrentTrack(QString::fromUtf8("Café Finale")); } },
            { "select current", [](R* r, M*) { r->setCurrentTrack(QStringLiteral("Opening")); } },
            { "music stop", [](R*, M* m) { m->stop(); } },
            { "music play", [](R*, M* m) { m->play(); } },
            { "music rewind", [](R*, M* m) { m->rewind(); } },
            { "music fastForward", [](R*, M* m) { m->fastForward(); } },
            { "music pause", [](R*, M* m) { m->pause(); } },
            { "music setPosition", [](R*, M* m) { m->setPosition(480000); } },
            { "music previous", [](R*, M* m) { m->previous(); } },
            { "music next", [](R*, M* m) { m->next(); } },
            { "music setLoopState", [](R*, M* m) { m->setLoopState(RecordingEnums::MUSIC_LOOP_STATE_ONE); } },
            { "music setPlayOne", [](R*, M* m) { m->setPlayOne(true); } },
            { "music setShuffle true", [](R*, M* m) { m->setShuffle(true); } },
            { "music setShuffle false", [](R*, M* m) { m->setShuffle(false); } },
            { "music select current", [](R*, M* m) { m->setCurrentTrack(QStringLiteral("Walk-in")); } },
        };
    }

    void cleanupTestCase()
    {
        if (managers.mixers && rack && rack->isOnline()) {
            managers.mixers->addConnectedMixerFromOffline(TolvanEnums::CORVANE_MODEL_HOLLINS);
            QTRY_COMPARE_WITH_TIMEOUT(mixerConnectionStates(managers.cm, TestTimeout::bound()), QList<ConnectionState>{ ConnectionState::Disconnected }, TestTimeout::bound());
        }
        QVERIFY(managers.shutDown());
        sim.reset();
    }

    // The connect sequence of a mixer with a recorder asks for the transport
    // block, the music status and the multitrack status, and each reaches
    // its model's getters intact.
    void connectBringsTheRecorderState()
    {
        QCOMPARE(statusRequests(0), (QList<quint32>{ kTransport, kMusic, kMultitrack }));

        QCOMPARE(recorder->getTransportState(), QStringLiteral("Ready"));
        QVERIFY(!recorder->getAllDisabled());
        QVERIFY(recorder->getIsStopped());
        QVERIFY(recorder->getPlayOne());
        QCOMPARE(recorder->getLoopState(), RecordingEnums::MULTITRACK_LOOP_STATE_ONE);
        QCOMPARE(recorder->getPosition(), quint64(5 * 48000));
        QCOMPARE(recorder->getMaxPosition(), quint64(200 * 48000));
        QCOMPARE(recorder->getTrackName(), QStringLiteral("Opening"));
        QCOMPARE(recorder->getChannels(), 16);
        QVERIFY(!recorder->getIs24Bit());
        QCOMPARE(recorder->getRemainingBytes(), 0x23456789);
        QCOMPARE(recorder->getRemainingBytesAsString(), TolvanUtils::bytesAsString(Q_UINT64_C(0x123456789)));

        QVERIFY(!player->getAllDisabled());
        QVERIFY(player->getIsPlaying());
        QVERIFY(player->getShuffle());
        QVERIFY(!player->getPlayOne());
        QCOMPARE(player->getLoopState(), RecordingEnums::MUSIC_LOOP_STATE_ALL);
        QCOMPARE(player->getPosition(), quint64(12 * 48000));
        QCOMPARE(player->getMaxPosition(), quint64(180 * 48000));
        QCOMPARE(player->getTrackName(), QStringLiteral("Walk-in"));
    }

    // Each gesture's frames on the wire, in order. pushState first puts the
    // model's player in that state (as the mixer reports it); 0 leaves it.
    void commands_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("music");
        QTest::addColumn<int>("pushState");
        QTest::addColumn<QStringList>("expected");

        // Multitrack recorder: player states 1 stopped, 2 playing, 3 recording, 4 paused.
        QTest::newRow("stop while playing") << "stop" << false << 2 << QStringList { "1 0" };
        QTest::newRow("stop while stopped") << "stop" << false << 1 << QStringList {};
        QTest::newRow("stopRecording while recording") << "stopRecording" << false << 3 << QStringList { "1 0" };
        QTest::newRow("play while stopped") << "play" << false << 1 << QStringList { "2 0" };
        QTest::newRow("play while playing") << "play" << false << 2 << QStringList {};
        QTest::newRow("pause while playing") << "pause" << false << 2 << QStringList { "6 0" };
        QTest::newRow("pause while paused") << "pause" << false << 4 << QStringList {};
        QTest::newRow("startRecording") << "startRecording" << false << 1 << QStringList { "1001 Take", "3 0" };
        QTest::newRow("rewind") << "rewind" << false << 0 << QStringList { "4 0" };
        QTest::newRow("fastForward") << "fastForward" << false << 0 << QStringList { "5 0" };
        QTest::newRow("setPosition") << "setPosition" << false << 0 << QStringList { "8 96000" };
        QTest::newRow("previous") << "previous" << false << 0 << QStringList { "9 0" };
        QTest::newRow("next") << "next" << false << 0 << QStringList { "10 0" };
        QTest::newRow("format") << "format" << false << 0 << QStringList { "24 0" };
        QTest::newRow("eject") << "eject" << false << 0 << QStringList { "64 0" };
        QTest::newRow("setChannels") << "setChannels" << false << 0 << QStringList { "65 8" };
        QTest::newRow("setIs24Bit true") << "setIs24Bit true" << false << 0 << QStringList { "66 24" };
        QTest::newRow("setIs24Bit false") << "setIs24Bit false" << false << 0 << QStringList { "66 16" };
        QTest::newRow("setLoopState all") << "setLoopState" << false << 0 << QStringList { "67 2" };
        QTest::newRow("setPlayOne true") << "setPlayOne true" << false << 0 << QStringList { "68 0" };
        QTest::newRow("setPlayOne false") << "setPlayOne false" << false << 0 << QStringList { "68 1" };
        QTest::newRow("select another song, UTF-8")
            << "select another" << false << 1 << QStringList { QString::fromUtf8("1000 Café Finale") };
        QTest::newRow("select the current song") << "select current" << false << 1 << QStringList {};

        // Music player: player states 1 stopped, 2 playing, 3 paused; no guards.
        QTest::newRow("music stop") << "music stop" << true << 1 << QStringList { "13 0" };
        QTest::newRow("music play while playing") << "music play" << true << 2 << QStringList { "14 0" };
        QTest::newRow("music rewind") << "music rewind" << true << 0 << QStringList { "15 0" };
        QTest::newRow("music fastForward") << "music fastForward" << true << 0 << QStringList { "16 0" };
        QTest::newRow("music pause while paused") << "music pause" << true << 3 << QStringList { "17 0" };
        QTest::newRow("music setPosition") << "music setPosition" << true << 0 << QStringList { "19 480000" };
        QTest::newRow("music previous") << "music previous" << true << 0 << QStringList { "20 0" };
        QTest::newRow("music next") << "music next" << true << 0 << QStringList { "21 0" };
        QTest::newRow("music setLoopState one") << "music setLoopState" << true << 0 << QStringList { "69 1" };
        QTest::newRow("music setPlayOne true") << "music setPlayOne" << true << 0 << QStringList { "70 0" };
        QTest::newRow("music setShuffle true") << "music setShuffle true" << true << 0 << QStringList { "71 1" };
        QTest::newRow("music setShuffle false") << "music setShuffle false" << true << 0 << QStringList { "71 0" };
        QTest::newRow("music select the current song")
            << "music select current" << true << 1 << QStringList { "1002 Walk-in" };
    }

    void commands()
    {
        QFETCH(QString, action);
        QFETCH(bool, music);
        QFETCH(int, pushState);
        QFETCH(QStringList, expected);
        QVERIFY(actions.contains(action));

        if (pushState != 0)
            QVERIFY(music ? pushMusicState(pushState) : pushMultitrackState(pushState));
        const int start = sim->frameCount();
        actions.value(action)(recorder, player);
        // Both models' refresh is command 23; the recorder's closes the list.
        recorder->refresh();
        expected << QStringLiteral("23 0");
        QCOMPARE(commandsUpToRefresh(start), expected);
    }

    // Showing a model asks the mixer for its blocks; the answers reach the
    // getters.
    void statusRequests_data()
    {
        QTest::addColumn<bool>("music");
        QTest::addColumn<QList<quint32>>("expected");
        QTest::newRow("multitrack: transport, then multitrack status") << false << QList<quint32> { kTransport, kMultitrack };
        QTest::newRow("music: music status") << true << QList<quint32> { kMusic };
    }

    void statusRequests()
    {
        QFETCH(bool, music);
        QFETCH(QList<quint32>, expected);

        MultitrackStatus multitrack = startMultitrack();
        multitrack.song = "Second";
        MusicStatus musicStatus = startMusic();
        musicStatus.song = "Interval";
        // Changed silently on the mixer: only an answer brings them.
        sim->setRecorderBlock(kTransport, transportBlock(7, 0, 6));
        sim->setRecorderBlock(kMultitrack, multitrack.bytes());
        sim->setRecorderBlock(kMusic, musicStatus.bytes());
        const int start = sim->frameCount();
        if (music) {
            player->setVisible(true);
            QTRY_COMPARE_WITH_TIMEOUT(player->getTrackName(), QStringLiteral("Interval"), TestTimeout::bound());
        } else {
            recorder->setVisible(true);
            QTRY_COMPARE_WITH_TIMEOUT(recorder->getTrackName(), QStringLiteral("Second"), TestTimeout::bound());
            QCOMPARE(recorder->getTransportState(), QStringLiteral("Ejected"));
        }
        QCOMPARE(statusRequests(start), expected);

        sim->setRecorderBlock(kTransport, transportBlock(7, 0, 2));
        sim->setRecorderBlock(kMultitrack, startMultitrack().bytes());
        sim->setRecorderBlock(kMusic, startMusic().bytes());
    }

    // A new song-list revision in a status block has the model fetch its
    // list from the mixer's drive; the list reaches the getters, the record
    // routing follows the current song, and formatting the drive empties both
    // lists.
    void songListsRoutingAndFormatting()
    {
        recorder->resetInterface();
        player->resetInterface();
        sim->setFile(QStringLiteral("Songs.dat"),
                     songListFile(4, { { "Opening", 24, 8, 48000 }, { "._Opening", 24, 8, 48000 },
                                       { QString::fromUtf8("Café Finale").toUtf8(), 24, 33, 48000 } }));
        sim->setFile(QStringLiteral("Music.dat"), songListFile(7, { { "Walk-in", 16, 2, 48000 }, { "Surround", 16, 6, 48000 } }));
        MultitrackStatus multitrack = startMultitrack();
        multitrack.revision = 4;
        MusicStatus music = startMusic();
        music.state = 1;
        music.revision = 7;
        const int start = sim->frameCount();
        sim->sendRecorderBlock(kMultitrack, multitrack.bytes());
        sim->sendRecorderBlock(kMusic, music.bytes());

        QTRY_COMPARE_WITH_TIMEOUT(recorder->songListStamp(), 4, TestTimeout::bound());
        QTRY_COMPARE_WITH_TIMEOUT(player->songListStamp(), 7, TestTimeout::bound());
        QCOMPARE(songNames(recorder->songList()), (QStringList { "Opening", QString::fromUtf8("Café Finale") }));
        QCOMPARE(songNames(player->songList()), (QStringList { "Walk-in", "Surround" }));
        QCOMPARE(recorder->songList().at(1).toMap().value(QStringLiteral("invalid")).toBool(), true);
        QCOMPARE(player->songList().at(1).toMap().value(QStringLiteral("invalid")).toBool(), true);
        QVERIFY(recorder->getSongs().contains(QString::fromUtf8("Café Finale")));
        QCOMPARE(recorder->getCurrentTrackIndex(), 0);
        QCOMPARE(player->getCurrentTrackIndex(), 0);
        // Each list was asked for once, by name.
        QStringList opened;
        for (const SimFrame& frame : sim->framesMatching(SimulatedMixer::fromApp(CARILLO_ID_FILE_OPEN), start))
            opened << PackedText::unpackString(frame.payload.constData() + 1, frame.size() - 1);
        opened.sort();
        QCOMPARE(opened, (QStringList { "Music.dat", "Songs.dat" }));
        // The stopped music player selects the first song of its new list
        // again; the recorder's first song is its current one already.
        const int selected = sim->waitForFrame(SimulatedMixer::transportCommand(1002), TestTimeout::bound(), start);
        QVERIFY(selected >= 0);
        QCOMPARE(describe(sim->frames().at(selected)), QStringLiteral("1002 Walk-in"));
        QVERIFY(sim->framesMatching(SimulatedMixer::transportCommand(1000), start).isEmpty());

        // The next status block gives the current song its duration.
        sim->sendRecorderBlock(kMultitrack, multitrack.bytes());
        QTRY_COMPARE_WITH_TIMEOUT(recorder->songList().at(0).toMap().value(QStringLiteral("duration")).toString(),
                                  QStringLiteral("03:20"), TestTimeout::bound());

        // Record routing: every input's A select, then those of the current
        // song's 8 tracks, reach the mixer.
        OrvDeviceParameterModel* model = rack->parameterModel();
        QVERIFY(model);
        auto routeOnMixer = [&](int channel) {
            Parameter* select = model->inputRoutingaselect(channel);
            return select ? int(sim->parameter(select->getTarget(), select->getPid())) : -1;
        };
        recorder->selectRouteForAllChannels(1);
        for (int channel = 0; channel < 32; ++channel)
            QTRY_COMPARE_WITH_TIMEOUT(routeOnMixer(channel), 1, TestTimeout::bound());
        recorder->selectRouteForCurrentChannels(0);
        for (int channel = 0; channel < 8; ++channel)
            QTRY_COMPARE_WITH_TIMEOUT(routeOnMixer(channel), 0, TestTimeout::bound());
        for (int channel = 8; channel < 32; ++channel)
            QCOMPARE(routeOnMixer(channel), 1);

        // Formatting the drive, reported unasked, empties both lists.
        sim->sendRecorderBlock(kTransport, transportBlock(8, 2, 0));
        QTRY_VERIFY_WITH_TIMEOUT(recorder->songList().isEmpty(), TestTimeout::bound());
        QVERIFY(player->songList().isEmpty());
        QCOMPARE(recorder->getTransportState(), QStringLiteral("Formatting"));
    }

    // A mixer whose drive holds songs when the application connects: the
    // connect sequence's own status answers have both models fetch their
    // lists, and the sequence still ends.
    void connectingFetchesBothSongLists()
    {
        managers.mixers->addConnectedMixerFromOffline(TolvanEnums::CORVANE_MODEL_HOLLINS);
        QTRY_COMPARE_WITH_TIMEOUT(mixerConnectionStates(managers.cm, TestTimeout::bound()), QList<ConnectionState>{ ConnectionState::Disconnected }, TestTimeout::bound());
        QTRY_VERIFY_WITH_TIMEOUT(!rack->isOnline(), TestTimeout::bound());

        sim->setFile(QStringLiteral("Songs.dat"), songListFile(9, { { "Opening", 24, 8, 48000 }, { "Encore", 24, 16, 48000 } }));
        sim->setFile(QStringLiteral("Music.dat"), songListFile(11, { { "Walk-in", 16, 2, 48000 } }));
        MultitrackStatus multitrack = startMultitrack();
        multitrack.revision = 9;
        MusicStatus music = startMusic();
        music.revision = 11;
        sim->setRecorderBlock(kTransport, transportBlock(7, 0, 2));
        sim->setRecorderBlock(kMultitrack, multitrack.bytes());
        sim->setRecorderBlock(kMusic, music.bytes());
        const int start = sim->frameCount();

        managers.mixers->addDetectedMixerFromRecord(*record);
        managers.mixers->addConnectedMixerFromDetected(rack);
        QTRY_VERIFY_WITH_TIMEOUT(rack->isOnline(), TestTimeout::bound());
        QTRY_VERIFY_WITH_TIMEOUT(mixerConnectionSettled(managers.cm, TestTimeout::bound()), TestTimeout::bound());
        QTRY_COMPARE_WITH_TIMEOUT(recorder->songListStamp(), 9, TestTimeout::bound());
        QTRY_COMPARE_WITH_TIMEOUT(player->songListStamp(), 11, TestTimeout::bound());
        QCOMPARE(songNames(recorder->songList()), (QStringList { "Opening", "Encore" }));
        QCOMPARE(songNames(player->songList()), QStringList { "Walk-in" });
        QCOMPARE(statusRequests(start), (QList<quint32>{ kTransport, kMusic, kMultitrack }));
        QCOMPARE(recorder->getTransportState(), QStringLiteral("Ready"));
    }
};

QTEST_GUILESS_MAIN(tst_RecorderSimulator)
#include "tst_recorder_simulator.moc"
