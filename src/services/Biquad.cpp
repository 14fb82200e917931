/*
 * Designs filter sections and evaluates their magnitude. A design first maps the analog poles to
 * the denominator, then finds a numerator: low-pass and peaking sections match the prototype's
 * magnitude at DC and one or two higher frequencies, shelves use a second mapped pole pair as
 * zeros, and high-passes reuse the low-pass poles with zeros at DC. All functions work only on
 * their arguments, so they can be called in any order.
 */
#include "Biquad.h"

#include <cmath>

namespace {

constexpr long double twoPi = 6.283185307179586476925286766559L;
constexpr long double pi = 3.141592653589793238462643383279L;

const BIQUAD_coeffs_direct identity = { 1.0, 0.0, 0.0, 0.0, 0.0 };

double omegaOf(double f, double fs)
{
    // Angular frequency in radians per sample: 1000 Hz at 48000 gives about 0.131.
    return double((twoPi * (long double)f) / (long double)fs);
}

// Denominator (1, a1, a2) of the analog pole pair at (w, Q) mapped to z.
void polePair(double w, double Q, double* a1, double* a2)
{
    // Below Q = 0.5 the poles are real and distinct, so their two exponentials are summed; from
    // 0.5 up they are a conjugate pair, where the square root of 1 - zeta² stays real. In both
    // cases a2 is the product of the poles, e^(-w/Q).
    const double zeta = 1.0 / (2.0 * Q);
    if (Q < 0.5) {
        const double r = std::sqrt(zeta * zeta - 1.0);
        *a1 = -(std::exp(-(zeta + r) * w) + std::exp(-(zeta - r) * w));
    } else {
        *a1 = -2.0 * std::exp(-zeta * w) * std::cos(std::sqrt(1.0 - zeta * zeta) * w);
    }
    *a2 = std::exp(-w / Q);
}

// |A(z)| of the denominator at fs/6 and fs/3.
double denominatorAtSixth(double a1, double a2)
{
    // The squared magnitude expanded at 60 degrees, where cos 60° = 0.5 and cos 120° = -0.5 turn
    // the doubled cross terms into plain plus and minus.
    return std::sqrt(1.0 + a1 - a2 + a1 * a1 + a1 * a2 + a2 * a2);
}
double denominatorAtThird(double a1, double a2)
{
    return std::sqrt(1.0 - a1 - a2 + a1 * a1 - a1 * a2 + a2 * a2);
}

// The numerator whose magnitude is 1·|A| at DC, M6 at fs/6 and M3 at fs/3.
void threePointNumerator(double a1, double a2, double m6, double m3, BIQUAD_coeffs_direct* out)
{
    // The coefficients must add up to d for unity gain at DC. Subtracting the squared fs/3
    // condition from the one at fs/6 leaves b1 (d - b1) = (m6² - m3²) / 2, a quadratic in b1
    // alone; b2 then follows from a second one. Taking the smaller root for b2 makes b0 the larger
    // of the two outer coefficients.
    const double d = 1.0 + a1 + a2;
    const double b1 = (d - std::sqrt(d * d + 2.0 * m3 * m3 - 2.0 * m6 * m6)) / 2.0;
    const double b2 = (3.0 * (d - b1) - std::sqrt(12.0 * m6 * m6 - 3.0 * d * d - 6.0 * d * b1 - 3.0 * b1 * b1)) / 6.0;
    out->b0 = d - b1 - b2;
    out->b1 = b1;
    out->b2 = b2;
    out->a1 = a1;
    out->a2 = a2;
}

double lowPassPrototype(double omega, double Q)
{
    const double o2 = omega * omega;
    // omega is relative to the corner. At omega = 1 the result is Q itself, so Q = 0.7071 gives -3
    // dB there.
    return 1.0 / std::sqrt(o2 * o2 + (1.0 / (Q * Q) - 2.0) * o2 + 1.0);
}

void firstOrderLowPass(BIQUAD_coeffs_direct* out, double f, double fs)
{
    const double p = std::exp(-omegaOf(f, fs));
    // The second matching point is fs/4, where z = j and the squared magnitudes are simply 1 + p²
    // and b0² + b1². With b0 + b1 = c for unity gain at DC, b0 is the larger root of the resulting
    // quadratic.
    const double omega = fs / (4.0 * f);
    const double m = std::sqrt((1.0 + p * p) / (1.0 + omega * omega));
    const double c = 1.0 - p;
    out->b0 = (c / 2.0) * (1.0 + std::sqrt(2.0 * m * m / (c * c) - 1.0));
    out->b1 = c - out->b0;
    out->b2 = 0.0;
    out->a1 = -p;
    out->a2 = 0.0;
}

} // namespace

