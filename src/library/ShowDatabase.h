#pragma once

#include <QAbstractItemModel>
#include <QDir>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

#include "ShowLibraryLink.h"
#include "TolvanEnums.h"

class OrvDevice;
class OrvDeviceParameterModel;
class QFile;
class Show;

// The one library of the shows stored on this computer (QML _showDatabase):
// the folder "showsVersionFive" in the application data with one numbered
// folder per show and the index "showdatabase" (Qt binary JSON) naming them
// in library order. It owns every library Show, creates, duplicates, adds and
// deletes shows, hands out each mixer family's default show, and is the
// connections' ShowLibraryLink: push and pull of whole shows.
//
// The library survives a crash at any moment: a show folder is built under a
// hidden work name and renamed into place only when complete, a deleted
// show's folder is renamed away before it is removed, and the index (written
// through QSaveFile, always last) names only complete folders. Index entries
// are plain folder names; anything else is dropped.
//
// GUI thread, except showExistsWithCrc and cancelShowPushForDevice, which the
// connections call from the communications thread.
class ShowDatabase : public QObject, public ShowLibraryLink
{
    Q_OBJECT
    Q_PROPERTY(int showCount READ getShowCount NOTIFY showCountChanged)
    // The library's shows as a list model for the views (ShowListModel).
    Q_PROPERTY(QAbstractItemModel* showListModel READ showListModel CONSTANT)

public:
    static ShowDatabase* singleton();
    // False when the library folder could not be made (start-up says so).
    bool isFolderMade() const;

    QObject* linkContext() override { return this; }

    // Thread-safe.
    bool showExistsWithCrc(quint32 crc) const override;
    void cancelShowPushForDevice(OrvDevice* device) override;
    // A pulled archive is unpacked and read on a worker as soon as its
    // download is complete; addPulledShowForDevice then takes the result in
    // (ShowDatabaseTransfers.cpp). Thread-safe.
    void preparePulledShow(const QString& zipPath, OrvDevice* device) override;
    void awaitPulledShow(const QString& zipPath) override;

    int indexOf(Show* show) const;
    // Made on first use, owned by the library (ShowListModel.cpp).
    QAbstractItemModel* showListModel();
    QList<unsigned int> showCrcs() const;
    Show* defaultShowForDevice(OrvDevice* device);
    // Copies an unpacked show folder into the library as a new show; false
    // (the library unchanged) when the copy fails or it does not load.
    bool addImportedShowAtPath(const QString& path);
    bool addShowAtPath(const QString& path);

    // Imports in two halves, so that the file work of a large import runs
    // off the GUI thread: a show folder is copied into a hidden work folder of
    // the library and checked there (stageImportedShow, any thread: it
    // touches nothing but that folder), then the staged shows are moved into
    // place and listed, the index written once (addStagedShows, GUI thread).
    // The work folder, or "" (nothing left) when the copy failed or the show
    // does not load. Work folders of an interrupted import are removed when
    // the library is next read. folderRefused, when given, is set when the
    // library folder refused the copy (full, read-only), from the failed
    // write's own error; a show that is not fit to import leaves it alone.
    [[nodiscard]] QString stageImportedShow(const QString& path, bool* folderRefused = nullptr) const;
    // How many were added; a staged show that cannot be moved into place or
    // loaded is removed. folderRefused as above, for the moves.
    [[nodiscard]] int addStagedShows(const QStringList& workFolders, bool* folderRefused = nullptr);
    Show* pulledShow() const;

    static QDir versionFiveDirectory();
    static QDir versionFourDirectory();

    // Reads the library from disk again (every Show object is replaced).
    void initializeShows();
    // The shows the last reading found but could not read, each by its name
    // and folder (or its folder alone): no longer listed, their files kept.
    QStringList unreadableShows() const { return m_unreadable; }

