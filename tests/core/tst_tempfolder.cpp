/*
 * Tests where TempFolder puts a program's temporary files, who may read them and what is cleared
 * away at a later start. Each test sets up a TestHome first, asks TempFolder for its paths, and
 * then judges the result on disk by modes, listings and contents. Clean-up tests call
 * removeLeftovers and wait for FolderRemover before looking. The test of two running copies starts
 * this same executable again with "--copy"; main then runs runCopy instead of the tests, and the
 * two processes talk through the child's standard output and input.
 */
#include "FolderRemover.h"
#include "TempFolder.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Uses lstat, so a symbolic link yields its own mode and not its target's. The mask drops the file
// type bits and keeps the permissions with set-id and sticky bits, so a plain private folder
// compares equal to 0700. A failed call gives -1, which no real mode equals.
int modeOf(const QString& path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

// Replaces an existing file; the parent folder must already exist, as open does not create it. A
// short write counts as failure.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty, so comparing with non-empty bytes also proves that
// the file is there.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// For user id 1000 this is tmp/tessara-1000 under the test home. Tests use it to put something at
// that place before TempFolder first looks there.
QString expectedPreferred(const TestHome& home)
{
    return home.path() + "/tmp/tessara-" + QString::number(::getuid());
}

} // namespace

class TestTempFolder : public QObject
{
    Q_OBJECT

private slots:
    // The per-user folder holds this copy's own folder, locked while the copy
    // runs; what outlives the copy is named in the per-user folder.
    void createsAPrivateFolder()
    {
        TestHome home;
        const QString shared = TempFolder::sharedPath();
        QCOMPARE(shared, expectedPreferred(home));
        QCOMPARE(modeOf(shared), 0700);
        const QString path = TempFolder::path();
        QCOMPARE(QFileInfo(path).absolutePath(), shared);
        QVERIFY(QFileInfo(path).fileName().startsWith("run-"));
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(modeOf(path), 0700);
        QVERIFY(TempFolder::isHeldByRunningCopy(path));
        QCOMPARE(TempFolder::path(), path);
        // Ordinary names land in this copy's folder; the two names below land one level up, where
        // they outlast the copy.
        QCOMPARE(TempFolder::filePath("Show.zip"), path + "/Show.zip");
        QCOMPARE(TempFolder::filePath("Notes.txt"), path + "/Notes.txt");
        QCOMPARE(TempFolder::filePath("current_state.bin"), shared + "/current_state.bin");
        QCOMPARE(TempFolder::filePath("mac.cookie"), shared + "/mac.cookie");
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
        // On Unix a backslash is an ordinary file name character, yet the name is expected to be
        // refused all the same.
        QTest::newRow("backslash") << "..\\escape" << false;
        // Joined from pieces because a plain C string would end at the NUL. System calls would
        // likewise cut such a name short, to "a".
        QTest::newRow("nul") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << false;
    }
    void filePathTakesOnlyPlainNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        TestHome home;
        // A refused name gives an empty string, so a caller can tell it from a path.
        QCOMPARE(TempFolder::filePath(name), accepted ? TempFolder::path() + "/" + name : QString());
    }

    void recreatedWhenRemoved_data()
    {
        QTest::addColumn<bool>("whole");
        QTest::newRow("this copy's folder") << false;
        QTest::newRow("the per-user folder") << true;
    }
    void recreatedWhenRemoved()
    {
        QFETCH(bool, whole);
        TestHome home;
        const QString path = TempFolder::path();
        // The first row removes only the run folder and leaves its lock file beside it; the second
        // takes the lock file away too.
        QVERIFY(QDir(whole ? TempFolder::sharedPath() : path).removeRecursively());
        // The name must not change, so that paths handed out before the removal are good again.
        QCOMPARE(TempFolder::path(), path);
        QVERIFY(QFileInfo(path).isDir());
        // Still this copy's, for any later start to see.
        QVERIFY(TempFolder::isHeldByRunningCopy(path));
    }

    void tightensAnOpenFolderOfOurs()
    {
        TestHome home;
        const QString path = expectedPreferred(home);
        QVERIFY(QDir().mkpath(path));
        // The mode is set explicitly because what mkpath creates depends on the process's umask.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0777) == 0);
        QCOMPARE(TempFolder::sharedPath(), path);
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
        // The preferred name is occupied before the first sharedPath call, once by a link to a
        // real folder and once by a file, so that TempFolder has to fall back to another name.
        const QString planted = expectedPreferred(home);
        const QString elsewhere = home.path() + "/elsewhere";
        QVERIFY(QDir().mkpath(elsewhere));
        if (kind == "link")
            QVERIFY(QFile::link(elsewhere, planted));
        else {
            QFile file(planted);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }

        // Must come before the call that warns. It also makes the warning compulsory: the test
        // fails if no matching message arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is not private to this user"));
        const QString path = TempFolder::sharedPath();
        QVERIFY(!path.isEmpty());
        QVERIFY(path != planted);
        QVERIFY(path.startsWith(planted + "-"));
        // isDir follows links, so a link to a folder would pass without the second check.
        QVERIFY(QFileInfo(path).isDir() && !QFileInfo(path).isSymLink());
        QCOMPARE(modeOf(path), 0700);
        QCOMPARE(TempFolder::sharedPath(), path); // the same fallback while it lasts
        QVERIFY(TempFolder::path().startsWith(path + "/"));
        // Nothing may have been created through the planted link.
        QVERIFY(QDir(elsewhere).isEmpty());
    }

    // What copies that ended left goes at the next start (their folders,
    // with or without their lock file, and what an older layout left
    // directly in the per-user folder); the firmware update's state archive
    // and MAC cookie stay for the restore that reads them, this copy's own
    // work stays, and nothing a link points to is touched.
    void leftoversGoButTheFirmwareRestoreStays()
    {
        TestHome home;
        const QString shared = TempFolder::sharedPath();
        // Asked for before the clean-up, so this copy's folder and lock file already exist when
        // removeLeftovers runs.
        const QString own = TempFolder::path();
        const QString elsewhere = home.path() + "/elsewhere";
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(writeFile(elsewhere + "/keep.txt", "outside"));
        QVERIFY(QDir().mkpath(shared + "/run-ended/OrvDevice_tmp/shows/1"));
        QVERIFY(writeFile(shared + "/run-ended/OrvDevice_tmp/backup.orvbackup", QByteArray(1 << 20, 'x')));
        QVERIFY(writeFile(shared + "/run-ended/OrvDevice_tmp/shows/1/Show.dat", "show"));
        QVERIFY(writeFile(shared + "/run-ended.lock", ""));
        QVERIFY(QDir().mkpath(shared + "/run-nolock/.import-a1b2c3/unpacked"));
        QVERIFY(writeFile(shared + "/run-gone.lock", ""));
        QVERIFY(QDir().mkpath(shared + "/OrvDevice_tmp/shows/1"));
        QVERIFY(QDir().mkpath(shared + "/.leftover-d4e5f6/OrvDevice_tmp"));
        QVERIFY(writeFile(shared + "/.new-x1y2z3", ""));
        QVERIFY(writeFile(shared + "/Show.zip", "zip"));
        QVERIFY(writeFile(shared + "/q8Zk3mW0aPvT1sD.png", "picture"));
        QVERIFY(QFile::link(elsewhere, shared + "/link"));
        QVERIFY(QFile::link(elsewhere, shared + "/run-link"));
        QVERIFY(writeFile(shared + "/current_state.bin", "state"));
        QVERIFY(writeFile(shared + "/mac.cookie", "A1:B2:C3:D4:E5:F6"));
        QVERIFY(QDir().mkpath(own + "/OrvDevice_tmp"));
        QVERIFY(writeFile(own + "/OrvDevice_tmp/export.orvshow", "mine"));

        TempFolder::removeLeftovers();
        // Waiting first keeps a deletion still under way from being taken for something that was
        // kept.
        QVERIFY(FolderRemover::waitUntilIdle(30000));
        const QString ownName = QFileInfo(own).fileName();
        // Hidden is needed to see names such as ".new-x1y2z3". The list comes sorted by name, so
        // the run folder precedes its own ".lock" file.
        QCOMPARE(QDir(shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 (QStringList { "current_state.bin", "mac.cookie", ownName, ownName + ".lock" }));
        QCOMPARE(fileBytes(shared + "/current_state.bin"), QByteArray("state"));
        QCOMPARE(fileBytes(shared + "/mac.cookie"), QByteArray("A1:B2:C3:D4:E5:F6"));
        QCOMPARE(fileBytes(own + "/OrvDevice_tmp/export.orvshow"), QByteArray("mine"));
        QCOMPARE(QDir(own).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList { "OrvDevice_tmp" });
        // Both links led here; removing them must not have reached the file behind them.
        QCOMPARE(fileBytes(elsewhere + "/keep.txt"), QByteArray("outside"));
    }

    // A second start while a copy runs removes nothing of that copy's work
    // (an export not yet placed, a transfer, a show being unpacked); once
    // that copy has ended, killed or quit, the next start removes its
    // folder. Both copies are processes of their own.
    void aRunningCopysWorkStays_data()
    {
        QTest::addColumn<bool>("killed");
        QTest::newRow("killed") << true;
        QTest::newRow("quit") << false;
    }
    void aRunningCopysWorkStays()
    {
        QFETCH(bool, killed);
        TestHome home;
        // Declared after the home, so on an early return the child is ended before the home is
        // destroyed.
        QProcess first;
        // Only errors are passed through; standard output stays readable here for the "ready"
        // line.
        first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        first.start(QCoreApplication::applicationFilePath(), { "--copy" });
        QVERIFY(first.waitForStarted(10000));
        QByteArray said;
        // A pipe may deliver the line in pieces, so reading goes on until the newline. A child
        // that fails early closes its output and ends the wait with a failure.
        while (!said.endsWith('\n')) {
            QVERIFY2(first.waitForReadyRead(30000), "the first copy did not start");
            said += first.readAllStandardOutput();
        }
        QVERIFY(said.startsWith("ready "));
        // Skips the six characters of "ready " and trims the newline, leaving the child's folder
        // path.
        const QString theirs = QString::fromUtf8(said.mid(6).trimmed());
        // Must match the names runCopy writes. Each file holds its own name as content, which the
        // check after the clean-up relies on.
        const QStringList work = { "OrvDevice_tmp/backup.orvbackup", "OrvDevice_tmp/shows/1/Show.dat", "Show.zip",
                                   "Songs.dat", ".import-q1w2e3/unpacked/meta_descr" };
        for (const QString& name : work)
            QVERIFY2(QFileInfo(theirs + "/" + name).isFile(), qPrintable(name));

        // This process starts as the second copy.
        const QString mine = TempFolder::path();
        QVERIFY(mine != theirs);
        QCOMPARE(QFileInfo(mine).absolutePath(), QFileInfo(theirs).absolutePath());
        QVERIFY(TempFolder::isHeldByRunningCopy(theirs));
        TempFolder::removeLeftovers();
        QVERIFY(FolderRemover::waitUntilIdle(30000));
        for (const QString& name : work)
            QCOMPARE(fileBytes(theirs + "/" + name), name.toUtf8());
        QVERIFY(QFileInfo::exists(theirs + ".lock"));

        // Killing gives the child no chance to tidy up, while closing its input lets runCopy
        // return normally. Its folder must count as abandoned either way.
        if (killed)
            first.kill();
        else
            first.closeWriteChannel();
        // The child must be gone before its folder is asked about, or it could still count as
        // held.
        QVERIFY(first.waitForFinished(30000));
        QCOMPARE(first.exitStatus(), killed ? QProcess::CrashExit : QProcess::NormalExit);
        QVERIFY(!TempFolder::isHeldByRunningCopy(theirs));
        TempFolder::removeLeftovers();
        QVERIFY(FolderRemover::waitUntilIdle(30000));
        QVERIFY(!QFileInfo::exists(theirs));
        QVERIFY(!QFileInfo::exists(theirs + ".lock"));
        QVERIFY(QFileInfo(mine).isDir());
    }

    void sameFolderFromAnyThread()
    {
        TestHome home;
        QString fromWorker;
        // The worker asks first in this home, so the folder is created off the main thread. The
        // captured string is read only after wait has returned, and the thread is deleted only
        // once finished.
        QThread* worker = QThread::create([&fromWorker] { fromWorker = TempFolder::path(); });
        worker->start();
        QVERIFY(worker->wait(5000));
        delete worker;
        QCOMPARE(fromWorker, TempFolder::path());
    }
};

