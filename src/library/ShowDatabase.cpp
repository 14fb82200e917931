#include "ShowDatabase.h"

#include "QuotedName.h"
#include "LogCategories.h"

#include "ArdwickParameterModel.h"
#include "BinaryJson.h"
#include "DiskRoom.h"
#include "FolderRemover.h"
#include "GlobalSettings.h"
#include "LibraryFolder.h"
#include "LibraryTimings.h"
#include "MixerModelTable.h"
#include "NsKeyHolder.h"
#include "OrvDevice.h"
#include "OrvDeviceParameterModel.h"
#include "OrvEnums.h"
#include "Parameter.h"
#include "ArchiveEntries.h"
#include "Show.h"
#include "ShowData.h"
#include "ShowDeviceLocator.h"
#include "TolvanUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtDebug>

#include <memory>

#include <cerrno>

namespace {

const QString indexName = QStringLiteral("showdatabase");
constexpr int indexVersion = 4;
// The index is a short list of names; anything far larger is not an index.
constexpr qint64 maxIndexSize = 16 * 1024 * 1024;
// Work folders start with a dot: never a show number, never listed.
const QString workPrefix = QStringLiteral(".work-");
const QString trashPrefix = QStringLiteral(".trash-");

QString appDataFolder()
{
    return LibraryFolder::path();
}

// Copies a folder's plain files and sub-folders; no links are followed.
bool copyFolder(const QString& from, const QString& to)
{
    QDir source(from);
    if (!source.exists() || !QDir().mkpath(to))
        return false;
    const QFileInfoList entries = source.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink())
            continue;
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            if (!copyFolder(entry.filePath(), target))
                return false;
        } else if (!QFile::copy(entry.filePath(), target)) {
            return false;
        }
    }
    return true;
}

// Copies the files a show is made of, each within its bound, and nothing
// else: an archive's extra entries never reach the library.
bool copyShowFiles(const QString& from, const QString& to, bool* folderRefused)
{
    const QDir source(from);
    if (!source.exists() || !DiskRoom::makePath(to, folderRefused))
        return false;
    const QFileInfoList entries = source.entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink() || !ArchiveEntries::isShowFile(entry.fileName()))
            continue;
        const qint64 bound = ArchiveEntries::showFile(entry.fileName()).maxBytes;
        if (entry.size() > bound) {
            qCWarning(lcLibrary, "Show Database: %s is larger than %lld bytes", qUtf8Printable(quotedName(entry.filePath())),
                      bound);
            return false;
        }
        if (!DiskRoom::copyFile(entry.filePath(), to + QLatin1Char('/') + entry.fileName(), folderRefused))
            return false;
    }
    return true;
}

} // namespace

ShowDatabase* ShowDatabase::singleton()
{
    static ShowDatabase* const instance = [] {
        qRegisterMetaType<OrvDevice*>("OrvDevice *");
        auto* database = new ShowDatabase;
        if (QCoreApplication* app = QCoreApplication::instance())
            database->moveToThread(app->thread());
        ShowLibraryLink::install(database);
        database->initializeShows();
        return database;
    }();
    return instance;
}

ShowDatabase::ShowDatabase()
{
    m_path = QDir(appDataFolder() + QStringLiteral("/showsVersionFive")).absolutePath();
    createVersionFiveDirectory();
    GlobalSettings* settings = GlobalSettings::singleton();
    if (settings && settings->intValue(QStringLiteral("SHOW_DATABASE_FIRST_LAUNCH"), 0) == 0) {
        settings->setValue(QStringLiteral("SHOW_DATABASE_FIRST_LAUNCH"), 1);
        qCInfo(lcLibrary, "IS FIRST LAUNCH");
    }
}

ShowDatabase::~ShowDatabase() = default;

Show* ShowDatabase::pulledShow() const
{
    return m_pulledShow.data();
}

