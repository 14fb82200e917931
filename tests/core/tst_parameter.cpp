/*
 * Checks how a parameter decodes raw 32-bit words, accepts or refuses changes, reports them by
 * signals and encodes its value again. Most tests are tables: a row sets format, bounds and
 * default, one write is made, and value, previous value, echo, signal order and word are compared.
 * The echo is tracked apart from the value, since a compare-only report moves it alone. Further
 * tests cover the meter variant, the copy of the value that a second thread may read, access from
 * QML and delivery of the setter code through a queued signal.
 */
#include <QtTest>

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>

#include <atomic>
#include <cstring>
#include <limits>
#include <thread>

#include "MeterParameter.h"
#include "Parameter.h"

using Setter = ParameterEnums::SPECIAL_SETTER;

// Lets the setter code be a table column, which addColumn and QFETCH handle by metatype.
Q_DECLARE_METATYPE(Setter)

namespace {

// Copies the bits of the float unchanged, so -1.0f gives 0xBF800000. memcpy avoids the undefined
// behaviour of reading a float through an integer pointer.
quint32 floatWord(float f)
{
    quint32 raw;
    std::memcpy(&raw, &f, sizeof raw);
    return raw;
}

// Raw word of a number in a numeric format, as a table row would hold it.
quint32 wordOf(int format, double v)
{
    // Signed numbers take the default branch and end up in two's complement: -100 gives
    // 0xFFFFFF9C. The unsigned branch goes through 64 bits, so 4294967295 survives, but it is
    // meant for numbers from 0 up. A text format also lands in the default branch; its words have
    // no effect on the parameter.
    switch (format) {
    case TOLVAN_FORMAT_FLOAT:
        return floatWord(float(v));
    case TOLVAN_FORMAT_UINT:
        return quint32(qulonglong(v));
    case TOLVAN_FORMAT_BOOL:
        return v != 0.0 ? 1u : 0u;
    default:
        return quint32(qint32(v));
    }
}

// The ids are fixed, and only format, bounds and default vary. Without a parent the caller owns
// the result, which is why the tests hold it in a QScopedPointer.
Parameter* makeParameter(int format, double min, double max, double def, QObject* parent = nullptr)
{
    return new Parameter(parent, 7, TOLVAN_format(format), ORV_TARGET_SNAPSHOT, 1, 2, 43, 1, 2, 1, 17,
                         9, wordOf(format, min), wordOf(format, max), wordOf(format, def), false);
}

// Records the parameter's signals in the order they arrive.
class SignalLog : public QObject
{
public:
    // Records only what is emitted after its construction, so a test does its preparation first.
    // Sender and log live in one thread, which makes the connections direct and the list the true
    // order of emission. The log is the context object of each connection, so destroying it ends
    // them.
    explicit SignalLog(Parameter* p)
    {
        connect(p, &Parameter::valueReadyToBeSent, this, [this] { names << "ready"; });
        connect(p, &Parameter::valueChanged, this, [this] { names << "changed"; });
        connect(p, &Parameter::valueChangedByObject, this,
                [this](Setter s) { names << QStringLiteral("by:%1").arg(int(s)); });
        // The signal carries a parameter pointer. Plain "qml" is logged only if that is the
        // parameter itself, so a wrong sender shows up as a different name.
        connect(p, &Parameter::valueChangedFromQml, this, [this, p](Parameter* sender) {
            names << (sender == p ? "qml" : "qml:other");
        });
    }
    // Names in order of arrival; a normal user write that changes the value gives "ready",
    // "changed", "by:4".
    QStringList names;
};

// Numeric comparison that ignores the QVariant's numeric type.
bool sameNumber(const QVariant& a, const QVariant& b)
{
    // A text on either side makes it a comparison of texts. Otherwise both sides become doubles,
    // so 3 equals 3.0 and true equals 1, but a stored 0.1f does not equal 0.1. A NaN equals
    // nothing, so one that slipped into a value would fail the check.
    if (a.type() == QVariant::String || b.type() == QVariant::String)
        return a.toString() == b.toString();
    return a.toDouble() == b.toDouble();
}

} // namespace

class tst_Parameter : public QObject
{
    Q_OBJECT

private slots:
    void construction_data();
    void construction();
    void changeRules_data();
    void changeRules();
    void qmlWriteConvertsIntegers_data();
    void qmlWriteConvertsIntegers();
    void externalBytes_data();
    void externalBytes();
    void getBytes_data();
    void getBytes();
    void getBytesDefaultIgnoresValue();
    void stringParameter();
    void meter_data();
    void meter();
    void syncedCopyFollowsEveryChange();
    void syncedCopyAcrossThreads();
    void qmlInterface();
    void setterSurvivesQueuedSignal();
};

