/*
 * Feeds hand-built status blocks, transport blocks and song list files to a mixer's multitrack
 * recorder and music player, then checks their getters and the signals they emit. Blocks go
 * straight into the handle...Message() methods, while a song list is first written to the temp
 * folder and then read by handleTransportFile(). Outgoing commands and file requests are signals,
 * so spies catch them without a connected mixer. A fresh device is built before each test and
 * dropped after it, so the two interface pointers are valid only during a test. Status, song list
 * and transport state act on each other, so the order of calls within a test matters.
 */
#include <QtTest>

#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "OrvDeviceParameterModel.h"
#include "Parameter.h"
#include "RecorderBlockFixture.h"
#include "RecordingEnums.h"
#include "SongListFixture.h"
#include "TempFolder.h"
#include "TestHome.h"
#include "TidewellMultitrackInterface.h"
#include "TidewellMusicInterface.h"

#include <QSaveFile>
#include <QtEndian>

#include <memory>

namespace {

using Command = QPair<uint, uint>;

// Converts seconds to a sample position at 48 kHz, so 75 s become 3,600,000. The 32-bit result
// holds up to 89,478 s.
quint32 seconds(int s)
{
    return quint32(s) * 48000u;
}

// Bytes of a 2-channel 24-bit recording of the given seconds.
quint64 recordingBytes(int s)
{
    // Two channels of 3 bytes make 6 bytes per sample, so 10 s take 2,880,000 bytes. Widening s
    // first keeps the product from overflowing 32 bits.
    return quint64(s) * 48000u * 6u;
}

// QSaveFile puts the data under the final name at commit(), so leaving that out would leave no new
// file to read. The result is false if opening, writing in full or committing fails, and callers
// wrap it in QVERIFY.
bool writeTemp(const QString& name, const QByteArray& bytes)
{
    QSaveFile file(TempFolder::filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

class TestTidewellRecorders : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again for each data row. If the check at
    // the end fails, the test function is not run, so tests can use both pointers without checking
    // them.
    void init()
    {
        mixer.reset(OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_MODEL_CALDER,
                                                                          QStringLiteral("Rack")));
        // qobject_cast gives null if the device offers another kind of interface, which the
        // QVERIFY below catches.
        recorder = qobject_cast<TidewellMultitrackInterface*>(mixer->multitrackInterface());
        player = qobject_cast<TidewellMusicInterface*>(mixer->musicInterface());
        QVERIFY(recorder && player);
    }
    // Runs after each test, also after a failed one. recorder and player keep their old values
    // until the next init() and must not be used in between.
    void cleanup() { mixer.reset(); }

    // ---- Multitrack ------------------------------------------------------------------------

    void multitrackDefaults()
    {
        QVERIFY(recorder->getAllDisabled());
        QCOMPARE(recorder->getPosition(), 0ull);
        // The maximum is 1 and not 0 before the first status, so the position range is not empty.
        QCOMPARE(recorder->getMaxPosition(), 1ull);
        QCOMPARE(recorder->getChannels(), 32);
        QVERIFY(recorder->getIs24Bit());
        QCOMPARE(int(recorder->getLoopState()), 0);
        QVERIFY(!recorder->getPlayOne());
        QCOMPARE(recorder->getCurrentTrackIndex(), 0);
        QVERIFY(recorder->getTrackName().isEmpty());
        QCOMPARE(recorder->getPositionAsString(), QStringLiteral("00:00"));
        QCOMPARE(recorder->getTransportState(), QStringLiteral("Status"));
        QVERIFY(!recorder->hasEnoughSpaceToStartRecording());
        QVERIFY(!recorder->hasShuffle());
        // simplified() folds line breaks and indentation into single spaces, so the check does not
        // depend on the JSON layout.
        QCOMPARE(recorder->getSongs().simplified(), QStringLiteral("{ \"songs\": [ ] }"));
    }

    void multitrackStatusIntoGetters()
    {
        QSignalSpy state(recorder, &TidewellMultitrackInterface::multitrackStateChanged);
        MultitrackStatus s;
        s.loop = 2;
        // The block holds "play all" while the getter answers "play one", so the value is
        // inverted: 0 here makes getPlayOne() true.
        s.playAll = 0;
        s.state = 2;
        s.recordEnabled = 0;
        s.position = seconds(75);
        s.length = seconds(200);
        s.song = "Take Five";
        s.channels = 16;
        s.bits = 16;
        s.freeBytes = 5000000000ull;
        recorder->handleStatusMessage(s.bytes());
        QCOMPARE(state.count(), 1);
        QVERIFY(!recorder->getAllDisabled());
        QVERIFY(recorder->getIsPlaying() && !recorder->getIsStopped() && !recorder->getIsRecording());
        QVERIFY(recorder->getIsPlayingEnabled());
        QVERIFY(!recorder->getIsRecordingEnabled());
        QCOMPARE(int(recorder->getLoopState()), 2);
        QVERIFY(recorder->getPlayOne());
        QCOMPARE(recorder->getChannels(), 16);
        QVERIFY(!recorder->getIs24Bit());
        QCOMPARE(recorder->getTrackName(), QStringLiteral("Take Five"));
        QCOMPARE(recorder->getPosition(), quint64(seconds(75)));
        QCOMPARE(recorder->getMaxPosition(), quint64(seconds(200)));
        // 3,600,000 samples are 75 s, shown as 01:15. The remaining time is 200 - 75 = 125 s,
        // shown as 02:05.
        QCOMPARE(recorder->getPositionAsString(), QStringLiteral("01:15"));
        QCOMPARE(recorder->getTimeRemainingAsString(), QStringLiteral("02:05"));
        // The number is cut to its low 32 bits: 5,000,000,000 - 4,294,967,296 = 705,032,704. The
        // text below is made from the full value.
        QCOMPARE(recorder->getRemainingBytes(), int(quint32(5000000000ull & 0xFFFFFFFFu)));
        QCOMPARE(recorder->getRemainingBytesAsString(), QStringLiteral("5.0 GB"));
        // No songs listed: the current song is not found.
        QCOMPARE(recorder->getCurrentTrackIndex(), -1);
    }

    void recordingStatus()
    {
        QSignalSpy warn(recorder, &TidewellMultitrackInterface::warnThatRecordingWillStop);
        MultitrackStatus s;
        // State 3 is recording. The track name then comes from the recording field and the
        // position from recordPosition, not from song and position.
        s.state = 3;
        s.song = "Song";
        s.recording = "Live";
        s.recordPosition = seconds(10);
        // The free bytes still include the 10 s already recorded. Taking those off leaves 61 s, or
        // 17,568,000 bytes, and the maximum position is 10 + 61 = 71 s.
        s.freeBytes = recordingBytes(10) + recordingBytes(61);
        recorder->handleStatusMessage(s.bytes());
        QVERIFY(recorder->getIsRecording());
        QCOMPARE(recorder->getTrackName(), QStringLiteral("Live"));
        QCOMPARE(recorder->getPosition(), quint64(seconds(10)));
        QCOMPARE(recorder->getMaxPosition(), quint64(seconds(71)));
        QCOMPARE(recorder->getRemainingBytes(), int(recordingBytes(61)));
        QVERIFY(recorder->hasEnoughSpaceToStartRecording());
        QCOMPARE(warn.count(), 0);

        // Exactly 60 s left is the boundary: too little to start a recording, but not yet low
        // enough for the warning.
        s.freeBytes = recordingBytes(10) + recordingBytes(60);
        recorder->handleStatusMessage(s.bytes());
        QVERIFY(!recorder->hasEnoughSpaceToStartRecording());
        // The result is dropped. The call is made so that a warning raised while working out the
        // maximum would be counted too.
        recorder->getMaxPosition();
        QCOMPARE(warn.count(), 0);

        // With 59 s left the warning comes once, however often the getters are read.
        // resetInterface() arms it again, so the same status then warns a second time.
        s.freeBytes = recordingBytes(10) + recordingBytes(59);
        recorder->handleStatusMessage(s.bytes());
        recorder->getMaxPosition();
        recorder->getTimeRemainingAsString();
        QCOMPARE(warn.count(), 1);
        recorder->resetInterface();
        recorder->handleStatusMessage(s.bytes());
        recorder->getMaxPosition();
        QCOMPARE(warn.count(), 2);

        // Beyond 4 GiB the free space is not cut to 32 bits.
        s.freeBytes = (quint64(1) << 32) + 1000;
        // With nothing recorded yet, no bytes are taken off the free space. Cut to 32 bits it
        // would be 1000 bytes, far below the 17,280,000 that 60 s need, so the check would fail.
        s.recordPosition = 0;
        recorder->handleStatusMessage(s.bytes());
        QVERIFY(recorder->hasEnoughSpaceToStartRecording());
        // A recording of no channels divides by nothing.
        s.channels = 0;
        recorder->handleStatusMessage(s.bytes());
        // No time left can be worked out from 0 bytes per sample. The maximum is 0, and the check
        // for enough space fails as well.
        QCOMPARE(recorder->getMaxPosition(), 0ull);
        QVERIFY(!recorder->hasEnoughSpaceToStartRecording());
    }

    void blocksOfTheWrongLengthAreRefused_data()
    {
        QTest::addColumn<bool>("transport");
        QTest::addColumn<int>("size");
        // 355 and 357 lie one byte either side of 356, so a check for a minimum length alone would
        // not pass.
        QTest::newRow("status short") << false << 355;
        QTest::newRow("status long") << false << 357;
        QTest::newRow("status empty") << false << 0;
        QTest::newRow("transport short") << true << 19;
        QTest::newRow("transport long") << true << 24;
    }
    void blocksOfTheWrongLengthAreRefused()
    {
        QFETCH(bool, transport);
        QFETCH(int, size);
        QSignalSpy state(recorder, &TidewellMultitrackInterface::multitrackStateChanged);
        QSignalSpy transportState(recorder, &TidewellMultitrackInterface::transportStateChanged);
        // The fill byte is not zero, so a block read in spite of its length would leave visible
        // values behind.
        const QByteArray block(size, '\x07');
        // The expected message has to be registered before the call that logs it. The test also
        // fails if the message never comes, so this checks the warning itself.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Refusing a (multitrack status|transport) block"));
        if (transport)
            recorder->handleTransportMessage(block);
        else
            recorder->handleStatusMessage(block);
        QVERIFY(recorder->getAllDisabled());
        QCOMPARE(recorder->getTransportState(), QStringLiteral("Status"));
        // Adding the two counts checks at once that neither signal was emitted.
        QCOMPARE(state.count() + transportState.count(), 0);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Refusing a music status block"));
        // The music status has its own length, tested one byte either side of 276. The transport
        // flag just picks which side this row tries.
        player->handleStatusMessage(QByteArray(transport ? 275 : 277, '\0'));
        QVERIFY(player->getAllDisabled());
    }

    void transportStates_data()
    {
        QTest::addColumn<int>("module");
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("drive");
        QTest::addColumn<int>("playerState");
        QTest::addColumn<QString>("text");
        // In module 7 the drive value decides the text. With drive 2 the text follows the player
        // state, so 1, 2 and 3 give Ready, Playing and Recording.
        QTest::newRow("ready") << 7 << 0 << 2 << 1 << "Ready";
        QTest::newRow("playing") << 7 << 0 << 2 << 2 << "Playing";
        QTest::newRow("recording") << 7 << 0 << 2 << 3 << "Recording";
        QTest::newRow("busy") << 7 << 0 << 0 << 1 << "Busy";
        QTest::newRow("disconnected") << 7 << 0 << 1 << 1 << "Disconnected";
        QTest::newRow("undefined") << 7 << 0 << 3 << 1 << "Unknown";
        QTest::newRow("scanning") << 7 << 0 << 4 << 1 << "Scanning";
        QTest::newRow("ejected") << 7 << 0 << 6 << 1 << "Ejected";
        QTest::newRow("drive 9") << 7 << 0 << 9 << 1 << "Unknown";
        // In module 8 the phase decides instead: 3 is Formatting, 4 is Busy and 5 is Error.
        QTest::newRow("format 3") << 8 << 3 << 0 << 1 << "Formatting";
        QTest::newRow("format 4") << 8 << 4 << 0 << 1 << "Busy";
        QTest::newRow("format 5") << 8 << 5 << 0 << 1 << "Error";
        // Module 9 still counts as busy, while 0 and 10 on either side of the range are errors.
        QTest::newRow("module 9") << 9 << 0 << 0 << 1 << "Busy";
        QTest::newRow("module 0") << 0 << 0 << 0 << 1 << "Error";
        QTest::newRow("module 10") << 10 << 0 << 0 << 1 << "Error";
    }
    void transportStates()
    {
        QFETCH(int, module);
        QFETCH(int, phase);
        QFETCH(int, drive);
        QFETCH(int, playerState);
        QFETCH(QString, text);
        MultitrackStatus s;
        s.state = playerState;
        // The player state must be in place before the transport block, because the text for drive
        // 2 depends on it. The spy comes after this call, so it counts the transport block alone.
        recorder->handleStatusMessage(s.bytes());
        QSignalSpy changed(recorder, &TidewellMultitrackInterface::transportStateChanged);
        recorder->handleTransportMessage(transportBlock(module, phase, drive));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(recorder->getTransportState(), text);
    }

    void formattingEmptiesBothSongLists_data()
    {
        QTest::addColumn<int>("phase");
        QTest::addColumn<bool>("emptied");
        QTest::newRow("phase 1") << 1 << true;
        QTest::newRow("phase 2") << 2 << true;
        // Phase 3 is the counterexample: it is also part of formatting but leaves both lists
        // alone.
        QTest::newRow("phase 3") << 3 << false;
    }
    void formattingEmptiesBothSongLists()
    {
        QFETCH(int, phase);
        QFETCH(bool, emptied);
        TestHome home;
        QVERIFY(writeTemp(QStringLiteral("Songs.dat"), songListFile(1, { { "A" } })));
        QVERIFY(writeTemp(QStringLiteral("Music.dat"), songListFile(1, { { "B" } })));
        // Both lists must hold a song first, otherwise the check for an emptied list would pass
        // without any clearing.
        recorder->handleTransportFile(QStringLiteral("Songs.dat"));
        player->handleTransportFile(QStringLiteral("Music.dat"));
        QCOMPARE(recorder->songList().size(), 1);
        QCOMPARE(player->songList().size(), 1);
        // The block goes to the recorder alone, yet the player's list must be emptied with it.
        recorder->handleTransportMessage(transportBlock(8, phase, 0));
        QCOMPARE(recorder->songList().isEmpty(), emptied);
        QCOMPARE(player->songList().isEmpty(), emptied);
    }

    void multitrackCommands()
    {
        QSignalSpy commands(recorder, &TidewellMultitrackInterface::sendCommand);
        QSignalSpy texts(recorder, &TidewellMultitrackInterface::sendStringCommand);
        // Returns the commands sent since the last call as pairs of number and value, then clears
        // the spy. Each comparison therefore sees just its own batch.
        auto sent = [&commands] {
            QList<Command> list;
            for (const QList<QVariant>& c : commands)
                list << Command(c.at(0).toUInt(), c.at(1).toUInt());
            commands.clear();
            return list;
        };
        // Without a status every guarded command goes out.
        recorder->play();
        recorder->stop();
        recorder->pause();
        recorder->stopRecording();
        // stop() and stopRecording() send the same command, 1. They differ in the states that let
        // them through.
        QCOMPARE(sent(), (QList<Command> { { 2, 0 }, { 1, 0 }, { 6, 0 }, { 1, 0 } }));

        MultitrackStatus s;
        // In state 2 the recorder is already playing, so play() is dropped and stop() goes out.
        s.state = 2;
        s.song = "Song";
        recorder->handleStatusMessage(s.bytes());
        recorder->play();
        recorder->stop();
        QCOMPARE(sent(), (QList<Command> { { 1, 0 } }));
        // In state 1 both stop calls are dropped, and in state 4 pause() is. One empty batch
        // checks all three.
        s.state = 1;
        recorder->handleStatusMessage(s.bytes());
        recorder->stop();
        recorder->stopRecording();
        s.state = 4;
        recorder->handleStatusMessage(s.bytes());
        recorder->pause();
        QCOMPARE(sent(), QList<Command>());

        // The calls from here on go out in state 4, so the player state does not hold them back.
        recorder->rewind();
        recorder->fastForward();
        recorder->setPosition(96000);
        recorder->previous();
        recorder->next();
        recorder->refresh();
        recorder->format();
        recorder->eject();
        recorder->setChannels(24);
        recorder->setIs24Bit(false);
        recorder->setIs24Bit(true);
        recorder->setLoopState(RecordingEnums::MULTITRACK_LOOP_STATE_ALL);
        recorder->setPlayOne(true);
        recorder->setPlayOne(false);
        // The second number is the value as sent: the position in samples, the channel count, the
        // bit depth 16 or 24, and the loop state. setPlayOne() sends the inverse, so true becomes
        // 0, matching playAll in the status block.
        QCOMPARE(sent(), (QList<Command> { { 4, 0 }, { 5, 0 }, { 8, 96000 }, { 9, 0 }, { 10, 0 }, { 23, 0 },
                                           { 24, 0 }, { 64, 0 }, { 65, 24 }, { 66, 16 }, { 66, 24 }, { 67, 2 },
                                           { 68, 0 }, { 68, 1 } }));

        // "Song" is the current song in the last status, so choosing it again sends nothing.
        // Another name goes out as string command 1000.
        recorder->setCurrentTrack(QStringLiteral("Song"));
        QCOMPARE(texts.count(), 0);
        recorder->setCurrentTrack(QStringLiteral("Other"));
        QCOMPARE(texts.count(), 1);
        QCOMPARE(texts.last().at(0).toUInt(), 1000u);
        QCOMPARE(texts.last().at(1).toString(), QStringLiteral("Other"));

        TestHome home;
        // "Song" and "Song_1" are both taken, so a recording started as "Song" must be named
        // "Song_2".
        QVERIFY(writeTemp(QStringLiteral("Songs.dat"), songListFile(3, { { "Song" }, { "Song_1" } })));
        recorder->handleTransportFile(QStringLiteral("Songs.dat"));
        // Drops the track selections made so far, leaving just the name sent by startRecording().
        texts.clear();
        recorder->startRecording(QStringLiteral("Song"));
        QCOMPARE(texts.count(), 1);
        QCOMPARE(texts.last().at(0).toUInt(), 1001u);
        QCOMPARE(texts.last().at(1).toString(), QStringLiteral("Song_2"));
        QCOMPARE(sent(), (QList<Command> { { 3, 0 } }));

        QSignalSpy status(recorder, &TidewellMultitrackInterface::getStatus);
        // Hiding asks for nothing and showing asks for one status. The argument is true for the
        // recorder and false for the music player.
        recorder->setVisible(false);
        recorder->setVisible(true);
        QCOMPARE(status.count(), 1);
        QCOMPARE(status.last().at(0).toBool(), true);
    }

    void multitrackSongList()
    {
        TestHome home;
        QSignalSpy requests(recorder, &TidewellMultitrackInterface::requestTransportFile);
        QSignalSpy texts(recorder, &TidewellMultitrackInterface::sendStringCommand);
        MultitrackStatus s;
        // Revision 4 differs from the list's stamp of 0, so a new list is due, but drive state 3
        // does not ask for it.
        s.drive = 3;
        s.revision = 4;
        recorder->handleStatusMessage(s.bytes());
        QCOMPARE(requests.count(), 0);
        // No file is read in this loop, so the stamp stays at 0 and each of the three statuses
        // asks again.
        for (int drive : { 2, 4, 5 }) {
            s.drive = drive;
            recorder->handleStatusMessage(s.bytes());
        }
        QCOMPARE(requests.count(), 3);
        QCOMPARE(requests.last().at(0).toString(), QStringLiteral("Songs.dat"));

        // Read with the player stopped and the list empty: the first kept
        // song is selected.
        QVERIFY(writeTemp(QStringLiteral("Songs.dat"),
                          songListFile(4, { { "._hidden" },
                                            { "First", 24, 32, 48000 },
                                            { "Wide", 24, 33, 48000 },
                                            { "CD", 16, 2, 44100 },
                                            { "Eight", 8, 2, 48000 },
                                            { "Zero", 0, 2, 0 },
                                            { "First", 16, 1, 48000 } })));
        QSignalSpy songs(recorder, &TidewellMultitrackInterface::songsChanged);
        recorder->handleTransportFile(QStringLiteral("Songs.dat"));
        QCOMPARE(songs.count(), 1);
        QCOMPARE(recorder->songListStamp(), 4);
        // The stamp is now 4, the same as the revision in the status, so no further request
        // follows.
        QCOMPARE(requests.count(), 3);
        const QList<QVariant> list = recorder->songList();
        QStringList names;
        QList<bool> invalid;
        for (const QVariant& v : list) {
            names << v.toMap().value("name").toString();
            invalid << v.toMap().value("invalid").toBool();
        }
        // Seven records become five rows: the name starting with "._" is skipped, and the second
        // "First" is dropped as a duplicate.
        QCOMPARE(names, (QStringList { "First", "Wide", "CD", "Eight", "Zero" }));
        // "Wide" fails for 33 channels, "CD" for 44100 Hz and "Eight" for 8 bits. "Zero", with 0
        // bits and 0 Hz, still counts as valid.
        QCOMPARE(invalid, (QList<bool> { false, true, true, true, false }));
        // 32 channels show that the earlier "First" was kept, since the later one has 1.
        QCOMPARE(list.first().toMap().value("channels").toInt(), 32);
        QCOMPARE(list.first().toMap().value("frequency").toUInt(), 48000u);
        QCOMPARE(texts.count(), 1);
        QCOMPARE(texts.last().at(1).toString(), QStringLiteral("First"));
        const QJsonDocument json = QJsonDocument::fromJson(recorder->getSongs().toUtf8());
        QCOMPARE(json.object().value("songs").toArray().size(), 5);

        // The current song's duration only grows.
        s.song = "CD";
        s.length = seconds(90);
        recorder->handleStatusMessage(s.bytes());
        // "CD" is third among the kept rows, after "First" and "Wide". Skipped records do not
        // count.
        QCOMPARE(recorder->getCurrentTrackIndex(), 2);
        QCOMPARE(recorder->songList().at(2).toMap().value("duration").toString(), QStringLiteral("01:30"));
        // 60 s is less than the 90 s already known, so the row stays at 01:30. The 3700 s below
        // are 1 h, 1 min and 40 s, which adds the hours to the text.
        s.length = seconds(60);
        recorder->handleStatusMessage(s.bytes());
        QCOMPARE(recorder->songList().at(2).toMap().value("duration").toString(), QStringLiteral("01:30"));
        s.length = seconds(3700);
        recorder->handleStatusMessage(s.bytes());
        QCOMPARE(recorder->songList().at(2).toMap().value("duration").toString(), QStringLiteral("01:01:40"));

        // A new read keeps durations; a non-empty list selects nothing.
        QVERIFY(writeTemp(QStringLiteral("Songs.dat"), songListFile(5, { { "CD", 24, 2, 48000 }, { "New" } })));
        texts.clear();
        recorder->handleTransportFile(QStringLiteral("Songs.dat"));
        // The file is merged into the list: "CD" is updated, "New" is added, and rows the file no
        // longer names stay, so 5 become 6.
        QCOMPARE(recorder->songList().size(), 6);
        QCOMPARE(recorder->songList().at(2).toMap().value("duration").toString(), QStringLiteral("01:01:40"));
        // The new record gives "CD" 24 bits at 48000 Hz, so the row that was invalid before
        // becomes valid.
        QCOMPARE(recorder->songList().at(2).toMap().value("invalid").toBool(), false);
        QCOMPARE(texts.count(), 0);
        // The status still reports revision 4: asked again at once.
        QCOMPARE(requests.count(), 4);

        // Routing follows the current song's channels.
        OrvDeviceParameterModel* model = mixer->parameterModel();
        // Ends the test as skipped, not failed. The song list checks above have already run by
        // then.
        if (!model->inputRoutingaselect(0))
            QSKIP("this model has no A-select parameters");
        // All 32 selects start at 0, so a 1 read back later can come only from the routing call.
        for (int c = 0; c < 32; ++c)
            model->inputRoutingaselect(c)->setValue(0, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        s.song = "First";
        recorder->handleStatusMessage(s.bytes());
        recorder->selectRouteForCurrentChannels(1);
        for (int c = 0; c < 32; ++c)
            QCOMPARE(model->inputRoutingaselect(c)->getValue().toInt(), 1);
        s.song = "CD";
        recorder->handleStatusMessage(s.bytes());
        // "CD" has 2 channels, so just selects 0 and 1 go back to 0, and select 2 keeps the 1 set
        // for "First".
        recorder->selectRouteForCurrentChannels(0);
        QCOMPARE(model->inputRoutingaselect(1)->getValue().toInt(), 0);
        QCOMPARE(model->inputRoutingaselect(2)->getValue().toInt(), 1);
        // This variant ignores the current song, so select 31 changes although "CD" has 2
        // channels.
        recorder->selectRouteForAllChannels(0);
        QCOMPARE(model->inputRoutingaselect(31)->getValue().toInt(), 0);
    }

    void songListFailures()
    {
        TestHome home;
        QSignalSpy songs(recorder, &TidewellMultitrackInterface::songsChanged);
        // The other player's file name is passed over without a message. The next call uses the
        // right name before the file exists, which makes opening it fail.
        recorder->handleTransportFile(QStringLiteral("Music.dat"));
        QTest::ignoreMessage(QtDebugMsg, "Failed to open transport file!");
        recorder->handleTransportFile(QStringLiteral("Songs.dat"));
        // The false marks the file as not valid. In the two files further down, the last argument
        // is the announced number of records, 3 for one record and then 1 for two.
        QVERIFY(writeTemp(QStringLiteral("Songs.dat"), songListFile(2, { { "A" } }, false)));
        QTest::ignoreMessage(QtDebugMsg, "Transport File Not Valid!");
        recorder->handleTransportFile(QStringLiteral("Songs.dat"));
        // Announcing more records than the file holds, or fewer.
        QVERIFY(writeTemp(QStringLiteral("Songs.dat"), songListFile(2, { { "A" } }, true, 3)));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Refusing the song list Songs.dat"));
        recorder->handleTransportFile(QStringLiteral("Songs.dat"));
        QVERIFY(writeTemp(QStringLiteral("Songs.dat"), songListFile(2, { { "A" }, { "B" } }, true, 1)));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Refusing the song list Songs.dat"));
        recorder->handleTransportFile(QStringLiteral("Songs.dat"));
        // 100 bytes of the value 1 do not form a song list and must be refused like a wrong record
        // count.
        QVERIFY(writeTemp(QStringLiteral("Songs.dat"), QByteArray(100, '\1')));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Refusing the song list Songs.dat"));
        recorder->handleTransportFile(QStringLiteral("Songs.dat"));
        // None of the refused files may signal a change or touch the stamp, so the old list would
        // stay in use.
        QCOMPARE(songs.count(), 0);
        QCOMPARE(recorder->songListStamp(), 0);
        // A count of 0 still stamps, signals and rechecks.
        QVERIFY(writeTemp(QStringLiteral("Songs.dat"), songListFile(6, {})));
        // This spy starts after the refused files, so its count of 1 belongs to the empty list
        // alone.
        QSignalSpy state(recorder, &TidewellMultitrackInterface::multitrackStateChanged);
        recorder->handleTransportFile(QStringLiteral("Songs.dat"));
        QCOMPARE(recorder->songListStamp(), 6);
        QCOMPARE(songs.count(), 1);
        QCOMPARE(state.count(), 1);
    }

    void resetAndConnectivity()
    {
        MultitrackStatus s;
        recorder->handleStatusMessage(s.bytes());
        // Gives the transport state a text other than its default, so the return to "Status" below
        // proves a reset.
        recorder->handleTransportMessage(transportBlock(7, 0, 2));
        QSignalSpy transport(recorder, &TidewellMultitrackInterface::transportStateChanged);
        QSignalSpy state(recorder, &TidewellMultitrackInterface::multitrackStateChanged);
        recorder->connectivityChanged();
        QVERIFY(recorder->getAllDisabled());
        QCOMPARE(recorder->getTransportState(), QStringLiteral("Status"));
        QCOMPARE(transport.count(), 1);
        QCOMPARE(state.count(), 1);
        // Any device becoming current resets every model.
        recorder->handleStatusMessage(s.bytes());
        // Both interfaces need a status first, otherwise getAllDisabled() would be true without
        // any reset.
        player->handleStatusMessage(MusicStatus().bytes());
        emit RecorderResets::singleton()->currentDeviceChanged();
        QVERIFY(recorder->getAllDisabled());
        QVERIFY(player->getAllDisabled());
    }

    // ---- Music player ----------------------------------------------------------------------

    void musicDefaultsAndGetters()
    {
        QVERIFY(player->getAllDisabled());
        // Playing counts as enabled even before a status, while getAllDisabled() is true at the
        // same time.
        QVERIFY(player->getIsPlayingEnabled());
        QVERIFY(!player->getIsRecordingEnabled());
        QCOMPARE(player->getPosition(), 0ull);
        QCOMPARE(player->getMaxPosition(), 1ull);
        QVERIFY(!player->getShuffle());
        QVERIFY(!player->getPlayOne());
        QCOMPARE(player->getTimeRemainingAsString(), QStringLiteral("00:00"));
        QVERIFY(player->hasShuffle());

        MusicStatus s;
        s.loop = 1;
        s.shuffle = 1;
        s.playAll = 0;
        // State 3 means paused for the music player, whereas the recorder takes 3 as recording.
        s.state = 3;
        // The position lies 10 s past the length. The remaining time must stop at 00:00, where an
        // unsigned subtraction would wrap to a huge value.
        s.position = seconds(30);
        s.length = seconds(20);
        s.song = "Tune";
        player->handleStatusMessage(s.bytes());
        QVERIFY(player->getIsPaused() && !player->getIsPlaying() && !player->getIsStopped());
        QVERIFY(player->getShuffle());
        QVERIFY(player->getPlayOne());
        QCOMPARE(int(player->getLoopState()), 1);
        QCOMPARE(player->getTrackName(), QStringLiteral("Tune"));
        QCOMPARE(player->getPositionAsString(), QStringLiteral("00:30"));
        QCOMPARE(player->getTimeRemainingAsString(), QStringLiteral("00:00"));
        s.state = 2;
        player->handleStatusMessage(s.bytes());
        QVERIFY(player->getIsPlaying());
    }

    void musicCommands()
    {
        QSignalSpy commands(player, &TidewellMusicInterface::sendCommand);
        QSignalSpy texts(player, &TidewellMusicInterface::sendStringCommand);
        MusicStatus s;
        // The player is already playing, yet play() below must still be sent. The recorder drops
        // it in that state.
        s.state = 2;
        s.song = "Tune";
        player->handleStatusMessage(s.bytes());
        player->stop();
        player->play();
        player->rewind();
        player->fastForward();
        player->pause();
        player->setPosition(480);
        player->previous();
        player->next();
        player->refresh();
        player->setLoopState(RecordingEnums::MUSIC_LOOP_STATE_ONE);
        player->setPlayOne(true);
        player->setShuffle(true);
        player->setShuffle(false);
        QList<Command> list;
        for (const QList<QVariant>& c : commands)
            list << Command(c.at(0).toUInt(), c.at(1).toUInt());
        // The transport commands have their own numbers here, while refresh() sends 23 as on the
        // recorder. setPlayOne(true) again sends 0.
        QCOMPARE(list, (QList<Command> { { 13, 0 }, { 14, 0 }, { 15, 0 }, { 16, 0 }, { 17, 0 }, { 19, 480 },
                                         { 20, 0 }, { 21, 0 }, { 23, 0 }, { 69, 1 }, { 70, 0 }, { 71, 1 },
                                         { 71, 0 } }));
        // "Tune" is already the current song, but the name is sent all the same, as string command
        // 1002. The recorder would send nothing.
        player->setCurrentTrack(QStringLiteral("Tune"));
        QCOMPARE(texts.count(), 1);
        QCOMPARE(texts.last().at(0).toUInt(), 1002u);
        QSignalSpy status(player, &TidewellMusicInterface::getStatus);
        player->setVisible(true);
        QCOMPARE(status.count(), 1);
        QCOMPARE(status.last().at(0).toBool(), false);
    }

    void musicSongList()
    {
        TestHome home;
        QSignalSpy requests(player, &TidewellMusicInterface::requestTransportFile);
        QSignalSpy texts(player, &TidewellMusicInterface::sendStringCommand);
        MusicStatus s;
        s.revision = 2;
        // Drive state 5 does not ask for the music list, although it does for the recorder's list.
        // State 4 asks for both.
        s.drive = 5;
        player->handleStatusMessage(s.bytes());
        QCOMPARE(requests.count(), 0);
        s.drive = 4;
        player->handleStatusMessage(s.bytes());
        QCOMPARE(requests.count(), 1);
        QCOMPARE(requests.last().at(0).toString(), QStringLiteral("Music.dat"));
        QVERIFY(writeTemp(QStringLiteral("Music.dat"), songListFile(2, { { "Stereo", 16, 2, 48000 },
                                                                         { "Three", 16, 3, 48000 } })));
        // The recorder's file name is ignored here, so the list stays empty until "Music.dat" is
        // announced.
        player->handleTransportFile(QStringLiteral("Songs.dat"));
        QVERIFY(player->songList().isEmpty());
        player->handleTransportFile(QStringLiteral("Music.dat"));
        QCOMPARE(player->songList().size(), 2);
        QCOMPARE(player->songList().at(0).toMap().value("invalid").toBool(), false);
        // Three channels are too many for this player, while the recorder accepts 32.
        QCOMPARE(player->songList().at(1).toMap().value("invalid").toBool(), true);
        QCOMPARE(player->songListStamp(), 2);
        QCOMPARE(texts.count(), 1);
        // As on the recorder, filling an empty list selects its first song.
        QCOMPARE(texts.last().at(1).toString(), QStringLiteral("Stereo"));
        // The music player always takes the latest length.
        s.song = "Stereo";
        s.length = seconds(100);
        player->handleStatusMessage(s.bytes());
        // The shorter length replaces the longer one, so 50 s after 100 s gives 00:50. The
        // recorder would keep 01:40.
        s.length = seconds(50);
        player->handleStatusMessage(s.bytes());
        QCOMPARE(player->songList().at(0).toMap().value("duration").toString(), QStringLiteral("00:50"));
    }

private:
    // Declared before mixer, so it is created first and destroyed after the device.
    TestHome m_home;
    // Owns the device under test. init() fills it and cleanup() empties it.
    std::unique_ptr<OrvDevice> mixer;
    // Both interface pointers are borrowed from mixer and must not be deleted here.
    TidewellMultitrackInterface* recorder = nullptr;
    TidewellMusicInterface* player = nullptr;
};

// One test object runs all the tests under a QCoreApplication, so what must be fresh for each test
// belongs in init().
QTEST_GUILESS_MAIN(TestTidewellRecorders)
#include "tst_tidewellrecorders.moc"
