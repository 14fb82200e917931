#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

#include "Preset.h"
#include "PresetDatabase.h"

#include "Show.h"

// The view model of the one import/export popover (QML _importExportPresenter):
// which kind of item is exchanged, import or export, the rows with their
// pictures, the texts, and the result alert. An export turns the selected
// rows into library indexes and has the archive written in the work folder;
// an import unpacks the picked archive there, lists it, and adds the selected
// shows and presets to the libraries (never replacing one).
//
// GUI thread. The long parts of an import (unpacking and listing a picked
// archive, copying and checking the selected items) run on a thread of
// their own while the generic dialog shows their progress and offers
// "Cancel"; the libraries take in the checked items on the GUI thread, a
// batch at a time. One import runs at a time: the popover opens, and the
// result text tells how many items were imported and how many could not be,
// when each part is done.
class ImportExportPresenter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool shown READ isShown NOTIFY shownChanged)
    Q_PROPERTY(ImportExportType type READ type NOTIFY typeChanged)
    Q_PROPERTY(bool isImport READ getIsImport NOTIFY typeChanged)
    Q_PROPERTY(QStringList labels READ labels NOTIFY labelsChanged)
    Q_PROPERTY(QStringList images READ images NOTIFY typeChanged)
    Q_PROPERTY(QString importDescription READ importDescription NOTIFY typeChanged)
    Q_PROPERTY(QString headerText READ headerText NOTIFY typeChanged)
    Q_PROPERTY(QString resultText READ resultText NOTIFY resultTextChanged)
    Q_PROPERTY(QString fileExtension READ fileExtensionForCurrentType NOTIFY typeChanged)

public:
    // The preset values are Preset::PresetType + 4.
    enum ImportExportType {
        None = 0,
        Audio = 1,
        System = 2,
        Shows = 3,
        EqualizerPreset = 4,
        CompressorPreset = 5,
        GatePreset = 6,
        GraphicEqualizerPreset = 7,
        ReverbPreset = 8,
        DelayPreset = 9,
        InputChannelPreset = 10,
        OutputChannelPreset = 11,
        OutputEqualizerPreset = 12,
        FXPreset = 13,
        FirstPresetType = EqualizerPreset,
        LastPresetType = FXPreset
    };
    Q_ENUM(ImportExportType)

    // Marks a section title in the rows; the views drop it when they draw
    // the row and never let it be selected. Headers still count as rows.
    static QString headerMarker() { return QStringLiteral("### IMPORT EXPORT HEADER ### "); }

    static ImportExportPresenter* singleton();

    explicit ImportExportPresenter(QObject* parent = nullptr);
    ~ImportExportPresenter() override;

    bool isShown() const { return m_shown; }
    ImportExportType type() const { return ImportExportType(m_type); }
    bool getIsImport() const { return m_isImport; }
    QStringList labels();
    QStringList images();
    QString importDescription() const;
    QString headerText() const { return headerTextForType(ImportExportType(m_type), m_isImport); }
    QString resultText() const { return m_resultText; }
    // The folder the pending import was unpacked into; empty when none.
    QString importFolder() const { return m_importFolder; }
    // Takes an archive already unpacked into folder as the pending import
    // and opens the popover on its rows (listed at once, on this thread).
    void openUnpackedArchive(const QString& folder);
    // True while a picked archive is being unpacked or rows are being taken
    // in.
    bool isBusy() const { return bool(m_job); }
    // Stops the part under way at the next item (as "Cancel" does).
    void cancel();

    static QString headerTextForType(ImportExportType type, bool isImport);

    Q_INVOKABLE void clearShowList();
    Q_INVOKABLE void addAllShows();
    Q_INVOKABLE void addShow(Show* show);
    Q_INVOKABLE QList<int> getShowIndices() const;
    Q_INVOKABLE void clearPresetList();
    Q_INVOKABLE void addAllPresetsForCurrentType();
    Q_INVOKABLE void addPreset(Preset* preset);
    Q_INVOKABLE QList<int> getPresetIndices() const;
    Q_INVOKABLE void clearAudioList();
    Q_INVOKABLE void addAllAudio();

