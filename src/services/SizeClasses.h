/*
 * Declares the size classes as properties that QML can bind to, together with the app and
 * navigation bar styles. The two static functions hold the thresholds and need no window; the
 * slots apply them to the current window and store the result, which the getters return.
 */
#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

// Sorts the main window's width and height, in the interface's units (the
// window's pixels divided by the scene's scale, see ScaleFactor), into
// compact, regular and large classes that the views choose their layouts by.
class SizeClasses : public QObject
{
    Q_OBJECT
    Q_PROPERTY(APP_STYLE appStyle READ getAppStyle NOTIFY appStyleChanged)
    Q_PROPERTY(SIZE_CLASS verticalSizeClass READ getVerticalSizeClass NOTIFY verticalSizeClassChanged)
    Q_PROPERTY(SIZE_CLASS horizontalSizeClass READ getHorizontalSizeClass NOTIFY horizontalSizeClassChanged)
    Q_PROPERTY(NAV_BAR_STYLE navBarStyle READ getNavBarStyle NOTIFY navBarStyleChanged)

public:
    enum APP_STYLE { APP_STYLE_DESKTOP = 0, APP_STYLE_TABLET = 1, APP_STYLE_PHONE = 2, APP_STYLE_EMBEDDED = 3 };
    // Registers the enum with the meta-object system, which lets QML and debug output use its
    // names.
    Q_ENUM(APP_STYLE)
    enum SIZE_CLASS { SIZE_CLASS_COMPACT = 0, SIZE_CLASS_REGULAR = 1, SIZE_CLASS_LARGE = 2 };
    Q_ENUM(SIZE_CLASS)
    enum NAV_BAR_STYLE { NAV_BAR_STYLE_MOBILE = 0, NAV_BAR_STYLE_DESKTOP = 1, NAV_BAR_STYLE_NONE = 2 };
    Q_ENUM(NAV_BAR_STYLE)

    explicit SizeClasses(QObject* parent = nullptr);

    // Below 500 is compact, 500 to 1623 regular, and 1624 or more large.
    static SIZE_CLASS horizontalClassForWidth(int width);
    // Below 500 is compact, 500 to 1000 regular, and 1001 or more large.
    static SIZE_CLASS verticalClassForHeight(int height);

    // Replaces the window being followed; null is ignored and keeps the present one.
    void setWindow(QWindow* window);
    // Null before a window is set and after it has been destroyed.
    QWindow* window() const { return m_window; }

    APP_STYLE getAppStyle() const { return m_appStyle; }
    SIZE_CLASS getVerticalSizeClass() const { return m_verticalSizeClass; }
    SIZE_CLASS getHorizontalSizeClass() const { return m_horizontalSizeClass; }
    NAV_BAR_STYLE getNavBarStyle() const { return m_navBarStyle; }

public slots:
    void mainQmlLoaded();
    void windowWidthChanged();
    void windowHeightChanged();
    void setAppStyle(SizeClasses::APP_STYLE style);
    double convertMillimetreToInches(double mm);
    double convertInchesToMillimetres(double inches);

signals:
    void appStyleChanged();
    void verticalSizeClassChanged();
    void horizontalSizeClassChanged();
    void navBarStyleChanged();

private:
    // Not owned; QPointer clears itself when the window is destroyed, which the size slots check
    // for.
    QPointer<QWindow> m_window;
    APP_STYLE m_appStyle = APP_STYLE_DESKTOP;
    // Both classes start as regular, so a first window of regular size emits no change signal.
    SIZE_CLASS m_verticalSizeClass = SIZE_CLASS_REGULAR;
    SIZE_CLASS m_horizontalSizeClass = SIZE_CLASS_REGULAR;
    NAV_BAR_STYLE m_navBarStyle = NAV_BAR_STYLE_DESKTOP;
};
