// Two starts on one library, through the program's own start-up: this test
// program, run as the program with "--copy NAME" (which, once its window is
// built and the test says so, duplicates the first show and names the copy
// NAME) or "--list"
// (which prints the shows the library lists and ends), in one home, as a
// user starts the program twice. A later start on a library that a running
// copy holds brings that copy forward and ends without touching the
// library, so every show made is listed after both have quit, whatever the
// library's lock file (one a run under sudo left, owned by root; a library
// folder that cannot be written); a copy that crashed holds nothing; a start
// made while the running copy quits waits for its end and opens its own
// window; a running copy that neither answers nor ends is said in a window.
//
// Run as root, the rows whose lock file the user cannot open run the
// program as another user (root opens any file), with setpriv.

#include "RendererChoice.h"
#include "Show.h"
#include "ShowDatabase.h"
#include "TessaraApplication.h"
#include "TestTimeout.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QSocketNotifier>
#include <QTimer>
#include <QtTest>

#include <QThread>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const copyArgument = "--copy";
const char* const listArgument = "--list";
// A copy whose quit lasts this many ms more, as one that waits for a slow
// mixer's answers does.
const char* const slowQuitVariable = "TESSARA_TEST_SLOW_QUIT_MS";

// Runs action once the window is built and the library lists a show.
void whenBuilt(QQuickWindow* window, std::function<void()> action)
{
    auto* poll = new QTimer(window);
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, window, [window, poll, action] {
        if (!window->property("everythingBuilt").toBool() || ShowDatabase::singleton()->getShowCount() == 0)
            return;
        poll->stop();
        poll->deleteLater();
        action();
    });
    poll->start();
}

// The program's start-up as main() runs it, then the role's work.
int startAsTheProgram(int argc, char** argv, const QString& role, const QString& name)
{
    TessaraApplication::prepare(argc, argv);
    TessaraApplication application(argc, argv);
    if (!application.start())
        return 0;
    const QList<QObject*> roots = application.engine()->rootObjects();
    auto* window = qobject_cast<QQuickWindow*>(roots.isEmpty() ? nullptr : roots.first());
    if (!window)
        return 3;
    const int slowQuitMs = qEnvironmentVariableIntValue(slowQuitVariable);
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [slowQuitMs] {
        std::printf("QUITTING\n");
        std::fflush(stdout);
        if (slowQuitMs > 0)
            QThread::msleep(ulong(slowQuitMs));
    });
    whenBuilt(window, [role, name] {
        ShowDatabase* library = ShowDatabase::singleton();
        if (role == QLatin1String(listArgument)) {
            for (int i = 0; i < library->getShowCount(); ++i)
                std::printf("SHOW %s\n", qUtf8Printable(library->showAtIndex(i)->getName()));
            std::fflush(stdout);
            QCoreApplication::exit(0);
            return;
        }
        std::printf("READY\n");
        std::fflush(stdout);
        // The show is made when the test says so (a line on standard input),
        // so that both copies may have read the library first.
        auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(input, &QSocketNotifier::activated, input, [input, name] {
            char line[16] = {};
            if (::read(STDIN_FILENO, line, sizeof(line) - 1) <= 0) {
                input->setEnabled(false);
                return;
            }
            ShowDatabase* library = ShowDatabase::singleton();
            // As the shows view's "Duplicate", then a rename of the copy.
            const int before = library->getShowCount();
            library->duplicateShow(library->showAtIndex(0));
            if (library->getShowCount() != before + 1) {
                QCoreApplication::exit(4);
                return;
            }
            library->showAtIndex(before)->setName(name);
            std::printf("MADE %s\n", qUtf8Printable(name));
            std::fflush(stdout);
        });
    });
    const int result = application.exec();
    application.shutdown();
    return result;
}

// The library's lock file as a row leaves it before the first start.
enum class LockFile { Plain, OwnedByRoot, FolderReadOnly };

} // namespace

Q_DECLARE_METATYPE(LockFile)

class TestOneCopy : public QObject
{
    Q_OBJECT

private:
    // A fresh home for each test and row.
    std::unique_ptr<QTemporaryDir> m_fresh;
    QTemporaryDir& home() const { return *m_fresh; }
    // The user the copies run as; 0: as this test.
    uid_t m_user = 0;
    gid_t m_group = 0;

    struct Copy {
        std::unique_ptr<QProcess> process;
        QByteArray output;
        QByteArray errors;
    };

    QString libraryFolder() const { return home().filePath(QStringLiteral("data/Tolvan/Tessara")); }
    QString showsFolder() const { return libraryFolder() + QStringLiteral("/showsVersionFive"); }

