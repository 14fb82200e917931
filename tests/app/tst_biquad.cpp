// The EQ filter designs against reference coefficients and magnitudes, and
// the invariants every design keeps (unit gain where the design pins it,
// exact reciprocal cuts, the pole-pair branches).

#include "Biquad.h"

#include <QtTest>

#include <cmath>

namespace {

using Section = BIQUAD_coeffs_direct;

// Evaluates a single frequency in hertz and returns decibels, so the sections of a cascade combine
// by adding their results.
float magnitude(const Section& s, float f)
{
    float out = 0;
    BIQUAD_magnitude(&s, &f, &out, 1);
    return out;
}

// Relative error, with an absolute floor for coefficients near zero.
bool near(double actual, double expected, double relative = 1e-5)
{
    // A relative error has no meaning against zero. The first-order low-pass row needs this
    // branch, as its b2 and a2 are expected to be 0.
    if (expected == 0.0)
        return std::fabs(actual) < 1e-9;
    // Rounding to six significant digits shifts a value by at most 5e-6 of its size, so the
    // default of 1e-5 accepts a correctly rounded reference.
    return std::fabs(actual - expected) <= relative * std::fabs(expected);
}

QString text(const Section& s)
{
    return QString::asprintf("(%.9g, %.9g, %.9g, %.9g, %.9g)", s.b0, s.b1, s.b2, s.a1, s.a2);
}

// Maps a row's kind to one of the design functions, always at 48 kHz. Q and gain are ignored by
// "lp" and "hp", and slopeKind is used by those two alone, which is why the rows pass 0 for
// whatever does not apply. An unknown kind matches no branch and returns an all-zero section.
Section design(const QString& kind, float f, float Q, float gain, int slopeKind, Section* second = nullptr)
{
    // Designs of one section leave the second flat.
    Section s1{}, s2{ 1, 0, 0, 0, 0 }, s3{}, s4{};
    // Type 3 selects the low shelf and 4 the high shelf; everything else gets 2, the value the PEQ
    // tests also use.
    const BIQUAD_band band{ f, Q, gain, kind == "loshelf" ? 3 : kind == "hishelf" ? 4 : 2 };
    if (kind == "lp2")
        BIQUAD_mzt_two_pole_low_pass(&s1, f, Q, 48000);
    else if (kind == "peq")
        BIQUAD_mzt_two_pole_PEQ(&band, &s1, 48000);
    else if (kind == "loshelf" || kind == "hishelf")
        BIQUAD_mzt_two_pole_shelf(&band, &s1, 48000);
    else if (kind == "lp")
        BIQUAD_mzt_four_pole_low_pass(slopeKind, &s1, &s2, &s3, &s4, f, 48000);
    else if (kind == "hp")
        BIQUAD_mzt_four_pole_high_pass(slopeKind, &s1, &s2, &s3, &s4, f, 48000);
    // Written for single-section kinds as well, where it is the flat section, so callers can add
    // its magnitude without asking which kind they have.
    if (second)
        *second = s2;
    return s1;
}

} // namespace

