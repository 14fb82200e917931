/*
 * Loads, stores, renames, replaces and deletes presets that live as folders of files, and carries
 * their values to and from channels. A folder's "meta" goes through create() and apply() into the
 * fields, while the values in "data" are not kept in the object: they are read again for each
 * paste and collected anew for each store. The static type tables and the switches on m_type pick
 * the value-map class that knows a block. Disk work comes first and the matching fields and
 * signals follow, so the object does not run ahead of its files. Helpers report failure as false,
 * and the slots turn that into a notice through sayNotStored().
 */
#include "Preset.h"
#include "DiskRoom.h"
#include "LogCategories.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstring>

#include "Channel.h"
#include "ChannelServices.h"
#include "CompressorPresetData.h"
#include "DelayPresetData.h"
#include "EqualizerPresetData.h"
#include "FXPresetData.h"
#include "GatePresetData.h"
#include "GraphicEqualizerPresetData.h"
#include "InputChannelPresetData.h"
#include "NsKeyHolder.h"
#include "OrvDevice.h"
#include "OutputChannelPresetData.h"
#include "OutputEqualizerPresetData.h"
#include "PresetDatabase.h"
#include "PresetFormat.h"
#include "PresetTypes.h"
#include "PresetValues.h"
#include "ReverbPresetData.h"
#include "Show.h"
#include "ShowDeviceLocator.h"
#include "TempFolder.h"
#include "TolvanUtils.h"

// The two enums are converted into each other by number, without a table between them. A value
// changed on one side alone stops the build here instead of sending a preset to another type's
// value-map class.
static_assert(int(Preset::PresetTypeInvalid) == PresetTypes::Invalid && int(Preset::PresetTypeEqualizer) == PresetTypes::Equalizer
                  && int(Preset::PresetTypeCompressor) == PresetTypes::Compressor
                  && int(Preset::PresetTypeGate) == PresetTypes::Gate
                  && int(Preset::PresetTypeGraphicEqualizer) == PresetTypes::GraphicEqualizer
                  && int(Preset::PresetTypeReverb) == PresetTypes::Reverb
                  && int(Preset::PresetTypeDelay) == PresetTypes::Delay
                  && int(Preset::PresetTypeInputChannel) == PresetTypes::InputChannel
                  && int(Preset::PresetTypeOutputChannel) == PresetTypes::OutputChannel
                  && int(Preset::PresetTypeOutputEqualizer) == PresetTypes::OutputEqualizer
                  && int(Preset::PresetTypeFX) == PresetTypes::FX,
              "the preset types of the library and of the channels agree");

namespace {


// Both names of one preset type: the plain one used by stringFromType() and typeFromString(), and
// the one for display.
struct TypeText
{
    const char* folder;
    const char* pretty;
};

// Indexed directly by PresetType, so the order must follow the enum and the last entry must be
// PresetTypeLast: type 3 gives "graphicequalizer" and "Graphic Equalizer". A new type needs its
// row here at the same position as its number.
const TypeText kTypes[] = {
    { "equalizer", "Equalizer" },
    { "compressor", "Compressor" },
    { "gate", "Gate" },
    { "graphicequalizer", "Graphic Equalizer" },
    { "reverb", "Reverb" },
    { "delay", "Delay" },
    { "inputchannel", "Input Channel" },
    { "outputchannel", "Output Channel" },
    { "outputequalizer", "Output Equalizer" },
    { "fx", "FX" },
};

// 32 MiB, or 33,554,432 bytes; a file of exactly that size still passes copyWhole().
// storeFromChannel() applies the same bound to the other files it carries over.
constexpr qint64 kMaxPictureFile = 32 * 1024 * 1024;

// The checks run in order and stop at the first failure, so a short write never reaches the
// commit, and the QSaveFile drops its temporary file when it goes out of scope. The folder of path
// must exist already, since QSaveFile creates none.
[[nodiscard]] bool writeWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !DiskRoom::commit(file)) {
        qCWarning(lcLibrary, "could not write %s: %s", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    return true;
}

// Encodes into memory first, so a picture that cannot be encoded touches nothing on disk and the
// finished bytes get the same all-or-nothing write as the other files.
[[nodiscard]] bool savePng(const QImage& image, const QString& path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "PNG") && writeWhole(path, bytes);
}

