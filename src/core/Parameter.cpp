/*
 * Keeps one typed value and converts it between QVariant, the 32-bit raw word and a copy that
 * other threads can read. A write that passes the checks is clamped, stored and copied, and then
 * announced by signals; only setValue also asks for it to be sent. Reports from the mixer arrive
 * as words or typed values, and a compare-only report leaves the value alone and moves the echo.
 * Because an ordinary store sets the echo to the value, a difference between the two means that
 * the mixer last reported something else.
 */
#include "Parameter.h"
#include "LogCategories.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QtDebug>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Copying the bytes reinterprets the word without breaking the aliasing rules a pointer cast
// would: 0x3F800000 becomes 1.0f. A numeric conversion would give 1065353216 instead.
float floatFromBits(quint32 raw)
{
    float f;
    std::memcpy(&f, &raw, sizeof f);
    return f;
}

quint32 bitsFromFloat(float f)
{
    quint32 raw;
    std::memcpy(&raw, &f, sizeof raw);
    return raw;
}

// Bool counts as an integer, so a truth value passes fitsFormat for numeric formats and compares
// as 0 or 1. The cast to int lets the switch use QMetaType ids that QVariant::Type does not name.
bool isIntegral(const QVariant& v)
{
    switch (int(v.type())) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isUnsignedIntegral(const QVariant& v)
{
    switch (int(v.type())) {
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// Numeric ordering of two values: -1, 0 or 1. Integers compare exactly
// (signed against unsigned included); anything else as double.
int numericOrder(const QVariant& a, const QVariant& b)
{
    if (isIntegral(a) && isIntegral(b)) {
        const bool aU = isUnsignedIntegral(a);
        const bool bU = isUnsignedIntegral(b);
        if (aU && bU) {
            const qulonglong x = a.toULongLong(), y = b.toULongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        if (!aU && !bU) {
            const qlonglong x = a.toLongLong(), y = b.toLongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        // With mixed signedness, a negative signed operand must be settled before the cast, which
        // would turn -1 into 18446744073709551615 and reverse the order.
        if (aU) {
            const qlonglong y = b.toLongLong();
            if (y < 0)
                return 1;
            const qulonglong x = a.toULongLong();
            return x < qulonglong(y) ? -1 : (x > qulonglong(y) ? 1 : 0);
        }
        const qlonglong x = a.toLongLong();
        if (x < 0)
            return -1;
        const qulonglong y = b.toULongLong();
        return qulonglong(x) < y ? -1 : (qulonglong(x) > y ? 1 : 0);
    }
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
}

// QVariant's integer conversion (nearest integer for fractions), saturated
// at the type's limits so that an out-of-range number does not wrap.
template <typename T>
QVariant integerFrom(const QVariant& v)
{
    if (!isIntegral(v)) {
        const double d = v.toDouble();
        if (std::isnan(d))
            return QVariant(T(0));
        // The limits are tested while the number is still a double, because narrowing an
        // out-of-range result would wrap. For uint, -3.2 gives 0 and 4294967296.0 gives
        // 4294967295.
        if (d <= double(std::numeric_limits<T>::min()))
            return QVariant(std::numeric_limits<T>::min());
        if (d >= double(std::numeric_limits<T>::max()))
            return QVariant(std::numeric_limits<T>::max());
        // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
        return QVariant(T(std::llround(d)));
    }
    if (isUnsignedIntegral(v)) {
        const qulonglong u = v.toULongLong();
        if (u > qulonglong(std::numeric_limits<T>::max()))
            return QVariant(std::numeric_limits<T>::max());
        return QVariant(T(u));
    }
    const qlonglong s = v.toLongLong();
    if (s < qlonglong(std::numeric_limits<T>::min()))
        return QVariant(std::numeric_limits<T>::min());
    // The sign test comes first because the cast would make a valid -5 look like
    // 18446744073709551611 and saturate it to the maximum.
    if (s > 0 && qulonglong(s) > qulonglong(std::numeric_limits<T>::max()))
        return QVariant(std::numeric_limits<T>::max());
    return QVariant(T(s));
}

// Whether v can be a value of format: text for a string parameter, a
// number (or a truth value) for the others. NaN is out of every range: it
// orders neither above nor below a bound, so the clamp would let it pass.
bool fitsFormat(int format, const QVariant& v)
{
    if (format == TOLVAN_FORMAT_STRING)
        return v.userType() == QMetaType::QString;
    if (isIntegral(v))
        return true;
    if (v.userType() == QMetaType::Double || v.userType() == QMetaType::Float)
        return !std::isnan(v.toDouble());
    return false;
}

void logUnknownFormat(int format)
{
    qCWarning(lcCore, "ERROR:  Unrecognized parameter format (%d)!", format);
}

// Raw word of a typed value, or false for formats that have none.
bool bytesOf(int format, const QVariant& v, quint32* raw)
{
    // When the format has no word, *raw keeps what the caller put there; refreshSyncedCopy relies
    // on that.
    switch (format) {
    case TOLVAN_FORMAT_FLOAT:
        *raw = bitsFromFloat(v.toFloat());
        return true;
    case TOLVAN_FORMAT_INT:
        *raw = quint32(v.toInt());
        return true;
    case TOLVAN_FORMAT_UINT:
        *raw = v.toUInt();
        return true;
    case TOLVAN_FORMAT_BOOL:
        *raw = v.toBool() ? 1u : 0u;
        return true;
    default:
        return false;
    }
}

} // namespace

// Parameters are the first core objects any program creates, so their
// object file carries the start-up registration of the core meta-types.
Q_COREAPP_STARTUP_FUNCTION(registerOrvMetaTypes)

Parameter::Parameter(QObject* parent, const ParameterDescriptor* descriptor, unsigned pid,
                     unsigned short channelInstance, unsigned short effectInstance,
                     unsigned short qualifierInstance, unsigned linkedPid)
    : QObject(parent),
      m_descriptor(descriptor),
      m_pid(pid),
      m_linkedPid(linkedPid),
      m_channelInstance(channelInstance),
      m_effectInstance(effectInstance),
      m_qualifierInstance(qualifierInstance),
      m_value(descriptor->defaultValue()),
      m_previousValue(m_value),
      m_echo(m_value)
{
    // The initialiser list leaves the synced copy alone, so without this call other threads would
    // not see the default until the first change.
    refreshSyncedCopy();
}

Parameter::Parameter(QObject* parent, unsigned pid, TOLVAN_format format, int target, int channel,
                     unsigned short channelInstance, int effect, unsigned short effectInstance,
                     int qualifier, unsigned short qualifierInstance, int parameter,
                     unsigned linkedPid, unsigned rawMin, unsigned rawMax, unsigned rawDefault,
                     bool isFx)
    : Parameter(parent,
                ParameterDescriptor::shared({format, target, channel, effect, qualifier, parameter, rawMin,
                                             rawMax, rawDefault, isFx}),
                pid, channelInstance, effectInstance, qualifierInstance, linkedPid)
{
}

Parameter::~Parameter() = default;

// The format decides how the same word reads: 0xFFFFFFFF is -1 as INT, 4294967295 as UINT and true
// as BOOL. The invalid QVariant for other formats is what externalBytesReceived tests for.
QVariant Parameter::valueFromBytes(int format, quint32 raw)
{
    switch (format) {
    case TOLVAN_FORMAT_FLOAT:
        return QVariant(floatFromBits(raw));
    case TOLVAN_FORMAT_INT:
        return QVariant(int(raw));
    case TOLVAN_FORMAT_UINT:
        return QVariant(uint(raw));
    case TOLVAN_FORMAT_BOOL:
        return QVariant(raw != 0);
    default:
        return QVariant();
    }
}

quint32 Parameter::getBytes(bool useDefault) const
{
    quint32 raw = 0;
    if (!bytesOf(getFormat(), useDefault ? getDefaultValue() : m_value, &raw)) {
        logUnknownFormat(getFormat());
        // An INT of -1 has this same word, so a caller must look at the format to know whether a
        // word exists.
        return 0xFFFFFFFFu;
    }
    return raw;
}

quint32 Parameter::syncedBytes() const
{
    // The acquire pairs with the release store in refreshSyncedCopy.
    return m_syncedBytes.loadAcquire();
}

QString Parameter::syncedText() const
{
    QMutexLocker lock(&m_syncedTextLock);
    return m_syncedText;
}

// Reads m_value, so it must run after the value is stored; the constructor and replaceValue both
// call it last.
void Parameter::refreshSyncedCopy()
{
    const TOLVAN_format format = getFormat();
    if (format == TOLVAN_FORMAT_STRING) {
        // The text is made before the lock is taken, so a reader in syncedText waits only for the
        // assignment.
        const QString text = m_value.toString();
        {
            QMutexLocker lock(&m_syncedTextLock);
            m_syncedText = text;
        }
        m_syncedBytes.storeRelease(0xFFFFFFFFu);
        return;
    }
    // This preset remains for a format without a word; bytesOf overwrites it for the others.
    quint32 raw = 0xFFFFFFFFu;
    bytesOf(format, m_value, &raw);
    m_syncedBytes.storeRelease(raw);
}

bool Parameter::refuses(const QVariant& value) const
{
    if (fitsFormat(getFormat(), value))
        return false;
    qCWarning(lcCore, "parameter %d of target %d refuses the value %s (%s)", getPid(), getTarget(),
              qPrintable(value.toString()), value.typeName() ? value.typeName() : "no value");
    return true;
}

bool Parameter::isUnchanged(const QVariant& value) const
{
    // The echo must match too. If the value is 5 and a compare-only report moved the echo to 7,
    // setting 5 again is a change, so it is stored and sent and the echo returns to 5.
    return value == m_value && m_echo == m_value;
}

// A value within the bounds keeps the type it came with, while one outside is replaced by the
// bound itself: 12.7 against an integer maximum of 10 gives the integer 10.
QVariant Parameter::clamped(const QVariant& value) const
{
    if (getFormat() == TOLVAN_FORMAT_STRING)
        return value;
    const QVariant& max = m_descriptor->max();
    if (numericOrder(value, max) > 0)
        return max;
    const QVariant& min = m_descriptor->min();
    if (numericOrder(value, min) < 0)
        return min;
    return value;
}

void Parameter::replaceValue(const QVariant& value)
{
    // The old value must be saved before it is overwritten.
    m_previousValue = m_value;
    m_value = value;
    refreshSyncedCopy();
}

// Neither checks the type nor emits signals; the setters do both around it. The echo is taken from
// the stored value, not the argument, so 120 against a maximum of 100 leaves value and echo both
// at 100.
void Parameter::assignNewValue(const QVariant& value)
{
    const QVariant v = clamped(value);
    replaceValue(v);
    m_echo = m_value;
}

bool Parameter::admitted(const QVariant& value)
{
    return !m_writeGate || m_writeGate->admitsWrite(*this, value);
}

void Parameter::setValue(QVariant value, ParameterEnums::SPECIAL_SETTER setter)
{
    // The gate is asked last, so it sees only values that fit the format and would change
    // something.
    if (isUnchanged(value) || refuses(value) || !admitted(value))
        return;
    assignNewValue(value);
    // Emitted after the store because the signal carries no value: a listener reads it from this
    // object.
    emit valueReadyToBeSent();
    emit valueChanged();
    emit valueChangedByObject(setter);
}

// Does not ask the write gate. The echo still follows the value, so a later setValue with the same
// value counts as unchanged and sends nothing.
void Parameter::setLocalValue(QVariant value, ParameterEnums::SPECIAL_SETTER setter)
{
    if (isUnchanged(value) || refuses(value))
        return;
    assignNewValue(value);
    emit valueChanged();
    emit valueChangedByObject(setter);
}

void Parameter::setValueFromQml(QVariant value)
{
    // Refused before the integer conversion, which would turn NaN or text
    // into 0.
    if (isUnchanged(value) || refuses(value))
        return;
    // QML numbers can arrive as doubles, so for integer formats 3.6 becomes 4 here, before
    // setValue clamps it.
    if (getFormat() == TOLVAN_FORMAT_UINT)
        value = integerFrom<uint>(value);
    else if (getFormat() == TOLVAN_FORMAT_INT)
        value = integerFrom<int>(value);
    // A refusal is not an edit: nothing follows it. (setValue asks again;
    // a gate that let the value through lets it through again.)
    if (!isUnchanged(value) && !admitted(value))
        return;
    setValue(value, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
    // Also emitted when rounding leads back to the current value: 3.6 over a stored 4 makes
    // setValue return silently, and this signal comes alone.
    emit valueChangedFromQml(this);
}

bool Parameter::externalValueReceived(bool compareOnly, QVariant value,
                                      ParameterEnums::SPECIAL_SETTER setter)
{
    if (refuses(value))
        return false;
    if (!compareOnly) {
        if (isUnchanged(value))
            return false;
        // valueReadyToBeSent is not emitted on this path, so a report from the mixer is not sent
        // back to it.
        assignNewValue(value);
        emit valueChanged();
        emit valueChangedByObject(setter);
        return false;
    }

    // A repeat of the known echo answers false even while echo and value differ, so a lasting
    // difference is answered with true only when the echo moves.
    if (value == m_echo)
        return false;
    m_previousValue = m_value;
    m_echo = clamped(value);
    // With value and echo at 5, a report of 7 sets the echo to 7 and answers true; a following 5
    // brings the echo back and answers false. The value and its synced copy stay at 5 throughout.
    return !(m_echo == m_value);
}

bool Parameter::externalBytesReceived(bool compareOnly, TOLVAN_format format, quint32 raw,
                                      ParameterEnums::SPECIAL_SETTER setter)
{
    // The word is read in the format passed in, and the result is then checked against the
    // parameter's own format, so float bits that encode NaN are refused there.
    const QVariant value = valueFromBytes(format, raw);
    if (!value.isValid()) {
        logUnknownFormat(format);
        return false;
    }
    return externalValueReceived(compareOnly, value, setter);
}
