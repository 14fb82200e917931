/*
 * Checks the mapping between a control position from 0 to 1 and a parameter value, in both
 * directions, for linear, logarithmic and piecewise linear tapers. One table of names, getters and
 * ranges drives the tests that must hold for all the named tapers, while separate data tables give
 * exact points on individual curves. The named tapers are shared objects owned by the distributor
 * singleton, so tests only read them. Tests that change or refuse a range build their own tapers,
 * and announce the expected warning before the call that triggers it.
 */
#include <QtTest>

#include "LinearTaper.h"
#include "LogarithmicTaper.h"
#include "PiecewiseLinearTaper.h"
#include "TaperDistributor.h"

#include <cmath>
#include <limits>

namespace {

using Getter = Taper *(TaperDistributor::*)();

// Ties a getter to its printable name and to the range its taper must report. The getter is a
// pointer to member, so it needs a distributor object to be called on.
struct Named
{
    const char *name;
    Getter getter;
    float minimum;
    float maximum;
};

// A taper added to the distributor needs an entry here too: distributorCachesEachTaper() compares
// the number of distinct objects reached through this table with TaperCount.
const Named kNamed[] = {
    { "linearZeroToTwenty", &TaperDistributor::linearZeroToTwenty, 0, 20 },
    { "linearZeroToForty", &TaperDistributor::linearZeroToForty, 0, 40 },
    { "linearZeroToSixty", &TaperDistributor::linearZeroToSixty, 0, 60 },
    { "linearZeroToThreeHundred", &TaperDistributor::linearZeroToThreeHundred, 0, 300 },
    { "linearZeroToMaxDelayDistanceInMeters", &TaperDistributor::linearZeroToMaxDelayDistanceInMeters, 0, 115.85f },
    { "linearNegativeFifteenToFifteen", &TaperDistributor::linearNegativeFifteenToFifteen, -15, 15 },
    { "linearNegativeSixtyToZero", &TaperDistributor::linearNegativeSixtyToZero, -60, 0 },
    { "linearNegativeEightyToZero", &TaperDistributor::linearNegativeEightyToZero, -80, 0 },
    { "linearNegativeFortyToTwenty", &TaperDistributor::linearNegativeFortyToTwenty, -40, 20 },
    { "channelStripFaderTaper", &TaperDistributor::channelStripFaderTaper, -120, 10 },
    { "channelStripMeterTaper", &TaperDistributor::channelStripMeterTaper, -60, 0 },
    { "gateCompressorMeterTaper", &TaperDistributor::gateCompressorMeterTaper, -60, 0 },
    { "eqFrequencyTaper", &TaperDistributor::eqFrequencyTaper, 20, 20000 },
    { "eqGainTaper", &TaperDistributor::eqGainTaper, -15, 15 },
    { "eqQTaper", &TaperDistributor::eqQTaper, 0.5f, 16 },
    { "hpfFrequencyTaper", &TaperDistributor::hpfFrequencyTaper, 20, 700 },
    { "ratioTaper", &TaperDistributor::ratioTaper, 1, 101 },
    { "attackTaper", &TaperDistributor::attackTaper, 0.1f, 300 },
    { "releaseTaper", &TaperDistributor::releaseTaper, 50, 3000 },
    { "holdTaper", &TaperDistributor::holdTaper, 0, 5000 },
    { "holdKnobTaper", &TaperDistributor::holdKnobTaper, 0, 5000 },
    { "oscillatorTaper", &TaperDistributor::oscillatorTaper, -120, 0 },
};

// Comparing a QByteArray with a char pointer compares the text, not the address. An unknown name
// gives null, which named() passes on.
Getter getterNamed(const QByteArray &name)
{
    for (const Named &n : kNamed) {
        if (name == n.name)
            return n.getter;
    }
    return nullptr;
}

// Returns null for an unknown name, so tests verify the pointer before using it. The taper belongs
// to the singleton and must not be deleted by the caller.
Taper *named(const QByteArray &name)
{
    Getter g = getterNamed(name);
    return g ? (TaperDistributor::singleton()->*g)() : nullptr;
}

// The tolerance is absolute and inclusive, so a tolerance of 0 demands equality. A NaN result
// fails at any tolerance, because the comparison is then false.
bool near(float actual, float expected, float tolerance)
{
    return std::fabs(actual - expected) <= tolerance;
}

} // namespace

