/*
 * Checks a QZeroConf browser's signals and service list against what a live daemon reports, while
 * the service is published, withdrawn, stripped of one interface's address, or loses the daemon
 * itself. Command-line tools change and query the network from outside: run executes short ones to
 * completion, and publish keeps a long-lived process per service. The tests share
 * m_harnessPublisher and m_publishers, which record who is publishing. Each test first calls
 * ensureStagePublished, so it does not depend on the previous one leaving a publisher alive. Waits
 * poll through the Qt event loop, since that is where the browser's signals arrive.
 */
#include <QtTest>

#include "QZeroConf.h"

#include <QPointer>
#include <QProcess>
#include <QScopeGuard>

#include <csignal>
#include <functional>
#include <sys/types.h>

// QZeroConf against a real avahi-daemon. Runs inside the private network
// namespace that netns-dnssd.sh builds (veth0 169.254.10.1 <-> veth1
// 169.254.10.2), which has published "Hollins•Stage" (_carillo._tcp, 50001).
// Every wait is bounded; nothing here reaches beyond the namespace.
class NetnsZeroConf : public QObject
{
    Q_OBJECT

    const QString m_type = QStringLiteral("_carillo._tcp");
    const QString m_stage = QStringLiteral("Hollins•Stage");
    const quint16 m_stagePort = 50001;
    static constexpr int Wait = 20000; // generous: CI machines can be slow

    // Process id read from the harness's list in initTestCase. Zero means there is no such
    // publisher any more; the kill calls are guarded by a check for a positive value, because pid
    // 0 would address the whole process group.
    qint64 m_harnessPublisher = 0; // the publisher the harness started
    QList<QProcess *> m_publishers; // the ones this program started