// A file copied whole through a save file; false when it could not be read
// (or is larger than bound) or written.
[[nodiscard]] bool copyWhole(const QString& from, const QString& to, qint64 bound)
{
    QFile source(from);
    // A missing file has size 0, so it passes the bound and is caught by open().
    if (source.size() > bound || !source.open(QIODevice::ReadOnly)) {
        qCWarning(lcLibrary, "could not read %s", qPrintable(from));
        return false;
    }
    const QByteArray bytes = source.readAll();
    // readAll() returns what it got even when reading broke off, so without this check a truncated
    // copy would be written as if it were whole.
    if (source.error() != QFileDevice::NoError) {
        qCWarning(lcLibrary, "could not read %s: %s", qPrintable(from), qPrintable(source.errorString()));
        return false;
    }
    return writeWhole(to, bytes);
}

// A picture's source as a local path: a file URL decoded once, a resource
// URL turned into its resource path.
QString pictureSource(QString source)
{
    if (source.startsWith(QLatin1String("file://")))
        return TolvanUtils::localPath(source);
    // Only the scheme's letters go, because the colon is what marks a resource path for Qt:
    // "qrc:/icons/a.png" becomes ":/icons/a.png". A plain path falls through unchanged.
    if (source.startsWith(QLatin1String("qrc:")))
        source.remove(QStringLiteral("qrc"));
    return source;
}

// The suffix a picture is stored under: ".png", ".jpg", or none for any
// other name (such a picture is kept but never shown).
QString pictureSuffix(const QString& source)
{
    // Compared in lower case, and ".jpeg" is folded into ".jpg", so "Photo.JPEG" is stored with
    // ".jpg" and the lookups need to try two suffixes only.
    const QString lower = source.toLower();
    if (lower.endsWith(QLatin1String(".png")))
        return QStringLiteral(".png");
    if (lower.endsWith(QLatin1String(".jpg")) || lower.endsWith(QLatin1String(".jpeg")))
        return QStringLiteral(".jpg");
    return QString();
}

// Hidden: never listed as a preset, never numbered; what a crash leaves of
// them goes when the library is next built (PresetDatabase).
const QString asidePrefix = QStringLiteral(".preset-");

// A free hidden name beside the preset folder at path.
QString asideName(const QString& path, const QString& kind)
{
    const QFileInfo info(path);
    QString name;
    do {
        // The name stays in the preset's own parent folder, so that renaming to it remains a move
        // within one directory. The random 64-bit number takes at most 13 digits in base 36, and a
        // name already taken is drawn again.
        name = info.absolutePath() + QLatin1Char('/') + asidePrefix + kind
            + QString::number(QRandomGenerator::global()->generate64(), 36);
    } while (QFileInfo::exists(name));
    return name;
}

} // namespace

Preset::Preset(QObject* parent)
    : QObject(parent)
{
}

// When "meta" cannot be read, the fields keep their defaults and isValid() answers false; the
// object itself still exists, so callers have to ask.
Preset::Preset(const QString& path, QObject* parent)
    : QObject(parent)
{
    m_valid = create(path);
}

QString Preset::folderFile(const QString& name) const
{
    return m_path + QLatin1Char('/') + name;
}

Preset::Preset(const QString& path, const PresetMeta& meta, QObject* parent)
    : QObject(parent)
{
    m_valid = apply(path, meta);
}

// Fails before any field is touched when "meta" is empty or unreadable. The result is only
// returned: m_valid is set by the constructors, not here.
bool Preset::create(const QString& path)
{
    const QByteArray bytes = PresetFormat::readFile(path + QStringLiteral("/meta"), PresetFormat::maxMetaSize);
    if (bytes.isEmpty())
        return false;
    PresetFormat::Meta meta;
    if (!PresetFormat::readMeta(bytes, &meta))
        return false;
    return apply(path, meta);
}

// Sets the fields even when it returns false for a missing path or name. It emits no change
// signals, as it serves loading rather than editing.
bool Preset::apply(const QString& path, const PresetMeta& meta)
{
    m_path = path;
    m_type = Preset::PresetType(meta.type);
    m_era = Preset::PresetEra(meta.era);
    m_fxType = meta.fxType;
    m_name = meta.name;
    return !m_path.isEmpty() && !m_name.isEmpty();
}

