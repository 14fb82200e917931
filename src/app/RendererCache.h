#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The renderer probe's answer kept between starts, so that a start on an
// unchanged machine chooses its renderer without starting the probe. The
// answer is kept with what it depends on, as text that is cheap to make
// again: the environment variables that steer the display and OpenGL, the
// platform arguments, the display server's socket (a new one after the
// server restarts), the boot, and the identity (device, inode, size, time
// of change) of every shared library the probe loaded to answer and of the
// folders they lie in (a driver added beside them changes its folder). An
// answer is taken only when that text made now is the kept one byte for
// byte, so a file that is damaged, cut short, of another layout or of
// another machine gives no answer and the probe runs.
//
// Qt Core only: no display connection, no OpenGL.
class RendererCache
{
public:
    // What an answer depends on, as kept in the file after it.
    static QByteArray machineKey(const QList<QByteArray>& libraries, const QStringList& arguments);
    // The file's bytes for an answer (empty: no OpenGL) and the libraries
    // loaded to give it.
    static QByteArray contents(const QByteArray& glRenderer, const QList<QByteArray>& libraries,
                               const QStringList& arguments);
    // The answer the bytes keep, when what it depends on is unchanged.
    // Otherwise *stale, when given, names why not, on one line: a kept line
    // that no longer holds and a line made now that was not kept, or that
    // the bytes are no kept answer at all.
    static bool answerIn(const QByteArray& contents, const QStringList& arguments, QByteArray* glRenderer,
                         QByteArray* stale = nullptr);

    // The same through a file; a file larger than sizeLimit is no answer,
    // and no file leaves *stale empty.
    static bool read(const QString& path, const QStringList& arguments, QByteArray* glRenderer,
                     QByteArray* stale = nullptr);
    [[nodiscard]] static bool write(const QString& path, const QByteArray& glRenderer, const QList<QByteArray>& libraries,
                      const QStringList& arguments);
    // Removes a kept answer; false when one is still there.
    [[nodiscard]] static bool forget(const QString& path);

    static constexpr qint64 sizeLimit = 64 * 1024;
};
