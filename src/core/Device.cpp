/*
 * Queues what a device reports and applies it in order of arrival, spread over turns of the event
 * loop, so that a change made here survives a report older than it. update_parameters and
 * afterReports fill one queue of messages and steps; applyQueued drains it and passes the values
 * on to the concrete device's update functions. noteLocalChange records a change with its batch
 * and key, and changedHereSinceReport weighs it against the stamp of the report being applied.
 * Nothing here takes a lock, so the queue, its cursors and the table of changes belong to one
 * thread.
 */
#include "Device.h"
#include "LogCategories.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QThread>

#include <memory>

Device::Device(TolvanEnums::TOLVAN_brand brand, QObject *parent)
    : QObject(parent)
    , m_brand(brand)
{
}

Device::Device(const BonjourRecord *record, QObject *parent)
    : QObject(parent)
    , m_record(record)
{
    // Set in the body because m_brand is declared before m_record: in the initializer list it
    // would be worked out from a record not yet constructed.
    m_brand = name2brand(m_record.name);
}

Device::~Device() = default;

DeviceOutbox::DeviceOutbox(Device *device)
    : pairedDevice(device)
{
    if (device)
        device->m_outbox = this;
}

DeviceOutbox::~DeviceOutbox()
{
    // The QPointer is null once the device is gone. A newer pairing may have taken this one's
    // place already, and clearing the pointer then would cut the device off from its current
    // connection.
    if (pairedDevice && pairedDevice->m_outbox == this)
        pairedDevice->m_outbox = nullptr;
}

TolvanEnums::TOLVAN_brand Device::brand() const
{
    return m_brand;
}

QString Device::brandName() const
{
    return stringForBrand(m_brand);
}

BonjourRecord *Device::record()
{
    return &m_record;
}

QString Device::getIPAddress() const
{
    if (m_record.address.isNull())
        return QString();
    return m_record.address.toString();
}

void Device::updateRecord(const BonjourRecord *record)
{
    if (!record) {
        qCWarning(lcCore, "Device: ignoring an update with no record");
        return;
    }
    const TolvanEnums::TOLVAN_brand brand = name2brand(record->name);
    if (brand != m_brand) {
        m_brand = brand;
        emit brandChanged();
    }
    m_record = *record;
    // Sent last, so its listeners find the new brand and the new record together; listeners of
    // brandChanged run while the old record is still in place.
    emit recordChanged();
}

void Device::updateRecordName(const QString &model, const QString &user)
{
    m_record.name = model + deviceNameSeparator() + user;
    emit recordChanged();
}

bool Device::isOnline() const
{
    return m_online;
}

void Device::setOnline(bool online)
{
    if (m_online == online)
        return;
    // What the ended connection reported goes on landing as it came, a
    // slice at a time: a drop in the middle of a state dump must not stall
    // the window. Nothing of it is left to land after a new one begins.
    if (online)
        landEndedReports();
    else
        m_endedPending = !m_reports.isEmpty();
    m_online = online;
    emit onlineChanged();
}

void Device::landEndedReports()
{
    if (!m_endedPending)
        return;
    m_endedPending = false;
    applyPendingReports();
}

void Device::update_parameters(const ParameterBatch &batch)
{
    if (batch.isEmpty())
        return;
    // Serials start at 1, which leaves 0 free to mean that no report is being applied.
    m_reports.enqueue({ batch, nullptr, ++m_received });
    // Behind pending reports, this one waits for its turn.
    if (m_reports.size() == 1 && !m_applyPosted)
        applyReports();
}

void Device::afterReports(std::function<void()> action)
{
    // A message stays at the head of the queue until its last value has been applied. A step asked
    // for by a listener of that value therefore finds the queue filled and waits, rather than
    // running in the middle of the message.
    if (m_reports.isEmpty()) {
        runStep(action);
        return;
    }
    m_reports.enqueue({ ParameterBatch(), std::move(action), 0 });
}

