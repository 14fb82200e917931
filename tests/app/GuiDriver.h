#pragma once

// Drives the real main window like a user: finds items by objectName in the
// visual tree, clicks them with the mouse, types, and writes screenshots of
// each state into the build folder for review. Every step waits for the state
// the next one needs (an item shown and at rest, a panel open or closed),
// never for a fixed time; animations are off through the theme.

#include "TestTimeout.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QtTest>

#include <functional>
#include <memory>

#ifndef TESSARA_SCREENSHOT_DIR
#define TESSARA_SCREENSHOT_DIR "screenshots"
#endif

class GuiDriver
{
public:
    explicit GuiDriver(QQmlApplicationEngine* engine)
        : m_engine(engine)
    {
        setDoubleClickInterval();
    }

    // QtTest steps its event time 500 ms past every click, so separate
    // clicks never make a double click under this interval, whatever the
    // platform theme says; QTest::mouseDClick still makes one.
    static void setDoubleClickInterval(int ms = 250)
    {
        if (qGuiApp)
            QGuiApplication::styleHints()->setMouseDoubleClickInterval(ms);
    }

    QQuickWindow* window() const
    {
        const QList<QObject*> roots = m_engine->rootObjects();
        return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
    }

    // What the window builds once its first frame (the splash) is on screen
    // (shell/WindowContent.qml): the frame, the popovers and alerts, and the
    // context that holds their ids. Null until it is built.
    QQuickItem* content() const
    {
        QQuickWindow* w = window();
        QObject* loader = w ? w->findChild<QObject*>(QStringLiteral("content")) : nullptr;
        return loader ? loader->property("item").value<QQuickItem*>() : nullptr;
    }
    // The main window shown, main.qml loaded with what is built after its
    // ready frame (popovers, channel view), and the splash gone: where a
    // test of the started program begins.
    bool waitMainWindowUp() const
    {
        QQuickWindow* w = window();
        return w && QTest::qWaitForWindowExposed(w, TestTimeout::bound())
               && QTest::qWaitFor([w] { return w->property("everythingBuilt").toBool(); }, TestTimeout::bound())
               && QTest::qWaitFor([this] { return !find(QStringLiteral("splash"), nullptr, false); },
                                  TestTimeout::bound());
    }

    // Waits for the content and gives it.
    QQuickItem* waitForContent(int timeoutMs = 10000) const
    {
        QQuickItem* item = nullptr;
        return QTest::qWaitFor([&] { return (item = content()) != nullptr; }, timeoutMs) ? item : nullptr;
    }

    // An expression run in the context of the window's content, as a view
    // would write it; an error is warned of and gives an invalid value.
    QVariant eval(const QString& expression) const
    {
        QQuickItem* root = waitForContent();
        QQmlExpression e(qmlContext(root), root, expression);
        const QVariant value = e.evaluate();
        if (e.hasError())
            qWarning("%s: %s", qPrintable(expression), qPrintable(e.error().toString()));
        return value;
    }

    // Scrolls the flickable named scrollerName so that item stands near its
    // top, within the content's bounds (a grid's header lies above its first
    // row, at a negative originY); false when there is no such flickable.
    bool scrollTo(QQuickItem* item, const QString& scrollerName) const
    {
        QQuickItem* scroller = find(scrollerName);
        if (!scroller || !item)
            return false;
        auto* content = scroller->property("contentItem").value<QQuickItem*>();
        const qreal origin = scroller->property("originY").toReal();
        const qreal top = item->mapToItem(content, QPointF(0, 0)).y();
        const qreal most = origin + qMax(0.0, scroller->property("contentHeight").toReal() - scroller->height());
        return scroller->setProperty("contentY", qBound(origin, top - 20, most));
    }

    // The first item of that name under root (the window's content when
    // none), visible ones first.
    QQuickItem* find(const QString& name, QQuickItem* root = nullptr, bool visibleOnly = true) const
    {
        if (!root && window())
            root = window()->contentItem();
        if (!root)
            return nullptr;
        QQuickItem* hidden = nullptr;
        const std::function<QQuickItem*(QQuickItem*)> walk = [&](QQuickItem* item) -> QQuickItem* {
            if (item->objectName() == name) {
                if (item->isVisible())
                    return item;
                if (!hidden)
                    hidden = item;
            }
            for (QQuickItem* child : item->childItems()) {
                if (QQuickItem* found = walk(child))
                    return found;
            }
            return nullptr;
        };
        QQuickItem* found = walk(root);
        return found ? found : (visibleOnly ? nullptr : hidden);
    }

    // Waits until a visible item of that name exists.
    QQuickItem* waitFor(const QString& name, QQuickItem* root = nullptr) const
    {
        QQuickItem* item = nullptr;
        if (!QTest::qWaitFor([&] { return (item = find(name, root)) != nullptr; }, TestTimeout::bound()))
            return nullptr;
        return item;
    }

