#pragma once

// What the tests that mount small file systems (full, read-only) share: a
// private mount namespace, and the files they compare before and after.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QtTest/qtestsystem.h>

#include <cerrno>
#include <cstring>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include "TestTimeout.h"

namespace TestMounts {

// Called from a static initializer, before any thread exists (a namespace
// cannot be left by one thread of many): what is mounted afterwards is this
// process's alone and goes with it. The reason it could not be ("" when
// entered).
inline QString enterPrivateMounts()
{
    if (::geteuid() != 0)
        return QStringLiteral("mounting a small file system needs root");
    if (::unshare(CLONE_NEWNS) != 0)
        return QStringLiteral("no private mount namespace: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return QStringLiteral("mounts cannot be made private: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    return QString();
}

// Mounts a small file system (made with the tmpfs options size) over
// folder, made first. The reason it could not be ("" when mounted).
inline QString mountSmall(const QString& folder, const char* size)
{
    if (!QDir().mkpath(folder))
        return QStringLiteral("no folder to mount on: %1").arg(folder);
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, size) != 0)
        return QStringLiteral("tmpfs cannot be mounted: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    return QString();
}

// Turns QStandardPaths' test mode on and mounts a small file system over
// its data folder, where the libraries live, before any of them is made
// there. The folder goes to *folder; the reason as for mountSmall.
inline QString mountSmallDataFolder(const char* size, QString* folder)
{
    QStandardPaths::setTestModeEnabled(true);
    *folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return mountSmall(*folder, size);
}

// Takes a small file system away again, even while files on it are open.
inline void unmount(const QString& folder)
{
    ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
}

// The entries added, gone or changed between two listings of path and
// bytes ("" when none).
inline QString changedEntries(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after)
{
    QStringList changed;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!before.contains(it.key()))
            changed << QStringLiteral("added ") + it.key();
        else if (before.value(it.key()) != it.value())
            changed << QStringLiteral("changed ") + it.key();
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key()))
            changed << QStringLiteral("gone ") + it.key();
    }
    return changed.join(QStringLiteral("; "));
}

// Remounts the small file system at mount (made with the tmpfs options
// size) read-only. The kernel refuses that while a file there is open for
// writing (EBUSY): a write of the program's in progress, given events to end.
inline bool remountReadOnly(const QString& mount, const char* size)
{
    const QByteArray where = QFile::encodeName(mount);
    bool mounted = false;
    (void)QTest::qWaitFor(
        [&] {
            mounted = ::mount("tmpfs", where.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, size) == 0;
            return mounted || errno != EBUSY;
        },
        TestTimeout::bound());
    return mounted;
}

// Makes the small file system mounted at mount (made with the tmpfs options
// size) refuse files: remounted read-only, or filled to its last byte by a
// file named "filler".
inline bool refuseFiles(const QString& mount, const char* size, bool readOnly)
{
    if (readOnly)
        return remountReadOnly(mount, size);
    QFile filler(mount + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    const QByteArray chunk(1024, 'f');
    while (filler.write(chunk) == chunk.size()) {
    }
    return true;
}

// Takes back what refuseFiles did.
inline bool takeFilesAgain(const QString& mount, const char* size, bool readOnly)
{
    if (readOnly)
        return ::mount("tmpfs", QFile::encodeName(mount).constData(), "tmpfs", MS_REMOUNT, size) == 0;
    return QFile::remove(mount + QStringLiteral("/filler"));
}

// What a test that makes its small file system refuse files (full or
// read-only) for a row has to undo: takeFilesAgain() undoes the last
// refuseFiles() once, and does nothing when none is in force, so a
// cleanup can call it after every row.
class Refusal
{
public:
    explicit Refusal(const char* size)
        : m_size(size)
    {
    }

    bool refuseFiles(const QString& mount, bool readOnly)
    {
        m_mount = mount;
        m_readOnly = readOnly;
        m_refusing = true;
        return TestMounts::refuseFiles(m_mount, m_size, m_readOnly);
    }
    bool takeFilesAgain()
    {
        if (!m_refusing)
            return true;
        m_refusing = false;
        return TestMounts::takeFilesAgain(m_mount, m_size, m_readOnly);
    }

private:
    const char* m_size;
    QString m_mount;
    bool m_readOnly = false;
    bool m_refusing = false;
};

} // namespace TestMounts
