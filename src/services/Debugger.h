#pragma once

#include <QMutex>
#include <QObject>
#include <QString>

// The in-app log shown by the debug view: the newest lines appended by the
// program, at most 1024 of them. Appends come from the GUI thread and from the
// communications thread; the text itself is changed only on the object's
// (GUI) thread, so logChanged always reaches QML there.
class Debugger : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString log READ getLog WRITE setLog NOTIFY logChanged)

public:
    static constexpr int maxLines = 1024;

    // The one log of the process, created on first use and kept on the
    // application's thread whichever thread asks first.
    static Debugger* singleton();

    // Appends text and a line feed, drops the oldest line once the log holds
    // more than maxLines line feeds, emits logChanged. From another thread
    // the append is posted to the object's thread; appends from one thread
    // keep their order.
    Debugger& operator<<(const QString& text);

    QString getLog() const;
    // Replaces the whole text without logChanged (the debug view clears the
    // log by writing "").
    void setLog(const QString& text);

    explicit Debugger(QObject* parent = nullptr);

signals:
    void logChanged();

private:
    void appendNow(const QString& text);
    void setLogNow(const QString& text);

    mutable QMutex m_lock; // guards m_log and m_lineFeeds for readers on other threads
    QString m_log;
    int m_lineFeeds = 0;
};
