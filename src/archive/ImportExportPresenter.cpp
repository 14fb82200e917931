/*
 * Drives the import and export popover: it keeps the lists offered for export or the rows of an
 * unpacked archive, and feeds both to one row model. Long work runs as a Job on a thread of its
 * own, one at a time, guarded by m_job; the thread posts queued calls back to this object, and
 * those place items in the libraries, end the job and tell the result. An import goes from picking
 * an archive, through finishPick, which stores the folder and its rows, to
 * proceedToImportWithIndexes, which needs both. An export maps the chosen rows to a writer first
 * and then runs that writer directly or as a job. Outcomes are told through setResultText, which
 * also opens a notice.
 */
#include "ImportExportPresenter.h"

#include "DiskRoom.h"
#include "FolderRemover.h"
#include "GenericDialogController.h"
#include "ImportDescription.h"
#include "OrvDeviceCompression.h"
#include "LocalDiskAudioInterface.h"
#include "LogCategories.h"
#include "PresetDatabase.h"
#include "ProgressBarController.h"
#include "QuotedName.h"
#include "ShowDatabase.h"
#include "TolvanUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <algorithm>

// exportLists hands m_type to the service as a bare number, so a kind renumbered on one side alone
// would export the wrong list; this stops the build instead.
static_assert(int(ImportExportPresenter::None) == ArchiveService::NoKind
                  && int(ImportExportPresenter::Audio) == ArchiveService::AudioKind
                  && int(ImportExportPresenter::System) == ArchiveService::SystemKind
                  && int(ImportExportPresenter::Shows) == ArchiveService::ShowsKind
                  && int(ImportExportPresenter::FirstPresetType) == ArchiveService::FirstPresetKind
                  && int(ImportExportPresenter::LastPresetType) == ArchiveService::LastPresetKind,
              "the presenter's kinds are the service's");

namespace {

// Indexed by kind minus FirstPresetType, so the order must follow Preset::PresetType and there
// must be ten entries for the kinds 4 to 13. Kind 7, for example, takes index 3,
// "graphicequalizer_presets".
const char* const kDefaultPresetFileNames[] = {
    "equalizer_presets",     "compressor_presets",      "gate_presets",
    "graphicequalizer_presets", "reverb_presets",       "delay_presets",
    "inputchannel_presets",  "outputchannel_presets",   "outputequalizer_presets",
    "fx_presets",
};

// The result texts, with the other texts below.
QString importResultText(int shows, int presets, int refused, bool cancelled);
QString keptLibrariesText(int refused, bool cancelled);
QString interruptedImportText(int items);

// The text of an import that left items out, with the reason when the
// library's disk is it: the folder that refused an item's files, as the
// failed write said.
QString withDiskReason(const QString& text, int refused, const QString& refusedBy = QString())
{
    // A folder is named only beside items that were left out; without any, the text stays as it is
    // even if a folder is known.
    if (refused == 0 || refusedBy.isEmpty())
        return text;
    return text + QLatin1Char(' ') + DiskRoom::libraryFolderText(refusedBy);
}

// An export that a folder on this computer refused.
QString refusedFolderText(const QString& folder)
{
    return QStringLiteral("Export failed. The folder %1 is full or cannot be written.")
        .arg(QDir::toNativeSeparators(folder));
}

// Why an export was not written: the folder that refused the failed write,
// or no reason when that was not a folder's refusal.
QString exportFailedText(const QString& refusedBy)
{
    if (refusedBy.isEmpty())
        return QStringLiteral("Export failed. Please try again.");
    return refusedFolderText(refusedBy);
}

QString unnamedIfEmpty(const QString& name, const QString& replacement)
{
    return name.isEmpty() ? replacement : name;
}

// The shared progress value, posted only when it moves by a thousandth, so
// a large import does not flood the GUI thread.
class ProgressSteps
{
public:
    void report(qint64 done, qint64 total)
    {
        // Integer division gives the thousandth: 1 of 3 is step 333, shown as 0.333, and 2 of 6 is
        // the same step and posts nothing. A total of zero or less counts as step 0, which also
        // avoids dividing by zero.
        const int step = total > 0 ? int(done * 1000 / total) : 0;
        if (step == m_step)
            return;
        m_step = step;
        ProgressBarController::singleton()->setProgress(double(step) / 1000.0);
    }

private:
    // No real step is -1, so the first report is posted even when it is step 0.
    int m_step = -1;
};

} // namespace

// What a part of an import shares with its thread. The counts are the GUI
// thread's alone.
struct ImportExportPresenter::Job
{
    // Set on the GUI thread and read by the working thread while it runs, hence atomic. Setting it
    // ends nothing by itself: the job still finishes through its own queued call.
    std::atomic<bool> cancelled { false };
    // The thread deletes itself after it has finished, so this turns null while the job may still
    // be in use.
    QPointer<QThread> thread;
    ArchiveService::Counts counts;
    // Entries of the archive no library could take, known when it was listed.
    int unusable = 0;
    // The libraries are emptied before the first batch is placed, and left alone if no batch
    // arrives.
    bool replacing = false;
    // Set with the first batch placed; it tells finishImport whether there is a record to close,
    // and placeBatch that the one-time steps are done.
    bool recorded = false;
    // Stopped by the program's quit, not by the user: the window that would
    // tell the outcome is going, so the record stays for the next start.
    bool quitting = false;
    // Stays empty when no preset was chosen; otherwise the folder is removed once the import is
    // over.
    QString staging;
    // One numbering serves all the batches of the job, so it has to live here and not in
    // placeBatch.
    PresetDatabase::Numbering numbering;
};

