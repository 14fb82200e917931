/*
 * Exercises the local disk player against real files: each test gets a fresh TestHome, writes
 * small generated WAV files into its documents folder, and drives the player through scanning,
 * loading, navigation, renaming and deleting. Signal spies count notifications, so where a spy is
 * created decides what it sees. Real playback is tested only if a media service is available; the
 * other tests read the player's state directly after each call.
 */
#include <QtTest>

#include "LocalDiskAudioInterface.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <memory>

namespace {

// A mono 16-bit 8 kHz WAV file of the given milliseconds of silence.
QByteArray wavFile(int milliseconds)
{
    // 16-bit mono needs 2 bytes a sample, so 100 ms give 8000 * 2 * 100 / 1000 = 1600 data bytes.
    // The product is taken in 32 bits before the division, which holds up to 268435 ms.
    const quint32 rate = 8000;
    const quint32 dataBytes = rate * 2 * quint32(milliseconds) / 1000;
    QByteArray b;
    QDataStream out(&b, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size leaves out its own 8-byte chunk header: 4 bytes of "WAVE", 24 of the format
    // chunk and 8 of the data chunk header make 36, plus the samples. For 100 ms that is 1636.
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << rate << rate * 2 << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    // Appended behind the stream's back, so nothing may be streamed after this: the stream's own
    // position still stands at the end of the header.
    b.append(QByteArray(int(dataBytes), '\0'));
    return b;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    // A short write counts as failure too, so a test does not go on with a truncated file.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList names(const LocalDiskAudioInterface& player)
{
    // Keeps the player's own order, which the tests compare as well as the names.
    QStringList list;
    for (const QVariant& v : player.songList())
        list << v.toMap().value("name").toString();
    return list;
}

// Ignores every notification; it exists because creating a MediaPlayback takes a listener, and the
// probe below only asks for availability.
struct NoListener : MediaPlayback::Listener {
    void playbackStateChanged(MediaPlayback::State) override {}
    void playbackPositionChanged() override {}
    void playbackStatusChanged(MediaPlayback::Status) override {}
    void playbackMetaDataAvailable(bool) override {}
};

bool hasMediaService()
{
    // Declared before the probe so that it is destroyed after it and the pointer handed over stays
    // valid throughout.
    NoListener listener;
    std::unique_ptr<MediaPlayback> probe(MediaPlayback::create(&listener));
    return probe && probe->isAvailable();
}

// Whether Qt Multimedia is mapped into this process.
bool multimediaLoaded()
{
    // Relies on Linux's process map; where it cannot be opened the answer is false, the same as
    // not loaded.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt5Multimedia");
}

} // namespace

// The order of the slots matters. Qt Test runs them as declared, in one process, and
// noMediaPlayerUntilASongIsLoaded() checks that Qt Multimedia is not mapped yet. A test that loads
// a song or probes for a media service therefore belongs after it.
class TestLocalDiskAudio : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Replaced before the folder is looked up, so that the path is resolved with the new home
        // in place. The exact song lists expected below also need a folder without songs from an
        // earlier test.
        home.reset(new TestHome);
        folder = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0);
        QVERIFY(QDir().mkpath(folder));
    }
    void cleanup() { home.reset(); }

    void scanListsWavFiles()
    {
        // Of these six, the text file and the temporary recording must not be listed, which leaves
        // four. A.wav and a.wav are separate songs only on a case-sensitive file system.
        for (const char* name : { "b.wav", "A.wav", "a.wav", "tessara_temporary_recording.wav", "notes.txt",
                                  "take.one.wav" })
            QVERIFY(writeFile(folder + "/" + name, wavFile(100)));
        LocalDiskAudioInterface player;
        QCOMPARE(player.folderPath(), QDir(folder).absolutePath());
        QSignalSpy songs(&player, &LocalDiskAudioInterface::songsChanged);
        QVERIFY(!player.getIsPlayingEnabled());
        // Hiding does not scan; showing does, and announces the list once.
        player.setVisible(false);
        QCOMPARE(songs.count(), 0);
        player.setVisible(true);
        QCOMPARE(songs.count(), 1);
        QCOMPARE(names(player).size(), 4);
        QVERIFY(names(player).contains("A") && names(player).contains("a"));
        // Only the last suffix is cut off for the listed name: take.one.wav becomes take.one.
        QCOMPARE(names(player).last(), QStringLiteral("take.one"));
        QVERIFY(player.getIsPlayingEnabled());
        const QVariantMap first = player.songList().first().toMap();
        // The generated files are mono, so the 2 expected here does not come from their headers.
        QCOMPARE(first.value("channels").toInt(), 2);
        QVERIFY(first.value("path").toUrl().isLocalFile());

        // A rescan keeps what was learnt; a file gone stays listed.
        QVariantMap entry = player.songList().first().toMap();
        QVERIFY(QFile::remove(entry.value("path").toUrl().toLocalFile()));
        player.refreshSongs();
        QCOMPARE(names(player).size(), 4);
        player.resetInterface();
        QVERIFY(player.songList().isEmpty());
    }

    // The media framework is set up only when a song is loaded: the player
    // is published at start-up, and answers every getter and command before.
    void noMediaPlayerUntilASongIsLoaded()
    {
        QVERIFY(writeFile(folder + "/one.wav", wavFile(200)));
        LocalDiskAudioInterface player;
        player.refreshSongs();
        QSignalSpy playing(&player, &LocalDiskAudioInterface::playingStateChanged);
        QSignalSpy position(&player, &LocalDiskAudioInterface::positionChanged);
        QVERIFY(!player.getIsPlaying());
        QVERIFY(!player.getIsPaused());
        QVERIFY(player.getIsStopped());
        QCOMPARE(player.getPosition(), quint64(0));
        QCOMPARE(player.getMaxPosition(), quint64(0));
        QCOMPARE(player.getPositionAsString(), QStringLiteral("00:00"));
        // The change is announced even though there is no song to move in.
        player.setPosition(12);
        QCOMPARE(position.count(), 1);
        player.rewind();
        player.fastForward();
        player.play();
        QCOMPARE(playing.count(), 0);
        // Without a song, stop and pause still set the reported state, while play above leaves it
        // alone and signals nothing.
        player.stop();
        QCOMPARE(player.playerState(), RecordingEnums::LOCAL_DISK_MUSIC_STATE_STOPPED);
        player.pause();
        QCOMPARE(player.playerState(), RecordingEnums::LOCAL_DISK_MUSIC_STATE_PAUSED);
        player.previous();
        player.loadSongAtIndex(-1);
        QVERIFY(!player.mediaPlayer());
        // The media framework is a module loaded with the first song.
        QVERIFY(!multimediaLoaded());

        player.loadSongAtIndex(0);
        QVERIFY(player.mediaPlayer());
        QVERIFY(multimediaLoaded());
        QCOMPARE(player.getTrackName(), QStringLiteral("one"));
    }

    void loadingAndNavigation()
    {
        for (const char* name : { "one.wav", "two.wav", "three.wav" })
            QVERIFY(writeFile(folder + "/" + name, wavFile(200)));
        LocalDiskAudioInterface player;
        player.refreshSongs();
        // The names are sorted, so the indexes used below are 0 for one, 1 for three and 2 for
        // two.
        QCOMPARE(names(player), (QStringList { "one", "three", "two" }));
        QCOMPARE(player.getTrackName(), QStringLiteral("No Song Loaded"));
        QCOMPARE(player.getTimeRemainingAsString(), QString());
        QSignalSpy track(&player, &LocalDiskAudioInterface::trackChanged);
        QSignalSpy playing(&player, &LocalDiskAudioInterface::playingStateChanged);
        player.play();
        QCOMPARE(playing.count(), 0);

        player.loadSongAtIndex(1);
        QCOMPARE(track.count(), 1);
        // Loading the song that is already current is not a track change.
        player.loadSongAtIndex(1);
        QCOMPARE(track.count(), 1);
        QCOMPARE(player.getTrackName(), QStringLiteral("three"));
        player.setCurrentTrack(QStringLiteral("two"));
        QCOMPARE(player.getCurrentTrackIndex(), 2);
        // An unknown name leaves the current song loaded.
        player.setCurrentTrack(QStringLiteral("none"));
        QCOMPARE(player.getCurrentTrackIndex(), 2);

        // Last song, loop off: unloads. Loop all: back to the first.
        player.next();
        QCOMPARE(player.getCurrentTrackIndex(), -1);
        player.loadSongAtIndex(2);
        player.setLoopState(RecordingEnums::LOCAL_DISK_LOOP_STATE_ALL);
        player.next();
        QCOMPARE(player.getCurrentTrackIndex(), 0);
        // The earlier play() came before any song was loaded and did nothing, so it is next() that
        // starts playback here.
        QCOMPARE(player.playerState(), RecordingEnums::LOCAL_DISK_MUSIC_STATE_PLAYING);
        // Loop one replays once, then reads off.
        QSignalSpy loop(&player, &LocalDiskAudioInterface::loopStateChanged);
        player.setLoopState(RecordingEnums::LOCAL_DISK_LOOP_STATE_ONE);
        player.next();
        QCOMPARE(player.getCurrentTrackIndex(), 0);
        QCOMPARE(int(player.getLoopState()), int(RecordingEnums::LOCAL_DISK_LOOP_STATE_OFF));
        // One signal for setting loop one and one for its falling back to off; the spy was created
        // after loop all was set, so that change is not counted.
        QCOMPARE(loop.count(), 2);
        player.next();
        QCOMPARE(player.getCurrentTrackIndex(), 1);
        // Early in a song, previous goes to the one before; on the first it unloads.
        player.previous();
        QCOMPARE(player.getCurrentTrackIndex(), 0);
        player.previous();
        QCOMPARE(player.getCurrentTrackIndex(), -1);
        player.stop();
        QCOMPARE(player.playerState(), RecordingEnums::LOCAL_DISK_MUSIC_STATE_STOPPED);
        player.pause();
        QCOMPARE(player.playerState(), RecordingEnums::LOCAL_DISK_MUSIC_STATE_PAUSED);

        QSignalSpy playOne(&player, &LocalDiskAudioInterface::playOneChanged);
        QSignalSpy shuffle(&player, &LocalDiskAudioInterface::shuffleChanged);
        player.setPlayOne(true);
        player.setPlayOne(true);
        player.setShuffle(false);
        // These setters signal on each call, not on each change: setting true twice gives two
        // signals, and setting shuffle once gives one.
        QCOMPARE(playOne.count(), 2);
        QCOMPARE(shuffle.count(), 1);
        QVERIFY(!player.getIsRecording());
        QVERIFY(!player.getIsRecordingEnabled());
        QVERIFY(!player.hasEnoughSpaceToStartRecording());
        QCOMPARE(player.getChannels(), 2);
    }

    void renameAndDelete()
    {
        for (const char* name : { "first.wav", "second.take.wav" })
            QVERIFY(writeFile(folder + "/" + name, wavFile(100)));
        LocalDiskAudioInterface player;
        player.refreshSongs();
        // Loaded before the spies exist, so the counts below are those of the rename alone.
        player.loadSongAtIndex(1);
        QSignalSpy songs(&player, &LocalDiskAudioInterface::songsChanged);
        QSignalSpy track(&player, &LocalDiskAudioInterface::trackChanged);
        player.renameTrackAtIndex(1, QStringLiteral("Encore"));
        QCOMPARE(songs.count(), 1);
        QCOMPARE(track.count(), 1);
        // Only the part before the first dot is replaced: second.take.wav keeps .take.wav. The
        // track name nevertheless reads just Encore, without the middle part.
        QVERIFY(QFile::exists(folder + "/Encore.take.wav"));
        QCOMPARE(player.getTrackName(), QStringLiteral("Encore"));

        // Names that would leave the folder, and a clash, change nothing.
        for (const QString& bad : { QStringLiteral("../outside"), QStringLiteral("sub/inner"), QStringLiteral(".."),
                                    QStringLiteral("a\\b"), QString() }) {
            // Has to be set up before each call, and also makes the test fail if the warning does
            // not come.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Refusing to rename"));
            player.renameTrackAtIndex(0, bad);
        }
        // Written after the scan, so the list does not know this file: the clash can only be found
        // on disk.
        QVERIFY(writeFile(folder + "/taken.wav", wavFile(10)));
        player.renameTrackAtIndex(0, QStringLiteral("taken"));
        QVERIFY(QFile::exists(folder + "/first.wav"));
        QVERIFY(!QFile::exists(QDir(folder).absoluteFilePath("../outside.wav")));
        QCOMPARE(songs.count(), 1);
        // Past the end of the list; like the -1 below, it only has to be survived.
        player.renameTrackAtIndex(5, QStringLiteral("x"));

        // Deleting the loaded song unloads it first.
        player.deleteTrackAtIndex(1);
        QCOMPARE(player.getTrackName(), QStringLiteral("No Song Loaded"));
        QVERIFY(!QFile::exists(folder + "/Encore.take.wav"));
        // taken.wav is in the folder but not in the list, which shows that deleting removes the
        // entry without scanning again.
        QCOMPARE(names(player), QStringList { "first" });
        // A listed file already gone: the entry stays.
        QVERIFY(QFile::remove(folder + "/first.wav"));
        player.deleteTrackAtIndex(0);
        QCOMPARE(names(player), QStringList { "first" });
        player.deleteTrackAtIndex(-1);
    }

    void playsAGeneratedWav()
    {
        if (!hasMediaService())
            QSKIP("no media service on this machine (Qt Multimedia plugins)");
        QVERIFY(writeFile(folder + "/tone.wav", wavFile(1500)));
        QVERIFY(writeFile(folder + "/broken.wav", QByteArray("not a wave file at all")));
        LocalDiskAudioInterface player;
        player.refreshSongs();
        QCOMPARE(names(player), (QStringList { "broken", "tone" }));

        player.loadSongAtIndex(0);
        // Loading finishes asynchronously, so this waits for the key to appear and only then
        // checks its value.
        QTRY_VERIFY_WITH_TIMEOUT(player.songList().at(0).toMap().contains("invalid"), 10000);
        QVERIFY(player.songList().at(0).toMap().value("invalid").toBool());
        QCOMPARE(player.getTimeRemainingAsString(), QStringLiteral("00:00"));

        player.setPlayOne(true);
        player.loadSongAtIndex(1);
        QTRY_VERIFY_WITH_TIMEOUT(player.songList().at(1).toMap().contains("duration"), 10000);
        QCOMPARE(player.songList().at(1).toMap().value("invalid").toBool(), false);
        // 1500 ms are shown as whole seconds, rounded down.
        QCOMPARE(player.songList().at(1).toMap().value("duration").toString(), QStringLiteral("00:01"));
        player.play();
        // Playing must be seen before waiting for stopped: the player starts out stopped, and the
        // next wait would otherwise pass before playback had begun.
        QTRY_VERIFY_WITH_TIMEOUT(player.getIsPlaying(), 10000);
        // With play one set, the end of the song stops and keeps it loaded.
        QTRY_VERIFY_WITH_TIMEOUT(player.getIsStopped(), 15000);
        QCOMPARE(player.getCurrentTrackIndex(), 1);
        // A rescan keeps the learnt duration and validity.
        player.refreshSongs();
        QCOMPARE(player.songList().at(0).toMap().value("invalid").toBool(), true);
        QCOMPARE(player.songList().at(1).toMap().value("duration").toString(), QStringLiteral("00:01"));
    }

private:
    // Qt Test runs cleanup() after a failed or skipped test as well, so the home is dropped each
    // time.
    std::unique_ptr<TestHome> home;
    QString folder;
};

QTEST_MAIN(TestLocalDiskAudio)
#include "tst_localdiskaudio.moc"