QDir ShowDatabase::versionFiveDirectory()
{
    const QDir dir(appDataFolder() + QStringLiteral("/showsVersionFive"));
    qCInfo(lcLibrary, "%s", qUtf8Printable(dir.absolutePath()));
    return dir;
}

QDir ShowDatabase::versionFourDirectory()
{
    const QDir dir(appDataFolder() + QStringLiteral("/showsVersionFour"));
    qCInfo(lcLibrary, "%s", qUtf8Printable(dir.absolutePath()));
    return dir;
}

void ShowDatabase::createVersionFiveDirectory()
{
    if (!QFileInfo(m_path).isDir())
        QDir().mkpath(m_path);
    m_folderMade = QFileInfo(m_path).isDir();
    if (!m_folderMade)
        qCWarning(lcLibrary, "Show Database: could not make the library folder %s", qUtf8Printable(m_path));
}

bool ShowDatabase::isFolderMade() const
{
    return m_folderMade;
}

// ---- Reading and writing the index ------------------------------------------------

bool ShowDatabase::isPlainFolderName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0))
        && !name.startsWith(QLatin1Char('.'));
}

bool ShowDatabase::decodeShowDatabaseFile(QFile* file, int* version, int* currentShowIndex, QStringList* names)
{
    if (!file->open(QIODevice::ReadOnly)) {
        qCWarning(lcLibrary, "Error! Show Database Decoding: Could not open file.");
        return false;
    }
    const QByteArray bytes = file->size() <= maxIndexSize ? file->readAll() : QByteArray();
    file->close();
    QJsonObject object;
    QVariantMap root;
    if (BinaryJson::toObject(bytes, &object)) {
        root = object.toVariantMap();
    } else {
        root = NsKeyHolder::readArchiveFromData(bytes);
    }
    *version = root.value(QStringLiteral("version"), 0).toInt();
    *currentShowIndex = root.value(QStringLiteral("currentshowindex"), 0).toInt();
    for (const QVariant& name : root.value(QStringLiteral("showarray")).toList())
        names->append(name.toString());
    return true;
}

void ShowDatabase::initializeShows()
{
    {
        QList<QPointer<Show>> old;
        {
            QMutexLocker locker(&m_lock);
            old.swap(m_shows);
        }
        for (const QPointer<Show>& show : qAsConst(old)) {
            if (show && show->parent() == this)
                delete show.data();
        }
        emit showCountChanged();
    }
    createVersionFiveDirectory();
    m_highestFolder = -1;
    m_unreadable.clear();
    // Work folders of an interrupted change are never shows.
    const QStringList hidden = QDir(m_path).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : hidden) {
        if (name.startsWith(workPrefix) || name.startsWith(trashPrefix) || name.startsWith(QLatin1String(".unzip-")))
            QDir(m_path + QLatin1Char('/') + name).removeRecursively();
    }
    // A write of the index killed before its rename leaves its temporary
    // copy ("showdatabase.XXXXXX"); it is never the live index.
    static const QRegularExpression indexCopy(QStringLiteral("^showdatabase\\.[A-Za-z0-9]{6}$"));
    for (const QString& name : QDir(m_path).entryList({ indexName + QStringLiteral(".*") }, QDir::Files | QDir::Hidden)) {
        if (indexCopy.match(name).hasMatch()) {
            qCInfo(lcLibrary, "removing %s, left by an interrupted write of the index", qUtf8Printable(name));
            QFile::remove(m_path + QLatin1Char('/') + name);
        }
    }

    QFile file(m_path + QLatin1Char('/') + indexName);
    if (!file.exists())
        return;
    int version = 0;
    int currentShowIndex = 0;
    QStringList names;
    const bool opened = decodeShowDatabaseFile(&file, &version, &currentShowIndex, &names);
    if (opened && version > indexVersion)
        return;
    if (names.isEmpty())
        names = QDir(m_path).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    bool changed = false;
    QStringList seen;
    for (const QString& name : qAsConst(names)) {
        // Entries are folder names in the library, each at most once.
        if (!isPlainFolderName(name) || seen.contains(name)) {
            changed = true;
            continue;
        }
        seen.append(name);
        Show* show = Show::loadShowFromPath(this, m_path + QLatin1Char('/') + name, nullptr);
        if (!show) {
            // Left as it is on disk, and no longer listed: said once, at this
            // start, by its name where "Show.dat" still holds one.
            const QString folder = m_path + QLatin1Char('/') + name;
            if (QFileInfo(folder).isDir()) {
                const QString shown = ShowData::getShowNameFromFile(folder + QStringLiteral("/Show.dat"));
                m_unreadable.append(shown.isEmpty() ? QStringLiteral("folder %1").arg(quotedName(name))
                                                    : QStringLiteral("%1 (folder %2)").arg(quotedName(shown), quotedName(name)));
                qCWarning(lcLibrary, "The show in %s cannot be read; its files are kept", qUtf8Printable(folder));
            }
            changed = true;
            continue;
        }
        // Only a show that reads whole is cleared: a damaged one's files are
        // the user's to look at.
        show->clearInterruptedChange();
        appendShow(show);
    }
    qCInfo(lcLibrary, "%d SHOWS CREATED!", getShowCount());
    // Only names the index no longer needs were dropped: an index left as it
    // was names them again at the next start, where they are dropped again.
    if (changed && !saveMetaFile())
        qCWarning(lcLibrary, "Show Database: the index keeps names of shows no longer listed");
}