// Writes only the "meta" of the new folder; the values come with a later storeFromChannel(). Era
// and effect type keep their defaults, "not applicable" and -1. The returned object has no parent,
// so the caller owns it.
Preset* Preset::presetWithPath(const QString& path, Preset::PresetType type, const QString& name)
{
    if (name.isEmpty()) {
        qCWarning(lcLibrary, "a preset needs a name; nothing is stored at %s", qPrintable(path));
        return nullptr;
    }
    Preset* preset = new Preset;
    preset->m_path = path;
    preset->m_type = type;
    preset->m_name = name;
    if (!preset->saveToFile()) {
        // A folder made for it goes again: no preset without its "meta".
        const QFileInfo info(path);
        // isDir() follows links, so without the second test the clean-up could empty the folder a
        // link points to.
        if (info.isDir() && !info.isSymLink())
            QDir(path).removeRecursively();
        delete preset;
        return nullptr;
    }
    return preset;
}

bool Preset::saveToFile()
{
    const QFileInfo info(m_path);
    const QString absolute = info.absoluteFilePath();
    // A plain file under the preset's name would keep the folder from being made.
    if (info.isFile())
        QFile::remove(absolute);
    // The result is left unread because mkdir() also fails when the folder is already there;
    // whether "meta" can be written below decides. Only one level is made, so the parent folder
    // must exist.
    QDir(info.absolutePath()).mkdir(info.fileName());
    PresetFormat::Meta meta;
    meta.name = m_name;
    meta.type = m_type;
    meta.era = m_era;
    meta.fxType = m_fxType;
    return writeWhole(absolute + QStringLiteral("/meta"), PresetFormat::writeMeta(meta));
}

// After true the pointer is dead, so the caller must not touch it again, and the object must have
// been made with new. After false the object lives on and can be used as before.
bool Preset::deleteAndRemoveAllFiles()
{
    // A resource path (starting with ":") or a folder that is already gone skips the disk work:
    // only the object is deleted, and that counts as success.
    if (!m_path.isEmpty() && !m_path.startsWith(QLatin1Char(':')) && QFileInfo::exists(m_path)) {
        // Moved aside in one step (which needs no room on the disk), so a
        // folder that refuses the removal keeps the whole preset rather than
        // a part of it.
        const QString aside = asideName(m_path, QStringLiteral("removed-"));
        if (!QDir().rename(QFileInfo(m_path).absoluteFilePath(), aside)) {
            qCWarning(lcLibrary, "the preset %s could not be removed", qPrintable(m_path));
            return false;
        }
        // A hidden leftover goes at the next start.
        if (!QDir(aside).removeRecursively())
            qCWarning(lcLibrary, "the removed preset %s is left in %s", qPrintable(m_path), qPrintable(aside));
    }
    delete this;
    return true;
}

// On disk ".jpg" is tried before ".png", while a resource folder is searched for ".png" only. An
// empty string means there is no picture to show, which includes one stored without a suffix.
QString Preset::getImage() const
{
    const QString base = QFileInfo(folderFile(QStringLiteral("image"))).absoluteFilePath();
    if (base.startsWith(QLatin1Char(':'))) {
        if (QFile::exists(base + QStringLiteral(".png")))
            return QString(base + QStringLiteral(".png")).remove(QLatin1Char(':'));
        return QString();
    }
    if (QFile::exists(base + QStringLiteral(".jpg")))
        return QStringLiteral("file:/") + base + QStringLiteral(".jpg");
    if (QFile::exists(base + QStringLiteral(".png")))
        return QStringLiteral("file:/") + base + QStringLiteral(".png");
    return QString();
}

// Changes the object only; the folder's "meta" keeps the earlier era until something such as
// saveToFile() writes it.
void Preset::setEra(Preset::PresetEra era)
{
    m_era = era;
    emit eraChanged();
}

// The range 0 to 25 is the one isFXTypeApplicable() and storeFromChannel() use, so a change
// belongs in all three. Anything outside becomes -1, for example 26. "meta" is not written here.
void Preset::setFXType(int fxType)
{
    m_fxType = fxType >= 0 && fxType <= 25 ? fxType : -1;
    emit fxTypeChanged();
}