void tst_Parameter::construction_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<quint32>("rawMin");
    QTest::addColumn<quint32>("rawMax");
    QTest::addColumn<quint32>("rawDefault");
    QTest::addColumn<QVariant>("min");
    QTest::addColumn<QVariant>("max");
    QTest::addColumn<QVariant>("def");

    QTest::newRow("float") << int(TOLVAN_FORMAT_FLOAT) << floatWord(-120.f) << floatWord(10.f)
                           << floatWord(0.1f) << QVariant(-120.f) << QVariant(10.f) << QVariant(0.1f);
    // 0xFFFFFF9C is -100 and all ones is -1 when read as signed. The next row reads the same all
    // ones as 4294967295.
    QTest::newRow("int all ones") << int(TOLVAN_FORMAT_INT) << 0xFFFFFF9Cu << 100u << 0xFFFFFFFFu
                                  << QVariant(-100) << QVariant(100) << QVariant(-1);
    QTest::newRow("uint all ones") << int(TOLVAN_FORMAT_UINT) << 0u << 0xFFFFFFFFu << 0xFFFFFFFFu
                                   << QVariant(0u) << QVariant(4294967295u) << QVariant(4294967295u);
    // Any non-zero word counts as true, here 2 as well as all ones.
    QTest::newRow("bool non-zero") << int(TOLVAN_FORMAT_BOOL) << 0u << 0xFFFFFFFFu << 2u
                                   << QVariant(false) << QVariant(true) << QVariant(true);
    QTest::newRow("string ignores words") << int(TOLVAN_FORMAT_STRING) << 1u << 2u << 3u
                                          << QVariant(QString()) << QVariant(QString())
                                          << QVariant(QString());
    // A format number without a meaning of its own is read like a signed integer at construction.
    // Reports in such a format are refused, as externalBytes shows.
    QTest::newRow("unknown format reads signed") << 9 << 0xFFFFFFFEu << 5u << 0xFFFFFFFFu
                                                 << QVariant(-2) << QVariant(5) << QVariant(-1);
}

void tst_Parameter::construction()
{
    QFETCH(int, format);
    QFETCH(quint32, rawMin);
    QFETCH(quint32, rawMax);
    QFETCH(quint32, rawDefault);
    QFETCH(QVariant, min);
    QFETCH(QVariant, max);
    QFETCH(QVariant, def);

    // The ids all differ, so two swapped constructor arguments cannot go unnoticed in the getters
    // below.
    Parameter p(nullptr, 12, TOLVAN_format(format), ORV_TARGET_GLOBAL, 5, 3, 42, 2, 6, 4, 130,
                0xFFFFFFFFu, rawMin, rawMax, rawDefault, true);

    QCOMPARE(p.getPid(), 12);
    QCOMPARE(int(p.getFormat()), format);
    QCOMPARE(p.getTarget(), int(ORV_TARGET_GLOBAL));
    QCOMPARE(p.getChannel(), 5);
    QCOMPARE(p.getChannelInstance(), 3);
    QCOMPARE(p.getEffect(), 42);
    QCOMPARE(p.getEffectInstance(), 2);
    QCOMPARE(p.getQualifier(), 6);
    QCOMPARE(p.getQualifierInstance(), 4);
    QCOMPARE(p.getParameter(), 130);
    // The word 0xFFFFFFFF passed as the linked pid comes back as signed -1.
    QCOMPARE(p.getLinkedPid(), -1);
    QVERIFY(p.getIsFxParameter());

    QCOMPARE(p.getMin(), min);
    QCOMPARE(p.getMax(), max);
    QCOMPARE(p.getDefaultValue(), def);
    // QVariant's own comparison can convert between numeric types, so the type is checked
    // separately.
    QCOMPARE(p.getMin().type(), min.type());
    // Value, previous value and echo all start at the default. A first write of the default is
    // therefore no change.
    QCOMPARE(p.getValue(), def);
    QCOMPARE(p.getPreviousValue(), def);
    QCOMPARE(p.getEcho(), def);
    QCOMPARE(p.isBool(), format == TOLVAN_FORMAT_BOOL);
    QCOMPARE(p.isTextFieldEditable(), format == TOLVAN_FORMAT_FLOAT);
}

