#include "ImportExportPresenter.h"

#include "FolderRemover.h"
#include "GenericDialogController.h"
#include "ImportDescription.h"
#include "LocalDiskAudioInterface.h"
#include "LogCategories.h"
#include "OrvDeviceCompression.h"
#include "PresetDatabase.h"
#include "ProgressBarController.h"
#include "ShowData.h"
#include "ShowDatabase.h"
#include "TolvanUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QThread>
#include <QUrl>

#include <algorithm>

namespace {

const char* const kDefaultPresetFileNames[] = {
    "equalizer_presets",     "compressor_presets",      "gate_presets",
    "graphicequalizer_presets", "reverb_presets",       "delay_presets",
    "inputchannel_presets",  "outputchannel_presets",   "outputequalizer_presets",
    "fx_presets",
};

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
    if (path.startsWith(QLatin1Char(':')))
        return QStringLiteral("qrc") + path;
    return QUrl::fromLocalFile(path).toString();
}

// The part of a path from its last "." on; empty when the last path element
// has none.
QString extensionOf(const QString& path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < path.lastIndexOf(QLatin1Char('/')))
        return QString();
    return path.mid(dot);
}

} // namespace

// What a part of an import shares with its thread. The counts are the GUI
// thread's alone.
struct ImportExportPresenter::Job
{
    std::atomic<bool> cancelled { false };
    QPointer<QThread> thread;
    int shows = 0;
    int presets = 0;
    int refused = 0;
    QString staging;
    PresetDatabase::Numbering numbering;
};

ImportExportPresenter* ImportExportPresenter::singleton()
{
    static ImportExportPresenter* const instance = new ImportExportPresenter;
    return instance;
}

ImportExportPresenter::ImportExportPresenter(QObject* parent)
    : QObject(parent)
{
    // QML calls the slots with these as numbers; it converts only to enum
    // types it finds by name.
    qRegisterMetaType<Preset::PresetType>("Preset::PresetType");
    qRegisterMetaType<ImportExportPresenter::ImportExportType>("ImportExportPresenter::ImportExportType");
    connect(this, &ImportExportPresenter::typeChanged, this, &ImportExportPresenter::labelsChanged);
    // A part under way stops at its next item when the program quits, and
    // is waited for a short while.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            if (!m_job)
                return;
            m_job->cancelled = true;
            if (m_job->thread)
                m_job->thread->wait(3000);
        });
    }
}

// The thread of a part under way calls back into this object: it is stopped
// and waited for first.
ImportExportPresenter::~ImportExportPresenter()
{
    if (m_job && m_job->thread) {
        m_job->cancelled = true;
        m_job->thread->wait();
    }
}

// ---- Set-up -------------------------------------------------------------------------

void ImportExportPresenter::setType(ImportExportType type, bool isImport)
{
    const int oldType = m_type;
    m_type = type;
    if (!isImport && !m_importFolder.isEmpty()) {
        m_importFolder.clear();
        m_importRows.clear();
    }
    m_showList.clear();
    m_presetList.clear();
    if (isImport != m_isImport) {
        m_isImport = isImport;
        emit typeChanged();
    } else if (oldType != m_type) {
        emit typeChanged();
    }
}

void ImportExportPresenter::setTypeFromPreset(Preset::PresetType type, bool isImport)
{
    if (type < Preset::PresetTypeFirst || type > Preset::PresetTypeLast)
        return;
    setType(ImportExportType(type + FirstPresetType), isImport);
}

void ImportExportPresenter::show()
{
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
    setResultText(QString());
}

void ImportExportPresenter::setResultText(const QString& text)
{
    m_resultText = text;
    emit resultTextChanged();
}

// ---- Lists --------------------------------------------------------------------------

void ImportExportPresenter::clearShowList()
{
    m_showList.clear();
}

void ImportExportPresenter::addAllShows()
{
    m_showList.clear();
    ShowDatabase* library = ShowDatabase::singleton();
    for (int i = 0; i < library->getShowCount(); ++i)
        m_showList.append(library->showAtIndex(i));
    emit labelsChanged();
}

