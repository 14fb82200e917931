// The one binding of faders, sliders and knobs: position through the taper
// or linearly, the step rule, the readout's text (the formatter's for effect
// rows), reset and touch, and a change from elsewhere that moves the control
// without being an edit.

#include "ChannelServices.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceFactory.h"
#include "OrvDeviceParameterModel.h"
#include "OrvEnums.h"
#include "Parameter.h"
#include "ParameterControl.h"
#include "Taper.h"
#include "TaperDistributor.h"
#include "TestHome.h"

#include <QSignalSpy>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// Copies the bits of a float into a 32-bit word, so 1.0f becomes 0x3F800000 and not 1. The float
// parameters below hand their minimum, maximum and default to Parameter in this form. memcpy is
// used because reading a float through an integer pointer is undefined in C++.
quint32 floatWord(float f)
{
    quint32 raw;
    std::memcpy(&raw, &f, sizeof raw);
    return raw;
}

// A float parameter of the given kind (the formatter keys its unit on it).
std::unique_ptr<Parameter> floatParameter(double min, double max, double def, int kind = 0)
{
    // The kind sits in the same argument place where effectRowText passes its code. The bounds are
    // narrowed from double to float first, which is why tests on such a parameter compare with a
    // tolerance or with values a float holds exactly.
    return std::make_unique<Parameter>(nullptr, 7, TOLVAN_FORMAT_FLOAT, ORV_TARGET_SNAPSHOT, 1, 0, 0, 0, 0, 0,
                                       kind, 0xFFFFFFFFu, floatWord(float(min)), floatWord(float(max)),
                                       floatWord(float(def)), false);
}

std::unique_ptr<Parameter> boolParameter()
{
    // The bounds and default of a bool are the plain integers 0, 1 and 0, not float bit patterns.
    return std::make_unique<Parameter>(nullptr, 8, TOLVAN_FORMAT_BOOL, ORV_TARGET_SNAPSHOT, 1, 0, 0, 0, 0, 0, 0,
                                       0xFFFFFFFFu, 0u, 1u, 0u, false);
}

} // namespace

// Most tests here build a parameter of their own and bind a fresh ParameterControl to it. The
// readout tests use parameters of one shared offline mixer instead, so a value written by one row
// is still there for the next, and each of them writes what it needs before it reads.
class TestParameterControl : public QObject
{
    Q_OBJECT

    TestHome m_home;
    // Owns the mixer, and with it the channels and parameters that mixerParameter hands out as
    // plain pointers; none of them may be used after cleanupTestCase.
    std::unique_ptr<OrvDevice> m_device;

    // A control of the offline mixer's first input (the delay distance is
    // the main output's).
    Parameter* mixerParameter(const QString& control) const
    {
        OrvDeviceChannelModel* channels = m_device->channelModel();
        Channel* input = channels->input(0);
        if (control == QLatin1String("distance"))
            return channels->mainout()->alignmentDelayDistanceParameter();
        if (control == QLatin1String("attack"))
            return input->gateAttackParameter();
        if (control == QLatin1String("fader"))
            return input->faderParameter();
        if (control == QLatin1String("frequency"))
            return input->eqFrequencyParameter(1);
        if (control == QLatin1String("pan"))
            return input->panOrBalParameter();
        if (control == QLatin1String("ratio"))
            return input->compRatioParameter();
        if (control == QLatin1String("trim"))
            return input->trimParameter();
        // A name not listed above gives null, which the callers check first, so a misspelt data
        // row fails instead of crashing.
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        // The factory returns a plain pointer and the unique_ptr takes ownership of it.
        m_device.reset(OrvDeviceFactory::singleton()->defaultDevice());
        // The lambda captures this and looks up m_device at each call, so it must be taken out
        // again before the test object goes.
        ChannelServices::setCurrentDeviceProvider([this] { return m_device.get(); });
    }
    void cleanupTestCase()
    {
        // The provider is cleared ahead of the device, so nothing can ask for a current device
        // while it is being destroyed.
        ChannelServices::setCurrentDeviceProvider(nullptr);
        m_device.reset();
    }