    void makeHome() const
    {
        const QDir root(home().path());
        for (const char* folder : { "config", "data", "cache", "runtime", "tmp" })
            root.mkpath(QLatin1String(folder));
        QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // From here on the copies run as another user, who owns the home.
    bool runAsAnotherUser()
    {
        const passwd* nobody = ::getpwnam("nobody");
        m_user = nobody ? nobody->pw_uid : 65534;
        m_group = nobody ? nobody->pw_gid : 65534;
        makeHome();
        QDir().mkpath(libraryFolder());
        const int owned = QProcess::execute(QStringLiteral("chown"),
                                            { QStringLiteral("-R"), QStringLiteral("%1:%2").arg(m_user).arg(m_group),
                                              home().path() });
        return owned == 0;
    }

    std::unique_ptr<Copy> start(const QStringList& arguments, const QStringList& variables = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QDir root(home().path());
        makeHome();
        environment.insert(QStringLiteral("HOME"), home().path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("runtime")));
        environment.insert(QStringLiteral("TMPDIR"), root.filePath(QStringLiteral("tmp")));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tessara.app.info=true;qt.qpa.*=false"));
        for (const QString& variable : variables)
            environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
        auto copy = std::make_unique<Copy>();
        copy->process.reset(new QProcess);
        copy->process->setProcessEnvironment(environment);
        Copy* raw = copy.get();
        connect(raw->process.get(), &QProcess::readyReadStandardOutput, this,
                [raw] { raw->output += raw->process->readAllStandardOutput(); });
        connect(raw->process.get(), &QProcess::readyReadStandardError, this,
                [raw] { raw->errors += raw->process->readAllStandardError(); });
        if (m_user == 0) {
            copy->process->start(QCoreApplication::applicationFilePath(), arguments);
        } else {
            // setpriv runs the program in its own process: the signals the
            // test sends reach the program.
            copy->process->start(QStringLiteral("setpriv"),
                                 QStringList { QStringLiteral("--reuid=%1").arg(m_user),
                                               QStringLiteral("--regid=%1").arg(m_group), QStringLiteral("--clear-groups"),
                                               QStringLiteral("--"), QCoreApplication::applicationFilePath() }
                                     + arguments);
        }
        return copy;
    }

    std::unique_ptr<Copy> makeShow(const QString& name, const QStringList& variables = {})
    {
        return start({ QString::fromLatin1(copyArgument), name }, variables);
    }

    static bool ended(const Copy& copy) { return copy.process->state() == QProcess::NotRunning; }

    // Quits a running copy as SIGTERM quits the program, and waits for its end.
    static void quit(Copy& copy)
    {
        if (!ended(copy))
            ::kill(pid_t(copy.process->processId()), SIGTERM);
        QVERIFY(QTest::qWaitFor([&copy] { return ended(copy); }, TestTimeout::bound()));
        copy.errors += copy.process->readAllStandardError();
        QVERIFY2(copy.process->exitStatus() == QProcess::NormalExit && copy.process->exitCode() == 0,
                 copy.errors.right(2000).constData());
    }

    // The shows a fresh start lists.
    QStringList listed()
    {
        const std::unique_ptr<Copy> list = start({ QString::fromLatin1(listArgument) });
        if (!QTest::qWaitFor([&list] { return ended(*list); }, TestTimeout::bound()))
            return { QStringLiteral("(the listing start did not end)") };
        list->output += list->process->readAllStandardOutput();
        QStringList shows;
        for (const QByteArray& line : list->output.split('\n')) {
            if (line.startsWith("SHOW "))
                shows << QString::fromUtf8(line.mid(5));
        }
        return shows;
    }

