#include "GuiThreadCall.h"

#include <QAtomicInt>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <functional>

// Calls from a worker thread into an object of the test's (GUI) thread, and
// the ways such a wait must end without the GUI thread's help.
class tst_GuiThreadCall : public QObject
{
    Q_OBJECT

private:
    // Runs `work` on a fresh thread; returns once the thread has finished.
    template <typename Work>
    static QThread* startWorker(Work work)
    {
        QThread* thread = QThread::create(work);
        thread->start();
        return thread;
    }

private slots:
    void cleanup() { GuiThreadCall::setQuitting(false); }

    void runsOnTheContextThreadAndWaits()
    {
        QObject context;
        std::atomic<bool> ranOnGui{false};
        std::atomic<int> result{-1};
        int value = 0; // captured by reference: the worker waits for the call
        QThread* worker = startWorker([&] {
            result = GuiThreadCall::run(&context, [&] {
                ranOnGui = QThread::currentThread() == context.thread();
                value = 42;
            }) ? 1 : 0;
        });
        QTRY_VERIFY(worker->isFinished());
        delete worker;
        QCOMPARE(result.load(), 1);
        QVERIFY(ranOnGui.load());
        QCOMPARE(value, 42);
    }

    void sameThreadCallsDirectly()
    {
        QObject context;
        bool ran = false;
        QVERIFY(GuiThreadCall::run(&context, [&] { ran = true; }));
        QVERIFY(ran);
        QVERIFY(!GuiThreadCall::run(nullptr, [] {}));
    }

    // The GUI thread stops serving events and waits for the worker (as it does
    // at shutdown); setting the quitting flag must release the worker, and the
    // abandoned call must never run afterwards.
    void quittingReleasesAPendingCall()
    {
        QObject context;
        std::atomic<bool> ran{false};
        std::atomic<int> result{-1};
        QThread* worker = startWorker([&] {
            result = GuiThreadCall::run(&context, [&] { ran = true; }) ? 1 : 0;
        });
        // The worker is now blocked in its wait: nothing shows that from
        // here without handling events, which would run the call.
        QThread::msleep(50);
        GuiThreadCall::setQuitting(true);
        QVERIFY(worker->wait(5000));
        delete worker;
        QCOMPARE(result.load(), 0);
        QCoreApplication::processEvents(); // the posted call is skipped
        QVERIFY(!ran.load());
        QVERIFY(!GuiThreadCall::run(&context, [] {}));
    }

    void callInTurnWaitsForItsTurn_data()
    {
        QTest::addColumn<bool>("started");  // the queue starts it, or drops it unrun
        QTest::newRow("started") << true;
        QTest::newRow("dropped") << false;
    }

    // The call takes its place in a queue of the context's thread and runs
    // only when the queue starts it; the worker waits until then, and a
    // start the queue drops ends the wait with false.
    void callInTurnWaitsForItsTurn()
    {
        QFETCH(bool, started);
        QObject context;
        QList<std::function<void()>> queue;
        std::atomic<bool> ran{false};
        std::atomic<int> result{-1};
        const auto place = [&queue](std::function<void()> start) { queue.append(std::move(start)); };
        QThread* worker = startWorker([&] { result = GuiThreadCall::runInTurn(&context, place, [&] { ran = true; }) ? 1 : 0; });
        QTRY_COMPARE(queue.size(), 1);
        QVERIFY(!worker->wait(50));
        QVERIFY(!ran.load());
        if (started)
            queue.takeFirst()();
        else
            queue.clear();
        QVERIFY(worker->wait(5000));
        delete worker;
        QCOMPARE(result.load(), started ? 1 : 0);
        QCOMPARE(ran.load(), started);
    }

    void deletedContextEndsTheWait()
    {
        auto* context = new QObject;
        std::atomic<int> result{-1};
        QThread* worker = startWorker([&] { result = GuiThreadCall::run(context, [] {}) ? 1 : 0; });
        QThread::msleep(50); // as above: the worker's wait is not visible without handling events
        delete context; // Qt drops the queued call unrun
        QVERIFY(worker->wait(5000));
        delete worker;
        QCOMPARE(result.load(), 0);
    }
};

QTEST_MAIN(tst_GuiThreadCall)
#include "tst_guithreadcall.moc"