class tst_Taper : public QObject
{
    Q_OBJECT
private slots:
    void namedTaperRange_data();
    void namedTaperRange();
    void valueFromPercent_data();
    void valueFromPercent();
    void percentFromValue_data();
    void percentFromValue();
    void roundTrip_data();
    void roundTrip();
    void distributorCachesEachTaper();
    void refusedRange_data();
    void refusedRange();
    void refusedRangeKeepsPrevious();
    void refusedBreakPoints_data();
    void refusedBreakPoints();
    void nanInputsGiveTheMinimum();
};

void tst_Taper::namedTaperRange_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<float>("minimum");
    QTest::addColumn<float>("maximum");
    for (const Named &n : kNamed)
        QTest::newRow(n.name) << QByteArray(n.name) << n.minimum << n.maximum;
}

void tst_Taper::namedTaperRange()
{
    QFETCH(QByteArray, name);
    QFETCH(float, minimum);
    QFETCH(float, maximum);
    Taper *t = named(name);
    QVERIFY(t);
    QVERIFY(t->isValid());
    QCOMPARE(t->minimum(), minimum);
    QCOMPARE(t->maximum(), maximum);
    // The parent is what ties the taper's lifetime to the distributor, as QObject parents delete
    // their children.
    QCOMPARE(t->parent(), TaperDistributor::singleton());
    // Ends and outside positions clamp to the range.
    QCOMPARE(t->valueFromPercent(0.0f), minimum);
    // Positions outside 0 to 1 must not extrapolate. On the -60 to 0 range, for example, -0.5 has
    // to give -60 and not -90.
    QCOMPARE(t->valueFromPercent(-0.5f), minimum);
    QCOMPARE(t->valueFromPercent(1.0f), maximum);
    QCOMPARE(t->valueFromPercent(7.0f), maximum);
    // QCOMPARE on floats uses a relative tolerance, which shrinks to nothing at 0, so the low end
    // must come out as exactly 0.
    QCOMPARE(t->percentFromValue(minimum), 0.0f);
    QCOMPARE(t->percentFromValue(minimum - 1000.0f), 0.0f);
    QCOMPARE(t->percentFromValue(maximum), 1.0f);
    QCOMPARE(t->percentFromValue(maximum + 1000.0f), 1.0f);
}

