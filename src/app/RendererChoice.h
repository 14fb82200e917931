#pragma once

#include <QByteArray>
#include <QStringList>

// Which Qt Quick renderer the program draws with, decided once at start-up
// before the first window. Qt's software renderer costs less CPU and memory
// than its OpenGL renderer where OpenGL itself is rasterised on the CPU
// (Mesa's llvmpipe, softpipe or swrast: virtual machines, remote desktops),
// so it is the default there; on real OpenGL the OpenGL renderer stays.
// QT_QUICK_BACKEND (or QMLSCENE_DEVICE, or --device=) decides whenever it is
// given: "software" for the software renderer, "opengl" for Qt's OpenGL
// renderer.
class RendererChoice
{
public:
    enum class Renderer { OpenGL, Software };

    // Whether a GL_RENDERER string names a CPU rasteriser.
    static bool isSoftwareRasteriser(const QByteArray& glRenderer);
    // Whether the environment or the arguments already name a renderer.
    static bool requestedFromOutside(const QStringList& arguments);
    // The GL_RENDERER string of a context made for the purpose (empty when
    // none can be made). Needs the application object.
    static QByteArray probeGlRenderer();
    // The renderer for a machine whose OpenGL names itself so; no context
    // at all draws with the software renderer too.
    static Renderer preferredFor(const QByteArray& glRenderer);

    // Sets the scene graph's backend unless it is requested from outside.
    // Call after the application object is made and before any window.
    static void apply(const QStringList& arguments);
};