// Created at the first call and not deleted here, so for this instance it is the quit handler set
// up in the constructor, not the destructor, that stops a running job.
ImportExportPresenter* ImportExportPresenter::singleton()
{
    static ImportExportPresenter* const instance = new ImportExportPresenter;
    return instance;
}

ImportExportPresenter::ImportExportPresenter(QObject* parent)
    : QObject(parent)
    , m_resultNotices(new QObject(this))
    , m_rowModel(new ArchiveRowModel(this))
{
    // QML calls the slots with these as numbers; it converts only to enum
    // types it finds by name.
    qRegisterMetaType<Preset::PresetType>("Preset::PresetType");
    qRegisterMetaType<ImportExportPresenter::ImportExportType>("ImportExportPresenter::ImportExportType");
    qRegisterMetaType<ArchiveRowModel*>("ArchiveRowModel*");
    // These two connections make a chain: typeChanged leads to labelsChanged, and that refills the
    // row model. Code that changes the kind or the import rows therefore sets all its members
    // first and then emits typeChanged once.
    connect(this, &ImportExportPresenter::typeChanged, this, &ImportExportPresenter::labelsChanged);
    connect(this, &ImportExportPresenter::labelsChanged, this, &ImportExportPresenter::refreshRowModel);
    // A part under way stops at its next item when the program quits, and
    // is waited for a short while; an import that had begun to fill the
    // libraries stays recorded and is told at the next start.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            if (!m_job)
                return;
            m_job->quitting = true;
            m_job->cancelled = true;
            if (m_job->thread)
                m_job->thread->wait(3000);
        });
    }
    // Zero differs from -1 here: an import that was stopped before anything came in is still told,
    // while -1 means there is nothing to tell.
    const int interrupted = ArchiveService::takeInterruptedImport();
    if (interrupted >= 0)
        setResultText(interruptedImportText(interrupted));
}

// The thread of a part under way calls back into this object: it is stopped
// and waited for first.
ImportExportPresenter::~ImportExportPresenter()
{
    if (m_job && m_job->thread) {
        m_job->cancelled = true;
        // This wait has no time limit, unlike the one at quit, because the thread's work holds a
        // bare pointer to this object. Calls it had queued by then are dropped by Qt when the
        // object goes.
        m_job->thread->wait();
    }
}

// ---- Set-up -------------------------------------------------------------------------

void ImportExportPresenter::setType(ImportExportType type, bool isImport)
{
    const int oldType = m_type;
    m_type = type;
    // Turning to an export gives up the pending import: its rows and its count of unusable entries
    // are forgotten together with the folder, since they describe nothing without it.
    if (!isImport && !m_importFolder.isEmpty()) {
        m_importFolder.clear();
        m_importRows.clear();
        m_unusable = 0;
    }
    // Both lists are emptied on every call, even with the same kind, so a caller sets the type
    // first and adds shows or presets afterwards. The audio list is not touched.
    m_showList.clear();
    m_presetList.clear();
    // A change of direction, of kind or of both sends one typeChanged; the same pair again sends
    // none.
    if (isImport != m_isImport) {
        m_isImport = isImport;
        emit typeChanged();
    } else if (oldType != m_type) {
        emit typeChanged();
    }
}

void ImportExportPresenter::setTypeFromPreset(Preset::PresetType type, bool isImport)
{
    // The range check comes before the cast, so the sum is a valid preset kind: type 2 becomes
    // kind 6, and an invalid type leaves the current kind as it is.
    if (type < Preset::PresetTypeFirst || type > Preset::PresetTypeLast)
        return;
    setType(ImportExportType(type + FirstPresetType), isImport);
}

void ImportExportPresenter::show()
{
    // The rows are read anew at every opening: names may have changed.
    refreshRowModel();
    m_shown = true;
    emit shownChanged();
}

void ImportExportPresenter::hide()
{
    m_shown = false;
    emit shownChanged();
}

void ImportExportPresenter::clearResultText()
{
    // The notices are withdrawn first; setting the empty text afterwards only informs the views,
    // as an empty text opens no dialog.
    GenericDialogController::singleton()->withdraw(m_resultNotices);
    setResultText(QString());
}

void ImportExportPresenter::setResultText(const QString& text)
{
    // The text is stored and announced before the notice opens, because the notice's OK compares
    // its own text with the stored one.
    m_resultText = text;
    emit resultTextChanged();
    if (!text.isEmpty())
        tellResult(text);
}

void ImportExportPresenter::tellResult(const QString& text)
{
    // The notice goes out with m_resultNotices, the object clearResultText withdraws by, whereas a
    // job's dialog is withdrawn by this presenter. Keeping the two apart lets a job's dialog go
    // without taking result notices along.
    GenericDialogController* dialog = GenericDialogController::singleton();
    dialog->ask(this, QString(), text,
                { { QStringLiteral("OK"),
                    [this, dialog, text] {
                        dialog->hide(false);
                        // A later result told behind this one keeps its text.
                        if (m_resultText == text) {
                            m_resultText.clear();
                            emit resultTextChanged();
                        }
                    },
                    GenericDialogController::AcknowledgeRole } },
                m_resultNotices);
}

