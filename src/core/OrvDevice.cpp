/*
 * Holds the state of one mixer and stands between its connection and the rest of the program.
 * Reports enter through the update_* slots and find their parameter by target and index; show
 * requests leave as signals from functions that demand a pass from the show gate. The lock level,
 * the not-stored flag and the show summaries are shared between threads, hence the atomics and the
 * mutex. Until takeParameterModel has run with a model, reports for parameters and meters are
 * dropped, not kept for later.
 */
#include "OrvDevice.h"
#include "LogCategories.h"

#include <QThread>
#include <QtDebug>

#include "ChannelIcons.h"
#include "DeviceNames.h"
#include "LabelText.h"
#include "MeterParameter.h"
#include "MixerModelTable.h"
#include "OrvDeviceInfo.h"
#include "Parameter.h"

namespace {

const QString kImage = QStringLiteral("qrc:/images/running_man.png");
const QString kGreyedImage = QStringLiteral("qrc:/images/running_man_disabled.png");

} // namespace

// m_dummy keeps its in-class default of true here, and the model stays generic until it is set.
OrvDevice::OrvDevice(QObject *parent)
    : Device(TolvanEnums::TOLVAN_BRAND_CORVANE, parent)
{
    registerConnectionRequestTypes();
}

// Model and user name are both taken from the record's one name; a null record counts as an empty
// name.
OrvDevice::OrvDevice(bool wired, const BonjourRecord *record, QObject *parent)
    : Device(record, parent)
    , m_model(Corvane_name2model(name2modelName(record ? record->name : QString())))
    , m_name(Corvane_name2username(record ? record->name : QString()))
    , m_dummy(false)
    , m_wired(wired)
{
    registerConnectionRequestTypes();
    // A new connection synchronises the whole state again.
    connect(this, &Device::onlineChanged, this, [this] {
        // applySyncing never lowers m_synchronised, so without this reset a second connection
        // would count as synchronised from its start. A mixer that goes offline before its first
        // synchronisation ended emits nothing.
        if (!isOnline() && m_synchronised) {
            m_synchronised = false;
            emit isSynchronisedChanged();
        }
    });
}

// deleteLater leaves the deletion to the event loop, so an owned object that still has a call on
// the stack is not destroyed under it.
OrvDevice::~OrvDevice()
{
    // Field order; the shows are not ours.
    for (QObject *object : qAsConst(m_owned))
        object->deleteLater();
}

void OrvDevice::adopt(QObject *object)
{
    // Null is skipped so that the destructor can call through every entry unchecked.
    if (object)
        m_owned.append(object);
}

void OrvDevice::takeParameterModel(OrvDeviceParameterModel *model)
{
    m_parameterModel = model;
    adopt(model);
    // adopt has already passed over a null model; the loops below would dereference it.
    if (!model)
        return;
    for (Parameter *parameter : model->showParameterList())
        parameter->setWriteGate(this);
    for (Parameter *parameter : model->snapshotParameterList()) {
        // admitsWrite has a rule for this one snapshot parameter, so the others get no gate.
        if (parameter->getParameter() == OrvEnums::ORVPARAMETER_THUMB)
            parameter->setWriteGate(this);
    }
}

bool OrvDevice::admitsWrite(const Parameter &parameter, const QVariant &value)
{
    if (parameter.getTarget() == ORV_TARGET_SHOW) {
        // The gate is asked before the show is looked for, so a user whose mixer's show is stored
        // nowhere gets the refusal text and not just a log line.
        if (!passShowGate(QStringLiteral("setShowParameter")))
            return false;
        if (!m_currentShow)
            qCWarning(lcCore, "show parameter %d not changed: the mixer object holds no show", parameter.getPid());
        return m_currentShow != nullptr;
    }
    // Only a value that counts as a user picture asks the gate; another picture value is admitted
    // even while show requests are refused.
    if (parameter.getParameter() == OrvEnums::ORVPARAMETER_THUMB && ChannelIcons::isUserPicture(value.toInt()))
        return passShowGate(QStringLiteral("setChannelPicture"));
    return true;
}

