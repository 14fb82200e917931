/*
 * Feeds text scripts of daemon events into a QZeroConfServiceTable and compares, as text and in
 * order, the changes it returns. events() takes each row of events_data(), passes its script to
 * run(), and run() renders the returned changes with describe(). The two tests after it use run()
 * to fill a table and then read its services directly. Each test call makes its own table, so
 * nothing carries over between rows. Within a script the order of steps matters: a resolution
 * counts only for an instance that has already appeared.
 */
#include <QtTest>

#include "QZeroConfServiceTable.h"

// Each row drives one table through a script of daemon events and compares
// everything the table reports, in order. Script steps, separated by ";":
//   new IF NAME [DOMAIN]              an instance appears on interface IF
//   res IF NAME IP PORT [HOST] [DOMAIN]  it resolves
//   fail IF NAME                      its resolution gives up
//   rm IF NAME [DOMAIN]               it goes away
//   rebuild                           the browse is rebuilt (instances forgotten)
//   settle                            the rebuilt browse has settled
// Reports read "add NAME IP:PORT", "upd NAME IP:PORT", "rm NAME", and ".<d>"
// after NAME for a domain other than "local"; host changes show as "@HOST".
class tst_QZeroConfServiceTable : public QObject
{
    Q_OBJECT

private:
    static QString describe(const QZeroConfServiceTable::Change &change)
    {
        const QZeroConfService &s = change.service;
        QString name = s.name();
        if (s.domain() != QLatin1String("local"))
            name += QLatin1Char('.') + s.domain();
        const QString where = QStringLiteral(" %1:%2").arg(s.ip().toString()).arg(s.port())
            + (s.host() != QLatin1String("mixer.local") ? QLatin1Char('@') + s.host() : QString());
        switch (change.kind) {
        case QZeroConfServiceTable::Change::Added:
            return QLatin1String("add ") + name + where;
        case QZeroConfServiceTable::Change::Updated:
            return QLatin1String("upd ") + name + where;
        case QZeroConfServiceTable::Change::Removed:
            return QLatin1String("rm ") + name;
        }
        // Reached only for a kind outside the three cases. No row expects an empty string, so such
        // a change fails the comparison.
        return QString();
    }

    // Takes the table by reference, so a test can go on with a second script on the same table.
    // The "new" and "rebuild" steps collect nothing; reports come from "res", "fail", "rm" and
    // "settle".
    static QStringList run(QZeroConfServiceTable &table, const QString &script)
    {
        QStringList reports;
        const auto note = [&reports](const QList<QZeroConfServiceTable::Change> &changes) {
            for (const auto &change : changes)
                reports << describe(change);
        };
        // Only wholly empty parts are skipped, so a trailing ";" is harmless, but a part made of
        // spaces would still end in the qFatal below.
        const auto steps = script.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString &step : steps) {
            // simplified() drops the space after each ";" and collapses runs, so the split yields
            // no empty words. It also means that a name in a script cannot contain a space.
            const QStringList w = step.simplified().split(QLatin1Char(' '));
            const QString &op = w.at(0);
            if (op == QLatin1String("new")) {
                table.addInstance(w.at(1).toInt(), w.at(2), QStringLiteral("_carillo._tcp"),
                                  w.value(3, QStringLiteral("local")));
            } else if (op == QLatin1String("res")) {
                note(table.instanceResolved(w.at(1).toInt(), w.at(2), w.value(6, QStringLiteral("local")),
                                            w.value(5, QStringLiteral("mixer.local")), QHostAddress(w.at(3)),
                                            quint16(w.at(4).toUInt())));
            } else if (op == QLatin1String("fail")) {
                note(table.instanceUnresolvable(w.at(1).toInt(), w.at(2), QStringLiteral("local")));
            } else if (op == QLatin1String("rm")) {
                note(table.removeInstance(w.at(1).toInt(), w.at(2), w.value(3, QStringLiteral("local"))));
            } else if (op == QLatin1String("rebuild")) {
                table.forgetInstances();
            } else if (op == QLatin1String("settle")) {
                note(table.dropServicesWithoutInstances());
            } else {
                // Aborts the whole program, so a mistyped step cannot pass for one that reports
                // nothing.
                qFatal("unknown script step '%s'", qPrintable(step));
            }
        }
        return reports;
    }