// Each row: a parameter (format, bounds, default), an optional compare-only
// report that moves the echo away first, one operation, and what must hold.
void tst_Parameter::changeRules_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("def");
    // An invalid QVariant skips the preparing report. A valid one must lie within the bounds and
    // differ from the default, because changeRules expects that report to answer true.
    QTest::addColumn<QVariant>("priorEcho");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<Setter>("setter");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("previous");
    QTest::addColumn<QVariant>("echo");
    QTest::addColumn<QStringList>("signalNames");
    // Only the two report operations return an answer. Rows for the other operations must state
    // false, the starting value in changeRules.
    QTest::addColumn<bool>("result");

    const int F = TOLVAN_FORMAT_FLOAT, I = TOLVAN_FORMAT_INT, U = TOLVAN_FORMAT_UINT,
              B = TOLVAN_FORMAT_BOOL;
    const QVariant none;
    const Setter user = Setter::SETTER_USER, dev = Setter::SETTER_DEVICE,
                 linker = Setter::SETTER_LINKER, recall = Setter::SETTER_RECALL,
                 fx = Setter::SETTER_FX_SYNC;
    // The number after "by:" is the numeric setter code, 4 for the user. "ready" comes first and
    // stands only where the value is to go out to the mixer.
    const QStringList sent{"ready", "changed", "by:4"};
    const QStringList nothing;

    // setValue
    QTest::newRow("set: new value is sent")
        << F << -10.0 << 10.0 << 0.0 << none << "set" << QVariant(5.0) << user
        << QVariant(5.0) << QVariant(0.0) << QVariant(5.0) << sent << false;
    QTest::newRow("set: setter code travels")
        << F << -10.0 << 10.0 << 0.0 << none << "set" << QVariant(5.0) << fx
        << QVariant(5.0) << QVariant(0.0) << QVariant(5.0)
        << QStringList{"ready", "changed", "by:3"} << false;
    // A write is dropped only if the value and the echo both match it already. The row with a
    // prior echo of 7 shows the other case.
    QTest::newRow("set: current value with echo equal does nothing")
        << F << -10.0 << 10.0 << 2.0 << none << "set" << QVariant(2.0) << user
        << QVariant(2.0) << QVariant(2.0) << QVariant(2.0) << nothing << false;
    QTest::newRow("set: int 3 equals double 3.0")
        << I << 0.0 << 10.0 << 3.0 << none << "set" << QVariant(3.0) << user
        << QVariant(3) << QVariant(3) << QVariant(3) << nothing << false;
    // The value already stands at 10, so clamping 12 leaves it unchanged, yet all signals are
    // expected. The test for "no change" must therefore look at the 12 requested, not at the 10
    // that results.
    QTest::newRow("set: above maximum clamps and still signals")
        << F << -10.0 << 10.0 << 10.0 << none << "set" << QVariant(12.0) << user
        << QVariant(10.0) << QVariant(10.0) << QVariant(10.0) << sent << false;
    QTest::newRow("set: below minimum clamps")
        << I << -5.0 << 5.0 << 0.0 << none << "set" << QVariant(-9) << user
        << QVariant(-5) << QVariant(0) << QVariant(-5) << sent << false;
    // Compared as unsigned, -1 would become 4294967295 and clamp to the maximum of 100. The
    // expected 0 requires a comparison that keeps the sign.
    QTest::newRow("set: uint bound against negative int")
        << U << 0.0 << 100.0 << 50.0 << none << "set" << QVariant(-1) << user
        << QVariant(0u) << QVariant(50u) << QVariant(0u) << sent << false;
    QTest::newRow("set: bool")
        << B << 0.0 << 1.0 << 0.0 << none << "set" << QVariant(true) << recall
        << QVariant(true) << QVariant(false) << QVariant(true)
        << QStringList{"ready", "changed", "by:0"} << false;
    // Value and request are both 3, but the last report said 7. The write must go out again so
    // that the mixer returns to 3, and the echo follows.
    QTest::newRow("set: current value after differing compare-only report is resent")
        << I << 0.0 << 10.0 << 3.0 << QVariant(7) << "set" << QVariant(3) << user
        << QVariant(3) << QVariant(3) << QVariant(3) << sent << false;

    // setLocalValue
    QTest::newRow("local: new value is not sent")
        << F << -10.0 << 10.0 << 0.0 << none << "local" << QVariant(4.0) << linker
        << QVariant(4.0) << QVariant(0.0) << QVariant(4.0) << QStringList{"changed", "by:2"}
        << false;
    QTest::newRow("local: unchanged does nothing")
        << F << -10.0 << 10.0 << 4.0 << none << "local" << QVariant(4.0) << linker
        << QVariant(4.0) << QVariant(4.0) << QVariant(4.0) << nothing << false;
    QTest::newRow("local: clamps")
        << I << 0.0 << 10.0 << 4.0 << none << "local" << QVariant(40) << linker
        << QVariant(10) << QVariant(4) << QVariant(10) << QStringList{"changed", "by:2"} << false;

    // setValueFromQml
    QTest::newRow("qml: float keeps the number given")
        << F << -10.0 << 10.0 << 0.0 << none << "qml" << QVariant(2.5) << user
        << QVariant(2.5) << QVariant(0.0) << QVariant(2.5)
        << QStringList{"ready", "changed", "by:4", "qml"} << false;
    // 3.4 rounds to the 3 already held, so nothing is sent. The "qml" signal still comes because
    // the number given is not the number held, and a listener can then read the 3 again.
    QTest::newRow("qml: int 3.4 on 3 changes nothing but is reported")
        << I << 0.0 << 10.0 << 3.0 << none << "qml" << QVariant(3.4) << user
        << QVariant(3) << QVariant(3) << QVariant(3) << QStringList{"qml"} << false;
    QTest::newRow("qml: int 3.6 on 3 rounds to 4 and is sent")
        << I << 0.0 << 10.0 << 3.0 << none << "qml" << QVariant(3.6) << user
        << QVariant(4) << QVariant(3) << QVariant(4)
        << QStringList{"ready", "changed", "by:4", "qml"} << false;
    // The number given is exactly the number held, so even the "qml" signal is left out, unlike
    // with 3.4 above.
    QTest::newRow("qml: unchanged gives no signal at all")
        << I << 0.0 << 10.0 << 3.0 << none << "qml" << QVariant(3) << user
        << QVariant(3) << QVariant(3) << QVariant(3) << nothing << false;
    // The number must be limited before it becomes unsigned. If -1 wrapped to 4294967295, the
    // clamp would give 100 instead of 0.
    QTest::newRow("qml: negative on uint saturates to the minimum")
        << U << 0.0 << 100.0 << 50.0 << none << "qml" << QVariant(-1.0) << user
        << QVariant(0u) << QVariant(50u) << QVariant(0u)
        << QStringList{"ready", "changed", "by:4", "qml"} << false;
    // -5e9 does not fit a 32-bit int, and casting it directly would be undefined in C++. It has to
    // be limited to the int range first, after which the bounds give -100.
    QTest::newRow("qml: huge negative on int saturates to the minimum")
        << I << -100.0 << 100.0 << 0.0 << none << "qml" << QVariant(-5e9) << user
        << QVariant(-100) << QVariant(0) << QVariant(-100)
        << QStringList{"ready", "changed", "by:4", "qml"} << false;

    // Normal reports from the mixer
    QTest::newRow("report: new value changes value and echo, nothing sent")
        << F << -10.0 << 10.0 << 0.0 << none << "report" << QVariant(-3.0) << dev
        << QVariant(-3.0) << QVariant(0.0) << QVariant(-3.0) << QStringList{"changed", "by:1"}
        << false;
    QTest::newRow("report: unchanged does nothing")
        << F << -10.0 << 10.0 << 1.0 << none << "report" << QVariant(1.0) << dev
        << QVariant(1.0) << QVariant(1.0) << QVariant(1.0) << nothing << false;
    // The value is 3 already, but the echo is 7. An early exit that looked at the value alone
    // would leave the echo wrong.
    QTest::newRow("report: value equal but echo differing rewrites all")
        << I << 0.0 << 10.0 << 3.0 << QVariant(7) << "report" << QVariant(3) << dev
        << QVariant(3) << QVariant(3) << QVariant(3) << QStringList{"changed", "by:1"} << false;
    QTest::newRow("report: above maximum clamps")
        << F << -10.0 << 10.0 << 0.0 << none << "report" << QVariant(11.0) << dev
        << QVariant(10.0) << QVariant(0.0) << QVariant(10.0) << QStringList{"changed", "by:1"}
        << false;

    // Refused by every writer: NaN, which no bound clamps, and a value of
    // the wrong type. The value stays and nothing is sent.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("set: NaN is refused")
        << F << -10.0 << 10.0 << 2.0 << none << "set" << QVariant(nan) << user
        << QVariant(2.0) << QVariant(2.0) << QVariant(2.0) << nothing << false;
    QTest::newRow("local: NaN is refused")
        << F << -10.0 << 10.0 << 2.0 << none << "local" << QVariant(nan) << linker
        << QVariant(2.0) << QVariant(2.0) << QVariant(2.0) << nothing << false;
    // No "qml" signal either: a refused number is not reported back the way a rounded one is.
    QTest::newRow("qml: NaN on int is refused, not made 0")
        << I << -5.0 << 5.0 << 3.0 << none << "qml" << QVariant(nan) << user
        << QVariant(3) << QVariant(3) << QVariant(3) << nothing << false;
    QTest::newRow("compare: NaN leaves the echo")
        << F << -10.0 << 10.0 << 2.0 << none << "compare" << QVariant(float(nan)) << dev
        << QVariant(2.0) << QVariant(2.0) << QVariant(2.0) << nothing << false;
    // Converting "abc" to a number yields 0, which lies within the bounds and would pass as a real
    // value. The type must be checked before any conversion.
    QTest::newRow("set: text for a number is refused")
        << U << 0.0 << 100.0 << 50.0 << none << "set" << QVariant(QStringLiteral("abc")) << user
        << QVariant(50u) << QVariant(50u) << QVariant(50u) << nothing << false;
    // 5 could be turned into the text "5", yet it is refused because its type does not match the
    // format.
    QTest::newRow("report: a number for a text is refused")
        << int(TOLVAN_FORMAT_STRING) << 0.0 << 0.0 << 0.0 << none << "report" << QVariant(5) << dev
        << QVariant(QString()) << QVariant(QString()) << QVariant(QString()) << nothing << false;

    // Compare-only reports
    QTest::newRow("compare: equal to echo is ignored")
        << I << 0.0 << 10.0 << 3.0 << none << "compare" << QVariant(3) << dev
        << QVariant(3) << QVariant(3) << QVariant(3) << nothing << false;
    // The answer is true because the echo, now 7, differs from the value 3. Value and previous
    // value stay, and no signal is emitted.
    QTest::newRow("compare: differing moves the echo only")
        << I << 0.0 << 10.0 << 3.0 << none << "compare" << QVariant(7) << dev
        << QVariant(3) << QVariant(3) << QVariant(7) << nothing << true;
    // The echo is clamped like a value: 12 is held as 10, which still differs from 3.
    QTest::newRow("compare: above maximum holds the maximum")
        << I << 0.0 << 10.0 << 3.0 << none << "compare" << QVariant(12) << dev
        << QVariant(3) << QVariant(3) << QVariant(10) << nothing << true;
    // The echo moves from 7 back to 3 and meets the value again, so there is no difference left to
    // answer for.
    QTest::newRow("compare: back to the value answers false")
        << I << 0.0 << 10.0 << 3.0 << QVariant(7) << "compare" << QVariant(3) << dev
        << QVariant(3) << QVariant(3) << QVariant(3) << nothing << false;
}