    // Linear controls snap a written value down to a multiple of the step.
    void linearPositionWithStep_data()
    {
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("expected");
        // A step of 0 means no snapping: 0.55 of the range 0 to 60 is 33 and is kept as it is.
        QTest::newRow("no step") << 0.0 << 0.55 << 33.0;
        // 33 is already a multiple of 3 and has to stay. If rounding error put it just under 33,
        // snapping down would give 30 and the row would fail.
        QTest::newRow("step 3 at 0.55") << 3.0 << 0.55 << 33.0;
        // 0.56 of 60 is 33.6, which snaps down to 33 = 11 x 3.
        QTest::newRow("step 3 at 0.56") << 3.0 << 0.56 << 33.0;
        QTest::newRow("step 3 at 0.6") << 3.0 << 0.6 << 36.0;
        // Unclamped, this would be -0.4 x 60 = -24; the result has to stop at the minimum.
        QTest::newRow("below the travel") << 3.0 << -0.4 << 0.0;
        // Unclamped, this would be 1.7 x 60 = 102; the result has to stop at the maximum.
        QTest::newRow("above the travel") << 3.0 << 1.7 << 60.0;
    }
    void linearPositionWithStep()
    {
        QFETCH(double, step);
        QFETCH(double, position);
        QFETCH(double, expected);
        auto parameter = floatParameter(0, 60, 0);
        ParameterControl control;
        control.setParameter(parameter.get());
        // The step is set before the position because it acts on the value being written.
        control.setStepValue(step);
        control.setPosition(position);
        QVERIFY(qAbs(parameter->getValue().toDouble() - expected) < 1e-4);
        // The position is read back from the stored value, not from what was asked for: 0.56 with
        // step 3 stores 33 and reads back as 33 / 60 = 0.55.
        QVERIFY(qAbs(control.position() - expected / 60) < 1e-6);
    }

    // Through a taper both ways; the taper clamps beyond the ends of travel.
    void taperedPosition()
    {
        Taper* taper = TaperDistributor::singleton()->channelStripFaderTaper();
        auto parameter = floatParameter(-120, 10, 0, OrvEnums::ORVPARAMETER_FADER);
        ParameterControl control;
        control.setParameter(parameter.get());
        control.setTaper(taper);
        // Past the top of the travel the value stops at the parameter's maximum of 10, and below
        // the bottom at -120.
        control.setPosition(1.3);
        QCOMPARE(parameter->getValue().toFloat(), 10.0f);
        control.setPosition(-0.5);
        QCOMPARE(parameter->getValue().toFloat(), -120.0f);
        control.setPosition(0.5);
        // The middle is compared with the taper's own answer, so the test holds whatever the shape
        // of the curve.
        QCOMPARE(parameter->getValue().toFloat(), taper->valueFromPercent(0.5f));
        // The way back goes value to position through the inverse of the taper, hence the
        // tolerance.
        QVERIFY(qAbs(control.position() - 0.5) < 1e-4);
        QCOMPARE(control.positionOfValue(10), 1.0);
        QCOMPARE(control.valueAtPosition(0), qreal(-120));
    }

    // An edit goes through the parameter's QML setter (and so to the
    // mixer); a change from the mixer only moves the control.
    void editsAndOutsideChanges()
    {
        // With a range of 0 to 10 the position is a tenth of the value, so the numbers below are
        // easy to follow: 5 is 0.5 and 7.5 is 0.75.
        auto parameter = floatParameter(0, 10, 2);
        ParameterControl control;
        control.setParameter(parameter.get());
        // The spies are made after setParameter, so signals sent while binding are not in the
        // counts.
        QSignalSpy edits(parameter.get(), &Parameter::valueChangedFromQml);
        QSignalSpy moved(&control, &ParameterControl::positionChanged);
        QSignalSpy text(&control, &ParameterControl::textChanged);

        // The value arrives as if from the mixer. Were it counted as an edit, it would be sent
        // back to where it came from.
        parameter->externalValueReceived(false, 5.0, ParameterEnums::SPECIAL_SETTER::SETTER_DEVICE);
        QCOMPARE(edits.count(), 0);
        // Exactly one signal each: a second would mean the control handles the same change twice.
        QCOMPARE(moved.count(), 1);
        QCOMPARE(text.count(), 1);
        QCOMPARE(control.position(), 0.5);

        control.setValue(7.5);
        QCOMPARE(edits.count(), 1);
        QCOMPARE(control.position(), 0.75);

        // Reset writes the default, 2, by the same path as a user's edit, so the edit count goes
        // from 1 to 2.
        control.reset();
        QCOMPARE(parameter->getValue().toDouble(), 2.0);
        QCOMPARE(edits.count(), 2);
    }

