// Song lists downloaded from the simulated mixer: a recorder model's request
// for its list goes through the connection's file download and comes back
// read into the model's song list. The simulated mixer is a model without a
// recorder, so once it is synchronised the connection is pointed at a mixer
// object of a recorder model.

#include "OrvDeviceFactory.h"
#include "TempFolder.h"
#include "TestHome.h"
#include "TidewellMultitrackInterface.h"
#include "TidewellMusicInterface.h"
#include "TransferHarness.h"
#include "TestTimeout.h"

#include <QtTest>

#include <memory>

namespace {


// Builds the bytes of a song list: a 268-byte header, then one 680-byte record for each name, so
// three names give 268 + 3 * 680 = 2308 bytes. Revision and count go into one byte each, so keep
// both small.
QByteArray songList(int revision, const QList<QByteArray>& names)
{
    QByteArray bytes(268, '\0');
    bytes[0] = 1;
    bytes[2] = char(revision);
    bytes[264] = char(names.size());
    for (const QByteArray& name : names) {
        QByteArray record(680, '\0');
        // As many bytes are replaced as are inserted, so the record stays 680 bytes long and the
        // fields set below keep their positions.
        record.replace(12, name.size(), name);
        record[268] = 24;
        record[269] = 2;
        // Low byte first: 48000 is 0xBB80, stored as 0x80 and then 0xBB.
        record[272] = char(48000 & 0xFF);
        record[273] = char((48000 >> 8) & 0xFF);
        bytes += record;
    }
    return bytes;
}

// A song without a name gives an empty string, not a shorter list, so it still shows in the
// comparison.
QStringList names(const QList<QVariant>& songs)
{
    QStringList list;
    for (const QVariant& song : songs)
        list << song.toMap().value(QStringLiteral("name")).toString();
    return list;
}

} // namespace

class TestSongListSimulator : public QObject
{
    Q_OBJECT

private slots:
    void downloadedListsReachBothModels()
    {
        TestHome home;
        SimulatedMixer::Config config;
        config.model = 12;
        TransferHarness h(config);
        QVERIFY(h.start(0));
        QVERIFY(waitFor([&] { return h.synchronised(); }, TestTimeout::bound()));

        std::unique_ptr<OrvDevice> calder(OrvDeviceFactory::singleton()->standardDeviceForModel(
            TolvanEnums::CORVANE_MODEL_CALDER, QStringLiteral("Rack")));
        // Without a parent, the unique_ptr is the sole owner and no parent deletes the object a
        // second time.
        calder->setParent(nullptr);
        auto* recorder = qobject_cast<TidewellMultitrackInterface*>(calder->multitrackInterface());
        auto* player = qobject_cast<TidewellMusicInterface*>(calder->musicInterface());
        QVERIFY(recorder && player);
        h.device->setDevice(calder.get());
        QObject::connect(recorder, &TidewellMultitrackInterface::requestTransportFile, &h.device->requests(),
                         &DeviceRequests::triggerFileBrowse);
        QObject::connect(player, &TidewellMusicInterface::requestTransportFile, &h.device->requests(),
                         &DeviceRequests::triggerFileBrowse);

        // The files have to be on the mixer before the status blocks announce them. "._skip" is in
        // the file but must be missing from the list read.
        h.mixer.setFile(QStringLiteral("Songs.dat"), songList(3, { "Intro", "._skip", "Finale" }));
        h.mixer.setFile(QStringLiteral("Music.dat"), songList(9, { "Walk-in" }));
        QByteArray status(TidewellMultitrackInterface::statusBlockBytes, '\0');
        status[0] = 2;
        // The same revision as in the list file; the wait below ends when the model has taken it
        // over.
        status[352] = 3;
        recorder->handleStatusMessage(status);
        QVERIFY(waitFor([&] { return recorder->songListStamp() == 3; }, TestTimeout::bound()));
        QCOMPARE(names(recorder->songList()), (QStringList { "Intro", "Finale" }));

        QByteArray music(TidewellMusicInterface::statusBlockBytes, '\0');
        music[0] = 4;
        music[272] = 9;
        player->handleStatusMessage(music);
        QVERIFY(waitFor([&] { return player->songListStamp() == 9; }, TestTimeout::bound()));
        QCOMPARE(names(player->songList()), QStringList { "Walk-in" });
        // calder is declared after h and so is destroyed before it; the connection gets the
        // harness's own mixer object back first.
        h.device->setDevice(h.orv.get());
    }
};

QTEST_GUILESS_MAIN(TestSongListSimulator)
#include "tst_songlist_simulator.moc"