    // Blocks without running this thread's event loop, so browser signals are not handled while a
    // tool runs. Output and error text come back merged, which lets a failed check print the
    // tool's own message. A tool still running after Wait is killed.
    static QString run(const QString &program, const QStringList &arguments, int *exitCode = nullptr)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        if (!process.waitForFinished(Wait)) {
            process.kill();
            process.waitForFinished(1000);
        }
        // A tool that crashed or was killed has no meaningful exit code, so it is reported as -1
        // and cannot be mistaken for success.
        if (exitCode)
            *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return QString::fromLocal8Bit(process.readAll());
    }

    static bool waitFor(const std::function<bool()> &condition, int timeoutMs = Wait)
    {
        // qWaitFor processes events between two evaluations of the condition, so signals and
        // process output keep arriving during the wait. The condition is evaluated repeatedly and
        // may have side effects, as the one in publish does.
        return QTest::qWaitFor(condition, timeoutMs);
    }

    // The interfaces on which the daemon has resolved a service of our type
    // on this port.
    QStringList interfacesResolving(quint16 port) const
    {
        QStringList interfaces;
        const QStringList lines = run(QStringLiteral("avahi-browse"), {QStringLiteral("-rpt"), m_type})
                                      .split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            const QStringList f = line.split(QLatin1Char(';'));
            // With -p the fields are separated by semicolons, and a leading "=" marks a resolved
            // entry. "=;veth0;IPv4;...;50001;..." has the interface in field 1 and the port in
            // field 8. The size check comes first because entries that are only announced, and the
            // empty string after the last newline, are too short for at(8).
            if (f.size() >= 9 && f.at(0) == QLatin1String("=") && f.at(8).toUInt() == port)
                interfaces << f.at(1);
        }
        interfaces.sort();
        // One interface can resolve the same port more than once, for example for both IPv4 and
        // IPv6. Without this, callers waiting for a size of 2 could be satisfied by veth0 alone.
        interfaces.removeDuplicates();
        return interfaces;
    }

    // Returns true only once avahi-publish says the name is established, so a caller can start
    // browsing straight away. The process has to stay alive afterwards, because the service lasts
    // only as long as its publisher.
    bool publish(const QString &name, quint16 port)
    {
        auto *process = new QProcess(this);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(QStringLiteral("avahi-publish"),
                       {QStringLiteral("-s"), name, m_type, QString::number(port)});
        // Recorded before the outcome is known, so a publisher that fails or times out is still on
        // the list for cleanup.
        m_publishers << process;
        QByteArray output;
        const bool established = waitFor([&] {
            // Output may arrive in pieces, so it is accumulated and the phrase is searched for in
            // the whole. The wait also ends when the process stops, which is why the phrase is
            // checked again afterwards: an early exit ends the wait but is not success.
            output += process->readAll();
            return output.contains("Established under name") || process->state() == QProcess::NotRunning;
        });
        if (!established || !output.contains("Established under name")) {
            qWarning("avahi-publish %s: %s", qPrintable(name), output.constData());
            return false;
        }
        return true;
    }

    // Asks the publisher to exit, forces it after Wait, then gives it a moment to be reaped. It
    // takes the entry out of m_publishers, so a loop over that list has to stop once it has called
    // this.
    void withdraw(QProcess *process)
    {
        process->terminate();
        if (!process->waitForFinished(Wait))
            process->kill();
        process->waitForFinished(1000);
        m_publishers.removeOne(process);
        process->deleteLater();
    }

    // The stage service published by somebody still running.
    bool ensureStagePublished()
    {
        // Signal 0 delivers nothing and only tests whether the process exists.
        if (m_harnessPublisher > 0 && ::kill(pid_t(m_harnessPublisher), 0) == 0)
            return true;
        for (QProcess *process : qAsConst(m_publishers)) {
            // Argument 1 is the service name, since publish passes -s, name, type, port in that
            // order. The state is checked too because publishers that have exited can remain in
            // the list.
            if (process->state() == QProcess::Running && process->arguments().value(1) == m_stage)
                return true;
        }
        return publish(m_stage, m_stagePort);
    }

    static bool daemonRunning()
    {
        int code = -1;
        run(QStringLiteral("avahi-daemon"), {QStringLiteral("-c")}, &code);
        return code == 0;
    }

    static bool daemonReady()
    {
        const QString state = run(QStringLiteral("dbus-send"),
                                  {QStringLiteral("--system"), QStringLiteral("--print-reply=literal"),
                                   QStringLiteral("--dest=org.freedesktop.Avahi"), QStringLiteral("/"),
                                   QStringLiteral("org.freedesktop.Avahi.Server.GetState")});
        // The reply is padded with whitespace, which simplified() removes so that the comparison
        // can be exact. While the daemon is unreachable the output is an error text, which does
        // not match and counts as not ready.
        return state.simplified() == QLatin1String("int32 2");
    }

    // Maps an address to the end of the veth pair that carries it. An empty result means the
    // address belongs to neither, which the tests treat as a failure.
    static QString interfaceOf(const QHostAddress &address)
    {
        if (address == QHostAddress(QStringLiteral("169.254.10.1")))
            return QStringLiteral("veth0");
        if (address == QHostAddress(QStringLiteral("169.254.10.2")))
            return QStringLiteral("veth1");
        return QString();
    }

    // Sorted, so a comparison does not depend on the order in which services were reported.
    // Duplicates are kept, so a service reported twice makes the comparison fail.
    static QStringList names(const QSignalSpy &spy)
    {
        QStringList result;
        for (const QList<QVariant> &arguments : spy)
            result << arguments.at(0).value<QZeroConfService>().name();
        result.sort();
        return result;
    }

    static QZeroConfService last(const QSignalSpy &spy)
    {
        // An empty spy yields a default-constructed service, so a comparison on it fails instead
        // of reading past the end.
        return spy.isEmpty() ? QZeroConfService() : spy.last().at(0).value<QZeroConfService>();
    }

