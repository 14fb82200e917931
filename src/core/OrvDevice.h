#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QMutex>
#include <QPointer>
#include <atomic>
#include <functional>
#include <utility>

#include <cstddef>

#include "Device.h"
#include "MeterReading.h"
#include "OrvDeviceParameterModel.h"
#include "ConnectionRequests.h"
#include "TolvanEnums.h"

// The per-device objects belong to the layers above this one (channels,
// presentation, library, recorder, network settings, presenters); the mixer
// object only holds them, so it knows them by name alone. QML resolves the
// property types registered at start-up.
class ChannelLinker;
class FxParameterModel;
struct MixerModelRecord;
class IpSettings;
class OrvDeviceChannelModel;
class OrvDevicePresenter;
class OrvDeviceReadoutViewModel;
class RtaManager;
class Show;
class WifiSettings;

// The doors of the show gate: each kind of show request the connection
// takes, and a Load's archive. A pass names its door in its type, so a pass
// asked for one door opens no other.
enum class ShowDoor {
    LoadSnapshot,
    StoreSnapshot,
    DeleteSnapshot,
    NameSnapshot,
    WriteShowImage,
    DeleteShowImage,
    WriteShowNotes,
    DeleteShowNotes,
    SetShowParameter,
    NameShow,
    PushShow,
};

// What the show gate let through for one door: only the gate makes one and
// hands it, never empty, to what OrvDevice::throughShowGate runs past it,
// for the length of that call. Every show request to the connection
// (OrvDevice's trigger* functions) takes the pass of its own door, so no
// show edit reaches a mixer without the gate asked first for it. Neither
// copied nor moved: what is sent later (after a timer, a worker) asks the
// gate again. It names the request it was asked for.
template <ShowDoor Door>
class ShowRequestPass
{
public:
    ShowRequestPass(const ShowRequestPass &) = delete;
    ShowRequestPass &operator=(const ShowRequestPass &) = delete;
    const QString &request() const { return m_request; }

private:
    friend class OrvDevice;
    explicit ShowRequestPass(const QString &request) : m_request(request) {}
    const QString m_request;
};