QString OrvDevice::modelName() const
{
    return OrvDeviceInfo::singleton()->stringFromModel(m_model);
}

// Reads decimal only: "12" gives 12, while "0x1F" and "12a" give 0. A result of 0 therefore does
// not tell a missing entry from an unreadable one.
int OrvDevice::getOptionCardID() const
{
    const QString text = m_hardInfo.value(QStringLiteral("Option Card")).toString();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const int id = text.toInt(&ok, 10);
    return ok ? id : 0;
}

QString OrvDevice::getDeviceSoftComponentVersion(const QString &key) const
{
    const QVariant value = m_softInfo.value(key);
    if (!value.isValid() || value.isNull())
        return QString();
    return value.toString();
}

QString OrvDevice::image() const { return kImage; }
QString OrvDevice::largeImage() const { return kImage; }
QString OrvDevice::greyedImage() const { return kGreyedImage; }
QString OrvDevice::largeGreyedImage() const { return kGreyedImage; }
QString OrvDevice::halfDockedImage() const { return kImage; }
QString OrvDevice::greyedHalfDockedImage() const { return kGreyedImage; }
QString OrvDevice::largeHalfDockedImage() const { return kImage; }
QString OrvDevice::largeGreyedHalfDockedImage() const { return kGreyedImage; }

bool OrvDevice::lockVolatileShowOperations()
{
    // True means the caller may go ahead, not that a lock is held: the level stays as it was.
    if (!isOnline())
        return true;
    int expected = 0;
    // Only the step from 0 to 1 succeeds; at 1 or 2 the level is kept and the caller is refused.
    // There is no loop here to repeat a spurious failure, so the strong form is needed.
    if (!m_showLockLevel.compare_exchange_strong(expected, 1))
        return false;
    notifyShowLockChanged();
    return true;
}

bool OrvDevice::lockAllShowOperations()
{
    if (!isOnline())
        return true;
    int current = m_showLockLevel.load();
    // Raises 0 or 1 to 2, so a full lock can take over a volatile one, but a second full lock is
    // refused. A failed exchange writes the level it found into current, so the test for 2 runs
    // again on a fresh value.
    do {
        if (current == 2)
            return false;
    } while (!m_showLockLevel.compare_exchange_weak(current, 2));
    notifyShowLockChanged();
    return true;
}

void OrvDevice::unlockShowOperations()
{
    // Nothing is counted and no holder is remembered: one call ends either kind of lock, whoever
    // took it. The old level returned by exchange keeps an unlock at level 0 silent.
    if (m_showLockLevel.exchange(0) != 0)
        notifyShowLockChanged();
}

bool OrvDevice::isShowOperationsLocked() const { return m_showLockLevel.load() != 0; }
bool OrvDevice::isVolatileShowOperationsLocked() const { return m_showLockLevel.load() > 0; }
bool OrvDevice::isAllShowOperationsLocked() const { return m_showLockLevel.load() >= 2; }

void OrvDevice::notifyShowLockChanged()
{
    // From another thread the signal comes later, through the event loop. The level may have
    // changed again by then, so a listener should read it and not infer it from the signal.
    if (QThread::currentThread() == thread())
        emit isShowLockedChanged();
    else
        QMetaObject::invokeMethod(this, &OrvDevice::isShowLockedChanged, Qt::QueuedConnection);
}

void OrvDevice::setShowNotStored(bool notStored)
{
    // Storing and learning the old value are one step, so when two threads set the same new value
    // only one of them announces it.
    if (m_showNotStored.exchange(notStored) == notStored)
        return;
    if (QThread::currentThread() == thread())
        emit showNotStoredChanged();
    else
        QMetaObject::invokeMethod(this, &OrvDevice::showNotStoredChanged, Qt::QueuedConnection);
}

QString OrvDevice::showRequestRefusal() const
{
    // Empty text is what passShowGate takes as the go-ahead, so the refusal text must never be
    // empty.
    return m_showNotStored.load() ? showNotStoredText(modelName()) : QString();
}

