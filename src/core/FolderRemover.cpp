#include "FolderRemover.h"
#include "LogCategories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include <cerrno>
#include <cstring>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Set once, when the process ends; nftw's callback has no context.
std::atomic<bool> g_stopping { false };

int removeEntry(const char* path, const struct stat*, int kind, struct FTW*)
{
    if (g_stopping.load())
        return 1;
    // Post-order walk without following links: a folder is empty by the
    // time it is reached; a link is removed as itself.
    const int result = kind == FTW_DP ? ::rmdir(path) : ::unlink(path);
    if (result != 0 && errno != ENOENT)
        qCWarning(lcCore, "Could not remove %s: %s", path, std::strerror(errno));
    return 0;
}

// The worker thread and its queue. Once stopping, only POSIX calls run on the
// thread, so it may be stopped and joined as late as static destruction.
class Remover
{
public:
    ~Remover()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            g_stopping = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void add(std::string path)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (g_stopping)
                return;
            m_queue.push_back(std::move(path));
            if (!m_thread.joinable())
                m_thread = std::thread([this] { run(); });
        }
        m_wake.notify_all();
    }

    bool waitUntilIdle(int timeoutMs)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const auto idle = [this] { return m_queue.empty() && !m_busy; };
        if (timeoutMs < 0) {
            m_idle.wait(lock, idle);
            return true;
        }
        return m_idle.wait_for(lock, std::chrono::milliseconds(timeoutMs), idle);
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return g_stopping || !m_queue.empty(); });
            if (g_stopping)
                break;
            const std::string path = m_queue.front();
            m_queue.pop_front();
            m_busy = true;
            lock.unlock();
            // A handful of open folders at a time, whatever the tree's depth.
            if (::nftw(path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS) != 0 && errno != ENOENT
                && !g_stopping)
                qCWarning(lcCore, "Could not remove %s: %s", path.c_str(), std::strerror(errno));
            lock.lock();
            m_busy = false;
            if (m_queue.empty())
                m_idle.notify_all();
        }
        m_busy = false;
        m_idle.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::string> m_queue;
    bool m_busy = false;
    std::thread m_thread;
};

Remover& remover()
{
    static Remover instance;
    return instance;
}

} // namespace

void FolderRemover::removeLater(const QString& path)
{
    if (path.isEmpty())
        return;
    remover().add(QFile::encodeName(path).toStdString());
}

void FolderRemover::removeAside(const QString& path, const QString& asideTemplate)
{
    if (!QFileInfo(path).isDir())
        return;
    QTemporaryDir aside(asideTemplate);
    if (aside.isValid() && QDir().rename(path, aside.filePath(QStringLiteral("removed")))) {
        aside.setAutoRemove(false);
        removeLater(aside.path());
        return;
    }
    QDir(path).removeRecursively();
}

bool FolderRemover::waitUntilIdle(int timeoutMs)
{
    return remover().waitUntilIdle(timeoutMs);
}