namespace {

// A copy of the program with work in its folder, running until its input
// closes.
int runCopy(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = TempFolder::path();
    for (const QString& name : { QStringLiteral("OrvDevice_tmp/backup.orvbackup"),
                                 QStringLiteral("OrvDevice_tmp/shows/1/Show.dat"), QStringLiteral("Show.zip"),
                                 QStringLiteral("Songs.dat"), QStringLiteral(".import-q1w2e3/unpacked/meta_descr") }) {
        const QString path = folder + "/" + name;
        // Work must be complete before "ready" is printed, since the parent checks the files as
        // soon as it has read that line.
        if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !writeFile(path, name.toUtf8()))
            return 1;
    }
    std::printf("ready %s\n", qPrintable(folder));
    // Output to a pipe is buffered in blocks; without the flush the parent would wait for the line
    // while this process waits for its input to close.
    std::fflush(stdout);
    // Input is discarded; only its end matters, which also comes if the parent dies.
    while (std::getchar() != EOF) {
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Decided before the application object is made, because runCopy creates its own and a process
    // may have only one at a time.
    if (argc >= 2 && qstrcmp(argv[1], "--copy") == 0)
        return runCopy(argc, argv);
    QCoreApplication app(argc, argv);
    TestTempFolder test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_tempfolder.moc"