// ---- Lists --------------------------------------------------------------------------

void ImportExportPresenter::clearShowList()
{
    // No signal is sent here; the views follow with the next addShow or addAllShows, or when
    // show() reads the rows again.
    m_showList.clear();
}

void ImportExportPresenter::addAllShows()
{
    m_showList.clear();
    ShowDatabase* library = ShowDatabase::singleton();
    for (int i = 0; i < library->getShowCount(); ++i)
        m_showList.append(library->showAtIndex(i));
    // Sent once after the loop and not per show, since each signal builds all the export rows
    // anew.
    emit labelsChanged();
}

void ImportExportPresenter::addShow(Show* show)
{
    if (!show || m_showList.contains(show))
        return;
    // The place in the library is capped at the list's length, as insert takes no position beyond
    // it: library index 5 goes in at 2 when the list holds two shows. A show the library does not
    // know has index -1 and is not added.
    const int index = ShowDatabase::singleton()->indexOf(show);
    if (index >= 0)
        m_showList.insert(std::min(index, int(m_showList.size())), show);
    emit labelsChanged();
}

QList<int> ImportExportPresenter::getShowIndices() const
{
    QList<int> result;
    // A show deleted since it was listed keeps its place as -1, so the result has one entry for
    // each entry of the list.
    for (const QPointer<Show>& show : m_showList)
        result.append(show ? ShowDatabase::singleton()->indexOf(show) : -1);
    return result;
}

void ImportExportPresenter::clearPresetList()
{
    m_presetList.clear();
}

void ImportExportPresenter::addAllPresetsForCurrentType()
{
    // The other kinds have no preset type to read from the library, so the list is left as it was.
    if (!isPresetType())
        return;
    m_presetList.clear();
    PresetDatabase* library = PresetDatabase::userPresetDatabase();
    // The reverse of setTypeFromPreset: kind 6 is preset type 2.
    const auto presetType = Preset::PresetType(m_type - FirstPresetType);
    for (int i = 0; i < library->numberOfPresetsForType(presetType); ++i) {
        if (Preset* preset = library->presetAtTypeAndIndex(presetType, i))
            m_presetList.append(preset);
    }
    emit labelsChanged();
}

void ImportExportPresenter::addPreset(Preset* preset)
{
    // The list holds presets of the current kind only, without duplicates, because the export
    // treats the whole list as one type.
    if (!preset || m_presetList.contains(preset) || !isPresetType()
        || int(preset->getType()) + FirstPresetType != m_type)
        return;
    // Placed like a show in addShow: at its index within the library, capped at the end of the
    // list, and left out when the library does not know it.
    const int index = PresetDatabase::userPresetDatabase()->indexOfPreset(preset);
    if (index >= 0)
        m_presetList.insert(std::min(index, int(m_presetList.size())), preset);
    emit labelsChanged();
}

QList<int> ImportExportPresenter::getPresetIndices() const
{
    QList<int> result;
    // An empty result means the current kind has no presets at all; a preset that has gone shows
    // up below as -1 instead.
    if (!isPresetType())
        return result;
    for (const QPointer<Preset>& preset : m_presetList)
        result.append(preset ? PresetDatabase::userPresetDatabase()->indexOfPreset(preset) : -1);
    return result;
}

void ImportExportPresenter::clearAudioList()
{
    m_audioList.clear();
}

void ImportExportPresenter::addAllAudio()
{
    // The folder is read at each call and the list replaced, so files added or deleted since the
    // last call are taken into account.
    m_audioList = ArchiveService::audioFiles();
}

// ---- Texts --------------------------------------------------------------------------

QString ImportExportPresenter::singularUnitTextForCurrentType() const
{
    return singularUnitTextForType(ImportExportType(m_type), m_isImport);
}

QString ImportExportPresenter::pluralUnitTextForCurrentType() const
{
    return pluralUnitTextForType(ImportExportType(m_type), m_isImport);
}

QString ImportExportPresenter::fileExtensionForCurrentType() const
{
    return fileExtensionForType(ImportExportType(m_type));
}