extern "C" {

void BIQUAD_magnitude(const BIQUAD_coeffs_direct* section, const float* frequencies, float* out_dB, uint16_t count)
{
    if (!section || !frequencies || !out_dB || count == 0)
        return;
    const double b0 = section->b0, b1 = section->b1, b2 = section->b2, a1 = section->a1, a2 = section->a2;
    // Both squared magnitudes are written as polynomials in phi = 4 sin²(πf/fs), which runs from 0
    // at DC to 4 at half the rate; 8000 Hz gives phi = 1. At DC only the squared coefficient sums
    // numC and denC remain.
    const double numA = b0 * b2, numB = 4.0 * b0 * b2 + (b0 + b2) * b1, numC = (b0 + b1 + b2) * (b0 + b1 + b2);
    const double denA = a2, denB = 4.0 * a2 + (1.0 + a2) * a1, denC = (1.0 + a1 + a2) * (1.0 + a1 + a2);
    const float rate = 48000.0f;
    auto one = [&](float f) {
        const double s = double(std::sin((pi * (long double)f) / (long double)rate));
        const double phi = 4.0 * s * s;
        const double num = numA * phi * phi - numB * phi + numC;
        const double den = denA * phi * phi - denB * phi + denC;
        // The values are already squared, hence 10 and not 20 times the logarithm.
        return float(10.0 * (std::log10(num) - std::log10(den)));
    };
    unsigned i = 0;
    // Arrays that overlap go through the one-by-one loop below, which keeps the plain order of
    // reads and writes. That loop also takes the last one to three entries.
    const bool disjoint = (out_dB + count <= frequencies) || (frequencies + count <= out_dB);
    if (disjoint) {
        // Four columns per step: independent work the compiler can overlap.
        for (; i + 4 <= count; i += 4) {
            const float r0 = one(frequencies[i]);
            const float r1 = one(frequencies[i + 1]);
            const float r2 = one(frequencies[i + 2]);
            const float r3 = one(frequencies[i + 3]);
            out_dB[i] = r0;
            out_dB[i + 1] = r1;
            out_dB[i + 2] = r2;
            out_dB[i + 3] = r3;
        }
    }
    for (; i < count; ++i)
        out_dB[i] = one(frequencies[i]);
}

void BIQUAD_mzt_two_pole_low_pass(BIQUAD_coeffs_direct* out, double f, double Q, double fs)
{
    if (!out)
        return;
    double a1 = 0, a2 = 0;
    polePair(omegaOf(f, fs), Q, &a1, &a2);
    const double m6 = lowPassPrototype((fs / 6.0) / f, Q) * denominatorAtSixth(a1, a2);
    const double m3 = lowPassPrototype((fs / 3.0) / f, Q) * denominatorAtThird(a1, a2);
    threePointNumerator(a1, a2, m6, m3, out);
}

void BIQUAD_mzt_two_pole_PEQ(const BIQUAD_band* band, BIQUAD_coeffs_direct* out, double fs)
{
    if (!band || !out)
        return;
    const float g = band->gain;
    const float G = std::pow(10.0f, std::fabs(g) * 0.05f);
    if (g == 0.0f) {
        *out = identity;
        return;
    }
    const double f = band->frequency;
    const double Q = band->Q;
    const double Gd = G;
    // The poles are widened with the gain. Both formulas give Q·√2 at G = 2, so the curve does not
    // jump there; 12 dB (G about 3.98) gives about 1.07 Q.
    const double qp = (G <= 2.0f) ? Q * std::sqrt(Gd) : Q * Gd / std::sqrt(Gd * Gd - 2.0);
    double a1 = 0, a2 = 0;
    polePair(omegaOf(f, fs), qp, &a1, &a2);
    auto boost = [&](double fm) {
        const double omega = fm / f;
        const double e = (1.0 - omega * omega) * (1.0 - omega * omega);
        const double ff = omega * omega / (qp * qp);
        // Magnitude of the analog peak: at fm = f the term e is 0 and the result is G, while far
        // from f it tends to 1.
        return std::sqrt(Gd * Gd * ff * ff + (Gd * Gd + 1.0) * e * ff + e * e) / (e + ff);
    };
    BIQUAD_coeffs_direct s;
    threePointNumerator(a1, a2, boost(fs / 6.0) * denominatorAtSixth(a1, a2), boost(fs / 3.0) * denominatorAtThird(a1, a2), &s);
    if (g > 0.0f) {
        *out = s;
    } else {
        // The cut is the exact reciprocal of the boost of the same size.
        out->b0 = 1.0 / s.b0;
        // Swapping numerator and denominator needs a division by b0 so that the new denominator
        // starts with 1.
        out->b1 = s.a1 / s.b0;
        out->b2 = s.a2 / s.b0;
        out->a1 = s.b1 / s.b0;
        out->a2 = s.b2 / s.b0;
    }
}

void BIQUAD_mzt_two_pole_shelf(const BIQUAD_band* band, BIQUAD_coeffs_direct* out, double fs)
{
    if (!band || !out)
        return;
    const float product = std::fabs(band->gain) * 0.05f;
    const double A = std::pow(10.0, double(product));
    // Any type other than 4 is designed as a low shelf.
    const bool low = band->type != 4;
    const double w = omegaOf(band->frequency, fs);
    // The second corner lies a factor √A away, upwards for a low shelf and downwards for a high
    // one. 12 dB at 1000 Hz gives about 1995 Hz or 501 Hz.
    const double wShifted = low ? w * std::sqrt(A) : w / std::sqrt(A);
    double p1 = 0, p2 = 0, q1 = 0, q2 = 0;
    polePair(w, band->Q, &p1, &p2);
    polePair(wShifted, band->Q, &q1, &q2);
    const bool isBoost = band->gain >= 0.0f;
    // A cut swaps the poles and zeros of the equal boost, which makes the two curves mirror
    // images. At 0 dB both pairs coincide and the section is flat.
    const double a1 = isBoost ? p1 : q1, a2 = isBoost ? p2 : q2;
    const double c1 = isBoost ? q1 : p1, c2 = isBoost ? q2 : p2;
    // This ratio sets the gain at DC to 1, as a high shelf needs; a low shelf then scales it to A
    // or 1/A.
    double k = (1.0 + a1 + a2) / (1.0 + c1 + c2);
    if (low)
        k = isBoost ? k * A : k / A;
    out->b0 = k;
    out->b1 = k * c1;
    out->b2 = k * c2;
    out->a1 = a1;
    out->a2 = a2;
}

void BIQUAD_mzt_four_pole_low_pass(int kind, BIQUAD_coeffs_direct* s1, BIQUAD_coeffs_direct* s2,
                                   BIQUAD_coeffs_direct* s3, BIQUAD_coeffs_direct* s4, double f, double fs)
{
    BIQUAD_coeffs_direct* sections[4] = { s1, s2, s3, s4 };
    // Sections a kind does not use stay neutral in the cascade, and an unknown kind leaves them
    // all neutral.
    for (BIQUAD_coeffs_direct* s : sections) {
        if (s)
            *s = identity;
    }
    if (!s1 || !s2)
        return;
    switch (kind) {
    case 1:
        firstOrderLowPass(s1, f, fs);
        break;
    case 4:
        BIQUAD_mzt_two_pole_low_pass(s1, f, 0.70710678, fs);
        break;
    case 6:
        firstOrderLowPass(s1, f, fs);
        BIQUAD_mzt_two_pole_low_pass(s2, f, 1.0, fs);
        break;
    case 9:
        // A two-pole section has magnitude Q at the corner, so the pair gives 1.3066 · 0.5412 =
        // 0.7071, or -3 dB.
        BIQUAD_mzt_two_pole_low_pass(s1, f, 1.30656296, fs);
        BIQUAD_mzt_two_pole_low_pass(s2, f, 0.5411961, fs);
        break;
    default:
        break;
    }
}

void BIQUAD_mzt_four_pole_high_pass(int kind, BIQUAD_coeffs_direct* s1, BIQUAD_coeffs_direct* s2,
                                    BIQUAD_coeffs_direct* s3, BIQUAD_coeffs_direct* s4, double f, double fs)
{
    BIQUAD_mzt_four_pole_low_pass(kind, s1, s2, s3, s4, f, fs);
    BIQUAD_coeffs_direct* sections[4] = { s1, s2, s3, s4 };
    for (BIQUAD_coeffs_direct* s : sections) {
        if (!s)
            continue;
        // Zeros at DC in place of the low-pass numerator: one for a
        // first-order section, two for a two-pole one.
        double c1 = 0.0, c2 = 0.0;
        // A first-order section has a2 exactly 0, while a two-pole one has a2 = e^(-w/Q), above 0.
        // Neutral sections have both at 0 and pass through unchanged.
        if (s->a2 != 0.0) {
            c1 = -2.0;
            c2 = 1.0;
        } else if (s->a1 != 0.0) {
            c1 = -1.0;
        }
        // Evaluated at z = -1, this makes the gain 1 at half the sample rate.
        const double b0 = (1.0 - s->a1 + s->a2) / (1.0 - c1 + c2);
        s->b0 = b0;
        s->b1 = b0 * c1;
        s->b2 = b0 * c2;
    }
}

} // extern "C"
