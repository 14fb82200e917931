#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <functional>

class CarilloMessage;
class MachineContext;
class QTimer;
class StateEvent;

// The connect sequence's rechecks of the device's show (show information and
// lock status asked again): counted, spaced at least the busy recheck time
// apart (ConnectionTimings) and bounded. A recheck asked too early is held and
// enqueued by the timer while the sequence still runs; past the bound the
// owner is told to give up. Communications thread.
class ShowRecheck : public QObject
{
    Q_OBJECT

public:
    // running: whether a held request may still go out; giveUp: called once
    // the bound is passed.
    ShowRecheck(MachineContext* device, int limit, std::function<bool()> running, std::function<void()> giveUp,
                QObject* parent = nullptr);
    ~ShowRecheck() override;

    // A recheck: returns the request now, or null when it is held for its
    // spacing (then enqueued by the timer) or the bound is reached. mayHold
    // false sends at once.
    StateEvent* ask(CarilloMessage* request, const QString& text, bool mayHold = true);
    // A first ask, not counted: the next recheck is spaced from it.
    void firstAsked() { lastAsk.start(); }
    // A new sequence: no rechecks counted, none held.
    void reset();
    // Drops a held request.
    void dropHeld();

    // Rechecks asked since the reset, and whether one waits for its spacing.
    int count() const { return asked; }
    bool isHeld() const { return held != nullptr; }
    // True when a recheck asked now goes out at once (its spacing has passed).
    bool isDue() const;

private slots:
    void timerFired();

private:
    MachineContext* device;
    const int limit;
    std::function<bool()> running;
    std::function<void()> giveUp;
    int asked = 0;
    CarilloMessage* held = nullptr;
    QElapsedTimer lastAsk;
    QTimer* timer = nullptr;
};