namespace {

// The texts of one kind of exchange; a preset kind's header and default name
// depend on its preset type and are filled in by the callers.
struct TypeTexts
{
    const char* singular;
    const char* plural;
    const char* header;
    // Null for the preset kinds: defaultFileNameForType returns a name from
    // kDefaultPresetFileNames before it would read this.
    const char* defaultName;
    const char* extension;
};

const TypeTexts kNoneTexts{"Oops", "Oopses", "Oops", "oops", " "};
const TypeTexts kAudioTexts{"File", "Files", "Export Audio Files", "audio", ".wav"};
const TypeTexts kSystemTexts{"Item", "Items", "Export System Backup", "system", ".Orvbackup"};
const TypeTexts kShowsTexts{"Show", "Shows", "Export Shows", "shows", ".Orvshow"};
const TypeTexts kPresetTexts{"Preset", "Presets", "Export ", nullptr, ".Orvpreset"};
const TypeTexts kOtherTexts{"Oops", "Oopses", "Export ", "oops", " "};

bool isPresetKind(int type)
{
    return type >= ImportExportPresenter::FirstPresetType && type <= ImportExportPresenter::LastPresetType;
}

// A number outside the known kinds still gets a set of texts, so callers can use the reference
// without a check.
const TypeTexts& textsForType(int type)
{
    switch (type) {
    case ImportExportPresenter::None: return kNoneTexts;
    case ImportExportPresenter::Audio: return kAudioTexts;
    case ImportExportPresenter::System: return kSystemTexts;
    case ImportExportPresenter::Shows: return kShowsTexts;
    default: return isPresetKind(type) ? kPresetTexts : kOtherTexts;
    }
}

QString itemsText(int count)
{
    return count == 1 ? QStringLiteral("1 item") : QStringLiteral("%1 items").arg(count);
}

QString keptLibrariesText(int refused, bool cancelled)
{
    const QString kept = QStringLiteral("Nothing was deleted or imported: your shows and presets are as they were.");
    // A cancel is told ahead of any count: items refused before the user stopped are not mentioned
    // here.
    if (cancelled)
        return QStringLiteral("The import was cancelled. ") + kept;
    if (refused == 0)
        return QStringLiteral("Nothing was imported. ") + kept;
    return (refused == 1 ? QStringLiteral("The import failed: 1 item could not be imported. ")
                         : QStringLiteral("The import failed: %1 items could not be imported. ").arg(refused))
        + kept;
}

QString importResultText(int shows, int presets, int refused, bool cancelled)
{
    // Zero counts add no part, so the joined text is empty exactly when nothing came in, and that
    // picks the sentence below.
    QStringList parts;
    if (shows > 0)
        parts.append(shows == 1 ? QStringLiteral("1 show") : QStringLiteral("%1 shows").arg(shows));
    if (presets > 0)
        parts.append(presets == 1 ? QStringLiteral("1 preset") : QStringLiteral("%1 presets").arg(presets));
    const QString items = parts.join(QStringLiteral(" and "));
    QString text;
    // "Successfully" is kept for an import with nothing refused and no cancel. One show, two
    // presets and one refused item give "Imported 1 show and 2 presets. 1 item could not be
    // imported."; a cancel puts its own sentence in front.
    if (items.isEmpty())
        text = QStringLiteral("Nothing was imported.");
    else if (refused == 0 && !cancelled)
        text = QStringLiteral("Successfully imported %1!").arg(items);
    else
        text = QStringLiteral("Imported %1.").arg(items);
    if (refused > 0)
        text += QStringLiteral(" %1 could not be imported.").arg(itemsText(refused));
    if (cancelled)
        text.prepend(QStringLiteral("The import was cancelled. "));
    return text;
}

QString interruptedImportText(int items)
{
    const QString stopped = QStringLiteral("The last import was stopped before it was done: ");
    if (items == 0)
        return stopped + QStringLiteral("nothing came in.");
    return stopped + itemsText(items) + QStringLiteral(" came in.");
}

} // namespace

QString ImportExportPresenter::singularUnitTextForType(ImportExportType type, bool isImport) const
{
    // An archive can mix shows and presets, so an import speaks of items whatever kind is set.
    return isImport ? QStringLiteral("Item") : QLatin1String(textsForType(type).singular);
}

QString ImportExportPresenter::pluralUnitTextForType(ImportExportType type, bool isImport) const
{
    return isImport ? QStringLiteral("Items") : QLatin1String(textsForType(type).plural);
}

QString ImportExportPresenter::headerTextForType(ImportExportType type, bool isImport)
{
    if (isImport)
        return QStringLiteral("Import");
    QString header = QLatin1String(textsForType(type).header);
    // The preset kinds share the header "Export ", which is completed here with the name of the
    // preset type.
    if (isPresetKind(type))
        header += Preset::prettyStringFromType(Preset::PresetType(type - FirstPresetType));
    return header;
}

QString ImportExportPresenter::defaultFileNameForType(ImportExportType type, bool isImport) const
{
    if (isImport)
        return QStringLiteral("system");
    // isPresetKind keeps the index between 0 and 9, within the array.
    if (isPresetKind(type))
        return QLatin1String(kDefaultPresetFileNames[type - FirstPresetType]);
    return QLatin1String(textsForType(type).defaultName);
}

QString ImportExportPresenter::fileExtensionForType(ImportExportType type) const
{
    return QLatin1String(textsForType(type).extension);
}

QString ImportExportPresenter::defaultFileNameForCurrentType() const
{
    // A single listed show or preset lends its own name to the file. The last condition covers one
    // that was deleted after it was listed; the general name of the kind is used then.
    if (m_type == Shows && m_showList.size() == 1 && m_showList.first())
        return unnamedIfEmpty(m_showList.first()->getName(), QStringLiteral("Unnamed"));
    if (isPresetType() && m_presetList.size() == 1 && m_presetList.first())
        return unnamedIfEmpty(m_presetList.first()->getName(), QStringLiteral("Unnamed"));
    return defaultFileNameForType(ImportExportType(m_type), m_isImport);
}

// ---- Rows and pictures ----------------------------------------------------------------

