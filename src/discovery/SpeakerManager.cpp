/*
 * Moves speaker boxes from holder to holder. A discovery record becomes a box in triage; the box's
 * own array report then makes it a single group or a fragment; a complete chain of fragments
 * becomes a detected group, which can later move to the connected ones. A box leaves its old
 * holder before the next one takes it, so ownership stays clear. Requests to the communications
 * side go out as signals, and those about a departing box are emitted before release(), so that
 * its deletion queues behind them. The object lists mirror the typed group lists for QML and must
 * change together with them.
 */
#include "SpeakerManager.h"
#include "LogCategories.h"

#include "Agglomeration.h"
#include "SkerryDevice.h"

#include <QDebug>
#include <QThread>

namespace {

// Model A counts as an array box at any size, model G only when it reports at least 2 boxes: a G
// of size 1 is handled as a single speaker.
bool canHangInArray(const SkerryDevice* box)
{
    const int model = box->model();
    return model == TolvanEnums::BRASK_MODEL_SKERRY_A
        || (model == TolvanEnums::BRASK_MODEL_SKERRY_G && box->arrayInfo().array_size >= 2);
}

bool sameName(Device* device, const BonjourRecord* record)
{
    return device->record()->name == record->name;
}

} // namespace

SpeakerManager* SpeakerManager::singleton()
{
    static SpeakerManager* const instance = new SpeakerManager;
    return instance;
}

SpeakerManager::SpeakerManager(QObject* parent)
    : QObject(parent)
{
}

SpeakerManager::~SpeakerManager()
{
    // Collects each object once before anything is released. Group members are not listed, since
    // their group owns them and they go with it.
    QObjectList owned;
    for (Agglomeration* group : qAsConst(m_detected) + m_connected)
        owned.append(group);
    for (Device* box : qAsConst(m_triage))
        owned.append(box);
    for (SkerryDevice* fragment : qAsConst(m_fragments)) {
        // A fragment may sit under more than one index.
        if (!owned.contains(fragment))
            owned.append(fragment);
    }
    m_detected.clear();
    m_detectedObjects.clear();
    m_connected.clear();
    m_connectedObjects.clear();
    m_triage.clear();
    m_fragments.clear();
    for (QObject* object : qAsConst(owned))
        release(object);
}

// ---- Look-ups --------------------------------------------------------------------------

Device* SpeakerManager::connectedDevicesContains(const BonjourRecord* record) const
{
    if (!record)
        return nullptr;
    for (Agglomeration* group : m_connected) {
        for (Device* member : group->getDevices()) {
            if (sameName(member, record))
                return member;
        }
    }
    return nullptr;
}

Device* SpeakerManager::detectedDevicesContains(const BonjourRecord* record) const
{
    if (!record)
        return nullptr;
    for (Agglomeration* group : m_detected) {
        for (Device* member : group->getDevices()) {
            if (sameName(member, record))
                return member;
        }
    }
    return nullptr;
}

Device* SpeakerManager::triageDevicesContains(const BonjourRecord* record) const
{
    if (!record)
        return nullptr;
    for (Device* box : m_triage) {
        if (sameName(box, record))
            return box;
    }
    return nullptr;
}

// ---- Meeting boxes ---------------------------------------------------------------------

void SpeakerManager::addDetectedSpeakerFromRecord(BonjourRecord record)
{
    if (name2brand(record.name) != TolvanEnums::TOLVAN_BRAND_BRASK)
        return;
    const int model = BRASK_name2model(name2modelName(record.name));
    if (model < TolvanEnums::BRASK_MODEL_SKERRY_A || model > TolvanEnums::BRASK_MODEL_SKERRY_I)
        return;
    const quint32 serial = BRASK_name2mac(record.name);
    // A known connected box that went offline is connected again when its record reappears; no
    // second box is made for it.
    if (Device* box = connectedDevicesContains(&record)) {
        if (!box->isOnline())
            emit connectToDetectedSpeaker(box, true);
        return;
    }
    if (detectedDevicesContains(&record) || triageDevicesContains(&record))
        return;
    // Fragments are matched by the serial taken from the record's name, while the look-ups above
    // compare whole names.
    for (SkerryDevice* fragment : qAsConst(m_fragments)) {
        if (fragment->serial() == serial)
            return;
    }
    SkerryDevice* box = SkerryDeviceFactory::singleton()->standardDeviceFromRecord(&record);
    if (box)
        addTriageDevice(box);
}

void SpeakerManager::updateDetectedSpeakerFromRecord(BonjourRecord) {}

void SpeakerManager::removeDetectedSpeakerFromRecord(BonjourRecord record)
{
    // A vanished record does not end a full connection; only boxes that are not connected are
    // purged.
    if (connectedDevicesContains(&record))
        return;
    purgeDeviceByRecord(&record);
}