private slots:
    void events_data()
    {
        // The column names and types must match the QFETCH lines in events().
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("reports");

        // One interface.
        QTest::newRow("added when resolved")
            << "new 2 A; res 2 A 10.0.0.5 50001" << QStringList{"add A 10.0.0.5:50001"};
        QTest::newRow("not reported before it resolves") << "new 2 A" << QStringList{};
        QTest::newRow("same resolution again is no change")
            << "new 2 A; res 2 A 10.0.0.5 50001; res 2 A 10.0.0.5 50001" << QStringList{"add A 10.0.0.5:50001"};
        QTest::newRow("new address is an update")
            << "new 2 A; res 2 A 10.0.0.5 50001; res 2 A 10.0.0.9 50001"
            << QStringList{"add A 10.0.0.5:50001", "upd A 10.0.0.9:50001"};
        QTest::newRow("new port is an update")
            << "new 2 A; res 2 A 10.0.0.5 50001; res 2 A 10.0.0.5 50002"
            << QStringList{"add A 10.0.0.5:50001", "upd A 10.0.0.5:50002"};
        QTest::newRow("new host is an update")
            << "new 2 A; res 2 A 10.0.0.5 50001; res 2 A 10.0.0.5 50001 desk.local"
            << QStringList{"add A 10.0.0.5:50001", "upd A 10.0.0.5:50001@desk.local"};
        QTest::newRow("removed with its instance")
            << "new 2 A; res 2 A 10.0.0.5 50001; rm 2 A" << QStringList{"add A 10.0.0.5:50001", "rm A"};
        QTest::newRow("gone before resolving: nothing") << "new 2 A; rm 2 A" << QStringList{};
        QTest::newRow("unresolvable: never reported") << "new 2 A; fail 2 A; rm 2 A" << QStringList{};
        // A failure after a success does not withdraw the service, unlike the row above, where
        // there was never anything to report.
        QTest::newRow("resolution failing later keeps the service")
            << "new 2 A; res 2 A 10.0.0.5 50001; fail 2 A" << QStringList{"add A 10.0.0.5:50001"};
        // Appearances are not counted: two "new" steps on one interface are undone by a single
        // "rm".
        QTest::newRow("repeated appearance is one instance")
            << "new 2 A; new 2 A; res 2 A 10.0.0.5 50001; rm 2 A"
            << QStringList{"add A 10.0.0.5:50001", "rm A"};
        QTest::newRow("removal of an unknown instance") << "rm 2 A" << QStringList{};
        QTest::newRow("resolution of an unknown instance") << "res 2 A 10.0.0.5 50001" << QStringList{};
        // Reports follow the order of resolution, not of appearance: A appears first, yet B is
        // added first.
        QTest::newRow("two names are two services")
            << "new 2 A; new 2 B; res 2 B 10.0.0.6 50001; res 2 A 10.0.0.5 50001; rm 2 A"
            << QStringList{"add B 10.0.0.6:50001", "add A 10.0.0.5:50001", "rm A"};
        QTest::newRow("two domains are two services")
            << "new 2 A; new 2 A example; res 2 A 10.0.0.5 50001; res 2 A 10.0.0.6 50001 mixer.local example"
            << QStringList{"add A 10.0.0.5:50001", "add A.example 10.0.0.6:50001"};

        // One name on two interfaces.
        QTest::newRow("second interface: one service, first resolution kept")
            << "new 2 A; new 3 A; res 3 A 10.0.0.6 50001; res 2 A 10.0.0.5 50001"
            << QStringList{"add A 10.0.0.6:50001"};
        // Losing interface 2 leaves the resolution from interface 3 to fall back on, so the move
        // is one update and not a removal followed by an addition.
        QTest::newRow("first interface gone: moves to the second")
            << "new 2 A; new 3 A; res 2 A 10.0.0.5 50001; res 3 A 10.0.0.6 50001; rm 2 A"
            << QStringList{"add A 10.0.0.5:50001", "upd A 10.0.0.6:50001"};
        // The fallback has the same address, port and host, so there is nothing to report even
        // though another interface now stands behind the service.
        QTest::newRow("first interface gone, second alike: no change")
            << "new 2 A; new 3 A; res 2 A 10.0.0.5 50001; res 3 A 10.0.0.5 50001; rm 2 A"
            << QStringList{"add A 10.0.0.5:50001"};
        QTest::newRow("second interface gone: no change")
            << "new 2 A; new 3 A; res 2 A 10.0.0.5 50001; res 3 A 10.0.0.6 50001; rm 3 A"
            << QStringList{"add A 10.0.0.5:50001"};
        QTest::newRow("change on the unused interface: no change")
            << "new 2 A; new 3 A; res 2 A 10.0.0.5 50001; res 3 A 10.0.0.6 50001; res 3 A 10.0.0.7 50001"
            << QStringList{"add A 10.0.0.5:50001"};
        QTest::newRow("removed once, with the last interface")
            << "new 2 A; new 3 A; res 2 A 10.0.0.5 50001; res 3 A 10.0.0.6 50001; rm 3 A; rm 2 A"
            << QStringList{"add A 10.0.0.5:50001", "rm A"};
        // Between "rm 2 A" and "res 3 A" no present instance has resolved, yet the service keeps
        // its old address, because interface 3 may still supply one.
        QTest::newRow("kept while the other interface still resolves")
            << "new 2 A; res 2 A 10.0.0.5 50001; new 3 A; rm 2 A; res 3 A 10.0.0.6 50001"
            << QStringList{"add A 10.0.0.5:50001", "upd A 10.0.0.6:50001"};
        // The counterpart of the row above: once the last remaining instance fails, nothing can
        // supply an address and the removal is reported.
        QTest::newRow("removed when the other interface cannot resolve")
            << "new 2 A; res 2 A 10.0.0.5 50001; new 3 A; rm 2 A; fail 3 A"
            << QStringList{"add A 10.0.0.5:50001", "rm A"};
        QTest::newRow("interface back: earliest present one still wins")
            << "new 2 A; new 3 A; res 2 A 10.0.0.5 50001; res 3 A 10.0.0.6 50001; rm 2 A; new 2 A;"
               "res 2 A 10.0.0.5 50001"
            << QStringList{"add A 10.0.0.5:50001", "upd A 10.0.0.6:50001"};

        // A rebuilt browse.
        QTest::newRow("rebuild: found again alike, no report")
            << "new 2 A; res 2 A 10.0.0.5 50001; rebuild; new 2 A; res 2 A 10.0.0.5 50001; settle"
            << QStringList{"add A 10.0.0.5:50001"};
        // Services outlive the forgotten instances, so the new address is compared with the old
        // one and reported as an update, not as a second addition.
        QTest::newRow("rebuild: found again elsewhere, an update")
            << "new 2 A; res 2 A 10.0.0.5 50001; rebuild; new 2 A; res 2 A 10.0.0.8 50001; settle"
            << QStringList{"add A 10.0.0.5:50001", "upd A 10.0.0.8:50001"};
        // B appears again but does not resolve again before the settling; its instance alone keeps
        // it. A has no instance and is removed.
        QTest::newRow("rebuild: not found again, removed when settled")
            << "new 2 A; res 2 A 10.0.0.5 50001; new 2 B; res 2 B 10.0.0.6 50001; rebuild; new 2 B; settle"
            << QStringList{"add A 10.0.0.5:50001", "add B 10.0.0.6:50001", "rm A"};
        QTest::newRow("rebuild: still resolving when settled, kept")
            << "new 2 A; res 2 A 10.0.0.5 50001; rebuild; new 2 A; settle; rm 2 A"
            << QStringList{"add A 10.0.0.5:50001", "rm A"};
    }

    void events()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, reports);
        QZeroConfServiceTable table;
        QCOMPARE(run(table, script), reports);
    }

    void servicesCarryTheirInstance()
    {
        QZeroConfServiceTable table;
        // The name holds a bullet, so this also checks that a non-ASCII name comes through
        // unchanged.
        run(table, QStringLiteral("new 4 Hollins•Stage; res 4 Hollins•Stage 169.254.10.1 50001 desk.local"));
        const QList<QZeroConfService> services = table.services();
        QCOMPARE(services.size(), 1);
        QCOMPARE(services.at(0).name(), QStringLiteral("Hollins•Stage"));
        QCOMPARE(services.at(0).type(), QStringLiteral("_carillo._tcp"));
        QCOMPARE(services.at(0).domain(), QStringLiteral("local"));
        QCOMPARE(services.at(0).host(), QStringLiteral("desk.local"));
        QCOMPARE(services.at(0).ip(), QHostAddress(QStringLiteral("169.254.10.1")));
        QCOMPARE(services.at(0).port(), quint16(50001));
    }

    void takeServicesEmptiesInOrder()
    {
        QZeroConfServiceTable table;
        // B appears and resolves before A, so an alphabetical list would fail. C never resolves
        // and must be missing from the list, which leaves two services.
        run(table, QStringLiteral("new 2 B; new 2 A; res 2 B 10.0.0.6 1; res 2 A 10.0.0.5 2; new 2 C"));
        const QList<QZeroConfService> taken = table.takeServices();
        QCOMPARE(taken.size(), 2);
        QCOMPARE(taken.at(0).name(), QStringLiteral("B"));
        QCOMPARE(taken.at(1).name(), QStringLiteral("A"));
        QVERIFY(table.services().isEmpty());
        // The instances went too: a late resolution reports nothing.
        QCOMPARE(run(table, QStringLiteral("res 2 C 10.0.0.7 3")), QStringList{});
    }
};

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(tst_QZeroConfServiceTable)
#include "tst_qzeroconfservicetable.moc"