ArchiveService::ExportLists ImportExportPresenter::exportLists() const
{
    return { m_type, m_showList, m_presetList, m_audioList };
}

QList<ArchiveRow> ImportExportPresenter::currentRows() const
{
    // The import rows are those stored when the archive was listed, while the export rows are
    // built anew at every call, so names and pictures are current.
    return m_isImport ? m_importRows : ArchiveService::exportRows(exportLists());
}

QStringList ImportExportPresenter::labels()
{
    if (m_isImport)
        qCDebug(lcArchive, "### labelsForImport()!");
    QStringList result;
    // Section headers are included, so that a label's position is the very index
    // proceedToImportWithIndexes expects.
    for (const ArchiveRow& row : currentRows())
        result.append(row.label);
    return result;
}

QStringList ImportExportPresenter::images()
{
    // The audio list has no pictures at all, not an empty one per row.
    if (!m_isImport && m_type == Audio)
        return {};
    QStringList result;
    for (const ArchiveRow& row : currentRows())
        result.append(row.image);
    return result;
}

void ImportExportPresenter::refreshRowModel()
{
    m_rowModel->setRows(currentRows());
}

QString ImportExportPresenter::importDescription() const
{
    // Read from the work folder at each call and not cached; without a pending import there is no
    // folder to read and the text is empty.
    return m_importFolder.isEmpty() ? QString() : ImportDescription::fromFolder(m_importFolder);
}

// ---- Export -------------------------------------------------------------------------

QString ImportExportPresenter::proceedToExportWithIndexes(QList<int> indexes)
{
    return proceedToExportWithIndexes(indexes, QString(), QString());
}

QString ImportExportPresenter::proceedToExportWithIndexes(QList<int> indexes, QString description)
{
    return proceedToExportWithIndexes(indexes, description, QString());
}

// The direct and the background export both pass their result through here. A path counts only if
// a file exists at it; otherwise the failure is told and the caller gets an empty path.
QString ImportExportPresenter::writtenArchive(const QString& archive, const QString& refusedBy)
{
    // A request that wrote nothing is a failure the user is told about, even
    // when the view does not go on to place the archive.
    if (archive.isEmpty() || !QFileInfo(archive).isFile()) {
        qCWarning(lcArchive, "the export archive was not written");
        // The archive is written in the work folder first; a folder that
        // refused it is named even when its room came back with the staged
        // copies gone.
        setResultText(exportFailedText(refusedBy));
        return QString();
    }
    return archive;
}

namespace {

// The show and preset exports empty their list once the rows are mapped.
void emptyListsAfterExport(int type, QList<QPointer<Show>>* shows, QList<QPointer<Preset>>* presets)
{
    // An export of audio or of the system leaves both lists alone.
    if (type == ImportExportPresenter::Shows)
        shows->clear();
    else if (isPresetKind(type))
        presets->clear();
}

} // namespace

QString ImportExportPresenter::proceedToExportWithIndexes(QList<int> indexes, QString description, QString name)
{
    // The indexes are positions in the export rows, so the lists must still be those the rows were
    // shown from. The mapping reads them now, which is why they are emptied only after this call.
    const std::function<QString(QString*)> writer
        = ArchiveService::exportWriter(exportLists(), indexes, description, name);
    emptyListsAfterExport(m_type, &m_showList, &m_presetList);
    // No writer means that the kind has no archive to write. That is not a failure, so no message
    // is set.
    if (!writer)
        return QString();
    QString refusedBy;
    // The writer runs on the calling thread and blocks it until the archive is done;
    // exportInBackground does the same work on a thread.
    const QString archive = writer(&refusedBy);
    return writtenArchive(archive, refusedBy);
}

bool ImportExportPresenter::exportInBackground(QList<int> indexes, QString description, QString name)
{
    // Checked before the lists are emptied, so a refused request leaves the user's choice in
    // place. False is returned in this case only; any other outcome comes through exportWritten,
    // apart from a cancel, which sends nothing.
    if (m_job) {
        qCWarning(lcArchive, "an import or export is under way; nothing more is exported");
        return false;
    }
    const std::function<QString(QString*)> writer
        = ArchiveService::exportWriter(exportLists(), indexes, description, name);
    emptyListsAfterExport(m_type, &m_showList, &m_presetList);
    // The signal goes out before this call returns, so a receiver must be connected beforehand.
    if (!writer) {
        emit exportWritten(QString());
        return true;
    }
    auto job = std::make_shared<Job>();
    // The work and the queued call each hold the job by shared pointer, which keeps it alive after
    // endJob has let go of m_job.
    startJob(job, QStringLiteral("Exporting"), [this, job, writer] {
        ProgressBarController::singleton()->setDescription(QStringLiteral("Writing the archive..."));
        QString refusedBy;
        // The writer takes no cancel flag, so a cancel meanwhile takes effect only when it
        // returns; the queued call below then removes the finished archive.
        const QString archive = writer(&refusedBy);
        ProgressBarController::singleton()->setProgress(1.0);
        // The ending is queued to this object's thread, because m_job, the dialog and the result
        // text are not to be touched from the working thread.
        QMetaObject::invokeMethod(
            this,
            [this, job, archive, refusedBy] {
                // The job ends before the signal, so a receiver of exportWritten may start another
                // one at once.
                endJob(job);
                if (job->cancelled) {
                    // Nothing is left behind for an export the user gave up.
                    if (!archive.isEmpty())
                        QFile::remove(archive);
                    return;
                }
                // On failure the result text is set first, and the signal then carries an empty
                // path.
                emit exportWritten(writtenArchive(archive, refusedBy));
            },
            Qt::QueuedConnection);
    });
    return true;
}

