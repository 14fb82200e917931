#pragma once

#include <QList>
#include <QObject>
#include <QString>

class ManifestComponent;

// One parsed firmware manifest: one component slot per firmware component id
// (the list position is the id) and the build numbers of its packages. The
// connect sequence compares a device's main version with mainScopeBuild.
class ManifestObject : public QObject
{
    Q_OBJECT

public:
    // An empty manifest with componentCount component slots.
    explicit ManifestObject(uchar componentCount, QObject* parent = nullptr);
    ~ManifestObject() override;

    // The component with that id; null outside the list.
    ManifestComponent* component(int id) const;

    QList<ManifestComponent*> components;
    quint32 miniPackageBuild = 0;
    quint32 miniScopeBuild = 0;
    quint32 mainPackageBuild = 0;
    quint32 mainScopeBuild = 0;
    QString mainVersionText;
    QString xmlVersionText;
    uchar componentCount = 0;

private:
    Q_DISABLE_COPY(ManifestObject)
};