void Device::afterReports(std::function<void()> action, const ChangeStamp &stamp)
{
    const quint64 serial = ++m_received;
    if (m_reports.isEmpty()) {
        runStep(action, serial, stamp);
        return;
    }
    ParameterBatch stamped;
    stamped.changes = stamp;
    m_reports.enqueue({ stamped, std::move(action), serial });
}

void Device::noteLocalChange(const QObject *parameter, quint64 batch, quint64 key)
{
    // A change made while a report's value or a queued step is applied
    // follows from it (a stereo partner, a recalled scene) and wins nothing
    // over the reports.
    if (m_applyingReport != 0 || m_inStep || batch == 0)
        return;
    // Keeps one entry per parameter, the latest change replacing an earlier one. The pointer
    // serves as a key only and is not dereferenced.
    m_changes.insert(parameter, { batch, key });
}

void Device::flushChanges()
{
    // The outbox is the device's thread's alone.
    if (m_outbox && thread() == QThread::currentThread())
        m_outbox->flush();
}

bool Device::changedHereSinceReport(const QObject *parameter) const
{
    if (m_applyingReport == 0 || m_changes.isEmpty())
        return false;
    const auto it = m_changes.constFind(parameter);
    return it != m_changes.cend() && m_applyingStamp.isOlderThan(it->batch, it->key);
}

void Device::afterReportsHolding(std::function<void()> action, const DeviceHeldValues &held)
{
    // Shared because std::function copies its captures: every copy of the step points at the same
    // values, and they live as long as the step that m_held refers to.
    auto values = std::make_shared<const DeviceHeldValues>(held);
    afterReports(
        [this, action = std::move(action), values] {
            const DeviceHeldValues *outer = m_held;
            m_held = values.get();
            action();
            m_held = outer;
        },
        held.stamp);
}

quint64 Device::untakenKey(const QObject *parameter) const
{
    if (!m_held || !changedHereSinceReport(parameter))
        return 0;
    return m_changes.value(parameter).key;
}

// Leaves word untouched when it returns false. For a key in recalledSince the value noted by the
// recall wins over the one in words; if the recall noted none, the value in words is used after
// all.
bool Device::heldWord(const QObject *parameter, quint32 *word) const
{
    const quint64 key = untakenKey(parameter);
    if (key == 0)
        return false;
    const auto it = m_held->words.constFind(key);
    if (it == m_held->words.cend())
        return false;
    *word = m_held->recalledSince.contains(key) ? m_recalledWords.value(key, *it) : *it;
    return true;
}

bool Device::heldText(const QObject *parameter, QString *text) const
{
    const quint64 key = untakenKey(parameter);
    if (key == 0)
        return false;
    const auto it = m_held->texts.constFind(key);
    if (it == m_held->texts.cend())
        return false;
    *text = m_held->recalledSince.contains(key) ? m_recalledTexts.value(key, *it) : *it;
    return true;
}

void Device::beginRecall()
{
    m_recalledWords.clear();
    m_recalledTexts.clear();
}

void Device::noteRecalled(quint64 key, quint32 word)
{
    m_recalledWords.insert(key, word);
}

void Device::noteRecalled(quint64 key, const QString &text)
{
    m_recalledTexts.insert(key, text);
}

// Saves and restores the report state around the action, so a step run from within another leaves
// the outer one's serial and stamp intact. m_reportedStamp is not put back: it has to stay at the
// last report applied, for the clearing of answered changes. Serial 0 runs the action without
// posing as a report.
void Device::runStep(const std::function<void()> &action, quint64 serial, const ChangeStamp &stamp)
{
    const bool outer = !m_inStep;
    const quint64 report = m_applyingReport;
    const ChangeStamp applying = m_applyingStamp;
    if (serial != 0) {
        m_applyingReport = serial;
        m_applyingStamp = stamp;
        m_reportedStamp = stamp;
    }
    m_inStep = true;
    action();
    if (outer)
        m_inStep = false;
    m_applyingReport = report;
    m_applyingStamp = applying;
}

