/*
 * Stores the picture's path, signals every store and derives the file URL on each read.
 */
#include "ShowUserImage.h"

#include <QUrl>

ShowUserImage::ShowUserImage(QObject* parent) : QObject(parent) {}

QString ShowUserImage::getUrlString() const
{
    return m_path.isEmpty() ? QString() : QUrl::fromLocalFile(m_path).toString();
}

void ShowUserImage::setPath(const QString& path)
{
    m_path = path;
    emit pathChanged();
}