// One mixer, connected or not: its identity, the per-device objects it owns
// (parameters, channels, effects, presenter, readout, network settings,
// linker, analyser, recorder), the show loaded on it and the one being pushed,
// what the mixer reported about itself, and the lock that keeps show
// operations from overlapping. Reports from the connection arrive in the
// update_* slots; show commands leave through the trigger_* signals.
//
// Built only by OrvDeviceFactory. Lives on the GUI thread; the connection
// calls the getters of the owned objects, the shows, wasAddedByIP and the
// lock operations directly from the communications thread.
class OrvDevice : public Device, private ParameterWriteGate
{
    Q_OBJECT
    Q_PROPERTY(OrvDeviceParameterModel *parameterModel READ parameterModel NOTIFY nullSignal)
    Q_PROPERTY(FxParameterModel *fxParameterModel READ fxParameterModel NOTIFY nullSignal)
    Q_PROPERTY(OrvDevicePresenter *presenter READ presenter NOTIFY nullSignal)
    Q_PROPERTY(OrvDeviceReadoutViewModel *readoutViewModel READ readoutViewModel NOTIFY nullSignal)
    Q_PROPERTY(OrvDeviceChannelModel *channelModel READ channelModel NOTIFY nullSignal)
    Q_PROPERTY(IpSettings *ipSettings READ ipSettings NOTIFY nullSignal)
    Q_PROPERTY(WifiSettings *wifiSettings READ wifiSettings NOTIFY nullSignal)
    Q_PROPERTY(ChannelLinker *channelLinker READ channelLinker NOTIFY nullSignal)
    Q_PROPERTY(RtaManager *rtaManager READ rtaManager NOTIFY nullSignal)
    Q_PROPERTY(TolvanEnums::CORVANE_model model READ model NOTIFY modelChanged)
    Q_PROPERTY(QString modelName READ modelName NOTIFY modelNameChanged)
    // Per-model facts for the views, read from the model's row.
    Q_PROPERTY(int generation READ generation NOTIFY modelChanged)
    Q_PROPERTY(int overviewColumns READ overviewColumns NOTIFY modelChanged)
    Q_PROPERTY(bool muteGroupsInRowTwo READ muteGroupsInRowTwo NOTIFY modelChanged)
    Q_PROPERTY(bool overviewLeadingSpacer READ overviewLeadingSpacer NOTIFY modelChanged)
    Q_PROPERTY(int phoneMixSelectorColumns READ phoneMixSelectorColumns NOTIFY modelChanged)
    Q_PROPERTY(bool hasMultitrackPlayer READ hasMultitrackPlayer NOTIFY modelChanged)
    Q_PROPERTY(bool recordsToDrive READ recordsToDrive NOTIFY modelChanged)
    Q_PROPERTY(bool alwaysWired READ alwaysWired NOTIFY modelChanged)
    Q_PROPERTY(bool hasRecorderInterfaces READ hasRecorderInterfaces NOTIFY modelChanged)
    Q_PROPERTY(bool hasUsbRecorder READ hasUsbRecorder NOTIFY modelChanged)
    Q_PROPERTY(bool hasWifi READ hasWifi NOTIFY modelChanged)
    Q_PROPERTY(bool hasOptionCard READ hasOptionCard NOTIFY modelChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(bool isSyncing READ isSyncing NOTIFY isSyncingChanged)
    Q_PROPERTY(bool isSynchronised READ isSynchronised NOTIFY isSynchronisedChanged)
    Q_PROPERTY(bool isShowLocked READ isShowOperationsLocked NOTIFY isShowLockedChanged)
    Q_PROPERTY(bool showNotStored READ isShowNotStored NOTIFY showNotStoredChanged)
    Q_PROPERTY(Show *currentShow READ getCurrentShow NOTIFY currentShowChanged)
    Q_PROPERTY(QVariantMap hardInfoDict READ getHardInfo NOTIFY hardInfoChanged)
    Q_PROPERTY(QVariantMap softInfoDict READ getSoftInfo NOTIFY softInfoChanged)

public:
    // An offline mixer object that stands for no connection (dummy).
    explicit OrvDevice(QObject *parent = nullptr);
    // A mixer found under a service record; model and user name come from
    // the record's instance name.
    OrvDevice(bool wired, const BonjourRecord *record, QObject *parent = nullptr);
    ~OrvDevice() override;

    TolvanEnums::CORVANE_model model() const { return m_model; }
    // Set by the factory before it attaches the per-device objects, which
    // read it; changing it later rebuilds nothing.
    void setModel(TolvanEnums::CORVANE_model model) { m_model = model; }
    // Read by the connection from the communications thread.
    TolvanEnums::CORVANE_model getPreviousModel() const { return m_previousModel.load(); }
    void setPreviousModel(TolvanEnums::CORVANE_model model) { m_previousModel.store(model); }

    QString modelName() const override;

    // Announces a bulk change for its scope (bulkChangeDidStart, then
    // bulkChangeDidEnd), so the layers above rebuild once after it.
    class BulkChange
    {
    public:
        explicit BulkChange(OrvDevice *device)
            : m_device(device)
        {
            if (m_device)
                emit m_device->bulkChangeDidStart();
        }
        ~BulkChange()
        {
            if (m_device)
                emit m_device->bulkChangeDidEnd();
        }
        BulkChange(const BulkChange &) = delete;
        BulkChange &operator=(const BulkChange &) = delete;

    private:
        OrvDevice *m_device;
    };

    // The model's row; a neutral one for a model without a row.
    const MixerModelRecord &modelRecord() const;
    int generation() const;
    int overviewColumns() const;
    bool muteGroupsInRowTwo() const;
    bool overviewLeadingSpacer() const;
    int phoneMixSelectorColumns() const;
    // The mixer's own multitrack player follows the recording page.
    bool hasMultitrackPlayer() const;
    // The recording page opens on the mixer's drive.
    bool recordsToDrive() const;
    // Never found on the network: always part of a wired system.
    bool alwaysWired() const;
    // The mixer's recorder has the multitrack and music interfaces (and no
    // record-bus levels).
    bool hasRecorderInterfaces() const;
    bool hasUsbRecorder() const;
    bool hasWifi() const;
    bool hasOptionCard() const;
    QString name() const override { return m_name; }

    OrvDeviceParameterModel *parameterModel() const { return m_parameterModel; }
    FxParameterModel *fxParameterModel() const { return m_fxParameterModel; }
    OrvDevicePresenter *presenter() const { return m_presenter; }
    OrvDeviceReadoutViewModel *readoutViewModel() const { return m_readoutViewModel; }
    OrvDeviceChannelModel *channelModel() const { return m_channelModel; }
    IpSettings *ipSettings() const { return m_ipSettings; }
    WifiSettings *wifiSettings() const { return m_wifiSettings; }
    ChannelLinker *channelLinker() const { return m_channelLinker; }
    RtaManager *rtaManager() const { return m_rtaManager; }
    Q_INVOKABLE QObject *musicInterface() const { return m_musicInterface; }
    Q_INVOKABLE QObject *multitrackInterface() const { return m_multitrackInterface; }

    Q_INVOKABLE QVariantMap getHardInfo() const { return m_hardInfo; }
    Q_INVOKABLE QVariantMap getSoftInfo() const { return m_softInfo; }
    // The hardware entry "Option Card" as a decimal number; 0 when missing,
    // empty or not a number.
    Q_INVOKABLE int getOptionCardID() const;
    // The software entry of that key as text; empty when missing or null.
    Q_INVOKABLE QString getDeviceSoftComponentVersion(const QString &key) const;

    QString image() const override;
    Q_INVOKABLE QString largeImage() const;
    Q_INVOKABLE QString greyedImage() const;
    Q_INVOKABLE QString largeGreyedImage() const;
    Q_INVOKABLE QString halfDockedImage() const;
    Q_INVOKABLE QString greyedHalfDockedImage() const;
    Q_INVOKABLE QString largeHalfDockedImage() const;
    Q_INVOKABLE QString largeGreyedHalfDockedImage() const;

    // Show-operation lock: 0 none, 1 volatile operations locked, 2 all
    // locked. Each operation tests and changes the level in one atomic step;
    // offline, every lock succeeds without changing the level.
    Q_INVOKABLE bool lockVolatileShowOperations();
    Q_INVOKABLE bool lockAllShowOperations();
    Q_INVOKABLE void unlockShowOperations();
    Q_INVOKABLE bool isShowOperationsLocked() const;
    Q_INVOKABLE bool isVolatileShowOperationsLocked() const;
    Q_INVOKABLE bool isAllShowOperationsLocked() const;
    int showLockLevel() const { return m_showLockLevel.load(); }

    // The mixer's show is stored nowhere on this computer (the library could
    // not take it): the mixer object holds no show of the library, and a
    // show request from the window would lose the mixer's show or apply to
    // a show that is not the mixer's. Held here alone: the connection sets
    // and ends it (from its thread) and reads it back; the offline mixer that
    // takes over the values the window showed keeps it; a show loaded
    // offline ends it.
    bool isShowNotStored() const { return m_showNotStored.load(); }
    void setShowNotStored(bool notStored);
    // The show gate: the one entry of every request that changes a show or
    // what the mixer's show refers to (snapshots, show values and name,
    // notes, pictures, user images, a channel's user picture, the safes, a
    // Load), asked before the request changes or sends anything. The
    // parameters that are the show's or name its images ask it themselves
    // (admitsWrite), whoever writes them. A refusal
    // is said once (requestRefused: refusedWhat, then why) and runs
    // nothing; let through, run runs with the gate's pass for Door, which is
    // what a show request of that door to the connection takes. True when
    // let through.
    template <ShowDoor Door, typename Run>
    bool throughShowGate(const QString &request, Run &&run, const QString &refusedWhat = QString())
    {
        if (!passShowGate(request, refusedWhat))
            return false;
        const ShowRequestPass<Door> pass(request);
        std::forward<Run>(run)(pass);
        return true;
    }
    // The gate for doors that send nothing themselves: false when refused
    // (said). Not offered to QML: a view's edit reaches a door that asks.
    bool acceptsShowRequest(const QString &request);
    // The gate's own word, asked again by the connection for a request made
    // just before the state began: "" when a show request may go on, else
    // why not. Nothing else asks it.
    QString showRequestRefusal() const;

    // The user renames the mixer; the connection sends the new name. A blank
    // name is ignored; a long one is cut to what a label slot holds
    // (LabelText), as the connection cuts what it sends.
    Q_INVOKABLE void rename(const QString &newName);

    Q_INVOKABLE bool isDummy() const { return m_dummy; }
    // A listed mixer stays light (no parameters, channels, presenter or
    // settings objects) until it is picked; the factory then makes it whole.
    bool isWhole() const { return m_parameterModel != nullptr; }
    Q_INVOKABLE bool isWired() const { return m_wired; }
    // The offline mixer that took this one's values as the user left it,
    // shown in its place; null once it is gone. A change of this mixer's
    // that the mixer refuses after the leave is taken back there too.
    // On the GUI thread.
    OrvDevice *standIn() const { return m_standIn.data(); }
    void setStandIn(OrvDevice *standIn) { m_standIn = standIn; }
    bool isSyncing() const { return m_syncing; }
    // The mixer goes online when it accepts the connection, before it has
    // sent its state: only after the first synchronisation of a connection
    // has ended is the connection made.
    bool isSynchronised() const { return m_synchronised; }
    // Read by the connection from the communications thread.
    bool wasAddedByIP() const { return m_addedByIP.load(); }
    void setAddedByIP(bool addedByIP) { m_addedByIP.store(addedByIP); }

    // What the connection compares of the current show, copied whenever the
    // show or its checksum changes, so the communications thread never
    // touches the show itself. The show publishes its checksum and model
    // (getCrc, getDeviceModel) with change signals.
    struct ShowSummary {
        bool present = false;
        quint32 crc = 0;
        int model = 0;
    };
    ShowSummary currentShowSummary() const;
    // The same of the show being pushed, taken when the push began.
    ShowSummary pushedShowSummary() const;

    // Show is complete only where it is used (a layer above this one), so
    // its signals are joined and its summary read in the caller's
    // translation unit, typed.
    template <typename S>
    void setCurrentShow(S *show)
    {
        if (!replaceCurrentShow(show, show, summaryReaderOf(show)))
            return;
        if (show) {
            connect(show, &S::snapshotLoadDidStart, this, &OrvDevice::snapshotLoadDidStart);
            connect(show, &S::snapshotLoadDidEnd, this, &OrvDevice::snapshotLoadDidEnd);
            connect(show, &S::crcChanged, this, &OrvDevice::refreshShowSummary);
            connect(show, &S::deviceModelChanged, this, &OrvDevice::refreshShowSummary);
            // A show deleted while current leaves no dangling show for the
            // views to read.
            connect(show, &QObject::destroyed, this, &OrvDevice::currentShowDestroyed);
        }
        currentShowReplaced();
    }
    template <typename S>
    void setCurrentShow(const QPointer<S> &show) { setCurrentShow(show.data()); }
    void setCurrentShow(std::nullptr_t)
    {
        if (replaceCurrentShow(nullptr, nullptr, SummaryReader()))
            currentShowReplaced();
    }
    Show *getPushedShow() const { return m_pushedShow; }
    template <typename S>
    void setPushedShow(S *show) { applyPushedShow(show, show ? summaryReaderOf(show)() : ShowSummary()); }
    template <typename S>
    void setPushedShow(const QPointer<S> &show) { setPushedShow(show.data()); }
    void setPushedShow(std::nullptr_t) { applyPushedShow(nullptr, ShowSummary()); }

    // Capabilities, fixed per model.
    Q_INVOKABLE bool hasAbSource() const;
    Q_INVOKABLE bool hasOutputSource() const;
    Q_INVOKABLE bool hasTalkback() const;
    Q_INVOKABLE bool hasPreampGain() const;
    Q_INVOKABLE bool hasPhantomPower() const;
    Q_INVOKABLE bool hasPolarity() const;
    Q_INVOKABLE bool hasIpadInterface() const;
    Q_INVOKABLE bool hasDante() const;
    Q_INVOKABLE bool hasLocalDiskAudioInterface() const;
    Q_INVOKABLE bool hasController() const;
    Q_INVOKABLE bool hasRecordPlay() const;

    // The show requests to the connection, each only with the gate's pass
    // of its own door.
    void triggerLoadSnapshot(const ShowRequestPass<ShowDoor::LoadSnapshot> &pass, SnapshotRequest request);
    void triggerStoreSnapshot(const ShowRequestPass<ShowDoor::StoreSnapshot> &pass, SnapshotRequest request);
    void triggerDeleteSnapshot(const ShowRequestPass<ShowDoor::DeleteSnapshot> &pass, SnapshotRequest request);
    void triggerNameSnapshot(const ShowRequestPass<ShowDoor::NameSnapshot> &pass, SnapshotRequest request);
    void triggerWriteShowImage(const ShowRequestPass<ShowDoor::WriteShowImage> &pass, ShowFileRequest request);
    void triggerDeleteShowImage(const ShowRequestPass<ShowDoor::DeleteShowImage> &pass, ShowFileRequest request);
    void triggerWriteShowNotes(const ShowRequestPass<ShowDoor::WriteShowNotes> &pass, ShowFileRequest request);
    void triggerDeleteShowNotes(const ShowRequestPass<ShowDoor::DeleteShowNotes> &pass, ShowFileRequest request);
    void triggerSetShowParameter(const ShowRequestPass<ShowDoor::SetShowParameter> &pass, ShowValueRequest request);
    void triggerNameShow(const ShowRequestPass<ShowDoor::NameShow> &pass, ShowValueRequest request);
    // A Load's packed show archive, to be sent whole to this mixer.
    void triggerPushShow(const ShowRequestPass<ShowDoor::PushShow> &pass, const QString &archivePath);

    // Used by the mixer list when it moves mixer objects between its lists.
    static OrvDevice *wireless2wired(OrvDevice *device);
    static OrvDevice *wired2wireless(OrvDevice *device, BonjourRecord *record);
    static OrvDevice *deviceFromDevice(OrvDevice *to, OrvDevice *from);

    // True for the mixer models this program can build (brand 1).
    static bool isSupportedDevice(TolvanEnums::TOLVAN_brand brand, TolvanEnums::CORVANE_model model);

signals:
    // Change signal of the owned-object properties, which never change.
    void nullSignal();
    void currentShowChanged();
    void hardInfoChanged();
    void softInfoChanged();
    void modelChanged();
    void modelNameChanged();
    void nameChanged();
    void isSyncingChanged();
    void isSynchronisedChanged();
    void isShowLockedChanged();
    void showNotStoredChanged();
    void changeToWiredDevice();
    void deviceOffline(TolvanEnums::CORVANE_model model, bool fromNotify);
    void loadShow(Show *show, OrvDevice *device);
    void trigger_name_change(DeviceNameRequest request);
    // The show requests as the connection takes them; only the trigger*
    // functions, past the gate, emit them.
    void trigger_load_snapshot(SnapshotRequest request, QPrivateSignal);
    void trigger_store_snapshot(SnapshotRequest request, QPrivateSignal);
    void trigger_delete_snapshot(SnapshotRequest request, QPrivateSignal);
    void trigger_name_snapshot(SnapshotRequest request, QPrivateSignal);
    void trigger_write_show_image(ShowFileRequest request, QPrivateSignal);
    void trigger_delete_show_image(ShowFileRequest request, QPrivateSignal);
    void trigger_write_show_notes(ShowFileRequest request, QPrivateSignal);
    void trigger_delete_show_notes(ShowFileRequest request, QPrivateSignal);
    void trigger_set_show_parameter(ShowValueRequest request, QPrivateSignal);
    void trigger_name_show(ShowValueRequest request, QPrivateSignal);
    void trigger_push_show(OrvDevice *mixer, QString archivePath, QPrivateSignal);
    // The connection, or the show before it asked the connection, refused a
    // request of this mixer and sent nothing (the request's slot name and a
    // text for the user).
    void requestRefused(QString request, QString reason);
    // The user's changes its connection had sent or held and the mixer never
    // answered, dropped as the connection started afresh (each a target, an
    // id and the value it was to go out with): the mixer may not hold them.
    void changesUnanswered(ParameterBatch changes);
    void snapshotLoadDidStart();
    void snapshotLoadDidEnd();
    // Many values change at once (a whole state copied in): whoever rebuilds
    // on each change may wait for the end and rebuild once. They nest.
    void bulkChangeDidStart();
    void bulkChangeDidEnd();

public slots:
    void goOffline();
    void goToWiredDevice();
    bool isCompatible(TolvanEnums::CORVANE_model model) const;
    Show *getCurrentShow() const { return m_currentShow; }
    void loadCurrentShow();

    void update_meter(int meterId, const QVariant &level) override;
    // Every reading of one meter message in one pass; each means what
    // update_meter means for it.
    void update_meters(const MeterReadings &readings);
    void update_parameter(bool compareOnly, int target, int unused, int pid, uint raw) override;
    void update_string_parameter(bool compareOnly, int target, int labelId, const QString &text) override;

    void syncingDidChange(bool syncing);
    void setHardInfo(QVariantMap info);
    void setSoftInfo(QVariantMap info);
    void setName(QString name);

private:
    // The gate itself, for throughShowGate and the doors of this object:
    // false when refused (said).
    [[nodiscard]] bool passShowGate(const QString &request, const QString &refusedWhat = QString());

    void applySyncing(bool syncing);
    static QString showNotStoredText(const QString &modelName);
    friend class OrvDeviceFactory;

    // The factory hands over the parameter model: owned, and its show
    // parameters (the safes) and channel pictures given this object's write
    // gate.
    void takeParameterModel(OrvDeviceParameterModel *model);
    // A write from this program of a show parameter, or of a channel
    // picture that names one of the show's user images, passes the show
    // gate; a show parameter changes only with a show on this object (the
    // show stores it, and asks the gate itself).
    bool admitsWrite(const Parameter &parameter, const QVariant &value) override;

    // Emits isShowLockedChanged on the object's own thread, whichever thread
    // changed the level.
    void notifyShowLockChanged();
    using SummaryReader = std::function<ShowSummary()>;
    template <typename S>
    static SummaryReader summaryReaderOf(S *show)
    {
        if (!show)
            return SummaryReader();
        return [show] { return ShowSummary { true, show->getCrc(), int(show->getDeviceModel()) }; };
    }
    // False when the show is the current one already; else the old show's
    // signals are let go and the new one is taken.
    bool replaceCurrentShow(Show *show, QObject *showObject, SummaryReader reader);
    void currentShowReplaced();
    void currentShowDestroyed(QObject *show);
    void applyPushedShow(Show *show, const ShowSummary &summary);
    Q_SLOT void refreshShowSummary();
    // The factory hands over each per-device object it attaches, in field
    // order; they are released with the mixer object.
    void adopt(QObject *object);

    std::atomic<TolvanEnums::CORVANE_model> m_previousModel { TolvanEnums::CORVANE_MODEL_GENERIC };
    TolvanEnums::CORVANE_model m_model = TolvanEnums::CORVANE_MODEL_GENERIC;
    QString m_name;
    OrvDeviceParameterModel *m_parameterModel = nullptr;
    FxParameterModel *m_fxParameterModel = nullptr;
    OrvDevicePresenter *m_presenter = nullptr;
    OrvDeviceReadoutViewModel *m_readoutViewModel = nullptr;
    OrvDeviceChannelModel *m_channelModel = nullptr;
    IpSettings *m_ipSettings = nullptr;
    WifiSettings *m_wifiSettings = nullptr;
    ChannelLinker *m_channelLinker = nullptr;
    RtaManager *m_rtaManager = nullptr;
    QObject *m_musicInterface = nullptr;
    QObject *m_multitrackInterface = nullptr;
    bool m_dummy = true;
    bool m_wired = false;
    QPointer<OrvDevice> m_standIn;
    bool m_syncing = false;
    bool m_synchronised = false;
    std::atomic<int> m_showLockLevel { 0 };
    std::atomic<bool> m_showNotStored { false };
    std::atomic<bool> m_addedByIP { false };
    Show *m_currentShow = nullptr;
    QObject *m_currentShowObject = nullptr;
    SummaryReader m_currentShowSummaryReader;
    QList<QObject *> m_owned;
    mutable QMutex m_showSummaryMutex;
    ShowSummary m_showSummary;
    ShowSummary m_pushedShowSummary;
    Show *m_pushedShow = nullptr;
    QVariantMap m_hardInfo;
    QVariantMap m_softInfo;
};
