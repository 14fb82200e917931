#pragma once

#include "TolvanEnums.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>

class ManifestObject;

// The firmware manifests parsed at start-up, filed under their short names
// ("ardwick", "calder", "jessop", "elstow", "fenwick", "garrow", "hollins").
//
// Stand-in until the parser is built: parseManifest files the given manifest
// under its name without reading the resource folder yet, so a manifest's
// contents are whatever its creator filled in.
class ManifestParser : public QObject
{
    Q_OBJECT

public:
    static ManifestParser* singleton();

    // Files manifest under name (ownership stays with the caller, which keeps
    // it for the process). A name filed before is left as it is.
    void parseManifest(QString name, TolvanEnums::CORVANE_model model, ManifestObject* manifest);
    // The manifest filed under name; null when none. Thread-safe: the
    // connect sequence reads it on the communications thread.
    ManifestObject* getManifest(QString name) const;
    // Drops the manifest filed under name (the object is not deleted).
    void removeManifest(QString name);

private:
    ManifestParser() = default;

    mutable QMutex lock;
    QHash<QString, ManifestObject*> manifests;
};