void ImportExportPresenter::moveFromTo(QString from, QString to)
{
    QString refusedBy;
    const QString target = ArchiveService::placeArchive(from, to, &refusedBy);
    if (!target.isEmpty()) {
        // The path really written is told, not the one asked for: placing the archive may add a
        // file name or number a taken one.
        setResultText(QStringLiteral("Successfully exported to ") + target + QStringLiteral("!"));
        return;
    }
    // Only a copy that the chosen folder refused names it.
    setResultText(exportFailedText(refusedBy));
}

QUrl ImportExportPresenter::exportDialogFolder() const
{
    const QString documents = LocalDiskAudioInterface::documentsFolder();
    // mkpath also succeeds for a folder that exists already, so the home folder is used only when
    // there is no documents folder and none can be made.
    if (!documents.isEmpty() && QDir().mkpath(documents))
        return QUrl::fromLocalFile(documents);
    qCWarning(lcArchive, "the documents folder %s cannot be made; the export's folder dialog opens in the home",
              qUtf8Printable(quotedName(documents)));
    return QUrl::fromLocalFile(QDir::homePath());
}

// ---- Import -------------------------------------------------------------------------

void ImportExportPresenter::startJob(const std::shared_ptr<Job>& job, const QString& title, std::function<void()> work)
{
    // Set before the thread starts, so any further import or export is refused from here on, until
    // endJob.
    m_job = job;
    GenericDialogController* dialog = GenericDialogController::singleton();
    dialog->reset(false);
    dialog->setTitleText(title);
    dialog->setMessageText(QString());
    // The dialog may outlast the job, so its button holds a weak pointer: it does not keep the job
    // alive, and a press after the end finds nothing to cancel.
    const std::weak_ptr<Job> weak = job;
    dialog->setChoices(this, { { QStringLiteral("Cancel"), [weak] {
                                    if (const std::shared_ptr<Job> running = weak.lock())
                                        running->cancelled = true;
                                    ProgressBarController::singleton()->setDescription(QStringLiteral("Cancelling..."));
                                }, GenericDialogController::CancelRole } });
    dialog->setShowProgressBar(true);
    // endJob withdraws the dialog by this owner.
    dialog->setOwner(this);
    dialog->show();
    job->thread = QThread::create(std::move(work));
    // The thread object lives on the thread that called startJob and is deleted by that thread's
    // event loop, which also sets job->thread to null.
    connect(job->thread, &QThread::finished, job->thread, &QObject::deleteLater);
    // Started last, when m_job, the dialog and the thread pointer are in place, since the work may
    // report progress or finish right away.
    job->thread->start();
}

void ImportExportPresenter::endJob(const std::shared_ptr<Job>& job)
{
    // Only the job that is current is cleared, so a call for an earlier one cannot unlock the
    // presenter while another runs. The caller's shared pointer keeps the job readable after this.
    if (m_job == job)
        m_job.reset();
    GenericDialogController::singleton()->withdraw(this);
}

void ImportExportPresenter::cancel()
{
    // Like the dialog's button, this only asks: m_job stays set until the thread has stopped and
    // its queued call has run.
    if (m_job)
        m_job->cancelled = true;
}

void ImportExportPresenter::pickedImportArchiveAtPath(QString path)
{
    // The current kind decides which file is accepted, so the type must be set before a file is
    // picked. For a system import "show.ORVBACKUP" passes, as case is ignored, and ".Orvshow" does
    // not.
    const QString extension = fileExtensionForType(ImportExportType(m_type));
    if (!path.endsWith(extension, Qt::CaseInsensitive)) {
        GenericDialogController* dialog = GenericDialogController::singleton();
        dialog->ask(dialog, QStringLiteral("Import Unsuccessful"),
                    QStringLiteral("Please select a file with the extension:\n") + extension,
                    { { QStringLiteral("Ok"), [dialog] { dialog->hide(true); }, GenericDialogController::AcknowledgeRole } });
        return;
    }
    if (m_job) {
        qCWarning(lcArchive, "an import is under way; %s is not opened", qUtf8Printable(quotedName(path)));
        return;
    }
    // A URL (from the file dialog) is decoded here, once; a local path is
    // taken as it stands.
    const QString local = TolvanUtils::localPath(path);
    auto job = std::make_shared<Job>();
    startJob(job, QStringLiteral("Opening Archive"), [this, job, local] {
        ProgressBarController::singleton()->setDescription(QStringLiteral("Unpacking..."));
        ProgressSteps steps;
        // The progress function refers to steps on this thread's stack, which works because unpack
        // returns before steps goes out of scope. The cancel flag stays valid through the captured
        // job.
        const ArchiveService::Unpacked unpacked = ArchiveService::unpack(
            local, [&](qint64 done, qint64 total) { steps.report(done, total); }, &job->cancelled,
            [] { ProgressBarController::singleton()->setDescription(QStringLiteral("Reading the archive...")); });
        QMetaObject::invokeMethod(
            this, [this, job, unpacked] { finishPick(job, unpacked); }, Qt::QueuedConnection);
    });
}