void tst_Parameter::changeRules()
{
    QFETCH(int, format);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, def);
    QFETCH(QVariant, priorEcho);
    QFETCH(QString, op);
    QFETCH(QVariant, input);
    QFETCH(Setter, setter);
    QFETCH(QVariant, value);
    QFETCH(QVariant, previous);
    QFETCH(QVariant, echo);
    QFETCH(QStringList, signalNames);
    QFETCH(bool, result);

    QScopedPointer<Parameter> p(makeParameter(format, min, max, def));
    // Runs before the log exists, so this report cannot add to the recorded signals. It must
    // answer true, meaning that the echo now differs from the value.
    if (priorEcho.isValid()) {
        QVERIFY(p->externalValueReceived(true, priorEcho, Setter::SETTER_DEVICE));
        QCOMPARE(p->getEcho(), priorEcho);
    }

    SignalLog log(p.data());
    bool answer = false;
    // The setter column is not used for "qml", whose rows expect the user code 4. An unknown
    // operation name fails the row, so a misspelt one cannot pass by doing nothing.
    if (op == "set")
        p->setValue(input, setter);
    else if (op == "local")
        p->setLocalValue(input, setter);
    else if (op == "qml")
        p->setValueFromQml(input);
    else if (op == "report")
        answer = p->externalValueReceived(false, input, setter);
    else if (op == "compare")
        answer = p->externalValueReceived(true, input, setter);
    else
        QFAIL("unknown operation");

    // Compares as numbers because a float parameter may hold a double after a write. The text
    // shown on failure is the value found.
    QVERIFY2(sameNumber(p->getValue(), value), qPrintable(p->getValue().toString()));
    QVERIFY2(sameNumber(p->getPreviousValue(), previous),
             qPrintable(p->getPreviousValue().toString()));
    QVERIFY2(sameNumber(p->getEcho(), echo), qPrintable(p->getEcho().toString()));
    QCOMPARE(log.names, signalNames);
    QCOMPARE(answer, result);
    // Bounds are fixed for the parameter's life.
    QVERIFY(sameNumber(p->getMin(), Parameter::valueFromBytes(format, wordOf(format, min))));
    QVERIFY(sameNumber(p->getMax(), Parameter::valueFromBytes(format, wordOf(format, max))));
    // The copy for the other thread must match the encoded value after each operation, refused
    // ones included. For the text row both sides are 0xFFFFFFFF.
    QCOMPARE(p->syncedBytes(), p->getBytes());
}