void ImportExportPresenter::addShow(Show* show)
{
    if (!show || m_showList.contains(show))
        return;
    const int index = ShowDatabase::singleton()->indexOf(show);
    if (index >= 0)
        m_showList.insert(std::min(index, int(m_showList.size())), show);
    emit labelsChanged();
}

QList<int> ImportExportPresenter::getShowIndices() const
{
    QList<int> result;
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
    if (!isPresetType())
        return;
    m_presetList.clear();
    PresetDatabase* library = PresetDatabase::userPresetDatabase();
    const auto presetType = Preset::PresetType(m_type - FirstPresetType);
    for (int i = 0; i < library->numberOfPresetsForType(presetType); ++i) {
        if (Preset* preset = library->presetAtTypeAndIndex(presetType, i))
            m_presetList.append(preset);
    }
    emit labelsChanged();
}

void ImportExportPresenter::addPreset(Preset* preset)
{
    if (!preset || m_presetList.contains(preset) || !isPresetType()
        || int(preset->getType()) + FirstPresetType != m_type)
        return;
    const int index = PresetDatabase::userPresetDatabase()->indexOfPreset(preset);
    if (index >= 0)
        m_presetList.insert(std::min(index, int(m_presetList.size())), preset);
    emit labelsChanged();
}

QList<int> ImportExportPresenter::getPresetIndices() const
{
    QList<int> result;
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
    m_audioList.clear();
    const QString folder = LocalDiskAudioInterface::documentsFolder();
    if (folder.isEmpty())
        return;
    for (const QFileInfo& info : sortedEntries(folder, QDir::Files)) {
        if (info.fileName().endsWith(QLatin1String(".wav")))
            m_audioList.append(info.fileName());
    }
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

} // namespace

QString ImportExportPresenter::singularUnitTextForType(ImportExportType type, bool isImport) const
{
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
    if (isPresetKind(type))
        header += Preset::prettyStringFromType(Preset::PresetType(type - FirstPresetType));
    return header;
}

QString ImportExportPresenter::defaultFileNameForType(ImportExportType type, bool isImport) const
{
    if (isImport)
        return QStringLiteral("system");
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
    if (m_type == Shows && m_showList.size() == 1 && m_showList.first())
        return unnamedIfEmpty(m_showList.first()->getName(), QStringLiteral("Unnamed"));
    if (isPresetType() && m_presetList.size() == 1 && m_presetList.first())
        return unnamedIfEmpty(m_presetList.first()->getName(), QStringLiteral("Unnamed"));
    return defaultFileNameForType(ImportExportType(m_type), m_isImport);
}

// ---- Rows and pictures ----------------------------------------------------------------

QStringList ImportExportPresenter::labels()
{
    if (m_isImport)
        qCDebug(lcArchive, "### labelsForImport()!");
    QStringList result;
    for (const ImportRow& row : m_isImport ? m_importRows : exportRows())
        result.append(row.label);
    return result;
}

QStringList ImportExportPresenter::images()
{
    // The audio list has no pictures at all, not an empty one per row.
    if (!m_isImport && m_type == Audio)
        return {};
    QStringList result;
    for (const ImportRow& row : m_isImport ? m_importRows : exportRows())
        result.append(row.image);
    return result;
}

