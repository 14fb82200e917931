/*
 * Routes Qt's process-wide message handler into the one live object: the static handler finds it
 * through a file-level pointer and appends under its mutex, which the readers take too.
 */
#include "MessageCapture.h"

#include <QMutexLocker>

namespace {
MessageCapture *g_active = nullptr;
}

MessageCapture::MessageCapture()
{
    // Set before the handler goes in, so that the first message already finds its object; the
    // handler drops text while this is null.
    g_active = this;
    m_previous = qInstallMessageHandler(&MessageCapture::handler);
}

MessageCapture::~MessageCapture()
{
    // The handler is swapped back first, so later messages reach the previous one.
    qInstallMessageHandler(m_previous);
    g_active = nullptr;
}

void MessageCapture::handler(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (MessageCapture *self = g_active) {
        QMutexLocker lock(&self->m_lock);
        self->m_messages.append({type, text});
    }
}

QStringList MessageCapture::messages() const
{
    QMutexLocker lock(&m_lock);
    QStringList result;
    for (const auto &m : m_messages)
        result.append(m.second);
    return result;
}

QStringList MessageCapture::messages(QtMsgType type) const
{
    QMutexLocker lock(&m_lock);
    QStringList result;
    for (const auto &m : m_messages)
        if (m.first == type)
            result.append(m.second);
    return result;
}

bool MessageCapture::contains(const QString &text) const
{
    QMutexLocker lock(&m_lock);
    for (const auto &m : m_messages)
        if (m.second.contains(text))
            return true;
    return false;
}

void MessageCapture::clear()
{
    QMutexLocker lock(&m_lock);
    m_messages.clear();
}