    // The connection's tests use shows without a folder: adopted (not owned,
    // never written to the index) and forgotten again.
    void addShow(Show* show);
    void removeAllShows();
    // The newest hand-overs the connections asked for, oldest first, at
    // most keptOperations of them; thread-safe.
    static constexpr int keptOperations = 256;
    QStringList operations() const;
    void clearOperations();

public slots:
    QString getPath() const { return m_path; }
    int getShowCount() const;
    Show* showAtIndex(int index) const;
    Show* showWithCrc(uint crc) const;
    Show* createNewShow(TolvanEnums::CORVANE_model model, OrvDeviceParameterModel* paramModel,
                        bool createEvenIfMatch = false);
    // A show of the device's values ("New Show"); one that cannot be made is
    // said in the window (the device's requestRefused), naming the library
    // folder when that takes no file.
    Show* createNewShowFromDevice(OrvDevice* device, bool createEvenIfMatch = false);
    // A copy of a library show, named after it. One that cannot be made is
    // said in the window (the current mixer's requestRefused), naming the
    // library folder when that refused a write (ShowDatabaseDuplicate.cpp).
    void duplicateShow(Show* show);
    // As duplicateShow, with the folder copied on a worker thread while the
    // dialog shows the progress; the copy is listed when it is complete.
    void duplicateShowInBackground(Show* show);
    void deleteShow(Show* show);
    void deleteAllShows();
    void loadShowOntoDevice(Show* show, OrvDevice* device, OrvDevice* previousDevice);
    void loadDevicesCurrentShow(OrvDevice* device) override;
    void loadShowWithCrcOntoDevice(quint32 crc, OrvDevice* device) override;
    bool needsUpgrade() const { return false; }
    void doUpgradeFromVersionFour();

    void pushShowToDevice(Show* show, OrvDevice* device);
    void pushCurrentShowToDevice(OrvDevice* device) override;
    void loadPushedShowOntoDevice(OrvDevice* device) override;
    bool addPulledShowForDevice(QString path, OrvDevice* device, quint32 ifMatchesCrc, bool addRegardlessOfCrc) override;
    // The show read takes the device's current show's place: the same Show
    // and the same entry of the index, its folder replaced once the new one
    // is wholly stored (ShowDatabaseTransfers.cpp).
    bool replacePulledShowForDevice(QString path, OrvDevice* device, quint32 crc) override;
    QString folderRefusedPull() override;
    QString folderRefusedEditOf(OrvDevice* device) override;
    void loadPulledShowOntoDevice(OrvDevice* device) override;
    void unloadShowFromDevice(OrvDevice* device) override;
    // Show edits of a connection (ShowDatabaseShowEdits.cpp). Stand-in until
    // the show's own remote forms exist: each is recorded in operations()
    // under the show's method name with its arguments; the show name and
    // show parameters reach the show's remote forms.
    void remoteLoadSnapshot(OrvDevice* device, int index) override;
    void remoteStoreSnapshot(OrvDevice* device, int index, quint32 timestamp) override;
    void finishStoreSnapshot(OrvDevice* device) override;
    void remoteNameSnapshot(OrvDevice* device, int index, QString name, quint32 timestamp) override;
    void remoteDeleteSnapshot(OrvDevice* device, int index, quint32 timestamp) override;
    void finishDeleteSnapshot(OrvDevice* device) override;
    void remoteSetShowParameter(OrvDevice* device, quint32 pid, QVariant value, quint32 timestamp) override;
    void remoteSetShowName(OrvDevice* device, QString name, quint32 timestamp) override;
    void remoteAddShowFile(OrvDevice* device, int fileId, QString path, quint32 lockTime) override;
    void remoteRemoveShowFile(OrvDevice* device, int fileId, quint32 lockTime) override;
    void finishSetShowFile(OrvDevice* device, int fileId) override;
    void cancelSetShowFile(OrvDevice* device, int fileId) override;
    quint32 showFileCrc(OrvDevice* device, int fileId) override;

signals:
    void showCountChanged();
    // A push that ends before anything reaches the mixer. reason says why
    // for the user; empty when the mixer's show operations were taken.
    void pushShowFailed(OrvDevice* device, QString reason);
    // A background duplicate is over: the copy, or null when it failed.
    void showDuplicated(Show* copy);

private:
    ShowDatabase();
    ~ShowDatabase() override;
    void record(const QString& text);
    void createVersionFiveDirectory();
    bool decodeShowDatabaseFile(QFile* file, int* version, int* currentShowIndex, QStringList* names);
    // Writes the index; false when it was not written (the previous index
    // is kept), folderRefused set when the library folder refused it (full,
    // read-only), from the write's own error.
    [[nodiscard]] bool saveMetaFile(bool* folderRefused = nullptr);
    // Takes shows just listed out again when the index that would list them
    // at the next start was not written, so that the window lists what a
    // restart finds. Their folders, which the index as it stays never
    // named, are removed when removeFolders.
    void withdrawAddedShows(const QList<Show*>& added, bool removeFolders);
    // One above the highest show folder number; the library folder is read
    // once and the number kept from then on.
    QString uniquePath() const;
    // A fresh hidden folder in the library for a show being built;
    // folderRefused as for stageImportedShow.
    QString newWorkFolder(bool* folderRefused = nullptr) const;
    // Renames a complete work folder to the next show number; its path, or
    // "" (the work folder is then removed). folderRefused as above.
    QString moveIntoPlace(const QString& workFolder, bool* folderRefused = nullptr);
    void appendShow(Show* show);
    // The work folder a duplicate is copied into; "" when none could be
    // made, which is said.
    QString duplicateWorkFolder();
    // A duplicate's copy in its work folder named, moved into place, listed
    // and named in the index; the copy, or null (said in the window). On
    // the GUI thread, past a copy made on a worker thread or not.
    Show* finishDuplicate(const QString& workFolder, const QString& name, bool copied, bool folderRefused);
    void sayNotDuplicated(bool folderRefused) const;
    // Loads the show folder and appends it (null when it does not load);
    // the index is the caller's to write.
    Show* appendShowAt(const QString& path);
    static bool isPlainFolderName(const QString& name);
    int familyOf(TolvanEnums::CORVANE_model model) const;

