/*
 * Holds one progress value and its text for the whole process and applies changes on the object's
 * own thread. A setter called elsewhere queues itself there and returns; run again on that thread,
 * it stores the value under the lock and then signals.
 */
#include "ProgressBarController.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>

ProgressBarController* ProgressBarController::singleton()
{
    // A function-local static is initialised once even when several threads arrive together.
    // Without an application object the controller stays on the thread that created it.
    static ProgressBarController* const instance = [] {
        auto* controller = new ProgressBarController;
        if (QCoreApplication* app = QCoreApplication::instance())
            controller->moveToThread(app->thread());
        return controller;
    }();
    return instance;
}

ProgressBarController::ProgressBarController(QObject* parent)
    : QObject(parent)
{
}

bool ProgressBarController::postIfForeignThread(std::function<void()> call)
{
    if (QThread::currentThread() == thread())
        return false;
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
    return true;
}

void ProgressBarController::post(std::function<void(ProgressBarController*)> sequence)
{
    if (!sequence)
        return;
    // Setters called inside the sequence already run on the right thread, so they act at once and
    // no other posted call slips between them.
    if (!postIfForeignThread([this, sequence] { sequence(this); }))
        sequence(this);
}

double ProgressBarController::getProgress() const
{
    QMutexLocker locker(&m_lock);
    return m_progress;
}

void ProgressBarController::setProgress(const double& value)
{
    // The queued call may run after the caller's variable is gone, so it carries a copy, not the
    // reference.
    const double copy = value;
    if (postIfForeignThread([this, copy] { setProgress(copy); }))
        return;
    {
        QMutexLocker locker(&m_lock);
        if (m_progress == copy) // false whenever either is NaN
            return;
        m_progress = copy;
    }
    // Emitted with the lock released: a directly connected slot that calls getProgress() would
    // otherwise deadlock on the non-recursive mutex.
    emit progressChanged();
}

QString ProgressBarController::getDescription() const
{
    QMutexLocker locker(&m_lock);
    return m_description;
}

void ProgressBarController::setDescription(const QString& text)
{
    if (postIfForeignThread([this, text] { setDescription(text); }))
        return;
    {
        QMutexLocker locker(&m_lock);
        if (m_description == text)
            return;
        m_description = text;
    }
    emit descriptionChanged();
}

void ProgressBarController::reset()
{
    if (postIfForeignThread([this] { reset(); }))
        return;
    bool progressWasSet = false;
    bool descriptionWasSet = false;
    {
        QMutexLocker locker(&m_lock);
        // Written as a negated equality so that NaN counts as set.
        progressWasSet = !(m_progress == 0.0);
        descriptionWasSet = !m_description.isEmpty();
        m_progress = 0.0;
        m_description.clear();
    }
    // Both members are cleared before the first signal, so its slots never see a stale
    // description.
    if (progressWasSet)
        emit progressChanged();
    if (descriptionWasSet)
        emit descriptionChanged();
}
