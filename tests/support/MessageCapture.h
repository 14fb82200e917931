#pragma once

#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects every Qt message (qDebug, qWarning, ...) from any thread while it
// lives, instead of printing it; the previous handler is restored on
// destruction. One at a time.
class MessageCapture
{
public:
    MessageCapture();
    ~MessageCapture();

    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

    // Every message text so far, in order; of one type only with the filter.
    QStringList messages() const;
    QStringList messages(QtMsgType type) const;
    // True when any message so far contains text.
    bool contains(const QString &text) const;
    void clear();

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &text);

    mutable QMutex m_lock;
    QList<QPair<QtMsgType, QString>> m_messages;
    QtMessageHandler m_previous = nullptr;
};
