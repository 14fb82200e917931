/*
 * Offers QML a fixed palette as read-only properties. Each getter builds its opaque colour from
 * literals on every read, so the object stores nothing, and the getters can be called at any time
 * and in any order.
 */
#pragma once

#include <QColor>
#include <QObject>

// The fixed colours of the interface.
class ColorScheme : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY colorSchemeChanged)
    Q_PROPERTY(QColor corvaneGreen READ corvaneGreen NOTIFY colorSchemeChanged)
    Q_PROPERTY(QColor grey READ grey NOTIFY colorSchemeChanged)
    Q_PROPERTY(QColor greenButtonColor READ greenButtonColor NOTIFY colorSchemeChanged)
    Q_PROPERTY(QColor redButtonColor READ redButtonColor NOTIFY colorSchemeChanged)
    Q_PROPERTY(QColor undefinedColor READ undefinedColor NOTIFY colorSchemeChanged)

public:
    explicit ColorScheme(QObject* parent = nullptr);

    QColor backgroundColor() const { return QColor(0xAA, 0xAA, 0xAA); }
    QColor corvaneGreen() const { return QColor(0xA2, 0xF1, 0x23); }
    QColor grey() const { return QColor(0x55, 0x55, 0x55); }
    // Given in decimal, unlike its neighbours; in hex it is 0x66, 0x99, 0x00.
    QColor greenButtonColor() const { return QColor(102, 153, 0); }
    QColor redButtonColor() const { return QColor(0xA8, 0x20, 0x17); }
    QColor undefinedColor() const { return QColor(0x63, 0x63, 0x63); }

signals:
    // The colours are constant; the signal exists for QML bindings.
    void colorSchemeChanged();
};
