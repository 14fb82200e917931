#include "RendererChoice.h"
#include "LogCategories.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

bool RendererChoice::isSoftwareRasteriser(const QByteArray& glRenderer)
{
    const QByteArray name = glRenderer.toLower();
    return name.contains("llvmpipe") || name.contains("softpipe") || name.contains("swrast");
}

bool RendererChoice::requestedFromOutside(const QStringList& arguments)
{
    if (!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") || !qEnvironmentVariableIsEmpty("QMLSCENE_DEVICE"))
        return true;
    if (!QQuickWindow::sceneGraphBackend().isEmpty())
        return true;
    for (const QString& argument : arguments) {
        if (argument.startsWith(QLatin1String("--device=")))
            return true;
    }
    return false;
}

QByteArray RendererChoice::probeGlRenderer()
{
    QOpenGLContext context;
    if (!context.create())
        return QByteArray();
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return QByteArray();
    const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    const QByteArray renderer(name ? name : "");
    context.doneCurrent();
    return renderer;
}

RendererChoice::Renderer RendererChoice::preferredFor(const QByteArray& glRenderer)
{
    return glRenderer.isEmpty() || isSoftwareRasteriser(glRenderer) ? Renderer::Software : Renderer::OpenGL;
}

void RendererChoice::apply(const QStringList& arguments)
{
    // Qt knows no adaptation by that name: it would warn and fall back to
    // its OpenGL renderer, which is what "opengl" asks for.
    if (qEnvironmentVariable("QT_QUICK_BACKEND").compare(QLatin1String("opengl"), Qt::CaseInsensitive) == 0) {
        qunsetenv("QT_QUICK_BACKEND");
        qCInfo(lcApp, "Renderer as requested: OpenGL");
        return;
    }
    if (requestedFromOutside(arguments)) {
        qCInfo(lcApp, "Renderer as requested: %s",
               qPrintable(QQuickWindow::sceneGraphBackend().isEmpty() ? qEnvironmentVariable("QT_QUICK_BACKEND")
                                                                      : QQuickWindow::sceneGraphBackend()));
        return;
    }
    const QByteArray glRenderer = probeGlRenderer();
    const Renderer renderer = preferredFor(glRenderer);
    if (renderer == Renderer::Software)
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    qCInfo(lcApp, "Renderer: %s (OpenGL: %s)", renderer == Renderer::Software ? "software" : "OpenGL",
           glRenderer.isEmpty() ? "none" : glRenderer.constData());
}