private slots:
    void initTestCase()
    {
        const QByteArray publishers = qgetenv("TESSARA_NETNS_PUBLISHERS");
        // Skipping in initTestCase skips all the tests, so a plain run outside the namespace
        // touches no daemon.
        if (publishers.isEmpty())
            QSKIP("needs the namespace of netns-dnssd.sh; run it through CTest (label netns)");
        // QSignalSpy stores signal arguments as QVariant, so both types must be registered before
        // the first spy is created.
        qRegisterMetaType<QZeroConfService>();
        qRegisterMetaType<QZeroConf::error_t>();

        QFile file(QString::fromLocal8Bit(publishers));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
        while (!file.atEnd()) {
            const QStringList f = QString::fromUtf8(file.readLine()).trimmed().split(QLatin1Char('\t'));
            // Each line holds four tab-separated fields, with the process id first and the service
            // name last. An id that is not a number converts to 0 and is caught by the check
            // below.
            if (f.size() == 4 && f.at(3) == m_stage)
                m_harnessPublisher = f.at(0).toLongLong();
        }
        QVERIFY2(m_harnessPublisher > 0, "the harness did not publish the stage service");
    }

    void cleanupTestCase()
    {
        for (QProcess *process : qAsConst(m_publishers))
            withdraw(process);
    }

    void findsThePublishedService()
    {
        QVERIFY(ensureStagePublished());
        QZeroConf zeroConf;
        QSignalSpy added(&zeroConf, &QZeroConf::serviceAdded);
        QSignalSpy updated(&zeroConf, &QZeroConf::serviceUpdated);
        QSignalSpy removed(&zeroConf, &QZeroConf::serviceRemoved);
        zeroConf.startBrowser(m_type, QAbstractSocket::IPv4Protocol);
        QVERIFY(zeroConf.browserExists());

        QTRY_COMPARE_WITH_TIMEOUT(added.count(), 1, Wait);
        const QZeroConfService service = last(added);
        QCOMPARE(service.name(), m_stage);
        QCOMPARE(service.type(), m_type);
        QCOMPARE(service.domain(), QStringLiteral("local"));
        QCOMPARE(service.port(), m_stagePort);
        QCOMPARE(service.ip().protocol(), QAbstractSocket::IPv4Protocol);
        QVERIFY2(!interfaceOf(service.ip()).isEmpty(), qPrintable(service.ip().toString()));
        QVERIFY(!service.host().isEmpty());

        // The daemon reports the service on veth0 and on veth1: still one
        // service, reported once, keeping the address it was added with.
        QVERIFY(waitFor([&] { return interfacesResolving(m_stagePort).size() == 2; }));
        // What the daemon tells our browser arrives from another process:
        // nothing here marks its last report, so its reports are given time.
        QTest::qWait(1500);
        QCOMPARE(added.count(), 1);
        QCOMPARE(updated.count(), 0);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(zeroConf.services().size(), 1);
        QCOMPARE(zeroConf.services().at(0), service);
        QCOMPARE(zeroConf.nextAttemptInMs(), -1);
    }

    void withdrawnServiceIsRemovedAndComesBack()
    {
        QVERIFY(ensureStagePublished());
        QZeroConf zeroConf;
        QSignalSpy added(&zeroConf, &QZeroConf::serviceAdded);
        QSignalSpy removed(&zeroConf, &QZeroConf::serviceRemoved);
        zeroConf.startBrowser(m_type, QAbstractSocket::IPv4Protocol);
        QTRY_COMPARE_WITH_TIMEOUT(added.count(), 1, Wait);
        // Both interfaces must have the service before it is withdrawn; otherwise the single
        // removal expected below would not show that two losses are merged into one.
        QVERIFY(waitFor([&] { return interfacesResolving(m_stagePort).size() == 2; }));

        // Withdraw whoever publishes it now.
        if (m_harnessPublisher > 0 && ::kill(pid_t(m_harnessPublisher), 0) == 0) {
            QCOMPARE(::kill(pid_t(m_harnessPublisher), SIGTERM), 0);
            // Cleared so that ensureStagePublished no longer probes this id, which the system may
            // give to another process. From here on the stage service comes from m_publishers.
            m_harnessPublisher = 0;
        } else {
            for (QProcess *process : qAsConst(m_publishers)) {
                if (process->arguments().value(1) == m_stage) {
                    withdraw(process);
                    break;
                }
            }
        }
        // Gone from both interfaces: removed, once.
        QTRY_COMPARE_WITH_TIMEOUT(removed.count(), 1, Wait);
        QCOMPARE(last(removed).name(), m_stage);
        QVERIFY(zeroConf.services().isEmpty());

        QVERIFY(publish(m_stage, m_stagePort));
        QTRY_COMPARE_WITH_TIMEOUT(added.count(), 2, Wait);
        QCOMPARE(last(added).name(), m_stage);
        QCOMPARE(last(added).port(), m_stagePort);
        // Coming back is a new addition, not an update, and must not cause a further removal.
        QCOMPARE(removed.count(), 1);
        QCOMPARE(zeroConf.services().size(), 1);
    }

    void interfaceLosingItMovesTheServiceToTheOther()
    {
        QVERIFY(ensureStagePublished());
        QZeroConf zeroConf;
        QSignalSpy added(&zeroConf, &QZeroConf::serviceAdded);
        QSignalSpy updated(&zeroConf, &QZeroConf::serviceUpdated);
        QSignalSpy removed(&zeroConf, &QZeroConf::serviceRemoved);
        zeroConf.startBrowser(m_type, QAbstractSocket::IPv4Protocol);
        QTRY_COMPARE_WITH_TIMEOUT(added.count(), 1, Wait);
        QVERIFY(waitFor([&] { return interfacesResolving(m_stagePort).size() == 2; }));
        QTest::qWait(1000); // our own browser has both instances by now (the daemon's reports, as above)

        const QHostAddress before = last(added).ip();
        const QString iface = interfaceOf(before);
        QVERIFY(!iface.isEmpty());
        const QString cidr = before.toString() + QStringLiteral("/16");
        int code = -1;
        const QString output = run(QStringLiteral("ip"), {QStringLiteral("addr"), QStringLiteral("del"), cidr,
                                                          QStringLiteral("dev"), iface}, &code);
        QVERIFY2(code == 0, qPrintable(output));
        // A failing check returns from the test at once. The guard puts the address back in that
        // case, so the following tests still find both interfaces.
        auto restore = qScopeGuard([&] {
            run(QStringLiteral("ip"), {QStringLiteral("addr"), QStringLiteral("add"), cidr, QStringLiteral("dev"), iface});
        });

        // Still there on the other interface: an update, no removal.
        QTRY_VERIFY_WITH_TIMEOUT(!updated.isEmpty(), Wait);
        QVERIFY(last(updated).ip() != before);
        QVERIFY(!interfaceOf(last(updated).ip()).isEmpty());
        QCOMPARE(last(updated).port(), m_stagePort);
        QCOMPARE(removed.count(), 0);

        // Dismissed before the address is added by hand, because a second add of the same address
        // would fail. The explicit call is there to have its exit code checked, which the guard
        // does not do.
        restore.dismiss();
        const QString readded = run(QStringLiteral("ip"), {QStringLiteral("addr"), QStringLiteral("add"), cidr,
                                                           QStringLiteral("dev"), iface}, &code);
        QVERIFY2(code == 0, qPrintable(readded));
        QVERIFY(waitFor([&] { return interfacesResolving(m_stagePort).size() == 2; }));
        QTest::qWait(1000); // the daemon's reports, as above
        QCOMPARE(removed.count(), 0);
        // The interface that regained its address reports the service again, yet to the browser it
        // is still the service it already has.
        QCOMPARE(added.count(), 1);
        QCOMPARE(zeroConf.services().size(), 1);
    }

    void stopReportsEveryServiceAtOnce()
    {
        QVERIFY(ensureStagePublished());
        const QString booth = QStringLiteral("Hollins•Booth");
        QVERIFY(publish(booth, 50002));
        QZeroConf zeroConf;
        QSignalSpy added(&zeroConf, &QZeroConf::serviceAdded);
        QSignalSpy removed(&zeroConf, &QZeroConf::serviceRemoved);
        zeroConf.startBrowser(m_type, QAbstractSocket::IPv4Protocol);
        QTRY_COMPARE_WITH_TIMEOUT(added.count(), 2, Wait);
        QCOMPARE(names(added), (QStringList{booth, m_stage}));

        zeroConf.stopBrowser();
        // Before the event loop runs again.
        QCOMPARE(removed.count(), 2);
        QCOMPARE(names(removed), (QStringList{booth, m_stage}));
        QVERIFY(!zeroConf.browserExists());
        QVERIFY(zeroConf.services().isEmpty());
        QTest::qWait(1500); // a late report of the daemon, had the browser kept listening (as above)
        QCOMPARE(added.count(), 2);
        QCOMPARE(removed.count(), 2);

        // The same object browses again.
        zeroConf.startBrowser(m_type, QAbstractSocket::IPv4Protocol);
        // The spies carry on counting from the first round: two additions before the stop and two
        // after it make 4, and likewise for the removals.
        QTRY_COMPARE_WITH_TIMEOUT(added.count(), 4, Wait);
        zeroConf.stopBrowser();
        QCOMPARE(removed.count(), 4);

        for (QProcess *process : qAsConst(m_publishers)) {
            if (process->arguments().value(1) == booth) {
                withdraw(process);
                break;
            }
        }
        // Gone from the daemon before the next test browses.
        QVERIFY(waitFor([&] { return interfacesResolving(50002).isEmpty(); }));
    }

    // The daemon goes away and comes back. One browser is left to rebuild
    // itself; the other is replaced on every error, the way its owner in
    // the program does it (stop, delete, new, start).
    void survivesADaemonRestart()
    {
        QVERIFY(ensureStagePublished());
        const QByteArray conf = qgetenv("TESSARA_NETNS_AVAHI_CONF");
        QVERIFY(!conf.isEmpty());

        QZeroConf kept;
        QSignalSpy keptErrors(&kept, &QZeroConf::error);
        kept.startBrowser(m_type, QAbstractSocket::IPv4Protocol);

        int replacements = 0;
        QStringList replacedFound; // services found by the current replacement
        QPointer<QZeroConf> replaced;
        // A std::function held by reference, so that the error handler created inside it can call
        // it again to build the next replacement.
        std::function<void()> make = [&] {
            replaced = new QZeroConf;
            replacedFound.clear();
            // The browser is also the context object, so its connections end with it and a deleted
            // replacement can no longer change replacedFound.
            connect(replaced.data(), &QZeroConf::serviceAdded, replaced.data(),
                    [&](const QZeroConfService &service) { replacedFound << service.name(); });
            connect(replaced.data(), &QZeroConf::serviceRemoved, replaced.data(),
                    [&](const QZeroConfService &service) { replacedFound.removeAll(service.name()); });
            connect(replaced.data(), &QZeroConf::error, replaced.data(), [&] {
                ++replacements;
                replaced->stopBrowser();
                delete replaced.data();
                make();
            });
            replaced->startBrowser(m_type, QAbstractSocket::IPv4Protocol);
        };
        make();
        // Declared after the variables the handlers capture by reference, so the browser is
        // deleted while they still exist. The QPointer is null if the browser is already gone, and
        // deleting null does nothing.
        auto cleanup = qScopeGuard([&] { delete replaced.data(); });

        QTRY_COMPARE_WITH_TIMEOUT(kept.services().size(), 1, Wait);
        QTRY_COMPARE_WITH_TIMEOUT(replacedFound, QStringList{m_stage}, Wait);

        // Each call absorbs one matching warning, and the test fails if an expected one never
        // comes. Two are registered because both browsers, the kept one and the current
        // replacement, lose the daemon.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^QZeroConf: browsing for _carillo._tcp failed"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^QZeroConf: browsing for _carillo._tcp failed"));
        run(QStringLiteral("avahi-daemon"), {QStringLiteral("-k")});
        QVERIFY(waitFor([] { return !daemonRunning(); }));
        QTRY_VERIFY_WITH_TIMEOUT(keptErrors.count() >= 1 && replacements >= 1, Wait);
        QCOMPARE(keptErrors.at(0).at(0).value<QZeroConf::error_t>(), QZeroConf::browserFailed);
        // After the error the kept browser must still exist, as nobody restarts it: startBrowser
        // is called on it only once in this test.
        QVERIFY(kept.browserExists());
        QVERIFY(replacedFound.isEmpty());

        int code = -1;
        // With -D the daemon detaches and the command returns, so run gets an exit code instead of
        // waiting out its limit.
        const QString output = run(QStringLiteral("avahi-daemon"),
                                   {QStringLiteral("-f"), QString::fromLocal8Bit(conf), QStringLiteral("--no-drop-root"),
                                    QStringLiteral("--no-chroot"), QStringLiteral("--no-rlimits"), QStringLiteral("-D")},
                                   &code);
        QVERIFY2(code == 0, qPrintable(output));
        // The command returning does not mean that the daemon answers requests yet, so publishing
        // waits until it reports the expected state.
        QVERIFY(waitFor(&NetnsZeroConf::daemonReady));
        // Its publisher went down with the daemon.
        m_harnessPublisher = 0;
        // QProcess learns of an exit only when it handles it. Without this wait a dead publisher
        // could still show as Running, and ensureStagePublished would publish nothing.
        for (QProcess *process : m_publishers)
            process->waitForFinished(Wait);
        QVERIFY(ensureStagePublished());

        // Both browse again and know the service.
        QTRY_COMPARE_WITH_TIMEOUT(replacedFound, QStringList{m_stage}, Wait);
        QTRY_COMPARE_WITH_TIMEOUT(kept.services().size(), 1, Wait);
        QCOMPARE(kept.services().at(0).name(), m_stage);
        QCOMPARE(kept.services().at(0).port(), m_stagePort);
        QCOMPARE(kept.nextAttemptInMs(), -1);
        QVERIFY(replaced->browserExists());
        QCOMPARE(replaced->nextAttemptInMs(), -1);
    }
};

// Sets up an application without a GUI, which gives the tests the event loop they wait on and
// needs no display.
QTEST_GUILESS_MAIN(NetnsZeroConf)
#include "netns_zeroconf.moc"
