/*
 * Keeps a bounded text log. Writers on the object's own thread change it at once, others post the
 * change to that thread; readers on any thread copy the text under the lock.
 */
#include "Debugger.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>

Debugger::Debugger(QObject* parent)
    : QObject(parent)
{
}

Debugger* Debugger::singleton()
{
    static Debugger* const instance = [] {
        auto* debugger = new Debugger;
        // Moved while the creating thread still owns the object, since moveToThread() cannot pull
        // an object over from another thread.
        if (QCoreApplication* app = QCoreApplication::instance())
            debugger->moveToThread(app->thread());
        return debugger;
    }();
    return instance;
}

Debugger& Debugger::operator<<(const QString& text)
{
    if (QThread::currentThread() == thread())
        appendNow(text);
    else
        QMetaObject::invokeMethod(this, [this, text] { appendNow(text); }, Qt::QueuedConnection);
    return *this;
}

QString Debugger::getLog() const
{
    QMutexLocker locker(&m_lock);
    return m_log;
}

void Debugger::setLog(const QString& text)
{
    if (QThread::currentThread() == thread())
        setLogNow(text);
    else
        QMetaObject::invokeMethod(this, [this, text] { setLogNow(text); }, Qt::QueuedConnection);
}

void Debugger::appendNow(const QString& text)
{
    {
        QMutexLocker locker(&m_lock);
        m_log.append(text);
        m_log.append(QLatin1Char('\n'));
        // Line feeds inside text count too: "a\nb" adds two.
        m_lineFeeds += text.count(QLatin1Char('\n')) + 1;
        if (m_lineFeeds > maxLines) {
            // One line only, even when this append brought several.
            m_log.remove(0, m_log.indexOf(QLatin1Char('\n')) + 1);
            --m_lineFeeds;
        }
    }
    // Emitted after the lock is released, because a directly connected slot may call getLog(),
    // which takes the lock again.
    emit logChanged();
}

void Debugger::setLogNow(const QString& text)
{
    QMutexLocker locker(&m_lock);
    m_log = text;
    m_lineFeeds = text.count(QLatin1Char('\n'));
}