bool ShowDatabase::saveMetaFile(bool* folderRefused)
{
    QJsonArray names;
    {
        QMutexLocker locker(&m_lock);
        for (const QPointer<Show>& show : qAsConst(m_shows)) {
            if (!show || show->getPath().isEmpty())
                continue;
            names.append(QFileInfo(show->getPath()).fileName());
        }
    }
    QJsonObject object;
    object.insert(QStringLiteral("version"), indexVersion);
    object.insert(QStringLiteral("showarray"), names);
    const QByteArray bytes = BinaryJson::fromObject(object);
    QSaveFile file(m_path + QLatin1Char('/') + indexName);
    bool refused = false;
    bool written = false;
    // An index that cannot be replaced (a read-only folder) is said in Qt's
    // own words; the errno of the check that found it says why.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        refused = DiskRoom::refuses(file) || DiskRoom::refuses(errno);
    } else if (file.write(bytes) != bytes.size()) {
        refused = DiskRoom::refuses(file);
        file.cancelWriting();
    } else {
        written = DiskRoom::commit(file, &refused);
    }
    if (!written) {
        if (folderRefused && refused)
            *folderRefused = true;
        qCWarning(lcLibrary, "Error! Show Database: could not write the index; the previous index is kept");
        return false;
    }
    return true;
}

void ShowDatabase::withdrawAddedShows(const QList<Show*>& added, bool removeFolders)
{
    for (Show* show : added) {
        const QString folder = show->getPath();
        {
            QMutexLocker locker(&m_lock);
            m_shows.removeAll(QPointer<Show>(show));
        }
        if (show->parent() == this)
            delete show;
        // A folder that stays (a read-only library) is not listed at the
        // next start either: the index does not name it.
        if (removeFolders && !folder.isEmpty() && !QDir(folder).removeRecursively())
            qCWarning(lcLibrary, "Show Database: %s is not listed; its files could not be removed",
                      qUtf8Printable(folder));
    }
    // The numbers of removed folders are free again.
    m_highestFolder = -1;
    emit showCountChanged();
}

QString ShowDatabase::uniquePath() const
{
    if (m_highestFolder < 0) {
        int highest = 0;
        const QStringList names = QDir(m_path).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& name : names)
            highest = qMax(highest, name.toInt());
        m_highestFolder = highest;
    }
    return m_path + QLatin1Char('/') + QString::number(m_highestFolder + 1);
}

