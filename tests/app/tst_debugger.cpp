/*
 * Checks the text that a Debugger collects through its << operator. Each append adds a line feed
 * and emits logChanged once, and from 1024 lines on it also drops one line from the front. Appends
 * made on another thread are applied later, on the thread that owns the object, so that test has
 * to let the event loop run before it reads the log.
 */
#include "Debugger.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

class TestDebugger : public QObject
{
    Q_OBJECT

private slots:
    void keepsNewestLines_data()
    {
        QTest::addColumn<int>("appends");
        QTest::addColumn<int>("expectedLines");
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("exactly full") << 1024 << 1024;
        QTest::newRow("one over") << 1025 << 1024;
        QTest::newRow("1100") << 1100 << 1024;
    }
    void keepsNewestLines()
    {
        QFETCH(int, appends);
        QFETCH(int, expectedLines);
        Debugger log;
        QSignalSpy changed(&log, &Debugger::logChanged);
        for (int i = 0; i < appends; ++i)
            log << QString("line %1").arg(i);
        QCOMPARE(changed.count(), appends);
        const QStringList lines = log.getLog().split('\n');
        QCOMPARE(lines.size(), expectedLines + 1); // the text ends with a line feed
        QCOMPARE(lines.last(), QString());
        QCOMPARE(lines.first(), QString("line %1").arg(appends - expectedLines));
        QCOMPARE(lines.at(expectedLines - 1), QString("line %1").arg(appends - 1));
    }

    void multiLineAppendRemovesOneLine()
    {
        Debugger log;
        for (int i = 0; i < 1024; ++i)
            log << QString("line %1").arg(i);
        log << "a\nb\nc";
        // One append removes one line however many it brings: 1024 - 1 + 3 = 1026. The cap
        // therefore counts appends, and the next single line keeps the total at 1026.
        QCOMPARE(log.getLog().count('\n'), 1026);
        QVERIFY(log.getLog().startsWith("line 1\n"));
        log << "d";
        QCOMPARE(log.getLog().count('\n'), 1026);
        QVERIFY(log.getLog().startsWith("line 2\n"));
        QVERIFY(log.getLog().endsWith("a\nb\nc\nd\n"));
    }

    void clearingEmitsNothing()
    {
        Debugger log;
        log << "first" << "second";
        QSignalSpy changed(&log, &Debugger::logChanged);
        log.setProperty("log", QString());
        QCOMPARE(log.getLog(), QString());
        QCOMPARE(changed.count(), 0);
        log << "next";
        QCOMPARE(changed.count(), 1);
        QCOMPARE(log.getLog(), QString("next\n"));
    }

    void appendsFromAnotherThreadArriveInOrderOnOwnThread()
    {
        Debugger log;
        QThread* const home = QThread::currentThread();
        bool allOnHome = true;
        // A direct connection runs the lambda on the emitting thread. A queued one would run it on
        // the home thread regardless and prove nothing.
        connect(&log, &Debugger::logChanged, &log, [&] { allOnHome &= QThread::currentThread() == home; },
                Qt::DirectConnection);

        QThread* worker = QThread::create([&log] {
            for (int i = 0; i < 500; ++i)
                log << QString("worker %1").arg(i);
        });
        worker->start();
        QVERIFY(worker->wait(10000));
        delete worker;

        // wait() blocked this thread without running its events, so the lines are delivered while
        // this macro spins the event loop.
        QTRY_COMPARE(log.getLog().count('\n'), 500);
        const QStringList lines = log.getLog().split('\n', Qt::SkipEmptyParts);
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(lines.at(i), QString("worker %1").arg(i));
        QVERIFY(allOnHome);
    }

    void singletonIsOneObject()
    {
        QCOMPARE(Debugger::singleton(), Debugger::singleton());
        QCOMPARE(Debugger::singleton()->thread(), QCoreApplication::instance()->thread());
    }
};

QTEST_GUILESS_MAIN(TestDebugger)
#include "tst_debugger.moc"
