// The QML warning gate proved on programs that must fail: each loads a
// document with a ReferenceError in one test function whose own checks pass.
// Run as a child, each program has to fail through the gate alone, and the
// gate has to name that function beside the warning, not a clean one.

#include "TestTimeout.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

class TestQmlWarningGate : public QObject
{
    Q_OBJECT

private slots:
    void failsNamingTheFunction_data();
    void failsNamingTheFunction();
};

void TestQmlWarningGate::failsNamingTheFunction_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QString>("clean");
    QTest::newRow("QtTest program with an engine of its own")
        << QStringLiteral(GATE_QMLTEST_PROGRAM) << QStringLiteral("documentWithAReferenceError")
        << QStringLiteral("cleanDocument");
    // A Qt Quick test's functions go by their test case's name.
    QTest::newRow("Qt Quick test") << QStringLiteral(GATE_QUICKTEST_PROGRAM)
                                   << QStringLiteral("ReferenceError::test_referenceError")
                                   << QStringLiteral("ReferenceError::test_cleanItem");
    QTest::newRow("program's start-up") << QStringLiteral(GATE_STARTUP_PROGRAM)
                                         << QStringLiteral("documentWithAReferenceError")
                                         << QStringLiteral("windowOpens");
}

void TestQmlWarningGate::failsNamingTheFunction()
{
    QFETCH(QString, program);
    QFETCH(QString, failing);
    QFETCH(QString, clean);

    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(program, QStringList());
    QVERIFY2(child.waitForStarted(TestTimeout::bound()), qPrintable(child.errorString()));
    QVERIFY(child.waitForFinished(4 * TestTimeout::bound()));
    const QString output = QString::fromLocal8Bit(child.readAll());
    const QByteArray shown = output.toLocal8Bit();

    // Failed, not crashed, and by the gate: the function's own checks passed.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 1, shown.constData());
    QVERIFY2(QRegularExpression(QStringLiteral("^PASS +: \\S+::%1\\(\\)$").arg(failing),
                                QRegularExpression::MultilineOption)
                 .match(output)
                 .hasMatch(),
             shown.constData());
    QVERIFY2(output.contains(QLatin1String("every QML warning fails the test")), shown.constData());

    // The warning's line names the function that caused it, and only that one.
    const QRegularExpression blamed(
        QStringLiteral("ReferenceError: undefinedName is not defined \\(in %1\\)$").arg(failing),
        QRegularExpression::MultilineOption);
    QVERIFY2(blamed.match(output).hasMatch(), shown.constData());
    QVERIFY2(!output.contains(QStringLiteral("(in %1)").arg(clean)), shown.constData());
}

QTEST_GUILESS_MAIN(TestQmlWarningGate)
#include "tst_qmlwarninggate.moc"
