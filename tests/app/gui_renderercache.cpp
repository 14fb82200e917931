// The renderer probe's kept answer through the program's own start-up: the
// program is started again and again in one home (this test program, run as
// the program with "--start", to its mixer view), as a user restarts it.
// The first start probes in a child process and keeps the answer; the next
// takes it and starts no child; a changed environment or a damaged file
// probes again; a kept answer of OpenGL that no longer holds (here, where
// OpenGL is Mesa's llvmpipe) draws with the software renderer and is
// forgotten. Every start shows its window, with nothing of the OpenGL driver
// mapped where the software renderer draws. The probe loads no generic plugin
// the program is given.

#include "RendererCache.h"
#include "RendererChoice.h"
#include "TessaraApplication.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSet>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// What the kept answer depends on changed between every two starts of the
// retries: skipped where the test is run by hand on a machine busy with other
// work, failed in CI, where nothing else changes the machine's libraries
// meanwhile and the likelier cause is the program's own key.
#define SKIP_UNLESS_CI(message)                                                                           \
    do {                                                                                                   \
        if (qEnvironmentVariableIsSet("CI"))                                                               \
            QFAIL(message);                                                                                \
        QSKIP(message);                                                                                    \
    } while (0)

namespace {

const char* const startArgument = "--start";

// The program's start-up, as main() runs it, to the first frame that shows
// the mixer view with the splash gone; then what
// it drew with, what it mapped and what its children cost, on standard
// output, and the end.
int startAsTheProgram(int argc, char** argv)
{
    TessaraApplication::prepare(argc, argv);
    TessaraApplication application(argc, argv);
    application.start();
    const QList<QObject*> roots = application.engine()->rootObjects();
    auto* window = qobject_cast<QQuickWindow*>(roots.isEmpty() ? nullptr : roots.first());
    if (!window)
        return 3;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [window] {
            // Until the mixer view is built and the splash gone, each frame
            // asks for the next.
            const QObject* splash = window->findChild<QObject*>(QStringLiteral("splashLoader"));
            if (!window->property(TessaraApplication::readyFrameProperty).toBool()
                || !window->property("everythingBuilt").toBool() || !splash
                || splash->property("item").value<QObject*>()) {
                window->update();
                return;
            }
            static bool done = false;
            if (done)
                return;
            done = true;
            const QSGRendererInterface* renderer = window->rendererInterface();
            std::printf("RENDERER %s\n",
                        renderer && renderer->graphicsApi() == QSGRendererInterface::Software ? "software" : "OpenGL");
            QFile maps(QStringLiteral("/proc/self/maps"));
            int driver = 0;
            int generic = 0;
            if (maps.open(QIODevice::ReadOnly)) {
                for (const QByteArray& line : maps.readAll().split('\n')) {
                    driver += line.contains("_dri.so") || line.contains("libgallium") || line.contains("libLLVM");
                    generic += line.contains("/plugins/generic/");
                }
            }
            std::printf("DRIVER_MAPS %d\n", driver);
            std::printf("GENERIC_PLUGIN_MAPS %d\n", generic);
            const QImage picture = window->grabWindow();
            QSet<QRgb> colours;
            for (int y = 0; y < picture.height(); y += 4) {
                for (int x = 0; x < picture.width(); x += 4)
                    colours.insert(picture.pixel(x, y));
            }
            std::printf("COLOURS %d\n", colours.size());
            const QString screenshots = qEnvironmentVariable("TESSARA_TEST_SCREENSHOT");
            if (!screenshots.isEmpty())
                picture.save(screenshots);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        },
        Qt::QueuedConnection);
    const int result = application.exec();
    application.shutdown();
    return result;
}

struct Start {
    bool finished = false;
    QString renderer;
    int probes = -1;  // renderer probes started
    int driverMaps = -1;
    int genericPluginMaps = -1;
    int colours = 0;
    QString log;  // the "Renderer: ..." line
    QString stale;  // why a kept answer was not taken, as the program tells it
};

} // namespace

