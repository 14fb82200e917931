#pragma once

// Drives the real main window like a user: finds items by objectName in the
// visual tree, clicks them with the mouse, types, and writes screenshots of
// each state into the build folder for review.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <functional>

#ifndef TESSARA_SCREENSHOT_DIR
#define TESSARA_SCREENSHOT_DIR "screenshots"
#endif

class GuiDriver
{
public:
    explicit GuiDriver(QQmlApplicationEngine* engine)
        : m_engine(engine)
    {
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
    // Waits for the content and gives it.
    QQuickItem* waitForContent(int timeoutMs = 10000) const
    {
        QQuickItem* item = nullptr;
        return QTest::qWaitFor([&] { return (item = content()) != nullptr; }, timeoutMs) ? item : nullptr;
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
    QQuickItem* waitFor(const QString& name, QQuickItem* root = nullptr, int timeoutMs = 5000) const
    {
        QQuickItem* item = nullptr;
        if (!QTest::qWaitFor([&] { return (item = find(name, root)) != nullptr; }, timeoutMs))
            return nullptr;
        return item;
    }

    QPoint centreOf(QQuickItem* item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    bool click(QQuickItem* item) const
    {
        if (!item || !item->isVisible())
            return false;
        // Two clicks in quick succession would make a double click.
        const qint64 since = m_lastClick.isValid() ? m_lastClick.elapsed() : 10000;
        if (since < 450)
            QTest::qWait(int(450 - since));
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centreOf(item));
        m_lastClick.start();
        QTest::qWait(20);
        return true;
    }
    bool click(const QString& name, QQuickItem* root = nullptr) const { return click(waitFor(name, root)); }

    // Presses on the button, moves off it and releases there.
    void pressDragOffRelease(QQuickItem* item) const
    {
        const QPoint inside = centreOf(item);
        const QPoint outside = item->mapToScene(QPointF(item->width() + 40, item->height() + 40)).toPoint();
        QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, inside);
        QTest::mouseMove(window(), outside);
        QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, outside);
        QTest::qWait(20);
    }

    // Clicks into the field, selects everything, types the text and ends the
    // editing with Return.
    void typeInto(QQuickItem* field, const QString& text) const
    {
        click(field);
        QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window(), Qt::Key_Backspace);
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(window(), &press);
            QCoreApplication::sendEvent(window(), &release);
        }
        QTest::keyClick(window(), Qt::Key_Return);
        QTest::qWait(20);
    }

    // Lets springs and fades come to rest.
    static void settle(int ms = 900) { QTest::qWait(ms); }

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
    mutable QElapsedTimer m_lastClick;
};
