#include "FolderRemover.h"
#include "TempFolder.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

int modeOf(const QString& path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString expectedPreferred(const TestHome& home)
{
    return home.path() + "/tmp/tessara-" + QString::number(::getuid());
}

} // namespace

class TestTempFolder : public QObject
{
    Q_OBJECT

private slots:
    void createsAPrivateFolder()
    {
        TestHome home;
        const QString path = TempFolder::path();
        QCOMPARE(path, expectedPreferred(home));
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(modeOf(path), 0700);
        QCOMPARE(TempFolder::path(), path);
        QCOMPARE(TempFolder::filePath("Show.zip"), path + "/Show.zip");
    }

    // One check for every caller: a name never reaches outside the folder.
    void filePathTakesOnlyPlainNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << "Show.zip" << true;
        QTest::newRow("dots inside") << "a..b.zip" << true;
        QTest::newRow("hidden") << ".cookie" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("climbing") << "../escape" << false;
        QTest::newRow("sub-folder") << "a/b" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("backslash") << "..\\escape" << false;
        QTest::newRow("nul") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << false;
    }
    void filePathTakesOnlyPlainNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        TestHome home;
        QCOMPARE(TempFolder::filePath(name), accepted ? TempFolder::path() + "/" + name : QString());
    }

    void recreatedWhenRemoved()
    {
        TestHome home;
        const QString path = TempFolder::path();
        QVERIFY(QDir(path).removeRecursively());
        QCOMPARE(TempFolder::path(), path);
        QVERIFY(QFileInfo(path).isDir());
    }

    void tightensAnOpenFolderOfOurs()
    {
        TestHome home;
        const QString path = expectedPreferred(home);
        QVERIFY(QDir().mkpath(path));
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0777) == 0);
        QCOMPARE(TempFolder::path(), path);
        QCOMPARE(modeOf(path), 0700);
    }

    void refusesWhatIsNotARealFolder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("symbolic link") << "link";
        QTest::newRow("plain file") << "file";
    }
    void refusesWhatIsNotARealFolder()
    {
        QFETCH(QString, kind);
        TestHome home;
        const QString planted = expectedPreferred(home);
        const QString elsewhere = home.path() + "/elsewhere";
        QVERIFY(QDir().mkpath(elsewhere));
        if (kind == "link")
            QVERIFY(QFile::link(elsewhere, planted));
        else {
            QFile file(planted);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is not private to this user"));
        const QString path = TempFolder::path();
        QVERIFY(!path.isEmpty());
        QVERIFY(path != planted);
        QVERIFY(path.startsWith(planted + "-"));
        QVERIFY(QFileInfo(path).isDir() && !QFileInfo(path).isSymLink());
        QCOMPARE(modeOf(path), 0700);
        QCOMPARE(TempFolder::path(), path); // the same fallback while it lasts
        QVERIFY(QDir(elsewhere).isEmpty());
    }

    // What an earlier run left goes at the next start; the firmware update's
    // state archive and MAC cookie stay for the restore that reads them, and
    // nothing a link points to is touched.
    void leftoversGoButTheFirmwareRestoreStays()
    {
        TestHome home;
        const QString path = TempFolder::path();
        const QString elsewhere = home.path() + "/elsewhere";
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(writeFile(elsewhere + "/keep.txt", "outside"));
        QVERIFY(QDir().mkpath(path + "/OrvDevice_tmp/shows/1"));
        QVERIFY(writeFile(path + "/OrvDevice_tmp/backup.orvbackup", QByteArray(1 << 20, 'x')));
        QVERIFY(writeFile(path + "/OrvDevice_tmp/shows/1/Show.dat", "show"));
        QVERIFY(QDir().mkpath(path + "/.import-a1b2c3/unpacked"));
        QVERIFY(QDir().mkpath(path + "/.leftover-d4e5f6/OrvDevice_tmp"));
        QVERIFY(writeFile(path + "/Show.zip", "zip"));
        QVERIFY(writeFile(path + "/q8Zk3mW0aPvT1sD.png", "picture"));
        QVERIFY(QFile::link(elsewhere, path + "/link"));
        QVERIFY(writeFile(path + "/current_state.bin", "state"));
        QVERIFY(writeFile(path + "/mac.cookie", "A1:B2:C3:D4:E5:F6"));

        TempFolder::removeLeftovers();
        QVERIFY(FolderRemover::waitUntilIdle(30000));
        QCOMPARE(QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 (QStringList { "current_state.bin", "mac.cookie" }));
        QCOMPARE(fileBytes(path + "/current_state.bin"), QByteArray("state"));
        QCOMPARE(fileBytes(path + "/mac.cookie"), QByteArray("A1:B2:C3:D4:E5:F6"));
        QCOMPARE(fileBytes(elsewhere + "/keep.txt"), QByteArray("outside"));
    }

    void sameFolderFromAnyThread()
    {
        TestHome home;
        QString fromWorker;
        QThread* worker = QThread::create([&fromWorker] { fromWorker = TempFolder::path(); });
        worker->start();
        QVERIFY(worker->wait(5000));
        delete worker;
        QCOMPARE(fromWorker, TempFolder::path());
    }
};

QTEST_GUILESS_MAIN(TestTempFolder)
#include "tst_tempfolder.moc"