void Preset::setName(const QString& newName)
{
    if (newName == m_name)
        return;
    const QString metaPath = folderFile(QStringLiteral("meta"));
    // Read as a raw map rather than as a Meta, so that only "presetname" changes and the other
    // entries go back as they were read.
    QVariantMap map = PresetFormat::readMetaMap(PresetFormat::readFile(metaPath, PresetFormat::maxMetaSize));
    // With no readable "meta", as for a preset not yet stored, the name changes in memory only and
    // reaches the disk when "meta" is next written.
    if (!map.isEmpty()) {
        map.insert(QStringLiteral("presetname"), newName);
        // The name the files do not hold would be gone at the next start:
        // the preset keeps its name, and the window says why.
        if (!writeWhole(metaPath, PresetFormat::toBinaryJson(QJsonObject::fromVariantMap(map)))) {
            sayNotStored(QStringLiteral("setName"), QStringLiteral("The preset could not be renamed."));
            // Emitted although the name stayed the same: a field in which the user typed the new
            // name reads the old one back.
            emit nameChanged();
            return;
        }
    }
    m_name = newName;
    emit nameChanged();
}

// An empty source is a success that changes nothing. The stored suffix comes from the source's
// name, not from its contents.
bool Preset::setImage(QString source, const QString& baseName, bool keepExisting)
{
    if (source.isEmpty())
        return true;
    source = pictureSource(source);
    const QString base = QFileInfo(folderFile(baseName)).absoluteFilePath();
    const QString destination = base + pictureSuffix(source);
    // The source is already the stored file, so there is nothing to copy.
    if (source == destination)
        return true;
    // An existing picture of that name is kept when asked to; otherwise the
    // new one replaces it, and the others of the name go once it is written.
    if (!(keepExisting && QFile::exists(destination))) {
        if (!copyWhole(source, destination, kMaxPictureFile)) {
            // Sent on failure too, so that a view reads the picture again and shows what the
            // folder really holds.
            emit imageChanged();
            return false;
        }
        if (!keepExisting) {
            // Clears the same name under its other suffixes, so that one picture remains: after
            // "a.jpeg" is stored as "image.jpg", both "image" and "image.png" go. A leftover that
            // refuses removal is logged, and the call still succeeds since the new picture is in
            // place.
            for (const QString& other : { base, base + QStringLiteral(".jpg"), base + QStringLiteral(".png") }) {
                if (other != destination && QFile::exists(other) && !QFile::remove(other))
                    qCWarning(lcLibrary, "the earlier picture %s could not be removed", qPrintable(other));
            }
        }
    }
    emit imageChanged();
    return true;
}

// A property setter has no result to hand back, so a refusal is told through sayNotStored().
void Preset::setPresetImage(const QString& source)
{
    if (!setImage(source, QStringLiteral("image"), false))
        sayNotStored(QStringLiteral("setPresetImage"), QStringLiteral("The preset's picture could not be stored."));
}

void Preset::setChannelImage(const QString& source)
{
    if (!setImage(source, QStringLiteral("channelImage"), false))
        sayNotStored(QStringLiteral("setChannelImage"), QStringLiteral("The preset's channel picture could not be stored."));
}

// Tries both suffixes even when the first refuses. A file that is not there counts as removed, so
// clearing an empty preset succeeds.
bool Preset::clearImage(const QString& baseName)
{
    const QString base = folderFile(baseName);
    bool removed = true;
    for (const char* suffix : { ".jpg", ".png" }) {
        const QString path = base + QLatin1String(suffix);
        if (QFile::exists(path) && !QFile::remove(path))
            removed = false;
    }
    emit imageChanged();
    return removed;
}

void Preset::clearPresetImage()
{
    if (!clearImage(QStringLiteral("image")))
        sayNotStored(QStringLiteral("clearPresetImage"), QStringLiteral("The preset's picture could not be removed."));
}

void Preset::clearChannelImage()
{
    if (!clearImage(QStringLiteral("channelImage")))
        sayNotStored(QStringLiteral("clearChannelImage"),
                     QStringLiteral("The preset's channel picture could not be removed."));
}