QString ShowDatabase::newWorkFolder(bool* folderRefused) const
{
    errno = 0;
    QTemporaryDir dir(m_path + QLatin1Char('/') + workPrefix + QStringLiteral("XXXXXX"));
    if (!dir.isValid()) {
        if (folderRefused && DiskRoom::refuses(errno))
            *folderRefused = true;
        return {};
    }
    dir.setAutoRemove(false);
    return dir.path();
}

QString ShowDatabase::moveIntoPlace(const QString& workFolder, bool* folderRefused)
{
    QString target = uniquePath();
    // The rename never replaces a folder: when the kept number is out of
    // date (a folder made behind the library's back), read the folder again.
    bool refused = false;
    bool moved = DiskRoom::rename(workFolder, target, &refused);
    if (!moved && QFileInfo::exists(target)) {
        m_highestFolder = -1;
        target = uniquePath();
        refused = false;
        moved = DiskRoom::rename(workFolder, target, &refused);
    }
    if (!moved) {
        if (folderRefused && refused)
            *folderRefused = true;
        qCWarning(lcLibrary, "Show Database: could not move %s into place", qUtf8Printable(workFolder));
        QDir(workFolder).removeRecursively();
        return {};
    }
    m_highestFolder = QFileInfo(target).fileName().toInt();
    return target;
}

void ShowDatabase::appendShow(Show* show)
{
    {
        QMutexLocker locker(&m_lock);
        m_shows.append(show);
    }
    emit showCountChanged();
}

// ---- Lookups ----------------------------------------------------------------------

int ShowDatabase::getShowCount() const
{
    QMutexLocker locker(&m_lock);
    return m_shows.size();
}

Show* ShowDatabase::showAtIndex(int index) const
{
    QMutexLocker locker(&m_lock);
    return index >= 0 && index < m_shows.size() ? m_shows.at(index).data() : nullptr;
}

int ShowDatabase::indexOf(Show* show) const
{
    if (!show)
        return -1;
    QMutexLocker locker(&m_lock);
    for (int i = 0; i < m_shows.size(); ++i) {
        if (m_shows.at(i) == show)
            return i;
    }
    return -1;
}

QList<unsigned int> ShowDatabase::showCrcs() const
{
    QMutexLocker locker(&m_lock);
    QList<unsigned int> crcs;
    for (const QPointer<Show>& show : m_shows)
        crcs.append(show ? show->getCrc() : 0u);
    return crcs;
}

Show* ShowDatabase::showWithCrc(uint crc) const
{
    QMutexLocker locker(&m_lock);
    for (const QPointer<Show>& show : m_shows) {
        if (show && show->getCrc() == crc)
            return show.data();
    }
    return nullptr;
}

bool ShowDatabase::showExistsWithCrc(quint32 crc) const
{
    return showWithCrc(crc) != nullptr;
}

// ---- Creating, duplicating and deleting -------------------------------------------

Show* ShowDatabase::createNewShow(TolvanEnums::CORVANE_model model, OrvDeviceParameterModel* paramModel,
                                  bool createEvenIfMatch)
{
    // Every failure but the last read is a file or folder not written.
    m_createNotWritten = true;
    const QString work = newWorkFolder();
    if (work.isEmpty())
        return nullptr;
    // Built and checked under the work name, then renamed into place.
    {
        std::unique_ptr<Show> probe(Show::newShowAtPath(nullptr, work, model, paramModel));
        if (!probe) {
            QDir(work).removeRecursively();
            return nullptr;
        }
        if (!createEvenIfMatch) {
            if (Show* existing = showWithCrc(probe->getCrc())) {
                QDir(work).removeRecursively();
                return existing;
            }
        }
    }
    const QString folder = moveIntoPlace(work);
    if (folder.isEmpty())
        return nullptr;
    m_createNotWritten = false;
    Show* show = Show::loadShowFromPath(this, folder, nullptr);
    if (!show) {
        QDir(folder).removeRecursively();
        return nullptr;
    }
    appendShow(show);
    if (!saveMetaFile()) {
        // A show the next start would not list is not made: said as a file
        // not written (m_createNotWritten again).
        withdrawAddedShows({ show }, true);
        m_createNotWritten = true;
        return nullptr;
    }
    return show;
}

