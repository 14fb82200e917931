#pragma once

#include "BonjourRecord.h"
#include "DeviceHeldValues.h"
#include "DeviceNames.h"
#include "ParameterBatch.h"
#include "TolvanEnums.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QString>
#include <QVariant>

#include <functional>

class DeviceOutbox;

// Base of every controlled device, mixer or speaker: its brand, the service
// record it was found under and whether a connection to it is up. The
// concrete device supplies its identity and applies the device's reports.
class Device : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TolvanEnums::TOLVAN_brand brand READ brand NOTIFY brandChanged)
    Q_PROPERTY(QString brandName READ brandName NOTIFY brandNameChanged)
    Q_PROPERTY(bool online READ isOnline NOTIFY onlineChanged)

public:
    explicit Device(TolvanEnums::TOLVAN_brand brand, QObject *parent = nullptr);
    // The brand follows the record's name; a null record gives an empty one.
    explicit Device(const BonjourRecord *record, QObject *parent = nullptr);
    ~Device() override;

signals:
    void brandChanged();
    void brandNameChanged();
    void recordChanged();
    void onlineChanged();
    // A turn of applying pending reports begins (true) or ends (false):
    // what each value would redo (a layout built from many values) can be
    // done once at the turn's end.
    void applyingReports(bool applying);

public slots:
    TolvanEnums::TOLVAN_brand brand() const;
    QString brandName() const;
    // The device's own record; callers read and modify it in place.
    BonjourRecord *record();
    QString getIPAddress() const;
    void updateRecord(const BonjourRecord *record);
    void updateRecordName(const QString &model, const QString &user);

    virtual QString modelName() const = 0;
    virtual QString image() const = 0;
    virtual QString name() const = 0;

    bool isOnline() const;
    // Offline at once; what the ended connection reported and is not yet
    // applied still lands a slice at a time, in its order, and whatever of
    // it is left lands whole before a new connection begins.
    void setOnline(bool online);

    // Entry points of the device's reports.
    virtual void update_meter(int meterId, const QVariant &level) = 0;
    virtual void update_parameter(bool compareOnly, int target, int unused, int pid, uint raw) = 0;
    virtual void update_string_parameter(bool compareOnly, int target, int labelId, const QString &text) = 0;
    // The values of one message of the device, each applied as above in
    // the order the message carried them, after every message received
    // before. A state dump arrives faster than its values can be applied,
    // so they are applied a slice at a time, each turn of the event loop
    // taking at most reportSliceMs: the window keeps drawing and answering
    // meanwhile.
    void update_parameters(const ParameterBatch &batch);

public:
    // Reports received and not yet applied.
    bool hasPendingReports() const { return !m_reports.isEmpty(); }
    // Applies every pending report now, whatever the time it takes: before
    // the device's state is read whole or its connection is gone.
    void applyPendingReports();
    // A change of parameter made here, on its way to the device in the
    // batch of changes numbered batch; key names it on the wire
    // (ChangeStamp::keyOf). One rule decides whether it is newer than a
    // value the device reports: each report carries where the changes stood
    // when it arrived (ParameterBatch::changes). A change in a later batch,
    // or one still queued, or written and not yet answered, reaches the
    // device after the report was sent, so the report's value for it is
    // older and is skipped, and the change stays. A change the device
    // refuses for good, or one whose request is dropped with its
    // connection, counts as answered and blocks no later report. While the
    // device sends its whole state, the changes queued before the state was
    // asked for count as answered only as the device answers them; those
    // made since come after the dump, however late its values arrive.
    // Changes that went with an earlier connection count no more.
    void noteLocalChange(const QObject *parameter, quint64 batch, quint64 key);
    // The changes taken and not yet handed to the connection go now (the
    // device is about to be parted from it, or the program quits). Called
    // on the device's thread; elsewhere nothing is done.
    void flushChanges();
    // The pairing with the connection joined now (none while offline).
    DeviceOutbox *outbox() const { return m_outbox; }
    // Runs action once every report received before it has been applied:
    // at once when none is pending. Every step that reads or replaces the
    // device's state on the device's word goes this way, so what the device
    // sent is applied in the order it came. Changes the action makes follow
    // from the device and win nothing over its later reports.
    void afterReports(std::function<void()> action);
    // As above, for a step that applies the device's own word as its
    // reports do (a recall the device made), stamped as a report when it
    // arrived: while it runs, changedHereSinceReport tells which values the
    // user changed since, and those stay.
    void afterReports(std::function<void()> action, const ChangeStamp &stamp);
    // While a report's value (or a stamped step) is applied: true when
    // the change of parameter made here is newer than the report (see
    // noteLocalChange), and the value is to be skipped.
    bool changedHereSinceReport(const QObject *parameter) const;
    // As afterReports with held's stamp, for a step that keeps what the
    // device holds (a snapshot it stored): while it runs, heldWord and
    // heldText give the device's own value of each parameter the user
    // changed since (changedHereSinceReport), which the device has not
    // taken yet.
    void afterReportsHolding(std::function<void()> action, const DeviceHeldValues &held);
    // While such a step runs: the raw word (text) the device holds of
    // parameter when it holds another than the user's change made here
    // since; false otherwise, and then the parameter's own value is the
    // device's.
    bool heldWord(const QObject *parameter, quint32 *word) const;
    bool heldText(const QObject *parameter, QString *text) const;
    // A snapshot recall the device made, as its values are applied here:
    // beginRecall, then each value the device took from it (a safed one
    // it kept is not), whether the user's change since stays or not, by key
    // (ChangeStamp::keyOf). What the device holds of a key its connection
    // last saw before the recall (ParameterBatch::recalledSince,
    // DeviceHeldValues::recalledSince) is the value noted here.
    void beginRecall();
    void noteRecalled(quint64 key, quint32 word);
    void noteRecalled(quint64 key, const QString &text);

    static constexpr int reportSliceMs = 8;