// The rows of an export with their pictures: presets of the backup under
// their own names, "(Unnamed)" for the other lists; items that have gone
// since they were listed are left out of both.
QList<ImportExportPresenter::ImportRow> ImportExportPresenter::exportRows() const
{
    QList<ImportRow> rows;
    const auto header = [&](const QString& title) { rows.append({ImportRow::Header, headerMarker() + title, {}, {}}); };
    const auto entry = [&](const QString& label, const QString& image) {
        rows.append({ImportRow::ExportItem, label, image, {}});
    };
    const auto addShows = [&] {
        for (const QPointer<Show>& show : m_showList) {
            if (show)
                entry(unnamedIfEmpty(show->getName(), QStringLiteral("(Unnamed)")), pictureUrl(show->getShowImage()));
        }
    };
    switch (m_type) {
    case None:
        break;
    case Audio:
        for (const QString& file : m_audioList)
            entry(file, QString());
        break;
    case Shows:
        addShows();
        break;
    case System: {
        header(QStringLiteral("Shows"));
        addShows();
        PresetDatabase* library = PresetDatabase::userPresetDatabase();
        for (int t = Preset::PresetTypeFirst; t <= Preset::PresetTypeLast; ++t) {
            const auto presetType = Preset::PresetType(t);
            const int count = library->numberOfPresetsForType(presetType);
            if (count == 0)
                continue;
            header(Preset::prettyStringFromType(presetType));
            for (int i = 0; i < count; ++i) {
                Preset* preset = library->presetAtTypeAndIndex(presetType, i);
                entry(preset ? preset->getName() : QString(), preset ? pictureUrl(preset->getImage()) : QString());
            }
        }
        break;
    }
    default:
        for (const QPointer<Preset>& preset : m_presetList) {
            if (preset)
                entry(unnamedIfEmpty(preset->getName(), QStringLiteral("(Unnamed)")), pictureUrl(preset->getImage()));
        }
        break;
    }
    return rows;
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

namespace {

// The library indexes of the chosen rows. Rows leave out items that have
// gone since they were listed; an item no longer in its library is skipped.
template <typename Item, typename IndexOf>
QList<int> libraryIndexesOfRows(const QList<QPointer<Item>>& list, const QList<int>& chosen, IndexOf indexOf)
{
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

} // namespace

std::function<QString()> ImportExportPresenter::exportWriter(const QList<int>& indexes, const QString& description,
                                                            const QString& name)
{
    if (m_type == Shows) {
        const QList<int> libraryIndexes = libraryIndexesOfRows(
            m_showList, indexes, [](Show* show) { return ShowDatabase::singleton()->indexOf(show); });
        m_showList.clear();
        return [=] { return OrvDeviceCompression::zipShowsAtIndexes(libraryIndexes, description, name); };
    }
    if (isPresetType()) {
        qCDebug(lcArchive, "exporting presets, description \"%s\", name \"%s\"", qUtf8Printable(description),
                qUtf8Printable(name));
        const QList<int> libraryIndexes = libraryIndexesOfRows(m_presetList, indexes, [](Preset* preset) {
            return PresetDatabase::userPresetDatabase()->indexOfPreset(preset);
        });
        m_presetList.clear();
        const auto type = Preset::PresetType(m_type - FirstPresetType);
        return [=] {
            const QString archive = OrvDeviceCompression::zipUserPresetsAtIndexes(type, libraryIndexes, description, name);
            qCDebug(lcArchive, "presets archive: %s", qUtf8Printable(archive));
            return archive;
        };
    }
    if (m_type == System) {
        QList<int> showPositions;
        QList<QList<int>> presetPositions;
        for (int t = Preset::PresetTypeFirst; t <= Preset::PresetTypeLast; ++t)
            presetPositions.append(QList<int>());
        const QString marker = headerMarker();
        QList<int>* section = nullptr;
        int sectionStart = 0;
        const QList<ImportRow> rows = exportRows();
        for (int p = 0; p < rows.size(); ++p) {
            const QString& row = rows.at(p).label;
            if (row.startsWith(marker)) {
                const QString title = row.mid(marker.size());
                section = title == QLatin1String("Shows") ? &showPositions
                                                          : &presetPositions[Preset::typeFromPrettyString(title)];
                sectionStart = p + 1;
            } else if (section && indexes.contains(p)) {
                section->append(p - sectionStart);
            }
        }
        const QList<int> showIndexes = libraryIndexesOfRows(
            m_showList, showPositions, [](Show* show) { return ShowDatabase::singleton()->indexOf(show); });
        return [=] { return OrvDeviceCompression::zipSystemWithIndexes(showIndexes, presetPositions, description, name); };
    }
    return {};
}

QString ImportExportPresenter::writtenArchive(const QString& archive)
{
    // A request that wrote nothing is a failure the user is told about, even
    // when the view does not go on to place the archive.
    if (archive.isEmpty() || !QFileInfo(archive).isFile()) {
        qCWarning(lcArchive, "the export archive was not written");
        setResultText(QStringLiteral("Export failed. Please try again."));
        return QString();
    }
    return archive;
}

QString ImportExportPresenter::proceedToExportWithIndexes(QList<int> indexes, QString description, QString name)
{
    const std::function<QString()> writer = exportWriter(indexes, description, name);
    if (!writer)
        return QString();
    return writtenArchive(writer());
}

bool ImportExportPresenter::exportInBackground(QList<int> indexes, QString description, QString name)
{
    if (m_job) {
        qCWarning(lcArchive, "an import or export is under way; nothing more is exported");
        return false;
    }
    const std::function<QString()> writer = exportWriter(indexes, description, name);
    if (!writer) {
        emit exportWritten(QString());
        return true;
    }
    auto job = std::make_shared<Job>();
    startJob(job, QStringLiteral("Exporting"), [this, job, writer] {
        ProgressBarController::singleton()->setDescription(QStringLiteral("Writing the archive..."));
        const QString archive = writer();
        ProgressBarController::singleton()->setProgress(1.0);
        QMetaObject::invokeMethod(
            this,
            [this, job, archive] {
                endJob(job);
                if (job->cancelled) {
                    // Nothing is left behind for an export the user gave up.
                    if (!archive.isEmpty())
                        QFile::remove(archive);
                    return;
                }
                emit exportWritten(writtenArchive(archive));
            },
            Qt::QueuedConnection);
    });
    return true;
}

QString ImportExportPresenter::placementFor(const QString& from, const QString& to)
{
    QString target = to;
    if (extensionOf(target).isEmpty() && target.contains(QLatin1Char('/'))) {
        target += from.mid(from.lastIndexOf(QLatin1Char('/')));
    } else if (extensionOf(from) != extensionOf(target)) {
        qCWarning(lcArchive, "ImportExportPresenter::moveFromTo extensions do not match! From: %s To: %s",
                  qUtf8Printable(extensionOf(from)), qUtf8Printable(extensionOf(target)));
        return QString();
    }
    if (QFileInfo::exists(target)) {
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

bool ImportExportPresenter::copyFileSafely(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QSaveFile destination(to);
    if (!destination.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk;
    while (!(chunk = source.read(1 << 20)).isEmpty()) {
        if (destination.write(chunk) != chunk.size()) {
            destination.cancelWriting();
            break;
        }
    }
    if (source.error() != QFileDevice::NoError)
        destination.cancelWriting();
    return destination.commit();
}

void ImportExportPresenter::moveFromTo(QString from, QString to)
{
    m_resultText = QStringLiteral("Export failed. Please try again.");
    if (from.isEmpty() || !QFileInfo(from).isFile()) {
        emit resultTextChanged();
        return;
    }
    const QString target = placementFor(from, TolvanUtils::localPath(to));
    if (target.isEmpty()) {
        emit resultTextChanged();
        return;
    }
    if (copyFileSafely(from, target))
        m_resultText = QStringLiteral("Successfully exported to ") + target + QStringLiteral("!");
    else
        qCWarning(lcArchive, "could not copy the archive to %s", qUtf8Printable(target));
    QFile::remove(from);
    emit resultTextChanged();
}

// ---- Import -------------------------------------------------------------------------

namespace {

// The shared progress value, posted only when it moves by a thousandth, so
// a large import does not flood the GUI thread.
class ProgressSteps
{
public:
    void report(qint64 done, qint64 total)
    {
        const int step = total > 0 ? int(done * 1000 / total) : 0;
        if (step == m_step)
            return;
        m_step = step;
        ProgressBarController::singleton()->setProgress(double(step) / 1000.0);
    }

private:
    int m_step = -1;
};

// Items staged on the import's thread are handed to the libraries in
// batches: a batch is placed in one turn of the GUI thread's loop.
constexpr int batchItems = 64;
constexpr qint64 batchNs = 50 * 1000 * 1000;

} // namespace

QList<ImportExportPresenter::ImportRow> ImportExportPresenter::rowsOfArchive(const QString& folder,
                                                                              const std::atomic<bool>* cancelled)
{
    QList<ImportRow> rows;
    if (folder.isEmpty())
        return rows;
    const auto stopped = [cancelled] { return cancelled && cancelled->load(); };
    const QDir root(folder);
    const bool hasShows = QFileInfo(root.filePath(QStringLiteral("shows"))).isDir();
    const bool hasPresets = QFileInfo(root.filePath(QStringLiteral("presets"))).isDir();

    if (hasShows) {
        ImportRow header;
        header.label = headerMarker() + QStringLiteral("Shows");
        rows.append(header);
        for (const QFileInfo& show : sortedEntries(root.filePath(QStringLiteral("shows")), QDir::Dirs)) {
            if (stopped())
                return rows;
            ImportRow row;
            row.kind = ImportRow::ShowFolder;
            row.path = show.absoluteFilePath();
            row.label = unnamedIfEmpty(ShowData::getShowNameFromFile(row.path + QStringLiteral("/Show.dat")),
                                       QStringLiteral("(Unnamed)"));
            row.image = firstPictureUrl(row.path, QStringLiteral("Show"));
            rows.append(row);
        }
    }
    if (hasPresets) {
        for (const QFileInfo& typeFolder : sortedEntries(root.filePath(QStringLiteral("presets")), QDir::Dirs)) {
            const Preset::PresetType type = Preset::typeFromString(typeFolder.fileName());
            ImportRow header;
            header.label = headerMarker() + Preset::prettyStringFromType(type);
            rows.append(header);
            const QFileInfoList files = sortedEntries(typeFolder.absoluteFilePath(), QDir::Files);
            if (files.isEmpty()) {
                for (const QFileInfo& preset : sortedEntries(typeFolder.absoluteFilePath(), QDir::Dirs)) {
                    if (stopped())
                        return rows;
                    ImportRow row;
                    row.kind = ImportRow::PresetEntry;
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
                    return rows;
                const QString folderPath = file.absolutePath() + QLatin1Char('/') + file.completeBaseName();
                if (!QFileInfo(folderPath).isDir())
                    QDir().mkpath(folderPath);
                const QStringList names = Preset::convertFromPlist(file.absoluteFilePath(), folderPath);
                if (names.isEmpty()) {
                    qCWarning(lcArchive, "the older preset %s holds no preset; it is not offered",
                              qUtf8Printable(file.fileName()));
                    continue;
                }
                ImportRow row;
                row.kind = ImportRow::PresetEntry;
                row.presetType = type;
                // The converted folder is what gets imported: it is the same
                // preset, whatever the older file's extension.
                row.path = folderPath;
                row.label = names.first();
                row.image = firstPictureUrl(folderPath, QStringLiteral("image"));
                rows.append(row);
            }
        }
    }
    return rows;
}

QString ImportExportPresenter::importDescription() const
{
    return m_importFolder.isEmpty() ? QString() : ImportDescription::fromFolder(m_importFolder);
}

void ImportExportPresenter::startJob(const std::shared_ptr<Job>& job, const QString& title, std::function<void()> work)
{
    m_job = job;
    GenericDialogController* dialog = GenericDialogController::singleton();
    dialog->reset(false);
    dialog->setTitleText(title);
    dialog->setMessageText(QString());
    dialog->addButton(QStringLiteral("Cancel"));
    dialog->setShowProgressBar(true);
    const std::weak_ptr<Job> weak = job;
    connect(dialog, &GenericDialogController::didPressButtonAtIndex, this, [weak] {
        if (const std::shared_ptr<Job> running = weak.lock())
            running->cancelled = true;
        ProgressBarController::singleton()->setDescription(QStringLiteral("Cancelling..."));
    });
    dialog->setOwner(this);
    dialog->show();
    job->thread = QThread::create(std::move(work));
    connect(job->thread, &QThread::finished, job->thread, &QObject::deleteLater);
    job->thread->start();
}

void ImportExportPresenter::endJob(const std::shared_ptr<Job>& job)
{
    if (m_job == job)
        m_job.reset();
    GenericDialogController::singleton()->withdraw(this);
}

void ImportExportPresenter::cancel()
{
    if (m_job)
        m_job->cancelled = true;
}

void ImportExportPresenter::pickedImportArchiveAtPath(QString path)
{
    const QString extension = fileExtensionForType(ImportExportType(m_type));
    if (!path.endsWith(extension, Qt::CaseInsensitive)) {
        GenericDialogController* dialog = GenericDialogController::singleton();
        dialog->reset(false);
        dialog->setTitleText(QStringLiteral("Import Unsuccessful"));
        dialog->setMessageText(QStringLiteral("Please select a file with the extension:\n") + extension);
        dialog->addButton(QStringLiteral("Ok"));
        connect(dialog, &GenericDialogController::didPressButtonAtIndex, dialog,
                [dialog](int index) { dialog->hide(index != 0); });
        dialog->show();
        return;
    }
    if (m_job) {
        qCWarning(lcArchive, "an import is under way; %s is not opened", qUtf8Printable(path));
        return;
    }
    // A URL (from the file dialog) is decoded here, once; a local path is
    // taken as it stands.
    const QString local = TolvanUtils::localPath(path);
    auto job = std::make_shared<Job>();
    startJob(job, QStringLiteral("Opening Archive"), [this, job, local] {
        ProgressBarController::singleton()->setDescription(QStringLiteral("Unpacking..."));
        ProgressSteps steps;
        QString refusal;
        const QString folder = OrvDeviceCompression::unzipImportFile(
            local,
            [&](int done, int total) {
                steps.report(done, total);
                return !job->cancelled;
            },
            &refusal);
        QList<ImportRow> rows;
        if (!folder.isEmpty() && !job->cancelled) {
            ProgressBarController::singleton()->setDescription(QStringLiteral("Reading the archive..."));
            rows = rowsOfArchive(folder, &job->cancelled);
        }
        QMetaObject::invokeMethod(
            this, [this, job, folder, rows, refusal] { finishPick(job, folder, rows, refusal); },
            Qt::QueuedConnection);
    });
}

void ImportExportPresenter::finishPick(const std::shared_ptr<Job>& job, const QString& folder,
                                       const QList<ImportRow>& rows, const QString& refusal)
{
    endJob(job);
    if (job->cancelled) {
        // The work folder may hold the new archive already: an import still
        // pending there is gone.
        if (!folder.isEmpty() && !m_importFolder.isEmpty()) {
            m_importFolder.clear();
            m_importRows.clear();
            emit typeChanged();
        }
        return;
    }
    if (folder.isEmpty()) {
        qCWarning(lcArchive, "the picked archive could not be unpacked");
        // An archive that failed its checks is not worth trying again.
        if (!refusal.isEmpty())
            setResultText(QStringLiteral("This archive was refused and nothing was imported (%1).").arg(refusal));
        else
            setResultText(QStringLiteral("Sorry, an error occured. Please try again!"));
        return;
    }
    m_importFolder = folder;
    m_importRows = rows;
    emit typeChanged();
    m_shown = true;
    emit shownChanged();
}

void ImportExportPresenter::openUnpackedArchive(const QString& folder)
{
    m_importFolder = folder;
    m_importRows = rowsOfArchive(folder, nullptr);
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
    const QSet<int> chosen(indexes.cbegin(), indexes.cend());
    QList<ImportRow> selected;
    bool anyPreset = false;
    for (int p = 0; p < m_importRows.size(); ++p) {
        const ImportRow& row = m_importRows.at(p);
        if (row.kind == ImportRow::Header || !chosen.contains(p))
            continue;
        selected.append(row);
        anyPreset = anyPreset || row.kind == ImportRow::PresetEntry;
    }
    // Both libraries are built here, on their thread, before any item is
    // staged into them.
    ShowDatabase* shows = ShowDatabase::singleton();
    PresetDatabase::userPresetDatabase();
    auto job = std::make_shared<Job>();
    if (anyPreset)
        job->staging = PresetDatabase::newImportStagingFolder();
    startJob(job, QStringLiteral("Importing"), [this, job, selected, shows, replaceLibraries] {
        ProgressBarController::singleton()->setDescription(
            QStringLiteral("Importing %1 of %2...").arg(0).arg(selected.size()));
        ProgressSteps steps;
        QStringList stagedShows;
        QList<PresetDatabase::StagedPreset> stagedPresets;
        int refused = 0;
        QElapsedTimer sinceBatch;
        sinceBatch.start();
        const auto handOver = [&] {
            if (stagedShows.isEmpty() && stagedPresets.isEmpty())
                return;
            QMetaObject::invokeMethod(
                this, [this, job, stagedShows, stagedPresets] { placeBatch(job, stagedShows, stagedPresets); },
                Qt::QueuedConnection);
            stagedShows.clear();
            stagedPresets.clear();
            sinceBatch.restart();
        };
        int taken = 0;
        for (int i = 0; i < selected.size() && !job->cancelled; ++i, ++taken) {
            const ImportRow& row = selected.at(i);
            // Both libraries add under a new number: nothing already there
            // is replaced.
            bool staged = false;
            if (row.kind == ImportRow::ShowFolder) {
                const QString work = shows->stageImportedShow(row.path);
                staged = !work.isEmpty();
                if (staged)
                    stagedShows.append(work);
            } else if (!job->staging.isEmpty()) {
                PresetDatabase::StagedPreset preset;
                staged = PresetDatabase::stageImportedPreset(
                    row.presetType, row.path, job->staging + QLatin1Char('/') + QString::number(i), &preset);
                if (staged)
                    stagedPresets.append(preset);
            }
            if (!staged) {
                qCWarning(lcArchive, "%s was not imported", qUtf8Printable(row.path));
                ++refused;
            }
            steps.report(i + 1, selected.size());
            // Taking the place of the libraries, every item is staged before
            // anything is handed over.
            if (!replaceLibraries
                && (stagedShows.size() + stagedPresets.size() >= batchItems || sinceBatch.nsecsElapsed() > batchNs)) {
                ProgressBarController::singleton()->setDescription(
                    QStringLiteral("Importing %1 of %2...").arg(i + 1).arg(selected.size()));
                handOver();
            }
        }
        const bool stoppedEarly = job->cancelled && taken < selected.size();
        if (replaceLibraries) {
            if (refused > 0 || stoppedEarly || selected.isEmpty()) {
                // The libraries stay as they were: what was staged goes (the
                // presets' staging folder with the job).
                for (const QString& work : qAsConst(stagedShows))
                    QDir(work).removeRecursively();
                QMetaObject::invokeMethod(
                    this,
                    [this, job, refused, stoppedEarly] {
                        endJob(job);
                        if (!job->staging.isEmpty())
                            FolderRemover::removeLater(job->staging);
                        setResultText(keptLibrariesText(refused, stoppedEarly));
                    },
                    Qt::QueuedConnection);
                return;
            }
            ProgressBarController::singleton()->setDescription(QStringLiteral("Replacing the libraries..."));
            QMetaObject::invokeMethod(this, [this] { emptyLibraries(); }, Qt::QueuedConnection);
            // Handed over in batches all the same, each placed in one turn of
            // the GUI thread's loop.
            const QStringList allShows = stagedShows;
            const QList<PresetDatabase::StagedPreset> allPresets = stagedPresets;
            stagedShows.clear();
            stagedPresets.clear();
            for (const QString& work : allShows) {
                stagedShows.append(work);
                if (stagedShows.size() >= batchItems)
                    handOver();
            }
            for (const PresetDatabase::StagedPreset& preset : allPresets) {
                stagedPresets.append(preset);
                if (stagedShows.size() + stagedPresets.size() >= batchItems)
                    handOver();
            }
        }
        handOver();
        QMetaObject::invokeMethod(
            this, [this, job, refused, stoppedEarly] { finishImport(job, refused, stoppedEarly); },
            Qt::QueuedConnection);
    });
    return true;
}

// Every show and user preset goes; the shows' and presets' staged imports
// are not in the libraries' lists and stay.
void ImportExportPresenter::emptyLibraries()
{
    qCInfo(lcArchive, "the import takes the place of every show and user preset");
    PresetDatabase::userPresetDatabase()->deleteAllPresets();
    ShowDatabase::singleton()->deleteAllShows();
}

void ImportExportPresenter::placeBatch(const std::shared_ptr<Job>& job, const QStringList& shows,
                                       const QList<PresetDatabase::StagedPreset>& presets)
{
    if (!shows.isEmpty()) {
        const int added = ShowDatabase::singleton()->addStagedShows(shows);
        job->shows += added;
        job->refused += shows.size() - added;
    }
    if (!presets.isEmpty()) {
        const int added = PresetDatabase::userPresetDatabase()->addStagedPresets(presets, &job->numbering);
        job->presets += added;
        job->refused += presets.size() - added;
    }
}

void ImportExportPresenter::finishImport(const std::shared_ptr<Job>& job, int refused, bool stoppedEarly)
{
    endJob(job);
    job->refused += refused;
    if (!job->staging.isEmpty())
        FolderRemover::removeLater(job->staging);
    setResultText(importResultText(job->shows, job->presets, job->refused, stoppedEarly));
}

QString ImportExportPresenter::keptLibrariesText(int refused, bool cancelled)
{
    const QString kept = QStringLiteral("Nothing was deleted or imported: your shows and presets are as they were.");
    if (cancelled)
        return QStringLiteral("The import was cancelled. ") + kept;
    if (refused == 0)
        return QStringLiteral("Nothing was imported. ") + kept;
    return (refused == 1 ? QStringLiteral("The import failed: 1 item could not be imported. ")
                         : QStringLiteral("The import failed: %1 items could not be imported. ").arg(refused))
        + kept;
}

QString ImportExportPresenter::importResultText(int shows, int presets, int refused, bool cancelled)
{
    QStringList parts;
    if (shows > 0)
        parts.append(shows == 1 ? QStringLiteral("1 show") : QStringLiteral("%1 shows").arg(shows));
    if (presets > 0)
        parts.append(presets == 1 ? QStringLiteral("1 preset") : QStringLiteral("%1 presets").arg(presets));
    const QString items = parts.join(QStringLiteral(" and "));
    QString text;
    if (items.isEmpty())
        text = QStringLiteral("Nothing was imported.");
    else if (refused == 0 && !cancelled)
        text = QStringLiteral("Successfully imported %1!").arg(items);
    else
        text = QStringLiteral("Imported %1.").arg(items);
    if (refused > 0)
        text += refused == 1 ? QStringLiteral(" 1 item could not be imported.")
                             : QStringLiteral(" %1 items could not be imported.").arg(refused);
    if (cancelled)
        text.prepend(QStringLiteral("The import was cancelled. "));
    return text;
}

void ImportExportPresenter::pickedImportFile(QString path)
{
    m_resultText = QStringLiteral("Import failed. Please try again.");
    path = TolvanUtils::localPath(path);
    const QFileInfo source(path);
    const QString folder = LocalDiskAudioInterface::documentsFolder();
    if (!source.isFile() || folder.isEmpty()) {
        emit resultTextChanged();
        return;
    }
    // Only the file's own name is kept: whatever the path holds, the copy
    // lands in the documents folder.
    QDir().mkpath(folder);
    const QString target = placementFor(QStringLiteral("/") + source.fileName(), folder);
    if (target.isEmpty() || !copyFileSafely(source.absoluteFilePath(), target)) {
        emit resultTextChanged();
        return;
    }
    m_resultText = QStringLiteral("Successfully imported ") + QFileInfo(target).fileName() + QStringLiteral("!");
    LocalDiskAudioInterface::singleton()->refreshSongs();
    emit resultTextChanged();
}