QString OrvDevice::showNotStoredText(const QString &modelName)
{
    return QStringLiteral("The Show of the %1 is not stored on this computer; make room in the folder and "
                          "reconnect to take its Show in.")
        .arg(modelName);
}

bool OrvDevice::passShowGate(const QString &request, const QString &refusedWhat)
{
    const QString refusal = showRequestRefusal();
    if (refusal.isEmpty())
        return true;
    // The two texts are joined with nothing between them, so a caller that passes refusedWhat has
    // to end it with its own space.
    emit requestRefused(request, refusedWhat + refusal);
    return false;
}

bool OrvDevice::acceptsShowRequest(const QString &request)
{
    return passShowGate(request);
}

void OrvDevice::rename(const QString &requestedName)
{
    // The connection refuses a blank name and the mixer keeps only what its
    // label slot holds: refused here, and cut here by the same rule, the name
    // shown is the name the mixer has.
    if (LabelText::isBlank(requestedName))
        return;
    const QString newName = LabelText::cut(requestedName);
    DeviceNameRequest request;
    request.name = newName;
    if (!m_wired)
        updateRecordName(modelName(), newName);
    // Set before the signals, so whoever reads name() in answer to them gets the cut name, the
    // same one the request carries.
    m_name = newName;
    emit nameChanged();
    emit trigger_name_change(request);
}

// Swaps three fields that must always describe the same show: the pointer, the same object as a
// QObject, which allows disconnecting without the full Show type, and the reader for its summary.
bool OrvDevice::replaceCurrentShow(Show *show, QObject *showObject, SummaryReader reader)
{
    if (show == m_currentShow)
        return false;
    // Otherwise checksum changes of the old show would go on triggering refreshes, and its
    // destruction would still be reported here.
    if (m_currentShowObject)
        disconnect(m_currentShowObject, nullptr, this, nullptr);
    m_currentShow = show;
    m_currentShowObject = showObject;
    m_currentShowSummaryReader = std::move(reader);
    return true;
}

void OrvDevice::currentShowDestroyed(QObject *show)
{
    if (show != m_currentShowObject)
        return;
    // Cleared first so that replaceCurrentShow does not touch the object being destroyed.
    // m_currentShow is still set, and that difference lets setCurrentShow(nullptr) go on to empty
    // the reader and the summary.
    m_currentShowObject = nullptr;
    setCurrentShow(nullptr);
}

void OrvDevice::currentShowReplaced()
{
    // Offline, a show loaded replaces the values of the show stored nowhere
    // (the mixer keeps its own); online only the connection ends the state.
    if (m_currentShow && !isOnline())
        setShowNotStored(false);
    // The summary is renewed before the signal, so a listener that asks for it already gets the
    // new show's values.
    refreshShowSummary();
    emit currentShowChanged();
}

void OrvDevice::refreshShowSummary()
{
    // The reader calls into the show, so it runs before the mutex is taken, and the lock covers
    // just the copy. Without a show the reader is empty and the stored summary has present false.
    const ShowSummary summary = m_currentShowSummaryReader ? m_currentShowSummaryReader() : ShowSummary();
    QMutexLocker lock(&m_showSummaryMutex);
    m_showSummary = summary;
}

// No signals of the pushed show are joined, unlike those of the current one: the summary stays as
// it was at this call, however the show changes afterwards.
void OrvDevice::applyPushedShow(Show *show, const ShowSummary &summary)
{
    m_pushedShow = show;
    QMutexLocker lock(&m_showSummaryMutex);
    m_pushedShowSummary = summary;
}

OrvDevice::ShowSummary OrvDevice::pushedShowSummary() const
{
    QMutexLocker lock(&m_showSummaryMutex);
    return m_pushedShowSummary;
}

OrvDevice::ShowSummary OrvDevice::currentShowSummary() const
{
    QMutexLocker lock(&m_showSummaryMutex);
    return m_showSummary;
}

