#pragma once

#include <QObject>

// The table of built-in channel icons; for now only the object published to QML.
class OrvDeviceIcons : public QObject
{
    Q_OBJECT

public:
    static OrvDeviceIcons* singleton();

    explicit OrvDeviceIcons(QObject* parent = nullptr);
};