class TestRendererCache : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;

    QString cachePath() const { return m_home.filePath(QStringLiteral("cache/Tolvan/Tessara/renderer-probe")); }

    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Starts the program in the home, with extra variables, to its mixer view.
    Start start(const QString& name, const QStringList& variables = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QDir root(m_home.path());
        for (const char* folder : { "config", "data", "cache", "runtime" })
            root.mkpath(QLatin1String(folder));
        QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        environment.insert(QStringLiteral("HOME"), m_home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("runtime")));
        environment.remove(QStringLiteral("QT_QUICK_BACKEND"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tessara.app.info=true;qt.qpa.*=false"));
#ifdef TESSARA_SCREENSHOT_DIR
        QDir().mkpath(QStringLiteral(TESSARA_SCREENSHOT_DIR));
        environment.insert(QStringLiteral("TESSARA_TEST_SCREENSHOT"),
                           QStringLiteral(TESSARA_SCREENSHOT_DIR "/renderercache-%1.png").arg(name));
#endif
        for (const QString& variable : variables)
            environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
        const QString probes = m_home.filePath(QStringLiteral("probes"));
        QFile::remove(probes);
        environment.insert(QStringLiteral("TESSARA_TEST_PROBES"), probes);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QCoreApplication::applicationFilePath(), { QString::fromLatin1(startArgument) });
        Start result;
        // A bound against a start that never ends, not a measurement.
        if (!process.waitForFinished(240000)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        result.finished = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (line.startsWith("RENDERER "))
                result.renderer = QString::fromLatin1(words.value(1));
            else if (line.startsWith("DRIVER_MAPS "))
                result.driverMaps = words.value(1).toInt();
            else if (line.startsWith("GENERIC_PLUGIN_MAPS "))
                result.genericPluginMaps = words.value(1).toInt();
            else if (line.startsWith("COLOURS "))
                result.colours = words.value(1).toInt();
        }
        result.probes = readFile(probes).count('\n');
        for (const QString& line : QString::fromLocal8Bit(process.readAllStandardError()).split(QLatin1Char('\n'))) {
            if (line.contains(QLatin1String("Renderer: ")))
                result.log = line.mid(line.indexOf(QLatin1String("Renderer: ")));
            else if (line.contains(QLatin1String("kept does not hold here: ")))
                result.stale = line.mid(line.indexOf(QLatin1String("kept does not hold here: ")));
        }
        if (!result.finished)
            qWarning("start %s ended with %d", qPrintable(name), process.exitCode());
        return result;
    }

    // A start that probes, for a test that goes on from its kept answer.
    // The probe's answer is kept only when the probe answered within its
    // bound, which a machine busy enough can exceed: that start is not the
    // fault looked for, and the program is started again (a few times at
    // most). A probe that answered with its answer not kept is a fault.
    Start startAndKeep(const QString& name, const QStringList& variables = {})
    {
        Start started;
        for (int attempt = 1; attempt <= 3; ++attempt) {
            started = start(name, variables);
            if (!started.finished || !started.log.endsWith(QLatin1String(", probed)"))
                || !started.log.contains(QLatin1String("(OpenGL: none,")))
                break;
            qWarning("start %s: the probe gave no answer within its bound (attempt %d)", qPrintable(name), attempt);
        }
        return started;
    }

    // What a test assumes of a start before it: the probe answered and its
    // answer is kept, named when it does not hold.
    bool answerKept(const Start& started) const
    {
        if (started.log.contains(QLatin1String("(OpenGL: none, probed)"))) {
            qWarning("Unmet assumption: the renderer probe did not answer within its bound on this machine, "
                     "so no answer was kept");
            return false;
        }
        if (!QFile::exists(cachePath())) {
            qWarning("The probe's answer was not kept in %s (%s)", qPrintable(cachePath()), qPrintable(started.log));
            return false;
        }
        return true;
    }

    // What a kept answer depends on outside the program that may change
    // while this test runs (a library the probe loaded, its folder, the
    // display server's socket) and is not as it was kept: lines of the kept
    // file whose file is not now as the line says, seen by this test itself
    // (stat), not by the program's own key, so a fault of that key fails the
    // test rather than passing for a machine that changed. The display's
    // server is this test's own for its whole run, but its socket file is a
    // path that another X server, one that does not see this one (in a
    // network namespace of its own), may take over. The boot does not change
    // meanwhile; the environment's lines are left out: this process's
    // environment is not a start's.
    static QStringList changedSinceKept(const QByteArray& kept)
    {
        QStringList changed;
        for (const QByteArray& line : kept.split('\n')) {
            if (!line.startsWith("library ") && !line.startsWith("folder ") && !line.startsWith("display "))
                continue;
            // "<kind> <device> <inode> <size> <seconds>.<nanoseconds> <path>",
            // "-" for each number of a path that is not there.
            int at = 0;
            for (int field = 0; field < 5 && at >= 0; ++field)
                at = line.indexOf(' ', at + 1);
            if (at < 0)
                continue;
            const QList<QByteArray> fields = line.left(at).split(' ');
            const QByteArray path = line.mid(at + 1);
            const QList<QByteArray> keptNumbers = fields.mid(1, 3) + fields.value(4).split('.');
            QList<QByteArray> numbersNow = { "-", "-", "-", "-" };
            struct stat status {};
            if (!path.isEmpty() && ::stat(path.constData(), &status) == 0) {
                numbersNow = { QByteArray::number(qulonglong(status.st_dev)),
                               QByteArray::number(qulonglong(status.st_ino)),
                               QByteArray::number(qlonglong(status.st_size)),
                               QByteArray::number(qlonglong(status.st_mtim.tv_sec)),
                               QByteArray::number(qlonglong(status.st_mtim.tv_nsec)) };
            }
            // Compared as numbers, whatever their written form.
            const auto asNumbers = [](const QList<QByteArray>& texts) {
                QList<qulonglong> numbers;
                for (const QByteArray& text : texts) {
                    bool isNumber = false;
                    const qulonglong number = text.toULongLong(&isNumber);
                    numbers << (isNumber ? number : ~qulonglong(0));
                }
                return numbers;
            };
            if (asNumbers(keptNumbers) != asNumbers(numbersNow))
                changed << QString::fromLocal8Bit(line);
        }
        return changed;
    }

    // Why a start that was to take the kept answer probed: what the program
    // told, and the lines of the file it kept then that differ from the one
    // kept now (the same libraries, so only what the start saw otherwise).
    QString whyProbed(const Start& started, const QByteArray& keptBefore) const
    {
        if (!started.log.endsWith(QLatin1String(", probed)")))
            return started.log;
        const QList<QByteArray> before = keptBefore.split('\n');
        const QList<QByteArray> after = readFile(cachePath()).split('\n');
        QStringList differing;
        for (const QByteArray& line : before) {
            if (!after.contains(line))
                differing << QStringLiteral("kept: ") + QString::fromLocal8Bit(line);
        }
        for (const QByteArray& line : after) {
            if (!before.contains(line))
                differing << QStringLiteral("now: ") + QString::fromLocal8Bit(line);
        }
        return started.log + QStringLiteral("; the program: ") + started.stale
               + QStringLiteral("; the files differ in: ") + differing.join(QStringLiteral(" | "));
    }

    // A start that is to take the kept answer. What the answer depends on
    // outside the program may change between two starts by other work on
    // the machine (a library or its folder touched, the display restarted):
    // that start probes again by design and keeps the new answer, which is
    // not the fault looked for, and the program is started again (a few
    // times at most), with *changed naming what changed the last time. A
    // start that probes with nothing changed is a fault.
    Start startOnKept(const QString& name, const QStringList& variables, QByteArray* kept, QStringList* changed)
    {
        Start started;
        for (int attempt = 1; attempt <= 3; ++attempt) {
            started = start(name, variables);
            changed->clear();
            if (!started.finished || !started.log.endsWith(QLatin1String(", probed)")))
                break;
            *changed = changedSinceKept(*kept);
            if (changed->isEmpty())
                break;
            qWarning("start %s: what the kept answer depends on changed since it was kept (attempt %d): %s",
                     qPrintable(name), attempt, qPrintable(changed->join(QStringLiteral("; "))));
            *kept = readFile(cachePath());
        }
        return started;
    }

    // A start that shows its window drawn by the software renderer (Mesa's
    // llvmpipe here), nothing of the driver mapped.
    static void verifySoftwareWindow(const Start& started)
    {
        QVERIFY(started.finished);
        QCOMPARE(started.renderer, QStringLiteral("software"));
        QCOMPARE(started.driverMaps, 0);
        // The splash is gone and the mixer view drawn: more than a few colours.
        QVERIFY2(started.colours > 20, qPrintable(QString::number(started.colours)));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Where OpenGL is a real graphics card the OpenGL renderer draws
        // and the driver is mapped by design; this test asks for Mesa's
        // rasteriser, as the test command gives it.
        if (RendererChoice::preferredFor(RendererChoice::probeGlRenderer()) != RendererChoice::Renderer::Software)
            QSKIP("OpenGL here is not rasterised on the CPU");
    }

    // Probed once, in a child, then taken from what was kept.
    void probesOnceThenKeeps()
    {
        const Start first = startAndKeep(QStringLiteral("first"));
        verifySoftwareWindow(first);
        QVERIFY2(first.log.endsWith(QLatin1String(", probed)")), qPrintable(first.log));
        QCOMPARE(first.probes, 1);
        QVERIFY(answerKept(first));
        QByteArray kept = readFile(cachePath());
        QVERIFY(kept.contains("answer "));
        QVERIFY(kept.contains("\nlibrary "));

        QStringList changed;
        const Start second = startOnKept(QStringLiteral("second"), {}, &kept, &changed);
        verifySoftwareWindow(second);
        if (!changed.isEmpty())
            SKIP_UNLESS_CI(qPrintable(QStringLiteral("Unmet assumption: what the kept answer depends on changed between "
                                            "every two starts on this machine: ")
                             + changed.join(QStringLiteral("; "))));
        QVERIFY2(second.log.endsWith(QLatin1String(", as probed before)")), qPrintable(whyProbed(second, kept)));
        QCOMPARE(second.probes, 0);
        QCOMPARE(readFile(cachePath()), kept);
    }

    // A variable that steers OpenGL, set or changed, probes again and
    // keeps the new answer; a file that is not what was written probes too.
    void changedOrDamagedProbesAgain_data()
    {
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<QByteArray>("damage");
        QTest::newRow("GALLIUM_DRIVER") << QStringList { "GALLIUM_DRIVER=llvmpipe" } << QByteArray();
        QTest::newRow("MESA_LOADER_DRIVER_OVERRIDE") << QStringList { "MESA_LOADER_DRIVER_OVERRIDE=swrast" }
                                                     << QByteArray();
        QTest::newRow("random bytes") << QStringList() << QByteArray("\x00\xff\x13\x8a\x01junk\x02\x7f\nmore\n", 15);
        QTest::newRow("cut short") << QStringList() << QByteArray("cut");
    }
    void changedOrDamagedProbesAgain()
    {
        QFETCH(QStringList, variables);
        QFETCH(QByteArray, damage);
        const Start before = startAndKeep(QStringLiteral("before"));
        verifySoftwareWindow(before);
        QVERIFY(answerKept(before));
        if (damage == "cut") {
            const QByteArray kept = readFile(cachePath());
            QFile file(cachePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(kept.left(kept.size() - 10));
        } else if (!damage.isEmpty()) {
            QFile file(cachePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(damage);
        }
        const Start again = startAndKeep(QStringLiteral("changed"), variables);
        verifySoftwareWindow(again);
        QVERIFY2(again.log.endsWith(QLatin1String(", probed)")), qPrintable(again.log));
        QCOMPARE(again.probes, 1);
        QVERIFY(answerKept(again));
        QByteArray kept = readFile(cachePath());
        QStringList changed;
        const Start then = startOnKept(QStringLiteral("then"), variables, &kept, &changed);
        verifySoftwareWindow(then);
        if (!changed.isEmpty())
            SKIP_UNLESS_CI(qPrintable(QStringLiteral("Unmet assumption: what the kept answer depends on changed between "
                                            "every two starts on this machine: ")
                             + changed.join(QStringLiteral("; "))));
        QVERIFY2(then.log.endsWith(QLatin1String(", as probed before)")), qPrintable(whyProbed(then, kept)));
        QCOMPARE(then.probes, 0);
    }

    // A kept answer of a graphics card, on a machine whose OpenGL is now
    // rasterised on the CPU (the driver changed with nothing the key sees):
    // the window still opens, drawn in software, and the answer is
    // forgotten, so the next start probes again in a child.
    void keptOpenGlThatNoLongerHolds()
    {
        const Start before = startAndKeep(QStringLiteral("before"));
        verifySoftwareWindow(before);
        QVERIFY(answerKept(before));
        Start wrong;
        for (int attempt = 1;; ++attempt) {
            QByteArray kept = readFile(cachePath());
            const int answer = kept.indexOf("\nanswer ") + 1;
            QVERIFY(answer > 0);
            kept.replace(answer, kept.indexOf('\n', answer) - answer, "answer AMD Radeon RX 6600 (navi23, DRM 3.49)");
            {
                QFile file(cachePath());
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(kept);
            }
            wrong = start(QStringLiteral("kept-opengl"));
            // Probed again only because what the answer depends on changed
            // meanwhile (a loaded machine): not this test's fault.
            if (!wrong.finished || !wrong.log.endsWith(QLatin1String(", probed)")))
                break;
            const QStringList changed = changedSinceKept(kept);
            if (changed.isEmpty())
                break;
            if (attempt == 3)
                SKIP_UNLESS_CI(qPrintable(QStringLiteral("Unmet assumption: what the kept answer depends on changed between "
                                                "every two starts on this machine: ")
                                 + changed.join(QStringLiteral("; "))));
            qWarning("start kept-opengl: what the kept answer depends on changed since it was kept (attempt %d): %s",
                     attempt, qPrintable(changed.join(QStringLiteral("; "))));
        }
        QVERIFY(wrong.finished);
        QCOMPARE(wrong.renderer, QStringLiteral("software"));
        QVERIFY(wrong.colours > 20);
        QVERIFY2(wrong.log.contains(QLatin1String("no longer holds")), qPrintable(wrong.log));
        QCOMPARE(wrong.probes, 0);
        QVERIFY(!QFile::exists(cachePath()));

        const Start next = start(QStringLiteral("after"));
        verifySoftwareWindow(next);
        QVERIFY2(next.log.endsWith(QLatin1String(", probed)")), qPrintable(next.log));
        QCOMPARE(next.probes, 1);
    }

    // A generic plugin the program is given (here by the environment) is
    // the program's: the probe started beside it loads none, so it takes
    // nothing that plugin holds (a port, a touch device).
    void probeLoadsNoGenericPluginOfTheEnvironment()
    {
        QFile::remove(cachePath());
        const Start started = startAndKeep(QStringLiteral("generic-plugin"),
                                           { QStringLiteral("QT_QPA_GENERIC_PLUGINS=evdevkeyboard") });
        verifySoftwareWindow(started);
        QCOMPARE(started.probes, 1);
        // The program loaded it, so a probe that inherited it would have too.
        QVERIFY(started.genericPluginMaps > 0);
        QVERIFY(answerKept(started));
        // The kept answer names every library the probe loaded.
        const QByteArray kept = readFile(cachePath());
        QVERIFY(kept.contains("\nlibrary "));
        QVERIFY2(!kept.contains("/plugins/generic/"), kept.constData());
    }

    // Nor does the probe load one named by its arguments.
    void probeLoadsNoGenericPluginOfItsArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("-plugin") << QStringList { "-plugin", "evdevkeyboard" };
        QTest::newRow("--plugin, twice") << QStringList { "--plugin", "evdevmouse", "--plugin", "evdevkeyboard" };
    }
    void probeLoadsNoGenericPluginOfItsArguments()
    {
        QFETCH(QStringList, arguments);
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TESSARA_TEST_PROBES"), m_home.filePath(QStringLiteral("probes")));
        probe.setProcessEnvironment(environment);
        probe.start(QCoreApplication::applicationFilePath(), QStringList { RendererChoice::probeArgument } + arguments);
        // A bound against a probe that never ends, not a measurement.
        QVERIFY(probe.waitForFinished(240000));
        QCOMPARE(probe.exitCode(), 0);
        const QByteArray output = probe.readAllStandardOutput();
        // It answered, with the libraries it loaded.
        QVERIFY2(output.count('\n') > 1, output.constData());
        QVERIFY2(output.contains("/platforms/"), output.constData());
        QVERIFY2(!output.contains("/plugins/generic/"), output.constData());
    }
};

int main(int argc, char** argv)
{
    if (RendererChoice::isProbeRequest(argc, argv)) {
        // Each probe started leaves a line, so the test counts them.
        QFile probes(qEnvironmentVariable("TESSARA_TEST_PROBES"));
        if (probes.open(QIODevice::Append))
            probes.write("probe\n");
        probes.close();
        return RendererChoice::answerProbe(argc, argv);
    }
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], startArgument) == 0)
            return startAsTheProgram(argc, argv);
    }
    QGuiApplication application(argc, argv);
    TestRendererCache test;
    return QTest::qExec(&test, argc, argv);
}

#include "gui_renderercache.moc"
