#pragma once

#include <QMetaType>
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
    // Reports only: the device had answered every batch of changes numbered
    // up to this (or they counted no more) when the report arrived; a change
    // in a later batch reaches the device after the report was sent.
    quint64 changesUpTo = 0;

    bool isEmpty() const { return words.isEmpty() && texts.isEmpty(); }
};

Q_DECLARE_METATYPE(ParameterBatch)