    // Beside a slider or a fader the text is the first of the readout's
    // texts for the parameter, on a mixer's own parameters.
    void textIsTheReadouts_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("delay distance 10 m") << "distance" << 10.0 << "10.0 m";
        QTest::newRow("gate attack 0.1 ms") << "attack" << 0.1 << "0.1 ms";
        QTest::newRow("gate attack 100 ms") << "attack" << 100.0 << "100 ms";
        // Only the very bottom of the fader reads "off"; the next row, 0.1 dB higher, must read as
        // a number again.
        QTest::newRow("fader -120 dB") << "fader" << -120.0 << "off";
        QTest::newRow("fader -119.9 dB") << "fader" << -119.9 << "-119.9 dB";
        QTest::newRow("fader -6 dB") << "fader" << -6.0 << "-6.0 dB";
        QTest::newRow("frequency 99.5 Hz") << "frequency" << 99.5 << "99.5 Hz";
        // From the kilohertz range on the unit changes and two decimals are shown: 12500 becomes
        // 12.50 kHz, while 99.5 keeps one decimal and Hz.
        QTest::newRow("frequency 12.5 kHz") << "frequency" << 12500.0 << "12.50 kHz";
        // Pan is stored as a signed fraction and read as a percentage with a side: -0.25 is 25 to
        // the left, and 0 has a word of its own.
        QTest::newRow("pan -0.25") << "pan" << -0.25 << "25 L";
        QTest::newRow("pan centre") << "pan" << 0.0 << "center";
        QTest::newRow("ratio 4") << "ratio" << 4.0 << "4.0:1";
        QTest::newRow("trim 0 dB") << "trim" << 0.0 << "0.0 dB";
    }
    void textIsTheReadouts()
    {
        QFETCH(QString, control);
        QFETCH(double, value);
        QFETCH(QString, expected);
        Parameter* parameter = mixerParameter(control);
        QVERIFY(parameter);
        ParameterControl binding;
        binding.setParameter(parameter);
        // The value arrives after binding, so the text has to follow a change and not just be
        // right at the start.
        parameter->externalValueReceived(false, value, ParameterEnums::SPECIAL_SETTER::SETTER_DEVICE);
        QCOMPARE(binding.text(), expected);
    }

    // The attack's text names the vintage steps once the gate turns vintage,
    // without the attack itself changing.
    void textFollowsTheDynamicsModel()
    {
        Parameter* attack = mixerParameter(QStringLiteral("attack"));
        Parameter* model = m_device->channelModel()->input(0)->gateModelParameter();
        QVERIFY(attack && model);
        // The attack is shared with textIsTheReadouts, whose last attack row leaves it at 100, so
        // the starting value is set again here.
        attack->externalValueReceived(false, 0.1, ParameterEnums::SPECIAL_SETTER::SETTER_DEVICE);
        ParameterControl binding;
        binding.setParameter(attack);
        QCOMPARE(binding.text(), QStringLiteral("0.1 ms"));
        QSignalSpy text(&binding, &ParameterControl::textChanged);
        // Only the gate model is written. The text must still be announced once, or a label bound
        // to it would go on showing "0.1 ms".
        model->externalValueReceived(false, 1, ParameterEnums::SPECIAL_SETTER::SETTER_DEVICE);
        QCOMPARE(text.count(), 1);
        QCOMPARE(binding.text(), QStringLiteral("Fast"));
        // Going back shows that the attack kept its value, and leaves the shared mixer on the
        // model the test began with.
        model->externalValueReceived(false, 0, ParameterEnums::SPECIAL_SETTER::SETTER_DEVICE);
        QCOMPARE(binding.text(), QStringLiteral("0.1 ms"));
    }

    // Effect rows read in their display scale, as the effects view shows
    // them: feedback and depth through the formatter's conversion.
    void effectRowText_data()
    {
        QTest::addColumn<int>("fxType");
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        // This row and the next give the same text from 0.2 and from 20: whether feedback is
        // stored as a fraction or a percentage depends on the effect type, not on the code, which
        // is 32 in both.
        QTest::newRow("phaser feedback 0.2") << 16 << 32 << 0.2 << QStringLiteral("20%");
        QTest::newRow("mono delay feedback 20") << 11 << 32 << 20.0 << QStringLiteral("20%");
        // This depth is shown on a scale ten times the stored one, so 0.5 reads as 5.
        QTest::newRow("chorus depth 0.5") << 19 << 34 << 0.5 << QStringLiteral("5");
        QTest::newRow("delay time 1200") << 11 << 30 << 1200.0 << QStringLiteral("1.2 sec");
        QTest::newRow("rate 1") << 16 << 33 << 1.0 << QStringLiteral("1.00 Hz");
    }
    void effectRowText()
    {
        QFETCH(int, fxType);
        QFETCH(int, code);
        QFETCH(double, value);
        QFETCH(QString, expected);
        // The effect type and the code go in as constructor arguments, since the text depends on
        // both. The range of -2000 to 2000 is wide enough for every row's value, the largest being
        // 1200.
        Parameter row(nullptr, 2, TOLVAN_FORMAT_FLOAT, -1, 0, 0, fxType, 0, 0, 0, code, 0xFFFFFFFFu,
                      floatWord(-2000.0f), floatWord(2000.0f), floatWord(0.0f), true);
        ParameterControl control;
        control.setParameter(&row);
        row.externalValueReceived(false, float(value), ParameterEnums::SPECIAL_SETTER::SETTER_DEVICE);
        QCOMPARE(control.text(), expected);
    }

    // A bool has just two resting places: 0.8 turns it on and the position then reads 1.0, not
    // 0.8. The exact midpoint is not tested.
    void boolParameterIsOnAboveHalfway()
    {
        auto parameter = boolParameter();
        ParameterControl control;
        control.setParameter(parameter.get());
        control.setPosition(0.8);
        QCOMPARE(parameter->getValue().toBool(), true);
        QCOMPARE(control.position(), 1.0);
        control.setPosition(0.2);
        QCOMPARE(parameter->getValue().toBool(), false);
    }

    // Touching a control sends its signal once and leaves the parameter unwritten, so no edit may
    // be counted.
    void touchIsOnlyReported()
    {
        auto parameter = floatParameter(0, 10, 2);
        ParameterControl control;
        control.setParameter(parameter.get());
        QSignalSpy touched(&control, &ParameterControl::touched);
        QSignalSpy edits(parameter.get(), &Parameter::valueChangedFromQml);
        control.touch();
        QCOMPARE(touched.count(), 1);
        QCOMPARE(edits.count(), 0);
    }

    // Without a parameter (a model that lacks the control) nothing is
    // written and the control rests at its lowest end.
    void withoutParameter()
    {
        ParameterControl control;
        QVERIFY(!control.isValid());
        // Neither call has a parameter to write to; both must simply do nothing.
        control.setPosition(0.7);
        control.reset();
        QCOMPARE(control.position(), 0.0);
        QVERIFY(control.text().isEmpty());

        auto parameter = floatParameter(0, 10, 2);
        control.setParameter(parameter.get());
        QVERIFY(control.isValid());
        // The control does not own its parameter. When the parameter is destroyed while bound, the
        // control has to notice and turn invalid by itself.
        parameter.reset();
        QVERIFY(!control.isValid());
        // No check follows: the call passes by not reaching for the destroyed parameter.
        control.setPosition(0.5);
    }
};

// The guiless main creates a QCoreApplication only, so the test runs without a display.
QTEST_GUILESS_MAIN(TestParameterControl)

#include "tst_parametercontrol.moc"
