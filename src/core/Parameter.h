#pragma once

#include <QAtomicInteger>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariant>

#include "OrvTypes.h"
#include "ParameterDescriptor.h"
#include "ParameterEnums.h"

class Parameter;

// Asked by a Parameter before it takes a change made by this program
// (setValue, setValueFromQml), never for the mixer's own reports nor for a
// local value: a parameter whose value refers to the mixer's show asks its
// mixer here, whoever writes it. A refusal leaves the value as it was and
// sends nothing; the gate says why.
class ParameterWriteGate
{
public:
    [[nodiscard]] virtual bool admitsWrite(const Parameter& parameter, const QVariant& value) = 0;

protected:
    ~ParameterWriteGate() = default;
};

// One addressable value of a mixer: its address (target, pid and the seven
// table keys), its format and bounds, and its value with the previous value
// and the echo (the value last exchanged with the mixer). What the Parameters
// of one table row share (format, kinds, bounds, default) sits in one shared
// ParameterDescriptor; the object keeps its instances, pids and values.
//
// Three kinds of writer meet here: changes that must reach the mixer
// (setValue, setValueFromQml), local bookkeeping that must not be sent
// (setLocalValue), and the mixer's own reports (externalBytesReceived,
// externalValueReceived). The setter code travels with every change so that
// listeners can tell who made it. Every writer refuses a value that cannot
// be the parameter's, whoever gives it: NaN, which no bound clamps, and a
// value of the wrong type (text for a number, a number for a text); the
// value stays and nothing is sent. A parameter given a write gate
// (setWriteGate) asks it before a change of the first kind, after those
// checks.
//
// Threads: the object lives on the GUI thread and every setter runs there,
// and so does everything that reads it. A change to send leaves it as a
// value: the connection's outbox, on this thread, takes the address and the
// raw word or text when valueReadyToBeSent is emitted, and hands the
// connection values only. syncedBytes() and syncedText() are a copy of the
// value refreshed on every change and safe to read from any thread; the
// address fields and bounds never change after construction (the descriptor
// is immutable and outlives every Parameter).
class Parameter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant value READ getValue WRITE setValueFromQml NOTIFY valueChanged)
    Q_PROPERTY(QVariant min READ getMin CONSTANT)
    Q_PROPERTY(QVariant max READ getMax CONSTANT)
    Q_PROPERTY(QVariant defaultValue READ getDefaultValue CONSTANT)