void ImportExportPresenter::finishPick(const std::shared_ptr<Job>& job, const ArchiveService::Unpacked& unpacked)
{
    endJob(job);
    // A listing may hold section headers alone; those are rows, but nothing the user could choose.
    const bool offersNothing = std::none_of(unpacked.listing.rows.cbegin(), unpacked.listing.rows.cend(),
                                            [](const ArchiveRow& row) { return !row.isHeader(); });
    // An archive whose entries are all unusable is reported instead of opened: with only headers
    // and three unusable entries the text is "Nothing was imported. 3 items could not be
    // imported." One with no entries of either sort still opens, as an empty list.
    const bool opens = !job->cancelled && unpacked.outcome == ArchiveService::Unpacked::Opened
        && !(offersNothing && unpacked.listing.unusable > 0);
    // The work folder may hold the new archive already: an import still
    // pending there is gone.
    if (!opens && !unpacked.folder.isEmpty() && !m_importFolder.isEmpty()) {
        m_importFolder.clear();
        m_importRows.clear();
        m_unusable = 0;
        emit typeChanged();
    }
    // Checked after the pending import was dealt with, because a cancelled unpacking may have
    // overwritten its folder too. The user who cancelled needs no message.
    if (job->cancelled)
        return;
    switch (unpacked.outcome) {
    case ArchiveService::Unpacked::Opened:
        break;
    case ArchiveService::Unpacked::Refused:
        // An archive that failed its checks is not worth trying again.
        qCWarning(lcArchive, "the picked archive was refused");
        setResultText(QStringLiteral("This archive was refused and nothing was imported (%1).").arg(unpacked.refusal));
        return;
    case ArchiveService::Unpacked::NotAnArchive:
        qCWarning(lcArchive, "the picked file is not a readable archive");
        setResultText(QStringLiteral("This file is not a readable archive and nothing was imported."));
        return;
    case ArchiveService::Unpacked::Failed:
        qCWarning(lcArchive, "the picked archive could not be unpacked");
        // The folder is named only when it refused the unpacked files; other failures get the
        // general text.
        if (!unpacked.unwritableFolder.isEmpty()) {
            setResultText(QStringLiteral("Import failed. The folder %1 is full or cannot be written.")
                              .arg(QDir::toNativeSeparators(unpacked.unwritableFolder)));
            return;
        }
        setResultText(QStringLiteral("Sorry, an error occured. Please try again!"));
        return;
    }
    if (!opens) {
        // Nothing the user could pick: said at once.
        setResultText(importResultText(0, 0, unpacked.listing.unusable, false));
        return;
    }
    // Folder, rows and count belong together and are all set before typeChanged, which makes the
    // row model read them.
    m_importFolder = unpacked.folder;
    m_importRows = unpacked.listing.rows;
    m_unusable = unpacked.listing.unusable;
    emit typeChanged();
    m_shown = true;
    emit shownChanged();
}

void ImportExportPresenter::openUnpackedArchive(const QString& folder)
{
    // Listed on the calling thread, without a job, dialog or cancel flag. Unlike finishPick, this
    // opens the window even if the folder offers nothing to choose.
    const ArchiveService::Listing listing = ArchiveService::listArchive(folder, nullptr);
    m_importFolder = folder;
    m_importRows = listing.rows;
    m_unusable = listing.unusable;
    emit typeChanged();
    m_shown = true;
    emit shownChanged();
}

bool ImportExportPresenter::proceedToImportWithIndexes(QList<int> indexes)
{
    return proceedToImportWithIndexes(indexes, false);
}

