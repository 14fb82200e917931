#pragma once

// Second-order filter sections for drawing EQ curves: the band settings of a
// channel (peaking band, shelf, high-pass and low-pass filters) become
// sections of a matched-z design, whose magnitude is then evaluated at a
// list of frequencies. The poles are those of the analog prototype mapped by
// z = e^(s/fs); the numerator is solved so the digital magnitude equals the
// prototype's at a few fixed frequencies. Nothing here keeps state or
// allocates; the curve item calls it on the render thread.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2).
typedef struct BIQUAD_coeffs_direct {
    double b0;
    double b1;
    double b2;
    double a1;
    double a2;
} BIQUAD_coeffs_direct;

// One band as the peaking and shelf designs read it; type is an EQ type of
// OrvEnums (2 parametric, 3 low shelf, 4 high shelf).
typedef struct BIQUAD_band {
    float frequency;
    float Q;
    float gain;
    int32_t type;
} BIQUAD_band;

// The section's magnitude in dB at each frequency (Hz), for a 48 kHz rate.
void BIQUAD_magnitude(const BIQUAD_coeffs_direct* section, const float* frequencies, float* out_dB, uint16_t count);

void BIQUAD_mzt_two_pole_PEQ(const BIQUAD_band* band, BIQUAD_coeffs_direct* out, double fs);
void BIQUAD_mzt_two_pole_shelf(const BIQUAD_band* band, BIQUAD_coeffs_direct* out, double fs);
void BIQUAD_mzt_two_pole_low_pass(BIQUAD_coeffs_direct* out, double f, double Q, double fs);

// Butterworth low- and high-pass filters as up to four cascaded sections;
// kind 1, 4, 6, 9 give 6, 12, 18, 24 dB/octave (only s1 and s2 are used).
void BIQUAD_mzt_four_pole_low_pass(int kind, BIQUAD_coeffs_direct* s1, BIQUAD_coeffs_direct* s2,
                                   BIQUAD_coeffs_direct* s3, BIQUAD_coeffs_direct* s4, double f, double fs);
void BIQUAD_mzt_four_pole_high_pass(int kind, BIQUAD_coeffs_direct* s1, BIQUAD_coeffs_direct* s2,
                                    BIQUAD_coeffs_direct* s3, BIQUAD_coeffs_direct* s4, double f, double fs);

#ifdef __cplusplus
}
#endif