void tst_Parameter::qmlWriteConvertsIntegers_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<int>("storedType");
    QTest::addColumn<quint32>("word");

    // -2.6 rounds to -3, which is 0xFFFFFFFD; cutting off the fraction would give -2.
    QTest::newRow("int from double") << int(TOLVAN_FORMAT_INT) << QVariant(-2.6)
                                     << int(QMetaType::Int) << 0xFFFFFFFDu;
    QTest::newRow("uint from double") << int(TOLVAN_FORMAT_UINT) << QVariant(7.5)
                                      << int(QMetaType::UInt) << 8u;
    // The double is stored as given and narrowed to a float only when the word is made.
    QTest::newRow("float keeps double") << int(TOLVAN_FORMAT_FLOAT) << QVariant(0.1)
                                        << int(QMetaType::Double) << 0x3DCCCCCDu;
}

void tst_Parameter::qmlWriteConvertsIntegers()
{
    QFETCH(int, format);
    QFETCH(QVariant, input);
    QFETCH(int, storedType);
    QFETCH(quint32, word);

    // An unsigned parameter has no negative bound, so its range starts at 0.
    const double min = format == TOLVAN_FORMAT_UINT ? 0 : -100;
    QScopedPointer<Parameter> p(makeParameter(format, min, 100, 0));
    // Writes through the property system, as QML does, so the property's write function is tested
    // along with the conversion.
    QVERIFY(p->setProperty("value", input));
    // A stored double would encode to the same word, so the type is checked as well as the bytes.
    QCOMPARE(int(p->getValue().type()), storedType);
    QCOMPARE(p->getBytes(), word);
}

void tst_Parameter::externalBytes_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<quint32>("raw");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("float bits") << int(TOLVAN_FORMAT_FLOAT) << 0x3DCCCCCDu << true
                                << QVariant(0.1f);
    QTest::newRow("int all ones") << int(TOLVAN_FORMAT_INT) << 0xFFFFFFFFu << true << QVariant(-1);
    QTest::newRow("uint all ones") << int(TOLVAN_FORMAT_UINT) << 0xFFFFFFFFu << true
                                   << QVariant(4294967295u);
    QTest::newRow("bool all ones") << int(TOLVAN_FORMAT_BOOL) << 0xFFFFFFFFu << true
                                   << QVariant(true);
    QTest::newRow("bool zero") << int(TOLVAN_FORMAT_BOOL) << 0u << true << QVariant(false);
    // Text has no 32-bit form and cannot arrive as a word; stringParameter delivers it as a typed
    // value.
    QTest::newRow("string refused") << int(TOLVAN_FORMAT_STRING) << 1u << false << QVariant();
    QTest::newRow("unknown refused") << 9 << 1u << false << QVariant();
}

void tst_Parameter::externalBytes()
{
    QFETCH(int, format);
    QFETCH(quint32, raw);
    QFETCH(bool, accepted);
    QFETCH(QVariant, value);

    // Wide bounds so that no row is clamped; the bool default is true so the
    // zero row is a change.
    const bool isBool = format == TOLVAN_FORMAT_BOOL;
    // A value equal to the default would emit nothing, so each accepted row has to differ from it.
    // Integers get their full range, floats plus and minus 1e9.
    Parameter p(nullptr, 1, TOLVAN_format(format), ORV_TARGET_SNAPSHOT, 0, 0, 0, 0, 0, 0, 0, 0,
                format == TOLVAN_FORMAT_FLOAT ? floatWord(-1e9f) : (format == TOLVAN_FORMAT_INT ? 0x80000000u : 0u),
                format == TOLVAN_FORMAT_FLOAT ? floatWord(1e9f) : (format == TOLVAN_FORMAT_INT ? 0x7FFFFFFFu : 0xFFFFFFFFu),
                isBool && raw == 0 ? 1u : 0u, false);
    const QVariant before = p.getValue();
    SignalLog log(&p);

    // The expected warning must be registered before the call that prints it. Qt Test fails the
    // row if the warning does not come.
    if (!accepted)
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QStringLiteral("ERROR:  Unrecognized parameter format (%1)!").arg(format)));
    // The answer is false for accepted and refused words alike, because this is not a compare-only
    // report. Whether the word was taken shows only in the value and the signals.
    QCOMPARE(p.externalBytesReceived(false, TOLVAN_format(format), raw, Setter::SETTER_DEVICE),
             false);
    if (accepted) {
        QCOMPARE(p.getValue(), value);
        QCOMPARE(p.getValue().type(), value.type());
        QCOMPARE(p.getEcho(), value);
        QCOMPARE(log.names, (QStringList{"changed", "by:1"}));
        // A bool does not keep its word: all ones is stored as true and encodes as 1, so comparing
        // with the raw word would fail.
        if (format != TOLVAN_FORMAT_BOOL)
            QCOMPARE(p.getBytes(), raw);
    } else {
        QCOMPARE(p.getValue(), before);
        QVERIFY(log.names.isEmpty());
    }
}

