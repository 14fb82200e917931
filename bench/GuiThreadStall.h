#pragma once

// The longest stall of the GUI thread while a view of the program's own
// window does its work: the event loop runs throughout with a 5 ms tick, and
// the longest gap between two ticks is work the window could not answer
// through. Shared by the benchmarks of the window's views; Probe keeps the
// gaps of a whole run, for figures over stretches of it.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QPair>
#include <QTimer>
#include <QVector>

#include <algorithm>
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

// The gaps between the GUI thread's turns of the event loop, as a 1 ms
// timer sees them, from the probe's making on.
class Probe
{
public:
    Probe()
    {
        clock.start();
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [this] { turn(); });
        timer.start();
    }
    qint64 now() const { return clock.nsecsElapsed(); }
    // The longest gap that overlaps [from, to] (to < 0: up to now), in ms.
    double longest(qint64 from, qint64 to) const
    {
        qint64 worst = 0;
        for (const auto& gap : gaps) {
            if (gap.second >= from && (to < 0 || gap.first <= to))
                worst = std::max(worst, gap.second - gap.first);
        }
        return double(worst) / 1e6;
    }
    // The longest gap within [from, to] (to < 0: up to now), in ms; a gap
    // begun before from counts from there: what the loop did before is not
    // the work timed from `from` on.
    double longestFrom(qint64 from, qint64 to) const
    {
        qint64 worst = 0;
        for (const auto& gap : gaps) {
            if (gap.second >= from && (to < 0 || gap.first <= to))
                worst = std::max(worst, std::min(gap.second, to < 0 ? gap.second : to) - std::max(gap.first, from));
        }
        return double(worst) / 1e6;
    }
    void clear() { gaps.clear(); }

private:
    void turn()
    {
        const qint64 t = clock.nsecsElapsed();
        // Only gaps longer than the timer's own period are kept.
        if (last > 0 && t - last > 2000000)
            gaps.append({ last, t });
        last = t;
    }

    QElapsedTimer clock;
    QTimer timer;
    qint64 last = 0;
    QVector<QPair<qint64, qint64>> gaps;
};

} // namespace GuiThreadStall
