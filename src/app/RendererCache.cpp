/*
 * Turns a renderer answer and the state of the machine into text lines, and accepts a kept answer
 * by making the same text again. write() stores what contents() returns; read() passes the file's
 * bytes to answerIn(), which takes the library paths out of the kept lines, calls contents() with
 * them and compares. Each line therefore has to come out identical, and in the same order,
 * whenever nothing has changed.
 */
#include "RendererCache.h"
#include "DiskRoom.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <sys/stat.h>

namespace {

const QByteArray header = QByteArrayLiteral("Tessara renderer probe 1");

// What chooses the platform plugin, the OpenGL library and its driver.
const char* const steeringVariables[] = {
    "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM", "QT_QPA_PLATFORM_PLUGIN_PATH",
    "QT_PLUGIN_PATH", "QT_XCB_GL_INTEGRATION", "QT_OPENGL", "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION",
    "LIBGL_ALWAYS_SOFTWARE", "LIBGL_ALWAYS_INDIRECT", "LIBGL_DRIVERS_PATH", "LIBGL_DRI3_DISABLE",
    "GALLIUM_DRIVER", "MESA_LOADER_DRIVER_OVERRIDE", "MESA_GL_VERSION_OVERRIDE", "DRI_PRIME",
    "__GLX_VENDOR_LIBRARY_NAME", "__EGL_VENDOR_LIBRARY_FILENAMES", "__EGL_VENDOR_LIBRARY_DIRS",
    "LD_LIBRARY_PATH", "LD_PRELOAD",
};

// Qt's own arguments that name the platform or its display; each takes a value.
const char* const platformArguments[] = { "-platform", "--platform", "-display", "--display",
                                          "-platformpluginpath", "--platformpluginpath" };

// "<device> <inode> <size> <time of change>" of a path, "- - - -" for none.
QByteArray identity(const QByteArray& path)
{
    // stat() follows symbolic links, so a link to a library gives the identity of its target. The
    // nanoseconds are not padded: 12 s and 5 ns give "12.5", which is enough for a text that is
    // only compared. Both results have four fields, which answerIn() counts on to find the path.
    struct stat status {};
    if (path.isEmpty() || ::stat(path.constData(), &status) != 0)
        return QByteArrayLiteral("- - - -");
    return QByteArray::number(qulonglong(status.st_dev)) + ' ' + QByteArray::number(qulonglong(status.st_ino)) + ' '
           + QByteArray::number(qlonglong(status.st_size)) + ' ' + QByteArray::number(qlonglong(status.st_mtim.tv_sec))
           + '.' + QByteArray::number(qlonglong(status.st_mtim.tv_nsec));
}

// The sockets of the display servers the environment names, empty for
// none on this machine (a display over TCP).
QByteArray waylandSocket()
{
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    if (wayland.isEmpty())
        return QByteArray();
    return wayland.startsWith('/') ? wayland : qgetenv("XDG_RUNTIME_DIR") + '/' + wayland;
}

QByteArray xSocket()
{
    // ":0.0" gives "/tmp/.X11-unix/X0", as the screen after the dot does not select the socket;
    // "localhost:10.0" gives an empty path. The last colon is taken because a host may contain
    // colons itself.
    const QByteArray display = qgetenv("DISPLAY");
    const int colon = display.lastIndexOf(':');
    if (colon < 0)
        return QByteArray();
    const QByteArray host = display.left(colon);
    if (host.startsWith('/'))
        return host;
    if (!host.isEmpty() && host != "unix")
        return QByteArray();
    QByteArray number = display.mid(colon + 1);
    const int dot = number.indexOf('.');
    if (dot >= 0)
        number.truncate(dot);
    return "/tmp/.X11-unix/X" + number;
}

QByteArray bootId()
{
    // The id changes with each start of the system. It has 36 characters, so it fits with its line
    // break in the 64 bytes read.
    QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    return file.open(QIODevice::ReadOnly) ? file.read(64).trimmed() : QByteArray("-");
}

// A line holds no line break.
QByteArray oneLine(QByteArray text)
{
    return text.replace('\n', ' ');
}

} // namespace

