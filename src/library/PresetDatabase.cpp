#include "PresetDatabase.h"
#include "LogCategories.h"

#include <QStandardPaths>
#include <QtConcurrent>

#include <algorithm>

#include "GlobalSettings.h"
#include "TolvanUtils.h"

namespace {

// Fixed for the process once the user library was first requested.
QString& userPresetLocation()
{
    static QString location;
    return location;
}

int entryNumber(const QFileInfo& entry)
{
    QFileInfo copy(entry);
    return fileInfoToInt(copy);
}

void appendNumber(QList<int>& numbers, const int& number)
{
    numbers.append(number);
}

} // namespace

PresetDatabase* PresetDatabase::userPresetDatabase()
{
    GlobalSettings* settings = GlobalSettings::singleton();
    if (settings->intValue(QStringLiteral("PRESETS_DATABASE_FIRST_LAUNCH"), 0) == 0)
        settings->setValue(QStringLiteral("PRESETS_DATABASE_FIRST_LAUNCH"), 1);
    if (userPresetLocation().isEmpty()) {
        const QDir root = versionFiveDirectory();
        QDir parent(root.absolutePath());
        parent.cdUp();
        parent.mkpath(root.dirName());
        userPresetLocation() = root.absolutePath();
    }
    static PresetDatabase* const instance = new PresetDatabase(userPresetLocation());
    return instance;
}

PresetDatabase* PresetDatabase::factoryPresetDatabase()
{
    static PresetDatabase* const instance = new PresetDatabase(QStringLiteral(":/factorypresets/"));
    return instance;
}

QDir PresetDatabase::versionFiveDirectory()
{
    const QString path =
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).absoluteFilePath(QStringLiteral("presetsVersionFive"));
    qCDebug(lcLibrary, "* presets v5 appGroupDir = %s", qPrintable(path));
    return QDir(path);
}

bool PresetDatabase::comparePresetPointerNames(Preset* a, Preset* b)
{
    return a->getName() < b->getName();
}

PresetDatabase::PresetDatabase(const QString& root, QObject* parent)
    : QObject(parent)
    , m_root(root)
{
    Preset::installChannelPictureImport();
    if (userPresetLocation().isEmpty())
        userPresetDatabase();
    scan();
}

PresetDatabase::~PresetDatabase()
{
    for (const QList<Preset*>& list : qAsConst(m_lists))
        qDeleteAll(list);
}

void PresetDatabase::scan()
{
    m_lists.clear();
    QDir root(m_root);
    for (int type = Preset::PresetTypeFirst; type <= Preset::PresetTypeLast; ++type) {
        m_lists.append(QList<Preset*>());
        QDir folder(root);
        if (!folder.cd(Preset::stringFromType(Preset::PresetType(type))))
            continue;
        const QFileInfoList entries = folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
        QList<Preset*>& list = m_lists.last();
        for (const QFileInfo& entry : entries) {
            Preset* preset = new Preset(entry.filePath(), nullptr);
            if (preset->isValid())
                list.append(preset);
            else
                preset->deleteLater();
        }
        std::sort(list.begin(), list.end(), comparePresetPointerNames);
    }
}

QString PresetDatabase::stringForPresetType(Preset::PresetType type)
{
    return Preset::stringFromType(type);
}

QString PresetDatabase::prettyStringForPresetType(Preset::PresetType type)
{
    return Preset::prettyStringFromType(type);
}

int PresetDatabase::numberOfPresetsForType(Preset::PresetType type)
{
    return validType(type) ? m_lists.at(type).size() : 0;
}

QList<QObject*> PresetDatabase::presetsForTypeAsObjects(Preset::PresetType type)
{
    QList<QObject*> objects;
    if (validType(type)) {
        for (Preset* preset : m_lists.at(type))
            objects.append(preset);
    }
    return objects;
}

