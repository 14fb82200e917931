/*
 * Passes the parent on; the fields keep their header defaults until parsing.
 */
#include "ManifestComponent.h"

ManifestComponent::ManifestComponent(QObject* parent)
    : QObject(parent)
{
}