bool ImportExportPresenter::proceedToImportWithIndexes(QList<int> indexes, bool replaceLibraries)
{
    if (m_importFolder.isEmpty())
        return false;
    if (m_job) {
        qCWarning(lcArchive, "an import is under way; nothing more is taken in");
        return false;
    }
    // The rows are walked instead of the indexes, so the archive's order is kept, and duplicates,
    // headers and positions out of range drop out. With the rows header, A, B, the indexes 2, 1,
    // 1, 0, 9 select A and then B.
    const QSet<int> chosen(indexes.cbegin(), indexes.cend());
    QList<ArchiveRow> selected;
    bool anyPreset = false;
    for (int p = 0; p < m_importRows.size(); ++p) {
        const ArchiveRow& row = m_importRows.at(p);
        if (row.isHeader() || !chosen.contains(p))
            continue;
        selected.append(row);
        anyPreset = anyPreset || row.kind == ArchiveRow::PresetEntry;
    }
    // Both libraries are built here, on their thread, before any item is
    // staged into them.
    ShowDatabase::singleton();
    PresetDatabase::userPresetDatabase();
    auto job = std::make_shared<Job>();
    // Carried along with the job, so the final count also covers entries the user was never
    // offered.
    job->unusable = m_unusable;
    job->replacing = replaceLibraries;
    if (anyPreset) {
        bool refused = false;
        job->staging = PresetDatabase::newImportStagingFolder(&refused);
        // Every preset is then left out: the folder that refused is why.
        if (refused)
            job->counts.refusingFolder = PresetDatabase::userPresetDatabase()->rootPath();
    }
    // The work gets its own copy of the selected rows, so it does not read m_importRows from
    // another thread.
    startJob(job, QStringLiteral("Importing"), [this, job, selected, replaceLibraries] {
        ProgressSteps steps;
        const auto progress = [&](int done) {
            steps.report(done, selected.size());
            // The bar moves by thousandths, but the text changes only at multiples of 64 and at
            // the last row: for 150 rows at 64, 128 and 150.
            if (done % 64 == 0 || done == selected.size())
                ProgressBarController::singleton()->setDescription(
                    QStringLiteral("Importing %1 of %2...").arg(done).arg(selected.size()));
        };
        // Called on the working thread; the batch is copied into a queued call, so the libraries
        // are changed on this object's thread, with its event loop free to run between batches.
        const auto handOver = [this, job](const ArchiveService::Batch& batch) {
            QMetaObject::invokeMethod(
                this, [this, job, batch] { placeBatch(job, batch); }, Qt::QueuedConnection);
        };
        const ArchiveService::TakeIn result = ArchiveService::takeIn(
            selected, job->staging, replaceLibraries, job->cancelled, handOver, progress,
            [] { ProgressBarController::singleton()->setDescription(QStringLiteral("Replacing the libraries...")); });
        // Queued from the same thread and to the same object as the batches, so Qt delivers it
        // after them: all that was handed over has been placed and counted by the time the import
        // is finished.
        QMetaObject::invokeMethod(
            this,
            [this, job, result] {
                // replacingKept does the whole ending when it returns true. It is asked only if
                // nothing was handed over, since after a hand-over the old libraries are gone
                // already.
                if (!result.handedOver && replacingKept(job, result))
                    return;
                finishImport(job, result.refused, result.stoppedEarly, result.refusingFolder);
            },
            Qt::QueuedConnection);
    });
    return true;
}

// A replacing import that could not take in every chosen item leaves the
// libraries as they were (its staged presets go with the staging folder).
bool ImportExportPresenter::replacingKept(const std::shared_ptr<Job>& job, const ArchiveService::TakeIn& result)
{
    // An import that adds to the libraries is left to finishImport, and nothing has been changed
    // by this call.
    if (!job->replacing)
        return false;
    endJob(job);
    if (!job->staging.isEmpty())
        FolderRemover::removeLater(job->staging);
    // The folder that refused an item during staging goes first; failing that, the one noted when
    // the staging folder could not be made.
    setResultText(withDiskReason(keptLibrariesText(result.refused, result.stoppedEarly), result.refused,
                                 result.refusingFolder.isEmpty() ? job->counts.refusingFolder
                                                                 : result.refusingFolder));
    return true;
}

void ImportExportPresenter::placeBatch(const std::shared_ptr<Job>& job, const ArchiveService::Batch& batch)
{
    if (!job->recorded) {
        // From here on the libraries change: a stop before the end is told
        // at the next start.
        ArchiveService::recordImportStarts(job->replacing);
        // Without this flag a second batch would empty the libraries again and lose the items of
        // the first. The record is made before the emptying, so a stop between the two is still
        // told.
        job->recorded = true;
        if (job->replacing)
            ArchiveService::emptyLibraries();
    }
    // Numbering and counts go on from batch to batch, so the totals are complete with the last
    // one.
    ArchiveService::place(batch, &job->numbering, &job->counts);
}

void ImportExportPresenter::finishImport(const std::shared_ptr<Job>& job, int refused, bool stoppedEarly,
                                         const QString& refusingFolder)
{
    // The dialog goes first, so the result is told without the progress dialog in front; the job
    // itself stays readable below.
    endJob(job);
    // Only an import that ran to its end, or that the user stopped and is
    // told about now, is done with its record.
    if (job->recorded && !(stoppedEarly && job->quitting))
        ArchiveService::recordImportEnds();
    // Three sorts of left-out items add up: those place could not list, already in the counts,
    // those refused in staging and those unusable in the archive. With 1, 2 and 3 the user is told
    // of 6.
    job->counts.refused += refused + job->unusable;
    // All batches have been placed by now, so nothing needs the staging folder any more.
    if (!job->staging.isEmpty())
        FolderRemover::removeLater(job->staging);
    setResultText(withDiskReason(
        importResultText(job->counts.shows, job->counts.presets, job->counts.refused, stoppedEarly),
        job->counts.refused, refusingFolder.isEmpty() ? job->counts.refusingFolder : refusingFolder));
}

void ImportExportPresenter::pickedImportFile(QString path)
{
    // Copied on the calling thread, without a job or a cancel; an empty path stands for a failed
    // copy.
    const QString copy = ArchiveService::copyAudioFile(path);
    if (copy.isEmpty()) {
        setResultText(QStringLiteral("Import failed. Please try again."));
        return;
    }
    // The song list is read again before the success is told, so the new file is known by the time
    // the user sees the message.
    LocalDiskAudioInterface::singleton()->refreshSongs();
    // The name told is that of the copy in the documents folder, not of the file picked.
    setResultText(QStringLiteral("Successfully imported ") + QFileInfo(copy).fileName() + QStringLiteral("!"));
}
