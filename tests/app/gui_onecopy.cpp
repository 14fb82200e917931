// Two starts on one library, through the program's own start-up: this test
// program, run as the program with "--copy NAME" (which, once its window is
// built and the test says so, duplicates the first show and names the copy
// NAME) or "--list"
// (which prints the shows the library lists and ends), in one home, as a
// user starts the program twice. A later start on a library that a running
// copy holds brings that copy forward and ends without touching the
// library, so every show made is listed after both have quit; a copy that
// crashed holds nothing.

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

#include <csignal>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

const char* const copyArgument = "--copy";
const char* const listArgument = "--list";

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

} // namespace

class TestOneCopy : public QObject
{
    Q_OBJECT

private:
    // A fresh home for each test and row.
    std::unique_ptr<QTemporaryDir> m_fresh;
    QTemporaryDir& home() const { return *m_fresh; }

    struct Copy {
        std::unique_ptr<QProcess> process;
        QByteArray output;
        QByteArray errors;
    };

    QString showsFolder() const { return home().filePath(QStringLiteral("data/Tolvan/Tessara/showsVersionFive")); }

    std::unique_ptr<Copy> start(const QStringList& arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QDir root(home().path());
        for (const char* folder : { "config", "data", "cache", "runtime", "tmp" })
            root.mkpath(QLatin1String(folder));
        QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        environment.insert(QStringLiteral("HOME"), home().path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("runtime")));
        environment.insert(QStringLiteral("TMPDIR"), root.filePath(QStringLiteral("tmp")));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tessara.app.info=true;qt.qpa.*=false"));
        auto copy = std::make_unique<Copy>();
        copy->process.reset(new QProcess);
        copy->process->setProcessEnvironment(environment);
        Copy* raw = copy.get();
        connect(raw->process.get(), &QProcess::readyReadStandardOutput, this,
                [raw] { raw->output += raw->process->readAllStandardOutput(); });
        connect(raw->process.get(), &QProcess::readyReadStandardError, this,
                [raw] { raw->errors += raw->process->readAllStandardError(); });
        copy->process->start(QCoreApplication::applicationFilePath(), arguments);
        return copy;
    }

    std::unique_ptr<Copy> makeShow(const QString& name)
    {
        return start({ QString::fromLatin1(copyArgument), name });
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

private slots:
    void init() { m_fresh.reset(new QTemporaryDir); }

    void secondStartBringsTheFirstForward_data()
    {
        QTest::addColumn<bool>("firstQuitsFirst");
        QTest::newRow("the first copy quits first") << true;
        QTest::newRow("the second start quits first") << false;
    }

    void secondStartBringsTheFirstForward()
    {
        QFETCH(bool, firstQuitsFirst);
        QVERIFY(home().isValid());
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
