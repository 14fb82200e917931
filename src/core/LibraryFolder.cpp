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
    const QString resolved = realPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    const QMutexLocker locker(&fixedLock);
    fixedPath = resolved;
    return fixedPath;
}

QString LibraryFolder::realPath(const QString& folder)
{
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    // The names below the nearest folder that resolves (that exists, and
    // whose path the system takes), kept as they are.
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
