/*
 * Checks which names, value texts and channel lines the readout view model gives for a parameter,
 * and which signals it sends when the shown control, channel, link or effect type changes. init()
 * builds a fresh device before each test, while the device provider is installed once for the run
 * and looks the device up at call time. The table-driven tests build loose parameters from an
 * Address, bring the device into the state that the setup words ask for, and compare string lists
 * exactly. The other tests write to the device's own parameters and watch the view model through
 * signal spies. State has to be in place before the query: a replaced device first, then models,
 * links and flags.
 */
#include <QtTest>

#include <cstring>
#include <memory>

#include "Channel.h"
#include "FxParameterModel.h"
#include "ChannelLinker.h"
#include "ChannelServices.h"
#include "LocaleRuns.h"
#include "MessageCapture.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceFactory.h"
#include "OrvDeviceInfo.h"
#include "OrvDeviceParameterModel.h"
#include "OrvDeviceReadoutViewModel.h"
#include "OrvEnums.h"
#include "Parameter.h"
#include "ReadoutNameTable.h"
#include "TestHome.h"

namespace {

using E = OrvEnums;
using Setter = ParameterEnums::SPECIAL_SETTER;

// The raw 32-bit pattern of a float, which make() needs because it hands the range ends to
// Parameter as quint32 even for float formats. memcpy keeps the bits unchanged, where a cast would
// convert the number: 1.0f gives 0x3F800000, not 1.
quint32 bits(float f)
{
    quint32 raw;
    std::memcpy(&raw, &f, sizeof raw);
    return raw;
}

// An address as the parameter tables give it (instances from 1).
struct Address
{
    // An OrvEnums::OrvChannel value kept as an int; the tests cast it back before they ask the
    // channel model.
    int channel = 0;
    // Counts from 1, while the channel model counts from 0, so the tests subtract 1 on the way.
    // Instance 0 therefore becomes index -1.
    int channelInstance = 0;
    // What Parameter calls the effect. The expected names show the sections in use: 43 reads as
    // EQ, 42 as Compressor, 41 as Gate, 40 as HPF, 48 as LPF and 47 as GEQ.
    int section = 0;
    // The number of the target within the section, counted from 1: section 44 with instance 3
    // reads as "Aux 3 Send".
    int sectionInstance = 0;
    // In the EQ rows this picks the band, and runs against the band number: 2 is Band 4, 3 is Band
    // 3, 4 is Band 2 and 5 is Band 1.
    int qualifier = 0;
    // In the GEQ rows this is the band, from 1 to 31.
    int qualifierInstance = 0;
    int kind = 0;
    // Decides in make() how the range is encoded, and in the view model which kind of value text
    // comes out.
    int format = TOLVAN_FORMAT_FLOAT;
};

// The braces fill Address by position, so the arguments, the initializer and the fields of the
// struct have to keep one order. A swapped pair of ints would still compile.
Address addr(int channel, int channelInstance, int section, int sectionInstance, int qualifier, int qualifierInstance,
             int kind, int format = TOLVAN_FORMAT_FLOAT)
{
    return Address { channel, channelInstance, section, sectionInstance, qualifier, qualifierInstance, kind, format };
}

// Builds a parameter that is not taken from the device's own lists, so a table row can ask for an
// address without depending on the device having it. The owner is the test's QObject, which
// cleanup() destroys before the device.
Parameter *make(QObject *owner, const Address &a, const QVariant &value = QVariant())
{
    const bool isFloat = a.format == TOLVAN_FORMAT_FLOAT;
    // The same span of plus and minus 1,000,000 in two encodings: float bits for float formats,
    // two's complement otherwise, where -1000000 becomes 4293967296. It is wide enough for the
    // values in the tables, such as 12500 Hz or route 1002.
    const quint32 lo = isFloat ? bits(-1.0e6f) : quint32(-1000000);
    const quint32 hi = isFloat ? bits(1.0e6f) : 1000000u;
    // Address holds plain ints, so the format is cast back to its enum and the instances are
    // narrowed to quint16. An instance therefore has to lie between 0 and 65535.
    auto *p = new Parameter(owner, 100000, TOLVAN_format(a.format), 0, a.channel, quint16(a.channelInstance),
                            a.section, quint16(a.sectionInstance), a.qualifier, quint16(a.qualifierInstance), a.kind,
                            0xFFFFFFFFu, lo, hi, isFloat ? bits(0.0f) : 0u, false);
    // An invalid QVariant means that no value was given and leaves the parameter as constructed.
    // QVariant(0) and QVariant(false) are valid and are written.
    if (value.isValid())
        p->setLocalValue(value, Setter::SETTER_DEVICE);
    return p;
}

// Writes a value the way the tests play the mixer's side, so it is no QML edit. QVERIFY leaves
// only this helper when the pointer is null: the failure is recorded, but the calling test goes on
// with its next line.
void setValue(Parameter *p, const QVariant &v)
{
    QVERIFY(p);
    p->setLocalValue(v, Setter::SETTER_DEVICE);
}

} // namespace

// Lets an Address travel as a test data column and come back through QFETCH. It stands outside the
// unnamed namespace because the macro specializes a Qt template, which has to happen at global
// scope.
Q_DECLARE_METATYPE(Address)

class TestReadoutViewModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;
    // Replaced by init() before each test and once more by useMatrixModel(). Pointers to its view
    // model, channels or parameters do not survive either call.
    std::unique_ptr<OrvDevice> device;
    // Passed to make() as the owner of the loose parameters, so that a test need not delete them.
    std::unique_ptr<QObject> owner;

    // This and the two accessors below ask the device on each call instead of caching, because
    // useMatrixModel() swaps the device in the middle of a test.
    OrvDeviceReadoutViewModel *readout() const { return device->readoutViewModel(); }
    OrvDeviceChannelModel *channels() const { return device->channelModel(); }
    // Counts from 0, so input(2) is the channel that the readout calls "Ch 3".
    Channel *input(int i) const { return channels()->input(i); }

    // Only the first-generation model 5 has matrices.
    void useMatrixModel()
    {
        // The device from init() is destroyed here, so this has to run before a test fetches
        // channels or parameters. The temperature that init() sets is not set again on the new
        // device.
        device.reset(OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_MODEL_CALDER,
                                                                            QStringLiteral("Matrices")));
        QVERIFY(device && readout());
    }

    // Links a pair through the link parameter of its left channel, as a report from the mixer
    // would. The index counts from 0 and has to be that of the left side: 2 links channels 3 and
    // 4.
    void link(OrvEnums::OrvChannel kind, int left)
    {
        Channel *c = channels()->getChannel(kind, left, Channel::ALWAYS_LINKED_NO);
        QVERIFY(c && c->linkParameter());
        setValue(c->linkParameter(), true);
        QVERIFY(c->isLinked());
    }

    // The parameter of a snapshot or global list with this address.
    Parameter *find(int channel, int channelInstance, int section, int sectionInstance, int kind) const
    {
        OrvDeviceParameterModel *model = device->parameterModel();
        for (const QList<Parameter *> &list : { model->snapshotParameterList(), model->globalParameterList() }) {
            for (Parameter *p : list) {
                if (p && p->getChannel() == channel && p->getChannelInstance() == channelInstance
                    && p->getEffect() == section && p->getEffectInstance() == sectionInstance
                    && p->getParameter() == kind)
                    return p;
            }
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        home.reset(new TestHome);
        QVERIFY(home->isValid());
        // Makes the pointer type known to Qt's meta-type system under this exact name before a spy
        // or a property read may need to look it up.
        qRegisterMetaType<Channel *>("Channel*");
        // The lambda reads the member at call time, so a new device in init() or useMatrixModel()
        // needs no new provider. Between tests it returns null.
        ChannelServices::setCurrentDeviceProvider([this] { return device.get(); });
    }

    void init()
    {
        device.reset(OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_MODEL_HOLLINS,
                                                                            QStringLiteral("Readout")));
        // The device is tested first because readout() dereferences it.
        QVERIFY(device && readout());
        owner.reset(new QObject);
        // The distance row in values_data() rests on this temperature: 10 m in 29.2 ms is a speed
        // of sound between 342 and 343 m/s, which fits air at 20 °C.
        setValue(device->parameterModel()->temperature(), 20.0f);
    }

    void cleanup()
    {
        // The loose parameters go first, while the device whose readout may have shown them still
        // exists.
        owner.reset();
        device.reset();
    }

    void cleanupTestCase()
    {
        // The provider captured this test object, so it is taken out before the object is
        // destroyed.
        ChannelServices::setCurrentDeviceProvider(nullptr);
    }

    // The rule table, pinned by its size and a few of its rows.
    void nameTableShape()
    {
        const QVector<ReadoutNameTable::Row> &rows = ReadoutNameTable::rows();
        // An exact count, so a row added to or dropped from the table fails here until the numbers
        // below are brought into line with it.
        QCOMPARE(rows.size(), 87);
        QMap<int, int> perKind;
        for (const ReadoutNameTable::Row &row : rows) {
            // A row can serve several kinds and is counted once under each of them, so the counts
            // per kind need not add up to the number of rows.
            for (int kind : row.kinds)
                ++perKind[kind];
        }
        QCOMPARE(perKind.size(), 34);
        QCOMPARE(perKind.value(E::ORVPARAMETER_FREQ), 9);
        QCOMPARE(perKind.value(E::ORVPARAMETER_ASSIGN), 8);
        QCOMPARE(perKind.value(E::ORVPARAMETER_GAIN), 8);
        QCOMPARE(perKind.value(E::ORVPARAMETER_PAN), 7);
        QCOMPARE(perKind.value(E::ORVPARAMETER_ROUTINGB), 1);
        int silent = 0;
        // Counts the rows that have no entries, which are rules without any text.
        for (const ReadoutNameTable::Row &row : rows)
            silent += row.entries.isEmpty() ? 1 : 0;
        QCOMPARE(silent, 7);
        // Row 0 and the last row.
        QCOMPARE(rows.first().kinds, QVector<int> { E::ORVPARAMETER_SOLO });
        QCOMPARE(rows.last().kinds, QVector<int> { E::ORVPARAMETER_USELRPAN });
        // Bands count from 1. 17 and 18 sit on either side of the step from Hz to kHz, 1 and 31
        // are the ends of the range, and 0 lies outside it and gives an empty text.
        const QStringList bands { ReadoutNameTable::geqBandLabel(1), ReadoutNameTable::geqBandLabel(17),
                                  ReadoutNameTable::geqBandLabel(18), ReadoutNameTable::geqBandLabel(31) };
        QCOMPARE(bands, (QStringList { "20 Hz", "800 Hz", "1 kHz", "20 kHz" }));
        QCOMPARE(ReadoutNameTable::geqBandLabel(0), QString());
    }

    // Rows for names(): an address, the state to set up, and the lines expected. An empty list
    // means that the parameter gets no name at all, which differs from a list holding an empty
    // line.
    void names_data()
    {
        QTest::addColumn<Address>("address");
        QTest::addColumn<QString>("setup"); // words: vintage, linked, auxlinked, matrixlinked, radio, touch
        QTest::addColumn<QStringList>("expected");

        const int in = E::ORVCHANNEL_INPUT;
        const int fmtString = TOLVAN_FORMAT_STRING;
        // A string parameter gets no name, although its kind is a known one.
        QTest::newRow("string") << addr(in, 1, 0, 0, 0, 0, E::ORVPARAMETER_NAME, fmtString) << "" << QStringList();
        QTest::newRow("solo") << addr(in, 1, 0, 0, 0, 0, 4) << "" << QStringList { "Solo" };
        QTest::newRow("fader") << addr(in, 1, 0, 0, 0, 0, 6) << "" << QStringList { "Fader" };
        // With the EQ model at 1, the first line carries the band's name and the second the bare
        // kind. In the modern rows below the first line is plain "EQ" and the band moves to the
        // second line as a number.
        QTest::newRow("vintage EQ high gain") << addr(in, 1, 43, 0, 2, 0, 117) << "vintage"
                                              << QStringList { "EQ High", "Gain" };
        QTest::newRow("vintage EQ low-mid gain") << addr(in, 1, 43, 0, 4, 0, 117) << "vintage"
                                                 << QStringList { "EQ Mid", "Gain" };
        QTest::newRow("vintage EQ high-mid gain") << addr(in, 1, 43, 0, 3, 0, 117) << "vintage"
                                                  << QStringList { "EQ ", "Gain" };
        QTest::newRow("modern EQ high gain") << addr(in, 1, 43, 0, 2, 0, 117) << ""
                                             << QStringList { "EQ", "Band 4 Gain" };
        // With the EQ graph held the kind drops out of the second line, since the values then show
        // the band's gain and frequency together, as eqBandPair() checks.
        QTest::newRow("modern EQ high gain touched") << addr(in, 1, 43, 0, 2, 0, 117) << "touch"
                                                     << QStringList { "EQ", "Band 4" };
        QTest::newRow("modern EQ low freq") << addr(in, 1, 43, 0, 5, 0, 17) << ""
                                            << QStringList { "EQ", "Band 1 Frequency" };
        // The vintage model shortens the name to one line; the modern one adds the kind.
        QTest::newRow("vintage HPF freq") << addr(in, 1, 40, 0, 0, 0, 17) << "vintage" << QStringList { "HPF" };
        QTest::newRow("modern HPF freq") << addr(in, 1, 40, 0, 0, 0, 17) << ""
                                         << QStringList { "HPF", "Frequency" };
        // The same section and kind as in the next row, but on a vintage input channel it stays
        // silent, while channel 0 reads "Frequency".
        QTest::newRow("vintage other freq") << addr(in, 1, 7, 0, 0, 0, 17) << "vintage" << QStringList();
        QTest::newRow("plain freq") << addr(0, 0, 7, 0, 0, 0, 17) << "" << QStringList { "Frequency" };
        QTest::newRow("aux 3 send") << addr(in, 1, 44, 3, 0, 0, 6) << "" << QStringList { "Aux 3 Send" };
        // Once the auxes are linked, both sides name the pair: 3 and 4 each read "Aux 3-4".
        // Unlinked, the send has its own number only.
        QTest::newRow("aux 3-4 send") << addr(in, 1, 44, 3, 0, 0, 6) << "auxlinked"
                                      << QStringList { "Aux 3-4 Send" };
        QTest::newRow("aux 4 of 3-4 send") << addr(in, 1, 44, 4, 0, 0, 6) << "auxlinked"
                                           << QStringList { "Aux 3-4 Send" };
        // A send's pan names the pair whether or not the auxes are linked. What turns "Pan" into
        // "Balance" is the link of the sending channel, as the "linked" row shows.
        QTest::newRow("aux 3 pan") << addr(in, 1, 44, 3, 0, 0, 135) << "" << QStringList { "Aux 3-4 Pan" };
        QTest::newRow("aux 3 pan, auxes linked") << addr(in, 1, 44, 3, 0, 0, 135) << "auxlinked"
                                                 << QStringList { "Aux 3-4 Pan" };
        QTest::newRow("aux 3 balance") << addr(in, 1, 44, 3, 0, 0, 135) << "linked"
                                       << QStringList { "Aux 3-4 Balance" };
        QTest::newRow("matrix 2 send") << addr(in, 1, 4, 2, 0, 0, 6) << "" << QStringList { "Matrix 2 Send" };
        // Instance 2 is the right side, so the pair has to be rounded down to start at 1. This row
        // runs on the other device model, which has matrices.
        QTest::newRow("matrix 1-2 send") << addr(in, 1, 4, 2, 0, 0, 6) << "matrixlinked"
                                         << QStringList { "Matrix 1-2 Send" };
        QTest::newRow("matrix L send") << addr(in, 1, 49, 1, 0, 0, 6) << "" << QStringList { "Matrix 1 Send" };
        QTest::newRow("fx 2 send") << addr(in, 1, 45, 2, 0, 0, 6) << "" << QStringList { "FX 2 Send" };
        QTest::newRow("pan") << addr(in, 1, 0, 0, 0, 0, 135) << "" << QStringList { "Pan" };
        QTest::newRow("pan linked") << addr(in, 1, 0, 0, 0, 0, 135) << "linked" << QStringList { "Balance" };
        // Section 41 has no pan name while the channel is unlinked, but reads "Balance" once it is
        // linked. A matrix send in section 4 keeps "Pan" even then.
        QTest::newRow("pan other section") << addr(in, 1, 41, 0, 0, 0, 135) << "" << QStringList();
        QTest::newRow("pan other section linked") << addr(in, 1, 41, 0, 0, 0, 135) << "linked"
                                                  << QStringList { "Balance" };
        QTest::newRow("matrix pan linked") << addr(in, 1, 4, 2, 0, 0, 135) << "linked"
                                           << QStringList { "Matrix 1-2 Pan" };
        QTest::newRow("matrix R pan") << addr(in, 1, 50, 3, 0, 0, 135) << "" << QStringList { "Matrix 3-4 Pan" };
        // View groups are lettered, so instance 3 becomes C; mute groups and auxes keep their
        // number.
        QTest::newRow("view group C") << addr(in, 1, 26, 3, 0, 0, 9) << ""
                                      << QStringList { "View Group C", "Assign" };
        QTest::newRow("aux 5 assign") << addr(in, 1, 2, 5, 0, 0, 9) << "" << QStringList { "Aux 5", "Assign" };
        QTest::newRow("mute group assign") << addr(in, 1, 6, 2, 0, 0, 9) << ""
                                           << QStringList { "Mute Group 2", "Assign" };
        QTest::newRow("assign elsewhere") << addr(in, 1, 41, 0, 0, 0, 9) << "" << QStringList();
        // The band's frequency comes from the qualifier instance: band 3 is 31.5 Hz and band 31 is
        // 20 kHz. 0 and 32 lie just outside the range and leave "GEQ" without a second line.
        QTest::newRow("GEQ band 3") << addr(E::ORVCHANNEL_AUX, 1, 47, 0, 1, 3, 117) << ""
                                    << QStringList { "GEQ", "31.5 Hz Gain" };
        QTest::newRow("GEQ band 31") << addr(E::ORVCHANNEL_AUX, 1, 47, 0, 1, 31, 117) << ""
                                     << QStringList { "GEQ", "20 kHz Gain" };
        QTest::newRow("GEQ band 0") << addr(E::ORVCHANNEL_AUX, 1, 47, 0, 1, 0, 117) << "" << QStringList { "GEQ" };
        QTest::newRow("GEQ band 32") << addr(E::ORVCHANNEL_AUX, 1, 47, 0, 1, 32, 117) << "" << QStringList { "GEQ" };
        QTest::newRow("mic pre gain") << addr(in, 3, 39, 0, 0, 0, 117) << "" << QStringList { "Mic Pre Gain" };
        // With the radio button flag set, the band is named by a word instead of a number.
        QTest::newRow("Q radio") << addr(in, 1, 41, 0, 2, 0, 133) << "radio" << QStringList { "EQ", "Mid Q" };
        QTest::newRow("Q band 2") << addr(in, 1, 43, 0, 4, 0, 133) << "" << QStringList { "EQ", "Band 2 Q" };
        // The kind alone is not enough for a name: release has one in the gate section but none in
        // the EQ section.
        QTest::newRow("release elsewhere") << addr(in, 1, 43, 0, 0, 0, 127) << "" << QStringList();
        QTest::newRow("gate release") << addr(in, 1, 41, 0, 0, 0, 127) << "" << QStringList { "Gate", "Release" };
        QTest::newRow("comp threshold") << addr(in, 1, 42, 0, 0, 0, 125) << ""
                                        << QStringList { "Compressor", "Threshold" };
        QTest::newRow("HPF slope") << addr(in, 1, 40, 0, 0, 0, 123) << "" << QStringList { "HPF", " Slope" };
        QTest::newRow("LPF slope") << addr(in, 1, 48, 0, 0, 0, 123) << "" << QStringList { "LPF", " Slope" };
        // On this channel kind the instance decides the side, 1 for L and 2 for R; an input's trim
        // has no side.
        QTest::newRow("return 1 trim") << addr(E::ORVCHANNEL_IPADIN, 1, 0, 0, 0, 0, 119) << ""
                                       << QStringList { "L Trim" };
        QTest::newRow("return 2 trim") << addr(E::ORVCHANNEL_IPADIN, 2, 0, 0, 0, 0, 119) << ""
                                       << QStringList { "R Trim" };
        QTest::newRow("input trim") << addr(in, 1, 0, 0, 0, 0, 119) << "" << QStringList { "Trim" };
        QTest::newRow("HPF enable") << addr(in, 1, 40, 0, 0, 0, 8) << "" << QStringList { "HPF", "Enable" };
        QTest::newRow("routing B") << addr(in, 1, 0, 0, 0, 0, 113) << "" << QStringList { "Routing" };
        QTest::newRow("delay distance") << addr(E::ORVCHANNEL_AUX, 1, 5, 0, 0, 0, 13) << ""
                                        << QStringList { "Alignment", "Delay" };
        QTest::newRow("aux mute") << addr(in, 1, 44, 2, 0, 0, 134) << "" << QStringList { "Aux 2 Mute" };
        QTest::newRow("fx send mute") << addr(in, 1, 45, 4, 0, 0, 134) << "" << QStringList { "FX Send 4 Mute" };
        QTest::newRow("EQ band type") << addr(in, 1, 43, 0, 3, 0, 132) << "" << QStringList { "EQ", "Band 3 Type" };
        // A kind that no rule covers gives an empty list, not a fallback text.
        QTest::newRow("kind without rule") << addr(in, 1, 0, 0, 0, 0, 141) << "" << QStringList();
    }
    void names()
    {
        QFETCH(Address, address);
        QFETCH(QString, setup);
        QFETCH(QStringList, expected);
        // Skipping empty parts turns an empty setup into an empty list. The lookups below compare
        // whole words, so "matrixlinked" does not also count as "linked".
        const QStringList words = setup.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Has to come first: it replaces the device from which the channel and the view model
        // below are fetched.
        if (words.contains("matrixlinked"))
            useMatrixModel();
        Parameter *p = make(owner.get(), address);
        Channel *channel = channels()->getChannel(OrvEnums::OrvChannel(address.channel), address.channelInstance - 1,
                                                  Channel::ALWAYS_LINKED_NO);
        if (words.contains("vintage"))
            setValue(channel->eqModelParameter(), 1);
        // Clearing the lowest bit of the index finds the left side of the pair: instance 4 has
        // index 3, which becomes 2, the left channel of 3-4.
        if (words.contains("linked"))
            link(OrvEnums::OrvChannel(address.channel), (address.channelInstance - 1) & ~1);
        if (words.contains("auxlinked"))
            link(E::ORVCHANNEL_AUX, 2);
        if (words.contains("matrixlinked"))
            link(E::ORVCHANNEL_MATRIX, 0);
        // Both flags are written for each row, false included, and before the query, because the
        // view model reads them as state and not as arguments.
        readout()->setIsRadioButtonPress(words.contains("radio"));
        readout()->setIsEqGraphTouch(words.contains("touch"));
        // The name is asked for directly; the parameter is not made the shown one, so this covers
        // the rules without the signals.
        QCOMPARE(readout()->parameterNameForParameter(p), expected);
    }

    // Rows for values(). Many come in pairs on either side of a threshold, so a shifted limit or a
    // changed comparison shows up as one failing row.
    void values_data()
    {
        QTest::addColumn<Address>("address");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("setup"); // words: valueOnly, radio, vintage, gatevintage, compvintage
        QTest::addColumn<QStringList>("expected");

        const int in = E::ORVCHANNEL_INPUT;
        const Address fader = addr(in, 1, 0, 0, 0, 0, 6);
        const Address freq = addr(in, 1, 40, 0, 0, 0, 17);
        const Address pan = addr(in, 1, 0, 0, 0, 0, 135);
        const Address ratio = addr(in, 1, 42, 0, 0, 0, 130);
        const Address gateAttack = addr(in, 1, 41, 0, 0, 0, 126);
        // -120 dB is the bottom of the fader and reads "off"; 0.1 dB above it the number appears.
        // With value only, the number is given even at the bottom.
        QTest::newRow("fader -120") << fader << QVariant(-120.0f) << "" << QStringList { "off" };
        QTest::newRow("fader -119.9") << fader << QVariant(-119.9f) << "" << QStringList { "-119.9 dB" };
        QTest::newRow("fader -120 value only") << fader << QVariant(-120.0f) << "valueOnly"
                                               << QStringList { "-120.0 " };
        // Three ranges: one decimal below 100 Hz, none from 100 Hz, and kHz with two decimals from
        // 1000 Hz. The range goes by the value itself, so 999.4 stays in Hz as 999. Value only
        // stays in Hz throughout, so 12500 is not scaled.
        QTest::newRow("freq 99.5") << freq << QVariant(99.5f) << "" << QStringList { "99.5 Hz" };
        QTest::newRow("freq 100") << freq << QVariant(100.0f) << "" << QStringList { "100 Hz" };
        QTest::newRow("freq 999.4") << freq << QVariant(999.4f) << "" << QStringList { "999 Hz" };
        QTest::newRow("freq 1000") << freq << QVariant(1000.0f) << "" << QStringList { "1.00 kHz" };
        QTest::newRow("freq 12500") << freq << QVariant(12500.0f) << "" << QStringList { "12.50 kHz" };
        QTest::newRow("freq 12500 value only") << freq << QVariant(12500.0f) << "valueOnly" << QStringList { "12500" };
        QTest::newRow("freq 440 value only") << freq << QVariant(440.0f) << "valueOnly" << QStringList { "440 " };
        // The position is scaled by 100 and the sign becomes a side: -0.25 reads "25 L". Value
        // only keeps the sign instead of the letter, and exactly 0 has a word of its own.
        QTest::newRow("pan -0.25") << pan << QVariant(-0.25f) << "" << QStringList { "25 L" };
        QTest::newRow("pan 0.5") << pan << QVariant(0.5f) << "" << QStringList { "50 R" };
        QTest::newRow("pan 0") << pan << QVariant(0.0f) << "" << QStringList { "center" };
        QTest::newRow("pan -0.25 value only") << pan << QVariant(-0.25f) << "valueOnly" << QStringList { "-25" };
        // 100 is still written as a number, and 101 reads as infinite. Value only gives the plain
        // number there too.
        QTest::newRow("ratio 4") << ratio << QVariant(4.0f) << "" << QStringList { "4.0:1" };
        QTest::newRow("ratio 100") << ratio << QVariant(100.0f) << "" << QStringList { "100.0:1" };
        QTest::newRow("ratio 101") << ratio << QVariant(101.0f) << "" << QStringList { "inf:1" };
        QTest::newRow("ratio 101 value only") << ratio << QVariant(101.0f) << "valueOnly" << QStringList { "101.0" };
        // For radio buttons the ratio moves up to the next step on offer: 4.5 reads 8:1 and 13
        // reads 20:1, while 2 and 12 match a step and stay.
        QTest::newRow("ratio radio 2") << ratio << QVariant(2.0f) << "radio" << QStringList { "2:1" };
        QTest::newRow("ratio radio 4.5") << ratio << QVariant(4.5f) << "radio" << QStringList { "8:1" };
        QTest::newRow("ratio radio 12") << ratio << QVariant(12.0f) << "radio" << QStringList { "12:1" };
        QTest::newRow("ratio radio 13") << ratio << QVariant(13.0f) << "radio" << QStringList { "20:1" };
        // One value gives three texts: metres, feet (10 × 3.28 = 32.8) and the time sound needs
        // for the distance at the temperature set in init().
        QTest::newRow("distance 10 m at 20 C") << addr(E::ORVCHANNEL_AUX, 1, 5, 0, 0, 0, 13) << QVariant(10.0f) << ""
                                              << QStringList { "10.0 m", "32.8 ft", "29.2 ms" };
        // Both scales are shown: 25 × 9 / 5 + 32 = 77.
        QTest::newRow("temperature 25") << addr(0, 0, 0, 0, 0, 0, 19) << QVariant(25.0f) << ""
                                        << QStringList { QString::fromUtf8("25.0 °C"), QString::fromUtf8("77.0 °F") };
        // On the vintage gate model a word replaces the milliseconds. 50 already belongs to
        // "Medium", 49.9 is still "Fast", and 300 is "Slow".
        QTest::newRow("vintage gate attack 49.9") << gateAttack << QVariant(49.9f) << "gatevintage"
                                                  << QStringList { "Fast" };
        QTest::newRow("vintage gate attack 50") << gateAttack << QVariant(50.0f) << "gatevintage"
                                                << QStringList { "Medium" };
        QTest::newRow("vintage gate attack 300") << gateAttack << QVariant(300.0f) << "gatevintage"
                                                 << QStringList { "Slow" };
        // Modern times drop their decimal from 100 ms on.
        QTest::newRow("modern attack 99.9") << gateAttack << QVariant(99.9f) << "" << QStringList { "99.9 ms" };
        QTest::newRow("modern attack 100") << gateAttack << QVariant(100.0f) << "" << QStringList { "100 ms" };
        QTest::newRow("vintage comp release 999") << addr(in, 1, 42, 0, 0, 0, 127) << QVariant(999.0f)
                                                  << "compvintage" << QStringList { "Medium" };
        // The gate's model has no say over the compressor: the same release value that reads
        // "Medium" on a vintage compressor stays in milliseconds here.
        QTest::newRow("gate model: comp release stays ms")
            << addr(in, 1, 42, 0, 0, 0, 127) << QVariant(999.0f) << "gatevintage" << QStringList { "999 ms" };
        QTest::newRow("hold") << addr(in, 1, 41, 0, 0, 0, 129) << QVariant(12.0f) << "" << QStringList { "12.0 ms" };
        QTest::newRow("gain") << addr(in, 1, 39, 0, 0, 0, 117) << QVariant(-3.5f) << "" << QStringList { "-3.5 dB" };
        // The vintage EQ turns Q into a word. The switch lies somewhere above 0.7 and no higher
        // than 1.0; these rows do not pin it closer.
        QTest::newRow("Q vintage wide") << addr(in, 1, 43, 0, 3, 0, 133) << QVariant(0.7f) << "vintage"
                                        << QStringList { "Wide" };
        QTest::newRow("Q vintage narrow") << addr(in, 1, 43, 0, 3, 0, 133) << QVariant(1.0f) << "vintage"
                                          << QStringList { "Narrow" };
        QTest::newRow("Q modern") << addr(in, 1, 43, 0, 3, 0, 133) << QVariant(0.7f) << "" << QStringList { "0.7" };
        // A float kind without a format of its own is written with one decimal and no unit.
        QTest::newRow("other float") << addr(0, 0, 0, 0, 0, 0, 142) << QVariant(2.24f) << "" << QStringList { "2.2" };

        const int i = TOLVAN_FORMAT_INT;
        // Integer kinds are looked up as named choices. A number without a name gives an empty
        // list, not the number itself; 12 still has a name and 13 has none.
        QTest::newRow("EQ type 13") << addr(in, 1, 43, 0, 3, 0, 132, i) << QVariant(13) << "" << QStringList();
        QTest::newRow("EQ type 8") << addr(in, 1, 43, 0, 3, 0, 132, i) << QVariant(8) << ""
                                   << QStringList { "band pass" };
        QTest::newRow("EQ type 12") << addr(in, 1, 43, 0, 3, 0, 132, i) << QVariant(12) << ""
                                    << QStringList { "high shelf" };
        // The same kind as the EQ type, but section 5 reads it from another set of names, where 1
        // is known and 5 is not.
        QTest::newRow("delay type 1") << addr(0, 0, 5, 0, 0, 0, 132, i) << QVariant(1) << ""
                                      << QStringList { "Tape Echo" };
        QTest::newRow("delay type 5") << addr(0, 0, 5, 0, 0, 0, 132, i) << QVariant(5) << "" << QStringList();
        QTest::newRow("send source 3") << addr(in, 1, 0, 0, 0, 0, 139, i) << QVariant(3) << "" << QStringList();
        QTest::newRow("send source 2") << addr(in, 1, 0, 0, 0, 0, 139, i) << QVariant(2) << ""
                                       << QStringList { "pre dsp" };
        QTest::newRow("knee 7") << addr(in, 1, 42, 0, 0, 0, 131, i) << QVariant(7) << "" << QStringList { "hard" };
        QTest::newRow("knee 0") << addr(in, 1, 42, 0, 0, 0, 131, i) << QVariant(0) << "" << QStringList { "soft" };
        // The value written is the choice, 1, and not the 12 of its label.
        QTest::newRow("slope 12") << addr(in, 1, 40, 0, 0, 0, 123, i) << QVariant(1) << ""
                                  << QStringList { "12db/oct" };
        QTest::newRow("slope 4") << addr(in, 1, 48, 0, 0, 0, 123, i) << QVariant(4) << "" << QStringList();
        QTest::newRow("model vintage") << addr(in, 1, 41, 0, 0, 0, 124, i) << QVariant(1) << ""
                                       << QStringList { "vintage" };
        QTest::newRow("oscillator 1 kHz") << addr(0, 0, 7, 0, 0, 0, 16, i) << QVariant(3) << ""
                                          << QStringList { "1 kHz" };
        QTest::newRow("int without rule") << addr(in, 1, 0, 0, 0, 0, 141, i) << QVariant(3) << "" << QStringList();
        // Unsigned and string formats have no value text, even where the kind, here the fader's,
        // has one as a float.
        QTest::newRow("uint") << addr(in, 1, 0, 0, 0, 0, 6, TOLVAN_FORMAT_UINT) << QVariant(3u) << ""
                              << QStringList();
        QTest::newRow("string") << addr(in, 1, 0, 0, 0, 0, 23, TOLVAN_FORMAT_STRING) << QVariant("x") << ""
                                << QStringList();
        QTest::newRow("bool on") << addr(in, 1, 0, 0, 0, 0, 134, TOLVAN_FORMAT_BOOL) << QVariant(true) << ""
                                 << QStringList { "on" };
        QTest::newRow("bool off") << addr(in, 1, 0, 0, 0, 0, 4, TOLVAN_FORMAT_BOOL) << QVariant(false) << ""
                                  << QStringList { "off" };
        // Of the switches tested here, this kind reads as A or B, with true as A, where the two
        // rows above read on or off.
        QTest::newRow("A/B select") << addr(in, 1, 0, 0, 0, 0, 114, TOLVAN_FORMAT_BOOL) << QVariant(true) << ""
                                    << QStringList { "A" };
        QTest::newRow("A/B select B") << addr(in, 1, 0, 0, 0, 0, 114, TOLVAN_FORMAT_BOOL) << QVariant(false) << ""
                                      << QStringList { "B" };
    }
    void values()
    {
        QFETCH(Address, address);
        QFETCH(QVariant, value);
        QFETCH(QString, setup);
        QFETCH(QStringList, expected);
        Parameter *p = make(owner.get(), address, value);
        const QStringList words = setup.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The rows that set a vintage model use instance 1, so the first input is the channel
        // whose models count.
        Channel *channel = input(0);
        if (words.contains("vintage"))
            setValue(channel->eqModelParameter(), 1);
        if (words.contains("gatevintage"))
            setValue(channel->gateModelParameter(), 1);
        if (words.contains("compvintage"))
            setValue(channel->compModelParameter(), 1);
        readout()->setIsRadioButtonPress(words.contains("radio"));
        // Value only is an argument of the call, unlike the radio flag, which is state of the view
        // model.
        QCOMPARE(readout()->parameterValueForParameter(p, words.contains("valueOnly")), expected);
    }

    void routingUsesTheRouteNames()
    {
        Parameter *p = make(owner.get(), addr(E::ORVCHANNEL_INPUT, 1, 0, 0, 0, 0, 112, TOLVAN_FORMAT_INT), 1002);
        // The expected text comes from the device's own route names, so renaming a route does not
        // break this test. The check for an empty name keeps the comparison from passing on
        // nothing.
        const QString name = OrvDeviceInfo::singleton()->stringForRoute(OrvEnums::TOLVAN_routingsrc(1002),
                                                                        device->model());
        QVERIFY(!name.isEmpty());
        QCOMPARE(readout()->parameterValueForParameter(p, false), QStringList { name });
    }

    // While the EQ graph is held a band's parameters read as gain and frequency.
    void eqBandPair()
    {
        // The channel's EQ accessors count bands from 0: index 3 is Band 4, addressed by qualifier
        // 2, and index 0 is Band 1, addressed by qualifier 5.
        Channel *ch = input(0);
        setValue(ch->eqGainParameter(3), 3.0f);
        setValue(ch->eqFrequencyParameter(3), 2500.0f);
        setValue(ch->eqGainParameter(0), -1.5f);
        setValue(ch->eqFrequencyParameter(0), 80.0f);
        readout()->setIsEqGraphTouch(true);
        Parameter *highQ = make(owner.get(), addr(E::ORVCHANNEL_INPUT, 1, 43, 0, 2, 0, 133), 1.0f);
        // The parameter asked about is the Q, at 1.0, yet the answer holds the gain and frequency
        // set on the channel for the same band.
        QCOMPARE(readout()->parameterValueForParameter(highQ, false), (QStringList { "3.0 dB", "2.50 kHz" }));
        Parameter *lowType = make(owner.get(), addr(E::ORVCHANNEL_INPUT, 1, 43, 0, 5, 0, 132, TOLVAN_FORMAT_INT), 2);
        QCOMPARE(readout()->parameterValueForParameter(lowType, false), (QStringList { "-1.5 dB", "80.0 Hz" }));
        // Value only makes no difference to the pair; the units stay.
        QCOMPARE(readout()->parameterValueForParameter(lowType, true), (QStringList { "-1.5 dB", "80.0 Hz" }));
        // A control's own readout keeps its own value.
        QCOMPARE(readout()->ownValueForParameter(highQ, false), QStringList { "1.0" });
        QCOMPARE(readout()->ownValueForParameter(ch->eqFrequencyParameter(0), false), QStringList { "80.0 Hz" });
        QCOMPARE(readout()->ownValueForParameter(lowType, false), QStringList { "bell" });

        // Created just before the call that should warn. Qualifier 0 names no EQ band, so with the
        // graph held there is no pair to show: the list is empty and a warning is logged. With the
        // graph released the same switch reads "on" again.
        MessageCapture capture;
        Parameter *enable = make(owner.get(), addr(E::ORVCHANNEL_INPUT, 1, 43, 0, 0, 0, 8, TOLVAN_FORMAT_BOOL), true);
        QCOMPARE(readout()->parameterValueForParameter(enable, false), QStringList());
        QVERIFY(capture.contains(QStringLiteral("** warning: unrecognized parameter qualifier value")));
        readout()->setIsEqGraphTouch(false);
        QCOMPARE(readout()->parameterValueForParameter(enable, false), QStringList { "on" });
    }

    // A QML write of a snapshot parameter shows it; the mixer's report,
    // a local copy or an unchanged write do not.
    void followsQmlEditsOnly()
    {
        Parameter *fader = input(2)->faderParameter();
        QVERIFY(fader);
        // Three ways for a value to arrive other than from QML, each with a new number so that it
        // is a real change. The readout still has no parameter afterwards.
        fader->externalValueReceived(false, -10.0f, Setter::SETTER_DEVICE);
        fader->setLocalValue(-11.0f, Setter::SETTER_LINKER);
        fader->setValue(-12.0f, Setter::SETTER_USER);
        QVERIFY(!readout()->getLastChangedParameter());

        QStringList order;
        // Each slot appends its own name to one shared list, which shows the order of different
        // signals. Separate spies would only count them.
        auto record = [&](const char *name) { return [&order, name] { order << QLatin1String(name); }; };
        connect(readout(), &OrvDeviceReadoutViewModel::lastChangedParameterChanged, this, record("last"));
        connect(readout(), &OrvDeviceReadoutViewModel::currentChannelChanged, this, record("channel"));
        connect(readout(), &OrvDeviceReadoutViewModel::channelNamesChanged, this, record("names"));
        connect(readout(), &OrvDeviceReadoutViewModel::channelNamesCountChanged, this, record("count"));
        connect(readout(), &OrvDeviceReadoutViewModel::parameterNamesChanged, this, record("pnames"));
        connect(readout(), &OrvDeviceReadoutViewModel::valuesChanged, this, record("values"));

        fader->setValueFromQml(-6.0f);
        QCOMPARE(readout()->getLastChangedParameter(), fader);
        QCOMPARE(readout()->getCurrentChannel(), input(2));
        QCOMPARE(readout()->getChannelNames(), QStringList { "Ch 3" });
        QCOMPARE(readout()->getParameterNames(), QStringList { "Fader" });
        QCOMPARE(readout()->getValues(), QStringList { "-6.0 dB" });
        // The channel, its lines and the texts are announced before "last", so whoever reacts to
        // the new parameter finds them up to date. The values are announced once more after it.
        QCOMPARE(order, (QStringList { "channel", "names", "count", "pnames", "values", "last", "values" }));

        order.clear();
        fader->setValueFromQml(-3.0f);
        // The same control again: the names stand, so only the values are announced.
        QCOMPARE(order, QStringList { "values" });
        QCOMPARE(readout()->getValues(), QStringList { "-3.0 dB" });

        order.clear();
        fader->setValueFromQml(-3.0f);
        // Writing the value that is already there sends nothing at all.
        QCOMPARE(order, QStringList());

        order.clear();
        Parameter *pan = input(2)->panOrBalParameter();
        QVERIFY(pan);
        pan->setValueFromQml(-0.25f);
        // Another control of the same channel: the channel itself is not announced, though its
        // lines are.
        QCOMPARE(order, (QStringList { "names", "count", "pnames", "values", "last", "values" }));
        QCOMPARE(readout()->getParameterNames(), QStringList { "Pan" });
        QCOMPARE(readout()->getValues(), QStringList { "25 L" });
        QCOMPARE(readout()->getValueCount(), 1);
        QCOMPARE(readout()->getParameterNameCount(), 1);
        QCOMPARE(readout()->getChannelNamesCount(), 1);
    }

    void setCurrentParameterForce()
    {
        Parameter *fader = input(0)->faderParameter();
        // Shown before the spies exist, so the signals of this first call are not counted.
        readout()->setCurrentParameter(fader);
        QSignalSpy last(readout(), &OrvDeviceReadoutViewModel::lastChangedParameterChanged);
        QSignalSpy values(readout(), &OrvDeviceReadoutViewModel::valuesChanged);
        // Without force, showing the control that is already shown is silent; with force, both
        // signals are sent once more.
        readout()->setCurrentParameter(fader, false);
        QCOMPARE(last.count(), 0);
        QCOMPARE(values.count(), 0);
        readout()->setCurrentParameter(fader, true);
        QCOMPARE(last.count(), 1);
        QCOMPARE(values.count(), 1);
        // Null is ignored even with force: the count stays at 1.
        readout()->setCurrentParameter(nullptr, true);
        QCOMPARE(last.count(), 1);
    }

    void selectingChannels()
    {
        Parameter *pan = input(4)->panOrBalParameter();
        readout()->setCurrentParameter(pan);
        QCOMPARE(readout()->getCurrentChannel(), input(4));

        QSignalSpy last(readout(), &OrvDeviceReadoutViewModel::lastChangedParameterChanged);
        QSignalSpy channel(readout(), &OrvDeviceReadoutViewModel::currentChannelChanged);
        readout()->setCurrentChannel(input(5));
        readout()->setCurrentChannel(input(4));
        // Coming back to a channel does not bring back the control last shown on it: the pan has
        // given way to the fader.
        QCOMPARE(readout()->getLastChangedParameter(), input(4)->faderParameter());
        // Two switches, two signals of each sort: the move to the other channel shows that
        // channel's fader as well.
        QCOMPARE(last.count(), 2);
        QCOMPARE(channel.count(), 2);

        // The shown control belongs to the channel: only the channel moves.
        readout()->setCurrentChannel(input(6));
        readout()->setCurrentParameter(input(6)->muteParameter());
        last.clear();
        readout()->setCurrentChannel(input(7));
        readout()->setCurrentChannel(input(6));
        // As with the pan above, leaving the channel and returning shows the fader and not the
        // mute button.
        QCOMPARE(readout()->getLastChangedParameter(), input(6)->faderParameter());

        // A channel without a fader keeps the control.
        Channel *noFader = channels()->getChannel(E::ORVCHANNEL_NULL, -1, Channel::ALWAYS_LINKED_NO);
        // The null kind with index -1 still gives a Channel object, but one without a fader to
        // show.
        QVERIFY(!noFader->faderParameter());
        Parameter *shown = readout()->getLastChangedParameter();
        readout()->setCurrentChannel(noFader);
        QCOMPARE(readout()->getCurrentChannel(), noFader);
        QCOMPARE(readout()->getLastChangedParameter(), shown);
        // A null channel is ignored and the current one stays.
        readout()->setCurrentChannel(nullptr);
        QCOMPARE(readout()->getCurrentChannel(), noFader);
    }

    void channelLines_data()
    {
        QTest::addColumn<Address>("address");
        QTest::addColumn<QString>("setup"); // linked, matrixlinked, username
        QTest::addColumn<QStringList>("expected");

        const int in = E::ORVCHANNEL_INPUT;
        // With channel 0 the line comes from the section: a mute group with its number, or the
        // oscillator.
        QTest::newRow("mute group 2") << addr(0, 0, 6, 2, 0, 0, 9) << "" << QStringList { "Mute Group 2" };
        QTest::newRow("oscillator") << addr(0, 0, 7, 0, 0, 0, 17) << "" << QStringList { "Oscillator " };
        QTest::newRow("other kind 0") << addr(0, 0, 0, 0, 0, 0, 19) << "" << QStringList { " " };
        QTest::newRow("mic pre 3") << addr(in, 3, 39, 0, 0, 0, 117) << "" << QStringList { "Mic Pre 3" };
        QTest::newRow("input 3 fader") << addr(in, 3, 0, 0, 0, 0, 6) << "" << QStringList { "Ch 3" };
        // The user's name is a second line under the channel's own and does not replace it.
        QTest::newRow("named input") << addr(in, 3, 0, 0, 0, 0, 6) << "username" << QStringList { "Ch 3", "Kick" };
        QTest::newRow("linked input") << addr(in, 2, 0, 0, 0, 0, 6) << "linked" << QStringList { "Ch 1-2" };
        // Routing and matrix sends belong to one side even in a linked pair, so they keep the
        // single channel's name, where the fader above names the pair.
        QTest::newRow("linked right routing") << addr(in, 2, 0, 0, 0, 0, 112) << "linked" << QStringList { "Ch 2" };
        QTest::newRow("linked matrix send") << addr(in, 2, 4, 1, 0, 0, 6) << "linked" << QStringList { "Ch 2" };
    }
    void channelLines()
    {
        QFETCH(Address, address);
        QFETCH(QString, setup);
        QFETCH(QStringList, expected);
        // A substring test on the whole setup text, not a word lookup as in names(). The first
        // pair is linked, and the linked rows address instance 2, its right side.
        if (setup.contains("linked"))
            link(OrvEnums::OrvChannel(address.channel), 0);
        if (setup.contains("username"))
            QVERIFY(input(address.channelInstance - 1)->giveName(QStringLiteral("Kick")));
        Parameter *p = make(owner.get(), address, address.format == TOLVAN_FORMAT_INT ? QVariant(0) : QVariant());
        // The parameter has to be shown here, because the channel lines are state of the view
        // model and not the result of a query.
        readout()->setCurrentParameter(p);
        QCOMPARE(readout()->getChannelNames(), expected);
    }

    // The shown channel's name follows its link both ways.
    void channelNamesFollowTheLink()
    {
        readout()->setCurrentParameter(input(0)->faderParameter(), true);
        QCOMPARE(readout()->getChannelNames(), QStringList { "Ch 1" });
        QSignalSpy names(readout(), &OrvDeviceReadoutViewModel::channelNamesChanged);
        link(E::ORVCHANNEL_INPUT, 0);
        QCOMPARE(readout()->getChannelNames(), QStringList { "Ch 1-2" });
        // Unlinks by writing the link parameter, as the mixer would; unlinkShowsTheLeftChannel()
        // goes through the linker instead.
        setValue(input(0)->linkParameter(), false);
        QVERIFY(!input(0)->isLinked());
        QCOMPARE(readout()->getChannelNames(), QStringList { "Ch 1" });
        // A lower bound: one signal for the link and one for the unlink are needed, and more are
        // allowed.
        QVERIFY(names.count() >= 2);
        // A routing source keeps the channel's own name while linked.
        readout()->setCurrentParameter(input(1)->inputRoutingASourceParameter(), true);
        link(E::ORVCHANNEL_INPUT, 0);
        QCOMPARE(readout()->getChannelNames(), QStringList { "Ch 2" });
    }

    // Unlinking a pair whose control the readout shows (pressed on the
    // pair's page, the left channel's): the readout names the left channel
    // and shows its value at once; a pan or balance becomes the left
    // channel's pan.
    void unlinkShowsTheLeftChannel_data()
    {
        QTest::addColumn<QString>("control"); // fader, eq gain, balance
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("fader") << "fader" << QStringList { "Fader" } << QStringList { "-6.0 dB" };
        QTest::newRow("EQ band gain") << "eq gain" << QStringList { "EQ", "Band 2 Gain" } << QStringList { "4.5 dB" };
        // The one row whose name changes: what was a balance while linked becomes "Pan" after the
        // unlink, and "center" is a pan of 0.
        QTest::newRow("balance") << "balance" << QStringList { "Pan" } << QStringList { "center" };
    }
    void unlinkShowsTheLeftChannel()
    {
        QFETCH(QString, control);
        QFETCH(QStringList, names);
        QFETCH(QStringList, values);
        Channel *left = input(2);
        // Linked before the values are written, so they are set on a pair that already exists.
        link(E::ORVCHANNEL_INPUT, 2);
        setValue(left->faderParameter(), -6.0f);
        setValue(left->eqGainParameter(1), 4.5f);
        // Fetched while the pair is linked. EQ index 1 is Band 2, as the expected name says.
        Parameter *shown = control == "fader" ? left->faderParameter()
                           : control == "eq gain" ? left->eqGainParameter(1) : left->panOrBalParameter();
        QVERIFY(shown);
        readout()->setCurrentParameter(shown, false);
        QCOMPARE(readout()->getChannelNames(), QStringList { "Ch 3-4" });

        QVERIFY(device->channelLinker());
        // The linker does the whole step. The test calls nothing on the readout in between, so
        // what follows shows that the readout keeps up by itself.
        device->channelLinker()->unlinkChannel(left);
        QVERIFY(!left->isLinked());
        QCOMPARE(readout()->getCurrentChannel(), left);
        QCOMPARE(readout()->getChannelNames(), QStringList { "Ch 3" });
        QCOMPARE(readout()->getParameterNames(), names);
        QCOMPARE(readout()->parameterValueForParameter(readout()->getLastChangedParameter(), false), values);
        // For the balance the accessor is asked again, because after the unlink it may return a
        // different parameter from the one fetched while linked. Fader and EQ gain stay the same
        // objects.
        QCOMPARE(readout()->getLastChangedParameter(), control == "balance" ? left->panOrBalParameter() : shown);
    }

    void renameShowsNewName()
    {
        Channel *ch = input(3);
        readout()->setCurrentChannel(ch);
        QCOMPARE(readout()->getChannelNames(), QStringList { "Ch 4" });
        QVERIFY(ch->giveName(QStringLiteral("Vox")));
        // This name is given without saying that it was typed, so the readout is told to show it.
        readout()->showNameOf(ch);
        QCOMPARE(readout()->getChannelNames(), (QStringList { "Ch 4", "Vox" }));
        // While a name is shown there is no control, hence no parameter names either.
        QCOMPARE(readout()->getParameterNames(), QStringList());
        // An empty name takes the user's line away again and leaves the channel's own.
        QVERIFY(ch->giveName(QString()));
        readout()->showNameOf(ch);
        QCOMPARE(readout()->getChannelNames(), QStringList { "Ch 4" });

        // Another channel's name moves the readout to that channel.
        readout()->showNameOf(input(9));
        QCOMPARE(readout()->getCurrentChannel(), input(9));
        QCOMPARE(readout()->getChannelNames(), QStringList { "Ch 10" });
    }

    // A channel's name shown in the readout, by either door (the channel
    // menu's, or a name typed in, which the presenter shows): the channel
    // lines name it, and the readout hands QML no parameter to write; the
    // next control shown is handed out again.
    void aNameShownIsReadOnly_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::newRow("shown by the channel menu") << false;
        QTest::newRow("typed in") << true;
    }
    void aNameShownIsReadOnly()
    {
        QFETCH(bool, typed);
        Channel *ch = input(3);
        readout()->setCurrentChannel(ch);
        // Attached after the channel is selected, so the count below belongs to the name alone.
        QSignalSpy last(readout(), &OrvDeviceReadoutViewModel::lastChangedParameterChanged);
        // A typed name reaches the readout by itself, while a pasted one has to be shown through
        // the call below.
        QVERIFY(ch->giveName(QStringLiteral("Vox"), typed ? Channel::NameTyped : Channel::NamePasted));
        if (!typed)
            readout()->showNameOf(ch);
        // Exactly one signal by either door.
        QCOMPARE(last.count(), 1);
        QCOMPARE(readout()->getChannelNames(), (QStringList { "Ch 4", "Vox" }));
        QVERIFY(readout()->showsName());
        QCOMPARE(readout()->getLastChangedParameter(), nullptr);
        // Read through the property as well, since that is how QML sees it and it has to be null
        // there too.
        QCOMPARE(readout()->property("lastChangedParameter").value<Parameter *>(), nullptr);

        // The fader was shown before the name as well, yet no force is needed: showing a name has
        // cleared the shown parameter.
        readout()->setCurrentParameter(ch->faderParameter());
        QVERIFY(!readout()->showsName());
        QCOMPARE(readout()->getLastChangedParameter(), ch->faderParameter());
    }

    // A control of the right side of a linked matrix pair makes the left
    // channel current, whose fader then becomes the shown control.
    void linkedMatrixRightSide()
    {
        useMatrixModel();
        link(E::ORVCHANNEL_MATRIX, 0);
        Channel *right = channels()->matrix(1);
        Channel *left = channels()->matrix(0);
        QVERIFY(right->faderParameter() && left->faderParameter());
        // The right side's fader goes in and the left side's comes out, as when a channel is
        // selected: the switch of channel brings its own fader.
        readout()->setCurrentParameter(right->faderParameter());
        QCOMPARE(readout()->getCurrentChannel(), left);
        QCOMPARE(readout()->getLastChangedParameter(), left->faderParameter());
    }

    // A typed effect row shows on its FX return, named and written by the
    // effects formatter; its type number is no section of the mixer's rules.
    void effectRowsOnTheirReturn_data()
    {
        QTest::addColumn<int>("fx");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("channel");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("values");
        // The return counts from 0 here and from 1 in the readout, so 0 is "FX 1".
        QTest::newRow("Hall Reverb pre-delay") << 0 << 7 << 2 << QStringList { "FX 1" } << QStringList { "Predelay" }
                                               << QStringList { "0 ms" };
        QTest::newRow("Large Room Reverb pre-delay")
            << 1 << 6 << 2 << QStringList { "FX 2" } << QStringList { "Predelay" } << QStringList { "0 ms" };
        QTest::newRow("Mono Delay first row") << 0 << 11 << 1 << QStringList { "FX 1" } << QStringList { "Voices" }
                                              << QStringList { "0" };
    }
    void effectRowsOnTheirReturn()
    {
        QFETCH(int, fx);
        QFETCH(int, type);
        QFETCH(int, row);
        QFETCH(QStringList, channel);
        QFETCH(QStringList, names);
        QFETCH(QStringList, values);
        // Taken from the effects model and not built by make(), because it has to be a real effect
        // row, which getIsFxParameter() confirms.
        Parameter *p = device->fxParameterModel()->parameterAt(fx, type, row);
        QVERIFY(p && p->getIsFxParameter());
        readout()->setCurrentParameter(p, true);
        QCOMPARE(readout()->getLastChangedParameter(), p);
        QCOMPARE(readout()->getCurrentChannel(), channels()->fxreturn(fx));
        QCOMPARE(readout()->getChannelNames(), channel);
        QCOMPARE(readout()->getParameterNames(), names);
        QCOMPARE(readout()->getValues(), values);
        // The type id reads as the type's name on the same return.
        Parameter *typeId = device->parameterModel()->fxTypeid(fx);
        setValue(typeId, type);
        readout()->setCurrentParameter(typeId, true);
        QCOMPARE(readout()->getChannelNames(), channel);
        // The expected text comes from the effects model, so the test holds no second copy of the
        // type's name.
        QCOMPARE(readout()->getValues(), QStringList { device->fxParameterModel()->nameForFxType(type) });
    }

    // The type of an FX return changes by other means than the type list
    // (a preset, a recall, the mixer): a shown row of the effect it ran gives
    // way to the return's type id, read as the new effect; what the change
    // leaves standing stays.
    void effectTypeChangedElsewhere_data()
    {
        QTest::addColumn<int>("shownFx");
        QTest::addColumn<int>("shownType"); // -1: the return's type id
        QTest::addColumn<int>("changedFx");
        QTest::addColumn<int>("newType");
        QTest::addColumn<bool>("byTheMixer");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("values");
        // Stereo Delay's first row, then Hall Reverb on the same return.
        QTest::newRow("another effect, by the program") << 0 << 13 << 0 << 7 << false << QStringList()
                                                       << QStringList { "Hall Reverb" };
        QTest::newRow("another effect, from the mixer") << 0 << 13 << 0 << 7 << true << QStringList()
                                                       << QStringList { "Hall Reverb" };
        QTest::newRow("the type id shown") << 1 << -1 << 1 << 7 << true << QStringList()
                                           << QStringList { "Hall Reverb" };
        // Writing the type that already runs changes nothing, so the row stays shown.
        QTest::newRow("the same effect again") << 0 << 13 << 0 << 13 << true << QStringList { "Voices" }
                                               << QStringList { "2" };
        QTest::newRow("another return's effect") << 0 << 13 << 1 << 7 << true << QStringList { "Voices" }
                                                 << QStringList { "2" };
    }
    void effectTypeChangedElsewhere()
    {
        QFETCH(int, shownFx);
        QFETCH(int, shownType);
        QFETCH(int, changedFx);
        QFETCH(int, newType);
        QFETCH(bool, byTheMixer);
        QFETCH(QStringList, names);
        QFETCH(QStringList, values);
        FxParameterModel *fx = device->fxParameterModel();
        // Both returns start on the effect whose row is shown, or on 13 where the type id itself
        // is shown. A write of 7 is then a real change, and a write of 13 is none.
        for (int i = 0; i < 2; ++i)
            setValue(device->parameterModel()->fxTypeid(i), shownType < 0 ? 13 : shownType);
        Parameter *shown = shownType < 0 ? device->parameterModel()->fxTypeid(shownFx) : fx->parameterAt(shownFx, shownType, 1);
        QVERIFY(shown);
        readout()->setCurrentParameter(shown, true);
        Parameter *type = device->parameterModel()->fxTypeid(changedFx);
        // The same change by two routes: as a report from the mixer, or as a write by the program.
        if (byTheMixer)
            setValue(type, newType);
        else
            type->setValue(newType, Setter::SETTER_USER);
        QCOMPARE(readout()->getChannelNames(), QStringList { QStringLiteral("FX %1").arg(shownFx + 1) });
        // The expected outcome is read from the table: if the expected value is the new effect's
        // name, the type id has to be the shown parameter, otherwise the original one still is.
        // Where the type id was shown from the start, both are the same object.
        const bool replaced = values == QStringList { fx->nameForFxType(newType) };
        QCOMPARE(readout()->getLastChangedParameter(), replaced ? device->parameterModel()->fxTypeid(shownFx) : shown);
        QCOMPARE(readout()->getParameterNames(), names);
        QCOMPARE(readout()->getValues(), values);
    }

    void flagsSignalEveryWrite()
    {
        QSignalSpy radio(readout(), &OrvDeviceReadoutViewModel::isRadioButtonPressChanged);
        QSignalSpy touch(readout(), &OrvDeviceReadoutViewModel::isEqGraphTouchChanged);
        QSignalSpy knob(readout(), &OrvDeviceReadoutViewModel::isKnobTurnChanged);
        readout()->setIsRadioButtonPress(false);
        readout()->setIsEqGraphTouch(true);
        readout()->setIsEqGraphTouch(true);
        readout()->setIsKnobTurn(true);
        // The flags signal on each write and not on change: setting the EQ graph flag to true
        // twice gives two signals.
        QCOMPARE(radio.count(), 1);
        QCOMPARE(touch.count(), 2);
        QCOMPARE(knob.count(), 1);
        QVERIFY(readout()->getIsEqGraphTouch());
        QVERIFY(readout()->property("isKnobTurn").toBool());
    }

    // Every snapshot and global parameter is connected once: a QML write of
    // any of them moves the readout.
    void everyListedParameterIsHooked()
    {
        OrvDeviceParameterModel *model = device->parameterModel();
        int checked = 0;
        for (const QList<Parameter *> &list : { model->snapshotParameterList(), model->globalParameterList() }) {
            for (Parameter *p : list) {
                // Samples the lists: positions 0, 97, 194 and so on are tried, counted across both
                // lists. Strings and empty slots are passed over but still counted, so a string at
                // such a position is not replaced by its neighbour.
                if (!p || p->getFormat() == TOLVAN_FORMAT_STRING || checked % 97 != 0) {
                    ++checked;
                    continue;
                }
                ++checked;
                // The new value has to differ from the present one, because an unchanged write
                // does not move the readout. A switch is inverted; other formats go to their
                // minimum, or to the maximum if they are already at the minimum.
                const QVariant other = p->getFormat() == TOLVAN_FORMAT_BOOL ? QVariant(!p->getValue().toBool())
                                                                           : QVariant(p->getMin() == p->getValue()
                                                                                          ? p->getMax()
                                                                                          : p->getMin());
                // A link switch hands the readout on to the pair's pan or
                // balance (the linker's readout follow).
                p->setValueFromQml(other);
                QVERIFY(readout()->getLastChangedParameter() != nullptr);
                // A write that selects another channel (a colour, say) shows
                // that channel's fader instead.
                Parameter *shown = readout()->getLastChangedParameter();
                // Two cases are left out of the exact comparison: link switches, and writes after
                // which a fader is shown.
                if (p->getParameter() != OrvEnums::ORVPARAMETER_STLINK && shown->getParameter() != OrvEnums::ORVPARAMETER_FADER)
                    QCOMPARE(shown, p);
            }
        }
        // Without this, empty or shortened lists would let the loop pass having tried little or
        // nothing.
        QVERIFY(checked > 1000);
    }
};

TESSARA_LOCALE_TEST_MAIN(TestReadoutViewModel)

#include "tst_readoutviewmodel.moc"