void tst_Parameter::getBytes_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<quint32>("word");

    QTest::newRow("float 0.1") << int(TOLVAN_FORMAT_FLOAT) << QVariant(0.1f) << 0x3DCCCCCDu;
    // 0.1 as a double and 0.1f are different numbers but give the same word once narrowed to a
    // float.
    QTest::newRow("float from double") << int(TOLVAN_FORMAT_FLOAT) << QVariant(0.1) << 0x3DCCCCCDu;
    QTest::newRow("float negative") << int(TOLVAN_FORMAT_FLOAT) << QVariant(-1.0f) << 0xBF800000u;
    QTest::newRow("int negative") << int(TOLVAN_FORMAT_INT) << QVariant(-1) << 0xFFFFFFFFu;
    // Shows that a fraction written by setValue is rounded too, not only one that comes through
    // the QML path: 3.6 gives 4.
    QTest::newRow("int from fraction rounds") << int(TOLVAN_FORMAT_INT) << QVariant(3.6) << 4u;
    // 4000000000 is above the signed maximum of 2147483647, so a detour through int would damage
    // it.
    QTest::newRow("uint large") << int(TOLVAN_FORMAT_UINT) << QVariant(4000000000u) << 4000000000u;
    QTest::newRow("bool true") << int(TOLVAN_FORMAT_BOOL) << QVariant(true) << 1u;
    QTest::newRow("bool false") << int(TOLVAN_FORMAT_BOOL) << QVariant(false) << 0u;
}

void tst_Parameter::getBytes()
{
    QFETCH(int, format);
    QFETCH(QVariant, value);
    QFETCH(quint32, word);

    // The bounds leave room for each row; the int minimum 0xFFFFFF00 is -256. For the row that
    // writes false the default is true, so that the write is a real change.
    Parameter p(nullptr, 1, TOLVAN_format(format), ORV_TARGET_SNAPSHOT, 0, 0, 0, 0, 0, 0, 0, 0,
                format == TOLVAN_FORMAT_FLOAT ? floatWord(-10.f) : (format == TOLVAN_FORMAT_INT ? 0xFFFFFF00u : 0u),
                format == TOLVAN_FORMAT_FLOAT ? floatWord(10.f)
                    : format == TOLVAN_FORMAT_BOOL ? 1u
                    : format == TOLVAN_FORMAT_INT ? 0x7FFFFFFFu : 0xFFFFFFFFu,
                format == TOLVAN_FORMAT_BOOL && !value.toBool() ? 1u : 0u, false);
    p.setValue(value, Setter::SETTER_USER);
    QCOMPARE(p.getBytes(), word);
    // False is the default argument and asks for the current value; true asks for the default
    // value.
    QCOMPARE(p.getBytes(false), word);
    QCOMPARE(p.syncedBytes(), word);
}

void tst_Parameter::getBytesDefaultIgnoresValue()
{
    for (int format : {int(TOLVAN_FORMAT_FLOAT), int(TOLVAN_FORMAT_INT), int(TOLVAN_FORMAT_UINT),
                       int(TOLVAN_FORMAT_BOOL)}) {
        // For the bool format wordOf turns the maximum 50 and the default 1 both into 1, so one
        // set of numbers serves all four formats.
        QScopedPointer<Parameter> p(makeParameter(format, 0, 50, 1));
        const quint32 defaultWord = wordOf(format, 1);
        p->setValue(format == TOLVAN_FORMAT_BOOL ? QVariant(false) : QVariant(30),
                    Setter::SETTER_USER);
        // Makes sure the value has really left the default. Without this the next check would pass
        // even if the argument were ignored.
        QVERIFY(p->getBytes() != defaultWord);
        QCOMPARE(p->getBytes(true), defaultWord);
    }
}

void tst_Parameter::stringParameter()
{
    // The words 7, 8 and 9 stand for minimum, maximum and default and must have no effect: the
    // text starts out empty.
    Parameter p(nullptr, 3, TOLVAN_FORMAT_STRING, ORV_TARGET_SNAPSHOT, 1, 1, 0, 0, 0, 0, 23, 4, 7,
                8, 9, false);
    QCOMPARE(p.syncedText(), QString());

    SignalLog log(&p);
    // Any text is kept as it is: no clamp between the empty bounds.
    const QString text = QStringLiteral("Lead vocal \u00e9\u2022 with a long tail of words");
    p.setValue(text, Setter::SETTER_USER);
    QCOMPARE(p.getValue().toString(), text);
    QCOMPARE(p.syncedText(), text);
    // A text has no word, so the copy answers all ones, the same as getBytes does below, but
    // without a warning.
    QCOMPARE(p.syncedBytes(), 0xFFFFFFFFu);
    QCOMPARE(log.names, (QStringList{"ready", "changed", "by:4"}));

    // The mixer's text arrives as a typed value.
    QCOMPARE(p.externalValueReceived(false, QStringLiteral("Drums"), Setter::SETTER_DEVICE), false);
    QCOMPARE(p.getValue().toString(), QStringLiteral("Drums"));
    QCOMPARE(p.syncedText(), QStringLiteral("Drums"));

    // Each registration covers one message, so it is repeated before the second call.
    QTest::ignoreMessage(QtWarningMsg, "ERROR:  Unrecognized parameter format (4)!");
    QCOMPARE(p.getBytes(), 0xFFFFFFFFu);
    QTest::ignoreMessage(QtWarningMsg, "ERROR:  Unrecognized parameter format (4)!");
    QCOMPARE(p.getBytes(true), 0xFFFFFFFFu);
}

