#include "Preset.h"
#include "DiskRoom.h"
#include "LogCategories.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonObject>
#include <QSaveFile>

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
#include "PresetFormat.h"
#include "PresetTypes.h"
#include "PresetValues.h"
#include "ReverbPresetData.h"
#include "Show.h"
#include "TempFolder.h"
#include "TolvanUtils.h"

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


struct TypeText
{
    const char* folder;
    const char* pretty;
};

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

constexpr qint64 kMaxPictureFile = 32 * 1024 * 1024;

bool writeWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !DiskRoom::commit(file)) {
        qCWarning(lcLibrary, "could not write %s: %s", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    return true;
}

bool savePng(const QImage& image, const QString& path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "PNG") && writeWhole(path, bytes);
}

} // namespace

Preset::Preset(QObject* parent)
    : QObject(parent)
{
}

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

bool Preset::apply(const QString& path, const PresetMeta& meta)
{
    m_path = path;
    m_type = Preset::PresetType(meta.type);
    m_era = Preset::PresetEra(meta.era);
    m_fxType = meta.fxType;
    m_name = meta.name;
    return !m_path.isEmpty() && !m_name.isEmpty();
}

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
    preset->saveToFile();
    return preset;
}

bool Preset::saveToFile()
{
    const QFileInfo info(m_path);
    const QString absolute = info.absoluteFilePath();
    if (info.isFile())
        QFile::remove(absolute);
    QDir(info.absolutePath()).mkdir(info.fileName());
    PresetFormat::Meta meta;
    meta.name = m_name;
    meta.type = m_type;
    meta.era = m_era;
    meta.fxType = m_fxType;
    return writeWhole(absolute + QStringLiteral("/meta"), PresetFormat::writeMeta(meta));
}

void Preset::deleteAndRemoveAllFiles()
{
    if (!m_path.isEmpty() && !m_path.startsWith(QLatin1Char(':')))
        QDir(m_path).removeRecursively();
    delete this;
}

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

void Preset::setEra(Preset::PresetEra era)
{
    m_era = era;
    emit eraChanged();
}

void Preset::setFXType(int fxType)
{
    m_fxType = fxType >= 0 && fxType <= 25 ? fxType : -1;
    emit fxTypeChanged();
}

void Preset::setName(const QString& newName)
{
    if (newName == m_name)
        return;
    m_name = newName;
    const QString metaPath = folderFile(QStringLiteral("meta"));
    QVariantMap map = PresetFormat::readMetaMap(PresetFormat::readFile(metaPath, PresetFormat::maxMetaSize));
    if (!map.isEmpty()) {
        map.insert(QStringLiteral("presetname"), newName);
        writeWhole(metaPath, PresetFormat::toBinaryJson(QJsonObject::fromVariantMap(map)));
    }
    emit nameChanged();
}

void Preset::setImage(QString source, const QString& baseName, bool keepExisting)
{
    if (source.isEmpty())
        return;
    // A picture's URL is decoded once into its local path.
    if (source.startsWith(QLatin1String("file://")))
        source = TolvanUtils::localPath(source);
    else if (source.startsWith(QLatin1String("qrc:")))
        source.remove(QStringLiteral("qrc"));
    if (!keepExisting)
        clearImage(baseName);

    const QString lower = source.toLower();
    QString suffix;
    if (lower.endsWith(QLatin1String(".png")))
        suffix = QStringLiteral(".png");
    else if (lower.endsWith(QLatin1String(".jpg")) || lower.endsWith(QLatin1String(".jpeg")))
        suffix = QStringLiteral(".jpg");
    const QString destination = QFileInfo(folderFile(baseName)).absoluteFilePath() + suffix;
    if (source == destination)
        return;
    if (!QFile::exists(destination)) {
        // Copied whole through a save file; an existing picture is kept.
        const QByteArray bytes = PresetFormat::readFile(source, kMaxPictureFile);
        if (!bytes.isEmpty())
            writeWhole(destination, bytes);
    }
    emit imageChanged();
}

void Preset::setPresetImage(const QString& source)
{
    setImage(source, QStringLiteral("image"), false);
}

void Preset::setChannelImage(const QString& source)
{
    setImage(source, QStringLiteral("channelImage"), false);
}