// Piecewise curves are probed both on break points and between them, since a wrong segment choice
// can still be right at a shared end. Tolerances grow with the size of the value, because float
// spacing does too.
void tst_Taper::valueFromPercent_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<float>("percent");
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("tolerance");

    QTest::newRow("fader 9/152") << QByteArray("channelStripFaderTaper") << 9.0f / 152.0f << -60.0f << 1e-4f;
    QTest::newRow("fader 80/152 on break point") << QByteArray("channelStripFaderTaper") << 80.0f / 152.0f << -10.0f << 1e-4f;
    QTest::newRow("fader 26.5/152") << QByteArray("channelStripFaderTaper") << 26.5f / 152.0f << -40.0f << 1e-4f;
    // Position 0.75 is 114/152, which is 34 of the 36 steps from -10 at 80/152 to 0 at 116/152.
    // That gives -10 + 10 * 34/36 = -0.5556.
    QTest::newRow("fader 0.75") << QByteArray("channelStripFaderTaper") << 0.75f << -0.5556f << 1e-3f;
    QTest::newRow("fader 0.5") << QByteArray("channelStripFaderTaper") << 0.5f << -12.243f << 1e-3f;
    // Halfway through the first segment, which runs from -120 at 0 to -60 at 9/152, hence -90.
    QTest::newRow("fader first segment") << QByteArray("channelStripFaderTaper") << 4.5f / 152.0f << -90.0f << 1e-3f;
    QTest::newRow("meter 79/103") << QByteArray("channelStripMeterTaper") << 79.0f / 103.0f << -15.0f << 1e-4f;
    QTest::newRow("gate meter break") << QByteArray("gateCompressorMeterTaper") << 0.72978103f << -15.0f << 1e-4f;
    // The last segment climbs from 10 at 5/6 to 101 at 1. Position 0.9 is 0.4 of the way along it,
    // so 10 + 0.4 * 91 = 46.4.
    QTest::newRow("ratio 0.9") << QByteArray("ratioTaper") << 0.9f << 46.4f << 1e-3f;
    QTest::newRow("ratio 0.5") << QByteArray("ratioTaper") << 0.5f << 3.0f << 1e-5f;
    QTest::newRow("ratio 5/6") << QByteArray("ratioTaper") << 5.0f / 6.0f << 10.0f << 1e-4f;
    // A straight line from 1 at position 0 to 3 at 0.5 would give 2 here, so 1.75 shows that the
    // curve also bends below 0.5.
    QTest::newRow("ratio 0.25") << QByteArray("ratioTaper") << 0.25f << 1.75f << 1e-4f;
    QTest::newRow("attack 0.5") << QByteArray("attackTaper") << 0.5f << 50.0f << 1e-3f;
    QTest::newRow("release 2/3") << QByteArray("releaseTaper") << 2.0f / 3.0f << 1000.0f << 1e-2f;
    QTest::newRow("hold 1/6") << QByteArray("holdTaper") << 1.0f / 6.0f << 100.0f << 1e-3f;
    QTest::newRow("hold 0.75") << QByteArray("holdTaper") << 0.75f << 2000.0f << 1e-2f;
    // Both hold tapers cover 0 to 5000, yet 0.75 gives 2000 on one and 2750 on the other. They
    // cannot replace each other.
    QTest::newRow("hold knob 0.75") << QByteArray("holdKnobTaper") << 0.75f << 2750.0f << 1e-2f;
    QTest::newRow("oscillator 0.25") << QByteArray("oscillatorTaper") << 0.25f << -65.0f << 1e-3f;
    // On a logarithmic taper the midpoint is the geometric mean: sqrt(20 * 20000) = 632.456. A
    // third of the way is 20 * 1000^(1/3) = 200.
    QTest::newRow("eq frequency 0.5") << QByteArray("eqFrequencyTaper") << 0.5f << 632.456f << 0.01f;
    QTest::newRow("eq frequency 1/3") << QByteArray("eqFrequencyTaper") << 1.0f / 3.0f << 200.0f << 0.01f;
    QTest::newRow("hpf 0.5") << QByteArray("hpfFrequencyTaper") << 0.5f << 118.3216f << 0.01f;
    QTest::newRow("eq gain 0.5") << QByteArray("eqGainTaper") << 0.5f << 0.0f << 1e-5f;
    // This range is mapped linearly, not logarithmically: the midpoint is (0.5 + 16) / 2 = 8.25.
    QTest::newRow("eq q 0.5") << QByteArray("eqQTaper") << 0.5f << 8.25f << 1e-5f;
    QTest::newRow("delay 0.5") << QByteArray("linearZeroToMaxDelayDistanceInMeters") << 0.5f << 57.925f << 1e-3f;
    QTest::newRow("-40..20 0.25") << QByteArray("linearNegativeFortyToTwenty") << 0.25f << -25.0f << 1e-5f;
}

void tst_Taper::valueFromPercent()
{
    QFETCH(QByteArray, name);
    QFETCH(float, percent);
    QFETCH(float, value);
    QFETCH(float, tolerance);
    Taper *t = named(name);
    QVERIFY(t);
    const float actual = t->valueFromPercent(percent);
    // Nine significant digits are enough to identify a float exactly, so the failure text shows
    // the real result.
    QVERIFY2(near(actual, value, tolerance), qPrintable(QString::number(actual, 'g', 9)));
}

