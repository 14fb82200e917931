// Run by tst_qmlwarninggate, never alone: the program's own start-up under
// the GUI tests' harness; one test function loads a document with a
// ReferenceError into the program's engine and checks nothing else.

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
    void windowOpens() { QVERIFY(m_harness->window()); }

    void documentWithAReferenceError()
    {
        QScopedPointer<QObject> item(load("import QtQuick 2.15\nItem { width: undefinedName }\n", "Broken"));
        QVERIFY(item);
    }
};

STARTUP_TEST_MAIN(GateStartup)
#include "gate_startup.moc"
