// Two starts on one library, through the program's own start-up: this test
// program, run as the program with "--copy NAME" (which, once its window is
// built and the test says so, duplicates the first show and names the copy
// NAME) or "--list"
// (which prints the shows the library lists and ends), in one home, as a
// user starts the program twice. A later start on a library that a running
// copy holds brings that copy forward and ends without touching the
// library, so every show made is listed after both have quit, whatever the
// library's lock file (one a run under sudo left, owned by root; a library
// folder that cannot be written); a start that reaches the library by
// another path (a symlink, a bind mount) brings the running copy forward,
// and one that cannot reach it (another runtime folder, another user) is
// told at once that the library is in use; a copy that crashed holds
// nothing; a start made while the running copy quits waits for its end and
// opens its own window; a running copy that neither answers nor ends is
// said in a window, within 10 s; a symlink on the way to the library pointed
// elsewhere while a copy runs changes nothing for that copy.
//
// Run as root, the rows whose lock file the user cannot open run the
// program as another user (root opens any file), with setpriv; the rows of
// a bind mount or another user need root and skip without it.

#include "RendererChoice.h"
#include "Show.h"
#include "ShowDatabase.h"
#include "TessaraApplication.h"
#include "TestTimeout.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QSocketNotifier>
#include <QTimer>
#include <QtTest>

#include <QThread>

#include <utility>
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
// A copy whose quit lasts until this file exists, as one that waits for a
// slow mixer's answers does.
const char* const quitHeldUntilVariable = "TESSARA_TEST_QUIT_HELD_UNTIL";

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
    const QString quitHeldUntil = qEnvironmentVariable(quitHeldUntilVariable);
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [quitHeldUntil] {
        std::printf("QUITTING\n");
        std::fflush(stdout);
        // Bounded, should the test be gone.
        const QDeadlineTimer bound(2 * TestTimeout::bound());
        while (!quitHeldUntil.isEmpty() && !QFile::exists(quitHeldUntil) && !bound.hasExpired())
            QThread::msleep(20);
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

// How a later start reaches the library the running copy holds.
enum class Route { SamePath, Symlink, BindMount, OtherRuntimeFolder, OtherUser };

// What the later start says on its standard error.
const char* const broughtForwardLine = "Tessara is already running.";
const char* const inUseLine = "Tessara is already running on this library in another session.";
const char* const noAnswerLine = "Tessara is already running and does not answer.";
// Within what the README promises a start that finds the running copy
// neither answering nor ending says so, and what a start takes on the way
// before its wait begins.
constexpr qint64 promisedMs = 10000;
constexpr qint64 startUpMarginMs = 2500;
// What it logs when it waits for the running copy's end.
const char* const waitingLine = "A running copy holds this library and does not answer; waiting up to";

} // namespace