// The inverse direction, with several points shared with valueFromPercent_data() so that both
// directions are tied to the same curve and not merely to each other.
void tst_Taper::percentFromValue_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("percent");
    QTest::addColumn<float>("tolerance");

    QTest::newRow("fader -40") << QByteArray("channelStripFaderTaper") << -40.0f << 26.5f / 152.0f << 1e-6f;
    QTest::newRow("fader -10") << QByteArray("channelStripFaderTaper") << -10.0f << 80.0f / 152.0f << 1e-6f;
    // A zero tolerance is used where the result must be exact: at the ends of a range, and for
    // -130, which lies below the fader's minimum of -120 and clamps to position 0.
    QTest::newRow("fader 10") << QByteArray("channelStripFaderTaper") << 10.0f << 1.0f << 0.0f;
    QTest::newRow("fader -130") << QByteArray("channelStripFaderTaper") << -130.0f << 0.0f << 0.0f;
    QTest::newRow("fader 0") << QByteArray("channelStripFaderTaper") << 0.0f << 0.763158f << 1e-5f;
    QTest::newRow("meter -15") << QByteArray("channelStripMeterTaper") << -15.0f << 79.0f / 103.0f << 1e-6f;
    QTest::newRow("meter -30") << QByteArray("channelStripMeterTaper") << -30.0f << 0.5113f << 1e-4f;
    QTest::newRow("ratio 101") << QByteArray("ratioTaper") << 101.0f << 1.0f << 0.0f;
    QTest::newRow("ratio 46.4") << QByteArray("ratioTaper") << 46.4f << 0.9f << 1e-5f;
    QTest::newRow("ratio 3") << QByteArray("ratioTaper") << 3.0f << 0.5f << 1e-6f;
    // 2000 is 100 times the minimum and the whole range spans a factor of 1000, so the position is
    // log(100) / log(1000) = 2/3.
    QTest::newRow("eq frequency 2000") << QByteArray("eqFrequencyTaper") << 2000.0f << 2.0f / 3.0f << 1e-5f;
    QTest::newRow("eq frequency 20") << QByteArray("eqFrequencyTaper") << 20.0f << 0.0f << 0.0f;
    QTest::newRow("hold 500") << QByteArray("holdTaper") << 500.0f << 0.5f << 1e-6f;
    QTest::newRow("oscillator -10") << QByteArray("oscillatorTaper") << -10.0f << 0.5f << 1e-6f;
    QTest::newRow("-60..0 -15") << QByteArray("linearNegativeSixtyToZero") << -15.0f << 0.75f << 1e-6f;
}

void tst_Taper::percentFromValue()
{
    QFETCH(QByteArray, name);
    QFETCH(float, value);
    QFETCH(float, percent);
    QFETCH(float, tolerance);
    Taper *t = named(name);
    QVERIFY(t);
    const float actual = t->percentFromValue(value);
    QVERIFY2(near(actual, percent, tolerance), qPrintable(QString::number(actual, 'g', 9)));
}

void tst_Taper::roundTrip_data()
{
    QTest::addColumn<QByteArray>("name");
    for (const Named &n : kNamed)
        QTest::newRow(n.name) << QByteArray(n.name);
}

// Walks 201 positions and asks two things of each curve: values never fall as the position rises,
// and the inverse leads back to the same position. Agreement alone would not prove the curve
// right, which is why the point tables exist.
void tst_Taper::roundTrip()
{
    QFETCH(QByteArray, name);
    Taper *t = named(name);
    QVERIFY(t);
    // Starting from the minimum means that the very first value is checked against the lower bound
    // as well.
    float previous = t->minimum();
    for (int i = 0; i <= 200; ++i) {
        // Dividing the index avoids the error that would build up from adding 0.005 repeatedly,
        // and the last step is exactly 1.
        const float p = i / 200.0f;
        const float v = t->valueFromPercent(p);
        // Equal neighbours pass this line, but a flat stretch still fails below: one value cannot
        // map back to within 1e-4 of two positions that are 0.005 apart.
        QVERIFY2(v >= previous, qPrintable(QStringLiteral("not monotonic at %1").arg(p)));
        previous = v;
        const float back = t->percentFromValue(v);
        QVERIFY2(near(back, p, 1e-4f),
                 qPrintable(QStringLiteral("position %1 -> value %2 -> position %3").arg(p).arg(v).arg(back)));
    }
}

void tst_Taper::distributorCachesEachTaper()
{
    TaperDistributor *d = TaperDistributor::singleton();
    QCOMPARE(TaperDistributor::singleton(), d);

    // Either order of first request gives one object per name.
    Taper *meter = d->channelStripMeterTaper();
    // The meter is requested first and the fader second, then both again. If the two shared a
    // cache slot, the later checks would see the wrong or the same object.
    Taper *fader = d->channelStripFaderTaper();
    QCOMPARE(d->channelStripMeterTaper(), meter);
    QCOMPARE(d->channelStripFaderTaper(), fader);
    QVERIFY(meter != fader);

    // Same range, still two objects.
    QVERIFY(d->eqGainTaper() != d->linearNegativeFifteenToFifteen());

    // The set counts distinct objects. Two getters returning the same taper would make it smaller
    // than TaperCount, even if each getter on its own were stable.
    QSet<Taper *> seen;
    for (const Named &n : kNamed) {
        Taper *t = (d->*n.getter)();
        QCOMPARE((d->*n.getter)(), t);
        seen.insert(t);
    }
    QCOMPARE(seen.size(), int(TaperDistributor::TaperCount));

    // Also reachable by name, as QML calls them.
    Taper *viaMeta = nullptr;
    // The call goes through the meta-object, so it fails if the method is not invokable or if its
    // declared return type does not match the Taper pointer named here.
    QVERIFY(QMetaObject::invokeMethod(d, "ratioTaper", Q_RETURN_ARG(Taper *, viaMeta)));
    QCOMPARE(viaMeta, d->ratioTaper());
    // Starts at 0 so that the 3 expected afterwards can only come from the invoked method.
    float value = 0.0f;
    QVERIFY(QMetaObject::invokeMethod(viaMeta, "valueFromPercent", Q_RETURN_ARG(float, value), Q_ARG(float, 0.5f)));
    QCOMPARE(value, 3.0f);
}