// Static, because the notice goes out through the current mixer's signal and needs no preset.
// Without a current mixer there is nothing to emit from, and the text is dropped.
void Preset::sayNotStored(const QString& request, const QString& what)
{
    OrvDevice* device = ShowDeviceLocator::currentDevice();
    if (!device)
        return;
    emit device->requestRefused(request, what + QLatin1Char(' ')
                                             + DiskRoom::libraryFolderText(PresetDatabase::versionFiveDirectory().absolutePath()));
}

void Preset::setImageToIcon(QString iconPath)
{
    // QImage opens resources by their ":/" path, not by a "qrc:" URL.
    iconPath.remove(QStringLiteral("qrc"));
    const QImage icon(iconPath);
    if (icon.isNull()) {
        qCWarning(lcLibrary, "setImageToIcon(): cannot load %s", qPrintable(iconPath));
        return;
    }
    // The icon's shape, black on white.
    const QImage alpha = icon.convertToFormat(QImage::Format_Alpha8);
    QImage grey(alpha.size(), QImage::Format_Grayscale8);
    // Copied row by row because rows of a QImage can be padded. Both formats hold one byte per
    // pixel, so width bytes are one full row of values.
    for (int y = 0; y < alpha.height(); ++y)
        memcpy(grey.scanLine(y), alpha.constScanLine(y), size_t(alpha.width()));
    // Alpha turned into grey is white on black, so it is inverted: opaque 255 becomes black 0,
    // transparent 0 becomes white 255, and a soft edge of 128 becomes 127.
    grey.invertPixels();
    const QString path = TempFolder::filePath(QStringLiteral("imageIcon.png"));
    if (QFile::exists(path))
        QFile::remove(path);
    if (!savePng(grey, path)) {
        // The program's temporary folder refused it: not the library's.
        OrvDevice* device = ShowDeviceLocator::currentDevice();
        if (device)
            emit device->requestRefused(QStringLiteral("setImageToIcon"),
                                        QStringLiteral("The preset's picture could not be stored. ")
                                            + DiskRoom::temporaryFolderText(TempFolder::path()));
        return;
    }
    // The temporary file is only a stopover: this copies it into the folder as "image.png" and
    // removes a picture stored under another suffix.
    setPresetImage(path);
}

// The range check keeps PresetTypeInvalid (-1) from indexing in front of the table; such a type
// gives an empty string.
QString Preset::stringFromType(Preset::PresetType type)
{
    return type >= PresetTypeFirst && type <= PresetTypeLast ? QLatin1String(kTypes[type].folder) : QString();
}

QString Preset::prettyStringFromType(Preset::PresetType type)
{
    return type >= PresetTypeFirst && type <= PresetTypeLast ? QLatin1String(kTypes[type].pretty) : QString();
}

// The match is exact, including case. Unknown text gives the equalizer type, so a caller cannot
// tell it apart from a real "equalizer".
Preset::PresetType Preset::typeFromString(const QString& text)
{
    for (int t = PresetTypeFirst; t <= PresetTypeLast; ++t) {
        if (text == QLatin1String(kTypes[t].folder))
            return Preset::PresetType(t);
    }
    return PresetTypeEqualizer;
}

// Matches the display names only: "Graphic Equalizer" is found, while "graphicequalizer" falls
// through to the equalizer default.
Preset::PresetType Preset::typeFromPrettyString(const QString& text)
{
    for (int t = PresetTypeFirst; t <= PresetTypeLast; ++t) {
        if (text == QLatin1String(kTypes[t].pretty))
            return Preset::PresetType(t);
    }
    return PresetTypeEqualizer;
}

// Takes the path of the "meta" file itself, not of its folder, and gives the name without building
// a Preset. Empty means it could not be read.
QString Preset::getNameFromFile(const QString& metaFilePath)
{
    PresetFormat::Meta meta;
    if (!PresetFormat::readMeta(PresetFormat::readFile(metaFilePath, PresetFormat::maxMetaSize), &meta))
        return QString();
    return meta.name;
}

void Preset::applyDefaultsToParameters(QList<Parameter*> list)
{
    PresetValues::applyDefaultsToParameters(list);
}

