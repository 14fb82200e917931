/*
 * Expands the speaker's status, user and meter tables from compact block definitions and turns
 * their rows into parameter objects. The builders run once, on the first request for a table;
 * createParameters then walks the finished tables and fills the inherited lists. A row's position
 * becomes its parameter's id, so inserting, removing or reordering a row in a builder shifts the
 * ids of the rows after it. Ranges and defaults travel as raw 32-bit words, whose meaning the
 * row's format decides.
 */
#include "SkerryParameterModel.h"

#include "MeterParameter.h"
#include "OrvEnums.h"
#include "OrvTypes.h"
#include "Parameter.h"

#include <QQmlEngine>

#include <cstring>

namespace {

// Copies the bit pattern instead of converting the value, so 1.0f becomes 0x3F800000 and not 1;
// memcpy does this without breaking the aliasing rules.
quint32 floatBits(float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Equal to 0.0f when compared as a float, but a different word from floatBits(0), which is 0.
constexpr quint32 kNegativeZero = 0x80000000u;

using Row = Nylespeaker1_parameter_descriptor;

struct Address {
    qint32 channel = 0, channelInstance = 0, section = 0, sectionInstance = 0, qualifier = 0, qualifierInstance = 0;
};

Row row(const Address& a, qint32 code, quint16 format, quint32 min, quint32 max, quint32 def)
{
    return Row { a.channel, a.channelInstance, a.section, a.sectionInstance, a.qualifier, a.qualifierInstance,
                 code, -1, -1, format, min, max, def };
}

Row boolRow(const Address& a, qint32 code, quint32 def)
{
    return row(a, code, TOLVAN_FORMAT_BOOL, 0, 1, def);
}

// Negative bounds are stored in two's complement: -360 becomes 0xFFFFFE98 and has to be read back
// as signed.
Row intRow(const Address& a, qint32 code, qint32 min, qint32 max, qint32 def)
{
    return row(a, code, TOLVAN_FORMAT_INT, quint32(min), quint32(max), quint32(def));
}

Row floatRow(const Address& a, qint32 code, float min, float max, float def)
{
    return row(a, code, TOLVAN_FORMAT_FLOAT, floatBits(min), floatBits(max), floatBits(def));
}

// Parameter codes of the speaker.
enum Code {
    ENABLE = 78, FADER = 79, TYPE = 80, FREQUENCY = 81, ROUTING = 82, FUNCGENPOST = 83, MUTE = 84, GAIN = 85,
    Q = 86, TIME = 87, INVERT = 88, THRESHOLD = 89, ATTACK = 90, RELEASE = 91, RATIO = 92, KNEE = 93,
};

// Eight bands of a parametric equaliser: type, gain, frequency and Q each.
void appendBands(QVector<Row>& table, Address a)
{
    // The address came by value, so the caller's copy stays without a qualifier. Band instances
    // count from 1, and the eight bands add 32 rows.
    a.qualifier = 1;
    for (int band = 0; band < 8; ++band) {
        a.qualifierInstance = band + 1;
        table << intRow(a, TYPE, 0, 14, 2) << floatRow(a, GAIN, -15, 15, 0) << floatRow(a, FREQUENCY, 20, 20000, 1000)
              << floatRow(a, Q, 0.5f, 16, 2);
    }
}

QVector<Row> buildStatusTable()
{
    const Address none;
    QVector<Row> t;
    t << boolRow(none, 0, 0);
    // From row 1 on the codes run without a gap, so row r holds code r + 46: code 69 is row 23,
    // and the last code, 77, is row 31.
    t << intRow(none, 47, -360, 360, 0);
    t << floatRow(none, 48, 0, 100, 0) << floatRow(none, 49, 0, 100, 0);
    t << boolRow(none, 50, 0) << boolRow(none, 51, 0);
    t << intRow(none, 52, 0, 3, 0);
    t << boolRow(none, 53, 0);
    t << intRow(none, 54, 1, 5, 1) << intRow(none, 55, 0, 3, 0) << intRow(none, 56, 0, 9, 0);
    // Current, voltage and impedance of the four amplifier channels.
    for (int code = 57; code <= 68; ++code)
        t << floatRow(none, code, -1000, 1000, -1);
    for (int code = 69; code <= 72; ++code)
        t << intRow(none, code, 1, 4, 1);
    t << boolRow(none, 73, 0);
    t << row(none, 74, TOLVAN_FORMAT_UINT, 0, 100, 0) << row(none, 75, TOLVAN_FORMAT_UINT, 0, 100, 0);
    t << row(none, 76, TOLVAN_FORMAT_UINT, 0, 0xFFFFFFFFu, 0) << row(none, 77, TOLVAN_FORMAT_UINT, 0, 0xFFFFFFFFu, 0);
    return t;
}

QVector<Row> buildUserTable()
{
    QVector<Row> t;
    t << boolRow(Address(), 0, 0);

    Address input;
    input.channel = 1;
    input.channelInstance = 1;
    t << intRow(input, ROUTING, 0, 16000, 1000) << boolRow(input, FUNCGENPOST, 1);
    Address funcgen = input;
    funcgen.section = 1;
    funcgen.sectionInstance = 1;
    t << boolRow(funcgen, ENABLE, 1) << floatRow(funcgen, FADER, -60, 0, -40) << intRow(funcgen, TYPE, 0, 2, 2)
      << floatRow(funcgen, FREQUENCY, 20, 20000, 1000);

    // Both strips share one layout, but the invert row exists on channel 2 alone: it takes 38 rows
    // (7 to 44) and channel 3 takes 37 (45 to 81), which leaves the limiter rows 82 to 88.
    for (int channel : { 2, 3 }) {
        Address strip;
        strip.channel = channel;
        strip.channelInstance = 1;
        // The faders default to negative zero, as the box keeps them.
        t << row(strip, FADER, TOLVAN_FORMAT_FLOAT, floatBits(-120), floatBits(10), kNegativeZero)
          << boolRow(strip, MUTE, 0);
        if (channel == 2)
            t << boolRow(strip, INVERT, 0);
        Address peq = strip;
        peq.section = 2;
        peq.sectionInstance = 1;
        t << boolRow(peq, ENABLE, 1);
        appendBands(t, peq);
        Address delay = strip;
        delay.section = 3;
        delay.sectionInstance = 1;
        t << boolRow(delay, ENABLE, 1) << floatRow(delay, TIME, 0, 150, 0);
    }

    Address limiter;
    limiter.channel = 3;
    limiter.channelInstance = 1;
    limiter.section = 4;
    limiter.sectionInstance = 1;
    t << boolRow(limiter, ENABLE, 1) << floatRow(limiter, GAIN, 0, 20, 0) << floatRow(limiter, THRESHOLD, -80, 0, 0)
      << floatRow(limiter, ATTACK, 0.1f, 300, 0.1f) << floatRow(limiter, RELEASE, 50, 3000, 250)
      << floatRow(limiter, RATIO, 1, 101, 2) << intRow(limiter, KNEE, 0, 1, 1);
    return t;
}

QVector<int> buildMeterTypes()
{
    QVector<int> types(36, OrvEnums::METERTYPE_NORMAL);
    // Gain reduction of the soft limiters and the limiters.
    for (int id : { 4, 8, 11, 15, 18, 22, 25 })
        types[id] = OrvEnums::METERTYPE_COMP_GR;
    return types;
}

// Codes outside 0 to last become -1: with last 13, 13 stays 13 and 14 gives -1.
int kindInRange(qint32 code, int last)
{
    return code >= 0 && code <= last ? int(code) : -1;
}

} // namespace

const QVector<Nylespeaker1_parameter_descriptor>& gNylespeaker1StatusParameterTable()
{
    // A function-local static is built at the first call and lives to the end of the process, so
    // createParameters may keep the table's address.
    static const QVector<Row> table = buildStatusTable();
    return table;
}

const QVector<Nylespeaker1_parameter_descriptor>& gNylespeaker1UserParameterTable()
{
    static const QVector<Row> table = buildUserTable();
    return table;
}

const QVector<int>& g_Nylespeaker1MeterTypeTable()
{
    static const QVector<int> table = buildMeterTypes();
    return table;
}

SkerryParameterModel::SkerryParameterModel(QObject* parent)
    : SkerryDeviceParameterModel(parent)
{
    // The call is virtual, but in a constructor it runs this class's version; an override further
    // down would not be reached from here.
    createParameters();
}

int SkerryParameterModel::parameterTypeFrom(int code)
{
    return kindInRange(code, 128);
}

Parameter* SkerryParameterModel::createParameter(int row, NYLE_target target, const Nylespeaker1_parameter_descriptor& d)
{
    auto* parameter = new Parameter(this, unsigned(row), TOLVAN_format(d.format), int(target), kindInRange(d.channel, 13),
                                    ushort(d.channelInstance & 0xFFFF), kindInRange(d.section, 13),
                                    ushort(d.sectionInstance & 0xFFFF), kindInRange(d.qualifier, 2),
                                    ushort(d.qualifierInstance & 0xFFFF), parameterTypeFrom(d.parameter),
                                    unsigned(d.linkedRow), d.min, d.max, d.defaultValue, false);
    // The accessors hand this pointer to QML; without the explicit mark the engine could take
    // ownership and collect an object the list still points to.
    QQmlEngine::setObjectOwnership(parameter, QQmlEngine::CppOwnership);
    return parameter;
}

void SkerryParameterModel::createParameters()
{
    const struct {
        QList<Parameter*>* list;
        const QVector<Row>* table;
        NYLE_target target;
    } tables[] = {
        { &m_statusParameters, &gNylespeaker1StatusParameterTable(), NYLE_TARGET_STATUS },
        { &m_userParameters, &gNylespeaker1UserParameterTable(), NYLE_TARGET_USER },
    };
    for (const auto& t : tables) {
        t.list->clear();
        for (int r = 0; r < t.table->size(); ++r) {
            Parameter* parameter = createParameter(r, t.target, t.table->at(r));
            t.list->append(parameter);
            // Signal to signal: an edit made in QML to a status or user parameter comes out of the
            // model itself, so a listener needs one connection.
            connect(parameter, &Parameter::valueChangedFromQml, this,
                    &SkerryDeviceParameterModel::parameterValueChangedFromQml);
        }
    }
    m_meterParameters.clear();
    const QVector<int>& types = g_Nylespeaker1MeterTypeTable();
    // The position is the meter's id, as with the rows above; meters get no edit connection.
    for (int id = 0; id < types.size(); ++id)
        m_meterParameters.append(new MeterParameter(this, NYLE_TARGET_METER, id, types.at(id)));
}
