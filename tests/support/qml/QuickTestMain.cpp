#include "QuickTestMain.h"

#include <QMetaObject>
#include <QQmlEngine>

namespace {

bool hasSlot(QObject* object, const char* signature)
{
    return object && object->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature)) >= 0;
}

} // namespace

void QuickTestGateSetup::applicationAvailable()
{
    QmlTestSupport::keepWindowsFocused();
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
