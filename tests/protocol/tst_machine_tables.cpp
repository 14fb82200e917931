#include "BlackMachine.h"
#include "EraseMachine.h"
#include "GetMachine.h"
#include "ParameterMachine.h"
#include "PullMachine.h"
#include "PushMachine.h"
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
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("lastWaypoint");
    QTest::addColumn<QString>("pinned");

    QTest::newRow("pull") << PullMachine::transitionTable() << int(PULL_CLEANUP)
                          << QStringLiteral("running 7 from ReadyNow,Ready,Locked -> Unlocked: "
                                            "download Show.zip (or drop, or start over)");
    QTest::newRow("push") << PushMachine::transitionTable() << int(PUSH_RESET)
                          << QStringLiteral("running 6 from Processed -> ShowCrc: "
                                            "SHOW OK when the checksums agree, else DISCONNECT (code 6)");
    QTest::newRow("get") << GetMachine::transitionTable() << int(GET_ABORT)
                         << QStringLiteral("running 9 from Aborting -> same: nothing (waits for its FILE CLOSE)");
    QTest::newRow("write") << WriteMachine::transitionTable() << int(WRITE_RESET)
                           << QStringLiteral("running 11 from Confirmed,Remote -> Unlocked: stop");
    QTest::newRow("erase") << EraseMachine::transitionTable() << int(ERASE_RESET)
                           << QStringLiteral("running 7 from Remote,RemoteImages,SetDone -> ShowCrc: remove from the "
                                             "show; SHOW OK when the checksums agree, else DISCONNECT (code 6)");
    QTest::newRow("parameter") << ParameterMachine::transitionTable() << int(PARAMETER_CANCEL)
                               << QStringLiteral("stopped 6 from any -> DeviceChange: GET SHOW CRC (at once)");
    QTest::newRow("snapshot edit") << SnapshotEditMachine::transitionTable() << int(SNAPSHOT_CANCEL)
                                   << QStringLiteral("stopped 2 from any -> Performed: "
                                                     "another controller's edit: apply to the show");
    QTest::newRow("firmware, main application")
        << BlackMachine::transitionTable() << int(BLACK_WAYPOINT_ABORT)
        << QStringLiteral("running 9 from Parameters,Strings -> SyncOk: "
                          "write current_state.bin; SET BOOT CODE (full) or BEGIN UPDATE; fail without it");
    QTest::newRow("firmware, updater")
        << WhiteMachine::transitionTable() << int(WHITE_WAYPOINT_ABORT)
        << QStringLiteral("running 7 from FileClosed -> ProcessSuccess: "
                          "post the next file, else REBOOT (2) into the application");
}

void TestMachineTables::table()
{
    QFETCH(QString, table);
    QFETCH(int, lastWaypoint);
    QFETCH(QString, pinned);

    qInfo("%s", qPrintable(table));
    QSet<int> events;
    for (const QString& line : table.split(QLatin1Char('\n'))) {
        QString row = line;
        if (row.startsWith(QLatin1String("stopped ")) || row.startsWith(QLatin1String("running ")))
            row = row.mid(8);
        bool ok = false;
        events.insert(row.section(QLatin1Char(' '), 0, 0).toInt(&ok));
        QVERIFY2(ok, qPrintable(line));
    }
    for (int w = 0; w <= lastWaypoint; ++w)
        QVERIFY2(events.contains(w), qPrintable(QString::number(w)));
    QVERIFY2(table.split(QLatin1Char('\n')).contains(pinned), qPrintable(pinned));
}

QTEST_GUILESS_MAIN(TestMachineTables)
#include "tst_machine_tables.moc"