void Preset::applyDefaultsForType(Preset::PresetType type, Channel* channel)
{
    switch (type) {
    case PresetTypeEqualizer: EqualizerPresetData::applyDefaultsToChannel(channel); break;
    case PresetTypeCompressor: CompressorPresetData::applyDefaultsToChannel(channel); break;
    case PresetTypeGate: GatePresetData::applyDefaultsToChannel(channel); break;
    case PresetTypeGraphicEqualizer: GraphicEqualizerPresetData::applyDefaultsToChannel(channel); break;
    case PresetTypeReverb: ReverbPresetData::applyDefaultsToChannel(channel); break;
    case PresetTypeDelay: DelayPresetData::applyDefaultsToChannel(channel); break;
    case PresetTypeInputChannel: InputChannelPresetData::applyDefaultsToChannel(channel); break;
    case PresetTypeOutputChannel: OutputChannelPresetData::applyDefaultsToChannel(channel); break;
    case PresetTypeOutputEqualizer: OutputEqualizerPresetData::applyDefaultsToChannel(channel); break;
    case PresetTypeFX: FXPresetData::applyDefaultsToChannel(channel); break;
    default: break;
    }
}

// A missing channel returns false silently; a failed store, including one into a factory preset,
// is told in the window.
bool Preset::copyFromChannel(Channel* channel)
{
    if (!channel)
        return false;
    if (storeFromChannel(channel))
        return true;
    sayNotStored(QStringLiteral("copyFromChannel"), QStringLiteral("The preset could not be replaced."));
    return false;
}