void tst_Parameter::meter_data()
{
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("previous");
    QTest::addColumn<QStringList>("signalNames");

    // The meter starts at -300, so the same level again is no change and gives no signal.
    QTest::newRow("silence again") << QVariant(-300.0f) << QVariant(-300.0f) << QVariant(-300.0f)
                                   << QStringList();
    // "ready" is missing although the write is a setValue by the user: a meter level is not sent
    // to the mixer.
    QTest::newRow("level") << QVariant(-12.5f) << QVariant(-12.5f) << QVariant(-300.0f)
                           << QStringList{"changed", "by:4"};
    // getMax answers 0, but a meter does not enforce it; 6 must be kept.
    QTest::newRow("above zero is not clamped") << QVariant(6.0f) << QVariant(6.0f)
                                               << QVariant(-300.0f)
                                               << QStringList{"changed", "by:4"};
}

void tst_Parameter::meter()
{
    QFETCH(QVariant, input);
    QFETCH(QVariant, value);
    QFETCH(QVariant, previous);
    QFETCH(QStringList, signalNames);

    // The constructor takes the target before the pid. Ids it does not take, such as effect and
    // parameter, read as 0.
    MeterParameter m(nullptr, ORV_TARGET_METER, 17, 2);
    QCOMPARE(m.getPid(), 17);
    QCOMPARE(m.getTarget(), int(ORV_TARGET_METER));
    QCOMPARE(m.getChannel(), 2);
    QCOMPARE(m.getFormat(), TOLVAN_FORMAT_FLOAT);
    QCOMPARE(m.getMin(), QVariant(-300.0f));
    QCOMPARE(m.getMax(), QVariant(0.0f));
    QCOMPARE(m.getDefaultValue(), QVariant(-300.0f));
    QCOMPARE(m.getValue(), QVariant(-300.0f));
    QCOMPARE(m.getEffect(), 0);
    QCOMPARE(m.getParameter(), 0);

    SignalLog log(&m);
    // Through the base pointer, as the mixer object calls it.
    Parameter* base = &m;
    // The call must reach the meter's own behaviour through a Parameter pointer. The base rules
    // would clamp 6 to 0 and emit "ready".
    base->setValue(input, Setter::SETTER_USER);
    QCOMPARE(m.getValue(), value);
    QCOMPARE(m.getPreviousValue(), previous);
    // The echo stays at its start value even when the level changes, unlike after setValue on an
    // ordinary parameter.
    QCOMPARE(m.getEcho(), QVariant(-300.0f));
    QCOMPARE(log.names, signalNames);
    QCOMPARE(m.syncedBytes(), floatWord(value.toFloat()));
}

void tst_Parameter::syncedCopyFollowsEveryChange()
{
    // Each step below uses a different way of writing, and each must refresh the copy. The copy is
    // a word, so -2 reads as 0xFFFFFFFE.
    QScopedPointer<Parameter> p(makeParameter(TOLVAN_FORMAT_INT, -50, 50, 0));
    QCOMPARE(p->syncedBytes(), 0u);
    p->setValue(5, Setter::SETTER_USER);
    QCOMPARE(p->syncedBytes(), 5u);
    p->setLocalValue(-2, Setter::SETTER_LINKER);
    QCOMPARE(p->syncedBytes(), 0xFFFFFFFEu);
    p->setValueFromQml(9.2);
    QCOMPARE(p->syncedBytes(), 9u);
    p->externalBytesReceived(false, TOLVAN_FORMAT_INT, 11, Setter::SETTER_DEVICE);
    QCOMPARE(p->syncedBytes(), 11u);
    // A compare-only report moves the echo, not the value: the copy stays.
    p->externalBytesReceived(true, TOLVAN_FORMAT_INT, 30, Setter::SETTER_DEVICE);
    QCOMPARE(p->syncedBytes(), 11u);
    // assignNewValue clamps as well: 100 becomes 50, and the copy must hold the clamped number.
    p->assignNewValue(100);
    QCOMPARE(p->syncedBytes(), 50u);
}

