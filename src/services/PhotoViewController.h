#pragma once

#include <QObject>
#include <QString>

// Entry point of a mobile platform's camera and photo library. On the desktop
// pictures come from a file dialog and the camera view, so this does nothing.
class PhotoViewController : public QObject
{
    Q_OBJECT

public:
    explicit PhotoViewController(QObject* parent = nullptr);

public slots:
    bool cameraIsAvailable();
    void showCameraInterface();
    void showPhotoLibraryInterface();

signals:
    // A picture chosen on a mobile platform; never emitted on the desktop.
    void imagePicked(QString path);
};
