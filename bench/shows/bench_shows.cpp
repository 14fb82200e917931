// Shows on disk for a model-12 mixer: writing and reading a show with 99
// stored snapshots (its "Show.dat", "Show.meta" and the 99 snapshot files,
// then loading the folder and building its snapshot list on the mixer), and
// recalling one snapshot onto the mixer object (read, checksum, safe tests,
// every parameter applied).

#include "FileChecksum.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "OrvDeviceParameterModel.h"
#include "Parameter.h"
#include "Show.h"
#include "ShowData.h"
#include "ShowDeviceLocator.h"
#include "Snapshot.h"
#include "TestHome.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// Stores a word in little-endian order whatever the host's own order. An offset whose four bytes
// don't all fit is skipped: in 12 bytes, offset 8 is written and 9 is not.
void putWord(QByteArray& bytes, int offset, quint32 word)
{
    if (offset >= 0 && offset + 4 <= bytes.size())
        qToLittleEndian<quint32>(word, bytes.data() + offset);
}

} // namespace

class bench_Shows : public QObject
{
    Q_OBJECT

private:
    TestHome m_home;
    QTemporaryDir m_dir;
    std::unique_ptr<OrvDevice> m_mixer;
    int m_count = 0;

    // A new show folder with 99 stored snapshots of the mixer's state.
    QString writeShow()
    {
        const QString folder = m_dir.filePath(QString::number(++m_count));
        QDir().mkpath(folder);
        // The new show's "Show.dat" is read back from disk and patched below, so 99 snapshots are
        // listed without storing each through the Show.
        std::unique_ptr<Show> show(Show::newShowAtPath(nullptr, folder, TolvanEnums::CORVANE_MODEL_HOLLINS,
                                                       m_mixer->parameterModel()));
        QByteArray dat;
        {
            QFile file(folder + QStringLiteral("/Show.dat"));
            file.open(QIODevice::ReadOnly);
            dat = file.readAll();
        }
        // This comes to 348, where the count goes. Record i starts at 352 + 72 * i, so record 1 is
        // at 424 and record 0, at 352, is left as it was.
        const int postamble = 76 + 4 * 65 + 12;
        putWord(dat, postamble, 99);
        for (int i = 1; i <= 99; ++i) {
            quint32 crc = 0;
            // The checksum handed back for each snapshot file goes into that snapshot's record, 68
            // bytes in. The name replaces five bytes with five, so later offsets stay valid.
            Snapshot::writeToFile(folder + QStringLiteral("/Snapshot%1.dat").arg(i), m_mixer.get(), &crc, false);
            const int record = postamble + 4 + 72 * i;
            dat.replace(record, 5, "Scene", 5);
            putWord(dat, record + 68, crc);
        }
        // Must follow the edits above: the sum covers everything but the first and last four
        // bytes, and is stored in the last four.
        putWord(dat, dat.size() - 4, fileChecksum(dat.constData() + 4, dat.size() - 8));
        saveFileAtomically(folder + QStringLiteral("/Show.dat"), dat);
        return folder;
    }

private slots:
    void initTestCase()
    {
        m_mixer.reset(OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_MODEL_HOLLINS,
                                                                           QStringLiteral("Bench")));
        // The lambdas keep this raw pointer, so the mixer has to exist before they are installed
        // and outlive their use.
        OrvDevice* mixer = m_mixer.get();
        ShowDeviceLocator::install([mixer] { return mixer; }, [mixer] { return QList<OrvDevice*>({ mixer }); });
    }

    void cleanupTestCase()
    {
        // Uninstalled first, since the installed lambdas still point at the mixer that the next
        // line destroys.
        ShowDeviceLocator::uninstall();
        m_mixer.reset();
    }

    void writeShowWith99Snapshots()
    {
        // Each pass writes to a fresh numbered folder, so no pass overwrites an earlier show.
        QBENCHMARK {
            writeShow();
        }
    }

    void readShowWith99Snapshots()
    {
        // Written once, outside the timed loop. Each pass then loads the folder anew and unloads
        // it from the mixer before the Show is destroyed. The expected count is one more than the
        // 99 snapshots added.
        const QString folder = writeShow();
        QBENCHMARK {
            std::unique_ptr<Show> show(Show::loadShowFromPath(nullptr, folder, nullptr));
            QVERIFY(show);
            show->loadOntoDevice(m_mixer.get());
            QCOMPARE(show->snapshotCount(), 100);
            show->unloadFromDevice(m_mixer.get());
        }
    }

    void recallOneSnapshot()
    {
        const QString path = m_dir.filePath(QStringLiteral("recall.dat"));
        // Saved before timing starts, so the loop measures the recall and not the writing of the
        // file.
        Snapshot::saveDefaultSnapshotToPath(path, m_mixer.get());
        // Set to its maximum before each recall, so a pass doesn't start from the state the last
        // one left. That one set is timed too.
        Parameter* fader = m_mixer->parameterModel()->inputFader(0);
        QBENCHMARK {
            fader->setLocalValue(fader->getMax(), ParameterEnums::SPECIAL_SETTER::SETTER_USER);
            Snapshot::recallSnapshotAtPath(path, m_mixer.get());
        }
    }
};

QTEST_GUILESS_MAIN(bench_Shows)
#include "bench_shows.moc"
