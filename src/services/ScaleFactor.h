#pragma once

#include <QByteArray>

// The interface scale factor, derived once from the default screen's size and
// logical dots per inch before the application object exists, and handed to
// Qt through "QT_SCALE_FACTOR".
//
// A factor below 1 is not Qt's: Qt's software renderer paints through
// QPainter, which ignores device pixel ratios below 1 and would draw the
// frame unscaled, cut off by the window. Qt then gets 1 and the window's
// scene carries the factor itself (sceneScale(): the window's root item is
// drawn scaled by it), so both renderers draw the same frame.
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
    // Stores Qt's share of the factor in the environment, replacing any
    // value there: the text itself for a factor of 1 or more, "1.000000"
    // below 1, when sceneScale() takes the factor.
    static void apply(const QByteArray& text);
    // The scale the window's scene is drawn at on top of Qt's: the factor
    // applied last when it is below 1, else 1.
    static double sceneScale();
    // Qt's share and the scene's of a factor.
    static double qtShare(double factor);
    static double sceneShare(double factor);

    ScaleFactor() = delete;
};