Show* ShowDatabase::createNewShowFromDevice(OrvDevice* device, bool createEvenIfMatch)
{
    if (!device)
        return nullptr;
    Show* show = createNewShow(device->model(), device->parameterModel(), createEvenIfMatch);
    if (!show) {
        const QString why = m_createNotWritten ? QLatin1Char(' ') + DiskRoom::libraryFolderText(m_path) : QString();
        emit device->requestRefused(QStringLiteral("createNewShowFromDevice"),
                                    QStringLiteral("The new Show could not be made.") + why);
    }
    return show;
}

int ShowDatabase::familyOf(TolvanEnums::CORVANE_model model) const
{
    return mixerModel(model).defaultShowSlot;
}

Show* ShowDatabase::defaultShowForDevice(OrvDevice* device)
{
    if (!device)
        return nullptr;
    TolvanEnums::CORVANE_model model = device->model();
    const int family = familyOf(model);
    if (family < 0)
        return nullptr;
    std::unique_ptr<OrvDeviceParameterModel> ardwick;
    OrvDeviceParameterModel* parameters = device->parameterModel();
    if (int(model) == 3) {
        ardwick.reset(new ArdwickParameterModel(nullptr));
        parameters = ardwick.get();
        model = TolvanEnums::CORVANE_model(1);
    }
    if (m_defaultCrcs[family] != 0) {
        if (Show* show = showWithCrc(m_defaultCrcs[family]))
            return show;
    }
    // createNewShow writes the index when it adds the show; a show the
    // library already has changes nothing.
    Show* show = createNewShow(model, parameters, false);
    if (!show)
        return nullptr;
    m_defaultCrcs[family] = show->getCrc();
    return show;
}

void ShowDatabase::deleteShow(Show* show)
{
    if (!show)
        return;
    if (indexOf(show) < 0) {
        qCWarning(lcLibrary, "ERROR IN SHOW DATABASE: tried to delete a show that does not exist.");
        return;
    }
    if (OrvDevice* device = ShowDeviceLocator::currentDevice()) {
        if (device->getPushedShow() == show) {
            qCWarning(lcLibrary, "ERROR IN SHOW DATABASE: tried to delete pushed show.");
            return;
        }
        if (device->getCurrentShow() == show) {
            qCWarning(lcLibrary, "ERROR IN SHOW DATABASE: tried to delete current show.");
            return;
        }
    }
    // Renamed away first, so a crash never leaves a half-removed show listed,
    // and removed in the background (a reset deletes every show at once).
    const QString folder = show->getPath();
    QTemporaryDir trash(m_path + QLatin1Char('/') + trashPrefix + QStringLiteral("XXXXXX"));
    if (!folder.isEmpty() && trash.isValid() && QDir().rename(folder, trash.filePath(QStringLiteral("show")))) {
        trash.setAutoRemove(false);
        FolderRemover::removeLater(trash.path());
        {
            QMutexLocker locker(&m_lock);
            m_shows.removeAll(QPointer<Show>(show));
        }
        if (show->parent() == this)
            delete show;
        // The highest number is free again.
        if (QFileInfo(folder).fileName().toInt() >= m_highestFolder)
            m_highestFolder = -1;
        emit showCountChanged();
        // An index left as it was names a folder that is gone, which the
        // next start skips: the show stays deleted either way.
        if (!saveMetaFile())
            qCWarning(lcLibrary, "Show Database: the index still names the deleted show's folder");
        return;
    }
    // Nothing was removed: a failed write leaves the index naming the same
    // shows.
    if (!saveMetaFile())
        qCWarning(lcLibrary, "Show Database: the show's folder could not be moved away; the show is kept");
}