public slots:
    void setType(ImportExportType type, bool isImport);
    void setTypeFromPreset(Preset::PresetType type, bool isImport);
    void show();
    void hide();
    void clearResultText();

    QString proceedToExportWithIndexes(QList<int> indexes, QString description, QString name);
    QString proceedToExportWithIndexes(QList<int> indexes, QString description);
    QString proceedToExportWithIndexes(QList<int> indexes);
    // The same export with the archive written on a thread of its own while
    // the generic dialog shows it under way; exportWritten tells the path
    // (empty when nothing was written, the result text then says so). False
    // when an import or export is under way already. A cancelled export
    // leaves no archive and tells nothing.
    bool exportInBackground(QList<int> indexes, QString description, QString name);
    void moveFromTo(QString from, QString to);

    QString singularUnitTextForCurrentType() const;
    QString pluralUnitTextForCurrentType() const;
    QString defaultFileNameForCurrentType() const;
    QString fileExtensionForCurrentType() const;
    QString singularUnitTextForType(ImportExportType type, bool isImport) const;
    QString pluralUnitTextForType(ImportExportType type, bool isImport) const;
    QString defaultFileNameForType(ImportExportType type, bool isImport) const;
    QString fileExtensionForType(ImportExportType type) const;

    bool proceedToImportWithIndexes(QList<int> indexes);
    // The same, taking the selection in place of every show and user preset
    // ("Clear all presets and shows before importing?"): the libraries are
    // emptied only once every selected row has been read and checked, so an
    // import that cannot take in all of them deletes nothing and imports
    // nothing.
    bool proceedToImportWithIndexes(QList<int> indexes, bool replaceLibraries);
    void pickedImportArchiveAtPath(QString path);
    void pickedImportFile(QString path);

signals:
    void shownChanged();
    void typeChanged();
    void resultTextChanged();
    void labelsChanged();
    void exportWritten(QString archive);

private:
    // One row of the popover: a header, an item offered for export, or, in
    // an unpacked archive, a show folder or a preset (a current-layout
    // folder or an older ".xml" file).
    struct ImportRow
    {
        enum Kind { Header, ShowFolder, PresetEntry, ExportItem } kind = Header;
        QString label;
        QString image;
        QString path;
        Preset::PresetType presetType = Preset::PresetTypeInvalid;
    };
    // The rows of an unpacked archive, read once when it is opened; labels,
    // images and the import walk all read this one list, so positions and
    // rows always agree. Stops early (rows incomplete) once cancelled is set.
    static QList<ImportRow> rowsOfArchive(const QString& folder, const std::atomic<bool>* cancelled);

    // A part of an import running on its own thread.
    struct Job;
    void startJob(const std::shared_ptr<Job>& job, const QString& title, std::function<void()> work);
    void endJob(const std::shared_ptr<Job>& job);
    void finishPick(const std::shared_ptr<Job>& job, const QString& folder, const QList<ImportRow>& rows,
                    const QString& refusal);
    void placeBatch(const std::shared_ptr<Job>& job, const QStringList& shows, const QList<PresetDatabase::StagedPreset>& presets);
    void emptyLibraries();
    void finishImport(const std::shared_ptr<Job>& job, int refused, bool stoppedEarly);
    static QString importResultText(int shows, int presets, int refused, bool cancelled);
    static QString keptLibrariesText(int refused, bool cancelled);

    QList<ImportRow> exportRows() const;
    // What writes the archive of the chosen rows; empty for a kind that
    // writes none. The rows are turned into library indexes here, on the GUI
    // thread; run on the export's thread, the writer looks the items up by
    // those indexes (the show library under its lock, the preset lists,
    // which only the user changes, while the modal progress dialog holds
    // the user off) and copies their folders.
    std::function<QString()> exportWriter(const QList<int>& indexes, const QString& description, const QString& name);
    QString writtenArchive(const QString& archive);

    bool isPresetType() const { return m_type >= FirstPresetType && m_type <= LastPresetType; }
    void setResultText(const QString& text);
    // Where a file copied into a folder or onto a file path lands: the folder
    // gets the source's base name; a taken name is numbered " (n)". Empty
    // with the warning logged when the extensions differ.
    static QString placementFor(const QString& from, const QString& to);
    static bool copyFileSafely(const QString& from, const QString& to);

    bool m_shown = false;
    int m_type = None;
    QString m_importFolder;
    QList<ImportRow> m_importRows;
    std::shared_ptr<Job> m_job;
    QString m_resultText;
    bool m_isImport = false;
    QList<QPointer<Preset>> m_presetList;
    QList<QPointer<Show>> m_showList;
    QStringList m_audioList;
};
