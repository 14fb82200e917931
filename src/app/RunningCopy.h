#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One running copy of the program per user library. Two copies writing one
// library each write the show list from their own, so a show made in one is
// lost at the other's next write.
//
// A library is named by what it is, not by the path a start took to it: a
// symlink, a bind mount, another runtime folder or another user's start
// meets the same locks. The copy that starts first takes them (flock(),
// which the system releases however the process ends, so a copy that
// crashed leaves no lock behind):
// - the library folder itself, opened read-only, which works on a folder
//   that cannot be written and is the same folder by any path;
// - a file in the library folder (older copies look there only);
// - a file in the user's runtime folder named after the folder's device and
//   inode, for a folder that cannot be locked.
// While it serves later starts it also holds a shared byte lock on the
// folder (an open-file-description lock, apart from the flock), released
// as its quit begins: a later start that cannot reach it tells a copy that
// runs elsewhere (another session's runtime folder, another user) from one
// that is quitting. It listens on a local socket in its runtime folder,
// named after the same device and inode. A later start that finds the
// library held asks that copy to bring its window to the front and ends
// before it reads or writes anything of the library. Everything runs on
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

    // The library of this user, fixed for the run: the real path of the
    // application's data folder (its name is set on the application first),
    // the folder the locks hold and every later read and write goes to.
    static QString userLibraryFolder();
    // The user's runtime folder: XDG_RUNTIME_DIR (made, private, when it is
    // named and missing), else a private folder of this user in the
    // temporary folder. Empty when neither can be had.
    static QString runtimeFolder();

    // Takes the library's locks and listens for later starts. False only
    // when another running copy holds one of them. A lock that cannot be
    // had is no lock; the copy runs, with a warning when it took none.
    [[nodiscard]] bool claim();
    bool holdsLock() const { return m_folderFd >= 0 || m_lockFd >= 0 || m_runtimeLockFd >= 0; }

    // Later starts are no longer brought forward: the quit has begun.
    void stopListening();

    // What the copy that holds the library answered a request to come to
    // the front: it did; it was reached and said nothing (it hangs, or is
    // busy); no copy listens for this library in this start's runtime folder.
    enum class Answer { Forward, Silent, Unreachable };
    [[nodiscard]] Answer askToComeForward(int boundMs) const;

    // Whether the copy that holds the library still serves later starts,
    // seen on the folder itself: true until its quit begins.
    [[nodiscard]] bool holderServes() const;

    // What a start that found the library held comes to.
    enum class Follow {
        Claimed,        // the holder ended: this start goes on
        BroughtForward, // the holder came to the front: this start ends
        HeldElsewhere,  // the holder serves, out of this start's reach
        NoAnswer,       // the holder neither answered nor ended in time
    };
    // After claim() failed: asks the holder to come forward, and while it
    // does not, waits for it to end or to answer. Bounded by endBoundMs in
    // all (each request by askBoundMs), but for a holder that does not
    // serve (an older copy) which is asked once more at the end.
    [[nodiscard]] Follow follow(int askBoundMs, int endBoundMs);

signals:
    // A later start asked this copy to bring its window to the front.
    void comeForwardAsked();

private:
    void listen();
    void serveNext();
    QString socketPath() const;
    QString runtimeLockPath() const;

    QString m_folder;
    int m_folderFd = -1;
    int m_lockFd = -1;
    int m_runtimeLockFd = -1;
    bool m_serving = false;
    QLocalServer* m_server = nullptr;
};
