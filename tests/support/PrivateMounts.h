#pragma once

// What the tests that mount small file systems (full, read-only) share: a
// private mount namespace, and the files they compare before and after.

#include <QMap>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstring>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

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

} // namespace TestMounts
