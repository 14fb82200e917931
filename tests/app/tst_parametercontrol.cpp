// The one binding of faders, sliders and knobs: position through the taper
// or linearly, the step rule, the formatter's text, reset and touch, and a
// change from elsewhere that moves the control without being an edit.

#include "OrvEnums.h"
#include "Parameter.h"
#include "ParameterControl.h"
#include "Taper.h"
#include "TaperDistributor.h"

#include <QSignalSpy>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

quint32 floatWord(float f)
{
    quint32 raw;
    std::memcpy(&raw, &f, sizeof raw);
    return raw;
}

// A float parameter of the given kind (the formatter keys its unit on it).
std::unique_ptr<Parameter> floatParameter(double min, double max, double def, int kind = 0)
{
    return std::make_unique<Parameter>(nullptr, 7, TOLVAN_FORMAT_FLOAT, ORV_TARGET_SNAPSHOT, 1, 0, 0, 0, 0, 0,
                                       kind, 0xFFFFFFFFu, floatWord(float(min)), floatWord(float(max)),
                                       floatWord(float(def)), false);
}

std::unique_ptr<Parameter> boolParameter()
{
    return std::make_unique<Parameter>(nullptr, 8, TOLVAN_FORMAT_BOOL, ORV_TARGET_SNAPSHOT, 1, 0, 0, 0, 0, 0, 0,
                                       0xFFFFFFFFu, 0u, 1u, 0u, false);
}

} // namespace

class TestParameterControl : public QObject
{
    Q_OBJECT

private slots:
    // Linear controls snap a written value down to a multiple of the step.
    void linearPositionWithStep_data()
    {
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("expected");
        QTest::newRow("no step") << 0.0 << 0.55 << 33.0;
        QTest::newRow("step 3 at 0.55") << 3.0 << 0.55 << 33.0;
        QTest::newRow("step 3 at 0.56") << 3.0 << 0.56 << 33.0;
        QTest::newRow("step 3 at 0.6") << 3.0 << 0.6 << 36.0;
        QTest::newRow("below the travel") << 3.0 << -0.4 << 0.0;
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
        control.setStepValue(step);
        control.setPosition(position);
        QVERIFY(qAbs(parameter->getValue().toDouble() - expected) < 1e-4);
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
        control.setPosition(1.3);
        QCOMPARE(parameter->getValue().toFloat(), 10.0f);
        control.setPosition(-0.5);
        QCOMPARE(parameter->getValue().toFloat(), -120.0f);
        control.setPosition(0.5);
        QCOMPARE(parameter->getValue().toFloat(), taper->valueFromPercent(0.5f));
        QVERIFY(qAbs(control.position() - 0.5) < 1e-4);
        QCOMPARE(control.positionOfValue(10), 1.0);
        QCOMPARE(control.valueAtPosition(0), qreal(-120));
    }

    // An edit goes through the parameter's QML setter (and so to the
    // mixer); a change from the mixer only moves the control.
    void editsAndOutsideChanges()
    {
        auto parameter = floatParameter(0, 10, 2);
        ParameterControl control;
        control.setParameter(parameter.get());
        QSignalSpy edits(parameter.get(), &Parameter::valueChangedFromQml);
        QSignalSpy moved(&control, &ParameterControl::positionChanged);
        QSignalSpy text(&control, &ParameterControl::textChanged);

        parameter->externalValueReceived(false, 5.0, ParameterEnums::SPECIAL_SETTER::SETTER_DEVICE);
        QCOMPARE(edits.count(), 0);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(text.count(), 1);
        QCOMPARE(control.position(), 0.5);

        control.setValue(7.5);
        QCOMPARE(edits.count(), 1);
        QCOMPARE(control.position(), 0.75);

        control.reset();
        QCOMPARE(parameter->getValue().toDouble(), 2.0);
        QCOMPARE(edits.count(), 2);
    }

    void textIsTheFormattersReadout()
    {
        auto parameter = floatParameter(-120, 10, 0, OrvEnums::ORVPARAMETER_FADER);
        ParameterControl control;
        control.setParameter(parameter.get());
        parameter->externalValueReceived(false, -6.0, ParameterEnums::SPECIAL_SETTER::SETTER_DEVICE);
        QVERIFY2(control.text().contains(QStringLiteral("-6")), qPrintable(control.text()));
        QVERIFY2(control.text().contains(QStringLiteral("dB")), qPrintable(control.text()));
    }

    // Effect rows read in their display scale, as the effects view shows
    // them: feedback and depth through the formatter's conversion.
    void effectRowText_data()
    {
        QTest::addColumn<int>("fxType");
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("phaser feedback 0.2") << 16 << 32 << 0.2 << QStringLiteral("20%");
        QTest::newRow("mono delay feedback 20") << 11 << 32 << 20.0 << QStringLiteral("20%");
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
        Parameter row(nullptr, 2, TOLVAN_FORMAT_FLOAT, -1, 0, 0, fxType, 0, 0, 0, code, 0xFFFFFFFFu,
                      floatWord(-2000.0f), floatWord(2000.0f), floatWord(0.0f), true);
        ParameterControl control;
        control.setParameter(&row);
        row.externalValueReceived(false, float(value), ParameterEnums::SPECIAL_SETTER::SETTER_DEVICE);
        QCOMPARE(control.text(), expected);
    }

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
        control.setPosition(0.7);
        control.reset();
        QCOMPARE(control.position(), 0.0);
        QVERIFY(control.text().isEmpty());

        auto parameter = floatParameter(0, 10, 2);
        control.setParameter(parameter.get());
        QVERIFY(control.isValid());
        parameter.reset();
        QVERIFY(!control.isValid());
        control.setPosition(0.5);
    }
};

QTEST_GUILESS_MAIN(TestParameterControl)

#include "tst_parametercontrol.moc"