// The unique connection type keeps a repeated call from delivering each signal twice.
void SpeakerManager::connectBox(SkerryDevice* box)
{
    connect(box, &SkerryDevice::triageDevice, this, &SpeakerManager::triageDevice, Qt::UniqueConnection);
    connect(box, &SkerryDevice::updateArray, this, &SpeakerManager::updateArray, Qt::UniqueConnection);
}

// The two connections end at different times: triage stops once the box is sorted, while array
// updates are followed until the box is given up.
void SpeakerManager::disconnectBox(Device* device, bool triage, bool update)
{
    auto* box = qobject_cast<SkerryDevice*>(device);
    if (!box)
        return;
    if (triage)
        disconnect(box, &SkerryDevice::triageDevice, this, &SpeakerManager::triageDevice);
    if (update)
        disconnect(box, &SkerryDevice::updateArray, this, &SpeakerManager::updateArray);
}

void SpeakerManager::addTriageDevice(Device* device)
{
    auto* box = qobject_cast<SkerryDevice*>(device);
    if (!box)
        return;
    // The box must be listed and wired before the connect request goes out, because triageDevice()
    // ignores an answer from a box that is not in triage.
    m_triage.append(box);
    connectBox(box);
    emit fastConnectToDetectedSpeaker(box);
}

void SpeakerManager::triageDevice(SkerryDevice* box)
{
    // Drops a late answer from a box that has already been sorted or purged.
    if (!box || !triageDevicesContains(box->record()))
        return;
    const array_info info = box->arrayInfo();
    // A report flagged as changed is not sorted; the box stays in triage.
    if (info.changed) {
        qCWarning(lcDiscovery, "WARNING:  Array change passed to triage!");
        return;
    }
    const bool arrayBox = canHangInArray(box);
    // Sizes 2 to 100 mean an array. Sizes below 2 or above 100 fall through and the box gets a
    // group of its own. A box that cannot hang but reports, say, 4 is only logged and stays in
    // triage.
    if (info.array_size >= 2 && info.array_size <= 100) {
        if (arrayBox)
            assembleFragments(box);
        else
            qCWarning(lcDiscovery, "WARNING:  Ignoring apparent array-rigged non-array speaker!");
        return;
    }
    auto* group = new Agglomeration;
    box->setArrayMismatch(false);
    box->setFlyableSub(box->model() == TolvanEnums::BRASK_MODEL_SKERRY_G);
    if (arrayBox) {
        qCDebug(lcDiscovery, "ARRAY (%d):  FOUND!", 1);
        qCDebug(lcDiscovery, "\t%06X", unsigned(box->serial()));
    } else {
        qCDebug(lcDiscovery, "SPEAKER (%06X):  FOUND!", unsigned(box->serial()));
    }
    // Only the triage connection is cut; updateArray stays wired so that a later change of rigging
    // is still noticed.
    disconnectBox(box, true, false);
    m_triage.removeAll(box);
    group->addDevice(box);
    addDetectedDevice(group);
}

// ---- Arrays ----------------------------------------------------------------------------

void SpeakerManager::assembleFragments(SkerryDevice* box)
{
    if (!box)
        return;
    // Ownership moves from the triage list to the fragment map here.
    if (m_triage.contains(box)) {
        disconnectBox(box, true, false);
        m_triage.removeAll(box);
    }
    const array_info boxInfo = box->arrayInfo();
    m_fragments.insert(boxInfo.array_index, box);
    emit arrayFragmentsChanged();

    // Heads under index 1, the latest inserted first; only the head's size
    // counts, and each step follows the link to the box below.
    QList<SkerryDevice*> chain;
    // For a head of size 3, the box under index 2 must have the serial the head names as below,
    // and the box under index 3 the serial named by that second box. Several boxes may share an
    // index when more than one array is being assembled, so the link decides, not the index alone.
    for (SkerryDevice* head : m_fragments.values(1)) {
        const int size = head->arrayInfo().array_size;
        QList<SkerryDevice*> candidate { head };
        SkerryDevice* current = head;
        for (int i = 2; i <= size; ++i) {
            SkerryDevice* next = nullptr;
            for (SkerryDevice* below : m_fragments.values(quint8(i))) {
                if (below->serial() == current->arrayInfo().array_id_below) {
                    next = below;
                    break;
                }
            }
            if (!next)
                break;
            candidate.append(next);
            current = next;
        }
        // A gap ends the walk early and leaves the candidate short, for example 2 of 3; the next
        // head is then tried, and the fragments stay for a later call.
        if (candidate.size() == size) {
            chain = candidate;
            break;
        }
    }

    if (!chain.isEmpty()) {
        auto* group = new Agglomeration;
        qCDebug(lcDiscovery, "ARRAY (%d):  FOUND!", int(chain.size()));
        QList<SkerryDevice*> left;
        for (SkerryDevice* member : chain) {
            qCDebug(lcDiscovery, "\t%06X", unsigned(member->serial()));
            // Takes out all entries with this serial, under other indexes too, so the member is no
            // longer held as a fragment when the group receives it.
            left += takeArrayFragments(member->serial());
            emit arrayFragmentsChanged();
            group->addDevice(member);
            member->setArrayMismatch(false);
            if (member->model() == TolvanEnums::BRASK_MODEL_SKERRY_G)
                member->setFlyableSub(true);
        }
        // A box that shares a member's serial leaves the fragments with it
        // but joins no group: nothing else holds it.
        for (SkerryDevice* other : qAsConst(left)) {
            if (!chain.contains(other))
                releaseFragment(other);
        }
        addDetectedDevice(group);
    } else {
        qCDebug(lcDiscovery, "ARRAY FRAGMENT (%06X):  FOUND!", unsigned(box->serial()));
    }
    // Runs whether or not an array was completed, as the map may have just gained its first
    // fragment or lost its last.
    setShowFragmentProduct();
    if (m_shelfOpen)
        pollFragments();
}