// Works in four stages that must keep their order: collect values and picture in memory, build the
// complete folder aside, swap it in by renaming, then update fields and emit signals. A failure
// while collecting or building thus leaves the stored preset untouched.
bool Preset::storeFromChannel(Channel* channel)
{
    if (!channel || m_path.isEmpty() || m_path.startsWith(QLatin1Char(':')))
        return false;
    QVariantMap map;
    switch (m_type) {
    case PresetTypeEqualizer: EqualizerPresetData::copyFromChannel(channel, map); break;
    case PresetTypeCompressor: CompressorPresetData::copyFromChannel(channel, map); break;
    case PresetTypeGate: GatePresetData::copyFromChannel(channel, map); break;
    case PresetTypeGraphicEqualizer: GraphicEqualizerPresetData::copyFromChannel(channel, map); break;
    case PresetTypeInputChannel: InputChannelPresetData::copyFromChannel(channel, map); break;
    case PresetTypeOutputChannel: OutputChannelPresetData::copyFromChannel(channel, map); break;
    case PresetTypeOutputEqualizer: OutputEqualizerPresetData::copyFromChannel(channel, map); break;
    case PresetTypeFX: FXPresetData::copyFromChannel(channel, map); break;
    default: break;
    }

    QString picture;
    if (m_type == PresetTypeInputChannel || m_type == PresetTypeOutputChannel) {
        // A user picture (below 1000; none also orders below) travels with
        // the preset as its channel picture.
        QVariant& index = map[QStringLiteral("channelImageIndex")];
        // A missing index counts as below 1000, and the [] above has then added a null entry for
        // it, which goes into "data" with the rest. An index of 999 takes the picture along, 1000
        // does not.
        if (index.isNull() || index.toDouble() < 1000.0)
            picture = pictureSource(channel->getImagePath());
    }
    // A picture that cannot be read (gone since) is not the library's
    // failure: the preset is stored without it, as one without picture.
    QByteArray pictureBytes;
    if (!picture.isEmpty()) {
        pictureBytes = PresetFormat::readFile(picture, kMaxPictureFile);
        if (pictureBytes.isEmpty()) {
            qCWarning(lcLibrary, "the channel picture %s cannot be read; the preset is stored without it",
                      qPrintable(picture));
            // A null array is the mark for "no new picture" that the isNull() tests below rely on;
            // an array that is merely empty would pass as a picture.
            pictureBytes = QByteArray();
        }
    }
    const bool hasEra = map.contains(QStringLiteral("model"));
    const bool hasFxType = map.contains(QStringLiteral("typeid"));
    Preset::PresetEra era = m_era;
    int fxType = m_fxType;
    // The channel's numbering runs opposite to PresetEra: "model" 0 is modern, whose enum value is
    // 1, and other numbers are vintage, whose value is 0. The number must therefore not be cast.
    if (hasEra)
        era = map.value(QStringLiteral("model")).toDouble() == 0.0 ? PresetEraModern : PresetEraVintage;
    if (hasFxType) {
        const int id = map.value(QStringLiteral("typeid")).toInt();
        fxType = id >= 0 && id <= 25 ? id : -1;
    }

    // The new folder is written whole beside the old one: every file the
    // preset keeps (its pictures, a "meta" the values leave alone), then
    // "meta", "data" and the channel picture.
    const QFileInfo info(m_path);
    const QString target = info.absoluteFilePath();
    const bool existed = info.isDir();
    // Made beside the preset so that the renames below stay within one file system. QTemporaryDir
    // deletes itself at the end of its scope, so a return while building leaves no half-made
    // folder.
    QTemporaryDir aside(info.absolutePath() + QLatin1Char('/') + asidePrefix + QStringLiteral("XXXXXX"));
    if (!aside.isValid()) {
        qCWarning(lcLibrary, "no folder beside %s for the preset's new files", qPrintable(target));
        return false;
    }
    // One level further down, so that the same hidden folder can hold the new files and later the
    // old ones under "old".
    const QString built = aside.path() + QStringLiteral("/preset");
    if (!QDir().mkdir(built)) {
        qCWarning(lcLibrary, "no folder beside %s for the preset's new files", qPrintable(target));
        return false;
    }
    // When the values bring neither era nor effect type, an existing "meta" is copied over byte
    // for byte instead of being written anew.
    const bool newMeta = !existed || hasEra || hasFxType;
    const QString channelPicture = QStringLiteral("channelImage");
    if (existed) {
        for (const QFileInfo& file : QDir(target).entryInfoList(QDir::Files | QDir::Hidden)) {
            const QString name = file.fileName();
            // Leaves out just what is written fresh below. With a new channel picture, an old
            // "channelImage.jpg" is skipped even if the new one is a ".png", so two never sit side
            // by side; the dot in the test lets a file such as "channelImageX.png" through.
            if (name == QLatin1String("data") || (newMeta && name == QLatin1String("meta"))
                || (!pictureBytes.isNull()
                    && (name == channelPicture || name.startsWith(channelPicture + QLatin1Char('.')))))
                continue;
            // One file that cannot be read, or is above the bound, ends the whole store, since
            // going on would lose it from the preset.
            if (!copyWhole(file.absoluteFilePath(), built + QLatin1Char('/') + name, kMaxPictureFile))
                return false;
        }
    }
    if (newMeta) {
        PresetFormat::Meta meta;
        meta.name = m_name;
        meta.type = m_type;
        meta.era = era;
        meta.fxType = fxType;
        if (!writeWhole(built + QStringLiteral("/meta"), PresetFormat::writeMeta(meta)))
            return false;
    }
    if (!writeWhole(built + QStringLiteral("/data"), PresetFormat::writeData(map)))
        return false;
    if (!pictureBytes.isNull()
        && !writeWhole(built + QLatin1Char('/') + channelPicture + pictureSuffix(picture), pictureBytes))
        return false;

    // Put in place: the old folder aside, the new one in its place, the old
    // one removed (a leftover is hidden and goes at the next start).
    const QString old = aside.path() + QStringLiteral("/old");
    // A folder cannot be renamed onto one that still has files in it, so the old one has to leave
    // first. If it will not move, nothing has changed yet.
    if (existed && !QDir().rename(target, old)) {
        qCWarning(lcLibrary, "the preset %s could not be replaced", qPrintable(target));
        return false;
    }
    if (!QDir().rename(built, target)) {
        qCWarning(lcLibrary, "the preset %s could not be put in place", qPrintable(target));
        if (existed && !QDir().rename(old, target))
            qCWarning(lcLibrary, "the preset %s is left in %s", qPrintable(target), qPrintable(old));
        return false;
    }
    // The new preset is in place by now, so a failure here is logged and the store still counts as
    // done.
    if (!aside.remove())
        qCWarning(lcLibrary, "the replaced preset's files are left in %s", qPrintable(aside.path()));

    // Fields change only after the files hold the same values, so listeners of the signals find
    // both in agreement.
    if (hasEra) {
        m_era = era;
        emit eraChanged();
    }
    if (hasFxType) {
        m_fxType = fxType;
        emit fxTypeChanged();
    }
    if (!pictureBytes.isNull())
        emit imageChanged();
    return true;
}