QByteArray RendererCache::machineKey(const QList<QByteArray>& libraries, const QStringList& arguments)
{
    QByteArray key;
    // Each variable gets a line even when unset, and unset differs from empty: "environment
    // DISPLAY" against "environment DISPLAY=".
    for (const char* name : steeringVariables) {
        key += "environment " + QByteArray(name);
        if (qEnvironmentVariableIsSet(name))
            key += '=' + oneLine(qgetenv(name));
        key += '\n';
    }
    // Stops one short of the end because a value has to follow: "-platform xcb" gives "argument
    // -platform xcb", while a trailing "-platform" gives no line.
    for (int i = 0; i + 1 < arguments.size(); ++i) {
        for (const char* name : platformArguments) {
            if (arguments.at(i) == QLatin1String(name)) {
                key += "argument " + QByteArray(name) + ' ' + oneLine(arguments.at(i + 1).toLocal8Bit()) + '\n';
                break;
            }
        }
    }
    for (const QByteArray& socket : { xSocket(), waylandSocket() })
        key += "display " + identity(socket) + ' ' + oneLine(socket) + '\n';
    key += "boot " + oneLine(bootId()) + '\n';
    QList<QByteArray> files;
    QList<QByteArray> folders;
    for (const QByteArray& library : libraries) {
        if (library.isEmpty() || library.contains('\n') || files.contains(library))
            continue;
        files << library;
        // "/usr/lib/libGL.so" gives "/usr/lib". For "/libGL.so" the slash is at 0, and the minimum
        // of 1 keeps the folder "/" instead of an empty path.
        const QByteArray folder = library.left(std::max(1, library.lastIndexOf('/')));
        if (!folders.contains(folder))
            folders << folder;
    }
    // write() gets the libraries in its caller's order, answerIn() in the order of the file;
    // sorting makes both give the same bytes.
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    for (const QByteArray& file : files)
        key += "library " + identity(file) + ' ' + file + '\n';
    for (const QByteArray& folder : folders)
        key += "folder " + identity(folder) + ' ' + folder + '\n';
    return key;
}

QByteArray RendererCache::contents(const QByteArray& glRenderer, const QList<QByteArray>& libraries,
                                   const QStringList& arguments)
{
    return header + '\n' + "answer " + oneLine(glRenderer) + '\n' + machineKey(libraries, arguments);
}

bool RendererCache::answerIn(const QByteArray& contents, const QStringList& arguments, QByteArray* glRenderer,
                             QByteArray* stale)
{
    const auto refuse = [stale](const QByteArray& why) {
        if (stale)
            *stale = why;
        return false;
    };
    // The last line ends in a break, so bytes cut short inside a line are refused here. 65536
    // bytes pass the size test, 65537 do not.
    if (!contents.endsWith('\n') || contents.size() > sizeLimit)
        return refuse("not a kept answer");
    const QList<QByteArray> lines = contents.left(contents.size() - 1).split('\n');
    if (lines.size() < 2 || lines.at(0) != header || !lines.at(1).startsWith("answer "))
        return refuse("not a kept answer");
    QList<QByteArray> libraries;
    for (const QByteArray& line : lines) {
        if (!line.startsWith("library "))
            continue;
        // "library <device> <inode> <size> <time> <path>"
        int at = 0;
        // Finds the fifth space, the one before the path: in "library 2049 77 4096 12.5 /opt/my
        // libs/a.so" the path keeps its own space.
        for (int field = 0; field < 5 && at >= 0; ++field)
            at = line.indexOf(' ', at + 1);
        if (at < 0)
            return refuse("not a kept answer");
        libraries << line.mid(at + 1);
    }
    const QByteArray answer = lines.at(1).mid(int(qstrlen("answer ")));
    const QByteArray now = RendererCache::contents(answer, libraries, arguments);
    if (now != contents) {
        // Made from the kept libraries, the two differ only where something
        // changed (or the file was altered): named by the first kept line
        // not made now and the first line made now that was not kept.
        const QList<QByteArray> linesNow = now.left(now.size() - 1).split('\n');
        const QSet<QByteArray> keptSet(lines.cbegin(), lines.cend());
        const QSet<QByteArray> nowSet(linesNow.cbegin(), linesNow.cend());
        const auto firstNotIn = [](const QList<QByteArray>& from, const QSet<QByteArray>& in) {
            for (const QByteArray& line : from) {
                if (!in.contains(line))
                    return line;
            }
            return QByteArray("(none)");
        };
        const QByteArray kept = firstNotIn(lines, nowSet);
        const QByteArray made = firstNotIn(linesNow, keptSet);
        // The same lines otherwise ordered or repeated: altered, not stale.
        if (kept == made)
            return refuse("not a kept answer");
        return refuse("kept: " + kept + "; now: " + made);
    }
    *glRenderer = answer;
    // An empty answer is valid, so callers have to go by the return value; on a refusal
    // *glRenderer is left as it was.
    return true;
}

bool RendererCache::read(const QString& path, const QStringList& arguments, QByteArray* glRenderer, QByteArray* stale)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // One byte over the limit is enough for answerIn() to see that the file is too large, without
    // reading all of it.
    const QByteArray bytes = file.read(sizeLimit + 1);
    return answerIn(bytes, arguments, glRenderer, stale);
}

bool RendererCache::write(const QString& path, const QByteArray& glRenderer, const QList<QByteArray>& libraries,
                          const QStringList& arguments)
{
    // When the folder cannot be made, open() below fails and reports it. QSaveFile writes to a
    // temporary file, so a former answer stays whole until the commit.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(contents(glRenderer, libraries, arguments));
    return DiskRoom::commit(file);
}

bool RendererCache::forget(const QString& path)
{
    // A file that was not there counts as forgotten: remove() fails, exists() is false and the
    // result is true.
    return QFile::remove(path) || !QFileInfo::exists(path);
}
