#pragma once

#include <QByteArray>

// The interface scale factor, derived once from the default screen's size and
// logical dots per inch before the application object exists, and handed to
// Qt through "QT_SCALE_FACTOR".
class ScaleFactor
{
public:
    static const char* const environmentVariable; // "QT_SCALE_FACTOR"

    // h = diagonal in inches x dpiX / 1500; factor = h - 0.5 |h - 1|. A
    // measurement without a usable screen (no pixels, no dots per inch) gives
    // 1, so Qt is never handed an infinite factor.
    static double factorForScreen(int width, int height, int dpiX, int dpiY);
    // Fixed-point text with six decimals ("1.234302").
    static QByteArray textForFactor(double factor);

    // Measures the default screen with a temporary application object made
    // from the process arguments and deleted again, and returns the factor
    // text. A value already in the environment is ignored while measuring.
    static QByteArray measure(int& argc, char** argv);
    // Stores the text in the environment, replacing any value there.
    static void apply(const QByteArray& text);

    ScaleFactor() = delete;
};
