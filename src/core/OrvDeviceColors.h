#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>

// The channel colour palette shared by every mixer model (QML: _orvColors).
// A channel's colour parameter holds a palette index 0..16 or -1 for none;
// the list carries one extra, last entry painted for "no colour".
class OrvDeviceColors : public QObject
{
    Q_OBJECT
public:
    static OrvDeviceColors *singleton();

public slots:
    int numberOfColors() const;
    QColor colorAtIndex(int index) const;
    QColor colorNone() const;
    QColor colorWhite() const;
    QImage linkIconTintedWithColorIndex(int index) const;
    QImage whiteLinkIcon() const;
    QImage blackLinkIcon() const;

private:
    explicit OrvDeviceColors(QObject *parent = nullptr);

    QList<QColor> m_colors;
};
