#pragma once

#include <QObject>

// The debug view's switch of the log server.
class ZavuduzezuStarter : public QObject
{
    Q_OBJECT

public:
    explicit ZavuduzezuStarter(QObject* parent = nullptr);

public slots:
    // Installs the log server's message handler in place of the current one
    // and logs "Starting..." (the first message the server forwards).
    void start();
    // Restores Qt's default message handler; the server and its client stay.
    void stop();
};