Preset* PresetDatabase::presetAtTypeAndIndex(Preset::PresetType type, int index)
{
    if (!validType(type) || index < 0 || index >= m_lists.at(type).size())
        return nullptr;
    return m_lists.at(type).at(index);
}

int PresetDatabase::indexOfPreset(Preset* preset)
{
    if (!preset || !validType(preset->presetType()))
        return -1;
    return m_lists.at(preset->presetType()).indexOf(preset);
}

QDir PresetDatabase::typeFolder(Preset::PresetType type) const
{
    QDir root(userPresetLocation());
    const QString name = Preset::stringFromType(type);
    root.mkdir(name);
    root.cd(name);
    return root;
}

bool PresetDatabase::createAndAddNewPreset(Preset::PresetType type, Channel* channel, QString name)
{
    if (!validType(type))
        return false;
    if (name.isEmpty()) {
        qCWarning(lcLibrary, "a preset needs a name; nothing is stored");
        return false;
    }
    QDir folder = typeFolder(type);
    const int number = nextPresetNumberFromDirectory(folder);
    Preset* preset = Preset::presetWithPath(folder.filePath(QString::number(number)), type, name);
    if (!preset)
        return false;
    preset->copyFromChannel(channel);
    QList<Preset*>& list = m_lists[type];
    list.append(preset);
    std::sort(list.begin(), list.end(), comparePresetPointerNames);
    return true;
}

bool PresetDatabase::createAndAddNewPresetFromImportedFile(Preset::PresetType type, QString path)
{
    if (!validType(type))
        return false;
    QDir folder = typeFolder(type);
    const int number = nextPresetNumberFromDirectory(folder);
    const QString target = folder.filePath(QString::number(number));
    if (path.endsWith(QLatin1String(".xml"))) {
        qCDebug(lcLibrary, "### importing TS4 presets!");
        folder.mkdir(QString::number(number));
        Preset::convertFromPlist(path, target);
    } else {
        qCDebug(lcLibrary, "### importing TS5 presets!");
        TolvanUtils::copyDir(path, target);
    }
    Preset* preset = new Preset(target, nullptr);
    qCDebug(lcLibrary, "created Preset from path: %s", qPrintable(target));
    if (!preset->isValid()) {
        qCDebug(lcLibrary, "* preset NOT valid!  path = %s", qPrintable(target));
        preset->deleteLater();
        // Nothing of a refused import stays behind to be scanned later.
        QDir(target).removeRecursively();
        return false;
    }
    m_lists[type].append(preset);
    return true;
}

void PresetDatabase::removeAndDeletePreset(Preset* preset)
{
    if (!preset || !validType(preset->presetType()))
        return;
    QList<Preset*>& list = m_lists[preset->presetType()];
    if (!list.contains(preset))
        return;
    list.removeAll(preset);
    preset->deleteAndRemoveAllFiles();
}

void PresetDatabase::applyDefaultsForType(Preset::PresetType type, Channel* channel)
{
    Preset::applyDefaultsForType(type, channel);
}

void PresetDatabase::deleteAllPresets()
{
    for (QList<Preset*>& list : m_lists) {
        qDeleteAll(list);
        list.clear();
    }
    QDir root(userPresetLocation());
    root.removeRecursively();
    QDir parent(root.absolutePath());
    parent.cdUp();
    parent.mkpath(root.dirName());
}

int fileInfoToInt(QFileInfo& info)
{
    bool ok = false;
    const int number = info.fileName().toInt(&ok, 10);
    return ok ? number : 0;
}

int nextPresetNumberFromDirectory(QDir& dir)
{
    const QFileInfoList entries = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    const QList<int> numbers =
        QtConcurrent::blockingMappedReduced<QList<int>>(entries, entryNumber, appendNumber, QtConcurrent::OrderedReduce);
    // The smallest positive number no entry is named.
    int candidate = 1;
    while (numbers.contains(candidate))
        ++candidate;
    return candidate;
}
