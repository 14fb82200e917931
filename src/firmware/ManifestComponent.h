#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// One firmware component of a parsed manifest: its build number (compared
// with the version a device reports for the component) and its image files in
// manifest order. Filled by the manifest parser.
class ManifestComponent : public QObject
{
    Q_OBJECT

public:
    explicit ManifestComponent(QObject* parent = nullptr);

    QString name;
    quint32 build = 0;
    QString buildText;
    QString version;
    QStringList files;
    qint32 id = -1;
};
