/*
 * Checks the retry delays of the back-off and the state behind them. Times are passed in as plain
 * millisecond numbers, so the schedule is tested without waiting. Failures accumulate in an object
 * and push its next attempt further away until a success clears them. The last test uses the
 * instance that belongs to the running thread, which keeps its count between calls.
 */
#include <QtTest>

#include "QZeroConfBackoff.h"

#include <QThread>

class tst_QZeroConfBackoff : public QObject
{
    Q_OBJECT

private slots:
    void schedule_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("delayMs");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("first: at once") << 1 << 0;
        QTest::newRow("second: 1 s") << 2 << 1000;
        QTest::newRow("third: 2 s") << 3 << 2000;
        QTest::newRow("fourth: 4 s") << 4 << 4000;
        QTest::newRow("sixth: 16 s") << 6 << 16000;
        // Doubling from 1000 at the second failure gives 16000 at the sixth; the seventh would be
        // 32000, so the cap of 30000 applies.
        QTest::newRow("seventh: capped") << 7 << 30000;
        QTest::newRow("many: capped") << 40 << 30000;
        // A count this large would overflow an int if the delay were simply doubled each time.
        QTest::newRow("absurdly many: capped") << 1000000 << 30000;
    }

    void schedule()
    {
        QFETCH(int, failures);
        QFETCH(int, delayMs);
        QCOMPARE(QZeroConfBackoff::delayAfterFailures(failures), delayMs);
    }

    void failuresPushTheNextAttempt()
    {
        QZeroConfBackoff backoff;
        QCOMPARE(backoff.remainingMs(5000), 0);
        backoff.recordFailure(5000);
        QCOMPARE(backoff.remainingMs(5000), 0);
        backoff.recordFailure(5000);
        // The second failure at 5000 makes the next attempt due at 6000: 600 are left at 5400, and
        // 7000 gives 0, not -1000.
        QCOMPARE(backoff.remainingMs(5000), 1000);
        QCOMPARE(backoff.remainingMs(5400), 600);
        QCOMPARE(backoff.remainingMs(7000), 0);
        backoff.recordFailure(7000);
        QCOMPARE(backoff.failures(), 3);
        QCOMPARE(backoff.remainingMs(7000), 2000);
    }

    void successResets()
    {
        QZeroConfBackoff backoff;
        for (int i = 0; i < 5; ++i)
            backoff.recordFailure(100);
        QVERIFY(backoff.remainingMs(100) > 0);
        backoff.recordSuccess();
        QCOMPARE(backoff.failures(), 0);
        QCOMPARE(backoff.remainingMs(100), 0);
        backoff.recordFailure(100);
        QCOMPARE(backoff.remainingMs(100), 0); // the schedule starts over: at once
    }

    void onePerThread()
    {
        QZeroConfBackoff &mine = QZeroConfBackoff::forCurrentThread();
        QCOMPARE(&QZeroConfBackoff::forCurrentThread(), &mine);
        mine.recordSuccess();
        mine.recordFailure(QZeroConfBackoff::now());
        mine.recordFailure(QZeroConfBackoff::now());

        int otherFailures = -1;
        QZeroConfBackoff *other = nullptr;
        QThread *thread = QThread::create([&] {
            other = &QZeroConfBackoff::forCurrentThread();
            otherFailures = other->failures();
        });
        thread->start();
        // The lambda writes to this function's locals, so they are read only after the thread has
        // finished.
        QVERIFY(thread->wait(10000));
        delete thread;
        QVERIFY(other != &mine);
        QCOMPARE(otherFailures, 0);
        QCOMPARE(mine.failures(), 2);
        mine.recordSuccess();
    }
};

QTEST_GUILESS_MAIN(tst_QZeroConfBackoff)
#include "tst_qzeroconfbackoff.moc"
