#pragma once

#include <QObject>

// The one clipboard of processing presets; for now only the object published to QML.
class PresetClipboard : public QObject
{
    Q_OBJECT

public:
    static PresetClipboard* singleton();

    explicit PresetClipboard(QObject* parent = nullptr);
};
