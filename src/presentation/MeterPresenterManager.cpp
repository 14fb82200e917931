#include "MeterPresenterManager.h"

#include <QElapsedTimer>
#include <QQmlEngine>
#include <QTimer>

#include <cmath>

#include "Device.h"
#include "MeterPresenter.h"

namespace {

qint64 monotonicMs()
{
    static QElapsedTimer origin = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return origin.elapsed();
}

} // namespace

MeterPresenterManager* MeterPresenterManager::singleton()
{
    static MeterPresenterManager* const instance = new MeterPresenterManager;
    return instance;
}

MeterPresenterManager::MeterPresenterManager(QObject* parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
    , m_clock(monotonicMs)
{
    m_lastTick = m_clock();
    m_timer->setInterval(tickIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &MeterPresenterManager::update);
}

void MeterPresenterManager::wake()
{
    if (m_timer->isActive())
        return;
    // The time at rest is no interval of the ballistics.
    m_lastTick = m_clock();
    m_timer->start();
}

void MeterPresenterManager::setClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : Clock(monotonicMs);
    m_lastTick = m_clock();
}

void MeterPresenterManager::clearMeterPresenters()
{
    qDeleteAll(m_presenters);
    m_presenters.clear();
    ++m_generation;
    emit presentersCleared();
}

MeterPresenter* MeterPresenterManager::presenterForParameter(MeterParameter* parameter)
{
    MeterPresenter*& presenter = m_presenters[parameter];
    if (!presenter) {
        presenter = new MeterPresenter(this, parameter);
        // Handed to the meter views, but deleted only here.
        QQmlEngine::setObjectOwnership(presenter, QQmlEngine::CppOwnership);
        connect(presenter, &MeterPresenter::readingMoved, this, &MeterPresenterManager::wake);
        // It starts from silence: a reading already there is a rise to show.
        wake();
    }
    return presenter;
}

void MeterPresenterManager::update()
{
    const qint64 now = m_clock();
    // A clock that steps back (an injected one) must not make the meters
    // rise or the holds grow: such an interval counts as none.
    const float dt = float(qMax<qint64>(0, now - m_lastTick));
    m_lastTick = now;
    if (m_presenters.isEmpty()) {
        m_timer->stop();
        return;
    }

    // The gap between a falling level and its reading shrinks a hundredfold
    // every 3 s.
    const float x = std::pow(10.0f, -2.0f * dt / 3000.0f);
    const MeterPresenter::HoldTimes holds = MeterPresenter::holdTimesFromSettings();
    // A view may ask for a new presenter while reacting to a change: the tick
    // runs over the table as it was when it began.
    const QHash<MeterParameter*, MeterPresenter*> presenters = m_presenters;
    bool moving = false;
    for (MeterPresenter* presenter : presenters) {
        if (presenter && presenter->update(1.0f - x, x, dt, holds))
            moving = true;
    }
    if (!moving)
        m_timer->stop();
}

void MeterPresenterManager::resetMeterPresenters()
{
    if (m_currentDevice && m_currentDevice->isOnline())
        return;
    const QHash<MeterParameter*, MeterPresenter*> presenters = m_presenters;
    for (MeterPresenter* presenter : presenters) {
        if (presenter)
            presenter->reset();
    }
}

void MeterPresenterManager::setCurrentDevice(Device* device)
{
    m_currentDevice = device;
    clearMeterPresenters();
}
