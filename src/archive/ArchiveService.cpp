/*
 * Carries shows, presets and audio files between archives and the app's libraries. An import goes
 * through unpack, which ends in listArchive, and then takeIn, which stages the chosen rows and
 * hands them over in batches of the kind place adds to the libraries. A small record file on disk,
 * written before anything is placed and removed at the end, lets takeInterruptedImport count what
 * an import that never finished brought in. For an export, exportRows lists what can be chosen,
 * exportWriter turns the chosen positions into a function that writes the archive, and
 * placeArchive copies an archive to its destination.
 */
#include "ArchiveService.h"
#include "DiskRoom.h"
#include "LibraryFolder.h"

#include "LocalDiskAudioInterface.h"
#include "LogCategories.h"
#include "OrvDeviceCompression.h"
#include "QuotedName.h"
#include "ShowData.h"
#include "ShowDatabase.h"
#include "TolvanUtils.h"
#include "Zipper.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>

namespace {

QString unnamedIfEmpty(const QString& name, const QString& replacement)
{
    return name.isEmpty() ? replacement : name;
}

// Every listing of an unpacked archive: without "." and "..", by name
// ignoring case.
QFileInfoList sortedEntries(const QString& folder, QDir::Filters filters)
{
    return QDir(folder).entryInfoList(filters | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

// The first of the pictures base + extensions that exists, as a URL text.
QString firstPictureUrl(const QString& folder, const QString& base)
{
    // The order decides: with both Show.png and Show.jpg in the folder, the .png is taken and the
    // search ends. A folder that happens to bear such a name is passed over.
    for (const char* extension : { ".png", ".jpg", ".jpeg" }) {
        const QString path = folder + QLatin1Char('/') + base + QLatin1String(extension);
        if (QFileInfo(path).isFile())
            return QUrl::fromLocalFile(path).toString();
    }
    return QString();
}

// A library picture's path as the URL text the views load (a path may hold
// "#" or "%"); "" stays "".
QString pictureUrl(const QString& path)
{
    if (path.isEmpty())
        return QString();
    // A path into the Qt resources starts with a colon: ":/img/a.png" becomes "qrc:/img/a.png",
    // where fromLocalFile would turn it into a file URL.
    if (path.startsWith(QLatin1Char(':')))
        return QStringLiteral("qrc") + path;
    return QUrl::fromLocalFile(path).toString();
}

// The part of a path from its last "." on; empty when the last path element
// has none.
QString extensionOf(const QString& path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot before the last slash belongs to a folder: "/a.b/c" has its dot at 2 and its slash at
    // 4, so the result is empty. "/a/b.tar.gz" gives ".gz".
    if (dot < 0 || dot < path.lastIndexOf(QLatin1Char('/')))
        return QString();
    return path.mid(dot);
}

// The preset kinds form one unbroken range in the order of Preset::PresetType: exportWriter
// subtracts FirstPresetKind to get the type, so a kind added in between would shift the types
// after it.
bool isPresetKind(int type)
{
    return type >= ArchiveService::FirstPresetKind && type <= ArchiveService::LastPresetKind;
}

// The library indexes of the chosen rows. Rows leave out items that have
// gone since they were listed; an item no longer in its library is skipped.
template <typename Item, typename IndexOf>
QList<int> libraryIndexesOfRows(const QList<QPointer<Item>>& list, const QList<int>& chosen, IndexOf indexOf)
{
    // The positions chosen count only living items, just as exportRows lists them: with A, a
    // deleted item and C in the list, position 1 is C. Positions out of range are ignored.
    QList<Item*> rows;
    for (const QPointer<Item>& item : list) {
        if (item)
            rows.append(item);
    }
    QList<int> libraryIndexes;
    for (int index : chosen) {
        if (index >= 0 && index < rows.size())
            libraryIndexes.append(indexOf(rows.at(index)));
    }
    libraryIndexes.removeAll(-1);
    return libraryIndexes;
}

int userPresetCount()
{
    PresetDatabase* library = PresetDatabase::userPresetDatabase();
    int count = 0;
    for (int t = Preset::PresetTypeFirst; t <= Preset::PresetTypeLast; ++t)
        count += library->numberOfPresetsForType(Preset::PresetType(t));
    return count;
}

// The writer, the remover and the reader of the record all take its path from here, so they cannot
// drift apart.
QString importRecordPath()
{
    return LibraryFolder::path() + QStringLiteral("/importunderway");
}

} // namespace

namespace ArchiveService {

QString headerMarker()
{
    return QStringLiteral("### IMPORT EXPORT HEADER ### ");
}

// ---- Listing an archive ------------------------------------------------------------

Listing listArchive(const QString& folder, const std::atomic<bool>* cancelled)
{
    Listing listing;
    QList<ArchiveRow>& rows = listing.rows;
    if (folder.isEmpty())
        return listing;
    // A null flag means the listing cannot be stopped. The flag is read before each show or
    // preset, and a stopped listing returns the rows gathered so far, so the caller has to check
    // its own flag before taking them as complete.
    const auto stopped = [cancelled] { return cancelled && cancelled->load(); };
    const QDir root(folder);
    const bool hasShows = QFileInfo(root.filePath(QStringLiteral("shows"))).isDir();
    const bool hasPresets = QFileInfo(root.filePath(QStringLiteral("presets"))).isDir();

    if (hasShows) {
        rows.append({ ArchiveRow::Header, headerMarker() + QStringLiteral("Shows"), {}, {} });
        for (const QFileInfo& show : sortedEntries(root.filePath(QStringLiteral("shows")), QDir::Dirs)) {
            if (stopped())
                return listing;
            ArchiveRow row;
            row.kind = ArchiveRow::ShowFolder;
            row.path = show.absoluteFilePath();
            row.label = unnamedIfEmpty(ShowData::getShowNameFromFile(row.path + QStringLiteral("/Show.dat")),
                                       QStringLiteral("(Unnamed)"));
            row.image = firstPictureUrl(row.path, QStringLiteral("Show"));
            rows.append(row);
        }
    }
    if (!hasPresets)
        return listing;
    for (const QFileInfo& typeFolder : sortedEntries(root.filePath(QStringLiteral("presets")), QDir::Dirs)) {
        const Preset::PresetType type = Preset::typeFromString(typeFolder.fileName());
        const QFileInfoList files = sortedEntries(typeFolder.absoluteFilePath(), QDir::Files);
        // The name is turned into a type and back again; only a name that survives the round trip
        // unchanged is a type's own. The type alone does not tell, since typeFromString returns
        // some value for an unknown name too.
        if (typeFolder.fileName() != Preset::stringFromType(type)) {
            // Not a preset type: nothing in it can be placed in a library.
            const int entries = files.size() + sortedEntries(typeFolder.absoluteFilePath(), QDir::Dirs).size();
            // An unknown folder counts with its files and subfolders, 3 files and 2 folders adding
            // 5, and an empty one still counts as 1, so that it does not go unreported.
            listing.unusable += std::max(1, entries);
            qCWarning(lcArchive, "the preset folder %s names no preset type; it is not offered",
                      qUtf8Printable(quotedName(typeFolder.fileName())));
            continue;
        }
        rows.append({ ArchiveRow::Header, headerMarker() + Preset::prettyStringFromType(type), {}, {} });
        // A single file is enough to make the whole type folder count as the older layout, and its
        // subfolders are then not listed by themselves. This matters when the same folder is
        // listed again: the conversions below leave folders beside the files, and listing both
        // would offer each preset twice.
        if (files.isEmpty()) {
            for (const QFileInfo& preset : sortedEntries(typeFolder.absoluteFilePath(), QDir::Dirs)) {
                if (stopped())
                    return listing;
                ArchiveRow row;
                row.kind = ArchiveRow::PresetEntry;
                row.presetType = type;
                row.path = preset.absoluteFilePath();
                row.label = Preset::getNameFromFile(row.path + QStringLiteral("/meta"));
                row.image = firstPictureUrl(row.path, QStringLiteral("image"));
                rows.append(row);
            }
            continue;
        }
        // Older layout: one keyed-archive file per preset, converted into a
        // folder beside it for its name and picture. A file that yields no
        // preset is left out of the rows and of the import alike, so the
        // positions stay those of the rows.
        for (const QFileInfo& file : files) {
            if (stopped())
                return listing;
            // completeBaseName drops only the last extension, so "Warm.Pad.x" is converted into
            // the folder "Warm.Pad".
            const QString folderPath = file.absolutePath() + QLatin1Char('/') + file.completeBaseName();
            if (!QFileInfo(folderPath).isDir())
                QDir().mkpath(folderPath);
            const QStringList names = Preset::convertFromPlist(file.absoluteFilePath(), folderPath);
            if (names.isEmpty()) {
                qCWarning(lcArchive, "the older preset %s holds no preset; it is not offered",
                          qUtf8Printable(quotedName(file.fileName())));
                continue;
            }
            ArchiveRow row;
            row.kind = ArchiveRow::PresetEntry;
            row.presetType = type;
            // The converted folder is what gets imported: it is the same
            // preset, whatever the older file's extension.
            row.path = folderPath;
            row.label = names.first();
            row.image = firstPictureUrl(folderPath, QStringLiteral("image"));
            rows.append(row);
        }
    }
    return listing;
}

Unpacked unpack(const QString& path, const Progress& progress, const std::atomic<bool>* cancelled,
                const std::function<void()>& listing)
{
    Unpacked result;
    const bool isFile = QFileInfo(path).isFile();
    result.folder = OrvDeviceCompression::unzipImportFile(
        path,
        [&](int done, int total) {
            if (progress)
                progress(done, total);
            // The answer tells the unzipping whether to go on: true until the cancel flag is set.
            // Without a flag it stays true.
            return !(cancelled && cancelled->load());
        },
        &result.refusal, &result.unwritableFolder);
    if (result.folder.isEmpty()) {
        // A refusal with a reason comes first. NotAnArchive is said only of a file that exists and
        // that Zipper cannot open; for the remaining failures, such as a path that is no file, the
        // outcome keeps its initial value.
        if (!result.refusal.isEmpty())
            result.outcome = Unpacked::Refused;
        else if (isFile && !Zipper::opens(path))
            result.outcome = Unpacked::NotAnArchive;
        return result;
    }
    // An archive without a single entry holds nothing to read (it took the
    // work folder all the same).
    if (QDir(result.folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        // The folder stays set in the result, so the caller still learns of the work folder that
        // was made for this archive.
        result.outcome = Unpacked::NotAnArchive;
        return result;
    }
    result.outcome = Unpacked::Opened;
    // Cancelled between unpacking and listing, the result says Opened with an empty listing. The
    // outcome alone therefore does not show that the archive was read to its end.
    if (cancelled && cancelled->load())
        return result;
    if (listing)
        listing();
    result.listing = listArchive(result.folder, cancelled);
    return result;
}

// ---- Taking items in ---------------------------------------------------------------

bool stage(const ArchiveRow& row, const QString& presetStaging, int number, Batch* batch, QString* refusingFolder)
{
    // Both libraries add under a new number: nothing already there is
    // replaced.
    bool staged = false;
    // Whether the library folder refused the item's files, from the failed
    // write's own error: an item that is not fit to import is no disk's fault.
    bool folderRefused = false;
    QString folder;
    // A header row, or a preset without a staging folder, matches neither branch and ends as not
    // staged, with no folder blamed for it.
    if (row.kind == ArchiveRow::ShowFolder) {
        ShowDatabase* library = ShowDatabase::singleton();
        folder = library->getPath();
        const QString work = library->stageImportedShow(row.path, &folderRefused);
        staged = !work.isEmpty();
        if (staged)
            batch->shows.append(work);
    } else if (row.kind == ArchiveRow::PresetEntry && !presetStaging.isEmpty()) {
        folder = PresetDatabase::userPresetDatabase()->rootPath();
        PresetDatabase::StagedPreset preset;
        // The number is the item's position in takeIn's rows, which gives each preset a staging
        // folder of its own: the preset at position 7 goes to "7" below presetStaging.
        staged = PresetDatabase::stageImportedPreset(row.presetType, row.path,
                                                     presetStaging + QLatin1Char('/') + QString::number(number),
                                                     &preset, &folderRefused);
        if (staged)
            batch->presets.append(preset);
    }
    if (!staged) {
        qCWarning(lcArchive, "%s was not imported", qUtf8Printable(quotedName(row.path)));
        // Only the first folder that refused is kept, since the same string is passed in for every
        // item of an import.
        if (refusingFolder && refusingFolder->isEmpty() && folderRefused)
            *refusingFolder = folder;
    }
    return staged;
}

// Stages the rows one after another and hands the results over in batches. An import that adds
// sends batches while it is still staging, so a refused item costs only itself and a cancel keeps
// what was staged before it. An import that replaces holds everything back until the last row is
// staged, because one refused item must be able to call off the whole replacement while the
// libraries are still untouched.
TakeIn takeIn(const QList<ArchiveRow>& rows, const QString& presetStaging, bool replacing,
              const std::atomic<bool>& cancelled, const std::function<void(const Batch&)>& handOver,
              const std::function<void(int done)>& progress, const std::function<void()>& replacingStarts)
{
    // A batch is placed in one turn of the GUI thread's loop: it is kept
    // small, in items and in the time it took to stage.
    constexpr int batchItems = 64;
    constexpr qint64 batchNs = 50 * 1000 * 1000;
    TakeIn result;
    Batch batch;
    QElapsedTimer sinceBatch;
    sinceBatch.start();
    // With nothing staged this does not restart the clock either, so after a long run of refused
    // items the next good one goes out at once.
    const auto send = [&] {
        if (batch.isEmpty())
            return;
        handOver(batch);
        result.handedOver = true;
        batch = Batch();
        sinceBatch.restart();
    };
    if (progress)
        progress(0);
    int taken = 0;
    // taken advances only with a finished row. Cancelled after 4 of 10 rows it is 4 and the import
    // counts as stopped early; a cancel arriving after the tenth row leaves it at 10, and the
    // import counts as complete.
    for (int i = 0; i < rows.size() && !cancelled; ++i, ++taken) {
        if (!stage(rows.at(i), presetStaging, i, &batch, &result.refusingFolder))
            ++result.refused;
        if (progress)
            progress(i + 1);
        // Taking the place of the libraries, every item is staged before
        // anything is handed over.
        if (!replacing && (batch.size() >= batchItems || sinceBatch.nsecsElapsed() > batchNs))
            send();
    }
    result.stoppedEarly = cancelled && taken < rows.size();
    if (replacing) {
        // An empty choice is turned away here as well: going on would announce a replacement with
        // nothing to put in its place.
        if (result.refused > 0 || result.stoppedEarly || rows.isEmpty()) {
            discard(batch);
            return result;
        }
        // Runs once, with everything staged and nothing handed over yet. After this point the
        // cancel flag is no longer read, so a replacement that has begun hands over all its items.
        if (replacingStarts)
            replacingStarts();
        // The one large batch is cut into pieces of at most 64 items, shows first. With 150 shows
        // and 10 presets, two batches of 64 shows go out here, and the remaining 22 shows travel
        // with the 10 presets in the last send below.
        const Batch all = batch;
        batch = Batch();
        for (const QString& work : all.shows) {
            batch.shows.append(work);
            if (batch.size() >= batchItems)
                send();
        }
        for (const PresetDatabase::StagedPreset& preset : all.presets) {
            batch.presets.append(preset);
            if (batch.size() >= batchItems)
                send();
        }
    }
    // Sends what has not filled a batch. After a cancelled import that only adds, these are the
    // items staged since the last batch.
    send();
    return result;
}

// Removes the work folders of staged shows that will not be placed. Staged presets are not
// touched: they were staged below the folder the caller of takeIn named, and clearing that is left
// to the caller.
void discard(const Batch& batch)
{
    for (const QString& work : batch.shows)
        QDir(work).removeRecursively();
}

// Adds one staged batch to the libraries and sums the outcome up in counts, which is meant to be
// passed on from batch to batch. What a library did not add counts as refused: 5 shows staged and
// 4 added make 1. As in stage, the first refusing folder is the one that stays named.
void place(const Batch& batch, PresetDatabase::Numbering* numbering, Counts* counts)
{
    if (!batch.shows.isEmpty()) {
        ShowDatabase* library = ShowDatabase::singleton();
        bool folderRefused = false;
        const int added = library->addStagedShows(batch.shows, &folderRefused);
        counts->shows += added;
        counts->refused += batch.shows.size() - added;
        if (folderRefused && counts->refusingFolder.isEmpty())
            counts->refusingFolder = library->getPath();
    }
    if (!batch.presets.isEmpty()) {
        PresetDatabase* presets = PresetDatabase::userPresetDatabase();
        bool folderRefused = false;
        const int added = presets->addStagedPresets(batch.presets, numbering, &folderRefused);
        counts->presets += added;
        counts->refused += batch.presets.size() - added;
        if (folderRefused && counts->refusingFolder.isEmpty())
            counts->refusingFolder = presets->rootPath();
    }
}

// Has to run before the first batch of a replacing import is placed, as it would delete the newly
// placed items along with the old ones.
void emptyLibraries()
{
    qCInfo(lcArchive, "the import takes the place of every show and user preset");
    PresetDatabase::userPresetDatabase()->deleteAllPresets();
    ShowDatabase::singleton()->deleteAllShows();
}

// The record holds the libraries' sizes before the import: an import only
// adds, so what came in is what they hold more.
void recordImportStarts(bool replacing)
{
    // A replacing import starts from emptied libraries, so its baseline is 0 and whatever they
    // hold later counts as imported. The sizes have to be taken before the first batch is placed,
    // or its items would be missing from the count.
    const int shows = replacing ? 0 : ShowDatabase::singleton()->getShowCount();
    const int presets = replacing ? 0 : userPresetCount();
    QSaveFile file(importRecordPath());
    // The library folder may not exist yet, and QSaveFile does not create it. The content is one
    // line, such as "12 40" for 12 shows and 40 presets. A failure is only logged: the import goes
    // on without a record.
    if (!QDir().mkpath(QFileInfo(file.fileName()).absolutePath()) || !file.open(QIODevice::WriteOnly)
        || file.write(QByteArray::number(shows) + ' ' + QByteArray::number(presets) + '\n') < 0
        || !DiskRoom::commit(file))
        qCWarning(lcArchive, "the import could not be recorded");
}

void recordImportEnds()
{
    QFile::remove(importRecordPath());
}

// Returns -1 when there is no record, meaning no import was cut short, 0 when the record cannot be
// read or nothing came in, and otherwise the number of items that came in. Both libraries have to
// be loaded before the call, since their present sizes are compared with the recorded ones.
int takeInterruptedImport()
{
    QFile file(importRecordPath());
    if (!file.exists())
        return -1;
    const QList<QByteArray> sizes = file.open(QIODevice::ReadOnly) ? file.read(64).trimmed().split(' ')
                                                                   : QList<QByteArray>();
    file.close();
    // The record goes before it is parsed, so that a damaged one is reported once and not at each
    // later call.
    file.remove();
    bool showsRead = false;
    bool presetsRead = false;
    const int shows = sizes.size() == 2 ? sizes.at(0).toInt(&showsRead) : 0;
    const int presets = sizes.size() == 2 ? sizes.at(1).toInt(&presetsRead) : 0;
    if (!showsRead || !presetsRead) {
        qCWarning(lcArchive, "the record of an interrupted import is damaged");
        return 0;
    }
    // With "12 40" recorded and 15 shows and 41 presets present, the result is 3 + 1 = 4. Each
    // difference stops at 0, so a library that has shrunk does not eat into the other's count.
    return std::max(0, ShowDatabase::singleton()->getShowCount() - shows) + std::max(0, userPresetCount() - presets);
}

// ---- Export ------------------------------------------------------------------------

QList<ArchiveRow> exportRows(const ExportLists& lists)
{
    QList<ArchiveRow> rows;
    // A header row carries its section's preset type (none for the shows):
    // the writer finds sections by it, never by a label a name could copy.
    const auto header = [&](const QString& title, Preset::PresetType type) {
        rows.append({ ArchiveRow::Header, headerMarker() + title, {}, {}, type });
    };
    const auto entry = [&](const QString& label, const QString& image) {
        rows.append({ ArchiveRow::ExportItem, label, image, {} });
    };
    const auto addShows = [&] {
        for (const QPointer<Show>& show : lists.shows) {
            // A show deleted meanwhile gets no row at all. libraryIndexesOfRows skips the same
            // entries, which is what makes a row's position usable as an index there.
            if (show)
                entry(unnamedIfEmpty(show->getName(), QStringLiteral("(Unnamed)")), pictureUrl(show->getShowImage()));
        }
    };
    switch (lists.type) {
    case ArchiveService::NoKind:
        break;
    case ArchiveService::AudioKind:
        for (const QString& file : lists.audio)
            entry(file, QString());
        break;
    case ArchiveService::ShowsKind:
        addShows();
        break;
    case ArchiveService::SystemKind: {
        header(QStringLiteral("Shows"), Preset::PresetTypeInvalid);
        addShows();
        PresetDatabase* library = PresetDatabase::userPresetDatabase();
        for (int t = Preset::PresetTypeFirst; t <= Preset::PresetTypeLast; ++t) {
            const auto presetType = Preset::PresetType(t);
            const int count = library->numberOfPresetsForType(presetType);
            if (count == 0)
                continue;
            header(Preset::prettyStringFromType(presetType), presetType);
            for (int i = 0; i < count; ++i) {
                Preset* preset = library->presetAtTypeAndIndex(presetType, i);
                // A missing preset still gets a row, with empty texts. Within a section the row's
                // position is the preset's library index, and leaving one out would shift the
                // index of every preset after it.
                entry(preset ? preset->getName() : QString(), preset ? pictureUrl(preset->getImage()) : QString());
            }
        }
        break;
    }
    // The kinds not named above are taken for preset kinds, whose items come from lists.presets
    // without a header.
    default:
        for (const QPointer<Preset>& preset : lists.presets) {
            if (preset)
                entry(unnamedIfEmpty(preset->getName(), QStringLiteral("(Unnamed)")), pictureUrl(preset->getImage()));
        }
        break;
    }
    return rows;
}

// Works out the library indexes now and returns a function that only writes. The function holds
// copies of the indexes and texts, no pointers to shows or presets, so the choice is fixed at this
// call; changes to a library between this call and the writing would make the indexes point at
// other items.
std::function<QString(QString* refusedBy)> exportWriter(const ExportLists& lists, const QList<int>& indexes, const QString& description,
                                      const QString& name)
{
    if (lists.type == ArchiveService::ShowsKind) {
        const QList<int> libraryIndexes = libraryIndexesOfRows(
            lists.shows, indexes, [](Show* show) { return ShowDatabase::singleton()->indexOf(show); });
        return [=](QString* refusedBy) {
            return OrvDeviceCompression::zipShowsAtIndexes(libraryIndexes, description, name, refusedBy);
        };
    }
    if (isPresetKind(lists.type)) {
        qCDebug(lcArchive, "exporting presets, description \"%s\", name \"%s\"", qUtf8Printable(description),
                qUtf8Printable(name));
        const QList<int> libraryIndexes = libraryIndexesOfRows(lists.presets, indexes, [](Preset* preset) {
            return PresetDatabase::userPresetDatabase()->indexOfPreset(preset);
        });
        const auto type = Preset::PresetType(lists.type - ArchiveService::FirstPresetKind);
        return [=](QString* refusedBy) {
            const QString archive
                = OrvDeviceCompression::zipUserPresetsAtIndexes(type, libraryIndexes, description, name, refusedBy);
            qCDebug(lcArchive, "presets archive: %s", qUtf8Printable(archive));
            return archive;
        };
    }
    if (lists.type == ArchiveService::SystemKind) {
        QList<int> showPositions;
        QList<QList<int>> presetPositions;
        // One list per type, later picked by the type's own value, which relies on the type values
        // starting at 0 without gaps.
        for (int t = Preset::PresetTypeFirst; t <= Preset::PresetTypeLast; ++t)
            presetPositions.append(QList<int>());
        QList<int>* section = nullptr;
        int sectionStart = 0;
        // The rows are built anew, so the indexes fit only as long as the libraries and lists are
        // the same as when the user saw the rows.
        const QList<ArchiveRow> rows = exportRows(lists);
        for (int p = 0; p < rows.size(); ++p) {
            const ArchiveRow& row = rows.at(p);
            if (row.isHeader()) {
                section = row.presetType == Preset::PresetTypeInvalid ? &showPositions
                                                                      : &presetPositions[row.presetType];
                sectionStart = p + 1;
            } else if (section && indexes.contains(p)) {
                // Turns a position among all rows into one within its section. With the header
                // Shows at 0, shows at 1 to 3, a preset header at 4 and presets at 5 and 6, the
                // choice of 2 and 6 gives show 2 - 1 = 1 and preset 6 - 5 = 1. A chosen header
                // never gets here.
                section->append(p - sectionStart);
            }
        }
        // The shows still need translating, as their positions leave out deleted shows; the preset
        // positions already are library indexes.
        const QList<int> showIndexes = libraryIndexesOfRows(
            lists.shows, showPositions, [](Show* show) { return ShowDatabase::singleton()->indexOf(show); });
        return [=](QString* refusedBy) {
            return OrvDeviceCompression::zipSystemWithIndexes(showIndexes, presetPositions, description, name,
                                                              refusedBy);
        };
    }
    // The other kinds have no archive to write. The caller has to test the function before calling
    // it, since calling an empty std::function throws.
    return {};
}

// ---- Copying files out and in ------------------------------------------------------

QString placementFor(const QString& from, const QString& to)
{
    // The target is either a folder to put the file in or the full new file name. A path that does
    // not exist counts as a folder if it holds a slash and its last element has no dot: "/a/b.wav"
    // copied to "/a/new" becomes "/a/new/b.wav".
    QString target = to;
    // A folder that exists is a folder, dots in its name or not.
    if (QFileInfo(target).isDir() || (extensionOf(target).isEmpty() && target.contains(QLatin1Char('/')))) {
        if (!target.endsWith(QLatin1Char('/')))
            target += QLatin1Char('/');
        target += from.mid(from.lastIndexOf(QLatin1Char('/')) + 1);
    } else if (extensionOf(from) != extensionOf(target)) {
        qCWarning(lcArchive, "ImportExportPresenter::moveFromTo extensions do not match! From: %s To: %s",
                  qUtf8Printable(quotedName(extensionOf(from))), qUtf8Printable(quotedName(extensionOf(target))));
        return QString();
    }
    if (QFileInfo::exists(target)) {
        // The number goes in front of the extension, or at the end if there is none: with
        // "Song.wav" and "Song (1).wav" present, the result is "Song (2).wav". The name is only
        // found free, not reserved, until the copy is made.
        const int dot = extensionOf(target).isEmpty() ? target.size() : target.lastIndexOf(QLatin1Char('.'));
        for (int n = 1;; ++n) {
            const QString numbered = target.left(dot) + QStringLiteral(" (%1)").arg(n) + target.mid(dot);
            if (!QFileInfo::exists(numbered)) {
                target = numbered;
                break;
            }
        }
    }
    return target;
}

bool copyFileSafely(const QString& from, const QString& to, bool* folderRefused)
{
    return DiskRoom::copyFile(from, to, folderRefused);
}

// Copies a finished archive to the chosen place and returns the path it really got, which may
// carry a number. An empty result means no copy was made; refusedBy is filled only if the folder
// itself refused the file.
QString placeArchive(const QString& from, const QString& to, QString* refusedBy)
{
    if (from.isEmpty() || !QFileInfo(from).isFile())
        return QString();
    const QString target = placementFor(from, TolvanUtils::localPath(to));
    if (target.isEmpty())
        return QString();
    bool folderRefused = false;
    const bool copied = copyFileSafely(from, target, &folderRefused);
    if (!copied && folderRefused && refusedBy)
        *refusedBy = QFileInfo(target).absolutePath();
    if (!copied)
        qCWarning(lcArchive, "could not copy the archive to %s", qUtf8Printable(quotedName(target)));
    // Once a target was found the source is removed whether the copy worked or not, so after a
    // failure the archive has to be written again.
    QFile::remove(from);
    return copied ? target : QString();
}

// Returns bare file names in sorted order, not paths; exportRows shows them as they are.
QStringList audioFiles()
{
    QStringList files;
    const QString folder = LocalDiskAudioInterface::documentsFolder();
    if (folder.isEmpty())
        return files;
    for (const QFileInfo& info : sortedEntries(folder, QDir::Files)) {
        if (info.fileName().endsWith(QLatin1String(".wav")))
            files.append(info.fileName());
    }
    return files;
}

QString copyAudioFile(const QString& path)
{
    const QFileInfo source(TolvanUtils::localPath(path));
    const QString folder = LocalDiskAudioInterface::documentsFolder();
    if (!source.isFile() || folder.isEmpty())
        return QString();
    // Only the file's own name is kept: whatever the path holds, the copy
    // lands in the documents folder.
    QDir().mkpath(folder);
    // The folder exists by now, so placementFor appends the file name to it and adds a number if
    // that name is taken: a copy does not overwrite an earlier one.
    const QString target = placementFor(QStringLiteral("/") + source.fileName(), folder);
    if (target.isEmpty() || !copyFileSafely(source.absoluteFilePath(), target))
        return QString();
    return target;
}

} // namespace ArchiveService