public:
    // One Parameter of a row; descriptor must not be null. The value starts
    // at the row's default.
    Parameter(QObject* parent, const ParameterDescriptor* descriptor, unsigned pid,
              unsigned short channelInstance, unsigned short effectInstance,
              unsigned short qualifierInstance, unsigned linkedPid);
    // The same, the row given by its values (ParameterDescriptor::shared).
    Parameter(QObject* parent, unsigned pid, TOLVAN_format format, int target, int channel,
              unsigned short channelInstance, int effect, unsigned short effectInstance,
              int qualifier, unsigned short qualifierInstance, int parameter, unsigned linkedPid,
              unsigned rawMin, unsigned rawMax, unsigned rawDefault, bool isFx);
    ~Parameter() override;

    const ParameterDescriptor* descriptor() const { return m_descriptor; }
    int getTarget() const { return m_descriptor->target(); }
    Q_INVOKABLE TOLVAN_format getFormat() const { return m_descriptor->format(); }
    Q_INVOKABLE int getChannel() const { return m_descriptor->channel(); }
    Q_INVOKABLE int getEffect() const { return m_descriptor->effect(); }
    Q_INVOKABLE int getQualifier() const { return m_descriptor->qualifier(); }
    Q_INVOKABLE int getParameter() const { return m_descriptor->parameter(); }
    Q_INVOKABLE int getChannelInstance() const { return int(m_channelInstance); }
    int getEffectInstance() const { return int(m_effectInstance); }
    int getQualifierInstance() const { return int(m_qualifierInstance); }
    int getPid() const { return int(m_pid); }
    // The stereo partner's pid; -1 when the table holds the all-ones word.
    int getLinkedPid() const { return int(m_linkedPid); }

    QVariant getMin() const { return m_descriptor->min(); }
    QVariant getMax() const { return m_descriptor->max(); }
    QVariant getValue() const { return m_value; }
    QVariant getPreviousValue() const { return m_previousValue; }
    QVariant getDefaultValue() const { return m_descriptor->defaultValue(); }
    QVariant getEcho() const { return m_echo; }

    Q_INVOKABLE bool isBool() const { return getFormat() == TOLVAN_FORMAT_BOOL; }
    // Only float parameters take a typed number in the readout's text field.
    Q_INVOKABLE bool isTextFieldEditable() const { return getFormat() == TOLVAN_FORMAT_FLOAT; }
    Q_INVOKABLE bool getIsFxParameter() const { return m_descriptor->isFx(); }

    // Raw word of the current value, or of the default when useDefault is
    // set. String parameters have no word: logged, 0xFFFFFFFF.
    quint32 getBytes(bool useDefault = false) const;

    // Copies of the raw word and (string parameters) the text of the current
    // value, readable from any thread. The word is always one the parameter
    // held; for a string parameter it is 0xFFFFFFFF.
    quint32 syncedBytes() const;
    QString syncedText() const;

    // Common store step: clamp, previous := value, value := v, echo := value.
    void assignNewValue(const QVariant& value);

    // A change that is sent to the mixer (valueReadyToBeSent).
    virtual void setValue(QVariant value, ParameterEnums::SPECIAL_SETTER setter);
    // The same change, kept local: nothing is sent.
    void setLocalValue(QVariant value, ParameterEnums::SPECIAL_SETTER setter);
    // Writer of the QML property 'value'.
    void setValueFromQml(QVariant value);

    // A typed value reported by the mixer or read from a file. A compare-only
    // report moves the echo alone and answers whether it now differs from
    // the value; a normal report changes the value and answers false.
    bool externalValueReceived(bool compareOnly, QVariant value,
                               ParameterEnums::SPECIAL_SETTER setter);
    // A raw word reported by the mixer; the caller passes the parameter's own
    // format. String and unknown formats are logged and refused (false).
    bool externalBytesReceived(bool compareOnly, TOLVAN_format format, quint32 raw,
                               ParameterEnums::SPECIAL_SETTER setter);

    // Typed value of a raw word in a numeric format; invalid for others.
    static QVariant valueFromBytes(int format, quint32 raw);

    // Set once by the mixer object that owns the parameter, before any
    // writer reaches it; the gate outlives the parameter.
    void setWriteGate(ParameterWriteGate* gate) { m_writeGate = gate; }

signals:
    void valueChanged();
    void valueChangedFromQml(Parameter* parameter);
    void valueChangedByObject(ParameterEnums::SPECIAL_SETTER setter);
    void valueReadyToBeSent();

protected:
    // Unchanged test shared by the setters: the argument and the echo both
    // equal the current value.
    bool isUnchanged(const QVariant& value) const;
    // The setters' type and range test before the clamp: true (and logged)
    // for NaN and for a value of another type than the format's.
    bool refuses(const QVariant& value) const;
    // The value bounded by minimum and maximum; strings pass unchanged.
    QVariant clamped(const QVariant& value) const;
    // previous := value, value := v; neither clamps nor touches the echo.
    void replaceValue(const QVariant& value);

private:
    void refreshSyncedCopy();
    // The write gate's answer; true without a gate.
    bool admitted(const QVariant& value);

    const ParameterDescriptor* const m_descriptor;
    const quint32 m_pid;
    const quint32 m_linkedPid;
    const quint16 m_channelInstance;
    const quint16 m_effectInstance;
    const quint16 m_qualifierInstance;
    QAtomicInteger<quint32> m_syncedBytes;
    QVariant m_value;
    QVariant m_previousValue;
    QVariant m_echo;
    ParameterWriteGate* m_writeGate = nullptr;

    mutable QMutex m_syncedTextLock;
    QString m_syncedText;
};

// The same parameters, to hear and read only: what a list handed out read
// only holds.
inline QList<const Parameter*> readOnlyParameters(const QList<Parameter*>& list)
{
    return QList<const Parameter*>(list.cbegin(), list.cend());
}