Q_DECLARE_METATYPE(LockFile)
Q_DECLARE_METATYPE(Route)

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
    // A bind mount a row made, unmounted after it.
    QString m_mounted;

    struct Copy {
        std::unique_ptr<QProcess> process;
        QByteArray output;
        QByteArray errors;
    };

    // The library of a data folder of the home (the data folder by default).
    QString libraryFolder(const QString& data = QStringLiteral("data")) const
    {
        return home().filePath(data + QStringLiteral("/Tolvan/Tessara"));
    }
    QString showsFolder(const QString& data = QStringLiteral("data")) const
    {
        return libraryFolder(data) + QStringLiteral("/showsVersionFive");
    }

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
        m_user = nobody().first;
        m_group = nobody().second;
        makeHome();
        QDir().mkpath(libraryFolder());
        const int owned = QProcess::execute(QStringLiteral("chown"),
                                            { QStringLiteral("-R"), QStringLiteral("%1:%2").arg(m_user).arg(m_group),
                                              home().path() });
        return owned == 0;
    }

    // The user nobody.
    static std::pair<uid_t, gid_t> nobody()
    {
        const passwd* entry = ::getpwnam("nobody");
        return { entry ? entry->pw_uid : 65534, entry ? entry->pw_gid : 65534 };
    }

    std::unique_ptr<Copy> start(const QStringList& arguments, const QStringList& variables = {}, bool asNobody = false)
    {
        const uid_t user = asNobody ? nobody().first : m_user;
        const gid_t group = asNobody ? nobody().second : m_group;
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
        if (user == 0) {
            copy->process->start(QCoreApplication::applicationFilePath(), arguments);
        } else {
            // setpriv runs the program in its own process: the signals the
            // test sends reach the program.
            copy->process->start(QStringLiteral("setpriv"),
                                 QStringList { QStringLiteral("--reuid=%1").arg(user),
                                               QStringLiteral("--regid=%1").arg(group), QStringLiteral("--clear-groups"),
                                               QStringLiteral("--"), QCoreApplication::applicationFilePath() }
                                     + arguments);
        }
        return copy;
    }

    std::unique_ptr<Copy> makeShow(const QString& name, const QStringList& variables = {}, bool asNobody = false)
    {
        return start({ QString::fromLatin1(copyArgument), name }, variables, asNobody);
    }

    // A folder of the home made for the user the copies run as (or for
    // nobody), private as a runtime folder must be.
    QString ownFolder(const QString& name, bool forNobody = false) const
    {
        const QString path = home().filePath(name);
        QDir().mkpath(path);
        ::chmod(QFile::encodeName(path).constData(), 0700);
        const uid_t user = forNobody ? nobody().first : m_user;
        const gid_t group = forNobody ? nobody().second : m_group;
        if (user != ::geteuid() && ::chown(QFile::encodeName(path).constData(), user, group) != 0)
            return QString();
        return path;
    }

    // Sets up the route to the library (the data folder of the home) and
    // gives the variables of a start that takes it; an empty list skips or
    // fails the row, as said.
    QStringList takeRoute(Route route)
    {
        const QString data = home().filePath(QStringLiteral("data"));
        switch (route) {
        case Route::SamePath:
            return { QStringLiteral("TESSARA_TEST_ROUTE=same") };
        case Route::Symlink: {
            const QString link = home().filePath(QStringLiteral("data-link"));
            if (!QFile::link(data, link)) {
                QTest::qFail("the symlink could not be made", __FILE__, __LINE__);
                return {};
            }
            return { QStringLiteral("XDG_DATA_HOME=") + link };
        }
        case Route::BindMount: {
            if (::geteuid() != 0) {
                QTest::qSkip("A bind mount needs root", __FILE__, __LINE__);
                return {};
            }
            const QString mounted = home().filePath(QStringLiteral("data-bound"));
            QDir().mkpath(mounted);
            if (QProcess::execute(QStringLiteral("mount"), { QStringLiteral("--bind"), data, mounted }) != 0) {
                QTest::qSkip("mount --bind is not allowed here", __FILE__, __LINE__);
                return {};
            }
            m_mounted = mounted;
            return { QStringLiteral("XDG_DATA_HOME=") + mounted };
        }
        case Route::OtherRuntimeFolder: {
            const QString runtime = ownFolder(QStringLiteral("runtime-elsewhere"));
            if (runtime.isEmpty())
                QTest::qFail("the other runtime folder could not be made", __FILE__, __LINE__);
            return { QStringLiteral("XDG_RUNTIME_DIR=") + runtime };
        }
        case Route::OtherUser: {
            if (::geteuid() != 0) {
                QTest::qSkip("Another user's start needs root: run as root, this test runs it as nobody", __FILE__,
                             __LINE__);
                return {};
            }
            // Everything of the other user's but the library: its home,
            // settings and runtime folder; the way to the library open to it.
            QStringList variables;
            for (const char* name : { "HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "TMPDIR" }) {
                const QString folder = ownFolder(QStringLiteral("nobody-") + QLatin1String(name), true);
                if (folder.isEmpty()) {
                    QTest::qFail("the other user's folders could not be made", __FILE__, __LINE__);
                    return {};
                }
                variables << QLatin1String(name) + QLatin1Char('=') + folder;
            }
            for (QString folder = libraryFolder(); folder.startsWith(home().path()); folder = QFileInfo(folder).path())
                ::chmod(QFile::encodeName(folder).constData(), 0755);
            return variables;
        }
        }
        return {};
    }

    // The first copy of a row, up and holding the library.
    std::unique_ptr<Copy> startFirst()
    {
        std::unique_ptr<Copy> first = makeShow(QStringLiteral("From A"));
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT(first->output.contains("READY") || ended(*first), TestTimeout::bound());
            QVERIFY2(!ended(*first), first->errors.right(2000).constData());
        }();
        return first;
    }

    // A later start by the route, once it has said what it came to (or
    // opened its window, or ended).
    std::unique_ptr<Copy> startLater(Route route, const QStringList& variables)
    {
        std::unique_ptr<Copy> later = makeShow(QStringLiteral("From B"), variables, route == Route::OtherUser);
        const auto said = [&later] {
            return later->errors.contains(broughtForwardLine) || later->errors.contains(inUseLine)
                   || later->errors.contains(noAnswerLine) || later->output.contains("READY") || ended(*later);
        };
        [&] { QTRY_VERIFY_WITH_TIMEOUT(said(), TestTimeout::bound()); }();
        return later;
    }

    // A row's first copy up and holding the library (its folder read-only
    // when asked), then a later start by the route, once it has said what
    // it came to. False when the row was skipped or failed on the way.
    bool startFirstAndLater(Route route, bool readOnly, std::unique_ptr<Copy>* first, std::unique_ptr<Copy>* later)
    {
        if (!home().isValid()) {
            QTest::qFail("no home", __FILE__, __LINE__);
            return false;
        }
        if (readOnly && ::geteuid() != 0) {
            QTest::qSkip("A library folder that the user cannot write needs a second user: run as root, this test "
                         "runs the program as another user",
                         __FILE__, __LINE__);
            return false;
        }
        if (readOnly)
            prepareLibrary(LockFile::FolderReadOnly);
        if (QTest::currentTestFailed())
            return false;
        *first = startFirst();
        if (QTest::currentTestFailed())
            return false;
        const QStringList variables = takeRoute(route);
        if (variables.isEmpty())
            return false;
        *later = startLater(route, variables);
        return !QTest::currentTestFailed();
    }

    // After a row: the first copy still makes its show and quits, and every
    // show made is listed, the later start's none.
    void firstCopyStillRuns(Copy& first)
    {
        QVERIFY2(!ended(first), first.errors.right(2000).constData());
        first.process->write("make\n");
        QTRY_VERIFY_WITH_TIMEOUT(first.output.contains("MADE From A") || ended(first), TestTimeout::bound());
        quit(first);
        if (QTest::currentTestFailed())
            return;
        const QStringList shows = listed();
        QVERIFY2(shows.contains(QStringLiteral("From A")) && !shows.contains(QStringLiteral("From B")),
                 qPrintable(shows.join(QStringLiteral(", "))));
        QVERIFY2(showFoldersOnDisk().size() == shows.size(),
                 qPrintable(showFoldersOnDisk().join(QLatin1Char(',')) + QStringLiteral(" / ") + shows.join(QLatin1Char(','))));
    }

    // Ends a later start that stays with its window open.
    static void dismiss(Copy& copy)
    {
        if (!ended(copy))
            copy.process->kill();
        QVERIFY(QTest::qWaitFor([&copy] { return ended(copy); }, TestTimeout::bound()));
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

    // The shows a fresh start lists (one with these variables).
    QStringList listed(const QStringList& variables = {})
    {
        const std::unique_ptr<Copy> list = start({ QString::fromLatin1(listArgument) }, variables);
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
    QStringList showFoldersOnDisk(const QString& data = QStringLiteral("data")) const
    {
        QStringList numbered;
        for (const QString& name : QDir(showsFolder(data)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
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

    void cleanup()
    {
        // Before the home goes: its removal would go through the mount.
        if (!m_mounted.isEmpty())
            QProcess::execute(QStringLiteral("umount"), { QStringLiteral("-l"), m_mounted });
        m_mounted.clear();
        m_fresh.reset();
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

    // A start by another path to the library (each with a folder that can
    // be written and with one that cannot, which takes no lock file) brings
    // the running copy forward at once and ends.
    void anotherPathBringsTheRunningCopyForward_data()
    {
        QTest::addColumn<Route>("route");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("a symlink") << Route::Symlink << false;
        QTest::newRow("a symlink, a read-only library folder") << Route::Symlink << true;
        QTest::newRow("a bind mount") << Route::BindMount << false;
        QTest::newRow("a bind mount, a read-only library folder") << Route::BindMount << true;
    }
    void anotherPathBringsTheRunningCopyForward()
    {
        QFETCH(Route, route);
        QFETCH(bool, readOnly);
        std::unique_ptr<Copy> first;
        std::unique_ptr<Copy> later;
        if (!startFirstAndLater(route, readOnly, &first, &later))
            return;
        const QByteArray said = later->errors.right(3000);
        QVERIFY2(later->errors.contains(broughtForwardLine), said.constData());
        QVERIFY2(!later->errors.contains(waitingLine), said.constData());
        QTRY_VERIFY_WITH_TIMEOUT(ended(*later), TestTimeout::bound());
        QVERIFY2(first->errors.contains("Another start on this library: bringing the window to the front"),
                 first->errors.right(2000).constData());
        firstCopyStillRuns(*first);
    }

    // A start that finds the library held by a copy it cannot reach (its
    // socket is in another runtime folder, or it is another user's) is told
    // at once, in a window, that the library is in use, and does not run.
    void aCopyOutOfReachIsSaidAtOnce_data()
    {
        QTest::addColumn<Route>("route");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("another runtime folder") << Route::OtherRuntimeFolder << false;
        QTest::newRow("another runtime folder, a read-only library folder") << Route::OtherRuntimeFolder << true;
        QTest::newRow("another user") << Route::OtherUser << false;
    }
    void aCopyOutOfReachIsSaidAtOnce()
    {
        QFETCH(Route, route);
        QFETCH(bool, readOnly);
        std::unique_ptr<Copy> first;
        std::unique_ptr<Copy> later;
        if (!startFirstAndLater(route, readOnly, &first, &later))
            return;
        const QByteArray said = later->errors.right(3000);
        QVERIFY2(later->errors.contains(inUseLine), said.constData());
        // At once: it did not wait for the running copy to end.
        QVERIFY2(!later->errors.contains(waitingLine), said.constData());
        // The window that says so stays until it is dismissed; nothing else.
        QVERIFY(!ended(*later));
        QVERIFY(!later->output.contains("READY"));
        dismiss(*later);
        firstCopyStillRuns(*first);
    }

    // A start while the running copy's quit goes on (as one that waits for
    // a slow mixer's answers, held here until the start is seen waiting)
    // finds the library held, waits for the quit to end, then runs in full.
    void aStartDuringTheQuitWaitsForItsEnd()
    {
        QVERIFY(home().isValid());
        const QString release = home().filePath(QStringLiteral("quit-may-end"));
        const std::unique_ptr<Copy> first =
            makeShow(QStringLiteral("From A"), { QLatin1String(quitHeldUntilVariable) + QLatin1Char('=') + release });
        QTRY_VERIFY_WITH_TIMEOUT(first->output.contains("READY") || ended(*first), TestTimeout::bound());
        first->process->write("make\n");
        QTRY_VERIFY_WITH_TIMEOUT(first->output.contains("MADE From A") || ended(*first), TestTimeout::bound());
        QVERIFY2(!ended(*first), first->errors.right(2000).constData());

        ::kill(pid_t(first->process->processId()), SIGTERM);
        QTRY_VERIFY_WITH_TIMEOUT(first->output.contains("QUITTING") || ended(*first), TestTimeout::bound());
        QVERIFY2(!ended(*first), "the first copy's quit was over before the second start");
        const std::unique_ptr<Copy> second = makeShow(QStringLiteral("From B"));
        QTRY_VERIFY_WITH_TIMEOUT(second->errors.contains(waitingLine) || second->output.contains("READY") || ended(*second),
                                 TestTimeout::bound());
        // It found the library held by the quitting copy, and waited.
        QVERIFY2(second->errors.contains(waitingLine), second->errors.right(2000).constData());
        QVERIFY(!ended(*first));
        QFile released(release);
        QVERIFY(released.open(QIODevice::WriteOnly));
        released.close();
        QTRY_VERIFY_WITH_TIMEOUT(second->output.contains("READY") || ended(*second), TestTimeout::bound());
        QVERIFY2(!ended(*second), second->errors.right(2000).constData());
        QVERIFY2(second->errors.contains("The copy that held this library has ended; this start goes on"),
                 second->errors.right(2000).constData());
        QVERIFY2(!second->errors.contains(broughtForwardLine), second->errors.right(2000).constData());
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

    // A symlink on the way to the library, pointed at another library while
    // the first copy runs, changes nothing for that copy: its later stores
    // land in the library it started on, the one its lock holds, and a start
    // by the link, on the other library now, runs as that library's own
    // copy, whose show the first copy's later stores leave listed.
    void aLinkPointedElsewhereChangesNothingForTheRunningCopy()
    {
        QVERIFY(home().isValid());
        const QString data = home().filePath(QStringLiteral("data"));
        const QString other = home().filePath(QStringLiteral("data-other"));
        const QString link = home().filePath(QStringLiteral("data-link"));
        const QStringList byLink { QStringLiteral("XDG_DATA_HOME=") + link };
        const QStringList onTheOther { QStringLiteral("XDG_DATA_HOME=") + other };
        // The other library, as an earlier start on it left it.
        QVERIFY(QDir().mkpath(other));
        QVERIFY2(!listed(onTheOther).isEmpty(), "the other library was not set up");
        QVERIFY(QFile::link(data, link));

        const std::unique_ptr<Copy> first = makeShow(QStringLiteral("From A"), byLink);
        QTRY_VERIFY_WITH_TIMEOUT(first->output.contains("READY") || ended(*first), TestTimeout::bound());
        QVERIFY2(!ended(*first), first->errors.right(2000).constData());

        // The link turned to the other library in one step.
        const QString turned = link + QStringLiteral(".turned");
        QVERIFY(QFile::link(other, turned));
        QVERIFY(::rename(QFile::encodeName(turned).constData(), QFile::encodeName(link).constData()) == 0);

        // A store of the first copy's, then a start by the link.
        first->process->write("make\n");
        QTRY_VERIFY_WITH_TIMEOUT(first->output.contains("MADE From A") || ended(*first), TestTimeout::bound());
        QVERIFY2(!ended(*first), first->errors.right(2000).constData());
        const std::unique_ptr<Copy> second = makeShow(QStringLiteral("From B"), byLink);
        QTRY_VERIFY_WITH_TIMEOUT(second->output.contains("READY") || second->errors.contains(broughtForwardLine)
                                     || ended(*second),
                                 TestTimeout::bound());
        QVERIFY2(second->output.contains("READY") && !ended(*second), second->errors.right(2000).constData());
        QVERIFY2(!first->errors.contains("Another start on this library"), first->errors.right(2000).constData());

        // Each stores a show, the first copy last: its index write keeps
        // to its own library.
        second->process->write("make\n");
        QTRY_VERIFY_WITH_TIMEOUT(second->output.contains("MADE From B") || ended(*second), TestTimeout::bound());
        first->process->write("make\n");
        QTRY_VERIFY_WITH_TIMEOUT(first->output.count("MADE From A") == 2 || ended(*first), TestTimeout::bound());
        quit(*first);
        quit(*second);
        if (QTest::currentTestFailed())
            return;

        const QStringList here = listed();
        const QStringList there = listed(onTheOther);
        const QString said = QStringLiteral("first library: ") + here.join(QStringLiteral(", "))
                             + QStringLiteral("; the other: ") + there.join(QStringLiteral(", "));
        QVERIFY2(here.count(QStringLiteral("From A")) == 2 && !here.contains(QStringLiteral("From B")), qPrintable(said));
        QVERIFY2(there.contains(QStringLiteral("From B")) && !there.contains(QStringLiteral("From A")), qPrintable(said));
        // No folder left that no list shows, in either.
        QVERIFY2(showFoldersOnDisk().size() == here.size(), qPrintable(showFoldersOnDisk().join(QLatin1Char(','))));
        QVERIFY2(showFoldersOnDisk(QStringLiteral("data-other")).size() == there.size(),
                 qPrintable(showFoldersOnDisk(QStringLiteral("data-other")).join(QLatin1Char(','))));
    }

    // A running copy that neither answers nor ends (stopped here) keeps the
    // later start out by any route, and the later start says so in a
    // window: one that reaches it once it has waited the bound for its end,
    // one that cannot reach it at once; within the 10 s the README states,
    // counted from the later start.
    void aCopyThatNeitherAnswersNorEndsIsSaid_data()
    {
        QTest::addColumn<Route>("route");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("the same path") << Route::SamePath << QByteArray(noAnswerLine);
        QTest::newRow("a symlink") << Route::Symlink << QByteArray(noAnswerLine);
        QTest::newRow("another runtime folder") << Route::OtherRuntimeFolder << QByteArray(inUseLine);
    }
    void aCopyThatNeitherAnswersNorEndsIsSaid()
    {
        QFETCH(Route, route);
        QFETCH(QByteArray, line);
        QVERIFY(home().isValid());
        const std::unique_ptr<Copy> first = startFirst();
        if (QTest::currentTestFailed())
            return;
        const QStringList variables = takeRoute(route);
        if (variables.isEmpty())
            return;
        const pid_t firstId = pid_t(first->process->processId());
        ::kill(firstId, SIGSTOP);
        QElapsedTimer sinceStart;
        sinceStart.start();
        const std::unique_ptr<Copy> second = startLater(route, variables);
        const qint64 tookMs = sinceStart.elapsed();
        // The checks end early on a failure; the copies are ended after them.
        [&] {
            if (QTest::currentTestFailed())
                return;
            QVERIFY2(second->errors.contains(line), second->errors.right(2000).constData());
            // Loosely: the start-up ahead of the wait may take its time on
            // a loaded machine.
            QVERIFY2(tookMs <= promisedMs + startUpMarginMs, qPrintable(QStringLiteral("said after %1 ms").arg(tookMs)));
            // The window that says so stays until it is dismissed.
            QVERIFY(!ended(*second));
            QVERIFY(!second->output.contains("READY"));
        }();
        dismiss(*second);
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