bool ShowDatabase::putInPlaceOf(Show* show, const QString& showFolder)
{
    // The show read is stored whole under a number of its own and checked
    // while the show's folder stays as it was; the index then names it in
    // the show's place, and only then does the old folder go. A crash or a
    // refused write on the way leaves the old show listed and whole.
    const QString folder = moveIntoPlace(showFolder);
    if (folder.isEmpty()) {
        m_pullNotWritten = true;
        return false;
    }
    const std::unique_ptr<Show> check(Show::loadShowFromPath(nullptr, folder, nullptr));
    const QString oldFolder = show->getPath();
    if (!check || !show->takeStoredShowAt(folder)) {
        QDir(folder).removeRecursively();
        return false;
    }
    if (!saveMetaFile()) {
        // The index still names the old folder: the show is what it holds
        // (when that cannot be read back, the new folder the show reads
        // from stays too).
        if (show->takeStoredShowAt(oldFolder))
            QDir(folder).removeRecursively();
        else
            qCWarning(lcLibrary, "Show Database: %s cannot be read back", qUtf8Printable(oldFolder));
        m_pullNotWritten = true;
        return false;
    }
    QTemporaryDir trash(m_path + QLatin1Char('/') + trashPrefix + QStringLiteral("XXXXXX"));
    if (trash.isValid() && QDir().rename(oldFolder, trash.filePath(QStringLiteral("show")))) {
        trash.setAutoRemove(false);
        FolderRemover::removeLater(trash.path());
    } else {
        qCWarning(lcLibrary, "Show Database: the replaced folder %s is left in place", qUtf8Printable(oldFolder));
    }
    m_pulledShow = show;
    return true;
}

void ShowDatabase::deleteAllShows()
{
    OrvDevice* device = ShowDeviceLocator::currentDevice();
    if (device && device->isDummy()) {
        Show* current = device->getCurrentShow();
        bool isDefault = false;
        if (current && current->getCrc() != 0) {
            for (quint32 crc : m_defaultCrcs)
                isDefault = isDefault || (crc != 0 && crc == current->getCrc());
        }
        if (!isDefault) {
            Show* fallback = defaultShowForDevice(device);
            if (current)
                current->unloadFromDevice(device);
            if (fallback)
                fallback->loadOntoDevice(device);
        }
    }
    QList<QPointer<Show>> copy;
    {
        QMutexLocker locker(&m_lock);
        copy = m_shows;
    }
    for (const QPointer<Show>& show : qAsConst(copy)) {
        if (show)
            deleteShow(show);
    }
}

bool ShowDatabase::addImportedShowAtPath(const QString& path)
{
    const QString work = stageImportedShow(path);
    return !work.isEmpty() && addStagedShows({ work }) == 1;
}

QString ShowDatabase::stageImportedShow(const QString& path, bool* folderRefused) const
{
    const QString work = newWorkFolder(folderRefused);
    if (work.isEmpty())
        return {};
    if (!copyShowFiles(path, work, folderRefused)) {
        qCWarning(lcLibrary, "Show Database: could not copy the show at %s", qUtf8Printable(quotedName(path)));
        QDir(work).removeRecursively();
        return {};
    }
    // Checked while still hidden: a show that does not load is never listed.
    const std::unique_ptr<Show> probe(Show::loadShowFromPath(nullptr, work, nullptr));
    if (!probe) {
        QDir(work).removeRecursively();
        return {};
    }
    return work;
}

int ShowDatabase::addStagedShows(const QStringList& workFolders, bool* folderRefused)
{
    QList<Show*> added;
    for (const QString& work : workFolders) {
        const QString folder = moveIntoPlace(work, folderRefused);
        if (folder.isEmpty())
            continue;
        if (Show* show = appendShowAt(folder))
            added.append(show);
        else
            QDir(folder).removeRecursively();
    }
    // Shows the next start would not list are not added: counted as refused
    // by the caller, with the folder's refusal when it was one.
    if (!added.isEmpty() && !saveMetaFile(folderRefused)) {
        withdrawAddedShows(added, true);
        return 0;
    }
    return added.size();
}

