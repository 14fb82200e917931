#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One running copy of the program per user library. Two copies writing one
// library each write the show list from their own, so a show made in one is
// lost at the other's next write.
//
// The copy that starts first takes two locks (flock(), which the system
// releases however the process ends, so a copy that crashed leaves no lock
// behind: the files stay, free): one on a file in the library folder, which
// copies run by other users on the same folder see too, and one on a file
// named after the library folder in the user's runtime folder, which it can
// take when the library's own file cannot be opened (left by a run under
// sudo, or a folder that cannot be written). It listens on a local socket
// named after the library folder, in the same runtime folder. A later start
// on the same library finds a lock taken, asks the running copy to bring
// its window to the front and ends before it reads or writes anything of
// the library. A copy stops listening as its quit begins, so a later start
// that gets no answer waits for the locks to come free. Everything runs on
// the GUI thread.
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
    // The user's runtime folder: XDG_RUNTIME_DIR (made, private, when it is
    // named and missing), else a private folder of this user in the
    // temporary folder. Empty when neither can be had.
    static QString runtimeFolder();
    // The local socket for libraryFolder, the same for every copy that names
    // the same folder.
    static QString socketPath(const QString& libraryFolder);
    // The lock beside it in the runtime folder.
    static QString runtimeLockPath(const QString& libraryFolder);

    // Takes the library's locks and listens for later starts. False only
    // when another running copy holds one of them. A lock file that cannot
    // be opened is no lock; the copy runs, with a warning when it took
    // neither.
    bool claim();
    bool holdsLock() const { return m_lockFd >= 0 || m_runtimeLockFd >= 0; }
    // Tries claim() until it succeeds or boundMs have passed: a copy that
    // is quitting holds its locks to its end.
    bool claimWithin(int boundMs);

    // Later starts are no longer brought forward: the quit has begun.
    void stopListening();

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
    int m_runtimeLockFd = -1;
    QLocalServer* m_server = nullptr;
};
