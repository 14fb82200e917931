// The renderer the program chooses: the software renderer where OpenGL is
// rasterised on the CPU or missing, the OpenGL renderer on real OpenGL, and
// whatever the environment or the arguments name when they name one; and the
// probe that asks OpenGL in a child process, bounded in time.

#include "RendererChoice.h"

#include <QtTest>

#include <cerrno>
#include <csignal>

// Checks the static decisions of RendererChoice directly and its Probe against real /bin/sh
// children, so it needs a Unix system. Qt Test runs a slot once for each row of the _data() slot
// of the same name, and QFETCH hands the columns over by name and type. The environment of the
// test process is shared by the slots and inherited by the children, so slots that change a
// variable also put it right again. For the probe the order is: construct, take the process id,
// call answer(), then read answered() and furtherLines().
class tst_RendererChoice : public QObject
{
    Q_OBJECT

private slots:
    void preferredForTheGlRenderer_data()
    {
        QTest::addColumn<QByteArray>("glRenderer");
        QTest::addColumn<bool>("software");
        QTest::newRow("llvmpipe") << QByteArray("llvmpipe (LLVM 15.0.6, 256 bits)") << true;
        QTest::newRow("softpipe") << QByteArray("softpipe") << true;
        // Upper case here and lower case in the rows above: the match must ignore case.
        QTest::newRow("swrast, upper case") << QByteArray("Mesa SWRAST") << true;
        QTest::newRow("no OpenGL") << QByteArray() << true;
        QTest::newRow("Intel") << QByteArray("Mesa Intel(R) UHD Graphics 620 (KBL GT2)") << false;
        // Holds the same "LLVM 15.0.6" as the llvmpipe row but is real hardware, so a match on
        // "LLVM" alone would wrongly give the software renderer here.
        QTest::newRow("AMD") << QByteArray("AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)") << false;
        QTest::newRow("virgl") << QByteArray("virgl (Mesa)") << false;
    }
    void preferredForTheGlRenderer()
    {
        QFETCH(QByteArray, glRenderer);
        QFETCH(bool, software);
        QCOMPARE(RendererChoice::preferredFor(glRenderer) == RendererChoice::Renderer::Software, software);
    }