void SpeakerManager::pollFragments()
{
    for (SkerryDevice* fragment : qAsConst(m_fragments))
        emit pollDetectedDevice(fragment, true);
}

void SpeakerManager::setShowFragmentProduct()
{
    const bool show = !m_fragments.isEmpty();
    if (show == m_showFragmentProduct)
        return;
    m_showFragmentProduct = show;
    emit showFragmentProductChanged();
    qCDebug(lcDiscovery, "SHOW FRAGMENTS:  %s!", show ? "YES" : "NO");
}

// Hands each removed box back once, even if it sat under several indexes. The caller becomes
// responsible for the boxes.
QList<SkerryDevice*> SpeakerManager::takeArrayFragments(uint serial)
{
    QList<SkerryDevice*> removed;
    for (auto it = m_fragments.begin(); it != m_fragments.end();) {
        if (it.value()->serial() == serial) {
            if (!removed.contains(it.value()))
                removed.append(it.value());
            it = m_fragments.erase(it);
        } else {
            ++it;
        }
    }
    return removed;
}

void SpeakerManager::releaseFragment(SkerryDevice* box)
{
    // Polling is stopped before the release, so the stop request reaches the communications side
    // while the box still exists.
    emit pollDetectedDevice(box, false);
    disconnectBox(box, true, true);
    release(box);
}

// With release false the boxes only leave the map and stay alive, so the caller must already hold
// them. Returns false when no fragment has the serial.
bool SpeakerManager::removeArrayFragment(uint serial, bool release)
{
    const QList<SkerryDevice*> removed = takeArrayFragments(serial);
    if (removed.isEmpty())
        return false;
    if (release) {
        for (SkerryDevice* box : removed)
            releaseFragment(box);
    }
    return true;
}

void SpeakerManager::updateArray(SkerryDevice* box)
{
    if (!box)
        return;
    qCDebug(lcDiscovery, "ARRAY UPDATE (%06X):  HIT!", unsigned(box->serial()));
    // A connected group is kept and its box only marked as mismatched; a box held elsewhere is
    // purged, as its sorting rests on the old report.
    if (auto* member = qobject_cast<SkerryDevice*>(connectedDevicesContains(box->record()))) {
        member->setArrayMismatch(true);
        return;
    }
    // Copied: the purge may release the box that owns the record.
    const BonjourRecord record(*box->record());
    purgeDeviceByRecord(&record);
}

// ---- Groups ----------------------------------------------------------------------------

void SpeakerManager::addDetectedDevice(Agglomeration* group)
{
    if (!group)
        return;
    m_detected.append(group);
    m_detectedObjects.append(group);
    emit detectedDevicesChanged();
    // startSpeaking() reaches only the groups present when it runs, so a group that arrives while
    // the shelf is open is polled from here.
    if (m_shelfOpen) {
        for (Device* member : group->getDevices())
            emit pollDetectedDevice(member, true);
    }
}

void SpeakerManager::removeDetectedDevice(Agglomeration* group)
{
    if (!group || !m_detected.contains(group))
        return;
    m_detected.removeAll(group);
    m_detectedObjects.removeAll(group);
    emit detectedDevicesChanged();
    // The members' triage connection was already cut when they were sorted, so only array updates
    // are left to disconnect. The signals naming the members must precede the release of the group
    // that owns them.
    for (Device* member : group->getDevices()) {
        disconnectBox(member, false, true);
        emit pollDetectedDevice(member, false);
        emit disconnectFromSpeaker(member);
    }
    release(group);
    emit deviceRemoved();
}

