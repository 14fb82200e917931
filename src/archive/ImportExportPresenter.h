#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

#include "ArchiveRowModel.h"
#include "ArchiveService.h"
#include "Preset.h"
#include "PresetDatabase.h"
#include "Show.h"

// The view model of the one import/export popover (QML _importExportPresenter):
// which kind of item is exchanged, import or export, the lists an export
// offers, the rows (as the row model the popover draws, and as labels and
// images), the texts, and the result alert. The work itself is the archive
// service's (ArchiveService): unpacking and listing an archive, staging the
// chosen items and placing them in the libraries, writing an export and
// copying it out.
//
// GUI thread. The long parts (unpacking and listing a picked archive,
// copying and checking the selected items, writing an export) run on a
// thread of their own while the generic dialog shows their progress and
// offers "Cancel"; the libraries take in the checked items on the GUI
// thread, a batch at a time. One part runs at a time; the result text tells
// how many items were imported and how many could not be.
//
// Each result (success or failure) is a notice of the generic dialog, in the
// one queue of notices: it waits behind those raised before it and stays
// until its "OK", which clears the result text. clearResultText() takes the
// result's notice down too.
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
    // The rows as the popover draws them (labels and images as one model).
    Q_PROPERTY(ArchiveRowModel* rowModel READ rowModel CONSTANT)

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
    static QString headerMarker() { return ArchiveService::headerMarker(); }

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
    ArchiveRowModel* rowModel() const { return m_rowModel; }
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
    // The folder an export's folder dialog opens in: the user's documents
    // folder, made when nothing has made it yet (the dialog shown a folder
    // that does not exist stays in the working folder), else the home.
    QUrl exportDialogFolder() const;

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
    // A part of an import or export running on its own thread.
    struct Job;
    void startJob(const std::shared_ptr<Job>& job, const QString& title, std::function<void()> work);
    void endJob(const std::shared_ptr<Job>& job);
    void finishPick(const std::shared_ptr<Job>& job, const ArchiveService::Unpacked& unpacked);
    void placeBatch(const std::shared_ptr<Job>& job, const ArchiveService::Batch& batch);
    bool replacingKept(const std::shared_ptr<Job>& job, const ArchiveService::TakeIn& result);
    void finishImport(const std::shared_ptr<Job>& job, int refused, bool stoppedEarly, const QString& refusingFolder);

    ArchiveService::ExportLists exportLists() const;
    QList<ArchiveRow> currentRows() const;
    // The view's rows follow every change of the list and every opening.
    void refreshRowModel();
    QString writtenArchive(const QString& archive, const QString& refusedBy);

    bool isPresetType() const { return m_type >= FirstPresetType && m_type <= LastPresetType; }
    // Sets the result text and, when there is one, tells it (tellResult()).
    void setResultText(const QString& text);
    void tellResult(const QString& text);

    bool m_shown = false;
    int m_type = None;
    bool m_isImport = false;
    QString m_importFolder;
    QList<ArchiveRow> m_importRows;
    // Entries of the pending archive that no library can take.
    int m_unusable = 0;
    std::shared_ptr<Job> m_job;
    QString m_resultText;
    // Stands for the result's notices in the dialog queue (their owner), so
    // that they are withdrawn apart from a part's progress dialog.
    QObject* m_resultNotices;
    QList<QPointer<Preset>> m_presetList;
    QList<QPointer<Show>> m_showList;
    QStringList m_audioList;
    ArchiveRowModel* m_rowModel;
};
