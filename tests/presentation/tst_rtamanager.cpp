/*
 * Tests how an RtaManager turns band levels into a scrolling history of hues and lightnesses, and
 * how it keeps its own idea of the analyser's state in step with a mixer's parameters. Tests that
 * need a mixer build their own device and take the manager from it, so levels, history and switch
 * state don't carry over between them. Levels are written to the band meters and sampled by an
 * update, called directly or by the manager's timer. Mixer reports enter through the parameters,
 * and signal spies count what would go out. The RTA follow setting is shared by the whole process
 * and is put back before each test.
 */
#include <QtTest>

#include <cmath>
#include <memory>

#include "Channel.h"
#include "GlobalSettings.h"
#include "MeterParameter.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceFactory.h"
#include "OrvEnums.h"
#include "RtaManager.h"
#include "TestHome.h"

namespace {

using DevicePtr = std::unique_ptr<OrvDevice>;
using Setter = ParameterEnums::SPECIAL_SETTER;

// Builds a device and hands its ownership to the caller. The manager, parameters and channels that
// a test takes from it are raw pointers, so the DevicePtr has to stay in scope for as long as they
// are used.
DevicePtr mixer(int model = 12)
{
    return DevicePtr(OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_model(model),
                                                                           QStringLiteral("Analyser")));
}

// Sets one band meter, counted from 0; the tests use bands 0 to 30. Writing a level does not add a
// row to the history by itself: the value is picked up at the next update.
void band(OrvDevice *device, int b, float level)
{
    device->parameterModel()->rtaMeterBand(b)->setValue(level, Setter::SETTER_USER);
}

// The mixer reports a value, as the connection hands it over.
void report(Parameter *p, const QVariant &value)
{
    p->externalValueReceived(false, value, Setter::SETTER_DEVICE);
}

// Compares with an absolute tolerance, which also works when the expected value is 0. The
// tolerance covers rounded constants such as 0.6666667 for two thirds. A NaN on either side makes
// the comparison false.
bool near(qreal a, qreal b)
{
    return std::fabs(a - b) < 1e-4;
}

} // namespace

// The class is declared in a .cpp file, so the moc output has to be included at the end of that
// same file for its signals and slots code to be built.
class TestRtaManager : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;

