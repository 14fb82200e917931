#pragma once

#include <QObject>
#include <QStringList>

#include "ChannelIcons.h"

// The 33 built-in channel icons; icon i has the channel picture number
// 1000 + i. One instance for the process (QML _icons).
class OrvDeviceIcons : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList icons READ getIcons NOTIFY nullSignal)

public:
    static OrvDeviceIcons* singleton();

    explicit OrvDeviceIcons(QObject* parent = nullptr);

    QStringList getIcons() const { return m_icons; }

signals:
    // Declared for the property; the list never changes.
    void nullSignal();

public slots:
    int iconCount() const { return m_icons.size(); }
    QString iconAtIndex(int index) const;
    int firstIconIndex() const { return ChannelIcons::FirstPicture; }

private:
    QStringList m_icons;
};
