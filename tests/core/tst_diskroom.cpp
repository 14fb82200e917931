// Whether a folder takes files, and a save file committed only when the
// disk took it whole, on a small file system of the test's own that is
// full, read-only or has room. Needs root (a tmpfs in a private mount
// namespace); skipped otherwise.

#include "DiskRoom.h"

#include "PrivateMounts.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// Entered before any thread exists.
const QString mountTrouble = TestMounts::enterPrivateMounts();

enum class State { Room, Full, ReadOnly };

} // namespace

Q_DECLARE_METATYPE(State)

class TestDiskRoom : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_mount;

    // A fresh 1 MiB file system with an older file in it, then left as
    // the row says.
    bool prepare(State state, const QByteArray& older)
    {
        const QByteArray path = QFile::encodeName(m_mount);
        ::umount2(path.constData(), MNT_DETACH);
        if (::mount("tmpfs", path.constData(), "tmpfs", 0, "size=1m") != 0)
            return false;
        QFile file(m_mount + QStringLiteral("/Show.dat"));
        if (!file.open(QIODevice::WriteOnly) || file.write(older) != older.size())
            return false;
        file.close();
        if (state == State::ReadOnly)
            return ::mount("tmpfs", path.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m") == 0;
        if (state == State::Full) {
            QFile filler(m_mount + QStringLiteral("/filler"));
            if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                return false;
            const QByteArray chunk(4096, 'f');
            while (filler.write(chunk) == chunk.size()) {
            }
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        if (!mountTrouble.isEmpty())
            QSKIP(qPrintable(mountTrouble));
        QVERIFY(m_dir.isValid());
        m_mount = m_dir.filePath(QStringLiteral("disk"));
        QVERIFY(QDir().mkpath(m_mount));
    }

    void cleanupTestCase()
    {
        if (mountTrouble.isEmpty())
            ::umount2(QFile::encodeName(m_mount).constData(), MNT_DETACH);
    }

    // A replaced file is written through a save file, small enough to stay
    // in its buffer until the commit.
    void commitWhole_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<bool>("takes");
        QTest::newRow("room") << State::Room << true;
        QTest::newRow("full") << State::Full << false;
        QTest::newRow("read-only") << State::ReadOnly << false;
    }
    void commitWhole()
    {
        QFETCH(State, state);
        QFETCH(bool, takes);
        const QByteArray older("older show");
        const QByteArray newer(900, 'n');
        QVERIFY(prepare(state, older));
        QCOMPARE(DiskRoom::takes(m_mount), takes);
        QSaveFile file(m_mount + QStringLiteral("/Show.dat"));
        if (file.open(QIODevice::WriteOnly)) {
            QCOMPARE(file.write(newer), qint64(newer.size()));  // buffered: no error yet
            QCOMPARE(DiskRoom::commit(file), takes);
        } else {
            QVERIFY(!takes);
        }
        QFile written(m_mount + QStringLiteral("/Show.dat"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), takes ? newer : older);
    }

    // A copy says whether the folder refused it from the failed write
    // itself: full (at the open, or part way through a large file, which
    // the disk cuts short without an error on the file), read-only; a
    // source that cannot be read, or a folder that is not there, is no
    // refusal. A failed copy leaves the earlier file.
    void copyFileSaysWhetherTheFolderRefused_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("from");  // "" the file of the row's bytes
        QTest::addColumn<QString>("to");    // below the file system
        QTest::addColumn<bool>("copied");
        QTest::addColumn<bool>("refused");
        QTest::newRow("room") << State::Room << 3000 << QString() << "/Show.dat" << true << false;
        QTest::newRow("full") << State::Full << 3000 << QString() << "/Show.dat" << false << true;
        QTest::newRow("read-only") << State::ReadOnly << 3000 << QString() << "/Show.dat" << false << true;
        QTest::newRow("cut short") << State::Room << 3 << QString() << "/Show.dat" << false << true;
        QTest::newRow("no source, full") << State::Full << 0 << "/missing" << "/Show.dat" << false << false;
        QTest::newRow("no folder") << State::Room << 3000 << QString() << "/gone/Show.dat" << false << false;
    }
    void copyFileSaysWhetherTheFolderRefused()
    {
        QFETCH(State, state);
        QFETCH(int, bytes);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, copied);
        QFETCH(bool, refused);
        const QByteArray older("older show");
        QVERIFY(prepare(state, older));
        // "cut short": megabytes, in chunks, past the room of the file system.
        const QByteArray content(bytes < 100 ? bytes << 20 : bytes, 'c');
        QTemporaryDir outside;
        QVERIFY(outside.isValid());
        const QString source = from.isEmpty() ? outside.filePath(QStringLiteral("source")) : outside.path() + from;
        if (from.isEmpty()) {
            QFile file(source);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        }
        bool folderRefused = false;
        QCOMPARE(DiskRoom::copyFile(source, m_mount + to, &folderRefused), copied);
        QCOMPARE(folderRefused, refused);
        QFile written(m_mount + QStringLiteral("/Show.dat"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), copied ? content : older);
    }

    // Room for a small file is not room for a large one.
    void takesBytes()
    {
        QVERIFY(prepare(State::Room, QByteArray("x")));
        QVERIFY(DiskRoom::takes(m_mount, 64 * 1024));
        QVERIFY(!DiskRoom::takes(m_mount, 2 * 1024 * 1024));
        QVERIFY(!DiskRoom::takes(m_mount + QStringLiteral("/missing")));
    }
};

QTEST_GUILESS_MAIN(TestDiskRoom)
#include "tst_diskroom.moc"
