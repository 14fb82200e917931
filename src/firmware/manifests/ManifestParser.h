#pragma once

#include "TolvanEnums.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>

class ManifestComponent;
class ManifestObject;
class QIODevice;
class QXmlStreamReader;

// The firmware manifests parsed at start-up, filed under their short names
// (the manifest keys of the mixer model rows), and their version texts for
// QML (_manifestParser).
//
// A manifest is read from "manifest.xml" in its model's firmware resource
// folder. A family whose manifest cannot be opened keeps no manifest: the
// connect sequence then uses its mixers as they are. The program ships no
// firmware, so every family is in that case unless someone registers a
// firmware resource bundle (the tests do).
//
// Parsing runs once on the GUI thread; afterwards the manifests are only read
// (by QML and by the connect sequence on the communications thread).
class ManifestParser : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString carilloString READ getCarilloVersion NOTIFY carilloVersionChanged)

public:
    static ManifestParser* singleton();

    // The firmware resource folder of a model (":/firmware/..."); empty for a
    // model without one. Models 1 to 3 share one folder.
    static QString firmwareFolderForModel(int model);

    // Reads the manifest of model into manifest and files it under name. The
    // parser takes the object: it is deleted when the name is filed already
    // or the manifest cannot be opened (the name then has no manifest).
    void parseManifest(QString name, TolvanEnums::CORVANE_model model, ManifestObject* manifest);
    // Reads one manifest document into manifest (not filed); false for a
    // malformed document, whose parts read before the error stay recorded.
    bool readManifest(QIODevice* device, TolvanEnums::CORVANE_model model, ManifestObject* manifest);
    // Files a manifest built elsewhere without reading anything (tests); the
    // caller keeps the object. A name filed before is left as it is.
    void fileManifest(QString name, ManifestObject* manifest);
    // The manifest filed under name; null when none. Thread-safe.
    ManifestObject* getManifest(QString name) const;
    // Drops the manifest filed under name (the object is not deleted).
    void removeManifest(QString name);

    Q_INVOKABLE QString getCarilloVersion() const;
    // The texts of the manifest filed under model (a manifest name); "unknown
    // model" when there is none.
    Q_INVOKABLE QString getModelMainVersion(QString model) const;
    Q_INVOKABLE QString getModelXmlVersion(QString model) const;
    // "unknown model" also for a key not below the component count, "unknown
    // component" when the list has no component there, empty for a component
    // the manifest did not list.
    Q_INVOKABLE QString getModelComponentVersion(QString model, uchar componentKey) const;
    Q_INVOKABLE QString getModelComponentOptionalVersion(QString model, uchar componentKey) const;

    // Record one component of the manifest being parsed.
    void processComponent(int id, QString name, QString build);
    void processOptionalComponent(int id, QString name, QString version, QString build);

signals:
    void carilloVersionChanged();

private:
    ManifestParser();

    void startElement(QXmlStreamReader& xml);
    void component(const QString& name, const QString& version, const QString& build);
    // The component at id for recording, or null (logged) when the id lies
    // outside the manifest's list.
    ManifestComponent* slotFor(int id, const QString& name);
    // The slot at id with its id, name and build recorded, made the current
    // component; null when there is none or it was recorded already.
    ManifestComponent* claimSlot(int id, const QString& name, const QString& build);
    // Null when no manifest is filed under model or key is out of range;
    // text then holds the answer.
    ManifestComponent* componentFor(const QString& model, uchar key, QString& text) const;

    mutable QMutex lock;
    QHash<QString, ManifestObject*> manifests;
    QString carilloVersion;

    // Parse state, valid during one parseManifest call.
    bool miniPackage = false;
    bool mainPackage = false;
    TolvanEnums::CORVANE_model parseModel = TolvanEnums::CORVANE_model(0);
    ManifestObject* parsing = nullptr;
    ManifestComponent* current = nullptr;
};