    // A push's archive, packed on a worker (ShowDatabaseTransfers.cpp).
    struct PendingPush;
    // The second half of a push, 200 ms after the first. The archive is
    // packed on a worker from the first half on, so the wait covers it; the
    // archive goes to the mixer once both are over, past the mixer's show
    // gate asked again then: no pass outlives the question it answered
    // (ShowDatabaseTransfers.cpp).
    void signalPushShowOntoDevice(Show* show, OrvDevice* device);
    // What a refused Load says before the gate's reason.
    static QString notLoadedText(const Show* show);
    void startPacking(Show* show, OrvDevice* device, int attempt);
    void packingFinished(PendingPush* push);
    void deliverPush(PendingPush* push);
    void failPush(OrvDevice* device, const QString& cause);
    // A pulled archive unpacked on a worker.
    struct PreparedPull;
    // The prepared unpacking of the archive at zipPath, when it is of the
    // file that lies there now; taken out of the library.
    std::shared_ptr<PreparedPull> takePreparedPull(const QString& zipPath);
    // Takes a pulled archive in: beside the library's shows, or (inPlaceOf)
    // in that show's place.
    bool takePulledShow(const QString& path, OrvDevice* device, quint32 ifMatchesCrc, bool addRegardlessOfCrc,
                        Show* inPlaceOf);
    // The complete show folder (a work folder) becomes show's folder.
    bool putInPlaceOf(Show* show, const QString& showFolder);

    mutable QMutex m_lock;
    QList<QPointer<Show>> m_shows;
    QString m_path;
    bool m_folderMade = false;
    QPointer<Show> m_pulledShow;
    quint32 m_defaultCrcs[5] = {};
    // The highest show folder number, -1 until the library folder was read.
    mutable int m_highestFolder = -1;
    QStringList m_log;
    QStringList m_unreadable;
    // The last pulled show was not taken because a file or folder of it was
    // not written (read from the connection's thread).
    std::atomic<bool> m_pullNotWritten { false };
    // The last createNewShow failed for a file or folder not written.
    bool m_createNotWritten = false;
    QHash<OrvDevice*, PendingPush*> m_pushes;
    int m_packings = 0;
    QMutex m_pullLock;
    std::shared_ptr<PreparedPull> m_preparedPull;
};
