// The QML warning gate proved on programs that must fail: each has a test
// function that loads a document with a ReferenceError and one whose document
// writes a console warning, both with checks of their own that pass. Run as a
// child, each program has to fail through the gate alone, and the gate has to
// name each of those functions beside its warning, and no clean one.

#include "TestTimeout.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

class TestQmlWarningGate : public QObject
{
    Q_OBJECT

private slots:
    void failsNamingTheFunctions_data();
    void failsNamingTheFunctions();
};

void TestQmlWarningGate::failsNamingTheFunctions_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("referenceError");
    QTest::addColumn<QString>("consoleWarning");
    QTest::addColumn<QString>("clean");
    QTest::newRow("QtTest program with an engine of its own")
        << QStringLiteral(GATE_QMLTEST_PROGRAM) << QStringLiteral("documentWithAReferenceError")
        << QStringLiteral("documentWritingAConsoleWarning") << QStringLiteral("cleanDocument");
    // A Qt Quick test's functions go by their test case's name.
    QTest::newRow("Qt Quick test") << QStringLiteral(GATE_QUICKTEST_PROGRAM)
                                   << QStringLiteral("Gate::test_referenceError")
                                   << QStringLiteral("Gate::test_consoleWarning")
                                   << QStringLiteral("Gate::test_cleanItem");
    QTest::newRow("program's start-up") << QStringLiteral(GATE_STARTUP_PROGRAM)
                                         << QStringLiteral("documentWithAReferenceError")
                                         << QStringLiteral("documentWritingAConsoleWarning")
                                         << QStringLiteral("windowOpens");
}

void TestQmlWarningGate::failsNamingTheFunctions()
{
    QFETCH(QString, program);
    QFETCH(QString, referenceError);
    QFETCH(QString, consoleWarning);
    QFETCH(QString, clean);

    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(program, QStringList());
    QVERIFY2(child.waitForStarted(TestTimeout::bound()), qPrintable(child.errorString()));
    QVERIFY(child.waitForFinished(4 * TestTimeout::bound()));
    const QString output = QString::fromLocal8Bit(child.readAll());
    const QByteArray shown = output.toLocal8Bit();
    const auto hasLine = [&output](const QString& pattern) {
        return QRegularExpression(pattern, QRegularExpression::MultilineOption).match(output).hasMatch();
    };

    // Failed, not crashed, and by the gate: the functions' own checks passed.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 1, shown.constData());
    for (const QString& function : { referenceError, consoleWarning, clean })
        QVERIFY2(hasLine(QStringLiteral("^PASS +: \\S+::%1\\(\\)$").arg(function)), shown.constData());
    QVERIFY2(output.contains(QLatin1String("2 QML warning(s); every QML warning fails the test")), shown.constData());

    // Each warning's line names the function that caused it, and no other.
    QVERIFY2(hasLine(QStringLiteral("ReferenceError: undefinedName is not defined \\(in %1\\)$").arg(referenceError)),
             shown.constData());
    QVERIFY2(hasLine(QStringLiteral("^ +a console warning \\(in %1\\)$").arg(consoleWarning)), shown.constData());
    QVERIFY2(!output.contains(QStringLiteral("(in %1)").arg(clean)), shown.constData());
}

QTEST_GUILESS_MAIN(TestQmlWarningGate)
#include "tst_qmlwarninggate.moc"