void SpeakerManager::purgeDeviceByRecord(const BonjourRecord* record)
{
    if (!record)
        return;
    const quint32 serial = BRASK_name2mac(record->name);
    for (Agglomeration* group : qAsConst(m_detected)) {
        for (Device* member : group->getDevices()) {
            if (sameName(member, record)) {
                // One matching member takes the whole group with it. The return is needed because
                // the call has changed the list this loop walks.
                removeDetectedDevice(group);
                return;
            }
        }
    }
    if (Device* box = triageDevicesContains(record)) {
        m_triage.removeAll(box);
        disconnectBox(box, true, true);
        release(box);
        return;
    }
    // Reached only when neither a detected group nor triage has the name; fragments are looked up
    // by serial instead.
    removeArrayFragment(serial, true);
}

void SpeakerManager::addConnectedSpeakerFromDetected(Agglomeration* group)
{
    if (!group || !m_detected.contains(group))
        return;
    // The group changes lists without being released, so its boxes and their updateArray
    // connections carry on. Both lists are settled before the connect requests go out.
    m_detected.removeAll(group);
    m_detectedObjects.removeAll(group);
    emit detectedDevicesChanged();
    m_connected.append(group);
    m_connectedObjects.append(group);
    emit connectedDevicesChanged();
    for (Device* member : group->getDevices())
        emit connectToDetectedSpeaker(member, true);
}

void SpeakerManager::removeConnectedSpeaker(Agglomeration* group)
{
    // A group that is not connected, or was already removed, is ignored, which keeps it from being
    // released twice.
    if (!group || !m_connected.contains(group))
        return;
    m_connected.removeAll(group);
    m_connectedObjects.removeAll(group);
    emit connectedDevicesChanged();
    for (Device* member : group->getDevices()) {
        disconnectBox(member, false, true);
        emit disconnectFromSpeaker(member);
    }
    release(group);
    emit deviceRemoved();
}

void SpeakerManager::identifyDetected(Agglomeration* group)
{
    if (!group)
        return;
    for (Device* member : group->getDevices()) {
        // The request goes out as the box's own signal, to whatever is wired to that box; other
        // kinds of device are skipped.
        if (auto* box = qobject_cast<SkerryDevice*>(member))
            emit box->detectedIdentify();
    }
}

void SpeakerManager::identifyConnected(Agglomeration* group)
{
    if (!group)
        return;
    for (Device* member : group->getDevices()) {
        if (auto* box = qobject_cast<SkerryDevice*>(member))
            emit box->connectedIdentify();
    }
}

// ---- Polling ---------------------------------------------------------------------------

void SpeakerManager::pollAll(const QList<Agglomeration*>& groups, bool poll)
{
    for (Agglomeration* group : groups) {
        for (Device* member : group->getDevices())
            emit pollDetectedDevice(member, poll);
    }
}

void SpeakerManager::startSpeaking()
{
    if (m_shelfOpen)
        pollAll(m_detected, true);
}

void SpeakerManager::stopSpeaking()
{
    if (m_shelfOpen)
        pollAll(m_detected, false);
}

void SpeakerManager::shelfOpened()
{
    // The flag comes first, since startSpeaking() does nothing while the shelf counts as closed.
    m_shelfOpen = true;
    startSpeaking();
}

void SpeakerManager::shelfClosed()
{
    // Polling stops before the flag is cleared; the other way round, stopSpeaking() would return
    // at once and the boxes would go on being polled.
    stopSpeaking();
    m_shelfOpen = false;
}

// ---- Release ---------------------------------------------------------------------------

void SpeakerManager::release(QObject* object)
{
    if (!object)
        return;
    // A communications thread that has ended runs no more calls, neither
    // those naming the object nor a release queued there.
    QObject* context = m_commsContext.data();
    // The context pointer turns null by itself when that object is destroyed, so this also covers
    // a communications side that is already gone.
    if (!context || context->thread() == thread() || context->thread()->isFinished()) {
        object->deleteLater();
        return;
    }
    // The calls queued on the communications side before this one may still
    // name the object: it goes only after they have run. Nothing else deletes
    // it meanwhile, and deleteLater is safe from any thread.
    QMetaObject::invokeMethod(context, [object] { object->deleteLater(); }, Qt::QueuedConnection);
}

void SpeakerManager::flushChanges()
{
    // Gathers the pointers first, so the manager's own lists are not being walked while the
    // devices run. A fragment under two indexes is flushed twice.
    QList<Device*> all = m_triage;
    for (const QList<Agglomeration*>& groups : { m_detected, m_connected }) {
        for (Agglomeration* group : groups)
            all += group->getDevices();
    }
    for (SkerryDevice* fragment : qAsConst(m_fragments))
        all.append(fragment);
    for (Device* device : qAsConst(all))
        device->flushChanges();
}
