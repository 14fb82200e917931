#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <functional>

struct ChangeStamp;
struct DeviceHeldValues;
class OrvDevice;
class QObject;

// What a connection asks of the show library. The library sits above the
// connection and installs itself at start-up; with none installed no stored
// show is known and the show hand-overs are dropped.
class ShowLibraryLink
{
public:
    virtual ~ShowLibraryLink();

    // Called from the communications thread.
    virtual bool showExistsWithCrc(quint32 crc) const = 0;

    // The object on whose thread the hand-overs below run; the connection
    // waits for each (blocking queued), but for those of postToLibrary.
    virtual QObject* linkContext() = 0;
    virtual void loadShowWithCrcOntoDevice(quint32 crc, OrvDevice* device) = 0;
    virtual void pushCurrentShowToDevice(OrvDevice* device) = 0;
    virtual void loadDevicesCurrentShow(OrvDevice* device) = 0;
    virtual void cancelShowPushForDevice(OrvDevice* device) = 0;
    virtual bool addPulledShowForDevice(QString zipPath, OrvDevice* device, quint32 crc, bool anyChecksum) = 0;
    // As addPulledShowForDevice, for the device's own show read again (its
    // checksum still differed after an edit both sides made): the show read
    // takes the place of the device's current show in the library, the same
    // entry, rather than a second show beside it. Without an override it is
    // added.
    virtual bool replacePulledShowForDevice(QString zipPath, OrvDevice* device, quint32 crc);
    // Called from the communications thread, without waiting for the
    // library's thread: the downloaded archive at zipPath is complete and
    // may be prepared (unpacked and read) meanwhile; addPulledShow waits for
    // that preparation (awaitPulledShow) before it hands over. Neither is
    // needed: without them the hand-over does all the work.
    virtual void preparePulledShow(const QString& zipPath, OrvDevice* device);
    virtual void awaitPulledShow(const QString& zipPath);
    virtual void loadPulledShowOntoDevice(OrvDevice* device) = 0;
    // The library's folder when the last pulled show it refused was refused
    // because a file of it was not written there (full or read-only), else
    // "": lost to this computer's disk, not damaged on the way. Any thread.
    virtual QString folderRefusedPull();
    // The library's folder when a write of the device's current show failed
    // since the last asking (an edit the folder did not take whole), else
    // "". Asking clears it. Without an override no write ever failed.
    virtual QString folderRefusedEditOf(OrvDevice* device);
    virtual void loadPushedShowOntoDevice(OrvDevice* device) = 0;
    // The device keeps no show of the library (it holds one the library
    // could not store); the show it held is again what its files hold.
    // Without an override nothing is unloaded.
    virtual void unloadShowFromDevice(OrvDevice* device);

    // Show edits agreed with the mixer, applied to the device's current show
    // (remote forms with the mixer's time stamp, then the finish or cancel
    // forms of the application's own edit). File ids: -1 the notes, 0 the
    // show picture, 1 to 64 the user images.
    virtual void remoteLoadSnapshot(OrvDevice* device, int index) = 0;
    virtual void remoteStoreSnapshot(OrvDevice* device, int index, quint32 timestamp) = 0;
    virtual void finishStoreSnapshot(OrvDevice* device) = 0;
    virtual void remoteNameSnapshot(OrvDevice* device, int index, QString name, quint32 timestamp) = 0;
    virtual void remoteDeleteSnapshot(OrvDevice* device, int index, quint32 timestamp) = 0;
    virtual void finishDeleteSnapshot(OrvDevice* device) = 0;
    virtual void remoteSetShowParameter(OrvDevice* device, quint32 pid, QVariant value, quint32 timestamp) = 0;
    virtual void remoteSetShowName(OrvDevice* device, QString name, quint32 timestamp) = 0;
    virtual void remoteAddShowFile(OrvDevice* device, int fileId, QString path, quint32 lockTime) = 0;
    virtual void remoteRemoveShowFile(OrvDevice* device, int fileId, quint32 lockTime) = 0;
    virtual void finishSetShowFile(OrvDevice* device, int fileId) = 0;
    virtual void cancelSetShowFile(OrvDevice* device, int fileId) = 0;
    // The checksum the current show holds for that file (0 when it has none).
    virtual quint32 showFileCrc(OrvDevice* device, int fileId) = 0;

    static void install(ShowLibraryLink* link);
    static ShowLibraryLink* installed();

    // Each runs on the library's thread, after the device's reports received
    // before it have been applied; false when none is installed, the program
    // is quitting or the device is gone.
    static bool showExists(quint32 crc);
    static bool loadShowWithCrc(quint32 crc, OrvDevice* device);
    static bool pushCurrentShow(OrvDevice* device);
    static bool loadCurrentShow(OrvDevice* device);
    static bool cancelPush(OrvDevice* device);
    // Starts preparing a downloaded archive (above); returns at once.
    static void preparePull(const QString& zipPath, OrvDevice* device);
    // Waits for the archive's preparation, then hands it over. False also
    // when the library did not take the archive.
    static bool addPulledShow(const QString& zipPath, OrvDevice* device, quint32 crc, bool anyChecksum);
    // As addPulledShow, through replacePulledShowForDevice.
    static bool replaceWithPulledShow(const QString& zipPath, OrvDevice* device, quint32 crc);
    static bool loadPulledShow(OrvDevice* device);
    // folderRefusedPull of the installed library, on the caller's thread;
    // "" when none is installed.
    static QString pullRefusedBy();
    // folderRefusedEditOf on the library's thread, after the device's
    // reports before it (the edit's own writes among them); "" when none is
    // installed or it could not run.
    static QString editRefusedBy(OrvDevice* device);
    static bool loadPushedShow(OrvDevice* device);
    static bool unloadShow(OrvDevice* device);
    // Runs a show edit of device's current show on the library's thread, as
    // above, and waits for it; false when none is installed or the program
    // is quitting.
    static bool onLibrary(OrvDevice* device, const std::function<void(ShowLibraryLink*)>& call);
    // As onLibrary, for an edit that takes what the device holds (a
    // snapshot it stored): the call runs as a step stamped as held was
    // (Device::afterReportsHolding), so the values the user changed since
    // and the device has not taken yet are read as the device holds them.
    static bool onLibraryHolding(OrvDevice* device, const DeviceHeldValues& held,
                                 const std::function<void(ShowLibraryLink*)>& call);
    // As onLibrary, but the caller goes on at once: the edit takes its turn
    // behind device's reports and runs later (dropped with the device, or
    // once the program is quitting), applied as a report stamped
    // stamp (the values the user changed since it arrived stay). For
    // an edit on the mixer's word whose outcome the connection does not
    // need: it keeps sending meanwhile, however long a burst of reports
    // before it takes to apply.
    static bool postToLibrary(OrvDevice* device, const ChangeStamp& stamp, const std::function<void(ShowLibraryLink*)>& call);
    // showFileCrc on the library's thread; 0 when it could not run.
    static quint32 fileCrc(OrvDevice* device, int fileId);
};
