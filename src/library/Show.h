#pragma once

#include "ShowData.h"
#include "TolvanEnums.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <atomic>
#include <functional>
#include <optional>
#include <utility>

class Channel;
class OrvDevice;
class OrvDeviceParameterModel;
class QImage;
class Parameter;
class Snapshot;
class UserImageList;

// One stored show of one mixer model, backed by one folder: everything
// "Show.dat" holds, its snapshots (entry 0 the model's shared "Default"),
// notes and 64 user-image slots. It is what QML binds to for a mixer's
// current show.
//
// Every edit comes in a local form (the user: applied at once offline,
// otherwise asked of the mixer through the mixer object's request slot), an
// internal form (applies it in memory and on disk), a remote form (invoked by
// name from the connection when the mixer reports the edit, applied through
// the internal form with the mixer's time stamp), and where needed a finish
// and a cancel form. Every internal form ends by stamping the show and
// rewriting "Show.dat", which renews the show's CRC.
//
// GUI thread, except getCrc() and getDeviceModel(), which the connection
// reads from its own thread.
class Show : public QObject
{
    Q_OBJECT
    // The mixer object copies these two for its connection (by name: it
    // sits below this layer).
    Q_PROPERTY(quint32 crc READ getCrc NOTIFY crcChanged)
    Q_PROPERTY(QString deviceName READ getDeviceName NOTIFY deviceNameChanged)
    Q_PROPERTY(TolvanEnums::CORVANE_model deviceModel READ getDeviceModel NOTIFY deviceModelChanged)
    Q_PROPERTY(QString created READ getCreatedString NOTIFY createdChanged)
    Q_PROPERTY(QString modified READ getModifiedString NOTIFY modifiedChanged)
    Q_PROPERTY(QString name READ getName WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(int snapshotCount READ snapshotCount NOTIFY snapshotCountChanged)
    Q_PROPERTY(QList<QObject*> snapshots READ getCurrentSnapshotsAsObjects NOTIFY snapshotListChanged)
    Q_PROPERTY(int showImageCount READ showImageCount NOTIFY showImageChanged)
    Q_PROPERTY(QString image READ getShowImage NOTIFY showImageChanged)
    Q_PROPERTY(int userImageCount READ userImageCount NOTIFY userImagesChanged)
    Q_PROPERTY(UserImageList* userImages READ getUserImages NOTIFY userImagesChanged)
    Q_PROPERTY(QString notes READ getNotes WRITE setNotes NOTIFY notesChanged)
    // The snapshot list as a list model for the views (SnapshotListModel).
    Q_PROPERTY(QAbstractItemModel* snapshotListModel READ snapshotListModel CONSTANT)

public:
    explicit Show(QObject* parent = nullptr);
    ~Show() override;

    static Show* loadShowFromPath(QObject* parent, const QString& folder, quint32* storedCrc);
    static Show* newShowAtPath(QObject* parent, const QString& folder, TolvanEnums::CORVANE_model model,
                               OrvDeviceParameterModel* parameterModel);
    // The model's shared "Default" snapshot file in the library folder; its
    // folders are created when missing.
    static QString defaultSnapshotPathForDeviceModel(TolvanEnums::CORVANE_model model);
    // The show library's folder ("showsVersionFive" in the application data).
    static QString libraryFolderPath();

    // Made on first use, owned by the show (SnapshotListModel.cpp).
    QAbstractItemModel* snapshotListModel();

    QString permanentPathForFileName(const QString& name) const;
    QString tempPathForFileName(const QString& name) const;

    // For the library's load of a show that read whole: clears what a change
    // cut short by a crash left in its folder. A replacing file still
    // waiting beside its place (stagedPath) takes it when "Show.dat" already
    // names it (the crash came between the two), else it goes; a snapshot or
    // user picture file under a name "Show.dat" leaves free goes, and so does
    // a save file's temporary copy. Anything else stays.
    void clearInterruptedChange();

    // Rewrites "Show.dat" (which renews the CRC); false when it failed.
    bool writeDatFile();

    // Read directly from the communications thread.
    quint32 getCrc() const { return m_crc.load(); }
    void setCrc(quint32 crc);
    void setDeviceModel(TolvanEnums::CORVANE_model model);

    quint32 getCreated() const { return m_created; }
    quint32 getModified() const { return m_modified; }
    quint32 getShowImageCrc() const { return m_showImageCrc; }
    quint32 getNotesCrc() const { return m_notesCrc; }
    quint32 storedSnapshotCount() const { return m_snapshotCount; }
    const ShowSnapshotRecord& snapshotRecord(int index) const { return m_records[index]; }
    QList<quint32> showParameterWords() const { return m_showParameterWords; }
    quint32 userImageChecksum(int slot) const { return slot >= 0 && slot < 65 ? m_userImageCrcs[slot] : 0; }

    void loadOntoDevice(OrvDevice* device);
    void loadSnapshotsAndImages(OrvDevice* device);
    // True, said in the window naming the show and each snapshot, when a
    // snapshot file of the show does not read: the show is not sent to the
    // mixer, which would take the damaged file and recall it.
    bool uploadRefused(OrvDevice* device) const;
    void unloadFromDevice(OrvDevice* device);
    // True when a write into the show's folder failed since the last asking
    // (an edit the folder did not take whole); asking clears it. A show
    // loaded onto a mixer starts clear.
    bool takeWriteRefused() { return std::exchange(m_writeRefused, false); }

    // Back to what the show's files hold: an edit its folder did not take
    // is dropped from memory too. For a show on no mixer; false (nothing
    // changed) when "Show.dat" cannot be read.
    bool revertToStored();
    // The show is the one stored whole at folder from now on (the library
    // puts a show read again from its mixer in this show's place): read
    // from there. False, the show as it was, when it does not read.
    bool takeStoredShowAt(const QString& folder);

    // Removes several user images (file ids 0 to 64) under one time stamp.
    void internalRemoveUserImages(const QList<QVariant>& fileIds);
    void internalRemoveUserImageAt(int fileId, quint32 timestamp);
    // Removes user images: offline at once; online asks the mixer first.
    void removeUserImages(const QList<QVariant>& fileIds);

    // Show parameters: the local, internal and remote forms.
    void setShowParameterAt(unsigned id, const QVariant& value);
    void internalSetShowParameterAt(unsigned id, const QVariant& value, unsigned timestamp);

    // Snapshots: the internal forms (in memory and on disk).
    void internalLoadSnapshotAtIndex(int index);
    // False when the folder did not take the snapshot's file and "Show.dat"
    // whole (the show keeps what it held).
    [[nodiscard]] bool internalStoreSnapshotAtIndex(int index, unsigned timestamp);
    void internalDeleteSnapshotAtIndex(int index, unsigned timestamp);
    void internalSetSnapshotNameAtIndex(int index, QString name, unsigned timestamp);

    // Pictures and notes: local forms for internal callers, and what the
    // connection reads to compare the mixer's files with the show's.
    void setShowImage(QImage* image);
    void addUserImage(QString path, Channel* channel);
    void removeNotes();
    void internalRemoveNotes(unsigned timestamp);
    unsigned crcForImageAtIndex(int fileId) const;
    unsigned crcForNotes() const { return m_notesCrc; }
    int pendingImageIndex() const { return m_newUserImageIndex; }
    // Nothing to clean before a push in this version.
    void cleanupOldCurrentStateImages() {}

    // The transfer archive of this show in the work folder; "" on failure.
    QString zipShow(bool includeMeta);
    // Unpacks a transfer archive into destinationPath and writes a
    // "Show.meta" for the device's model there; the folder, or "".
    static QString unzipShowAtPath(const QString& zipPath, const QString& destinationPath, OrvDevice* device);

signals:
    void crcChanged();
    void deviceNameChanged();
    void deviceModelChanged();
    void createdChanged();
    void modifiedChanged();
    void nameChanged();
    void snapshotCountChanged();
    void snapshotListChanged();
    void showImageChanged();
    void userImagesChanged();
    void notesChanged();
    void snapshotLoadDidStart();
    void snapshotLoadDidEnd();

public slots:
    QString getDeviceName() const;
    TolvanEnums::CORVANE_model getDeviceModel() const { return m_model.load(); }
    QString getCreatedString() const;
    QString getModifiedString() const;
    QString getXmlVersionString() const;
    QString getPath() const { return m_path; }
    QString getName() const { return m_name; }
    void setName(QString name);
    void remoteSetName(QString name, uint timestamp);
    int maxSnapshotCount() const { return 99; }
    int snapshotCount() const { return m_snapshots.size(); }
    QList<QObject*> getCurrentSnapshotsAsObjects() const;
    Snapshot* snapshotAtIndex(int index) const;
    void thumbParameterValueChanged();
    void currentStateWillSync(bool isSyncing);

    int showImageCount() const { return m_hasShowImage ? 1 : 0; }
    QString getShowImage() const;
    int userImageCount() const;
    UserImageList* getUserImages() const { return m_userImages; }
    QString getNotes() const { return m_notes; }

    void setShowParameter(Parameter* parameter, QVariant value);
    void remoteSetShowParameterAt(quint32 id, QVariant value, quint32 timestamp);

    void loadSnapshotAtIndex(int index);
    void remoteLoadSnapshotAtIndex(int index);
    void storeNewSnapshot();
    void storeSnapshotAtIndex(int index);
    void remoteStoreSnapshotAtIndex(int index, quint32 timestamp);
    void finishStoreSnapshot();
    void deleteSnapshotAtIndex(int index);
    void remoteDeleteSnapshotAtIndex(int index, quint32 timestamp);
    void finishDeleteSnapshot();
    void setSnapshotNameAtIndex(int index, QString name);
    void remoteSetSnapshotNameAtIndex(int index, QString name, quint32 timestamp);

    void addShowImageAtPath(QString path);
    void setShowImageToIconAtIndex(int index);
    void removeShowImage();
    void finishSetImage();
    void cancelSetImage();
    bool hasRoomForAnotherUserImage() const;
    void addUserImageAtPath(QString path, Channel* channel);
    void remoteAddUserImageAt(QString path, int fileId, quint32 timestamp);
    void remoteRemoveUserImageAt(int fileId, quint32 timestamp);
    void setNotes(QString notes);
    void finishSetNotes();
    void cancelSetNotes();
    void remoteAddNotesAt(QString path, quint32 timestamp);
    void remoteRemoveNotes(quint32 timestamp);

private:
    friend class ShowData;
    friend class ShowMetaInfo;

    static quint32 now();
    // Every request of the window that may reach the mixer: offline the
    // edit is the library's alone; online it goes on only through the
    // current mixer's show gate (OrvDevice::throughShowGate), asked before
    // anything changes, whose pass is the only way to a request to the
    // mixer. A door that sends nothing itself asks here: false when the
    // mixer is online and refused it (said); nothing may be changed then.
    static bool acceptedByMixer(const QString& request);
    // addUserImage past the gate: the picture takes a slot (the channel's own
    // when it may be replaced) and is staged, then handOver(slot number)
    // finishes it offline or sends it; false from handOver when it undid it.
    void placeUserImage(const QString& path, Channel* channel, const std::function<bool(int)>& handOver);
    // modified := t (created too when unset), then "Show.dat" is rewritten.
    // False when "Show.dat" could not be written (said, see changeNotStored).
    bool stamp(quint32 timestamp);
    // "Show.dat" took no edit: said in the window with the folder's reason,
    // unless the show is an online mixer's (its checksum comparison says it),
    // and the show goes back to its files once the edit is over.
    void changeNotStored();
    // revertToStored, unless an online mixer holds the show (its checksum
    // comparison does it); an offline mixer holding it is set from it again.
    void revertUnlessOnline();
    void clearSnapshots();
    // The snapshot list for the device; the push also drops the user
    // pictures that neither the current state nor a snapshot shows.
    void buildSnapshotList(OrvDevice* device, bool dropUnreferencedImages);
    // lastSnapshot and snapshotDirty of the current mixer; sent to the mixer
    // when send is set.
    static void setSnapshotTracking(OrvDevice* device, const QVariant* last, const QVariant* dirty, bool send);
    // A file of an edit is in the show's folder before "Show.dat" names it
    // (its room taken first): under its own name when the folder holds no
    // file of that name (which "Show.dat" then names not), else beside the
    // earlier file under a name no show uses (stagedPath), which stays until
    // "Show.dat" is written. stampWith then gives it its place, or removes
    // it when "Show.dat" could not be written.
    QString stagedPath(const QString& name) const;
    // Where the staged file of name lies now.
    QString stagedFile(const QString& name) const;
    // The file at source written so (source removed unless kept); false,
    // the write noted as refused and said, when it was not.
    bool stageFile(const QString& source, const QString& name, bool keepSource = false);
    // stamp(timestamp), then each staged name takes its place (or goes, when
    // "Show.dat" was not written); false when the edit is not stored whole.
    bool stampWith(quint32 timestamp, const QStringList& staged);
    // False, logged and told to the window through the mixer's refusal
    // notice, when the free record at index holds no snapshot file number:
    // the show is damaged and a new snapshot has no file to go to.
    bool freeRecordUsable(int index, OrvDevice* device) const;
    // Tells the window that a snapshot store could not be written.
    void snapshotNotStored(OrvDevice* device) const;
    // False, said in the window naming the show and the snapshot, when the
    // snapshot's file does not read (missing, cut short, checksum off): its
    // recall would apply nothing, so it is not marked recalled either (nor
    // when the mixer recalled it: the window cannot show what it holds).
    bool snapshotReadable(int index, OrvDevice* device, bool recalledOnMixer) const;
    // Says in the window which snapshots of the show cannot be recalled,
    // their files not read.
    void sayUnreadableSnapshots(OrvDevice* device) const;
    // "snapshot 1 "Quiet"" for each stored snapshot whose file does not read
    // (Snapshot::isReadable), in order.
    QStringList unreadableSnapshotTitles() const;
    // "snapshot 2 "Verse"" as the window names a snapshot of this show.
    QString snapshotTitle(int index) const;
    // The show picture, the notes and the user images as the folder holds
    // them, after "Show.dat" has been read.
    void takeStoredFiles();

    QList<Parameter*> m_pictureParameters;
    int m_newUserImageIndex = -1;
    QPointer<Parameter> m_newUserImageParameter;  // the channel's, given the picture once listed
    bool m_cleanAfterLoad = false;
    bool m_cleanAfterStore = false;
    bool m_cleanAfterDelete = false;
    bool m_stateWillSync = false;
    bool m_notStoredSaid = false;  // until the edit's turn is over
    bool m_writeRefused = false;   // see takeWriteRefused
    QHash<QString, bool> m_staged;  // file name -> written under its own name (stageFile)
    std::atomic<TolvanEnums::CORVANE_model> m_model { TolvanEnums::CORVANE_MODEL_GENERIC };
    bool m_hasShowImage = false;
    QString m_notes;
    QList<Snapshot*> m_snapshots;
    UserImageList* m_userImages = nullptr;
    quint32 m_firstPreambleWord = 0;
    quint32 m_version = 0;
    QString m_name;
    quint32 m_showImageCrc = 0;
    QList<quint32> m_showParameterWords;
    quint32 m_notesCrc = 0;
    quint32 m_created = 0;
    quint32 m_modified = 0;
    quint32 m_snapshotCount = 0;
    ShowSnapshotRecord m_records[100];
    quint32 m_secondPostambleWord = 0;
    quint32 m_userImageCrcs[65] = {};
    std::atomic<quint32> m_crc { 0 };
    QString m_path;
};
