/*
 * Keeps presets as numbered folders on disk and as Preset objects in one list per type, looked up
 * by the type's value. Construction makes sure the user root exists, then scans the folders into
 * the lists. A new preset is written straight into its type folder under a free number; an import
 * is copied into a hidden staging folder, checked there and then renamed into place, so a
 * half-copied preset is not listed. The user root's path is held in a function static, which lets
 * the static helpers work without a library object. Staging and removal folders carry fixed name
 * prefixes, by which the next scan of the user library finds and clears leftovers.
 */
#include "PresetDatabase.h"
#include "DiskRoom.h"

#include "QuotedName.h"
#include "LogCategories.h"

#include <QTemporaryDir>
#include <QtConcurrent>

#include <algorithm>

#include "ArchiveEntries.h"
#include "FolderRemover.h"
#include "NsKeyHolder.h"
#include "GlobalSettings.h"
#include "LibraryFolder.h"
#include "PresetFormat.h"
#include "TolvanUtils.h"

#include <cerrno>

namespace {

// Fixed for the process once the user library was first requested.
QString& userPresetLocation()
{
    static QString location;
    return location;
}

// The map step of nextPresetNumberFromDirectory, run on pool threads. The entries arrive const
// while fileInfoToInt takes a non-const reference, hence the copy.
int entryNumber(const QFileInfo& entry)
{
    QFileInfo copy(entry);
    return fileInfoToInt(copy);
}

// The reduce step: QtConcurrent lets one thread at a time into it, so the shared list needs no
// lock.
void appendNumber(QList<int>& numbers, const int& number)
{
    numbers.append(number);
}

// Copies the files a preset is made of, each within its bound, into the new
// folder to, and nothing else: an archive's extra entries never reach the
// library.
bool copyPresetFiles(const QString& from, const QString& to, bool* folderRefused)
{
    const QDir source(from);
    if (!source.exists() || !DiskRoom::makePath(to, folderRefused))
        return false;
    // Hidden files are listed too; the name test below decides what is copied. A folder with no
    // preset file still yields true here, and stageImportedPreset then refuses it for its missing
    // "meta".
    const QFileInfoList entries = source.entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        // A link is passed over rather than followed, since its target may lie outside the preset
        // folder.
        if (entry.isSymLink() || !ArchiveEntries::isPresetFile(entry.fileName()))
            continue;
        // The size is compared before the copy, so an oversized file costs no disk space.
        // Returning false can leave files already copied in the new folder; stageImportedPreset
        // removes them.
        if (entry.size() > ArchiveEntries::presetFile(entry.fileName()).maxBytes
            || !DiskRoom::copyFile(entry.filePath(), to + QLatin1Char('/') + entry.fileName(), folderRefused))
            return false;
    }
    return true;
}

// The bounds an archive is unpacked by are those of the readers.
static_assert(ArchiveEntries::maxPresetMetaBytes == PresetFormat::maxMetaSize, "the preset reader's bound");
static_assert(ArchiveEntries::maxPresetDataBytes == PresetFormat::maxDataSize, "the preset reader's bound");
static_assert(ArchiveEntries::maxOlderPresetBytes == NsKeyHolder::maxFileSize, "the older preset reader's bound");

// Hidden: never a type folder, never a preset.
const QString stagingPrefix = QStringLiteral(".import-");
// An emptied user library on its way out, beside the library folder.
const QString removedPrefix = QStringLiteral(".presetsVersionFive-removed-");
// A preset's folder built aside or removed (Preset), inside its type folder.
const QString presetAsidePrefix = QStringLiteral(".preset-");

} // namespace

// Made on the first call and kept for the life of the process. Later calls skip the folder work,
// because the location is then no longer empty.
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
        // Must be set before the instance below is built: the constructor calls this method while
        // the location is empty, and would re-enter the initialization of the same static.
        userPresetLocation() = root.absolutePath();
    }
    static PresetDatabase* const instance = new PresetDatabase(userPresetLocation());
    return instance;
}

PresetDatabase* PresetDatabase::factoryPresetDatabase()
{
    // The leading ':' is what isFactory tests, so this root skips the cleanup steps of scan.
    static PresetDatabase* const instance = new PresetDatabase(QStringLiteral(":/factorypresets/"));
    return instance;
}

QDir PresetDatabase::versionFiveDirectory()
{
    const QString path =
        QDir(LibraryFolder::path()).absoluteFilePath(QStringLiteral("presetsVersionFive"));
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
    // Whichever library is asked for first, the user root exists before any scan. When the user
    // library itself is being built the location is already set, so this does not recurse.
    if (userPresetLocation().isEmpty())
        userPresetDatabase();
    scan();
}

