/*
 * Creates a manifest's component slots up front, so that ids index them directly, and deletes them
 * itself because they get no QObject parent.
 */
#include "ManifestObject.h"

#include "ManifestComponent.h"

ManifestObject::ManifestObject(uchar count, QObject* parent)
    : QObject(parent)
    , componentCount(count)
{
    for (int i = 0; i < int(count); ++i)
        components.append(new ManifestComponent());
}

ManifestObject::~ManifestObject()
{
    qDeleteAll(components);
}

ManifestComponent* ManifestObject::component(int id) const
{
    return id >= 0 && id < components.size() ? components.at(id) : nullptr;
}
