#pragma once

#include <QAtomicInteger>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariant>

#include "OrvTypes.h"
#include "ParameterEnums.h"

// One addressable value of a mixer: its address (target, pid and the seven
// table keys), its format and bounds, and its value with the previous value
// and the echo (the value last exchanged with the mixer).
//
// Three kinds of writer meet here: changes that must reach the mixer
// (setValue, setValueFromQml), local bookkeeping that must not be sent
// (setLocalValue), and the mixer's own reports (externalBytesReceived,
// externalValueReceived). The setter code travels with every change so that
// listeners can tell who made it.
//
// Threads: the object lives on the GUI thread and every setter runs there,
// and so does everything that reads it. A change to send leaves it as a
// value: the connection's outbox, on this thread, takes the address and the
// raw word or text when valueReadyToBeSent is emitted, and hands the
// connection values only. syncedBytes() and syncedText() are a copy of the
// value refreshed on every change and safe to read from any thread; the
// address fields and bounds never change after construction.
class Parameter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant value READ getValue WRITE setValueFromQml NOTIFY valueChanged)
    Q_PROPERTY(QVariant min READ getMin NOTIFY minChanged)
    Q_PROPERTY(QVariant max READ getMax NOTIFY maxChanged)
    Q_PROPERTY(QVariant defaultValue READ getDefaultValue NOTIFY defaultValueChanged)

public:
    // The raw words are read by the format: float bits, signed, unsigned or
    // non-zero-is-true; a string parameter starts with empty texts whatever
    // the words, and an unknown format reads them as signed.
    Parameter(QObject* parent, unsigned pid, TOLVAN_format format, int target, int channel,
              unsigned short channelInstance, int effect, unsigned short effectInstance,
              int qualifier, unsigned short qualifierInstance, int parameter, unsigned linkedPid,
              unsigned rawMin, unsigned rawMax, unsigned rawDefault, bool isFx);
    ~Parameter() override;

    int getTarget() const { return m_target; }
    Q_INVOKABLE TOLVAN_format getFormat() const { return m_format; }
    Q_INVOKABLE int getChannel() const { return m_channel; }
    Q_INVOKABLE int getEffect() const { return m_effect; }
    Q_INVOKABLE int getQualifier() const { return m_qualifier; }
    Q_INVOKABLE int getParameter() const { return m_parameter; }
    Q_INVOKABLE int getChannelInstance() const { return int(m_channelInstance); }
    int getEffectInstance() const { return int(m_effectInstance); }
    int getQualifierInstance() const { return int(m_qualifierInstance); }
    int getPid() const { return int(m_pid); }
    // The stereo partner's pid; -1 when the table holds the all-ones word.
    int getLinkedPid() const { return int(m_linkedPid); }

    QVariant getMin() const { return m_min; }
    QVariant getMax() const { return m_max; }
    QVariant getValue() const { return m_value; }
    QVariant getPreviousValue() const { return m_previousValue; }
    QVariant getDefaultValue() const { return m_defaultValue; }
    QVariant getEcho() const { return m_echo; }

    Q_INVOKABLE bool isBool() const { return m_format == TOLVAN_FORMAT_BOOL; }
    // Only float parameters take a typed number in the readout's text field.
    Q_INVOKABLE bool isTextFieldEditable() const { return m_format == TOLVAN_FORMAT_FLOAT; }
    Q_INVOKABLE bool getIsFxParameter() const { return m_isFx; }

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

signals:
    void valueChanged();
    void valueChangedFromQml(Parameter* parameter);
    void valueChangedByObject(ParameterEnums::SPECIAL_SETTER setter);
    // Change signals of the fixed bounds; never emitted.
    void minChanged();
    void maxChanged();
    void defaultValueChanged();
    void valueReadyToBeSent();

protected:
    // Unchanged test shared by the setters: the argument and the echo both
    // equal the current value.
    bool isUnchanged(const QVariant& value) const;
    // The value bounded by minimum and maximum; strings pass unchanged.
    QVariant clamped(const QVariant& value) const;
    // previous := value, value := v; neither clamps nor touches the echo.
    void replaceValue(const QVariant& value);

private:
    void refreshSyncedCopy();

    const int m_target;
    const TOLVAN_format m_format;
    const int m_channel;
    const int m_effect;
    const int m_qualifier;
    const int m_parameter;
    const quint32 m_channelInstance;
    const quint32 m_effectInstance;
    const quint32 m_qualifierInstance;
    const quint32 m_pid;
    const quint32 m_linkedPid;
    QVariant m_min;
    QVariant m_max;
    QVariant m_defaultValue;
    QVariant m_value;
    QVariant m_previousValue;
    QVariant m_echo;
    const bool m_isFx;

    QAtomicInteger<quint32> m_syncedBytes;
    mutable QMutex m_syncedTextLock;
    QString m_syncedText;
};
