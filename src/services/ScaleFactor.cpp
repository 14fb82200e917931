/*
 * Turns the screen's geometry into a factor text and splits that factor between Qt and the
 * window's scene. measure() produces the text and apply() consumes it, before the real application
 * object reads the environment; sceneScale() then reports the scene's part.
 */
#include "ScaleFactor.h"

#include <QApplication>
#include <QScreen>
#include <QtGlobal>

#include <cmath>
#include <cstdio>

const char* const ScaleFactor::environmentVariable = "QT_SCALE_FACTOR";

namespace {
double appliedSceneScale = 1.0;
}

double ScaleFactor::factorForScreen(int width, int height, int dpiX, int dpiY)
{
    if (width <= 0 || height <= 0 || dpiX <= 0 || dpiY <= 0)
        return 1.0;
    const double w = double(width) / double(dpiX);
    const double h0 = double(height) / double(dpiY);
    const double diagonal = std::sqrt(w * w + h0 * h0);
    const double h = diagonal * double(dpiX) / 1500.0;
    // Halves the distance above 1 and adds half again to the distance below it. 1920 x 1080 at 96
    // dpi gives h = 1.4686 and the factor 1.2343; h = 0.8 gives 0.7.
    return h - 0.5 * std::fabs(h - 1.0);
}

QByteArray ScaleFactor::textForFactor(double factor)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", factor);
    return QByteArray(buffer);
}

QByteArray ScaleFactor::measure(int& argc, char** argv)
{
    // The user's own factor would shrink the geometry the temporary object
    // reports; the measurement is of the screen itself.
    qunsetenv(environmentVariable);
    int width = 0;
    int height = 0;
    int dpiX = 0;
    int dpiY = 0;
    {
        // Scoped so that it is destroyed before the caller creates the real application object, as
        // Qt allows one at a time.
        QApplication measuring(argc, argv);
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect geometry = screen->geometry();
            width = geometry.width();
            height = geometry.height();
            dpiX = qRound(screen->logicalDotsPerInchX());
            dpiY = qRound(screen->logicalDotsPerInchY());
        }
    }
    return textForFactor(factorForScreen(width, height, dpiX, dpiY));
}

double ScaleFactor::qtShare(double factor)
{
    return factor < 1.0 ? 1.0 : factor;
}

double ScaleFactor::sceneShare(double factor)
{
    // Zero, negative and NaN factors fail the test and give 1, so sizes can be divided by the
    // result.
    return factor > 0.0 && factor < 1.0 ? factor : 1.0;
}

void ScaleFactor::apply(const QByteArray& text)
{
    bool ok = false;
    const double factor = text.toDouble(&ok);
    appliedSceneScale = ok ? sceneShare(factor) : 1.0;
    // "0.700000" gives Qt "1.000000" and the scene 0.7. Text that is no number passes through
    // unchanged, with the scene at 1.
    qputenv(environmentVariable, ok && factor < 1.0 ? textForFactor(qtShare(factor)) : text);
}

double ScaleFactor::sceneScale()
{
    return appliedSceneScale;
}