PresetDatabase::~PresetDatabase()
{
    for (const QList<Preset*>& list : qAsConst(m_lists))
        qDeleteAll(list);
}

// Clears leftovers, then fills one list per type from the folders that hold a valid preset. Each
// list is sorted at the end, so the order in which the file system returns the folders does not
// matter.
void PresetDatabase::scan()
{
    m_lists.clear();
    QDir root(m_root);
    if (!isFactory()) {
        // Staging folders of an import, and emptied libraries, that the
        // program did not live to remove.
        const QDir::Filters filters = QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot;
        for (const QString& name : root.entryList({ stagingPrefix + QLatin1Char('*') }, filters))
            FolderRemover::removeLater(root.filePath(name));
        // Emptied libraries are looked for one level up, because deleteAllPresets moves them
        // beside the root, not into it.
        QDir parent(root.absolutePath());
        if (parent.cdUp()) {
            for (const QString& name : parent.entryList({ removedPrefix + QLatin1Char('*') }, filters))
                FolderRemover::removeLater(parent.filePath(name));
        }
    }
    for (int type = Preset::PresetTypeFirst; type <= Preset::PresetTypeLast; ++type) {
        // Appended before the folder is looked for: the lists are indexed by type, so a missing
        // folder must still leave an empty list or the later types would shift down by one.
        m_lists.append(QList<Preset*>());
        QDir folder(root);
        if (!folder.cd(Preset::stringFromType(Preset::PresetType(type))))
            continue;
        // Listed without QDir::Hidden, so the dot-named folders that are removed just below are
        // not taken for presets.
        const QFileInfoList entries = folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
        if (!isFactory()) {
            for (const QString& name : folder.entryList({ presetAsidePrefix + QLatin1Char('*') },
                                                        QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
                FolderRemover::removeLater(folder.filePath(name));
        }
        QList<Preset*>& list = m_lists.last();
        for (const QFileInfo& entry : entries) {
            // Parented, so QML never takes a preset it was handed as its own
            // (and deletes it when its last reference goes).
            Preset* preset = new Preset(entry.filePath(), this);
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
    // A type outside the lists counts as empty here, so callers may pass an invalid one without an
    // index error.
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

// The index is a position in the current list, not the folder's number; storing another preset
// re-sorts the list and can change it.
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
    // Gives -1 as well for a preset that is not in this library, since the search compares
    // pointers.
    return m_lists.at(preset->presetType()).indexOf(preset);
}

bool PresetDatabase::typeFolder(Preset::PresetType type, QDir* folder)
{
    QDir root(userPresetLocation());
    const QString name = Preset::stringFromType(type);
    // The tests run in this order on purpose: an empty name is refused before it can stand for the
    // root itself, and mkdir is tried only when the folder is missing. The output folder is
    // written on success alone.
    if (name.isEmpty() || (!root.exists(name) && !root.mkdir(name)) || !root.cd(name)) {
        qCWarning(lcLibrary, "the preset folder %s could not be made", qPrintable(root.filePath(name)));
        return false;
    }
    *folder = root;
    return true;
}

// The arguments are checked before anything touches the disk. After that a null preset marks
// failure, whether the type folder or the store failed, so both are reported at one place.
bool PresetDatabase::createAndAddNewPreset(Preset::PresetType type, Channel* channel, QString name)
{
    if (!validType(type))
        return false;
    if (name.isEmpty()) {
        qCWarning(lcLibrary, "a preset needs a name; nothing is stored");
        return false;
    }
    if (!channel) {
        qCWarning(lcLibrary, "a preset is stored from a channel; nothing is stored");
        return false;
    }
    QDir folder;
    Preset* preset = nullptr;
    if (typeFolder(type, &folder)) {
        // Read from the disk, not from the list, so a folder whose preset was invalid and never
        // listed still keeps its number.
        const int number = nextPresetNumberFromDirectory(folder);
        PresetMeta meta;
        meta.name = name;
        meta.type = type;
        meta.era = Preset::PresetEraNotApplicable;
        // Written whole, "meta" and "data" together, or not at all.
        preset = new Preset(folder.filePath(QString::number(number)), meta, this);
        if (!preset->storeFromChannel(channel)) {
            delete preset;
            preset = nullptr;
        }
    }
    if (!preset) {
        Preset::sayNotStored(QStringLiteral("createAndAddNewPreset"), QStringLiteral("The preset could not be stored."));
        return false;
    }
    QList<Preset*>& list = m_lists[type];
    list.append(preset);
    // Sorted again at once, unlike after an import, so the new preset may land anywhere in the
    // list.
    std::sort(list.begin(), list.end(), comparePresetPointerNames);
    return true;
}

bool PresetDatabase::createAndAddNewPresetFromImportedFile(Preset::PresetType type, QString path)
{
    if (!validType(type))
        return false;
    const QString staging = newImportStagingFolder();
    if (staging.isEmpty())
        return false;
    StagedPreset staged;
    int placed = 0;
    // The staging folder exists already, but the target must not, hence the subfolder "1" inside
    // it.
    if (stageImportedPreset(type, path, staging + QStringLiteral("/1"), &staged)) {
        Numbering numbering;
        placed = addStagedPresets({ staged }, &numbering);
    }
    // Runs on success and failure alike. A placed preset has been renamed out of the staging
    // folder by then, so just the remainder goes.
    QDir(staging).removeRecursively();
    return placed == 1;
}

QString PresetDatabase::newImportStagingFolder(bool* folderRefused)
{
    // Cleared first, so that an error left by an earlier call is not read as the reason this
    // folder could not be made.
    errno = 0;
    QTemporaryDir dir(userPresetLocation() + QLatin1Char('/') + stagingPrefix + QStringLiteral("XXXXXX"));
    if (!dir.isValid()) {
        if (folderRefused && DiskRoom::refuses(errno))
            *folderRefused = true;
        qCWarning(lcLibrary, "no staging folder for an import in %s", qPrintable(userPresetLocation()));
        return QString();
    }
    // Otherwise QTemporaryDir would delete the folder on leaving this function; from here on the
    // caller has to remove it.
    dir.setAutoRemove(false);
    return dir.path();
}

// Copies or converts first and judges the result at target, so both kinds of source pass the same
// checks. Being static and working through its arguments, it needs no library object.
bool PresetDatabase::stageImportedPreset(Preset::PresetType type, const QString& source, const QString& target,
                                         StagedPreset* staged, bool* folderRefused)
{
    bool copied = false;
    if (source.endsWith(QLatin1String(".xml"))) {
        qCDebug(lcLibrary, "### importing TS4 presets!");
        copied = DiskRoom::makePath(target, folderRefused) && !Preset::convertFromPlist(source, target).isEmpty();
    } else {
        qCDebug(lcLibrary, "### importing TS5 presets!");
        copied = copyPresetFiles(source, target, folderRefused);
    }
    // Refused like any preset that cannot be read: no name, or "data" that
    // is no value map (a damaged file would otherwise reach every paste).
    PresetFormat::Meta meta;
    QVariantMap values;
    const QFileInfo data(target + QStringLiteral("/data"));
    // The && order matters. readFile gives no bytes for a missing or oversized file, and readData
    // accepts no bytes as a preset without values, so isFile and the size test must come first or
    // such a "data" would pass as empty.
    const bool valid = copied
        && PresetFormat::readMeta(PresetFormat::readFile(target + QStringLiteral("/meta"), PresetFormat::maxMetaSize),
                                  &meta)
        && !meta.name.isEmpty() && data.isFile() && data.size() <= PresetFormat::maxDataSize
        && PresetFormat::readData(PresetFormat::readFile(data.filePath(), PresetFormat::maxDataSize), &values);
    // A preset of another type would land in a library whose channels it
    // does not fit.
    const bool ofType = meta.type == int(type);
    // Reported for a valid preset alone, as the type in meta means something only once readMeta
    // has filled it.
    if (valid && !ofType)
        qCWarning(lcLibrary, "the preset %s is of type %d, not %d; it is not imported", qPrintable(quotedName(source)),
                  meta.type, int(type));
    if (!valid || !ofType) {
        qCDebug(lcLibrary, "* preset NOT valid!  path = %s", qPrintable(quotedName(source)));
        if (!copied)
            qCWarning(lcLibrary, "the preset %s could not be copied", qPrintable(quotedName(source)));
        QDir(target).removeRecursively();
        return false;
    }
    // Filled in last, so a refused preset leaves the caller's StagedPreset as it was.
    staged->type = type;
    staged->folder = target;
    staged->meta = meta;
    return true;
}

// With folders 1, 2 and 4 present, the first call steps past 1 and 2 and gives 3; the next starts
// at 4, finds it used and gives 5. The folder is read on a type's first call only, so dir is
// ignored after that.
int PresetDatabase::Numbering::take(Preset::PresetType type, const QDir& dir)
{
    auto used = m_used.find(type);
    if (used == m_used.end()) {
        QSet<int> numbers;
        for (const QFileInfo& entry : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted))
            numbers.insert(entryNumber(entry));
        used = m_used.insert(type, numbers);
    }
    int candidate = m_next.value(type, 1);
    while (used->contains(candidate))
        ++candidate;
    // Recorded even if the caller's rename then fails, so a retry moves on to another number.
    used->insert(candidate);
    m_next.insert(type, candidate + 1);
    return candidate;
}

// Takes over the staged folders: each is either renamed into the library or removed, so none is
// left for the caller to clean up. One failure does not stop the rest.
int PresetDatabase::addStagedPresets(const QList<StagedPreset>& staged, Numbering* numbering, bool* folderRefused)
{
    int placed = 0;
    QHash<int, QDir> folders;
    for (const StagedPreset& item : staged) {
        if (!validType(item.type)) {
            QDir(item.folder).removeRecursively();
            continue;
        }
        // The type folder is looked up or made once per type in a call; a failed attempt is not
        // remembered and is tried again for the next preset.
        auto folder = folders.find(item.type);
        if (folder == folders.end()) {
            QDir made;
            errno = 0;
            if (!typeFolder(item.type, &made)) {
                if (folderRefused && DiskRoom::refuses(errno))
                    *folderRefused = true;
                QDir(item.folder).removeRecursively();
                continue;
            }
            folder = folders.insert(item.type, made);
        }
        // A number taken meanwhile (the rename never replaces) gives way to
        // the next.
        QString target;
        bool refused = false;
        // Three numbers are tried at most, so a folder that refuses every rename cannot loop
        // forever. Resetting refused each time lets the last attempt alone decide what is
        // reported.
        for (int attempt = 0; attempt < 3 && target.isEmpty(); ++attempt) {
            const QString candidate = folder->filePath(QString::number(numbering->take(item.type, *folder)));
            refused = false;
            if (DiskRoom::rename(item.folder, candidate, &refused))
                target = candidate;
        }
        if (target.isEmpty()) {
            if (folderRefused && refused)
                *folderRefused = true;
            qCWarning(lcLibrary, "the imported preset %s could not be moved into place", qPrintable(item.folder));
            QDir(item.folder).removeRecursively();
            continue;
        }
        // Built from the meta read during staging.
        auto* preset = new Preset(target, item.meta, this);
        qCDebug(lcLibrary, "created Preset from path: %s", qPrintable(target));
        m_lists[item.type].append(preset);
        ++placed;
    }
    return placed;
}

// The preset leaves the list before its files go, and on failure returns to the same index, which
// keeps the sort order without sorting again.
bool PresetDatabase::removeAndDeletePreset(Preset* preset)
{
    if (!preset || !validType(preset->presetType()))
        return false;
    QList<Preset*>& list = m_lists[preset->presetType()];
    const int at = list.indexOf(preset);
    if (at < 0)
        return false;
    list.removeAll(preset);
    if (!preset->deleteAndRemoveAllFiles()) {
        list.insert(at, preset);
        Preset::sayNotStored(QStringLiteral("removeAndDeletePreset"), QStringLiteral("The preset could not be deleted."));
        return false;
    }
    return true;
}

void PresetDatabase::applyDefaultsForType(Preset::PresetType type, Channel* channel)
{
    Preset::applyDefaultsForType(type, channel);
}

void PresetDatabase::deleteAllPresets()
{
    // The inner lists are emptied but stay in place, so the types remain valid and presets can be
    // added afterwards.
    for (QList<Preset*>& list : m_lists) {
        qDeleteAll(list);
        list.clear();
    }
    // Moved aside at once and removed in the background: a large library
    // takes long to delete. An import staged in the library stays: it may be
    // what takes the place of the presets.
    const QDir root(userPresetLocation());
    QDir parent(root.absolutePath());
    parent.cdUp();
    const QString aside = parent.filePath(removedPrefix + QStringLiteral("XXXXXX"));
    const QStringList entries = root.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : entries) {
        if (name.startsWith(stagingPrefix))
            continue;
        const QString path = root.filePath(name);
        // Only real folders are moved aside. A link to a folder is removed as a file, which leaves
        // the folder it points to untouched.
        if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
            FolderRemover::removeAside(path, aside);
        else
            QFile::remove(path);
    }
    // The root has to exist again for the next store, because typeFolder makes a single level
    // below it and not the root.
    parent.mkpath(root.dirName());
}

// "12" gives 12; "abc" or a number too large for int gives 0. As numbering starts at 1, 0 never
// blocks a candidate.
int fileInfoToInt(QFileInfo& info)
{
    bool ok = false;
    const int number = info.fileName().toInt(&ok, 10);
    return ok ? number : 0;
}

// Folders 1, 2 and 4 give 3, and an empty folder gives 1. Nothing is reserved: a second call
// before the folder is made returns the same number, which is why batches use Numbering.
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