private:
    // What was received and waits: a message's values, numbered in the
    // order received, or a step that follows them (numbered and stamped
    // in batch.changes when it stands for a report).
    struct PendingReport {
        ParameterBatch batch;
        std::function<void()> action;
        quint64 serial = 0;
    };

    // Applies pending reports for at most one slice, then leaves the rest to
    // a later turn of the event loop.
    void applyReports();
    // Applies pending reports until none is left (true) or budgetMs has
    // passed (false; no limit when negative).
    bool applyQueued(qint64 budgetMs);
    // Applies what an ended connection left pending, before a new one.
    void landEndedReports();
    // Runs a step of afterReports; what it changes is not the user's. A
    // numbered step is applied as that report.
    void runStep(const std::function<void()> &action, quint64 serial = 0, const ChangeStamp &stamp = {});
    // Applies the next value of the report at the head; true once it has
    // none left.
    bool applyNextValue(const PendingReport &report);

    TolvanEnums::TOLVAN_brand m_brand = TolvanEnums::TOLVAN_BRAND_GENERIC;
    BonjourRecord m_record;
    bool m_online = false;
    QQueue<PendingReport> m_reports;
    // The next word and text of the report at the head.
    int m_nextWord = 0;
    int m_nextText = 0;
    bool m_applyPosted = false;
    bool m_applying = false;
    // Reports of a connection that has ended are still pending.
    bool m_endedPending = false;
    // Reports received so far, and the number of the one whose value is
    // being applied (0: none).
    quint64 m_received = 0;
    quint64 m_applyingReport = 0;
    // The stamp of the report whose value is being applied, and of the last
    // report applied.
    ChangeStamp m_applyingStamp;
    ChangeStamp m_reportedStamp;
    // A queued step (afterReports) is running.
    bool m_inStep = false;
    // What the device held as the step running now arrived
    // (afterReportsHolding); null outside such a step.
    const DeviceHeldValues *m_held = nullptr;
    // The key of parameter's change made here that the device has not
    // taken, while a step of afterReportsHolding runs; 0 for none.
    quint64 untakenKey(const QObject *parameter) const;
    // The values the device took from its last recall, by key.
    QHash<quint64, quint32> m_recalledWords;
    QHash<quint64, QString> m_recalledTexts;
    // The parameters changed here, each with the batch its last change went
    // in and its key; those the last report had caught up with are dropped
    // once no report waits.
    struct LocalChange {
        quint64 batch = 0;
        quint64 key = 0;
    };
    QHash<const QObject *, LocalChange> m_changes;
    // Where the changes made here go out while a connection is joined.
    DeviceOutbox *m_outbox = nullptr;
    friend class DeviceOutbox;
};

// The one pairing of a device with the connection its changes go out on,
// made on the device's thread while the two are joined (the protocol's
// ParameterOutbox). The device holds it, so what hands its changes over
// (a switch away, the quit) reaches it through the device; the newest
// pairing made is the device's.
class DeviceOutbox
{
public:
    explicit DeviceOutbox(Device *device);
    virtual ~DeviceOutbox();
    DeviceOutbox(const DeviceOutbox &) = delete;
    DeviceOutbox &operator=(const DeviceOutbox &) = delete;

    // Hands the changes taken so far over to the connection now.
    virtual void flush() = 0;
    // The connection's side it hands them to, compared only.
    virtual const QObject *sendsTo() const = 0;

protected:
    const QPointer<Device> pairedDevice;
};