// One column of the model's row answers this and the next five questions. A model that differs in
// just one of them needs a column of its own.
bool OrvDevice::hasAbSource() const { return modelRecord().hasAbSource; }
bool OrvDevice::hasOutputSource() const { return hasAbSource(); }
bool OrvDevice::hasTalkback() const { return hasAbSource(); }
bool OrvDevice::hasPreampGain() const { return hasAbSource(); }
bool OrvDevice::hasPhantomPower() const { return hasAbSource(); }
bool OrvDevice::hasPolarity() const { return hasAbSource(); }
bool OrvDevice::hasIpadInterface() const { return modelRecord().hasIpadInterface; }
bool OrvDevice::hasDante() const { return modelRecord().hasDante; }
bool OrvDevice::hasLocalDiskAudioInterface() const { return false; }
bool OrvDevice::hasController() const { return false; }
bool OrvDevice::hasRecordPlay() const { return modelRecord().recorder == MixerRecorder::Drive; }

const MixerModelRecord &OrvDevice::modelRecord() const { return mixerModel(m_model); }
int OrvDevice::generation() const { return modelRecord().generation; }
int OrvDevice::overviewColumns() const { return modelRecord().view.overviewColumns; }
bool OrvDevice::muteGroupsInRowTwo() const { return modelRecord().view.muteGroupsInRowTwo; }
bool OrvDevice::overviewLeadingSpacer() const { return modelRecord().view.overviewLeadingSpacer; }
int OrvDevice::phoneMixSelectorColumns() const { return modelRecord().view.phoneMixSelectorColumns; }
bool OrvDevice::hasMultitrackPlayer() const { return modelRecord().recorder == MixerRecorder::Drive; }
bool OrvDevice::recordsToDrive() const { return modelRecord().recorder == MixerRecorder::Drive; }
bool OrvDevice::alwaysWired() const
{
    const MixerModelRecord &row = modelRecord();
    // Both halves count: a model that is not discoverable but cannot be wired either gives false.
    return row.wiredCapable && !row.discoverable;
}
bool OrvDevice::hasRecorderInterfaces() const { return modelRecord().hasRecorderInterfaces(); }
bool OrvDevice::hasUsbRecorder() const { return modelRecord().recorder == MixerRecorder::Usb; }
bool OrvDevice::hasWifi() const { return modelRecord().hasWifi; }
bool OrvDevice::hasOptionCard() const { return modelRecord().hasOptionCard; }

// Flips the flag on the same object and returns it; no new object is made, no signal is emitted,
// and null passes through.
OrvDevice *OrvDevice::wireless2wired(OrvDevice *device)
{
    if (device)
        device->m_wired = true;
    return device;
}

OrvDevice *OrvDevice::wired2wireless(OrvDevice *device, BonjourRecord *record)
{
    if (!device)
        return device;
    // Only address and port are taken over. Without a new record the old ones stay in use.
    if (record) {
        device->record()->address = record->address;
        device->record()->port = record->port;
    }
    device->m_wired = false;
    return device;
}

// Carries over the previous model and nothing else; if either side is null, the target comes back
// unchanged.
OrvDevice *OrvDevice::deviceFromDevice(OrvDevice *to, OrvDevice *from)
{
    if (to && from)
        to->m_previousModel.store(from->m_previousModel.load());
    return to;
}

bool OrvDevice::isSupportedDevice(TolvanEnums::TOLVAN_brand brand, TolvanEnums::CORVANE_model model)
{
    if (brand != TolvanEnums::TOLVAN_BRAND_CORVANE)
        return false;
    // A row alone is not enough, as it may lack a definition. modelRecord's neutral row would hide
    // an unknown model, so the lookup that can return null is used.
    const MixerModelRecord *row = findMixerModel(model);
    return row && row->definition;
}

void OrvDevice::goOffline()
{
    emit deviceOffline(m_model, false);
}

void OrvDevice::goToWiredDevice()
{
    emit changeToWiredDevice();
}

bool OrvDevice::isCompatible(TolvanEnums::CORVANE_model model) const
{
    if (model == m_model)
        return true;
    // Two different models that both have None would compare equal, so None is ruled out first.
    // The same model matches even then, by the test above.
    const MixerLayout layout = modelRecord().layout;
    return layout != MixerLayout::None && layout == mixerModel(model).layout;
}

