// Run by tst_qmlwarninggate, never alone: a QtTest program that loads QML in
// an engine of its own. Two of its test functions load a document with a
// ReferenceError or one writing a console warning and check nothing else, so
// the program must fail through the warning gate alone, naming them.

#include "QmlTestSupport.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QScopedPointer>
#include <QtTest>

class GateQmlTest : public QObject
{
    Q_OBJECT

private:
    QQmlEngine m_engine;

    QObject* load(const QByteArray& document, const char* name)
    {
        QQmlComponent component(&m_engine);
        component.setData(document, QUrl(QStringLiteral("qrc:/tests/%1.qml").arg(QLatin1String(name))));
        return component.create();
    }

private slots:
    void initTestCase() { QmlTestSupport::prepareEngine(&m_engine); }

    void cleanDocument()
    {
        QScopedPointer<QObject> item(load("import QtQuick 2.15\nItem { width: 10 }\n", "Clean"));
        QVERIFY(item);
        QCOMPARE(item->property("width").toInt(), 10);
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

TESSARA_QML_TEST_MAIN(GateQmlTest)
#include "gate_qmltest.moc"