// The communications thread reads the word and text while the GUI thread
// writes: every read must give something the parameter held.
void tst_Parameter::syncedCopyAcrossThreads()
{
    // The patterns differ in both halves, so a read that mixed two writes, such as 0x0000FFFF,
    // would not be in the list. The texts differ in length and include an empty one for the same
    // reason.
    const QVector<quint32> words{0x00000000u, 0xFFFFFFFFu, 0x0F0F0F0Fu, 0xF0F0F0F0u, 0x12345678u};
    const QStringList texts{QString(40, QLatin1Char('a')), QString(3, QLatin1Char('b')),
                            QStringLiteral("Kick \u2022 in"), QString()};

    // The full unsigned range keeps the clamp from turning a word into one that is not in the
    // list.
    Parameter number(nullptr, 1, TOLVAN_FORMAT_UINT, ORV_TARGET_SNAPSHOT, 0, 0, 0, 0, 0, 0, 0, 0,
                     0u, 0xFFFFFFFFu, 0u, false);
    Parameter text(nullptr, 2, TOLVAN_FORMAT_STRING, ORV_TARGET_SNAPSHOT, 0, 0, 0, 0, 0, 0, 0, 0,
                   0u, 0u, 0u, false);

    std::atomic<bool> done{false};
    std::atomic<int> badWords{0}, badTexts{0}, reads{0};
    // The thread uses the locals by reference, so it must be joined before they go out of scope.
    // It only counts mismatches: a failing QCOMPARE returns from its function, and doing that
    // before the join would destroy a running thread, which ends the program.
    std::thread reader([&] {
        while (!done.load()) {
            if (!words.contains(number.syncedBytes()))
                ++badWords;
            if (!texts.contains(text.syncedText()))
                ++badTexts;
            ++reads;
        }
    });

    const int rounds = 100000;
    for (int i = 0; i < rounds; ++i) {
        // Neighbouring entries differ, so after the first round each call here is a real write.
        number.setValue(words.at(i % words.size()), Setter::SETTER_USER);
        text.setValue(texts.at(i % texts.size()), Setter::SETTER_USER);
    }
    // Let the reader overlap at least some writes even on a slow machine.
    while (reads.load() < 1000) {
        number.setValue(words.at(reads.load() % words.size()), Setter::SETTER_USER);
        // Gives the reader a chance to run, since this loop ends only when its count reaches 1000.
        QThread::yieldCurrentThread();
    }
    // Must come before join(), because the reader loops until it sees the flag.
    done = true;
    reader.join();

    QCOMPARE(badWords.load(), 0);
    QCOMPARE(badTexts.load(), 0);
}

void tst_Parameter::qmlInterface()
{
    QQmlEngine engine;
    Parameter p(nullptr, 5, TOLVAN_FORMAT_UINT, ORV_TARGET_SNAPSHOT, 6, 4, 43, 1, 2, 3, 17, 0, 0u,
                100u, 20u, false);
    SignalLog log(&p);
    engine.rootContext()->setContextProperty("p", &p);

    // Evaluates one expression in the root context, where the parameter is known as p. qFail
    // records the error but does not leave the lambda, whose return type rules out the bare return
    // in QFAIL; the value is handed back in either case.
    auto eval = [&](const char* expression) {
        QQmlExpression e(engine.rootContext(), nullptr, QString::fromLatin1(expression));
        bool undefined = false;
        const QVariant v = e.evaluate(&undefined);
        // A member QML cannot reach fails here, not as a quiet undefined.
        if (e.hasError())
            QTest::qFail(qPrintable(e.error().toString()), __FILE__, __LINE__);
        return v;
    };

    // The getters are called by name from QML, so they have to stay invokable through the
    // meta-object and not just public in C++.
    QCOMPARE(eval("p.getFormat()").toInt(), int(TOLVAN_FORMAT_UINT));
    QCOMPARE(eval("p.getChannel()").toInt(), 6);
    QCOMPARE(eval("p.getChannelInstance()").toInt(), 4);
    QCOMPARE(eval("p.getEffect()").toInt(), 43);
    QCOMPARE(eval("p.getQualifier()").toInt(), 2);
    QCOMPARE(eval("p.getParameter()").toInt(), 17);
    QCOMPARE(eval("p.isBool()").toBool(), false);
    QCOMPARE(eval("p.isTextFieldEditable()").toBool(), false);
    QCOMPARE(eval("p.getIsFxParameter()").toBool(), false);
    QCOMPARE(eval("p.min + '/' + p.max + '/' + p.defaultValue").toString(), QStringLiteral("0/100/20"));
    // Bounds and default are fixed: QML binds them without a change signal.
    for (const char* name : {"min", "max", "defaultValue"}) {
        const QMetaObject* meta = p.metaObject();
        // If a property is renamed, its index is -1 and the resulting empty property is not
        // constant, so the check fails with the name as its message.
        QVERIFY2(meta->property(meta->indexOfProperty(name)).isConstant(), name);
    }

    // The assignment takes the same path as setValueFromQml: 41.7 rounds to 42, and the "qml"
    // signal follows the normal ones.
    eval("p.value = 41.7");
    QCOMPARE(p.getValue(), QVariant(42u));
    QCOMPARE(log.names, (QStringList{"ready", "changed", "by:4", "qml"}));
    QCOMPARE(eval("p.value").toUInt(), 42u);
}

void tst_Parameter::setterSurvivesQueuedSignal()
{
    QScopedPointer<Parameter> p(makeParameter(TOLVAN_FORMAT_FLOAT, 0, 10, 0));
    QObject receiver;
    // Starts with a code other than the one sent, so a call that lost its argument cannot pass by
    // chance.
    Setter got = Setter::SETTER_RECALL;
    bool called = false;
    // A queued connection copies the argument and delivers it from the event loop, after setValue
    // has returned. The code must therefore travel as an argument; a setter remembered only during
    // the call would be gone by then.
    connect(p.data(), &Parameter::valueChangedByObject, &receiver,
            [&](Setter s) { got = s; called = true; }, Qt::QueuedConnection);
    p->setValue(3.0, Setter::SETTER_FX_SYNC);
    // Runs the event loop until the slot has been called or the time limit is reached. A plain
    // check here would come before delivery.
    QTRY_VERIFY(called);
    QCOMPARE(got, Setter::SETTER_FX_SYNC);
}

// Starts a QCoreApplication without a GUI, which is enough for the QML engine and the event loop
// used here.
QTEST_GUILESS_MAIN(tst_Parameter)
#include "tst_parameter.moc"
