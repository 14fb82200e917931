#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

#include "Preset.h"
#include "PresetDatabase.h"
#include "Show.h"

// One row of the import/export popover: a section header, an item offered
// for export, or, in an unpacked archive, a show folder or a preset (a
// current-layout folder or an older ".xml" file converted beside it).
struct ArchiveRow
{
    enum Kind { Header, ShowFolder, PresetEntry, ExportItem } kind = Header;
    QString label;
    QString image;
    QString path;
    Preset::PresetType presetType = Preset::PresetTypeInvalid;

    bool isHeader() const { return kind == Header; }
};

// The work of importing and exporting archives, without the window: an
// archive unpacked and listed, the chosen items copied and checked aside
// and then placed in the libraries, the rows and the archive of an export,
// and a finished archive or an audio file copied to where the user wants
// it. Plain calls: the long ones take a cancel flag and a progress report,
// so they can run on a thread of their own; the ones that change the
// libraries run on the GUI thread.
namespace ArchiveService {

// Marks a section title in the rows; headers still count as rows.
QString headerMarker();

using Progress = std::function<void(qint64 done, qint64 total)>;

// The rows of an unpacked archive; their positions are those the import is
// given. A type folder under "presets" whose name is none of the preset
// types is no section: its entries are counted as unusable and never
// offered. Stops early (rows incomplete) once cancelled is set.
struct Listing
{
    QList<ArchiveRow> rows;
    int unusable = 0;
};
Listing listArchive(const QString& folder, const std::atomic<bool>* cancelled);

struct Unpacked
{
    enum Outcome { Opened, Refused, NotAnArchive, Failed } outcome = Failed;
    // The work folder, when the archive was unpacked into it: an import
    // pending there is gone, whatever the outcome.
    QString folder;
    // Why the zip layer refused the archive (Refused).
    QString refusal;
    // The temporary folder that took no more of the unpacking (Failed).
    QString unwritableFolder;
    Listing listing;
};
// Unpacks the archive at a local path into the work folder and lists it;
// listing is called between the two.
Unpacked unpack(const QString& path, const Progress& progress, const std::atomic<bool>* cancelled,
                const std::function<void()>& listing);

// Items copied into the libraries' staging places and checked there, not yet
// listed in the libraries.
struct Batch
{
    QStringList shows;
    QList<PresetDatabase::StagedPreset> presets;
    int size() const { return shows.size() + presets.size(); }
    bool isEmpty() const { return size() == 0; }
};
// Copies one show or preset row aside and checks it; false (logged) when it
// cannot be imported. Any thread; both libraries must exist. When the
// library folder the row went to refused its files (full, read-only: the
// failed write's own error says so), refusingFolder, when given and still
// empty, receives that folder.
[[nodiscard]] bool stage(const ArchiveRow& row, const QString& presetStaging, int number, Batch* batch,
           QString* refusingFolder = nullptr);
// Removes what a batch that will not be placed holds (the shows' work
// folders; the presets go with their staging folder).
void discard(const Batch& batch);

struct TakeIn
{
    int refused = 0;
    bool stoppedEarly = false;
    // Whether anything reached handOver.
    bool handedOver = false;
    // The first library folder that refused an item's files as it was
    // staged; "" when none did.
    QString refusingFolder;
};
// Stages the rows in order until cancelled, on the calling thread, and hands
// the staged items over in batches (each to be placed in one turn of the GUI
// thread's loop): as they come in, or, replacing the libraries, only once
// every row came in (replacing announces that step; a replacing import that
// could not stage every row hands nothing over and discards what it staged).
// progress gets the number of rows done.
TakeIn takeIn(const QList<ArchiveRow>& rows, const QString& presetStaging, bool replacing,
              const std::atomic<bool>& cancelled, const std::function<void(const Batch&)>& handOver,
              const std::function<void(int done)>& progress, const std::function<void()>& replacingStarts);

struct Counts
{
    int shows = 0;
    int presets = 0;
    int refused = 0;
    // As TakeIn's, for items that could not be listed.
    QString refusingFolder;
};
// Lists a staged batch in the libraries (GUI thread).
void place(const Batch& batch, PresetDatabase::Numbering* numbering, Counts* counts);
// Every show and user preset goes (GUI thread); staged imports stay.
void emptyLibraries();

// An import changing the libraries is recorded until it ends, so that the
// next start can tell how many items came in when the program stopped
// during one. replacing: the libraries are emptied first.
void recordImportStarts(bool replacing);
void recordImportEnds();
// The items an import stopped by the end of the program brought in, or -1
// when none was under way; the record is gone afterwards.
int takeInterruptedImport();

// The kinds of exchange, with the values the views know them by; a preset
// kind is Preset::PresetType + FirstPresetKind.
enum Kind { NoKind = 0, AudioKind = 1, SystemKind = 2, ShowsKind = 3, FirstPresetKind = 4, LastPresetKind = 13 };

// What an export offers: its kind and the lists the popover was given.
struct ExportLists
{
    int type = NoKind;
    QList<QPointer<Show>> shows;
    QList<QPointer<Preset>> presets;
    QStringList audio;
};
// The rows of an export with their pictures: presets of a backup under their
// own names, "(Unnamed)" for the other lists; items that have gone since
// they were listed are left out.
QList<ArchiveRow> exportRows(const ExportLists& lists);
// What writes the archive of the chosen rows into the work folder; empty for
// a kind that writes none. The rows are turned into library indexes here, on
// the calling thread; the writer may run on another. Its argument, when
// given, receives the work folder when that took no more files as the
// archive failed.
std::function<QString(QString* refusedBy)> exportWriter(const ExportLists& lists, const QList<int>& indexes, const QString& description,
                                      const QString& name);

// Where a file copied to `to` lands: an existing folder (whatever its name)
// or a path without an extension gets the source's file name; a taken name
// is numbered " (n)". Empty with the warning logged when the extensions
// differ.
QString placementFor(const QString& from, const QString& to);
// Copies whole or not at all; folderRefused, when given, is set when the
// destination's folder refused the file (full, read-only).
[[nodiscard]] bool copyFileSafely(const QString& from, const QString& to, bool* folderRefused = nullptr);
// Places an export archive at `to` (a path or a file URL) and removes it
// from the work folder; the path written, or empty on failure. refusedBy,
// when given, receives the destination folder when that folder refused the
// copy (full, read-only); it stays empty for any other failure.
[[nodiscard]] QString placeArchive(const QString& from, const QString& to, QString* refusedBy = nullptr);
// The ".wav" files of the documents folder, by name.
QStringList audioFiles();
// Copies an audio file into the documents folder; the copy's path, or empty.
QString copyAudioFile(const QString& path);

} // namespace ArchiveService
