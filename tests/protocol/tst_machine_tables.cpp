/*
 * Checks the text that each operation machine's static transitionTable() returns; no machine is
 * created or run. The data function gives one data row per machine: the table text, its highest
 * waypoint number, one line that must appear unchanged, and the numbers that must have no line.
 * The test function then runs once per data row, collects the leading number of every table line
 * and compares that set with the range from 0 to the highest waypoint.
 */
#include "BlackMachine.h"
#include "EraseMachine.h"
#include "GetMachine.h"
#include "ParameterMachine.h"
#include "PostMachine.h"
#include "PullMachine.h"
#include "PushMachine.h"
#include "ReadMachine.h"
#include "SnapshotEditMachine.h"
#include "WhiteMachine.h"
#include "WriteMachine.h"

#include <QSet>
#include <QtTest>

// Each operation machine's transition table prints one row a line; every
// waypoint of the machine has a row, and a known row reads as pinned here
// (a changed table shows up in review as a changed test).
class TestMachineTables : public QObject
{
    Q_OBJECT

private slots:
    void table_data();
    void table();
};

void TestMachineTables::table_data()
{
    // The names must match those in QFETCH, and each data row streams its values in this column
    // order.
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("lastWaypoint");
    QTest::addColumn<QString>("pinned");
    // Numbers below the last that name no waypoint.
    QTest::addColumn<QList<int>>("unused");

    // The enumerator is cast to int because QtTest checks a streamed value against the type of its
    // column.
    QTest::newRow("pull") << PullMachine::transitionTable() << int(PULL_CLEANUP)
                          << QStringLiteral("running 7 from ReadyNow,Ready,Locked -> Unlocked: "
                                            "download Show.zip (or drop, or start over)") << QList<int>();
    QTest::newRow("push") << PushMachine::transitionTable() << int(PUSH_RESET)
                          << QStringLiteral("running 6 from Processed -> ShowCrc: "
                                            "SHOW OK when the checksums agree, else DISCONNECT (code 6)")
                                            << QList<int>();
    QTest::newRow("get") << GetMachine::transitionTable() << int(GET_ABORT)
                         << QStringLiteral("running 9 from Aborting -> same: nothing (waits for its FILE CLOSE)")
                         << QList<int>();
    // The 8 works both ways: table() accepts that no line starts with 8, and fails if one does.
    QTest::newRow("post") << PostMachine::transitionTable() << int(POST_FINISH)
                          << QStringLiteral("running 3 from Opened,Acked -> Acked: "
                                            "FILE POST of the next chunk, the end of the data, or GET FILE INFO")
                                            << QList<int> { 8 };
    QTest::newRow("read") << ReadMachine::transitionTable() << int(READ_STOP)
                          << QStringLiteral("running 5 from Confirmed -> Unlocked: stop, unlock the show operations")
                          << QList<int>();
    QTest::newRow("write") << WriteMachine::transitionTable() << int(WRITE_RESET)
                           << QStringLiteral("running 11 from Confirmed,Remote -> Unlocked: stop") << QList<int>();
    QTest::newRow("erase") << EraseMachine::transitionTable() << int(ERASE_RESET)
                           << QStringLiteral("running 7 from Remote,RemoteImages,SetDone -> ShowCrc: remove from the "
                                             "show; SHOW OK when the checksums agree, else DISCONNECT (code 6)")
                                             << QList<int>();
    QTest::newRow("parameter") << ParameterMachine::transitionTable() << int(PARAMETER_CANCEL)
                               << QStringLiteral("stopped 6 from any -> DeviceChange: GET SHOW CRC (at once)")
                               << QList<int>();
    QTest::newRow("snapshot edit") << SnapshotEditMachine::transitionTable() << int(SNAPSHOT_CANCEL)
                                   << QStringLiteral("stopped 2 from any -> Performed: "
                                                     "another controller's edit: apply to the show") << QList<int>();
    QTest::newRow("firmware, main application")
        << BlackMachine::transitionTable() << int(BLACK_WAYPOINT_ABORT)
        << QStringLiteral("running 9 from Parameters,Strings -> SyncOk: "
                          "write current_state.bin; SET BOOT CODE (full) or BEGIN UPDATE; fail without it")
                          << QList<int>();
    QTest::newRow("firmware, updater")
        << WhiteMachine::transitionTable() << int(WHITE_WAYPOINT_ABORT)
        << QStringLiteral("running 7 from FileClosed -> ProcessSuccess: "
                          "post the next file, else REBOOT (2) into the application") << QList<int>();
}

void TestMachineTables::table()
{
    QFETCH(QString, table);
    QFETCH(int, lastWaypoint);
    QFETCH(QString, pinned);
    QFETCH(QList<int>, unused);

    // Printed before the checks, so the log holds the whole table even when one fails.
    qInfo("%s", qPrintable(table));
    // Several lines may start with the same number, so a set is enough.
    QSet<int> events;
    for (const QString& line : table.split(QLatin1Char('\n'))) {
        QString row = line;
        // Both prefixes are eight characters with their space: "running 7 from ReadyNow" becomes
        // "7 from ReadyNow".
        if (row.startsWith(QLatin1String("stopped ")) || row.startsWith(QLatin1String("running ")))
            row = row.mid(8);
        bool ok = false;
        // An empty line has no number either, so a newline at the end of the table fails here.
        events.insert(row.section(QLatin1Char(' '), 0, 0).toInt(&ok));
        QVERIFY2(ok, qPrintable(line));
    }
    // The inequality acts as an exclusive or: a number must be in the table or in the unused list,
    // not in both and not in neither.
    for (int w = 0; w <= lastWaypoint; ++w)
        QVERIFY2(events.contains(w) != unused.contains(w), qPrintable(QString::number(w)));
    // Compares whole lines with their prefix still on, so part of a line does not match.
    QVERIFY2(table.split(QLatin1Char('\n')).contains(pinned), qPrintable(pinned));
}

// Runs on a core application, without a display. The moc output is included below because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestMachineTables)
#include "tst_machine_tables.moc"