bool ShowDatabase::addShowAtPath(const QString& path)
{
    Show* show = appendShowAt(path);
    if (!show)
        return false;
    // The folder is the caller's: only the listing is taken back.
    if (!saveMetaFile()) {
        withdrawAddedShows({ show }, false);
        return false;
    }
    return true;
}

Show* ShowDatabase::appendShowAt(const QString& path)
{
    qCInfo(lcLibrary, "Adding show at %s", qUtf8Printable(path));
    Show* show = Show::loadShowFromPath(this, path, nullptr);
    if (!show)
        return nullptr;
    appendShow(show);
    return show;
}

void ShowDatabase::doUpgradeFromVersionFour()
{
    // Mixers let go of the shows that are about to be replaced.
    for (OrvDevice* device : ShowDeviceLocator::connectedDevices()) {
        if (!device)
            continue;
        if (Show* current = device->getCurrentShow())
            current->unloadFromDevice(device);
        device->setPushedShow(nullptr);
    }
    QDir(m_path).removeRecursively();
    copyFolder(versionFourDirectory().absolutePath(), m_path);
    m_highestFolder = -1;
    initializeShows();
}

// ---- Loading onto a mixer ---------------------------------------------------------

void ShowDatabase::loadShowOntoDevice(Show* show, OrvDevice* device, OrvDevice* previousDevice)
{
    if (!device)
        return;
    OrvDevice* holder = previousDevice ? previousDevice : device;
    if (Show* old = holder->getCurrentShow())
        old->unloadFromDevice(holder);
    if (show)
        show->loadOntoDevice(device);
}

void ShowDatabase::loadDevicesCurrentShow(OrvDevice* device)
{
    record(QStringLiteral("loadDevicesCurrentShow"));
    if (!device)
        return;
    Show* show = device->getCurrentShow();
    if (show)
        show->unloadFromDevice(device);
    if (show)
        show->loadOntoDevice(device);
}

void ShowDatabase::loadShowWithCrcOntoDevice(quint32 crc, OrvDevice* device)
{
    record(QStringLiteral("loadShowWithCrcOntoDevice %1").arg(crc, 8, 16, QLatin1Char('0')));
    Show* show = showWithCrc(crc);
    if (!device)
        return;
    if (Show* current = device->getCurrentShow())
        current->unloadFromDevice(device);
    if (show) {
        if (show->getPath().isEmpty())
            device->setCurrentShow(show);  // an adopted show without a folder
        else
            show->loadOntoDevice(device);
    }
}

// ---- Push -------------------------------------------------------------------------