    // Waits until the item is visible and in the same place of the scene
    // before and after a frame: animations advance once per frame, so an
    // item that a frame did not move is at rest. What a click on it needs.
    static bool waitAtRest(QQuickItem* item)
    {
        if (!item)
            return false;
        QQuickWindow* window = item->window();
        const auto place = [item] { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
        if (!window)
            return QTest::qWaitFor([&] { return item->isVisible(); }, TestTimeout::bound());
        int frames = 0;
        QObject counter;
        QObject::connect(window, &QQuickWindow::frameSwapped, &counter, [&frames] { ++frames; }, Qt::QueuedConnection);
        QRectF last = place();
        int seen = frames;
        window->update();
        return QTest::qWaitFor([&] {
            if (!item->isVisible() || frames == seen)
                return false;
            const QRectF now = place();
            if (now == last)
                return true;
            last = now;
            seen = frames;
            window->update();
            return false;
        }, TestTimeout::bound());
    }

    // Waits for the window's next frame, and so for what Qt Quick holds until
    // a frame: touch moves are compressed and delivered at the next frame.
    static bool waitFrame(QQuickWindow* window)
    {
        int frames = 0;
        QObject counter;
        QObject::connect(window, &QQuickWindow::frameSwapped, &counter, [&frames] { ++frames; }, Qt::QueuedConnection);
        window->update();
        return QTest::qWaitFor([&] { return frames > 0; }, TestTimeout::bound());
    }

    // The slide-over panel of that kind ("setup", "devices" ...) shown with
    // its content, or gone.
    bool waitSlideoverOpen(const QString& kind) const
    {
        QQuickItem* panel = waitFor(kind + QStringLiteral("Slideover"));
        return panel && QTest::qWaitFor([&] { return panel->property("contentItem").value<QObject*>() != nullptr; },
                                        TestTimeout::bound())
               && waitAtRest(panel);
    }
    bool waitSlideoverClosed(const QString& kind) const
    {
        return QTest::qWaitFor([&] { return !find(kind + QStringLiteral("Slideover")); }, TestTimeout::bound());
    }

    // An alert (or popover) fully shown, or gone.
    static bool waitShown(QQuickItem* alert, bool shown = true)
    {
        return alert && QTest::qWaitFor([&] {
            return shown ? alert->isVisible() && alert->opacity() == 1.0 : !alert->isVisible();
        }, TestTimeout::bound()) && (!shown || waitAtRest(alert));
    }

    // The page of that name of a popover's stack once it has slid into the
    // panel and the panel has taken its height.
    QQuickItem* waitForPage(QQuickItem* popover, const QString& pageName) const
    {
        QQuickItem* panel = popover ? find(QStringLiteral("popoverPanel"), popover) : nullptr;
        QQuickItem* page = nullptr;
        const bool ready = panel && QTest::qWaitFor(
            [&] {
                page = find(pageName, popover);
                return page && qAbs(page->mapToItem(panel, QPointF(0, 0)).x()) < 0.5
                       && qAbs(popover->property("contentHeight").toReal() - page->height()) < 0.5;
            },
            TestTimeout::bound());
        return ready ? page : nullptr;
    }

    QPoint centreOf(QQuickItem* item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    // The window's point at (x, y) of the item.
    static QPoint at(QQuickItem* item, qreal x, qreal y) { return item->mapToScene(QPointF(x, y)).toPoint(); }

    // The text of the first item of that name (hidden ones too when not
    // visibleOnly), or a placeholder naming it.
    QString textOf(const QString& name, QQuickItem* root = nullptr, bool visibleOnly = true) const
    {
        QQuickItem* item = find(name, root, visibleOnly);
        return item ? item->property("text").toString() : QStringLiteral("<no %1>").arg(name);
    }

    // An overlay (alert, popover, slide-over) told to hide that is still on
    // screen while it fades or slides away: it would take a click.
    QQuickItem* leavingOverlay() const
    {
        if (!window())
            return nullptr;
        const std::function<QQuickItem*(QQuickItem*)> walk = [&](QQuickItem* item) -> QQuickItem* {
            if (!item->isVisible())
                return nullptr;
            const QVariant shown = item->property("shown");
            if (shown.userType() == QMetaType::Bool && !shown.toBool())
                return item;
            for (QQuickItem* child : item->childItems()) {
                if (QQuickItem* found = walk(child))
                    return found;
            }
            return nullptr;
        };
        return walk(window()->contentItem());
    }

    // A button that is "held", or lies in a dialog or alert that is (until
    // it has been up long enough to be read), is clicked once it takes
    // presses, as a person would.
    bool click(QQuickItem* item) const
    {
        const auto held = [guard = QPointer<QQuickItem>(item)] {
            for (QQuickItem* p = guard.data(); p; p = p->parentItem()) {
                if (p->property("held").toBool())
                    return true;
            }
            return false;
        };
        if (!item || !item->isVisible()
            || !QTest::qWaitFor([&] { return !leavingOverlay(); }, TestTimeout::bound()) || !waitAtRest(item)
            || !QTest::qWaitFor([&] { return !held(); }, TestTimeout::bound()))
            return false;
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centreOf(item));
        return true;
    }
    bool click(const QString& name, QQuickItem* root = nullptr) const { return click(waitFor(name, root)); }

    void press(const QPoint& p) const { QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, p); }
    void move(const QPoint& p) const { QTest::mouseMove(window(), p); }
    void release(const QPoint& p) const { QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, p); }
    // Drags in steps, like a hand: press, a move a step, release.
    void drag(const QPoint& from, const QPoint& to, int steps = 6) const
    {
        press(from);
        for (int i = 1; i <= steps; ++i)
            move(from + (to - from) * i / steps);
        release(to);
    }

    // Presses on the button, moves off it and releases there.
    void pressDragOffRelease(QQuickItem* item) const
    {
        const QPoint inside = centreOf(item);
        const QPoint outside = item->mapToScene(QPointF(item->width() + 40, item->height() + 40)).toPoint();
        QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, inside);
        QTest::mouseMove(window(), outside);
        QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, outside);
    }

    // Why keys sent to the window now would not reach the item, or empty
    // when they would. Keys go to the active focus item of the window, and
    // only an active window has one: a window that another one (another
    // test's, on a shared display) took the keyboard from drops them. That
    // is a set-up lost, not the behaviour a test checks, and the text says so.
    QString keyboardLost(const QQuickItem* item) const
    {
        const QString lost = QStringLiteral("set-up lost, not the behaviour under test: ");
        const QQuickWindow* w = window();
        if (!w || !w->isActive())
            return lost + QStringLiteral("the window is not the active one, so keys sent to it reach no item");
        if (!item || !item->hasActiveFocus()) {
            const QQuickItem* holder = w->activeFocusItem();
            return lost
                + QStringLiteral("%1 does not hold the keyboard focus (%2 does)")
                      .arg(item ? QStringLiteral("\"%1\"").arg(item->objectName()) : QStringLiteral("no item"),
                           holder ? QStringLiteral("\"%1\" (%2)").arg(holder->objectName(),
                                                                     QString::fromLatin1(holder->metaObject()->className()))
                                  : QStringLiteral("nothing"));
        }
        return QString();
    }

    // Clicks into the field, selects everything and types the text in its
    // place; false when the field never took the focus.
    bool replaceText(QQuickItem* field, const QString& text) const
    {
        // Clicked until it takes the focus: a field that is still growing
        // into view (a clipped, animated section) lets the first click by.
        if (!field || !QTest::qWaitFor([&] { return click(field) && field->hasActiveFocus(); }, TestTimeout::bound()))
            return false;
        QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window(), Qt::Key_Backspace);
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(window(), &press);
            QCoreApplication::sendEvent(window(), &release);
        }
        return true;
    }
    // As replaceText, the editing then ended with Return.
    void typeInto(QQuickItem* field, const QString& text) const
    {
        if (replaceText(field, text))
            QTest::keyClick(window(), Qt::Key_Return);
    }
    // The same into a field of an alert, ended with Tab: Return there would
    // press the alert's default button.
    void typeIntoAlertField(QQuickItem* field, const QString& text) const
    {
        if (replaceText(field, text))
            QTest::keyClick(window(), Qt::Key_Tab);
    }

    // One row of the window's view registry.
    struct RegistryRow {
        QString kind;
        QString document;
        int primaryView = -1;
        int slideover = 0;
        bool desktopOnly = false;
    };
    // The registry's rows, as the loaders read them.
    QList<RegistryRow> registryRows() const
    {
        QQmlComponent component(m_engine);
        component.setData("import QtQml 2.15\nimport registry 1.0\nQtObject { property var rows: ViewRegistry.views }\n",
                          QUrl(QStringLiteral("qrc:/tests/registry-rows.qml")));
        std::unique_ptr<QObject> object(component.create(qmlContext(window())));
        QList<RegistryRow> rows;
        if (!object)
            return rows;
        for (const QVariant& entry : object->property("rows").toList()) {
            const QVariantMap map = entry.toMap();
            rows.append({ map.value(QStringLiteral("kind")).toString(), map.value(QStringLiteral("document")).toString(),
                          map.value(QStringLiteral("primaryView")).toInt(), map.value(QStringLiteral("slideover")).toInt(),
                          map.value(QStringLiteral("desktopOnly")).toBool() });
        }
        return rows;
    }

    QString screenshot(const QString& name) const
    {
        QDir().mkpath(QStringLiteral(TESSARA_SCREENSHOT_DIR));
        const QString path = QStringLiteral(TESSARA_SCREENSHOT_DIR "/") + name + QStringLiteral(".png");
        if (window())
            window()->grabWindow().save(path);
        return path;
    }

private:
    QQmlApplicationEngine* m_engine;
};
