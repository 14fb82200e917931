/*
 * Runs the test's setup object behind the warning gate. Qt Quick Test calls the slots by name: the
 * application first, then each engine, and cleanup at the end. The message hook goes in when an
 * engine arrives and again as test functions start, because QtTest puts its own handler in
 * between.
 */
#include "QuickTestMain.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

bool hasSlot(QObject* object, const char* signature)
{
    // The meta-object stores signatures in normalized form, so the lookup needs the same spelling.
    // A missing slot or a setup object already gone gives false, and the callers then skip
    // invokeMethod.
    return object && object->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature)) >= 0;
}

} // namespace

void QuickTestGateSetup::applicationAvailable()
{
    QmlTestSupport::keepWindowsFocused();
    // On the application object the filter sees events of every window, also those created later.
    QCoreApplication::instance()->installEventFilter(this);
    if (hasSlot(m_testSetup, "applicationAvailable()"))
        QMetaObject::invokeMethod(m_testSetup, "applicationAvailable", Qt::DirectConnection);
}

void QuickTestGateSetup::qmlEngineAvailable(QQmlEngine* engine)
{
    QmlWarningGate::instance().installMessageHook();
    // The test's own context objects first: the theme may use them.
    if (hasSlot(m_testSetup, "qmlEngineAvailable(QQmlEngine*)"))
        QMetaObject::invokeMethod(m_testSetup, "qmlEngineAvailable", Qt::DirectConnection,
                                  Q_ARG(QQmlEngine*, engine));
    QmlTestSupport::prepareEngine(engine);
}

void QuickTestGateSetup::cleanupTestCase()
{
    if (hasSlot(m_testSetup, "cleanupTestCase()"))
        QMetaObject::invokeMethod(m_testSetup, "cleanupTestCase", Qt::DirectConnection);
}

bool QuickTestGateSetup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Expose)
        return false;
    auto* window = qobject_cast<QQuickWindow*>(watched);
    if (!window)
        return false;
    // A test case's results (QtQuickTest's TestResult) name the function
    // before it runs, after QtTest's handler went in.
    for (QQuickItem* root : window->contentItem()->childItems()) {
        // findChildren leaves out the item it starts from, so the root is added by hand.
        QList<QObject*> objects = root->findChildren<QObject*>();
        objects.prepend(root);
        // Expose can come many times for one window; UniqueConnection keeps a single connection
        // per result object.
        for (QObject* object : qAsConst(objects)) {
            if (object->inherits("QuickTestResult"))
                connect(object, SIGNAL(functionNameChanged()), this, SLOT(testFunctionStarts()),
                        Qt::UniqueConnection);
        }
    }
    return false;
}

void QuickTestGateSetup::testFunctionStarts()
{
    QmlWarningGate::instance().installMessageHook();
}