    // The library's numbered show folders on disk.
    QStringList showFoldersOnDisk() const
    {
        QStringList numbered;
        for (const QString& name : QDir(showsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool isNumber = false;
            name.toInt(&isNumber);
            if (isNumber)
                numbered << name;
        }
        return numbered;
    }

    // The library as the row leaves it before the first start.
    void prepareLibrary(LockFile lockFile)
    {
        if (lockFile == LockFile::Plain)
            return;
        QVERIFY2(runAsAnotherUser(), "the home could not be given to the other user");
        const QString lockPath = libraryFolder() + QStringLiteral("/.running-copy.lock");
        if (lockFile == LockFile::OwnedByRoot) {
            // As a run under sudo leaves it: root's, for root alone.
            const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
            QVERIFY(fd >= 0);
            ::fchmod(fd, 0600);
            ::close(fd);
            return;
        }
        // A library set up by an earlier start, then made read-only, with
        // no lock file in it.
        const QStringList shows = listed();
        QVERIFY2(!shows.isEmpty(), "the library was not set up");
        QVERIFY(QFile::remove(lockPath) || !QFile::exists(lockPath));
        QVERIFY(::chmod(QFile::encodeName(libraryFolder()).constData(), 0555) == 0);
    }

private slots:
    void init()
    {
        m_fresh.reset(new QTemporaryDir);
        m_user = 0;
        m_group = 0;
    }

    void secondStartBringsTheFirstForward_data()
    {
        QTest::addColumn<bool>("firstQuitsFirst");
        QTest::addColumn<LockFile>("lockFile");
        const struct {
            const char* name;
            LockFile lockFile;
        } libraries[] = {
            { "", LockFile::Plain },
            { "a lock file of root's, run as another user: ", LockFile::OwnedByRoot },
            { "a read-only library folder without a lock file: ", LockFile::FolderReadOnly },
        };
        for (const auto& library : libraries) {
            QTest::newRow(qPrintable(QString::fromLatin1(library.name) + QStringLiteral("the first copy quits first")))
                << true << library.lockFile;
            QTest::newRow(qPrintable(QString::fromLatin1(library.name) + QStringLiteral("the second start quits first")))
                << false << library.lockFile;
        }
    }

    void secondStartBringsTheFirstForward()
    {
        QFETCH(bool, firstQuitsFirst);
        QFETCH(LockFile, lockFile);
        QVERIFY(home().isValid());
        if (lockFile != LockFile::Plain && ::geteuid() != 0)
            QSKIP("A lock file that the user cannot open needs a second user: run as root, this test runs the "
                  "program as another user");
        prepareLibrary(lockFile);
        if (QTest::currentTestFailed())
            return;
        const std::unique_ptr<Copy> first = makeShow(QStringLiteral("From A"));
        QTRY_VERIFY_WITH_TIMEOUT(first->output.contains("READY") || ended(*first), TestTimeout::bound());
        QVERIFY2(!ended(*first), first->errors.right(2000).constData());
        const std::unique_ptr<Copy> second = makeShow(QStringLiteral("From B"));
        QTRY_VERIFY_WITH_TIMEOUT(second->output.contains("READY") || ended(*second), TestTimeout::bound());

        // Each running copy makes its show, the first one first.
        first->process->write("make\n");
        QTRY_VERIFY_WITH_TIMEOUT(first->output.contains("MADE From A"), TestTimeout::bound());
        if (!ended(*second)) {
            second->process->write("make\n");
            QTRY_VERIFY_WITH_TIMEOUT(second->output.contains("MADE From B") || ended(*second), TestTimeout::bound());
        }

        if (firstQuitsFirst)
            quit(*first);
        quit(*second);
        if (!firstQuitsFirst)
            quit(*first);

        // Every show made is listed, and no folder is left that no list shows.
        const QStringList shows = listed();
        QVERIFY2(shows.contains(QStringLiteral("From A")), qPrintable(shows.join(QStringLiteral(", "))));
        QVERIFY2(showFoldersOnDisk().size() == shows.size(),
                 qPrintable(showFoldersOnDisk().join(QLatin1Char(',')) + QStringLiteral(" / ") + shows.join(QLatin1Char(','))));

        // The second start made nothing: it brought the first forward and ended.
        QVERIFY2(!second->output.contains("MADE"), second->output.constData());
        QVERIFY2(second->errors.contains("Tessara is already running."), second->errors.right(2000).constData());
        QVERIFY2(first->errors.contains("Another start on this library: bringing the window to the front"),
                 first->errors.right(2000).constData());
        QVERIFY(!shows.contains(QStringLiteral("From B")));
    }

    // A copy that ended without its orderly quit keeps no one out.
    void aCrashedCopyHoldsNothing()
    {
        QVERIFY(home().isValid());
        const std::unique_ptr<Copy> crashed = makeShow(QStringLiteral("Before The Crash"));
        QTRY_VERIFY_WITH_TIMEOUT(crashed->output.contains("READY") || ended(*crashed), TestTimeout::bound());
        crashed->process->write("make\n");
        QTRY_VERIFY_WITH_TIMEOUT(crashed->output.contains("MADE") || ended(*crashed), TestTimeout::bound());
        QVERIFY2(!ended(*crashed), crashed->errors.right(2000).constData());
        crashed->process->kill();
        QVERIFY(QTest::qWaitFor([&crashed] { return ended(*crashed); }, TestTimeout::bound()));

        const std::unique_ptr<Copy> next = makeShow(QStringLiteral("After The Crash"));
        QTRY_VERIFY_WITH_TIMEOUT(next->output.contains("READY") || ended(*next), TestTimeout::bound());
        next->process->write("make\n");
        QTRY_VERIFY_WITH_TIMEOUT(next->output.contains("MADE") || ended(*next), TestTimeout::bound());
        QVERIFY2(!ended(*next), next->errors.right(2000).constData());
        quit(*next);

        const QStringList shows = listed();
        QVERIFY2(shows.contains(QStringLiteral("Before The Crash")) && shows.contains(QStringLiteral("After The Crash")),
                 qPrintable(shows.join(QStringLiteral(", "))));
    }

    // A start 0.3 s after the running copy's quit began (a quit that waits
    // for a slow mixer lasts seconds) waits for its end, then runs in full.
    void aStartDuringTheQuitWaitsForItsEnd()
    {
        QVERIFY(home().isValid());
        const std::unique_ptr<Copy> first =
            makeShow(QStringLiteral("From A"), { QStringLiteral("%1=2000").arg(QLatin1String(slowQuitVariable)) });
        QTRY_VERIFY_WITH_TIMEOUT(first->output.contains("READY") || ended(*first), TestTimeout::bound());
        first->process->write("make\n");
        QTRY_VERIFY_WITH_TIMEOUT(first->output.contains("MADE From A") || ended(*first), TestTimeout::bound());
        QVERIFY2(!ended(*first), first->errors.right(2000).constData());

        ::kill(pid_t(first->process->processId()), SIGTERM);
        QTRY_VERIFY_WITH_TIMEOUT(first->output.contains("QUITTING") || ended(*first), TestTimeout::bound());
        QVERIFY2(!ended(*first), "the first copy's quit was over before the second start");
        // The scenario's own delay, not a wait for a state.
        QTest::qWait(300);
        const std::unique_ptr<Copy> second = makeShow(QStringLiteral("From B"));
        QTRY_VERIFY_WITH_TIMEOUT(second->output.contains("READY") || ended(*second), TestTimeout::bound());
        QVERIFY2(!ended(*second), second->errors.right(2000).constData());
        QVERIFY2(!second->errors.contains("Tessara is already running."), second->errors.right(2000).constData());
        // Its window came once the first copy had ended.
        QVERIFY(ended(*first));
        quit(*first);
        second->process->write("make\n");
        QTRY_VERIFY_WITH_TIMEOUT(second->output.contains("MADE From B") || ended(*second), TestTimeout::bound());
        quit(*second);

        const QStringList shows = listed();
        QVERIFY2(shows.contains(QStringLiteral("From A")) && shows.contains(QStringLiteral("From B")),
                 qPrintable(shows.join(QStringLiteral(", "))));
        QVERIFY2(showFoldersOnDisk().size() == shows.size(),
                 qPrintable(showFoldersOnDisk().join(QLatin1Char(',')) + QStringLiteral(" / ") + shows.join(QLatin1Char(','))));
    }

    // A running copy that neither answers nor ends (stopped here) keeps the
    // later start out, and the later start says so in a window.
    void aCopyThatNeitherAnswersNorEndsIsSaid()
    {
        QVERIFY(home().isValid());
        const std::unique_ptr<Copy> first = makeShow(QStringLiteral("From A"));
        QTRY_VERIFY_WITH_TIMEOUT(first->output.contains("READY") || ended(*first), TestTimeout::bound());
        QVERIFY2(!ended(*first), first->errors.right(2000).constData());
        const pid_t firstId = pid_t(first->process->processId());
        ::kill(firstId, SIGSTOP);
        const std::unique_ptr<Copy> second = makeShow(QStringLiteral("From B"));
        QTRY_VERIFY_WITH_TIMEOUT(second->errors.contains("Tessara is already running and does not answer.") || ended(*second),
                                 TestTimeout::bound());
        QVERIFY2(second->errors.contains("Tessara is already running and does not answer."),
                 second->errors.right(2000).constData());
        // The window that says so stays until it is dismissed.
        QVERIFY(!ended(*second));
        QVERIFY(!second->output.contains("READY"));
        second->process->kill();
        QVERIFY(QTest::qWaitFor([&second] { return ended(*second); }, TestTimeout::bound()));
        ::kill(firstId, SIGCONT);
        quit(*first);
    }
};


int main(int argc, char** argv)
{
    if (RendererChoice::isProbeRequest(argc, argv))
        return RendererChoice::answerProbe(argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], copyArgument) == 0 || qstrcmp(argv[i], listArgument) == 0) {
            const QString role = QString::fromLatin1(argv[i]);
            const QString name = i + 1 < argc ? QString::fromUtf8(argv[i + 1]) : QString();
            return startAsTheProgram(argc, argv, role, name);
        }
    }
    QGuiApplication application(argc, argv);
    TestOneCopy test;
    return QTest::qExec(&test, argc, argv);
}

#include "gui_onecopy.moc"
