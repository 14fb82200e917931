/*
 * Saves the listed environment variables, points them into a temporary folder and puts them back
 * on destruction.
 */
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {
const char *const kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                  "XDG_RUNTIME_DIR", "TMPDIR"};
}

TestHome::TestHome()
{
    QStandardPaths::setTestModeEnabled(true);
    // Without a folder nothing is saved or redirected, so the destructor finds both lists empty
    // and changes nothing.
    if (!m_dir.isValid())
        return;
    for (const char *name : kVariables) {
        if (qEnvironmentVariableIsSet(name))
            m_saved.append({name, qgetenv(name)});
        else
            m_unset.append(name);
    }
    const QString root = m_dir.path();
    const QStringList subdirs = {"config", "data", "cache", "runtime", "tmp"};
    for (const QString &sub : subdirs)
        QDir(root).mkpath(sub);
    // The XDG rules want the runtime folder open to its owner alone (0700).
    QFile::setPermissions(root + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", root.toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (root + "/cache").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (root + "/runtime").toUtf8());
    qputenv("TMPDIR", (root + "/tmp").toUtf8());
}

TestHome::~TestHome()
{
    for (const auto &pair : m_saved)
        qputenv(pair.first.constData(), pair.second);
    // Variables that were unset are removed again, since an empty value would still count as set.
    for (const QByteArray &name : m_unset)
        qunsetenv(name.constData());
}
