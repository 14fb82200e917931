#include "LibraryFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QStringList>

namespace {

QMutex fixedLock;
QString fixedPath;

// The real path of folder: where it does not exist yet, the real path of its
// nearest folder that does (and whose path the system takes), with the rest
// of the names as they are.
QString realPath(const QString& folder)
{
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    QStringList rest;
    for (QString at = clean; !at.isEmpty();) {
        const QString real = QFileInfo(at).canonicalFilePath();
        if (!real.isEmpty()) {
            rest.prepend(real);
            return QDir::cleanPath(rest.join(QLatin1Char('/')));
        }
        const QFileInfo info(at);
        const QString parent = info.path();
        if (parent == at)
            break;
        rest.prepend(info.fileName());
        at = parent;
    }
    return clean;
}

} // namespace

QString LibraryFolder::path()
{
    {
        const QMutexLocker locker(&fixedLock);
        if (!fixedPath.isEmpty())
            return fixedPath;
    }
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString LibraryFolder::fix()
{
    // No location at all (no home) stays none, never the working folder.
    const QString location = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString resolved = location.isEmpty() ? QString() : realPath(location);
    const QMutexLocker locker(&fixedLock);
    fixedPath = resolved;
    return fixedPath;
}
