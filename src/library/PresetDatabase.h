#pragma once

#include <QObject>

// A library of processing presets, factory or user; for now only the two
// objects published to QML.
class PresetDatabase : public QObject
{
    Q_OBJECT

public:
    static PresetDatabase* factoryPresetDatabase();
    static PresetDatabase* userPresetDatabase();

    explicit PresetDatabase(bool factory, QObject* parent = nullptr);

    bool isFactory() const { return m_factory; }

private:
    bool m_factory;
};
