/*
 * Reports a camera as available and leaves both show requests without any effect.
 */
#include "PhotoViewController.h"

PhotoViewController::PhotoViewController(QObject* parent)
    : QObject(parent)
{
}

bool PhotoViewController::cameraIsAvailable()
{
    return true;
}

void PhotoViewController::showCameraInterface()
{
}

void PhotoViewController::showPhotoLibraryInterface()
{
}
