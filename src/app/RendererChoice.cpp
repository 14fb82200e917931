#include "RendererChoice.h"
#include "GlobalSettings.h"
#include "LogCategories.h"
#include "RendererCache.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

const char* const RendererChoice::probeArgument = "--renderer-probe";

namespace {

// The probe started by startProbe(), awaited by apply().
std::unique_ptr<RendererChoice::Probe>& startedProbe()
{
    static std::unique_ptr<RendererChoice::Probe> probe;
    return probe;
}

// An answer kept from an earlier start, taken by startProbe() in place of
// starting the probe.
struct KeptAnswer {
    bool taken = false;
    QByteArray glRenderer;
    // Why a kept answer was not taken (empty: none was kept).
    QByteArray stale;
};
KeptAnswer& keptAnswer()
{
    static KeptAnswer kept;
    return kept;
}

// The arguments as the program was started, before Qt takes its own out.
QStringList& startArguments()
{
    static QStringList arguments;
    return arguments;
}

// The answer is the renderer's name and the libraries it was read with:
// anything longer is not an answer.
constexpr int answerLimit = 64 * 1024;

// The shared libraries mapped into this process, by path.
QList<QByteArray> mappedLibraries()
{
    QList<QByteArray> libraries;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return libraries;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const int slash = line.indexOf('/');
        if (slash < 0)
            continue;
        const QByteArray path = line.mid(slash).trimmed();
        if (path.mid(path.lastIndexOf('/') + 1).contains(".so") && !libraries.contains(path))
            libraries << path;
    }
    return libraries;
}

// The OpenGL libraries a program may be linked with before it asks for a context.
bool isOpenGlLibrary(const QByteArray& path)
{
    const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
    static const char* const prefixes[] = { "libGL", "libEGL", "libOpenGL", "libglapi", "libgbm", "libdrm" };
    for (const char* prefix : prefixes) {
        if (name.startsWith(prefix))
            return true;
    }
    return false;
}

// Where Qt reads the generic plugins to load besides the arguments.
const QByteArray genericPluginsVariable = QByteArrayLiteral("QT_QPA_GENERIC_PLUGINS");

} // namespace

bool RendererChoice::isSoftwareRasteriser(const QByteArray& glRenderer)
{
    const QByteArray name = glRenderer.toLower();
    return name.contains("llvmpipe") || name.contains("softpipe") || name.contains("swrast");
}

bool RendererChoice::requestedFromOutside(const QStringList& arguments)
{
    if (!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") || !qEnvironmentVariableIsEmpty("QMLSCENE_DEVICE"))
        return true;
    if (!QQuickWindow::sceneGraphBackend().isEmpty())
        return true;
    for (const QString& argument : arguments) {
        if (argument.startsWith(QLatin1String("--device=")))
            return true;
    }
    return false;
}

QByteArray RendererChoice::probeGlRenderer()
{
    QOpenGLContext context;
    if (!context.create())
        return QByteArray();
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return QByteArray();
    const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    const QByteArray renderer(name ? name : "");
    context.doneCurrent();
    return renderer;
}

RendererChoice::Renderer RendererChoice::preferredFor(const QByteArray& glRenderer)
{
    return glRenderer.isEmpty() || isSoftwareRasteriser(glRenderer) ? Renderer::Software : Renderer::OpenGL;
}

QList<QByteArray> RendererChoice::probeEnvironment(const QList<QByteArray>& environment)
{
    QList<QByteArray> kept;
    for (const QByteArray& entry : environment) {
        if (!entry.startsWith(genericPluginsVariable + '='))
            kept << entry;
    }
    return kept;
}

QList<QByteArray> RendererChoice::probeArguments(const QList<QByteArray>& arguments)
{
    // Qt takes "-plugin X" and "--plugin X", each as often as given.
    QList<QByteArray> kept;
    for (int i = 0; i < arguments.size(); ++i) {
        if (i > 0 && (arguments.at(i) == "-plugin" || arguments.at(i) == "--plugin"))
            ++i;
        else
            kept << arguments.at(i);
    }
    return kept;
}

RendererChoice::Probe::Probe(const QList<QByteArray>& command)
{
    if (command.isEmpty())
        return;
    QList<QByteArray> inherited;
    for (char** entry = environ; *entry; ++entry)
        inherited << QByteArray(*entry);
    QList<QByteArray> environment = probeEnvironment(inherited);
    std::vector<char*> variables;
    for (QByteArray& entry : environment)
        variables.push_back(entry.data());
    variables.push_back(nullptr);
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return;
    std::vector<char*> arguments;
    for (const QByteArray& word : command)
        arguments.push_back(const_cast<char*>(word.constData()));
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, arguments.front(), &actions, nullptr, arguments.data(), variables.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    if (failed != 0) {
        ::close(pipe[0]);
        return;
    }
    m_pid = pid;
    m_output = pipe[0];
}

RendererChoice::Probe::~Probe()
{
    if (m_pid > 0 || m_output >= 0)
        answer(0);
}

QByteArray RendererChoice::Probe::answer(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QByteArray output;
    bool ended = false;
    while (m_output >= 0 && !ended && output.size() <= answerLimit) {
        pollfd readable { m_output, POLLIN, 0 };
        const int ready = ::poll(&readable, 1, int(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char buffer[512];
        const ssize_t count = ::read(m_output, buffer, sizeof buffer);
        if (count > 0)
            output.append(buffer, int(count));
        else if (count == 0)
            ended = true;
        else if (errno != EINTR)
            break;
    }
    if (m_output >= 0)
        ::close(m_output);
    m_output = -1;
    if (m_pid <= 0)
        return QByteArray();
    // Its output closed, the child has the rest of the bound to exit.
    int status = 0;
    bool exited = false;
    while (ended) {
        const pid_t reaped = ::waitpid(m_pid, &status, WNOHANG);
        if (reaped == m_pid || (reaped < 0 && errno != EINTR)) {
            exited = reaped == m_pid;
            break;
        }
        if (deadline.hasExpired())
            break;
        ::usleep(1000);
    }
    if (!exited) {
        ::kill(m_pid, SIGKILL);
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    m_pid = -1;
    if (!exited || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || output.size() > answerLimit)
        return QByteArray();
    m_answered = !output.isEmpty();
    QList<QByteArray> lines = output.split('\n');
    const QByteArray first = lines.takeFirst().trimmed();
    for (const QByteArray& line : lines) {
        if (!line.isEmpty())
            m_furtherLines << line;
    }
    return first;
}

bool RendererChoice::isProbeRequest(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], probeArgument) == 0)
            return true;
    }
    return false;
}