// Kind 0 builds a linear taper and kind 1 a logarithmic one. Only the logarithmic cases expect the
// second message, since a linear range may touch or cross zero.
void tst_Taper::refusedRange_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<float>("min");
    QTest::addColumn<float>("max");
    QTest::addColumn<QString>("message");

    const QString order = QStringLiteral("Taper: minimum cannot be larger than maximum");
    const QString zero = QStringLiteral("Taper: max or min cannot be equal to zero");
    // Equal ends are refused as well, although the message speaks only of a larger minimum; a
    // range of no width has no usable inverse.
    QTest::newRow("linear equal") << 0 << 5.0f << 5.0f << order;
    QTest::newRow("linear reversed") << 0 << 10.0f << -10.0f << order;
    // Every ordered comparison with NaN is false, so a check written as min > max would let this
    // range through.
    QTest::newRow("linear nan") << 0 << std::numeric_limits<float>::quiet_NaN() << 1.0f << order;
    QTest::newRow("log reversed") << 1 << 700.0f << 20.0f << order;
    QTest::newRow("log zero minimum") << 1 << 0.0f << 100.0f << zero;
    QTest::newRow("log zero maximum") << 1 << -10.0f << 0.0f << zero;
    // Neither end is zero here, yet the zero message is expected: a negative minimum has no
    // logarithm and falls under the same refusal.
    QTest::newRow("log negative minimum") << 1 << -10.0f << 100.0f << zero;
}

void tst_Taper::refusedRange()
{
    QFETCH(int, kind);
    QFETCH(float, min);
    QFETCH(float, max);
    QFETCH(QString, message);

    // Has to come before the construction, which is where the warning is raised. If the message
    // never arrives, Qt Test fails the test, so this also asserts its text.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(message));
    // The casts give both branches the common base type, without which the conditional expression
    // would not compile.
    QScopedPointer<Taper> t(kind == 0 ? static_cast<Taper *>(new LinearTaper(nullptr, min, max))
                                      : static_cast<Taper *>(new LogarithmicTaper(nullptr, min, max)));
    QVERIFY(!t->isValid());
    // A refused taper still answers with finite numbers.
    QVERIFY(std::isfinite(t->valueFromPercent(0.5f)));
    QVERIFY(std::isfinite(t->percentFromValue(0.5f)));
    QCOMPARE(t->percentFromValue(50.0f), 0.0f);
}

// A refused range must change nothing: the old ends stay in force and so does the mapping built
// from them, which is why the midpoints are checked as well as the ends.
void tst_Taper::refusedRangeKeepsPrevious()
{
    LinearTaper lin(nullptr, -60.0f, 0.0f);
    QTest::ignoreMessage(QtWarningMsg, "Taper: minimum cannot be larger than maximum");
    lin.setMinumumMaximum(3.0f, 1.0f);
    QCOMPARE(lin.minimum(), -60.0f);
    QCOMPARE(lin.maximum(), 0.0f);
    QCOMPARE(lin.valueFromPercent(0.5f), -30.0f);

    LogarithmicTaper log(nullptr, 20.0f, 20000.0f);
    QTest::ignoreMessage(QtWarningMsg, "Taper: max or min cannot be equal to zero");
    // The ends are in ascending order, so only the rule about zero can refuse this range.
    log.setMinumumMaximum(0.0f, 10.0f);
    QCOMPARE(log.minimum(), 20.0f);
    QVERIFY(near(log.valueFromPercent(0.5f), 632.456f, 0.01f));

    // A later good range is taken, also by a taper refused at construction.
    QTest::ignoreMessage(QtWarningMsg, "Taper: minimum cannot be larger than maximum");
    LinearTaper late(nullptr, 1.0f, 1.0f);
    // Being refused at construction is not final. After this call 0.25 maps to 0.25 * 40 = 10.
    late.setMinumumMaximum(0.0f, 40.0f);
    QVERIFY(late.isValid());
    QCOMPARE(late.valueFromPercent(0.25f), 10.0f);
}