void Preset::pasteToChannel(Channel* channel)
{
    if (!channel)
        return;
    QVariantMap map =
        PresetFormat::readData(PresetFormat::readFile(folderFile(QStringLiteral("data")), PresetFormat::maxDataSize));
    // Missing or unreadable values leave the channel as it is.
    if (map.isEmpty())
        return;
    // Handed over without a suffix, as the picture may be stored as ".png" or ".jpg". Only the two
    // whole-channel types take it.
    const QString pictureBase = folderFile(QStringLiteral("channelImage"));
    switch (m_type) {
    case PresetTypeEqualizer: EqualizerPresetData::pasteToChannel(channel, map); break;
    case PresetTypeCompressor: CompressorPresetData::pasteToChannel(channel, map); break;
    case PresetTypeGate: GatePresetData::pasteToChannel(channel, map); break;
    case PresetTypeGraphicEqualizer: GraphicEqualizerPresetData::pasteToChannel(channel, map); break;
    case PresetTypeReverb: ReverbPresetData::pasteToChannel(channel, map); break;
    case PresetTypeInputChannel: InputChannelPresetData::pasteToChannel(channel, map, pictureBase); break;
    case PresetTypeOutputChannel: OutputChannelPresetData::pasteToChannel(channel, map, pictureBase); break;
    case PresetTypeOutputEqualizer: OutputEqualizerPresetData::pasteToChannel(channel, map); break;
    case PresetTypeFX: FXPresetData::pasteToChannel(channel, map); break;
    default: break;
    }
}

// Writes in the order image, "meta", channel picture, "data", and stops at the first failure. What
// was written before stays in destFolder, so an empty list means the folder is not to be used as a
// preset.
QStringList Preset::convertFromPlist(const QString& oldPath, const QString& destFolder)
{
    qCDebug(lcLibrary, "### Preset::convertFromPlist()!");
    qCDebug(lcLibrary, "      \\__ oldPath = %s", oldPath.toLocal8Bit().constData());
    qCDebug(lcLibrary, "      \\__ destFolder = %s", destFolder.toLocal8Bit().constData());
    const QVariantMap archive = NsKeyHolder::readArchiveAtPath(oldPath);
    if (archive.isEmpty())
        return QStringList();
    const PresetFormat::Converted converted = PresetFormat::convertArchive(archive);
    if (destFolder.isEmpty())
        return QStringList { converted.name };

    // A preset missing a file it had is no preset: nothing is named then.
    const QString base = destFolder + QLatin1Char('/');
    // Both pictures are optional: a null one is skipped and is no failure. They are stored as PNG
    // whatever form they had in the archive.
    if (!converted.picture.isNull() && !savePng(converted.picture, base + QStringLiteral("image.png")))
        return QStringList();
    if (!writeWhole(base + QStringLiteral("meta"), converted.meta))
        return QStringList();
    qCDebug(lcLibrary, "### writing data file: %s", qPrintable(base + QStringLiteral("data")));
    if (!converted.channelPicture.isNull()
        && !savePng(converted.channelPicture, base + QStringLiteral("channelImage.png")))
        return QStringList();
    if (!writeWhole(base + QStringLiteral("data"), converted.data))
        return QStringList();
    return QStringList { converted.name };
}

void Preset::installChannelPictureImport()
{
    // The function captures nothing and looks up mixer and show on each call, so one installation
    // keeps following later changes of either. With no current show the picture is dropped with a
    // warning.
    PresetValues::setChannelPictureImporter([](Channel* channel, const QString& picturePath) {
        OrvDevice* device = ChannelServices::currentDevice();
        Show* show = device ? device->getCurrentShow() : nullptr;
        if (!show) {
            qCWarning(lcLibrary, "no current show takes the channel picture %s", qPrintable(picturePath));
            return;
        }
        show->addUserImageAtPath(picturePath, channel);
    });
}
