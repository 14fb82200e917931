#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <sys/types.h>

// Which Qt Quick renderer the program draws with, decided once at start-up
// before the first window. Qt's software renderer costs less CPU and memory
// than its OpenGL renderer where OpenGL itself is rasterised on the CPU
// (Mesa's llvmpipe, softpipe or swrast: virtual machines, remote desktops),
// so it is the default there; on real OpenGL the OpenGL renderer stays.
// QT_QUICK_BACKEND (or QMLSCENE_DEVICE, or --device=) decides whenever it is
// given: "software" for the software renderer, "opengl" for Qt's OpenGL
// renderer.
//
// OpenGL is asked for its renderer's name in a short-lived child process (the
// program itself, started with probeArgument), so the driver it loads (tens
// of MiB, its compiler included) never maps into the program that then draws
// without it. The child is started first thing and runs beside the start-up;
// its answer is awaited at most probeBoundMs. No answer (no OpenGL, a child
// that fails, hangs or is killed) chooses the software renderer.
//
// A probe that ran to its end has its answer kept in the program's cache
// folder (RendererCache), with what it depends on; the next start on an
// unchanged machine takes it from there and starts no probe, so it costs
// what a start with the renderer forced costs. A kept answer of OpenGL is
// confirmed in the process itself, which loads the driver to draw anyway.
class RendererChoice
{
public:
    enum class Renderer { OpenGL, Software };

    static const char* const probeArgument; // "--renderer-probe"
    static constexpr int probeBoundMs = 10000;

    // Whether a GL_RENDERER string names a CPU rasteriser.
    static bool isSoftwareRasteriser(const QByteArray& glRenderer);
    // Whether the environment or the arguments already name a renderer.
    static bool requestedFromOutside(const QStringList& arguments);
    // The GL_RENDERER string of a context made for the purpose (empty when
    // none can be made). Needs the application object.
    static QByteArray probeGlRenderer();
    // The renderer for a machine whose OpenGL names itself so; no context
    // at all draws with the software renderer too.
    static Renderer preferredFor(const QByteArray& glRenderer);

    // The environment the probe starts with: this one less the generic
    // plugins it names (QT_QPA_GENERIC_PLUGINS), which the child would load
    // too and with them take what they hold (a port, a touch device). What
    // chooses the display and OpenGL stays: the probe must see those.
    static QList<QByteArray> probeEnvironment(const QList<QByteArray>& environment);
    // The probe's arguments less the generic plugins they name ("-plugin X").
    static QList<QByteArray> probeArguments(const QList<QByteArray>& arguments);

    // A program run as the probe: started at once in probeEnvironment(), its
    // standard output read through a pipe, its errors discarded.
    class Probe
    {
    public:
        explicit Probe(const QList<QByteArray>& command);
        ~Probe();
        Probe(const Probe&) = delete;
        Probe& operator=(const Probe&) = delete;

        // The first line the program wrote, once it has exited with status 0
        // within timeoutMs from now; otherwise (it failed, wrote nothing, or
        // is still running and is killed) empty. Once only; reaps the child.
        QByteArray answer(int timeoutMs);
        pid_t processId() const { return m_pid; }
        // Whether the answer came from a program that wrote something and
        // exited with status 0 in time (an empty first line is an answer).
        bool answered() const { return m_answered; }
        // The lines it wrote after the first, empty ones left out.
        QList<QByteArray> furtherLines() const { return m_furtherLines; }

    private:
        pid_t m_pid = -1;
        int m_output = -1;
        bool m_answered = false;
        QList<QByteArray> m_furtherLines;
    };

    // Whether this process was started as the probe.
    static bool isProbeRequest(int argc, char** argv);
    // The probe's work, in the child, with probeArguments() and no generic
    // plugin: writes the GL_RENDERER string (an empty line without OpenGL),
    // then the path of each shared library it loaded to get it, a line each,
    // to standard output and returns 0.
    static int answerProbe(int& argc, char** argv);
    // Where the probe's answer is kept between starts.
    static QString cachePath();
    // Starts the program itself as the probe, unless the renderer is
    // requested from outside or a kept answer still holds. Call before the
    // application object.
    static void startProbe(int argc, char** argv);

    // Sets the scene graph's backend unless it is requested from outside,
    // from the kept answer or the started probe's (one is started now if
    // none was), which is then kept.
    // Call after the application object is made and before any window.
    static void apply(const QStringList& arguments);
};
