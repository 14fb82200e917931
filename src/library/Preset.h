#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "PresetMeta.h"

class Channel;
class Parameter;

// One processing preset: a folder holding "meta" (name, type, era, effect
// type), "data" (the value map of its type) and optional pictures "image"
// and "channelImage" (".png" or ".jpg"). Factory presets are resource folders
// of the same layout. A preset copies a channel's block into "data" and
// pastes it back through the value-map class of its type.
//
// Every whole-file write goes through QSaveFile, so a failed write leaves the
// previous file. A preset's files change together: a store or replace builds
// the whole folder in a hidden folder beside it and renames it into place,
// so a folder that takes no file (full, read-only) leaves the preset as it
// was. Each write says whether it happened; the doors the window calls
// (copyFromChannel, setName, setPresetImage, setImageToIcon) say a refusal
// in the window themselves (requestRefused of the current mixer, with the
// library folder's sentence) and keep the preset as its files hold it.
// GUI thread only.
class Preset : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ getName WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(Preset::PresetEra era READ getEra WRITE setEra NOTIFY eraChanged)
    Q_PROPERTY(int fxType READ getFXType WRITE setFXType NOTIFY fxTypeChanged)
    Q_PROPERTY(uint type READ getType NOTIFY typeChanged)
    Q_PROPERTY(QString image READ getImage WRITE setPresetImage NOTIFY imageChanged)

public:
    // The same numbers as the channels layer's PresetTypes (checked where
    // both are known).
    enum PresetType {
        PresetTypeInvalid = -1,
        PresetTypeEqualizer = 0,
        PresetTypeCompressor = 1,
        PresetTypeGate = 2,
        PresetTypeGraphicEqualizer = 3,
        PresetTypeReverb = 4,
        PresetTypeDelay = 5,
        PresetTypeInputChannel = 6,
        PresetTypeOutputChannel = 7,
        PresetTypeOutputEqualizer = 8,
        PresetTypeFX = 9,
        PresetTypeFirst = 0,
        PresetTypeLast = 9
    };
    Q_ENUM(PresetType)

    enum PresetEra { PresetEraVintage = 0, PresetEraModern = 1, PresetEraNotApplicable = 2 };
    Q_ENUM(PresetEra)

    explicit Preset(QObject* parent = nullptr);
    Preset(const QString& path, QObject* parent);
    // A preset of a folder whose "meta" was read already; valid when the
    // meta names it.
    Preset(const QString& path, const PresetMeta& meta, QObject* parent);

    // Loads the folder's "meta"; true when it gave a path and a name.
    bool create(const QString& path);
    // A new preset saved at once at path; null when the name is empty (a
    // nameless preset could never be loaded again) or its folder could not be
    // written (nothing is left at path then). Its valid flag stays false.
    static Preset* presetWithPath(const QString& path, Preset::PresetType type, const QString& name);
    // Creates the folder when needed and writes "meta"; false on failure.
    [[nodiscard]] bool saveToFile();
    // Takes the folder out of the library (renamed aside at once, then
    // removed) and deletes this object. False, with the folder and this
    // object as they were, when the folder could not be moved (a read-only
    // folder, say).
    [[nodiscard]] bool deleteAndRemoveAllFiles();
    // The channel's block becomes the preset's "data" (with its era, effect
    // type and channel picture), the preset's folder replaced whole; also a
    // preset whose folder does not exist yet. False, with the folder and
    // the fields as they were, when it could not be written. Says nothing.
    [[nodiscard]] bool storeFromChannel(Channel* channel);

    QString getPath() const { return m_path; }
    QString getName() const { return m_name; }
    Preset::PresetEra getEra() const { return m_era; }
    int getFXType() const { return m_fxType; }
    uint getType() const { return uint(m_type); }
    Preset::PresetType presetType() const { return m_type; }
    QString getImage() const;

    void setEra(Preset::PresetEra era);
    void setFXType(int fxType);
    // Copies a picture into the folder as baseName; the other pictures of
    // that name go only once the new one is written. False, the pictures as
    // they were, when it could not be read or written.
    [[nodiscard]] bool setImage(QString source, const QString& baseName, bool keepExisting);
    void setPresetImage(const QString& source);
    void setChannelImage(const QString& source);
    // False when a picture of that name could not be removed.
    [[nodiscard]] bool clearImage(const QString& baseName);

    static QString stringFromType(Preset::PresetType type);
    static QString prettyStringFromType(Preset::PresetType type);
    static Preset::PresetType typeFromString(const QString& text);
    static Preset::PresetType typeFromPrettyString(const QString& text);
    static QString getNameFromFile(const QString& metaFilePath);

    static void applyDefaultsForType(Preset::PresetType type, Channel* channel);
    static void applyDefaultsToParameters(QList<Parameter*> list);

    // Turns an older ".xml" preset into the folder destFolder (which must
    // exist); the preset's name as the one entry, or an empty list when the
    // file yields nothing. With an empty destFolder nothing is written.
    // Empty, too, when a file of the preset could not be written.
    [[nodiscard]] static QStringList convertFromPlist(const QString& oldPath, const QString& destFolder);

    // Said in the window (the current mixer's requestRefused, as a brief
    // notice): what could not be done, and the library folder's sentence.
    static void sayNotStored(const QString& request, const QString& what);

    // Has the channels' whole-channel paste take a preset's channel picture
    // into the current mixer's current show.
    static void installChannelPictureImport();

signals:
    void nameChanged();
    void eraChanged();
    void imageChanged();
    void fxTypeChanged();
    void typeChanged();

public slots:
    // storeFromChannel, a refusal said in the window ("Replace").
    bool copyFromChannel(Channel* channel);
    void pasteToChannel(Channel* channel);
    void setName(const QString& newName);
    void clearPresetImage();
    void clearChannelImage();
    void setImageToIcon(QString iconPath);

public:
    Q_INVOKABLE bool isEraApplicable() const { return m_era != PresetEraNotApplicable; }
    Q_INVOKABLE bool isFXTypeApplicable() const { return m_type == PresetTypeFX && m_fxType >= 0 && m_fxType <= 25; }
    Q_INVOKABLE bool isValid() const { return m_valid; }

private:
    QString folderFile(const QString& name) const;
    bool apply(const QString& path, const PresetMeta& meta);

    Preset::PresetType m_type = PresetTypeEqualizer;
    Preset::PresetEra m_era = PresetEraNotApplicable;
    int m_fxType = -1;
    QString m_path;
    QString m_name;
    bool m_valid = false;
};