private slots:
    // Qt Test runs this once, before the first init(), so the TestHome exists before any test
    // touches the settings or creates a device. The member keeps it alive until the test object is
    // destroyed.
    void initTestCase()
    {
        home.reset(new TestHome);
        QVERIFY(home->isValid());
    }

    // Runs before every test function and every data row. The switching and following tests change
    // this process-wide setting, and without the reset their last value would leak into whatever
    // runs next.
    void init()
    {
        GlobalSettings::singleton()->setRtaFollow(1);
    }

    void colourMapping_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("blue");
        QTest::addColumn<int>("red");
        QTest::addColumn<qreal>("hue");
        QTest::addColumn<qreal>("lightness");
        // Two thirds of the hue circle is blue. Hue falls linearly from here to 0, which is red,
        // as the level climbs from the blue value to the red one: at -30 in -60..0 it is halfway,
        // so 1/3, green.
        const qreal blueHue = 0.6666667;
        QTest::newRow("at blue: black") << -60 << -60 << 0 << blueHue << 0.0;
        QTest::newRow("below blue: black") << -80 << -60 << 0 << blueHue << 0.0;
        QTest::newRow("no reading yet: black") << -300 << -60 << 0 << blueHue << 0.0;
        // Lightness ramps up just above the blue end so that colours fade in from black. In this
        // 60 dB range, 1 dB above blue gives 10/60 and 3 dB gives 30/60, the cap of 0.5 that all
        // higher levels keep.
        QTest::newRow("-59: dim blue") << -59 << -60 << 0 << (1.0 - 1.0 / 60) * blueHue << 10.0 / 60;
        QTest::newRow("-57: blue at full lightness") << -57 << -60 << 0 << 0.95 * blueHue << 0.5;
        QTest::newRow("-30: green") << -30 << -60 << 0 << 1.0 / 3 << 0.5;
        QTest::newRow("at red") << 0 << -60 << 0 << 0.0 << 0.5;
        QTest::newRow("above red") << 6 << -60 << 0 << 0.0 << 0.5;
        QTest::newRow("narrow range") << -15 << -20 << -10 << 0.5 * blueHue << 0.5;
        // With both ends equal there is no range to divide by. The expected result is a plain
        // step: black below the shared value, full red at it.
        QTest::newRow("equal ends, below") << -21 << -20 << -20 << blueHue << 0.0;
        QTest::newRow("equal ends, at") << -20 << -20 << -20 << 0.0 << 0.5;
    }

    void colourMapping()
    {
        QFETCH(int, level);
        QFETCH(int, blue);
        QFETCH(int, red);
        QFETCH(qreal, hue);
        QFETCH(qreal, lightness);
        // Starting at -1, outside the expected results, makes an output that colourOf leaves
        // unwritten fail the comparisons.
        qreal h = -1, l = -1;
        RtaManager::colourOf(level, blue, red, &h, &l);
        QVERIFY2(near(h, hue), qPrintable(QString::number(h)));
        QVERIFY2(near(l, lightness), qPrintable(QString::number(l)));
        QVERIFY(!std::isnan(h) && !std::isnan(l));
    }

    // Each row goes in at the top; the history keeps 50 rows of 62 values.
    void historyRows()
    {
        DevicePtr device = mixer();
        RtaManager *rta = device->rtaManager();
        QCOMPARE(rta->maxSpectroCount(), 50);
        QList<qreal> history = rta->getHuesAndLightnesses();
        // 50 rows times 62 values. Each row holds 31 hues followed by 31 lightnesses, so band b of
        // row r has its hue at 62 * r + b and its lightness at 62 * r + 31 + b.
        QCOMPARE(history.size(), 3100);
        // Untouched rows hold hue 0 as well as lightness 0. That differs from a recorded silent
        // band, which is black too but carries the blue hue.
        QVERIFY(std::all_of(history.cbegin(), history.cend(), [](qreal v) { return v == 0.0; }));

        QSignalSpy colours(rta, &RtaManager::colorsChanged);
        band(device.get(), 0, -30.0f);
        band(device.get(), 30, -56.6f); // rounds to -57
        rta->update();
        // Changing both levels between the updates makes the two rows distinguishable: band 0 goes
        // from green to red, band 30 from almost blue to black.
        band(device.get(), 0, 0.0f);
        band(device.get(), 30, -300.0f);
        rta->update();
        QCOMPARE(colours.count(), 2);

        history = rta->getHuesAndLightnesses();
        QCOMPARE(history.size(), 3100);
        // Row 0, the newest.
        QVERIFY(near(history.at(0), 0.0));
        QVERIFY(near(history.at(31), 0.5));
        QVERIFY(near(history.at(30), 0.6666667));
        QVERIFY(near(history.at(61), 0.0));
        QVERIFY(near(history.at(1), 0.6666667)); // band 1 never reported
        QVERIFY(near(history.at(32), 0.0));
        // Row 1, the one before.
        QVERIFY(near(history.at(62 + 0), 1.0 / 3));
        QVERIFY(near(history.at(62 + 31), 0.5));
        QVERIFY(near(history.at(62 + 30), 0.95 * 0.6666667));
        QVERIFY(near(history.at(62 + 61), 0.5));
        // Row 2 is still black.
        QVERIFY(near(history.at(124), 0.0) && near(history.at(124 + 31), 0.0));

        // The colours follow the blue and red values of the moment.
        rta->setBlueValue(-100);
        rta->setRedValue(-10);
        rta->update();
        history = rta->getHuesAndLightnesses();
        QVERIFY(near(history.at(0), 0.0)); // 0 dB, above red
        QVERIFY(near(history.at(62), 0.0)); // the row before, unchanged

        // 50 rows later the first row has gone.
        for (int i = 0; i < 48; ++i)
            rta->update();
        history = rta->getHuesAndLightnesses();
        // 51 updates have run by now, so row 49 holds the second one, where band 0 was at 0 dB and
        // has hue 0. The first update, with hue 1/3, has been pushed out.
        QVERIFY(near(history.at(49 * 62 + 0), 0.0));
        for (int i = 0; i < 2; ++i)
            rta->update();
        history = rta->getHuesAndLightnesses();
        QCOMPARE(history.size(), 3100);
        QVERIFY(near(history.at(49 * 62 + 0), 0.0));
        // Hue 0 alone would also match an empty row. The lightness of 0.5 proves that the oldest
        // row holds recorded data.
        QVERIFY(near(history.at(49 * 62 + 31), 0.5));

        rta->resetHuesAndLightnesses();
        history = rta->getHuesAndLightnesses();
        QVERIFY(std::all_of(history.cbegin(), history.cend(), [](qreal v) { return v == 0.0; }));
    }

    // The timer runs while a spectrogram view exists.
    void views()
    {
        DevicePtr device = mixer();
        RtaManager *rta = device->rtaManager();
        QVERIFY(!rta->isTimerRunning());
        rta->spectroAdded();
        // Two views are registered so that the first removal below can show that the timer depends
        // on a count and not on a simple on/off flag.
        rta->spectroAdded();
        QVERIFY(rta->isTimerRunning());
        band(device.get(), 3, -20.0f);
        QSignalSpy colours(rta, &RtaManager::colorsChanged);
        // wait() runs the event loop, which the timer needs in order to fire. The band level is
        // set beforehand so that the first tick already records it.
        QVERIFY(colours.wait(2000));
        QVERIFY(rta->getHuesAndLightnesses().at(31 + 3) > 0.0);

        rta->spectroRemoved();
        QVERIFY(rta->isTimerRunning());
        QVERIFY(rta->getHuesAndLightnesses().at(31 + 3) > 0.0);
        rta->spectroRemoved();
        QVERIFY(!rta->isTimerRunning());
        // Removing the last view clears the history as well as stopping the timer, so a view
        // opened later starts from black.
        QCOMPARE(rta->getHuesAndLightnesses().at(31 + 3), 0.0);
        // A surplus removal must leave the count at 0. If it went to -1, the next added view would
        // only bring it back to 0 and the timer would not start.
        rta->spectroRemoved();
        QCOMPARE(rta->spectroCount(), 0);
        rta->spectroAdded();
        QCOMPARE(rta->spectroCount(), 1);
        QVERIFY(rta->isTimerRunning());
    }

    // A source number is a base for the kind of channel plus the zero-based instance, while the
    // row names count from 1: input 32 is instance 31, giving 4000 + 31 = 4031. Kinds that the
    // analyser cannot be pointed at give 0, as does a null channel.
    void routingSources_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("instance");
        QTest::addColumn<int>("source");
        QTest::newRow("input 1") << int(OrvEnums::ORVCHANNEL_INPUT) << 0 << 4000;
        QTest::newRow("input 32") << int(OrvEnums::ORVCHANNEL_INPUT) << 31 << 4031;
        QTest::newRow("tablet input 2") << int(OrvEnums::ORVCHANNEL_IPADIN) << 1 << 5001;
        QTest::newRow("FX return 3") << int(OrvEnums::ORVCHANNEL_FXRETURN) << 2 << 7002;
        QTest::newRow("subgroup 2") << int(OrvEnums::ORVCHANNEL_SUBGROUP) << 1 << 12001;
        QTest::newRow("aux 8") << int(OrvEnums::ORVCHANNEL_AUX) << 7 << 13007;
        QTest::newRow("main output") << int(OrvEnums::ORVCHANNEL_MAINOUT) << 0 << 10000;
        QTest::newRow("FX send: none") << int(OrvEnums::ORVCHANNEL_FXSEND) << 0 << 0;
        QTest::newRow("VCA: none") << int(OrvEnums::ORVCHANNEL_VCA) << 0 << 0;
    }

    void routingSources()
    {
        QFETCH(int, kind);
        QFETCH(int, instance);
        QFETCH(int, source);
        DevicePtr device = mixer();
        Channel *channel = device->channelModel()->getChannel(kind, instance);
        QVERIFY(channel);
        QCOMPARE(RtaManager::routingSourceForRta(channel), source);
        QCOMPARE(RtaManager::routingSourceForRta(nullptr), 0);
    }

    // Switching on points the mixer's analyser at the channel; twice sends
    // nothing the second time; switching off switches the mixer's off.
    void switching()
    {
        DevicePtr device = mixer();
        RtaManager *rta = device->rtaManager();
        Parameter *enable = device->parameterModel()->rtaEnable();
        Parameter *input = device->parameterModel()->rtaInputChannel();
        QCOMPARE(rta->currentSource(), 10000);
        QVERIFY(!rta->getRtaEnabledForCurrentSource());
        QSignalSpy enableSent(enable, &Parameter::valueReadyToBeSent);
        QSignalSpy inputSent(input, &Parameter::valueReadyToBeSent);
        QSignalSpy announced(rta, &RtaManager::rtaEnabledForCurrentSourceChanged);

        GlobalSettings::singleton()->setRtaFollow(0); // switching on ignores it
        rta->setRtaEnabled(true, device->channelModel()->input(4));
        QVERIFY(rta->isAnalyserOn());
        QVERIFY(enable->getValue().toBool());
        QCOMPARE(input->getValue().toInt(), 4004);
        QVERIFY(rta->getRtaEnabledForCurrentSource());
        QCOMPARE(enableSent.count(), 1);
        QCOMPARE(inputSent.count(), 1);
        QVERIFY(announced.count() >= 1);

        rta->setRtaEnabled(true);
        // Asking for another channel while the analyser is already on does not retarget it; the
        // input parameter is not sent again. Moving it is the job of
        // setCurrentChannelRoutingSource.
        rta->setRtaEnabled(true, device->channelModel()->input(6));
        QCOMPARE(enableSent.count(), 1);
        QCOMPARE(inputSent.count(), 1);

        rta->setRtaEnabled(false);
        QVERIFY(!rta->isAnalyserOn());
        QVERIFY(!enable->getValue().toBool());
        QCOMPARE(enableSent.count(), 2);
        // Switching off sends only the enable parameter; the input keeps pointing at its last
        // source.
        QCOMPARE(inputSent.count(), 1);
    }

    // Selecting another channel moves the current source; the mixer's
    // analyser follows only with the analyser on and RTA follow set.
    void following_data()
    {
        QTest::addColumn<int>("follow");
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("mixerInput");
        QTest::addColumn<bool>("enabledForChannel");
        QTest::newRow("follow on, analyser on") << 1 << true << 13002 << true;
        QTest::newRow("follow off, analyser on") << 0 << true << 4000 << false;
        QTest::newRow("follow on, analyser off") << 1 << false << 4000 << false;
    }

    void following()
    {
        QFETCH(int, follow);
        QFETCH(bool, on);
        QFETCH(int, mixerInput);
        QFETCH(bool, enabledForChannel);
        DevicePtr device = mixer();
        RtaManager *rta = device->rtaManager();
        Parameter *input = device->parameterModel()->rtaInputChannel();
        rta->setRtaEnabled(true, device->channelModel()->input(0));
        // Switching on first and then off leaves the mixer's input at 4000, so the analyser-off
        // row can tell that the later selection did not move it.
        if (!on)
            rta->setRtaEnabled(false);
        GlobalSettings::singleton()->setRtaFollow(follow);
        // Created after the setup so that the send caused by switching on is not counted.
        QSignalSpy inputSent(input, &Parameter::valueReadyToBeSent);

        // The third aux has instance 2, hence source 13000 + 2 = 13002. The current source takes
        // this value in all rows, whether or not the mixer's input follows.
        rta->setCurrentChannelRoutingSource(device->channelModel()->aux(2));
        QCOMPARE(rta->currentSource(), 13002);
        QCOMPARE(input->getValue().toInt(), mixerInput);
        QCOMPARE(inputSent.count(), mixerInput == 13002 ? 1 : 0);
        QCOMPARE(rta->getRtaEnabledForCurrentSource(), enabledForChannel);
        QCOMPARE(rta->isAnalyserOn(), on);

        // The same channel again, or none: nothing.
        rta->setCurrentChannelRoutingSource(device->channelModel()->aux(2));
        rta->setCurrentChannelRoutingSource(nullptr);
        QCOMPARE(rta->currentSource(), 13002);
        QCOMPARE(inputSent.count(), mixerInput == 13002 ? 1 : 0);
    }

    // What the mixer reports about its analyser.
    void mixerReports_data()
    {
        QTest::addColumn<bool>("enableReported");
        QTest::addColumn<int>("inputReported");
        QTest::addColumn<bool>("on");
        QTest::newRow("switched off") << false << 4000 << false;
        QTest::newRow("pointed elsewhere") << true << 4001 << false;
        QTest::newRow("same source") << true << 4000 << true;
    }

    void mixerReports()
    {
        QFETCH(bool, enableReported);
        QFETCH(int, inputReported);
        QFETCH(bool, on);
        DevicePtr device = mixer();
        RtaManager *rta = device->rtaManager();
        rta->setRtaEnabled(true, device->channelModel()->input(0));
        QSignalSpy announced(rta, &RtaManager::rtaEnabledForCurrentSourceChanged);
        // Each row changes at most one of the two values from the state set up above, enabled and
        // on 4000. Either a disabled report or a different input is enough to turn the analyser
        // off on this side.
        report(device->parameterModel()->rtaEnable(), enableReported);
        report(device->parameterModel()->rtaInputChannel(), inputReported);
        QCOMPARE(rta->isAnalyserOn(), on);
        QCOMPARE(rta->getRtaEnabledForCurrentSource(), on);
        // Only a change is reported; each one is announced.
        QCOMPARE(announced.isEmpty(), on);
    }

    // The mixer switching its analyser on, or the user turning it off here,
    // leave the other side alone.
    void oneSidedChanges()
    {
        DevicePtr device = mixer();
        RtaManager *rta = device->rtaManager();
        Parameter *enable = device->parameterModel()->rtaEnable();
        report(enable, true);
        QVERIFY(!rta->isAnalyserOn());

        rta->setRtaEnabled(true);
        QSignalSpy enableSent(enable, &Parameter::valueReadyToBeSent);
        // Unlike setRtaEnabled(false), this clears only the manager's own state: the mixer's
        // enable parameter stays true and nothing is sent.
        rta->turnOffRta();
        QVERIFY(!rta->isAnalyserOn());
        QVERIFY(enable->getValue().toBool());
        QCOMPARE(enableSent.count(), 0);
    }

    void redAndBlue()
    {
        DevicePtr device = mixer();
        RtaManager *rta = device->rtaManager();
        QCOMPARE(rta->getBlueValue(), -60);
        QCOMPARE(rta->getRedValue(), 0);
        QSignalSpy red(rta, &RtaManager::redValueChanged);
        QSignalSpy blue(rta, &RtaManager::blueValueChanged);
        // Going through setProperty checks that the names are declared as Qt properties. With an
        // unknown name Qt would merely add a dynamic property, and the getters below would still
        // return the defaults.
        rta->setProperty("redValue", -5);
        rta->setProperty("blueValue", -90);
        QCOMPARE(rta->getRedValue(), -5);
        QCOMPARE(rta->getBlueValue(), -90);
        QCOMPARE(red.count(), 1);
        QCOMPARE(blue.count(), 1);
    }
};

// Creates a QCoreApplication without any GUI, which is enough for the event loop that the timer
// test relies on.
QTEST_GUILESS_MAIN(TestRtaManager)
#include "tst_rtamanager.moc"
