#pragma once

#include <QHash>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <QVector>

// Parameter values as they cross between the GUI thread and a connection:
// plain values, never a Parameter, so neither thread reads the other's
// objects. Going out, a batch holds the changes made in one turn of the GUI
// thread's event loop; coming in, the values of one message of the device.

// A numeric value: the raw 32-bit word as it travels on the wire.
struct ParameterWordValue {
    int target = 0;
    int pid = 0;
    quint32 raw = 0;
    // Going out: a switch, whose every change counts (a momentary button's
    // press and release within one send phase are both sent, in order);
    // otherwise the last value handed over stands for the earlier ones.
    bool everyChange = false;
};
Q_DECLARE_TYPEINFO(ParameterWordValue, Q_PRIMITIVE_TYPE);

// A string parameter's text (a label: pid is its label id).
struct ParameterTextValue {
    int target = 0;
    int pid = 0;
    QString text;
};
Q_DECLARE_TYPEINFO(ParameterTextValue, Q_MOVABLE_TYPE);

// Where the changes made here stood when a report of the device arrived:
// every batch numbered up to upTo had been handed to the connection, and of
// their parameters those in unanswered were still queued, held or written
// without the device's answer. A change in a later batch, or of a parameter
// still unanswered, reaches the device after it sent the report: the
// report's value for it is older. A parameter is counted per key (keyOf),
// so one answered change of a send turn counts as answered while the
// turn's other requests still wait.
//
// keyOf is the one packing of a parameter's address in the program: the
// send phase files its changes by it, in the order the device is sent them
// (names, then values, each by target and id).
struct ChangeStamp {
    quint64 upTo = 0;
    // The send phase's own record, shared: each key with the number of
    // reasons it still waits (being held or queued counts one, each request
    // carrying it that is queued or awaited one more). Only the keys matter
    // here.
    QHash<quint64, int> unanswered;

    static quint64 keyOf(int target, int pid, bool text)
    {
        return (text ? (quint64(1) << 63) : 0) | (quint64(quint32(target) & 0x7FFFFFFFu) << 32) | quint32(pid);
    }
    static int targetOf(quint64 key) { return int((key >> 32) & 0x7FFFFFFFu); }
    static quint32 pidOf(quint64 key) { return quint32(key); }
    static bool isText(quint64 key) { return (key >> 63) != 0; }
    // True when the change of key in batch reaches the device after the
    // report stamped so.
    bool isOlderThan(quint64 batch, quint64 key) const { return batch > upTo || unanswered.contains(key); }
};

struct ParameterBatch {
    // Reports only: the device's compare pass (each value moves the echo
    // alone) and the address word's sub flags, as the message carried them.
    bool compareOnly = false;
    int subFlags = 0;
    QVector<ParameterWordValue> words;
    QVector<ParameterTextValue> texts;
    // Changes only: the number of the batch, rising over the program's life
    // in the order the batches are handed over (0: not numbered).
    quint64 serial = 0;
    // Reports only: where the changes made here stood when it arrived.
    ChangeStamp changes;
    // Reports only, of what the device holds (a refused change taken back):
    // the keys whose value the device took from its last snapshot recall
    // since the connection saw them; the value the recall set stands for
    // the one carried (Device::noteRecalled).
    QSet<quint64> recalledSince;

    bool isEmpty() const { return words.isEmpty() && texts.isEmpty(); }
};

Q_DECLARE_METATYPE(ParameterBatch)
