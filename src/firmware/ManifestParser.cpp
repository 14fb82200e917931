/*
 * Maps manifest names to caller-owned pointers under one mutex, so that filing, lookup and removal
 * can come from different threads.
 */
#include "ManifestParser.h"

#include "ManifestObject.h"

#include <QMutexLocker>

ManifestParser* ManifestParser::singleton()
{
    // Never deleted, so it stays usable while other static objects are destroyed at exit.
    static ManifestParser* instance = new ManifestParser();
    return instance;
}

void ManifestParser::parseManifest(QString name, TolvanEnums::CORVANE_model model, ManifestObject* manifest)
{
    Q_UNUSED(model)
    QMutexLocker locker(&lock);
    if (manifests.contains(name)) {
        qDebug("Manifest %s already parsed - skipping...", qPrintable(name));
        return;
    }
    qDebug("Adding %s to dictionary of manifests...", qPrintable(name));
    // A null manifest is not stored, so the name stays free for a later call.
    if (manifest)
        manifests.insert(name, manifest);
}

ManifestObject* ManifestParser::getManifest(QString name) const
{
    QMutexLocker locker(&lock);
    return manifests.value(name, nullptr);
}

void ManifestParser::removeManifest(QString name)
{
    QMutexLocker locker(&lock);
    manifests.remove(name);
}
