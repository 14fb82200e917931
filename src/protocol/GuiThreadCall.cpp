#include "GuiThreadCall.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QThread>

namespace {
QAtomicInt quittingFlag(0);

Qt::ConnectionType connectionFor(const QObject* target)
{
    return target->thread() == QThread::currentThread() ? Qt::DirectConnection
                                                         : Qt::BlockingQueuedConnection;
}
} // namespace

bool GuiThreadCall::invoke(QObject* target, const char* method, QGenericArgument a0, QGenericArgument a1,
                           QGenericArgument a2, QGenericArgument a3)
{
    if (!target || isQuitting())
        return false;
    const bool ok = QMetaObject::invokeMethod(target, method, connectionFor(target), a0, a1, a2, a3);
    if (!ok)
        qWarning("Could not invoke %s on %s", method, target->metaObject()->className());
    return ok;
}

bool GuiThreadCall::invokeWithResult(QObject* target, const char* method, QGenericReturnArgument result,
                                     QGenericArgument a0, QGenericArgument a1, QGenericArgument a2,
                                     QGenericArgument a3)
{
    if (!target || isQuitting())
        return false;
    const bool ok = QMetaObject::invokeMethod(target, method, connectionFor(target), result, a0, a1, a2, a3);
    if (!ok)
        qWarning("Could not invoke %s on %s", method, target->metaObject()->className());
    return ok;
}

bool GuiThreadCall::run(QObject* context, const std::function<void()>& call)
{
    if (!context || isQuitting())
        return false;
    if (context->thread() == QThread::currentThread()) {
        call();
        return true;
    }
    return QMetaObject::invokeMethod(context, call, Qt::BlockingQueuedConnection);
}

void GuiThreadCall::setQuitting(bool quitting)
{
    quittingFlag.storeRelease(quitting ? 1 : 0);
}

bool GuiThreadCall::isQuitting()
{
    return quittingFlag.loadAcquire() != 0 || QCoreApplication::closingDown();
}
