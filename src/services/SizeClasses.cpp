/*
 * Follows one window's size and signals when its width or height moves into another class. Loading
 * the QML picks the window, setWindow() connects to its size changes, and each change is divided
 * by the scene's scale before it is classified.
 */
#include "SizeClasses.h"
#include "LogCategories.h"
#include "ScaleFactor.h"

#include <QGuiApplication>
#include <QtDebug>

SizeClasses::SizeClasses(QObject* parent)
    : QObject(parent)
{
}

SizeClasses::SIZE_CLASS SizeClasses::horizontalClassForWidth(int width)
{
    if (width < 500)
        return SIZE_CLASS_COMPACT;
    return width < 1624 ? SIZE_CLASS_REGULAR : SIZE_CLASS_LARGE;
}

// Unlike the width, the height's upper bound belongs to the regular class.
SizeClasses::SIZE_CLASS SizeClasses::verticalClassForHeight(int height)
{
    if (height < 500)
        return SIZE_CLASS_COMPACT;
    return height <= 1000 ? SIZE_CLASS_REGULAR : SIZE_CLASS_LARGE;
}

void SizeClasses::mainQmlLoaded()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    if (windows.isEmpty())
        return;
    if (windows.size() > 1)
        qCWarning(lcApp, "**********\n    More than one top level window exists. App resizing logic may not work "
                 "properly if the main window is not the first.\n**********");
    // With several windows the first in Qt's list is still taken, after the warning.
    setWindow(windows.first());
}

void SizeClasses::setWindow(QWindow* window)
{
    if (!window)
        return;
    // Drops the old window's connections, so its resizes no longer trigger these slots; setting
    // the same window twice does not connect it twice either.
    if (m_window)
        m_window->disconnect(this);
    m_window = window;
    connect(window, &QWindow::widthChanged, this, &SizeClasses::windowWidthChanged);
    connect(window, &QWindow::heightChanged, this, &SizeClasses::windowHeightChanged);
    // The connections report later changes only, so the current size is classified here.
    windowWidthChanged();
    windowHeightChanged();
}

void SizeClasses::windowWidthChanged()
{
    if (!m_window)
        return;
    // A window 1300 pixels wide at scene scale 0.8 counts as 1625 units and is large, though 1300
    // alone would be regular.
    const SIZE_CLASS size = horizontalClassForWidth(qRound(m_window->width() / ScaleFactor::sceneScale()));
    if (size == m_horizontalSizeClass)
        return;
    m_horizontalSizeClass = size;
    emit horizontalSizeClassChanged();
}

void SizeClasses::windowHeightChanged()
{
    if (!m_window)
        return;
    const SIZE_CLASS size = verticalClassForHeight(qRound(m_window->height() / ScaleFactor::sceneScale()));
    if (size == m_verticalSizeClass)
        return;
    m_verticalSizeClass = size;
    emit verticalSizeClassChanged();
}

void SizeClasses::setAppStyle(SizeClasses::APP_STYLE style)
{
    if (style == m_appStyle)
        return;
    m_appStyle = style;
    emit appStyleChanged();
}

double SizeClasses::convertMillimetreToInches(double mm)
{
    // The constant is rounded, so 25.4 mm gives 1.00000054 inches and a round trip is not exact.
    return mm * 0.0393701;
}

double SizeClasses::convertInchesToMillimetres(double inches)
{
    return inches * 25.4;
}
