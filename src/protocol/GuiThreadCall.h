#pragma once

#include <QObject>

#include <functional>

// Calls into GUI-side objects from the communications thread, typed (a
// function with copied data), waiting until the call has run on the object's
// own thread (a blocking queued invocation). When the caller already runs on that thread the call is
// made directly, so a single-threaded test or tool cannot deadlock.
//
// Once the application is quitting (setQuitting, called on aboutToQuit) no
// blocking call is made any more, and a caller still waiting for a call that
// has not started gives up: the GUI thread may already be waiting for the
// communications thread to finish. A call that never runs because its
// receiver was deleted also ends the wait.
class GuiThreadCall
{
public:
    // Runs the call on the context object's thread and waits for it; false
    // when the context is null, the program is quitting before the call
    // started, or the context was deleted first. Captures by reference are
    // safe: an abandoned call is never run.
    static bool run(QObject* context, const std::function<void()>& call);
    // As run, but on the context's thread the call first takes its place in
    // a queue there: place is called with the call's start and runs it when
    // its turn comes (a start destroyed unrun ends the wait with false). The
    // caller waits meanwhile; the context's thread goes on with its events.
    // A caller on the context's own thread cannot wait: the call is made at
    // once.
    static bool runInTurn(QObject* context, const std::function<void(std::function<void()>)>& place,
                          const std::function<void()>& call);

    static void setQuitting(bool quitting);
    static bool isQuitting();

    GuiThreadCall() = delete;
};
