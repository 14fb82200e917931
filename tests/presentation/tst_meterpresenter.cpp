/*
 * Checks how meter presenters turn readings into a displayed level, a held peak and a clip lamp.
 * Every test but the last builds a Meters, whose manager runs on a clock the test moves, gives a
 * parameter a reading, ticks, then compares getters or signal counts. A reading reaches the
 * presenter at once, but the display moves only on a tick, so the order of read, tick and compare
 * matters. Hold times come from the global settings, which go back to fast before each test and
 * data row. The last test lets the manager's own timer and clock run instead.
 */
#include <QtTest>

#include <cmath>
#include <memory>

#include "GlobalSettings.h"
#include "MeterParameter.h"
#include "MeterPresenter.h"
#include "MeterPresenterManager.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "OrvEnums.h"
#include "TestHome.h"

namespace {

using Setter = ParameterEnums::SPECIAL_SETTER;

// A manager whose ticks the test makes, on a clock the test moves.
struct Meters
{
    MeterPresenterManager manager;
    // May run backwards and below zero: clockSteppingBack takes it from 1030 to -3970.
    qint64 now = 1000;

    Meters()
    {
        // Not a lasting stop: the manager starts the timer again when a presenter has something to
        // show. It still never fires here, because no test using Meters runs an event loop; a wait
        // or QTRY macro in one of them would add ticks of its own.
        manager.timer()->stop();
        // The lambda reads now through this, so a Meters has to stay where it was built while its
        // manager lives.
        manager.setClock([this] { return now; });
    }

    void tick(int ms = 30)
    {
        // The clock moves before the update, so the manager sees exactly ms as the time elapsed on
        // this tick.
        now += ms;
        manager.update();
    }

    void ticks(int count, int ms = 30)
    {
        for (int i = 0; i < count; ++i)
            tick(ms);
    }
};

// The default of -300, the presenter's silent level, also stands for no reading: setValue is
// skipped and the parameter stays as constructed. The caller owns the result. The tests declare it
// after the manager, so it is destroyed first, while its presenter may still exist.
std::unique_ptr<MeterParameter> meter(float reading = -300.0f, int type = OrvEnums::METERTYPE_NORMAL)
{
    auto m = std::make_unique<MeterParameter>(nullptr, 1, 7, type);
    if (reading != -300.0f)
        m->setValue(reading, Setter::SETTER_USER);
    return m;
}

void read(MeterParameter *m, float level)
{
    m->setValue(level, Setter::SETTER_USER);
}

// Writes to a singleton shared by all tests, so the values outlast the caller until init sets the
// fast ones again.
void holdSettings(int clip, int peak, int rtaPeak)
{
    GlobalSettings *settings = GlobalSettings::singleton();
    settings->setMeterClipHold(clip);
    settings->setMeterPeakHold(peak);
    settings->setRtaPeakHold(rtaPeak);
}

} // namespace

// QtTest runs the private slots in order and feeds a slot x with the rows of x_data. init runs
// before every row, not just once per slot.
class TestMeterPresenter : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;

