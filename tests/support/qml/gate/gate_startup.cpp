// Run by tst_qmlwarninggate, never alone: the program's own start-up under
// the GUI tests' harness; two test functions load a document with a
// ReferenceError or one writing a console warning into the program's engine
// and check nothing else.

#include "StartupHarness.h"

#include <QQmlComponent>
#include <QScopedPointer>

class GateStartup : public QObject
{
    Q_OBJECT

public:
    explicit GateStartup(StartupHarness* harness)
        : m_harness(harness)
    {
    }

private:
    StartupHarness* m_harness;

    QObject* load(const QByteArray& document, const char* name)
    {
        QQmlComponent component(m_harness->engine());
        component.setData(document, QUrl(QStringLiteral("qrc:/tests/%1.qml").arg(QLatin1String(name))));
        return component.create();
    }

private slots:
    // As every GUI test, the first waits for the window: the gate's message
    // hook goes in front of QtTest's at the first turn of the event loop.
    void windowOpens()
    {
        QVERIFY(m_harness->window());
        QVERIFY(QTest::qWaitForWindowExposed(m_harness->window()));
    }

    void documentWithAReferenceError()
    {
        QScopedPointer<QObject> item(load("import QtQuick 2.15\nItem { width: undefinedName }\n", "Broken"));
        QVERIFY(item);
    }

    void documentWritingAConsoleWarning()
    {
        QScopedPointer<QObject> item(load("import QtQuick 2.15\n"
                                          "Item { Component.onCompleted: console.warn(\"a console warning\") }\n",
                                          "Warning"));
        QVERIFY(item);
    }
};

STARTUP_TEST_MAIN(GateStartup)
#include "gate_startup.moc"
