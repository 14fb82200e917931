#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

#include "Device.h"

class MeterParameter;
class MeterPresenter;
class QTimer;

// The one owner of the meter presenters (QML _meterpresentermanager): one
// presenter per meter parameter, made on the first request, and one 30 ms
// timer that moves all of them by the time that really elapsed since the
// previous tick, so a late tick decays as far as a punctual one would have.
// The timer runs only while a meter is moving: it stops on the tick that
// finds every meter at rest (held, or its fall, peak and clip lamp done) and
// starts again on the next reading that differs from the one before, so a
// window whose meters are still draws nothing and wakes for nothing.
//
// Whoever keeps the current mixer tells this manager through
// setCurrentDevice() (which discards every presenter) and wires each current
// mixer's onlineChanged() to resetMeterPresenters().
class MeterPresenterManager : public QObject
{
    Q_OBJECT
    // Counts the times every presenter was discarded; views that hold a
    // presenter ask again when it changes.
    Q_PROPERTY(int generation READ generation NOTIFY presentersCleared)

public:
    // Milliseconds from any fixed origin; only differences are used.
    using Clock = std::function<qint64()>;

    static MeterPresenterManager* singleton();

    explicit MeterPresenterManager(QObject* parent = nullptr);

    // Deletes every presenter at once and empties the table.
    void clearMeterPresenters();
    int presenterCount() const { return m_presenters.size(); }
    int generation() const { return m_generation; }

    // Replaces the time source (tests, benchmarks) and restarts the interval
    // from its current reading. The default is a monotonic clock.
    void setClock(Clock clock);
    QTimer* timer() const { return m_timer; }
    static constexpr int tickIntervalMs = 30;

signals:
    void presentersCleared();

public slots:
    // The presenter of that meter, made and kept on the first request; a null
    // parameter has one presenter of its own.
    MeterPresenter* presenterForParameter(MeterParameter* parameter);
    // One ballistics tick over every presenter; driven by the timer, which
    // it stops once every presenter is at rest.
    void update();
    // Starts the ticks if they stopped, counting the first interval from now.
    void wake();
    // Silences every presenter unless the current mixer is online: the meters
    // drop at once instead of decaying from the last readings.
    void resetMeterPresenters();
    // Another mixer became current: its meters start from silence with new
    // presenters, and the online test of resetMeterPresenters() looks at it.
    void setCurrentDevice(Device* device);

private:
    QHash<MeterParameter*, MeterPresenter*> m_presenters;
    QTimer* m_timer = nullptr;
    qint64 m_lastTick = 0;
    Clock m_clock;
    int m_generation = 0;
    QPointer<Device> m_currentDevice;
};