// The show is read when the deferred call runs, not when it is requested, so one set in between is
// the one announced, and it may be null.
void OrvDevice::loadCurrentShow()
{
    // After the values the mixer sent before it.
    afterReports([this] { emit loadShow(m_currentShow, this); });
}

void OrvDevice::update_meters(const MeterReadings &readings)
{
    if (!m_parameterModel)
        return;
    const QList<MeterParameter *> &meters = m_parameterModel->meterParameterList();
    for (const MeterReading &reading : readings) {
        // A bad id costs only its own reading. With 40 meters, ids 0 to 39 are valid; 40 is logged
        // and the readings after it are still applied.
        if (reading.meterId < 0 || reading.meterId >= meters.size()) {
            qCWarning(lcCore, "Trying to update meter that does not exist! meter id: %d", reading.meterId);
            continue;
        }
        meters.at(reading.meterId)->setValue(QVariant(reading.level), ParameterEnums::SPECIAL_SETTER::SETTER_USER);
    }
}

void OrvDevice::update_meter(int meterId, const QVariant &level)
{
    // Without a parameter model the list is empty, so every id fails the range test and is logged,
    // where update_meters returns silently.
    const QList<MeterParameter *> meters = m_parameterModel ? m_parameterModel->meterParameterList()
                                                            : QList<MeterParameter *>();
    if (meterId < 0 || meterId >= meters.size()) {
        qCWarning(lcCore, "Trying to update meter that does not exist! meter id: %d", meterId);
        return;
    }
    meters.at(meterId)->setValue(level, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
}

// The target picks a list and pid is the position in it, so the order of these lists must match
// the mixer's numbering. An unknown target leaves the list empty, and the range test then drops
// the report without a log line.
void OrvDevice::update_parameter(bool compareOnly, int target, int unused, int pid, uint raw)
{
    Q_UNUSED(unused)
    if (!m_parameterModel)
        return;
    QList<Parameter *> list;
    switch (target) {
    case ORV_TARGET_GLOBAL:
        list = m_parameterModel->globalParameterList();
        break;
    case ORV_TARGET_SHOW:
        list = m_parameterModel->showParameterList();
        break;
    case ORV_TARGET_INFO:
        list = m_parameterModel->infoParameterList();
        break;
    case ORV_TARGET_SNAPSHOT:
        list = m_parameterModel->snapshotParameterList();
        break;
    default:
        break;
    }
    if (pid < 0 || pid >= list.size())
        return;
    Parameter *parameter = list.at(pid);
    // The user's change made since stays: the mixer takes it after this.
    if (changedHereSinceReport(parameter))
        return;
    // The report names no type, so the parameter's own format goes along with the raw value.
    parameter->externalBytesReceived(compareOnly, parameter->getFormat(), raw,
                                     ParameterEnums::SPECIAL_SETTER::SETTER_DEVICE);
}

void OrvDevice::update_string_parameter(bool compareOnly, int target, int labelId, const QString &text)
{
    if (!m_parameterModel)
        return;
    // The mixer's report: the labels (the channels' names among them) are
    // written here, as the mixer has them.
    QList<Parameter *> list;
    // There is no case for ORV_TARGET_INFO: a text under that target finds an empty list and is
    // dropped.
    switch (target) {
    case ORV_TARGET_SNAPSHOT:
        list = m_parameterModel->snapshotStringParameterList(MixerStateKey());
        break;
    case ORV_TARGET_SHOW:
        list = m_parameterModel->showStringParameterList();
        break;
    case ORV_TARGET_GLOBAL:
        list = m_parameterModel->globalStringParameterList(MixerStateKey());
        break;
    default:
        break;
    }
    // The range test has to come first, because at() must not be reached with a bad index.
    if (labelId < 0 || labelId >= list.size() || changedHereSinceReport(list.at(labelId)))
        return;
    list.at(labelId)->externalValueReceived(compareOnly, text, ParameterEnums::SPECIAL_SETTER::SETTER_DEVICE);
}

// The pass is not read; its type is the proof that the gate let this door through, so a pass for
// another door does not compile. The same holds for the trigger functions that follow.
void OrvDevice::triggerLoadSnapshot(const ShowRequestPass<ShowDoor::LoadSnapshot> &, SnapshotRequest request)
{
    emit trigger_load_snapshot(request, QPrivateSignal());
}
void OrvDevice::triggerStoreSnapshot(const ShowRequestPass<ShowDoor::StoreSnapshot> &, SnapshotRequest request)
{
    emit trigger_store_snapshot(request, QPrivateSignal());
}
void OrvDevice::triggerDeleteSnapshot(const ShowRequestPass<ShowDoor::DeleteSnapshot> &, SnapshotRequest request)
{
    emit trigger_delete_snapshot(request, QPrivateSignal());
}
void OrvDevice::triggerNameSnapshot(const ShowRequestPass<ShowDoor::NameSnapshot> &, SnapshotRequest request)
{
    emit trigger_name_snapshot(request, QPrivateSignal());
}
void OrvDevice::triggerWriteShowImage(const ShowRequestPass<ShowDoor::WriteShowImage> &, ShowFileRequest request)
{
    emit trigger_write_show_image(request, QPrivateSignal());
}
void OrvDevice::triggerDeleteShowImage(const ShowRequestPass<ShowDoor::DeleteShowImage> &, ShowFileRequest request)
{
    emit trigger_delete_show_image(request, QPrivateSignal());
}
void OrvDevice::triggerWriteShowNotes(const ShowRequestPass<ShowDoor::WriteShowNotes> &, ShowFileRequest request)
{
    emit trigger_write_show_notes(request, QPrivateSignal());
}
void OrvDevice::triggerDeleteShowNotes(const ShowRequestPass<ShowDoor::DeleteShowNotes> &, ShowFileRequest request)
{
    emit trigger_delete_show_notes(request, QPrivateSignal());
}
void OrvDevice::triggerSetShowParameter(const ShowRequestPass<ShowDoor::SetShowParameter> &, ShowValueRequest request)
{
    emit trigger_set_show_parameter(request, QPrivateSignal());
}
void OrvDevice::triggerNameShow(const ShowRequestPass<ShowDoor::NameShow> &, ShowValueRequest request)
{
    emit trigger_name_show(request, QPrivateSignal());
}
void OrvDevice::triggerPushShow(const ShowRequestPass<ShowDoor::PushShow> &, const QString &archivePath)
{
    emit trigger_push_show(this, archivePath, QPrivateSignal());
}

void OrvDevice::syncingDidChange(bool syncing)
{
    // Told once the values the mixer sent before it have been applied: the
    // end of a state dump is synchronised only when every value is in place.
    afterReports([this, syncing] { applySyncing(syncing); });
}

void OrvDevice::applySyncing(bool syncing)
{
    m_syncing = syncing;
    // On a first connection, syncing true leaves this false, and the following false while online
    // makes it true. A later synchronisation does not lower it again, and an end that is applied
    // when already offline does not raise it.
    const bool synchronised = m_synchronised || (!syncing && isOnline());
    emit isSyncingChanged();
    if (synchronised != m_synchronised) {
        m_synchronised = synchronised;
        emit isSynchronisedChanged();
    }
}

void OrvDevice::setHardInfo(QVariantMap info)
{
    // The new map replaces the old one whole, so an entry absent from it is gone: without "Option
    // Card", getOptionCardID falls back to 0.
    m_hardInfo = info;
    emit hardInfoChanged();
}

void OrvDevice::setSoftInfo(QVariantMap info)
{
    m_softInfo = info;
    emit softInfoChanged();
}

// Takes the name as given, without the blank test and the cut of rename, and does not emit
// trigger_name_change, so no rename request goes out from here.
void OrvDevice::setName(QString name)
{
    m_name = name;
    updateRecordName(modelName(), name);
    emit nameChanged();
}
