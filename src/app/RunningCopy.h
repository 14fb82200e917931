#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One running copy of the program per user library. Two copies writing one
// library each write the show list from their own, so a show made in one is
// lost at the other's next write.
//
// The copy that starts first takes a lock on a file in the library folder
// (flock(), which the system releases however the process ends, so a copy
// that crashed leaves no lock behind: the file stays, free) and listens on
// a local socket named after the library folder, in the user's runtime
// folder. A later start on the same library finds the lock taken, asks the
// running copy to bring its window to the front and ends before it reads or
// writes anything of the library. Everything runs on the GUI thread.
class RunningCopy : public QObject
{
    Q_OBJECT

public:
    // The lock file's name in the library folder.
    static const char* const lockFileName; // ".running-copy.lock"
    // What a second start sends, and what the running copy answers.
    static const char* const comeForwardRequest; // "come-forward\n"
    static const char* const comeForwardAnswer;  // "forward\n"

    explicit RunningCopy(const QString& libraryFolder, QObject* parent = nullptr);
    ~RunningCopy() override;

    // The library of this user: the application's data folder (its name is
    // set on the application first).
    static QString userLibraryFolder();
    // The local socket for libraryFolder, the same for every copy that names
    // the same folder.
    static QString socketPath(const QString& libraryFolder);

    // Takes the library's lock and listens for later starts. False only
    // when another running copy holds the lock. A library folder that cannot
    // be made or written gives no lock (nothing can be written there either):
    // the copy runs, with a warning.
    bool claim();
    bool holdsLock() const { return m_lockFd >= 0; }

    // Asks the copy that holds the lock to bring its window to the front,
    // waiting at most boundMs for each step. True when it answered.
    bool askToComeForward(int boundMs) const;

signals:
    // A later start asked this copy to bring its window to the front.
    void comeForwardAsked();

private:
    void listen();
    void serveNext();

    QString m_folder;
    int m_lockFd = -1;
    QLocalServer* m_server = nullptr;
};