void Preset::clearImage(const QString& baseName)
{
    const QString base = folderFile(baseName);
    for (const char* suffix : { ".jpg", ".png" }) {
        const QString path = base + QLatin1String(suffix);
        if (QFile::exists(path))
            QFile::remove(path);
    }
    emit imageChanged();
}

void Preset::clearPresetImage()
{
    clearImage(QStringLiteral("image"));
}

void Preset::clearChannelImage()
{
    clearImage(QStringLiteral("channelImage"));
}

void Preset::setImageToIcon(QString iconPath)
{
    iconPath.remove(QStringLiteral("qrc"));
    const QImage icon(iconPath);
    if (icon.isNull()) {
        qCWarning(lcLibrary, "setImageToIcon(): cannot load %s", qPrintable(iconPath));
        return;
    }
    // The icon's shape, black on white.
    const QImage alpha = icon.convertToFormat(QImage::Format_Alpha8);
    QImage grey(alpha.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < alpha.height(); ++y)
        memcpy(grey.scanLine(y), alpha.constScanLine(y), size_t(alpha.width()));
    grey.invertPixels();
    const QString path = TempFolder::filePath(QStringLiteral("imageIcon.png"));
    if (QFile::exists(path))
        QFile::remove(path);
    if (!savePng(grey, path))
        return;
    setPresetImage(path);
}

QString Preset::stringFromType(Preset::PresetType type)
{
    return type >= PresetTypeFirst && type <= PresetTypeLast ? QLatin1String(kTypes[type].folder) : QString();
}

QString Preset::prettyStringFromType(Preset::PresetType type)
{
    return type >= PresetTypeFirst && type <= PresetTypeLast ? QLatin1String(kTypes[type].pretty) : QString();
}

Preset::PresetType Preset::typeFromString(const QString& text)
{
    for (int t = PresetTypeFirst; t <= PresetTypeLast; ++t) {
        if (text == QLatin1String(kTypes[t].folder))
            return Preset::PresetType(t);
    }
    return PresetTypeEqualizer;
}

Preset::PresetType Preset::typeFromPrettyString(const QString& text)
{
    for (int t = PresetTypeFirst; t <= PresetTypeLast; ++t) {
        if (text == QLatin1String(kTypes[t].pretty))
            return Preset::PresetType(t);
    }
    return PresetTypeEqualizer;
}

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

void Preset::copyFromChannel(Channel* channel)
{
    if (!channel)
        return;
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

    if (m_type == PresetTypeInputChannel || m_type == PresetTypeOutputChannel) {
        // A user picture (below 1000; none also orders below) travels with
        // the preset as its channel picture.
        QVariant& index = map[QStringLiteral("channelImageIndex")];
        if (index.isNull() || index.toDouble() < 1000.0)
            setChannelImage(channel->getImagePath());
    }

    writeWhole(folderFile(QStringLiteral("data")), PresetFormat::writeData(map));

    if (map.contains(QStringLiteral("model"))) {
        m_era = map.value(QStringLiteral("model")).toDouble() == 0.0 ? PresetEraModern : PresetEraVintage;
        emit eraChanged();
        saveToFile();
    }
    if (map.contains(QStringLiteral("typeid"))) {
        const int fxType = map.value(QStringLiteral("typeid")).toInt();
        m_fxType = fxType >= 0 && fxType <= 25 ? fxType : -1;
        emit fxTypeChanged();
        saveToFile();
    }
}

void Preset::pasteToChannel(Channel* channel)
{
    if (!channel)
        return;
    QVariantMap map =
        PresetFormat::readData(PresetFormat::readFile(folderFile(QStringLiteral("data")), PresetFormat::maxDataSize));
    if (map.isEmpty())
        return;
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

    const QString base = destFolder + QLatin1Char('/');
    if (!converted.picture.isNull()) {
        QFile::remove(base + QStringLiteral("image.png"));
        savePng(converted.picture, base + QStringLiteral("image.png"));
    }
    writeWhole(base + QStringLiteral("meta"), converted.meta);
    qCDebug(lcLibrary, "### writing data file: %s", qPrintable(base + QStringLiteral("data")));
    if (!converted.channelPicture.isNull()) {
        QFile::remove(base + QStringLiteral("channelImage.png"));
        savePng(converted.channelPicture, base + QStringLiteral("channelImage.png"));
    }
    writeWhole(base + QStringLiteral("data"), converted.data);
    return QStringList { converted.name };
}

void Preset::installChannelPictureImport()
{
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
