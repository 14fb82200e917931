#pragma once

// The longest stall of the GUI thread while a view of the program's own
// window does its work: the event loop runs throughout with a 5 ms tick, and
// the longest gap between two ticks is work the window could not answer
// through. Shared by the benchmarks of the window's views.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <functional>

namespace GuiThreadStall {

inline QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// Makes the call and serves the event loop, sleeping between events as the
// program's does, until done() and a frame drawn after it; the longest time
// between two turns of the loop, in ms (-1 when done() never came). The time
// from the call to that frame goes to *period when given.
inline double longestStall(QQuickWindow* window, const std::function<void()>& call, const std::function<bool()>& done,
                           double* period = nullptr)
{
    qint64 longest = 0;
    QElapsedTimer turn;
    QTimer tick;
    tick.setInterval(5);
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = qMax(longest, turn.nsecsElapsed());
        turn.restart();
    });
    bool framed = false;
    bool wasDone = false;
    const QMetaObject::Connection frames = QObject::connect(window, &QQuickWindow::frameSwapped, [&] {
        framed = wasDone;
    });
    QElapsedTimer total;
    total.start();
    turn.start();
    tick.start();
    call();
    while (!framed) {
        if (total.elapsed() > 600000) {
            QObject::disconnect(frames);
            return -1;
        }
        if (!wasDone && done()) {
            wasDone = true;
            window->update();
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QObject::disconnect(frames);
    if (period)
        *period = total.nsecsElapsed() / 1e6;
    return qMax(longest, turn.nsecsElapsed()) / 1e6;
}

} // namespace GuiThreadStall