private slots:
    void initTestCase()
    {
        // If the check below fails, QtTest runs none of the tests. Held as a member so that it
        // outlives them all.
        home.reset(new TestHome);
        QVERIFY(home->isValid());
    }

    void init()
    {
        holdSettings(OrvEnums::CLIPHOLD_FAST, OrvEnums::PEAKHOLD_FAST, OrvEnums::PEAKHOLD_FAST);
    }

    // A reading above the displayed level shows on the next tick; a move of
    // 0.05 dB or less shows nothing.
    void rise_data()
    {
        QTest::addColumn<float>("first");
        QTest::addColumn<float>("second");
        QTest::addColumn<float>("shown");
        QTest::addColumn<int>("notifications");
        // The count covers both ticks. Leaving -300 gives 1, and the second reading adds one only
        // if it moves the display: -20 to -19.96 is 0.04 dB and stays at 1, -20 to -19.9 is 0.1 dB
        // and makes 2. Here both readings are equal, so the second adds nothing.
        QTest::newRow("from silence to -20") << -300.0f << -20.0f << -20.0f << 1;
        QTest::newRow("-20 to -5") << -20.0f << -5.0f << -5.0f << 2;
        QTest::newRow("-20 to -19.96: too small") << -20.0f << -19.96f << -20.0f << 1;
        QTest::newRow("-20 to -19.9") << -20.0f << -19.9f << -19.9f << 2;
    }

    void rise()
    {
        QFETCH(float, first);
        QFETCH(float, second);
        QFETCH(float, shown);
        QFETCH(int, notifications);
        Meters meters;
        auto m = meter();
        MeterPresenter *p = meters.manager.presenterForParameter(m.get());
        QSignalSpy changed(p, &MeterPresenter::valueChanged);
        read(m.get(), first);
        QCOMPARE(p->getReportedValue(), first);
        QCOMPARE(p->getValue(), -300.0f); // a reading moves nothing until a tick
        meters.tick();
        read(m.get(), second);
        meters.tick();
        QCOMPARE(p->getValue(), shown);
        QCOMPARE(changed.count(), notifications);
    }

    // The fall closes the gap to the reading a hundredfold every 3 s, by the
    // time that elapsed, however it is cut into ticks.
    void fall_data()
    {
        QTest::addColumn<int>("tickMs");
        QTest::addColumn<int>("ticks");
        // The first three rows add up to 150 ms and must all land near -61.7 dB; the next two add
        // up to 600 ms and land near -180.6 dB. A fall by a fixed amount per tick would fail them.
        QTest::newRow("5 x 30 ms") << 30 << 5;
        QTest::newRow("1 x 150 ms") << 150 << 1;
        QTest::newRow("3 x 50 ms") << 50 << 3;
        QTest::newRow("20 x 30 ms") << 30 << 20;
        QTest::newRow("2 x 300 ms") << 300 << 2;
        QTest::newRow("1 x 3000 ms") << 3000 << 1;
    }

    void fall()
    {
        QFETCH(int, tickMs);
        QFETCH(int, ticks);
        Meters meters;
        auto m = meter(0.0f);
        MeterPresenter *p = meters.manager.presenterForParameter(m.get());
        meters.tick();
        QCOMPARE(p->getValue(), 0.0f);
        read(m.get(), -300.0f);
        meters.ticks(ticks, tickMs);
        const double elapsed = double(tickMs) * ticks;
        // For 150 ms the exponent is -0.1 and the factor 0.794, so the gap of 300 dB shrinks to
        // 238.3 and the level is -61.7 dB. After 3000 ms the factor is 0.01 and the level -297 dB.
        const double expected = -300.0 + 300.0 * std::pow(10.0, -2.0 * elapsed / 3000.0);
        QVERIFY2(std::fabs(p->getValue() - expected) < 0.01,
                 qPrintable(QStringLiteral("%1 against %2").arg(p->getValue()).arg(expected)));
    }

    // From 0 dB to silence the display passes -60 dB on the fifth 30 ms tick.
    void fallPassesMinusSixtyAfterFiveTicks()
    {
        Meters meters;
        auto m = meter(0.0f);
        MeterPresenter *p = meters.manager.presenterForParameter(m.get());
        meters.tick();
        read(m.get(), -300.0f);
        // Four ticks are 120 ms, which leaves the level near -50.5 dB; the fifth takes it to about
        // -61.7 dB, under the -60 dB where the percent scale reaches zero.
        meters.ticks(4);
        QVERIFY(p->getValue() > -60.0f);
        QVERIFY(p->getPercentValue() > 0.0f);
        meters.tick();
        QVERIFY(p->getValue() < -60.0f);
        QCOMPARE(p->getPercentValue(), 0.0f);
    }

    // A steady reading below the display: the fall stops about 1.1 dB above.
    void fallStopsJustAboveSteadyReading()
    {
        Meters meters;
        auto m = meter(0.0f);
        MeterPresenter *p = meters.manager.presenterForParameter(m.get());
        meters.tick();
        read(m.get(), -40.0f);
        // A 30 ms tick closes about 4.5% of the gap. Once the gap is down to about 1.11 dB that
        // step is 0.05 dB or less and is not shown. Nor is it saved up for the next tick, or the
        // display would creep on towards -40. Some 78 ticks get there from 0 dB, so 400 are ample.
        meters.ticks(400);
        const float gap = p->getValue() - (-40.0f);
        QVERIFY2(gap > 1.0f && gap <= 1.12f, qPrintable(QString::number(gap)));
        QSignalSpy changed(p, &MeterPresenter::valueChanged);
        meters.ticks(10);
        QCOMPARE(changed.count(), 0);
    }

    // A clock that steps back makes nothing rise or hold longer.
    void clockSteppingBack()
    {
        Meters meters;
        auto m = meter(-10.0f);
        MeterPresenter *p = meters.manager.presenterForParameter(m.get());
        meters.tick();
        read(m.get(), -50.0f);
        // Put into the fall formula as it is, -5000 ms would multiply the 40 dB gap by about 2150
        // and throw the level upwards.
        meters.tick(-5000);
        QCOMPARE(p->getValue(), -10.0f);
        QCOMPARE(p->getPeakValue(), -10.0f);
        // These 30 ms count from the stepped-back time, which gives about -11.8 dB. Counted from
        // the old time, the fall would stand still until the clock had caught up 5 s.
        meters.tick(30);
        QVERIFY(p->getValue() < -10.0f);
    }

    void clipThreshold_data()
    {
        QTest::addColumn<float>("reading");
        QTest::addColumn<bool>("lit");
        QTest::newRow("-3.0 lights") << -3.0f << true;
        QTest::newRow("-3.01 does not") << -3.01f << false;
        QTest::newRow("0 lights") << 0.0f << true;
    }

    void clipThreshold()
    {
        QFETCH(float, reading);
        QFETCH(bool, lit);
        Meters meters;
        auto m = meter();
        MeterPresenter *p = meters.manager.presenterForParameter(m.get());
        QSignalSpy clip(p, &MeterPresenter::meterClippingChanged);
        read(m.get(), reading);
        meters.tick();
        QCOMPARE(p->getMeterClipping(), lit);
        // A steady reading must not signal again on later ticks, so a lit lamp has signalled once,
        // not four times.
        meters.ticks(3);
        QCOMPARE(clip.count(), lit ? 1 : 0);
    }

    // After the reading falls below the threshold, the lamp goes out on the
    // first tick that finds the hold used up.
    void clipHold_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("lastLitTick");
        // 30 ms ticks: the hold runs out on tick ceil(hold / 30).
        QTest::newRow("fast, 1250 ms") << int(OrvEnums::CLIPHOLD_FAST) << int(OrvEnums::METERTYPE_NORMAL) << 42;
        QTest::newRow("slow, 2500 ms") << int(OrvEnums::CLIPHOLD_SLOW) << int(OrvEnums::METERTYPE_NORMAL) << 84;
        QTest::newRow("really slow, 5000 ms") << int(OrvEnums::CLIPHOLD_REALLY_SLOW) << int(OrvEnums::METERTYPE_NORMAL) << 167;
        QTest::newRow("unknown setting: fast") << 7 << int(OrvEnums::METERTYPE_NORMAL) << 42;
        QTest::newRow("gain reduction meter: fast") << int(OrvEnums::CLIPHOLD_FAST) << int(OrvEnums::METERTYPE_COMP_GR) << 42;
        QTest::newRow("analyser band: no hold") << int(OrvEnums::CLIPHOLD_REALLY_SLOW) << int(OrvEnums::METERTYPE_RTA_BAND) << 0;
    }

    void clipHold()
    {
        QFETCH(int, setting);
        QFETCH(int, type);
        QFETCH(int, lastLitTick);
        holdSettings(setting, OrvEnums::PEAKHOLD_FAST, OrvEnums::PEAKHOLD_FAST);
        Meters meters;
        auto m = meter(-300.0f, type);
        MeterPresenter *p = meters.manager.presenterForParameter(m.get());
        read(m.get(), -1.0f);
        // The hold must not run down while the reading stays over the threshold. If it did, the
        // two ticks after the lighting one would be used up here and the lamp would go out two
        // ticks early.
        meters.ticks(3);
        QVERIFY(p->getMeterClipping());
        read(m.get(), -20.0f);
        int outAt = 0;
        // outAt stays 0 if the lamp never goes out, which fails the comparison below, as the
        // earliest expected tick is 1. The 400 ticks are 12 s, well past the longest hold of 5 s.
        for (int tick = 1; tick <= 400 && !outAt; ++tick) {
            meters.tick();
            if (!p->getMeterClipping())
                outAt = tick;
        }
        QCOMPARE(outAt, lastLitTick + 1);

        // A reading at the threshold again restarts the hold.
        read(m.get(), -3.0f);
        meters.tick();
        QVERIFY(p->getMeterClipping());
    }

    // The peak follows a rise at once, is held, then drops to the displayed
    // level and is held there.
    void peakHold_data()
    {
        QTest::addColumn<int>("meterPeak");
        QTest::addColumn<int>("rtaPeak");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("lastHeldTick");
        // In each row the two peak settings differ, so a presenter that reads the one meant for
        // the other meter type fails. 1350 / 30 is exactly 45: the peak is held through tick 45
        // and drops on tick 46.
        QTest::newRow("fast, 1350 ms") << int(OrvEnums::PEAKHOLD_FAST) << int(OrvEnums::PEAKHOLD_SLOW) << int(OrvEnums::METERTYPE_NORMAL) << 45;
        QTest::newRow("slow, 5400 ms") << int(OrvEnums::PEAKHOLD_SLOW) << int(OrvEnums::PEAKHOLD_FAST) << int(OrvEnums::METERTYPE_NORMAL) << 180;
        QTest::newRow("off holds like fast") << int(OrvEnums::PEAKHOLD_OFF) << int(OrvEnums::PEAKHOLD_SLOW) << int(OrvEnums::METERTYPE_NORMAL) << 45;
        QTest::newRow("analyser band fast, 600 ms") << int(OrvEnums::PEAKHOLD_SLOW) << int(OrvEnums::PEAKHOLD_FAST) << int(OrvEnums::METERTYPE_RTA_BAND) << 20;
        QTest::newRow("analyser band slow, 3600 ms") << int(OrvEnums::PEAKHOLD_FAST) << int(OrvEnums::PEAKHOLD_SLOW) << int(OrvEnums::METERTYPE_RTA_BAND) << 120;
        QTest::newRow("analyser band off: 600 ms") << int(OrvEnums::PEAKHOLD_SLOW) << int(OrvEnums::PEAKHOLD_OFF) << int(OrvEnums::METERTYPE_RTA_BAND) << 20;
    }

    void peakHold()
    {
        QFETCH(int, meterPeak);
        QFETCH(int, rtaPeak);
        QFETCH(int, type);
        QFETCH(int, lastHeldTick);
        holdSettings(OrvEnums::CLIPHOLD_FAST, meterPeak, rtaPeak);
        Meters meters;
        auto m = meter(-300.0f, type);
        MeterPresenter *p = meters.manager.presenterForParameter(m.get());
        QSignalSpy peakChanged(p, &MeterPresenter::peakValueChanged);
        read(m.get(), -6.0f);
        meters.tick();
        QCOMPARE(p->getPeakValue(), -6.0f);
        QCOMPARE(peakChanged.count(), 1);
        read(m.get(), -300.0f);
        int droppedAt = 0;
        for (int tick = 1; tick <= 400 && !droppedAt; ++tick) {
            meters.tick();
            if (p->getPeakValue() != -6.0f)
                droppedAt = tick;
        }
        QCOMPARE(droppedAt, lastHeldTick + 1);
        // The peak lands on the displayed level, not on the reading of -300: in the fast row the
        // display is still near -264.7 dB on tick 46. The rise and this drop are the two signals
        // counted below.
        QCOMPARE(p->getPeakValue(), p->getValue());
        QCOMPARE(peakChanged.count(), 2);
    }

    // A higher level while a peak is held takes over and restarts the hold.
    void newPeakRestartsHold()
    {
        Meters meters;
        auto m = meter(-20.0f);
        MeterPresenter *p = meters.manager.presenterForParameter(m.get());
        meters.tick();
        read(m.get(), -300.0f);
        // Uses up 1200 of the 1350 ms. Without a restart the new peak of -10 would have only a few
        // ticks left and could not last the 45 ticks checked below.
        meters.ticks(40);
        QCOMPARE(p->getPeakValue(), -20.0f);
        read(m.get(), -10.0f);
        meters.tick();
        QCOMPARE(p->getPeakValue(), -10.0f);
        read(m.get(), -300.0f);
        meters.ticks(45);
        QCOMPARE(p->getPeakValue(), -10.0f);
        meters.tick();
        QVERIFY(p->getPeakValue() < -10.0f);
    }

    void percentValues_data()
    {
        QTest::addColumn<float>("level");
        QTest::addColumn<float>("percent");
        QTest::newRow("-70") << -70.0f << 0.0f;
        QTest::newRow("-60") << -60.0f << 0.0f;
        // A straight line from -60 to 0 dB would give 0.75, so the scale bends. Below -60 it is
        // clamped to 0. The peak shares the expected value because the first tick sets level and
        // peak alike.
        QTest::newRow("-15") << -15.0f << 0.767f;
        QTest::newRow("0") << 0.0f << 1.0f;
    }

    void percentValues()
    {
        QFETCH(float, level);
        QFETCH(float, percent);
        Meters meters;
        auto m = meter(level);
        MeterPresenter *p = meters.manager.presenterForParameter(m.get());
        meters.tick();
        QVERIFY(std::fabs(p->getPercentValue() - percent) < 0.001f);
        QVERIFY(std::fabs(p->getPercentPeakValue() - percent) < 0.001f);
    }

    // Reset silences every level and the lamp at once, all signalled.
    void reset()
    {
        Meters meters;
        auto m = meter(0.0f);
        MeterPresenter *p = meters.manager.presenterForParameter(m.get());
        meters.tick();
        QVERIFY(p->getMeterClipping());
        QSignalSpy value(p, &MeterPresenter::valueChanged);
        QSignalSpy peak(p, &MeterPresenter::peakValueChanged);
        QSignalSpy clip(p, &MeterPresenter::meterClippingChanged);
        // At 0 dB the level, the peak and the lamp all differ from their silent state, so each has
        // to signal exactly once, and without a tick.
        p->reset();
        QCOMPARE(p->getValue(), -300.0f);
        QCOMPARE(p->getReportedValue(), -300.0f);
        QCOMPARE(p->getPeakValue(), -300.0f);
        QVERIFY(!p->getMeterClipping());
        QCOMPARE(value.count(), 1);
        QCOMPARE(peak.count(), 1);
        QCOMPARE(clip.count(), 1);
    }

    // The manager silences its presenters unless the current mixer is online.
    void resetFollowsCurrentMixer_data()
    {
        QTest::addColumn<bool>("hasMixer");
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("silenced");
        QTest::newRow("no current mixer") << false << false << true;
        QTest::newRow("current mixer offline") << true << false << true;
        QTest::newRow("current mixer online") << true << true << false;
    }

    void resetFollowsCurrentMixer()
    {
        QFETCH(bool, hasMixer);
        QFETCH(bool, online);
        QFETCH(bool, silenced);
        Meters meters;
        std::unique_ptr<OrvDevice> mixer(OrvDeviceFactory::singleton()->defaultDevice());
        // Has to come before the presenter is fetched: changing the current mixer deletes the
        // presenters, and p would dangle.
        if (hasMixer)
            meters.manager.setCurrentDevice(mixer.get());
        // Set after the handover, so what counts is the state at the time of the reset.
        mixer->setOnline(online);
        auto m = meter(-10.0f);
        MeterPresenter *p = meters.manager.presenterForParameter(m.get());
        meters.tick();
        meters.manager.resetMeterPresenters();
        QCOMPARE(p->getValue(), silenced ? -300.0f : -10.0f);

        // A current mixer that goes away counts as offline.
        mixer.reset();
        // This matters for the online row, where the level is still -10. The manager must notice
        // the deletion by itself, since nobody tells it to drop the mixer.
        meters.manager.resetMeterPresenters();
        QCOMPARE(p->getValue(), -300.0f);
    }

    // One presenter per meter until the current mixer changes.
    void presentersPerMeter()
    {
        Meters meters;
        auto m = meter(-10.0f);
        // A QPointer turns null when its object is deleted. The check right after setCurrentDevice
        // thus shows that the presenters go at once and not later through the event loop.
        QPointer<MeterPresenter> first = meters.manager.presenterForParameter(m.get());
        QPointer<MeterPresenter> unbound = meters.manager.presenterForParameter(nullptr);
        QVERIFY(first && unbound && first != unbound);
        QCOMPARE(meters.manager.presenterForParameter(m.get()), first.data());
        QCOMPARE(meters.manager.presenterForParameter(nullptr), unbound.data());
        // The null parameter has a presenter of its own, shared by all such calls, and it counts
        // here like any other.
        QCOMPARE(meters.manager.presenterCount(), 2);
        meters.ticks(5);
        QCOMPARE(unbound->getValue(), -300.0f);

        std::unique_ptr<OrvDevice> mixer(OrvDeviceFactory::singleton()->defaultDevice());
        meters.manager.setCurrentDevice(mixer.get());
        QVERIFY(first.isNull() && unbound.isNull());
        QCOMPARE(meters.manager.presenterCount(), 0);
        MeterPresenter *again = meters.manager.presenterForParameter(m.get());
        QCOMPARE(again->getValue(), -300.0f);
        // A new presenter takes over the parameter's present reading straight away, yet shows
        // silence until a tick.
        QCOMPARE(again->getReportedValue(), -10.0f);
    }

    // The ticks stop once nothing a meter shows can change any more (a
    // held level, a fall done, the peak back at the level, the clip lamp out
    // or lit by a reading still at the threshold), and not before: ticks
    // after the stop change nothing. A reading that differs starts them
    // again; the same reading does not.
    void ticksStopAtRest_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<float>("first");
        QTest::addColumn<float>("second");
        QTest::newRow("held level") << int(OrvEnums::METERTYPE_NORMAL) << -20.0f << -20.0f;
        QTest::newRow("rise") << int(OrvEnums::METERTYPE_NORMAL) << -20.0f << -5.0f;
        QTest::newRow("fall, peak held") << int(OrvEnums::METERTYPE_NORMAL) << -10.0f << -40.0f;
        QTest::newRow("fall to silence") << int(OrvEnums::METERTYPE_NORMAL) << -6.0f << -300.0f;
        // A gap of 0.5 dB closes by about 0.02 dB a tick, too little to show, so the display rests
        // at -10. The next row likewise keeps showing -2.5, but its lamp must go out because it
        // follows the reading of -3.5.
        QTest::newRow("drop too small to show") << int(OrvEnums::METERTYPE_NORMAL) << -10.0f << -10.5f;
        QTest::newRow("clip lamp held, then out") << int(OrvEnums::METERTYPE_NORMAL) << -2.5f << -3.5f;
        QTest::newRow("clip lamp lit by a steady reading") << int(OrvEnums::METERTYPE_NORMAL) << -1.0f << -1.0f;
        QTest::newRow("analyser band fall") << int(OrvEnums::METERTYPE_RTA_BAND) << -10.0f << -40.0f;
    }
    void ticksStopAtRest()
    {
        QFETCH(int, type);
        QFETCH(float, first);
        QFETCH(float, second);
        Meters meters;
        QTimer *timer = meters.manager.timer();
        auto m = meter(first, type);
        MeterPresenter *p = meters.manager.presenterForParameter(m.get());
        // A reading there before the presenter is a rise to show.
        QVERIFY(timer->isActive());
        // Counts the ticks until the manager stops its own timer, or gives 1000 if it never does.
        // The timer serves only as a flag here.
        const auto ticksToRest = [&] {
            int ticks = 0;
            while (timer->isActive() && ticks < 1000) {
                meters.tick();
                ++ticks;
            }
            return ticks;
        };
        QVERIFY(ticksToRest() < 1000);
        QCOMPARE(p->getValue(), first);

        read(m.get(), second);
        QCOMPARE(timer->isActive(), second != first);
        QVERIFY(ticksToRest() < 1000);

        QSignalSpy level(p, &MeterPresenter::valueChanged);
        QSignalSpy peak(p, &MeterPresenter::peakValueChanged);
        QSignalSpy clip(p, &MeterPresenter::meterClippingChanged);
        // 300 ticks are 9 s, longer than the fast holds of 1250 and 1350 ms. Had the ticks stopped
        // with a hold still running, its end would signal here.
        meters.ticks(300);
        QCOMPARE(level.count() + peak.count() + clip.count(), 0);
        QVERIFY(!timer->isActive());
        QVERIFY2(p->getValue() >= second && p->getValue() - second < 1.5f, qPrintable(QString::number(p->getValue())));
        QCOMPARE(p->getPeakValue(), p->getValue());
        QCOMPARE(p->getMeterClipping(), type != OrvEnums::METERTYPE_RTA_BAND && second >= MeterPresenter::clipThreshold);

        // The same reading again leaves the ticks stopped; another starts them.
        read(m.get(), second);
        QVERIFY(!timer->isActive());
        read(m.get(), second + 1.0f);
        QVERIFY(timer->isActive());
    }

    // The manager's own timer drives the ticks while a meter moves: none
    // runs before there is a meter, nor once every meter is at rest.
    void timerDrivesTicks()
    {
        // Built without Meters, so the manager keeps its own clock and running timer.
        MeterPresenterManager manager;
        QVERIFY(!manager.timer()->isActive());
        QCOMPARE(manager.timer()->interval(), 30);
        auto m = meter(-12.0f);
        MeterPresenter *p = manager.presenterForParameter(m.get());
        QVERIFY(manager.timer()->isActive());
        QSignalSpy changed(p, &MeterPresenter::valueChanged);
        QVERIFY(changed.wait(2000));
        QCOMPARE(p->getValue(), -12.0f);
        QTRY_VERIFY(!manager.timer()->isActive());

        // A fall runs to its end on the timer alone, then the timer stops.
        read(m.get(), -30.0f);
        QVERIFY(manager.timer()->isActive());
        // Closing the gap from 18 dB to about 1.1 dB takes some 61 ticks, or 1.8 s, and the peak
        // may still be on hold then, so the default wait of 5 s is raised for slow machines.
        QTRY_VERIFY_WITH_TIMEOUT(!manager.timer()->isActive(), 10000);
        QVERIFY2(p->getValue() < -28.5f, qPrintable(QString::number(p->getValue())));
        QCOMPARE(p->getPeakValue(), p->getValue());

        // Discarding the presenters leaves nothing to tick.
        read(m.get(), -10.0f);
        QVERIFY(manager.timer()->isActive());
        // Deletes the presenter behind p, which must not be used from here on.
        manager.clearMeterPresenters();
        QTRY_VERIFY(!manager.timer()->isActive());
    }
};

// Sets up a QCoreApplication, enough for timers and signals without a display.
QTEST_GUILESS_MAIN(TestMeterPresenter)
#include "tst_meterpresenter.moc"