void ShowDatabase::pushShowToDevice(Show* show, OrvDevice* device)
{
    if (!device || indexOf(show) < 0 || device->getPushedShow())
        return;
    // A damaged snapshot file never leaves the computer: the Load is refused
    // and said before anything changes or is sent. Offline nothing is sent;
    // its Load says which snapshots cannot be recalled.
    if (device->isOnline() && show->uploadRefused(device))
        return;
    // The mixer's show gate before anything is changed or sent: a Load it
    // refuses (its own show stored nowhere else) leaves the mixer and the
    // library as they are, said as every refusal is. Offline the mixer keeps
    // its show, so the Load may replace what the window shows.
    const auto begin = [show, device] {
        show->loadSnapshotsAndImages(device);
        device->setPushedShow(show);
        if (OrvDeviceParameterModel* model = device->parameterModel()) {
            for (Parameter* parameter : model->snapshotParameterList()) {
                if (parameter->getParameter() != OrvEnums::ORVPARAMETER_THUMB)
                    continue;
                const int value = parameter->getValue().toInt();
                if (value >= 1 && value <= 64)
                    parameter->setValue(0, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
            }
        }
    };
    if (!device->isOnline()) {
        begin();
        if (Show* current = device->getCurrentShow())
            current->unloadFromDevice(device);
        show->loadOntoDevice(device);
        return;
    }
    device->throughShowGate<ShowDoor::PushShow>(
        QStringLiteral("pushShowToDevice"),
        [&](const auto&) {
            begin();
            // The archive is packed meanwhile, off this thread. The delay
            // carries no pass: the archive asks the gate again as it leaves.
            startPacking(show, device, 1);
            QPointer<Show> target(show);
            QPointer<OrvDevice> mixer(device);
            QTimer::singleShot(LibraryTimings::current().pushSecondHalfMs, this, [this, target, mixer] {
                if (mixer)
                    signalPushShowOntoDevice(target, mixer);
            });
        },
        notLoadedText(show));
}

QString ShowDatabase::notLoadedText(const Show* show)
{
    return !show || show->getName().isEmpty()
        ? QStringLiteral("The Show was not loaded. ")
        : QStringLiteral("The Show %1 was not loaded. ").arg(quotedName(show->getName()));
}

void ShowDatabase::pushCurrentShowToDevice(OrvDevice* device)
{
    record(QStringLiteral("pushCurrentShowToDevice"));
    if (!device)
        return;
    // Refused for a damaged snapshot (said): the connect sequence asks again
    // which show to keep.
    Show* show = device->getCurrentShow();
    if (show && device->isOnline() && show->uploadRefused(device)) {
        emit pushShowFailed(device, QString());
        return;
    }
    pushShowToDevice(show, device);
}

void ShowDatabase::cancelShowPushForDevice(OrvDevice* device)
{
    record(QStringLiteral("cancelShowPushForDevice"));
    if (device && device->getPushedShow())
        device->setPushedShow(nullptr);
}

void ShowDatabase::loadPushedShowOntoDevice(OrvDevice* device)
{
    record(QStringLiteral("loadPushedShowOntoDevice"));
    if (!device || !device->getPushedShow())
        return;
    Show* pushed = device->getPushedShow();
    device->setPushedShow(nullptr);
    if (Show* current = device->getCurrentShow())
        current->unloadFromDevice(device);
    if (pushed->getPath().isEmpty())
        device->setCurrentShow(pushed);  // an adopted show without a folder
    else
        pushed->loadOntoDevice(device);
}

// ---- Pull -------------------------------------------------------------------------

void ShowDatabase::loadPulledShowOntoDevice(OrvDevice* device)
{
    record(QStringLiteral("loadPulledShowOntoDevice"));
    if (!device || !m_pulledShow)
        return;
    if (Show* current = device->getCurrentShow())
        current->unloadFromDevice(device);
    m_pulledShow->loadOntoDevice(device);
}

void ShowDatabase::unloadShowFromDevice(OrvDevice* device)
{
    record(QStringLiteral("unloadShowFromDevice"));
    if (!device)
        return;
    // The library's show goes back to its files: an edit of the mixer's the
    // folder did not take is in no copy of it.
    if (Show* current = device->getCurrentShow()) {
        current->unloadFromDevice(device);
        current->revertToStored();
    }
}

// ---- Test support -----------------------------------------------------------------

void ShowDatabase::addShow(Show* show)
{
    appendShow(show);
}

void ShowDatabase::removeAllShows()
{
    {
        QMutexLocker locker(&m_lock);
        m_shows.clear();
    }
    emit showCountChanged();
}

QStringList ShowDatabase::operations() const
{
    QMutexLocker locker(&m_lock);
    return m_log;
}

void ShowDatabase::clearOperations()
{
    QMutexLocker locker(&m_lock);
    m_log.clear();
}

void ShowDatabase::record(const QString& text)
{
    QMutexLocker locker(&m_lock);
    // Only the latest few are of use; a long session must not grow it.
    if (m_log.size() >= keptOperations)
        m_log.removeFirst();
    m_log.append(text);
}