// Called while a value or step of the queue is being applied, this returns at once with reports
// still pending; the outer call goes on with them under its own time limit.
void Device::applyPendingReports()
{
    applyQueued(-1);
}

// Takes one value per call, the words first and then the texts; m_nextWord and m_nextText keep the
// place between calls and between slices. With two words and one text, the first two calls return
// false and the third, leaving the cursors at 2 and 1, returns true. A value recalled since is
// replaced by the one the recall noted, if any.
bool Device::applyNextValue(const PendingReport &report)
{
    const ParameterBatch &batch = report.batch;
    m_applyingReport = report.serial;
    m_applyingStamp = batch.changes;
    m_reportedStamp = batch.changes;
    if (m_nextWord < batch.words.size()) {
        const ParameterWordValue &value = batch.words.at(m_nextWord++);
        quint32 raw = value.raw;
        if (!batch.recalledSince.isEmpty() && batch.recalledSince.contains(ChangeStamp::keyOf(value.target, value.pid, false)))
            raw = m_recalledWords.value(ChangeStamp::keyOf(value.target, value.pid, false), raw);
        update_parameter(batch.compareOnly, value.target, batch.subFlags, value.pid, raw);
    } else if (m_nextText < batch.texts.size()) {
        const ParameterTextValue &value = batch.texts.at(m_nextText++);
        QString text = value.text;
        if (!batch.recalledSince.isEmpty() && batch.recalledSince.contains(ChangeStamp::keyOf(value.target, value.pid, true)))
            text = m_recalledTexts.value(ChangeStamp::keyOf(value.target, value.pid, true), text);
        update_string_parameter(batch.compareOnly, value.target, value.pid, text);
    }
    m_applyingReport = 0;
    return m_nextWord >= batch.words.size() && m_nextText >= batch.texts.size();
}

void Device::applyReports()
{
    m_applyPosted = false;
    if (applyQueued(reportSliceMs) || m_applyPosted)
        return;
    // The rest in a later turn, after what the event loop has waiting
    // meanwhile (drawing, input, timers).
    m_applyPosted = true;
    QMetaObject::invokeMethod(this, &Device::applyReports, Qt::QueuedConnection);
}

bool Device::applyQueued(qint64 budgetMs)
{
    // Entered again from within (a value's listener): the outer call goes
    // on where it stands.
    if (m_applying)
        return true;
    if (m_reports.isEmpty())
        return true;
    m_applying = true;
    emit applyingReports(true);
    QElapsedTimer slice;
    slice.start();
    while (!m_reports.isEmpty()) {
        // Looked at between values, not during one: at 7 ms of 8 another value still starts, and a
        // slow one overruns the slice. A message cut here resumes at its cursors in the next turn.
        if (budgetMs >= 0 && slice.elapsed() >= budgetMs) {
            m_applying = false;
            emit applyingReports(false);
            return false;
        }
        const PendingReport &head = m_reports.head();
        if (head.action) {
            // Taken off first: it may receive more reports.
            const PendingReport step = m_reports.dequeue();
            runStep(step.action, step.serial, step.batch.changes);
            continue;
        }
        if (applyNextValue(head)) {
            m_reports.dequeue();
            m_nextWord = 0;
            m_nextText = 0;
        }
    }
    // Every later report comes after these changes were answered.
    for (auto it = m_changes.begin(); it != m_changes.end();) {
        if (!m_reportedStamp.isOlderThan(it->batch, it->key))
            it = m_changes.erase(it);
        else
            ++it;
    }
    m_endedPending = false;
    // Cleared before the signal, so that a listener of the turn's end can start applying again.
    m_applying = false;
    emit applyingReports(false);
    return true;
}
