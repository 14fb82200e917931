#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// One firmware component of a parsed manifest: its build number (compared
// with the version a device reports for the component) and its image files in
// manifest order. Filled by the manifest parser; id stays -1 for a component
// the manifest does not list.
class ManifestComponent : public QObject
{
    Q_OBJECT

public:
    explicit ManifestComponent(QObject* parent = nullptr);

    QString name;
    quint32 build = 0;
    // The version text shown for the component: the manifest's build text, or
    // its decimal value for the optional (Dante) components.
    QString buildText;
    // The "version" attribute of the optional components; empty otherwise.
    QString version;
    QStringList files;
    qint32 id = -1;
};