int RendererChoice::answerProbe(int& argc, char** argv)
{
    const QList<QByteArray> before = mappedLibraries();
    // The environment names no generic plugin (probeEnvironment()); nor do
    // the arguments the probe was given.
    QList<QByteArray> words;
    for (int i = 0; i < argc; ++i)
        words << QByteArray(argv[i]);
    words = probeArguments(words);
    std::vector<char*> arguments;
    for (QByteArray& word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);
    int count = int(words.size());
    QGuiApplication application(count, arguments.data());
    const QByteArray renderer = probeGlRenderer();
    // The answer, then what was loaded to give it: the platform plugin, the
    // OpenGL library and its driver, and what they brought.
    std::printf("%s\n", renderer.constData());
    for (const QByteArray& library : mappedLibraries()) {
        if (!before.contains(library) || isOpenGlLibrary(library))
            std::printf("%s\n", library.constData());
    }
    std::fflush(stdout);
    return 0;
}

QString RendererChoice::cachePath()
{
    // Before the application object names the program's own folders.
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QLatin1Char('/')
           + QLatin1String(GlobalSettings::organizationName) + QLatin1Char('/')
           + QLatin1String(GlobalSettings::applicationName) + QStringLiteral("/renderer-probe");
}

void RendererChoice::startProbe(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (startedProbe() || keptAnswer().taken || isProbeRequest(argc, argv) || requestedFromOutside(arguments))
        return;
    startArguments() = arguments;
    QByteArray glRenderer;
    QByteArray stale;
    if (RendererCache::read(cachePath(), arguments, &glRenderer, &stale)) {
        keptAnswer() = { true, glRenderer, QByteArray() };
        return;
    }
    keptAnswer().stale = stale;
    // The running program's own file, whatever name or path started it.
    startedProbe().reset(new Probe({ QByteArrayLiteral("/proc/self/exe"), probeArgument }));
}

void RendererChoice::apply(const QStringList& arguments)
{
    // Qt knows no adaptation by that name: it would warn and fall back to
    // its OpenGL renderer, which is what "opengl" asks for.
    const KeptAnswer kept = keptAnswer();
    keptAnswer() = KeptAnswer();
    if (qEnvironmentVariable("QT_QUICK_BACKEND").compare(QLatin1String("opengl"), Qt::CaseInsensitive) == 0) {
        qunsetenv("QT_QUICK_BACKEND");
        startedProbe().reset();
        qCInfo(lcApp, "Renderer as requested: OpenGL");
        return;
    }
    if (requestedFromOutside(arguments)) {
        startedProbe().reset();
        qCInfo(lcApp, "Renderer as requested: %s",
               qPrintable(QQuickWindow::sceneGraphBackend().isEmpty() ? qEnvironmentVariable("QT_QUICK_BACKEND")
                                                                      : QQuickWindow::sceneGraphBackend()));
        return;
    }
    QByteArray glRenderer;
    const char* how = "probed";
    if (kept.taken) {
        glRenderer = kept.glRenderer;
        how = "as probed before";
        // Drawing with OpenGL loads its driver into this process anyway, so
        // the kept answer is confirmed here at little cost: OpenGL gone or
        // rasterised on the CPU since draws in software (the next start
        // probes again) rather than leaving a window that cannot draw.
        if (preferredFor(glRenderer) == Renderer::OpenGL) {
            const QByteArray now = probeGlRenderer();
            if (preferredFor(now) != Renderer::OpenGL) {
                // Left in place, the next start confirms it again as here.
                if (!RendererCache::forget(cachePath()))
                    qCWarning(lcApp, "the renderer answer kept in %s could not be removed", qPrintable(cachePath()));
                glRenderer = now;
                how = "probed again, the answer kept no longer holds";
            }
        }
    } else {
        // Why a start with an answer kept probes again, told once.
        if (!kept.stale.isEmpty())
            qCInfo(lcApp, "The renderer answer kept does not hold here: %s", kept.stale.constData());
        if (!startedProbe())
            startedProbe().reset(new Probe({ QByteArrayLiteral("/proc/self/exe"), probeArgument }));
        glRenderer = startedProbe()->answer(probeBoundMs);
        // Only a probe that ran to its end is kept: one that failed or hung
        // may do better next time.
        if (startedProbe()->answered()
            && !RendererCache::write(cachePath(), glRenderer, startedProbe()->furtherLines(),
                                     startArguments().isEmpty() ? arguments : startArguments()))
            qCInfo(lcApp, "The renderer probe's answer could not be kept in %s", qPrintable(cachePath()));
        startedProbe().reset();
    }
    const Renderer renderer = preferredFor(glRenderer);
    if (renderer == Renderer::Software)
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    qCInfo(lcApp, "Renderer: %s (OpenGL: %s, %s)", renderer == Renderer::Software ? "software" : "OpenGL",
           glRenderer.isEmpty() ? "none" : glRenderer.constData(), how);
}