// The reference and pinned-gain tests go through design() and treat the result as a cascade of two
// sections. The others call the BIQUAD functions directly, to reach the branches and output
// sections that design() hides.
class tst_Biquad : public QObject
{
    Q_OBJECT

private slots:
    void referenceCoefficients_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<float>("frequency");
        QTest::addColumn<float>("q");
        QTest::addColumn<float>("gain");
        QTest::addColumn<int>("slopeKind");
        QTest::addColumn<QVector<double>>("expected");  // b0 b1 b2 a1 a2 [second section]
        // Coefficients given to six significant digits.
        QTest::newRow("two-pole low-pass 1 kHz") << "lp2" << 1000.f << 0.70710678f << 0.f << 0
            << QVector<double>{ 0.0119774, 0.00373380, -0.0000912919, -1.81538, 0.831004 };
        // The pole is exp(-2 pi 1000 / 48000) = 0.877306, stored negated in a1. Unit gain at DC
        // shows in the numbers: b0 + b1 = 0.122695, the same as 1 + a1 to the digits given.
        QTest::newRow("first-order low-pass 1 kHz") << "lp" << 1000.f << 0.f << 0.f << 1
            << QVector<double>{ 0.109709, 0.0129857, 0, -0.877306, 0 };
        QTest::newRow("peq 1 kHz Q2 +6") << "peq" << 1000.f << 2.f << 6.f << 0
            << QVector<double>{ 1.02341, -1.93889, 0.932208, -1.93800, 0.954722 };
        // The boost above with numerator and denominator exchanged and rescaled to a leading 1: b0
        // = 1 / 1.02341 = 0.977130, and b1 = -1.93800 x 0.977130 = -1.89368.
        QTest::newRow("peq 1 kHz Q2 -6") << "peq" << 1000.f << 2.f << -6.f << 0
            << QVector<double>{ 0.977130, -1.89368, 0.932888, -1.89455, 0.910889 };
        QTest::newRow("low shelf 100 Hz +6") << "loshelf" << 100.f << 0.786f << 6.f << 0
            << QVector<double>{ 1.00344, -1.98322, 0.980114, -1.98331, 0.983484 };
        QTest::newRow("high shelf 10 kHz +6") << "hishelf" << 10000.f << 0.786f << 6.f << 0
            << QVector<double>{ 1.54565, -1.29454, 0.475417, -0.462590, 0.189117 };
        // Ten values, as this design fills two sections. In each, b1 is -2 b0 and b2 equals b0,
        // which puts a double zero at DC.
        QTest::newRow("high-pass kind 9 100 Hz") << "hp" << 100.f << 0.f << 0.f << 9
            << QVector<double>{ 0.994973, -1.98995, 0.994973, -1.98986, 0.990031,
                                0.988009, -1.97602, 0.988009, -1.97593, 0.976103 };
    }
    void referenceCoefficients()
    {
        QFETCH(QString, kind);
        QFETCH(float, frequency);
        QFETCH(float, q);
        QFETCH(float, gain);
        QFETCH(int, slopeKind);
        QFETCH(QVector<double>, expected);
        Section second{ 1, 0, 0, 0, 0 };
        const Section s = design(kind, frequency, q, gain, slopeKind, &second);
        // The order must match the expected vectors. The loop runs over the expected size, so a
        // row of five values leaves the second section unchecked.
        const double got[10] = { s.b0, s.b1, s.b2, s.a1, s.a2, second.b0, second.b1, second.b2, second.a1, second.a2 };
        for (int i = 0; i < expected.size(); ++i) {
            QVERIFY2(near(got[i], expected[i], 1e-5), qPrintable(QStringLiteral("coefficient %1: %2 vs %3 in %4")
                                                                     .arg(i).arg(got[i], 0, 'g', 9).arg(expected[i]).arg(text(s))));
        }
    }

    void referenceMagnitudes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<float>("frequency");
        QTest::addColumn<float>("q");
        QTest::addColumn<float>("gain");
        QTest::addColumn<int>("slopeKind");
        QTest::addColumn<float>("at");
        QTest::addColumn<double>("expectedDb");
        QTest::addColumn<double>("tolerance");  // the digits the reference gives
        QTest::newRow("lp2 at 1 kHz") << "lp2" << 1000.f << 0.70710678f << 0.f << 0 << 1000.f << -3.0101 << 5e-5;
        QTest::newRow("lp1 at 1 kHz") << "lp" << 1000.f << 0.f << 0.f << 1 << 1000.f << -3.0111 << 5e-5;
        QTest::newRow("peq +6 at 1 kHz") << "peq" << 1000.f << 2.f << 6.f << 0 << 1000.f << 6.0819 << 5e-5;
        QTest::newRow("peq +6 at 100 Hz") << "peq" << 1000.f << 2.f << 6.f << 0 << 100.f << 0.0169 << 5e-5;
        QTest::newRow("peq -6 at 1 kHz") << "peq" << 1000.f << 2.f << -6.f << 0 << 1000.f << -6.0819 << 5e-5;
        QTest::newRow("low shelf at 20 Hz") << "loshelf" << 100.f << 0.786f << 6.f << 0 << 20.f << 6.028 << 5e-4;
        QTest::newRow("low shelf at 100 Hz") << "loshelf" << 100.f << 0.786f << 6.f << 0 << 100.f << 4.162 << 5e-4;
        QTest::newRow("low shelf at 20 kHz") << "loshelf" << 100.f << 0.786f << 6.f << 0 << 20000.f << 0.0 << 5e-4;
        QTest::newRow("high shelf at 20 Hz") << "hishelf" << 10000.f << 0.786f << 6.f << 0 << 20.f << 0.0 << 5e-4;
        QTest::newRow("high shelf at 10 kHz") << "hishelf" << 10000.f << 0.786f << 6.f << 0 << 10000.f << 4.167 << 5e-4;
        QTest::newRow("high shelf at 20 kHz") << "hishelf" << 10000.f << 0.786f << 6.f << 0 << 20000.f << 6.016 << 5e-4;
        QTest::newRow("hp 24 dB at 100 Hz") << "hp" << 100.f << 0.f << 0.f << 9 << 100.f << -3.0103 << 5e-5;
        // A fourth-order Butterworth one octave below its corner: -10 log10(1 + 2^8) = -24.099 dB.
        QTest::newRow("hp 24 dB at 50 Hz") << "hp" << 100.f << 0.f << 0.f << 9 << 50.f << -24.099 << 5e-4;
    }
    void referenceMagnitudes()
    {
        QFETCH(QString, kind);
        QFETCH(float, frequency);
        QFETCH(float, q);
        QFETCH(float, gain);
        QFETCH(int, slopeKind);
        QFETCH(float, at);
        QFETCH(double, expectedDb);
        QFETCH(double, tolerance);
        Section second{ 1, 0, 0, 0, 0 };
        const Section s = design(kind, frequency, q, gain, slopeKind, &second);
        // Decibels add where gains multiply, so this is the response of both sections in series; a
        // flat second section contributes 0 dB.
        const double db = magnitude(s, at) + magnitude(second, at);
        QVERIFY2(std::fabs(db - expectedDb) <= tolerance, qPrintable(QString::number(db, 'g', 8)));
    }

    void flatPeqIsTheIdentity()
    {
        const BIQUAD_band band{ 1000.f, 2.f, 0.f, 2 };
        // Filled with 9s so that a coefficient the design leaves unwritten fails the comparisons
        // below.
        Section s{ 9, 9, 9, 9, 9 };
        BIQUAD_mzt_two_pole_PEQ(&band, &s, 48000);
        QCOMPARE(s.b0, 1.0);
        QCOMPARE(s.b1, 0.0);
        QCOMPARE(s.b2, 0.0);
        QCOMPARE(s.a1, 0.0);
        QCOMPARE(s.a2, 0.0);
        for (float f : { 20.f, 1000.f, 23999.f })
            QCOMPARE(magnitude(s, f), 0.0f);
    }

    // A cut reads, everywhere, as the negative of the boost of the same size.
    void cutIsTheReciprocalOfTheBoost_data()
    {
        QTest::addColumn<float>("frequency");
        QTest::addColumn<float>("q");
        QTest::addColumn<float>("gain");
        QTest::newRow("1 kHz Q2 6 dB") << 1000.f << 2.f << 6.f;
        QTest::newRow("80 Hz Q0.3 15 dB") << 80.f << 0.3f << 15.f;
        QTest::newRow("12 kHz Q10 3 dB") << 12000.f << 10.f << 3.f;
    }
    void cutIsTheReciprocalOfTheBoost()
    {
        QFETCH(float, frequency);
        QFETCH(float, q);
        QFETCH(float, gain);
        const BIQUAD_band boost{ frequency, q, gain, 2 };
        const BIQUAD_band cut{ frequency, q, -gain, 2 };
        Section sb{}, sc{};
        BIQUAD_mzt_two_pole_PEQ(&boost, &sb, 48000);
        BIQUAD_mzt_two_pole_PEQ(&cut, &sc, 48000);
        // Each step multiplies by 1.3, which spaces the points evenly in pitch: 28 of them, from
        // 20 Hz to about 23.85 kHz, just below Nyquist.
        for (float f = 20.f; f < 24000.f; f *= 1.3f)
            QVERIFY2(std::fabs(magnitude(sb, f) + magnitude(sc, f)) < 1e-4, qPrintable(QString::number(f)));
    }

    // Gains the designs pin exactly: DC for low-pass and shelves, Nyquist
    // for high-pass, and the analog prototype at the matching frequencies.
    void pinnedGains_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<float>("frequency");
        QTest::addColumn<float>("q");
        QTest::addColumn<float>("gain");
        QTest::addColumn<int>("slopeKind");
        QTest::addColumn<float>("at");
        QTest::addColumn<double>("expectedDb");
        // The analog two-pole low-pass in decibels, from 1/|H|^2 = o^4 + (1/Q^2 - 2) o^2 + 1 with
        // o = f/fc. For 8 kHz, 3 kHz and Q 0.9, o^2 is 7.111 and the sum 46.12, giving -16.64 dB.
        const auto lp2 = [](double f, double fc, double Q) {
            const double o = f / fc, o2 = o * o;
            return -10.0 * std::log10(o2 * o2 + (1.0 / (Q * Q) - 2.0) * o2 + 1.0);
        };
        // DC and Nyquist (24000, half the sample rate) are the ends of the band, where the
        // low-pass and the high-pass respectively must pass the signal unchanged.
        for (int kind : { 1, 4, 6, 9 }) {
            QTest::addRow("lp kind %d at DC", kind) << "lp" << 2000.f << 0.f << 0.f << kind << 0.f << 0.0;
            QTest::addRow("hp kind %d at Nyquist", kind) << "hp" << 2000.f << 0.f << 0.f << kind << 24000.f << 0.0;
        }
        QTest::newRow("lp2 at 8 kHz") << "lp2" << 3000.f << 0.9f << 0.f << 0 << 8000.f << lp2(8000, 3000, 0.9);
        QTest::newRow("lp2 at 16 kHz") << "lp2" << 3000.f << 0.9f << 0.f << 0 << 16000.f << lp2(16000, 3000, 0.9);
        // Q below 0.5 takes the design through its real-pole branch, so both pole formulas are
        // held to the analog curve.
        QTest::newRow("lp2 Q0.49 at 16 kHz") << "lp2" << 3000.f << 0.49f << 0.f << 0 << 16000.f << lp2(16000, 3000, 0.49f);
        // At four times the corner the first-order analog response is -10 log10(1 + 4^2), about
        // -12.30 dB.
        QTest::newRow("lp1 at 12 kHz") << "lp" << 3000.f << 0.f << 0.f << 1 << 12000.f
                                       << -10.0 * std::log10(1.0 + 16.0);
        QTest::newRow("low shelf +6 at DC") << "loshelf" << 300.f << 0.786f << 6.f << 0 << 0.f << 6.0;
        QTest::newRow("low shelf -6 at DC") << "loshelf" << 300.f << 0.786f << -6.f << 0 << 0.f << -6.0;
        QTest::newRow("high shelf +6 at DC") << "hishelf" << 3000.f << 0.786f << 6.f << 0 << 0.f << 0.0;
        QTest::newRow("peq at DC") << "peq" << 3000.f << 1.f << 9.f << 0 << 0.f << 0.0;
    }
    void pinnedGains()
    {
        QFETCH(QString, kind);
        QFETCH(float, frequency);
        QFETCH(float, q);
        QFETCH(float, gain);
        QFETCH(int, slopeKind);
        QFETCH(float, at);
        QFETCH(double, expectedDb);
        Section second{ 1, 0, 0, 0, 0 };
        const Section s = design(kind, frequency, q, gain, slopeKind, &second);
        const double db = magnitude(s, at) + magnitude(second, at);
        QVERIFY2(std::fabs(db - expectedDb) < 2e-4, qPrintable(QString::number(db, 'g', 8) + " " + text(s)));
    }

    void highPassHasAZeroAtDc()
    {
        for (int kind : { 1, 4, 6, 9 }) {
            // The sections start as all zeros, so finding 1 in s3.b0 afterwards shows that the
            // design itself writes the unused section as flat.
            Section s1{}, s2{}, s3{}, s4{};
            BIQUAD_mzt_four_pole_high_pass(kind, &s1, &s2, &s3, &s4, 150, 48000);
            // QCOMPARE's tolerance for doubles is relative, so against 0.0 only an exact zero
            // passes. The coefficients must cancel without any rounding residue.
            QCOMPARE(s1.b0 + s1.b1 + s1.b2, 0.0);
            // A zero numerator reads as minus infinity in decibels. The sign is tested as well
            // because isinf() accepts both infinities.
            QVERIFY(std::isinf(magnitude(s1, 0.f)) && magnitude(s1, 0.f) < 0);
            // Only the first two sections are ever used.
            QCOMPARE(s3.b0, 1.0);
            QCOMPARE(s4.a1, 0.0);
        }
    }

    // The PEQ's pole quality switches formula at G = 2 (6.02 dB); on both
    // sides the design still reaches its gain at the centre.
    void peqQualitySwitch_data()
    {
        QTest::addColumn<float>("gain");
        QTest::newRow("6.02 dB") << 6.02f;
        QTest::newRow("6.03 dB") << 6.03f;
    }
    void peqQualitySwitch()
    {
        QFETCH(float, gain);
        const BIQUAD_band band{ 1000.f, 2.f, gain, 2 };
        Section s{};
        BIQUAD_mzt_two_pole_PEQ(&band, &s, 48000);
        // Kept in float on purpose of the comparison below: one float step in G moves a2 by
        // roughly 1e-9, far more than the 1e-12 allowed.
        const float G = std::pow(10.0f, gain * 0.05f);
        // The leading 2.0 in both formulas is the band's Q. They meet at G = 2, where each gives
        // 2.828; the rows land just beside it, at G = 1.9999 with 2.828 and at G = 2.0022 with
        // 2.825.
        const double qp = G <= 2.0f ? 2.0 * std::sqrt(double(G)) : 2.0 * G / std::sqrt(double(G) * G - 2.0);
        QVERIFY2(std::fabs(s.a2 - std::exp(-(2 * M_PI * 1000.0 / 48000.0) / qp)) < 1e-12, qPrintable(text(s)));
        // The centre gain is approached, not pinned: the +6 dB reference row reads 6.0819 dB
        // there, so the margin has to be wider than 0.08.
        QVERIFY(std::fabs(magnitude(s, 1000.f) - gain) < 0.1);
    }

    // Q below 0.5 has two real poles: the real branch gives a1 as the sum of
    // the two exponentials, the complex branch would not be defined there.
    void realPoleBranch()
    {
        Section s{};
        BIQUAD_mzt_two_pole_low_pass(&s, 1000, 0.49, 48000);
        // With Q = 0.49, zeta is 1.0204 and r is 0.2031. The poles are then about 0.8520 and
        // 0.8985, and a1 is their negated sum, -1.7505.
        const double w = 2 * M_PI * 1000.0 / 48000.0, zeta = 1 / (2 * 0.49), r = std::sqrt(zeta * zeta - 1);
        QVERIFY(std::fabs(s.a1 + std::exp(-(zeta + r) * w) + std::exp(-(zeta - r) * w)) < 1e-12);
        // Above Q = 0.5 zeta drops below 1 (here 0.9239) and the poles become a conjugate pair, so
        // a1 is minus twice the radius times the cosine of the angle, about -1.770.
        BIQUAD_mzt_two_pole_low_pass(&s, 1000, 0.5411961, 48000);
        const double z2 = 1 / (2 * 0.5411961);
        QVERIFY(std::fabs(s.a1 + 2 * std::exp(-z2 * w) * std::cos(std::sqrt(1 - z2 * z2) * w)) < 1e-12);
    }

    // Four at a time or one at a time: the same numbers.
    void batchedEvaluationMatchesSingle()
    {
        Section s{};
        const BIQUAD_band band{ 700.f, 1.3f, -4.f, 2 };
        BIQUAD_mzt_two_pole_PEQ(&band, &s, 48000);
        // Eleven is two groups of four and three left over, so both the grouped and the single
        // evaluation are exercised.
        float freqs[11], batch[11];
        // Frequencies from 20 Hz to about 12.3 kHz, each 1.9 times the one before.
        for (int i = 0; i < 11; ++i)
            freqs[i] = 20.f * std::pow(1.9f, float(i));
        BIQUAD_magnitude(&s, freqs, batch, 11);
        for (int i = 0; i < 11; ++i)
            QCOMPARE(batch[i], magnitude(s, freqs[i]));
        // Overlapping arrays (in place) still work one at a time.
        BIQUAD_magnitude(&s, freqs, freqs, 11);
        // The call has overwritten the frequencies with decibels, so batch is the reference now,
        // and no later step may use freqs as frequencies.
        for (int i = 0; i < 11; ++i)
            QCOMPARE(freqs[i], batch[i]);
        // A count of zero has nothing to compare; the call only has to return.
        BIQUAD_magnitude(&s, freqs, batch, 0);
    }
};

// No application object is created, as these tests are plain arithmetic and need no event loop.
QTEST_APPLESS_MAIN(tst_Biquad)
#include "tst_biquad.moc"