    void theEnvironmentOrArgumentsDecide_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("fromOutside");
        QTest::newRow("nothing") << QByteArray() << QByteArray() << QStringList { "tessara" } << false;
        QTest::newRow("QT_QUICK_BACKEND=software") << QByteArray("QT_QUICK_BACKEND") << QByteArray("software")
                                                   << QStringList { "tessara" } << true;
        // The variable counts because it is set to something, not because it names the software
        // renderer.
        QTest::newRow("QT_QUICK_BACKEND=opengl") << QByteArray("QT_QUICK_BACKEND") << QByteArray("opengl")
                                                 << QStringList { "tessara" } << true;
        // Set but empty names no renderer, so the program still has to choose for itself.
        QTest::newRow("QT_QUICK_BACKEND empty") << QByteArray("QT_QUICK_BACKEND") << QByteArray()
                                                << QStringList { "tessara" } << false;
        QTest::newRow("QMLSCENE_DEVICE") << QByteArray("QMLSCENE_DEVICE") << QByteArray("software")
                                         << QStringList { "tessara" } << true;
        QTest::newRow("--device=") << QByteArray() << QByteArray() << QStringList { "tessara", "--device=software" }
                                   << true;
    }
    void theEnvironmentOrArgumentsDecide()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, value);
        QFETCH(QStringList, arguments);
        QFETCH(bool, fromOutside);
        // Both are cleared first, since a value inherited from the shell, or left by a row that
        // failed before its own clean-up, would turn the expected false of the "nothing" row into
        // true.
        qunsetenv("QT_QUICK_BACKEND");
        qunsetenv("QMLSCENE_DEVICE");
        if (!variable.isEmpty())
            qputenv(variable.constData(), value);
        QCOMPARE(RendererChoice::requestedFromOutside(arguments), fromOutside);
        // For rows without a variable the name is empty and nothing is removed.
        qunsetenv(variable.constData());
    }

    // The probe's answer is the first line of a child that exits with 0 in
    // time; a child that fails, says nothing, never ends or cannot start
    // gives none (the software renderer), and none is left running.
    void probeAnswersOrNot_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("software");
        // Only an answer the child gave in full is kept for the next start.
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QList<QByteArray>>("libraries");
        // One minute, for children whose result must not depend on a slow machine; the rows that
        // have to run into the time limit use 300 ms instead.
        const int ample = 60000;
        const QList<QByteArray> none;
        QTest::newRow("llvmpipe") << QByteArray("echo 'llvmpipe (LLVM 15.0.6, 256 bits)'") << ample
                                  << QByteArray("llvmpipe (LLVM 15.0.6, 256 bits)") << true << true << none;
        // The doubled backslash leaves \n for the shell's printf, which makes the line break. The
        // first line becomes the answer, and "more" goes to furtherLines().
        QTest::newRow("real OpenGL, two lines") << QByteArray("printf 'Mesa Intel(R) UHD Graphics 620\\nmore\\n'")
                                                << ample << QByteArray("Mesa Intel(R) UHD Graphics 620") << false
                                                << true << QList<QByteArray> { "more" };
        // The output has an empty line between the two paths; furtherLines() leaves it out, so two
        // entries are expected, not three.
        QTest::newRow("with its libraries") << QByteArray("printf 'virgl\\n/usr/lib/libGL.so.1\\n\\n/usr/lib/dri/virtio_gpu_dri.so\\n'")
                                            << ample << QByteArray("virgl") << false << true
                                            << QList<QByteArray> { "/usr/lib/libGL.so.1", "/usr/lib/dri/virtio_gpu_dri.so" };
        // An empty first line is an answer in full: it says there is no OpenGL. So answered() is
        // true although the answer is as empty as that of a failed probe.
        QTest::newRow("no OpenGL, its libraries") << QByteArray("printf '\\n/usr/lib/libGL.so.1\\n'") << ample
                                                  << QByteArray() << true << true
                                                  << QList<QByteArray> { "/usr/lib/libGL.so.1" };
        // The end of the output closes the last line as a newline would.
        QTest::newRow("no newline") << QByteArray("printf 'virgl'") << ample << QByteArray("virgl") << false << true
                                    << none;
        QTest::newRow("fails after answering") << QByteArray("echo 'AMD Radeon'; exit 1") << ample << QByteArray()
                                               << true << false << none;
        // $$ is the shell's own process id, so the child dies by a signal after a complete line.
        // That is no exit with 0, and the line is dropped.
        QTest::newRow("killed") << QByteArray("echo 'AMD Radeon'; kill -9 $$") << ample << QByteArray() << true
                                << false << none;
        // Exit code 0 is not enough: without even an empty line nothing was answered, unlike the
        // row with the empty first line.
        QTest::newRow("says nothing") << QByteArray("exit 0") << ample << QByteArray() << true << false << none;
        // exec puts sleep in the shell's place under the same process id, so ending the child ends
        // the sleep too and leaves no grandchild behind.
        QTest::newRow("hangs") << QByteArray("exec sleep 600") << 300 << QByteArray() << true << false << none;
        QTest::newRow("answers, then hangs") << QByteArray("echo 'AMD Radeon'; exec sleep 600") << 300 << QByteArray()
                                             << true << false << none;
        // "exec >&-" closes the shell's standard output, so the reader sees the end of the output
        // while the child lives on. The time limit must therefore also cover the wait for the
        // exit.
        QTest::newRow("closes its output, then hangs") << QByteArray("echo 'AMD Radeon'; exec >&-; exec sleep 600")
                                                       << 300 << QByteArray() << true << false << none;
        QTest::newRow("endless output") << QByteArray("exec yes 'AMD Radeon'") << ample << QByteArray() << true
                                        << false << none;
    }
    void probeAnswersOrNot()
    {
        QFETCH(QByteArray, script);
        QFETCH(int, timeoutMs);
        QFETCH(QByteArray, answer);
        QFETCH(bool, software);
        QFETCH(bool, answered);
        QFETCH(QList<QByteArray>, libraries);
        RendererChoice::Probe probe({ "/bin/sh", "-c", script });
        // Kept for the check at the end. It must be above 0, because kill() takes 0 and -1 to mean
        // a whole group of processes rather than one child.
        const pid_t child = probe.processId();
        QVERIFY(child > 0);
        const QByteArray given = probe.answer(timeoutMs);
        QCOMPARE(given, answer);
        QCOMPARE(RendererChoice::preferredFor(given) == RendererChoice::Renderer::Software, software);
        QCOMPARE(probe.answered(), answered);
        QCOMPARE(probe.furtherLines(), libraries);
        // Reaped: no such process any more.
        QCOMPARE(::kill(child, 0), -1);
        // Signal 0 only asks whether the process exists. A child that has ended but was not waited
        // for still exists, so ESRCH shows that it was both ended and reaped.
        QCOMPARE(errno, ESRCH);
    }

    // The probe starts with the environment it needs to see the display and
    // OpenGL as the program does, but with no generic plugin to load (one
    // would take its port or touch device in the child too).
    void probeStartsWithoutGenericPlugins_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("seen");
        QTest::newRow("generic plugins") << QByteArray("QT_QPA_GENERIC_PLUGINS") << QByteArray("evdevtouch")
                                         << QByteArray("unset");
        QTest::newRow("two generic plugins") << QByteArray("QT_QPA_GENERIC_PLUGINS")
                                             << QByteArray("tuiotouch,evdevkeyboard:/dev/input/event0")
                                             << QByteArray("unset");
        QTest::newRow("empty generic plugins") << QByteArray("QT_QPA_GENERIC_PLUGINS") << QByteArray()
                                               << QByteArray("unset");
        // Begins with the full name of the removed variable, so this fails if only the start of
        // the name is compared.
        QTest::newRow("a longer name") << QByteArray("QT_QPA_GENERIC_PLUGINS_X") << QByteArray("kept")
                                       << QByteArray("kept");
        QTest::newRow("platform") << QByteArray("QT_QPA_PLATFORM") << QByteArray("xcb") << QByteArray("xcb");
        QTest::newRow("display") << QByteArray("DISPLAY") << QByteArray(":7") << QByteArray(":7");
        QTest::newRow("OpenGL driver") << QByteArray("GALLIUM_DRIVER") << QByteArray("llvmpipe")
                                       << QByteArray("llvmpipe");
    }
    void probeStartsWithoutGenericPlugins()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, seen);
        // qgetenv() gives an empty array for an unset variable and for an empty one alike, so
        // whether it was set is kept separately.
        const bool wasSet = qEnvironmentVariableIsSet(variable.constData());
        const QByteArray was = qgetenv(variable.constData());
        // A failing QCOMPARE or QVERIFY returns from the slot at once; the guard restores the
        // variable on that way out too.
        const auto restore = qScopeGuard([&] {
            if (wasSet)
                qputenv(variable.constData(), was);
            else
                qunsetenv(variable.constData());
        });
        // Must come before the Probe is constructed, as its child is started there.
        qputenv(variable.constData(), value);
        // For DISPLAY the script is: printf '%s\n' "${DISPLAY-unset}". Without a colon before the
        // dash, "unset" is printed only when the variable is missing; one merely emptied would
        // print an empty line and fail the generic plugin rows.
        RendererChoice::Probe probe({ "/bin/sh", "-c", "printf '%s\\n' \"${" + variable + "-unset}\"" });
        QCOMPARE(probe.answer(60000), seen);
        QVERIFY(probe.answered());
    }

    // The probe's own arguments name no generic plugin either; the
    // platform's stay.
    void probeArgumentsNameNoGenericPlugin_data()
    {
        QTest::addColumn<QList<QByteArray>>("arguments");
        QTest::addColumn<QList<QByteArray>>("kept");
        using Words = QList<QByteArray>;
        QTest::newRow("the probe alone") << Words { "tessara", "--renderer-probe" }
                                         << Words { "tessara", "--renderer-probe" };
        QTest::newRow("-plugin") << Words { "tessara", "-plugin", "evdevtouch", "--renderer-probe" }
                                 << Words { "tessara", "--renderer-probe" };
        // Both spellings and a repeated option: each goes together with the word after it, also
        // behind the probe's own argument.
        QTest::newRow("--plugin, twice") << Words { "tessara", "--renderer-probe", "--plugin", "tuiotouch", "-plugin",
                                                    "evdevkeyboard:/dev/input/event0" }
                                         << Words { "tessara", "--renderer-probe" };
        // The option is the last word, so there is no name to drop and nothing may be read past
        // the end.
        QTest::newRow("-plugin without a name") << Words { "tessara", "--renderer-probe", "-plugin" }
                                                << Words { "tessara", "--renderer-probe" };
        // "-platformpluginpath" contains "plugin" but is another option: it stays with its value,
        // and the order is unchanged.
        QTest::newRow("platform arguments") << Words { "tessara", "-platform", "xcb", "-platformpluginpath", "/opt/qpa",
                                                       "--renderer-probe", "-display", ":1" }
                                            << Words { "tessara", "-platform", "xcb", "-platformpluginpath", "/opt/qpa",
                                                       "--renderer-probe", "-display", ":1" };
    }
    void probeArgumentsNameNoGenericPlugin()
    {
        QFETCH(QList<QByteArray>, arguments);
        QFETCH(QList<QByteArray>, kept);
        QCOMPARE(RendererChoice::probeArguments(arguments), kept);
    }

    void probeOfAMissingProgram()
    {
        RendererChoice::Probe probe({ "/nonexistent/tessara" });
        QCOMPARE(probe.answer(60000), QByteArray());
    }

    // A probe dropped unanswered ends its child.
    void probeDroppedEndsTheChild()
    {
        // Declared outside the block so that the process id outlives the probe.
        pid_t child = -1;
        {
            // answer() is not called, so the end of the block has to do the work: the destructor
            // must end and reap the child before it returns, as the check below does not wait.
            RendererChoice::Probe probe({ "/bin/sh", "-c", "exec sleep 600" });
            child = probe.processId();
            QVERIFY(child > 0);
        }
        QCOMPARE(::kill(child, 0), -1);
        QCOMPARE(errno, ESRCH);
    }

    void probeRequest_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("request");
        QTest::newRow("the program") << QStringList { "tessara" } << false;
        QTest::newRow("the probe") << QStringList { "tessara", "--renderer-probe" } << true;
        QTest::newRow("among others") << QStringList { "tessara", "-platform", "xcb", "--renderer-probe" } << true;
        // Only the exact word asks for the probe; the same word with "=1" added does not.
        QTest::newRow("a longer word") << QStringList { "tessara", "--renderer-probe=1" } << false;
    }
    void probeRequest()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, request);
        // Owns the bytes that argv points into, so it must live until the call is over. Unlike the
        // argv of main(), this one has no null pointer at its end, so isProbeRequest() must keep
        // to the count.
        QList<QByteArray> words;
        std::vector<char*> argv;
        for (const QString& argument : arguments)
            words << argument.toLocal8Bit();
        for (QByteArray& word : words)
            argv.push_back(word.data());
        QCOMPARE(RendererChoice::isProbeRequest(int(argv.size()), argv.data()), request);
    }
};

// Runs with a QCoreApplication only, so the test itself needs no display.
QTEST_GUILESS_MAIN(tst_RendererChoice)
#include "tst_rendererchoice.moc"
