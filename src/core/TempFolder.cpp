#include "TempFolder.h"
#include "FolderRemover.h"
#include "LogCategories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QtDebug>

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

QMutex g_lock;
// Fallback folders made with mkdtemp, one per temporary location (tests move
// the location around), reused while they stay private.
QHash<QString, QString> g_fallbacks;

// True when path names a real directory (not a link) owned by us, with no
// access for group or others (tightened when we own it).
bool isPrivateDirectory(const QByteArray& path)
{
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 0077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return false;
    return true;
}

bool ensurePrivateDirectory(const QByteArray& path)
{
    if (::mkdir(path.constData(), 0700) == 0 || errno == EEXIST)
        return isPrivateDirectory(path);
    return false;
}

} // namespace

QString TempFolder::path()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    base = QDir::cleanPath(base);
    const QString preferred = base + QStringLiteral("/tessara-") + QString::number(::getuid());

    QMutexLocker locker(&g_lock);
    if (ensurePrivateDirectory(QFile::encodeName(preferred)))
        return preferred;

    const QString known = g_fallbacks.value(base);
    if (!known.isEmpty() && isPrivateDirectory(QFile::encodeName(known)))
        return known;

    QByteArray pattern = QFile::encodeName(preferred + QStringLiteral("-XXXXXX"));
    if (::mkdtemp(pattern.data()) != nullptr) {
        const QString made = QFile::decodeName(pattern);
        qCWarning(lcCore, "Temporary folder %s is not private to this user; using %s instead",
                 qPrintable(preferred), qPrintable(made));
        g_fallbacks.insert(base, made);
        return made;
    }
    qCWarning(lcCore, "Could not create a private temporary folder under %s", qPrintable(base));
    return QString();
}

bool TempFolder::isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

QString TempFolder::filePath(const QString& name)
{
    if (!isPlainFileName(name)) {
        qCWarning(lcCore, "Temporary file name refused: \"%s\" is not a plain file name", qPrintable(name));
        return QString();
    }
    const QString folder = path();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + name;
}

const QStringList& TempFolder::keptNames()
{
    static const QStringList names = { QStringLiteral("current_state.bin"), QStringLiteral("mac.cookie") };
    return names;
}

void TempFolder::removeLeftovers()
{
    const QString folder = path();
    if (folder.isEmpty())
        return;
    // Folders already moved aside by an earlier start that ended first.
    const QString asidePrefix = QStringLiteral(".leftover-");
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    int removed = 0;
    for (const QFileInfo& entry : entries) {
        if (keptNames().contains(entry.fileName()))
            continue;
        ++removed;
        if (!entry.isDir() || entry.isSymLink())
            QFile::remove(entry.absoluteFilePath());
        else if (entry.fileName().startsWith(asidePrefix))
            FolderRemover::removeLater(entry.absoluteFilePath());
        else
            FolderRemover::removeAside(entry.absoluteFilePath(), folder + QLatin1Char('/') + asidePrefix
                                                                     + QStringLiteral("XXXXXX"));
    }
    if (removed > 0)
        qCInfo(lcCore, "Removing %d entries an earlier run left in the temporary folder", removed);
}
