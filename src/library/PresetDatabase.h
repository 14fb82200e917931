#pragma once

#include <QAbstractItemModel>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QObject>
#include <QString>

#include "Preset.h"

class Channel;

// A library of presets under one root: root / type folder / numbered preset
// folder. Two exist: the user library over "presetsVersionFive" in the
// application data, where every write goes, and the factory library over the
// resource folder ":/factorypresets/", only read. Each keeps one list per
// preset type, sorted by name (case-sensitive, by UTF-16 code units); the
// presets are owned by the library. GUI thread only.
class PresetDatabase : public QObject
{
    Q_OBJECT

public:
    static PresetDatabase* factoryPresetDatabase();
    static PresetDatabase* userPresetDatabase();
    // The user root in the application data.
    static QDir versionFiveDirectory();
    static bool comparePresetPointerNames(Preset* a, Preset* b);

    // Scans root for its presets (the user library is made first).
    explicit PresetDatabase(const QString& root, QObject* parent = nullptr);
    ~PresetDatabase() override;

    bool isFactory() const { return m_root.startsWith(QLatin1Char(':')); }
    QString rootPath() const { return m_root; }

    // The presets of a type as a list model for the views
    // (PresetListModel, PresetListModel.cpp); made on first use, owned by
    // the library.
    Q_INVOKABLE QAbstractItemModel* presetListModel(int type);

public slots:
    QString stringForPresetType(Preset::PresetType type);
    QString prettyStringForPresetType(Preset::PresetType type);
    int numberOfPresetsForType(Preset::PresetType type);
    QList<QObject*> presetsForTypeAsObjects(Preset::PresetType type);
    Preset* presetAtTypeAndIndex(Preset::PresetType type, int index);
    int indexOfPreset(Preset* preset);
    // Stores a new user preset from the channel; refused (false) for an
    // empty name or a type outside the library.
    bool createAndAddNewPreset(Preset::PresetType type, Channel* channel, QString name);
    // Imports a preset folder or an older ".xml" preset; false when it gave
    // no valid preset (its folder is then removed again).
    bool createAndAddNewPresetFromImportedFile(Preset::PresetType type, QString path);
    void removeAndDeletePreset(Preset* preset);
    void applyDefaultsForType(Preset::PresetType type, Channel* channel);
    void deleteAllPresets();

private:
    void scan();
    bool validType(int type) const { return type >= 0 && type < m_lists.size(); }
    // The user root's type folder, created when missing.
    QDir typeFolder(Preset::PresetType type) const;

    QString m_root;
    QList<QList<Preset*>> m_lists;
};

// The smallest positive number that names no folder of dir.
int nextPresetNumberFromDirectory(QDir& dir);
// The entry's name as a base-10 number; 0 when it is none.
int fileInfoToInt(QFileInfo& info);
