#pragma once

#include <QAbstractItemModel>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QObject>
#include <QString>

#include <QHash>
#include <QSet>

#include "Preset.h"
#include "PresetMeta.h"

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

    // Imports in two halves, so that the file work of a large import runs
    // off the GUI thread: each preset is copied into a hidden staging folder
    // of the user library and checked there (stageImportedPreset, any
    // thread), then the staged presets are moved into place and listed
    // (addStagedPresets, GUI thread).
    struct StagedPreset
    {
        Preset::PresetType type = Preset::PresetTypeInvalid;
        QString folder;
        PresetMeta meta;
    };
    // A fresh hidden staging folder in the user library; "" when none can be
    // made. Thread-safe. Staging folders left by an interrupted import are
    // removed when the user library is next built. folderRefused, when
    // given, is set when the library folder refused it (full, read-only),
    // from the failed write's own error.
    [[nodiscard]] static QString newImportStagingFolder(bool* folderRefused = nullptr);
    // Copies the preset folder at source into target (an older ".xml" file is
    // converted into it), which must not exist yet, and checks it: its "meta"
    // names a preset and its "data" is a value map. False, with nothing left
    // at target, when the copy fails or it is no preset. Touches nothing but
    // target, so any thread may call it. folderRefused as above, for the
    // copy; a preset that is not fit to import leaves it alone.
    [[nodiscard]] static bool stageImportedPreset(Preset::PresetType type, const QString& source,
                                                  const QString& target, StagedPreset* staged,
                                                  bool* folderRefused = nullptr);
    // The numbers handed out while staged presets are placed; each type
    // folder is read once, so placing stays linear in the presets.
    class Numbering
    {
    public:
        // The smallest positive number that no folder of dir is named and
        // that this numbering has not handed out yet.
        int take(Preset::PresetType type, const QDir& dir);

    private:
        QHash<int, QSet<int>> m_used;
        QHash<int, int> m_next;
    };
    // Moves the staged presets into their type folders under new numbers and
    // appends them to their lists (unsorted: an imported preset stands last
    // until the library is next built); how many were placed. A preset that
    // cannot be moved is removed. folderRefused as above, for the moves.
    [[nodiscard]] int addStagedPresets(const QList<StagedPreset>& staged, Numbering* numbering,
                                       bool* folderRefused = nullptr);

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
    // empty name or a type outside the library. A folder that takes no
    // file leaves nothing of the preset, lists nothing, and is said in the
    // window (the current mixer's requestRefused, with the folder's
    // sentence).
    bool createAndAddNewPreset(Preset::PresetType type, Channel* channel, QString name);
    // Imports a preset folder or an older ".xml" preset; false when it gave
    // no valid preset or could not be written (its folder is then removed
    // again).
    [[nodiscard]] bool createAndAddNewPresetFromImportedFile(Preset::PresetType type, QString path);
    // Deletes the preset with its folder; when the folder cannot be taken
    // out of the library (read-only) the preset stays listed and whole, and
    // the window says why. False then.
    bool removeAndDeletePreset(Preset* preset);
    void applyDefaultsForType(Preset::PresetType type, Channel* channel);
    void deleteAllPresets();

private:
    void scan();
    bool validType(int type) const { return type >= 0 && type < m_lists.size(); }
    // The user root's type folder, created when missing; false when it is
    // not there and cannot be made.
    [[nodiscard]] static bool typeFolder(Preset::PresetType type, QDir* folder);

    QString m_root;
    QList<QList<Preset*>> m_lists;
};

// The smallest positive number that names no folder of dir.
int nextPresetNumberFromDirectory(QDir& dir);
// The entry's name as a base-10 number; 0 when it is none.
int fileInfoToInt(QFileInfo& info);