// Each list holds percent and value alternately, and each case breaks a rule about the last point
// or about rising order. The taper's minimum is fixed at -10 by refusedBreakPoints().
void tst_Taper::refusedBreakPoints_data()
{
    QTest::addColumn<float>("max");
    QTest::addColumn<QList<float>>("points"); // percent, value pairs
    QTest::addColumn<QString>("message");

    const QString order = QStringLiteral("Taper: Taper segments malformed or not in ascending order.");
    QTest::newRow("last value above maximum") << 10.0f << QList<float>{ 0.5f, 0.0f, 1.0f, 11.0f }
                                              << QStringLiteral("Taper: Last segment value is greater than taper maximum.");
    QTest::newRow("last percent not 1") << 10.0f << QList<float>{ 0.5f, 0.0f, 0.99f, 10.0f }
                                        << QStringLiteral("Taper: Last segment percent is not 100 percent.");
    // Value check comes first.
    QTest::newRow("both last checks fail") << 10.0f << QList<float>{ 0.9f, 20.0f }
                                           << QStringLiteral("Taper: Last segment value is greater than taper maximum.");
    QTest::newRow("falling value") << 10.0f << QList<float>{ 0.5f, 5.0f, 0.7f, 4.0f, 1.0f, 10.0f } << order;
    // Two points at the same percent would make a segment of zero width, with two different values
    // claimed for position 0.5.
    QTest::newRow("same percent") << 10.0f << QList<float>{ 0.5f, 1.0f, 0.5f, 2.0f, 1.0f, 10.0f } << order;
    QTest::newRow("falling percent") << 10.0f << QList<float>{ 0.6f, 1.0f, 0.5f, 2.0f, 1.0f, 10.0f } << order;
    // Without segments there is no last point to examine, so this case has a message of its own.
    QTest::newRow("empty") << 10.0f << QList<float>{} << QStringLiteral("Taper: Piecewise taper has no segments.");
}

void tst_Taper::refusedBreakPoints()
{
    QFETCH(float, max);
    QFETCH(QList<float>, points);
    QFETCH(QString, message);

    QList<PiecewiseLinearSegment> segments;
    // Takes the numbers two at a time; the bound on i + 1 keeps the second read inside the list,
    // and an empty list gives no segments.
    for (int i = 0; i + 1 < points.size(); i += 2)
        segments.append({ points.at(i), points.at(i + 1) });

    QTest::ignoreMessage(QtWarningMsg, qPrintable(message));
    PiecewiseLinearTaper t(nullptr, -10.0f, max, segments);
    QVERIFY(!t.isValid());
    // A refused piecewise taper answers with the bottom of its range wherever it is asked: -10 at
    // the midpoint, and position 0 for 5, although 5 lies inside the requested range.
    QCOMPARE(t.valueFromPercent(0.5f), -10.0f);
    QCOMPARE(t.percentFromValue(5.0f), 0.0f);
}

// A position or value that is not a number must not reach a control as one
// (nor drive it to its maximum): it reads as the bottom of the range.
void tst_Taper::nanInputsGiveTheMinimum()
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Named &n : kNamed) {
        Taper *t = (TaperDistributor::singleton()->*n.getter)();
        // A plain == is false when either side is NaN, so a NaN passed through fails here. The
        // taper's name is the failure text because this loop has no data rows to identify it.
        QVERIFY2(t->valueFromPercent(nan) == t->valueFromPercent(0.0f), n.name);
        QVERIFY2(t->percentFromValue(nan) == 0.0f, n.name);
    }
}

// Supplies main() with a QCoreApplication, which is enough because the tapers are exercised
// without any window or QML engine.
QTEST_GUILESS_MAIN(tst_Taper)
#include "tst_taper.moc"
