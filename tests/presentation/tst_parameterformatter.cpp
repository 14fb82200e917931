/*
 * Pins how ParameterFormatter turns parameters into readouts, names, button sets, visibility,
 * units, tapers and stored values. Nearly all tests build free-standing parameters with make or
 * fx, whose kind and section, or effect code and type, select the rule, and compare the result
 * with a table row. One number can mean different things for a mixer parameter and an effect, so
 * the effect flag is part of each case. Some conversions also depend on the current mixer, which
 * the formatter gets through a provider set in initTestCase. Tests that need a mixer, or need
 * there to be none, arrange that themselves and don't count on what an earlier test left.
 */
#include <QtTest>

#include <cstring>
#include <memory>

#include "ChannelServices.h"
#include "FxParameterModel.h"
#include "LocaleRuns.h"
#include "MessageCapture.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "OrvDeviceParameterModel.h"
#include "OrvEnums.h"
#include "Parameter.h"
#include "ParameterFormatter.h"
#include "TaperDistributor.h"
#include "TestHome.h"

namespace {

using Setter = ParameterEnums::SPECIAL_SETTER;

// Gives the bit pattern of a float, not its rounded value: 1.0f becomes 0x3F800000. memcpy is the
// defined way to do this, where a pointer cast would break the aliasing rules.
quint32 bits(float f)
{
    quint32 raw;
    std::memcpy(&raw, &f, sizeof raw);
    return raw;
}

// A free-standing parameter with the address the rules read: kind (or
// effect code), section (or effect type), format and the is-effect flag.
Parameter *make(QObject *owner, int kind, int section, TOLVAN_format format, bool isFx, const QVariant &value)
{
    // The constructor takes limits and default as plain 32-bit words, so their meaning hangs on
    // the format: bit patterns for a float, the integers themselves otherwise. A float limit
    // passed as an integer would be read as a quite different number.
    const bool isFloat = format == TOLVAN_FORMAT_FLOAT;
    const quint32 lo = isFloat ? bits(-1.0e6f) : quint32(-1000000);
    const quint32 hi = isFloat ? bits(1.0e6f) : 1000000u;
    auto *p = new Parameter(owner, 0, format, isFx ? -1 : 0, 0, 0, section, 0, 0, 0, kind, 0xFFFFFFFFu, lo, hi,
                            isFloat ? bits(0.0f) : 0u, isFx);
    // An invalid QVariant leaves the parameter at its default of zero; the conversion tests use
    // this, since they hand the input over separately.
    if (value.isValid())
        p->setLocalValue(value, Setter::SETTER_USER);
    return p;
}

// For effects the kind slot carries the effect code and the section slot the effect type, for
// example 30 and 11 for the mono delay time. The value is stored as a float, also for codes whose
// values are really choices.
Parameter *fx(QObject *owner, int code, int type, const QVariant &value = QVariant(0.0f))
{
    return make(owner, code, type, TOLVAN_FORMAT_FLOAT, true, value);
}

} // namespace

class TestParameterFormatter : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;
    // Owns the current mixer. Null until a test calls useMixer, and the provider passes that null
    // on.
    std::unique_ptr<OrvDevice> device;
    ParameterFormatter formatter;
    // Handed to every parameter the tests make. It lives as long as the test object, so parameters
    // pile up over the rows instead of going away after each one.
    QObject owner;

    void useMixer(int model)
    {
        // Replaces and deletes the mixer before it, so pointers into the old one, such as its
        // parameters or effects model, are dead after this call.
        device.reset(OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_model(model),
                                                                            QStringLiteral("Formatter")));
        QVERIFY(device);
    }

private slots:
    void initTestCase()
    {
        home.reset(new TestHome);
        QVERIFY(home->isValid());
        // The lambda looks at device on each call, so a mixer swapped in later is seen without
        // setting the provider again.
        ChannelServices::setCurrentDeviceProvider([this] { return device.get(); });
    }

    void cleanupTestCase()
    {
        // Cleared before the mixer goes, and because the lambda holds this, which must not be
        // called once the test object is gone.
        ChannelServices::setCurrentDeviceProvider(nullptr);
        device.reset();
    }

    // Readouts of effect parameters (isFx): number, decimals and unit.
    void fxReadout_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("type");
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("expected");

        // Decimals go by the code, not the unit: 250 ms of delay shows one, 25 ms of predelay
        // shows none. Times change to seconds at 1000 itself, as the third row shows with 1.0 sec,
        // and frequencies become kHz in the same manner.
        QTest::newRow("delay time 250") << 30 << 11 << 250.0f << "250.0 ms";
        QTest::newRow("delay time 1200") << 30 << 11 << 1200.0f << "1.2 sec";
        QTest::newRow("delay time 1000") << 30 << 13 << 1000.0f << "1.0 sec";
        QTest::newRow("predelay 25") << 17 << 2 << 25.0f << "25 ms";
        QTest::newRow("predelay 1500") << 17 << 2 << 1500.0f << "1.5 sec";
        QTest::newRow("HF damping 4000") << 20 << 2 << 4000.0f << "4.0 kHz";
        QTest::newRow("HF damping 500") << 20 << 2 << 500.0f << "500.0 Hz";
        QTest::newRow("decay 2.5") << 18 << 2 << 2.5f << "2.5 s";
        QTest::newRow("rate 1") << 33 << 16 << 1.0f << "1.00 Hz";
        QTest::newRow("mod rate 0.25") << 27 << 2 << 0.25f << "0.25 Hz";
        QTest::newRow("feedback converted 20") << 32 << 16 << 20.0f << "20%";
        QTest::newRow("depth converted 5") << 34 << 16 << 5.0f << "5";
        QTest::newRow("ER level -3.26") << 23 << 2 << -3.26f << "-3.3 dB";
        QTest::newRow("upper Q") << 49 << 23 << 2.0f << "2.0";
        QTest::newRow("acceleration") << 41 << 18 << 25.0f << "25.0%";
        QTest::newRow("voices: no unit below 17") << 16 << 19 << 2.0f << "2.0";
        // Number 13 is a distance among the mixer's own parameters. As an effect code it gets no
        // unit, but still loses its decimals: 12.0 reads as 12, where code 60 turns 1.24 into 1.2.
        QTest::newRow("code 13 is time-like by number") << 13 << 2 << 12.0f << "12";
        QTest::newRow("unknown code 60") << 60 << 2 << 1.24f << "1.2";
    }
    void fxReadout()
    {
        QFETCH(int, code);
        QFETCH(int, type);
        QFETCH(float, value);
        QFETCH(QString, expected);
        // The same value is stored and passed, so these rows don't tell which of the two is read;
        // enumeratedTexts does that.
        Parameter *p = fx(&owner, code, type, value);
        QCOMPARE(formatter.readoutForCurrentParameterValue(p, QVariant(value), true), expected);
    }

    // Readouts of the mixer's own parameters (isFx false).
    void readout_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("format");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");

        const int f = TOLVAN_FORMAT_FLOAT;
        QTest::newRow("fader -12.5") << 6 << f << QVariant(-12.5f) << "-12.5 dB";
        QTest::newRow("fader -120") << 6 << f << QVariant(-120.0f) << "-120 dB";
        QTest::newRow("fader -99.9") << 6 << f << QVariant(-99.9f) << "-99.9 dB";
        QTest::newRow("gain 100") << 117 << f << QVariant(100.0f) << "100 dB";
        // Kind 17 is a frequency here, while effect code 17 is a predelay; only the effect flag
        // tells them apart. Whole numbers also read differently: 440 Hz here, but 500.0 Hz for an
        // effect.
        QTest::newRow("frequency 2500") << 17 << f << QVariant(2500.0f) << "2.5 kHz";
        QTest::newRow("frequency 440") << 17 << f << QVariant(440.0f) << "440 Hz";
        QTest::newRow("temperature 21.5") << 19 << f << QVariant(21.5f) << QString::fromUtf8("21.5°C");
        QTest::newRow("attack 12.4") << 126 << f << QVariant(12.4f) << "12 ms";
        QTest::newRow("release 1500") << 127 << f << QVariant(1500.0f) << "1.5 sec";
        QTest::newRow("distance 3") << 13 << f << QVariant(3.0f) << "3 ms";
        QTest::newRow("pan: no unit") << 135 << f << QVariant(-0.5f) << "-0.5";
        QTest::newRow("int value") << 132 << int(TOLVAN_FORMAT_INT) << QVariant(3) << "3";
        QTest::newRow("bool value") << 8 << int(TOLVAN_FORMAT_BOOL) << QVariant(true) << "1";
        // An integer shows no decimals but keeps the unit of its kind, so 7 on kind 6 reads as 7
        // dB.
        QTest::newRow("uint value") << 6 << int(TOLVAN_FORMAT_UINT) << QVariant(7u) << "7 dB";
    }
    void readout()
    {
        QFETCH(int, kind);
        QFETCH(int, format);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        Parameter *p = make(&owner, kind, 0, TOLVAN_format(format), false, value);
        QCOMPARE(formatter.readoutForCurrentParameterValue(p, value), expected);
    }

    // Waveform and sweep-type texts read the parameter, not the value passed.
    void enumeratedTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("own");
        QTest::addColumn<QString>("expected");

        // Values 0 to 4 index the first five names. The sixth, Oops, is the answer for anything
        // out of range, which the loop tests with 5 and the row after it with -1.
        const char *waves[] = { "Sine", "Square", "Triangle", "Saw", "Reverse Saw", "Oops" };
        for (int i = 0; i < 6; ++i)
            QTest::newRow(qPrintable(QStringLiteral("waveform %1").arg(i))) << 35 << 16 << i << waves[i];
        QTest::newRow("waveform -1") << 35 << 16 << -1 << "Oops";
        QTest::newRow("sweep LPF") << 16 << 23 << 0 << "LPF";
        QTest::newRow("sweep HPF") << 16 << 24 << 1 << "HPF";
        QTest::newRow("sweep PEQ") << 16 << 25 << 2 << "PEQ";
        // Only 0, 1, 2 and 8 have a text of their own. Every other value tried, 9 and -1 included,
        // reads as Shelf.
        for (int v = 3; v <= 7; ++v)
            QTest::newRow(qPrintable(QStringLiteral("sweep %1").arg(v))) << 16 << 23 << v << "Shelf";
        QTest::newRow("sweep 8") << 16 << 23 << 8 << "Bandpass";
        QTest::newRow("sweep 9") << 16 << 23 << 9 << "Shelf";
        QTest::newRow("sweep -1") << 16 << 25 << -1 << "Shelf";
        // Code 16 is a sweep type only for effect types 23 to 25. Type 19 has no texts for it, so
        // the passed 123 is formatted as a number and the parameter's own 2 is ignored.
        QTest::newRow("voices outside sweep types") << 16 << 19 << 2 << "123.0";
    }
    void enumeratedTexts()
    {
        QFETCH(int, code);
        QFETCH(int, type);
        QFETCH(int, own);
        QFETCH(QString, expected);
        Parameter *p = fx(&owner, code, type, float(own));
        // The passed 123 is never equal to the stored value, so a text taken from the argument
        // instead of the parameter would fail.
        QCOMPARE(formatter.readoutForCurrentParameterValue(p, QVariant(123.0f), true), expected);
    }

    // Name, tap label, buttons and visibility per effect code and type.
    void fxCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tap");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<bool>("hidden");

        const QStringList none;
        // The values given to a parameter without buttons of its own. They are ints on purpose, as
        // fxCodes compares types too.
        const QVariantList plain { 0, 1 };
        QTest::newRow("mono delay 1") << 30 << 11 << "Delay Time" << "Tap" << none << plain << false;
        // The second delay, code 31, is hidden for types 11 and 12 and shown for 13, 14 and 15,
        // where it also has a label of its own.
        QTest::newRow("mono delay 2") << 31 << 11 << "" << "" << none << plain << true;
        QTest::newRow("tape echo 2") << 31 << 12 << "" << "" << none << plain << true;
        QTest::newRow("stereo delay 1") << 30 << 13 << "Delay L" << "Tap L" << none << plain << false;
        QTest::newRow("stereo delay 2") << 31 << 13 << "Delay R" << "Tap R" << none << plain << false;
        QTest::newRow("ping pong 2") << 31 << 14 << "Delay R" << "Tap R" << none << plain << false;
        QTest::newRow("multitap 1") << 30 << 15 << "Delay 1" << "Tap 1" << none << plain << false;
        QTest::newRow("multitap 2") << 31 << 15 << "Delay 2" << "Tap 2" << none << plain << false;
        QTest::newRow("mod delay") << 30 << 22 << "Delay Time" << "Tap" << none << plain << false;
        QTest::newRow("chorus delay") << 30 << 19 << "Delay Time" << "" << none << plain << false;
        // The same two buttons stand for different stored values: 0 and 2 for type 19, 1 and 3 for
        // type 20. Any code that writes or reads voices has to go through the type.
        QTest::newRow("voices mono chorus") << 16 << 19 << "Voices" << "" << QStringList { "One", "Two" }
                                            << QVariantList { 0, 2 } << false;
        QTest::newRow("voices stereo chorus") << 16 << 20 << "Voices" << "" << QStringList { "One", "Two" }
                                              << QVariantList { 1, 3 } << false;
        QTest::newRow("voices elsewhere") << 16 << 21 << "Voices" << "" << QStringList { "One", "Two" }
                                          << QVariantList { 0.25, 0.75 } << true;
        QTest::newRow("sweep type") << 16 << 24 << "Sweep Type" << "" << none << plain << false;
        QTest::newRow("width") << 38 << 20 << "Width" << "" << QStringList { "Narrow", "Wide" }
                               << QVariantList { 0, 0.7 } << false;
        QTest::newRow("acceleration") << 41 << 18 << "Acceleration" << "" << QStringList { "Slow", "Fast" }
                                      << QVariantList { 0.25, 0.75 } << false;
        QTest::newRow("speed") << 44 << 18 << "Speed" << "" << QStringList { "Low", "High" } << plain << false;
        QTest::newRow("enable") << 45 << 18 << "Enable" << "" << QStringList { "Off", "On" } << plain << false;
        QTest::newRow("mode") << 46 << 2 << "Mode" << "" << none << plain << true;
        QTest::newRow("tremelo") << 40 << 18 << "Tremelo Depth" << "" << none << plain << false;
        // In the sweep types 23, 24 and 25 visibility changes with the type: Position shows only
        // in 23, Rate shows in 25 but not in 23, and Auto Lower Gain shows in 24 but not in 25.
        // The name is given even when the parameter is hidden.
        QTest::newRow("position manual") << 56 << 23 << "Position" << "" << none << plain << false;
        QTest::newRow("position auto") << 56 << 24 << "Position" << "" << none << plain << true;
        QTest::newRow("position lfo") << 56 << 25 << "Position" << "" << none << plain << true;
        QTest::newRow("rate manual") << 33 << 23 << "Rate" << "" << none << plain << true;
        QTest::newRow("rate lfo") << 33 << 25 << "Rate" << "" << none << plain << false;
        QTest::newRow("waveform auto") << 35 << 24 << "Waveform" << "" << none << plain << true;
        QTest::newRow("auto upper gain manual") << 53 << 23 << "Auto Upper Gain" << "" << none << plain << true;
        QTest::newRow("auto lower gain lfo") << 54 << 25 << "Auto Lower Gain" << "" << none << plain << true;
        QTest::newRow("auto lower gain auto") << 54 << 24 << "Auto Lower Gain" << "" << none << plain << false;
        QTest::newRow("mod depth ms") << 39 << 21 << "Mod Depth" << "" << none << plain << false;
        QTest::newRow("code 15") << 15 << 2 << "Unknown" << "" << none << plain << false;
        QTest::newRow("code 0") << 0 << 2 << "Unknown" << "" << none << plain << false;
        QTest::newRow("code 57") << 57 << 2 << "Unknown" << "" << none << plain << false;
    }
    void fxCodes()
    {
        QFETCH(int, code);
        QFETCH(int, type);
        QFETCH(QString, name);
        QFETCH(QString, tap);
        QFETCH(QStringList, buttons);
        QFETCH(QVariantList, values);
        QFETCH(bool, hidden);
        Parameter *p = fx(&owner, code, type);
        QCOMPARE(formatter.nameForFxParameter(p), name);
        QCOMPARE(formatter.buttonNameForFxTapParameter(p), tap);
        QCOMPARE(formatter.buttonNamesForFxParameter(p), buttons);
        const QVariantList got = formatter.buttonValuesForFxParameter(p);
        QCOMPARE(got, values);
        // QVariant compares numbers by value, so int 0 equals double 0.0 and the list comparison
        // can't see a changed type. The width row, for one, expects an int 0 beside a double 0.7.
        // The lists have the same length by now, so the index is in range.
        for (int i = 0; i < got.size(); ++i)
            QCOMPARE(got.at(i).userType(), values.at(i).userType());
        QCOMPARE(formatter.isHiddenParameter(p), hidden);
    }

    // Every named code (16 to 56) and its unit and taper, pinned as a whole.
    void codeTableCounts()
    {
        QMap<int, int> units;
        int frequencyTapers = 0;
        int qTapers = 0;
        // Runs a little past both ends of the named range, 61 codes in all, so that a code added
        // or dropped at either end shows up. All use type 2; the counts below hold for that type.
        for (int code = 0; code <= 60; ++code) {
            Parameter *p = fx(&owner, code, 2);
            const bool named = formatter.nameForFxParameter(p) != QLatin1String("Unknown");
            QCOMPARE(named, code >= 16 && code <= 56);
            ++units[ParameterFormatter::unitForParameter(p, true)];
            // Tapers are shared objects, so comparing pointers is enough. A code must have one of
            // these two or none at all.
            Taper *taper = formatter.taperForFxParameter(p);
            if (taper == TaperDistributor::singleton()->eqFrequencyTaper())
                ++frequencyTapers;
            else if (taper == TaperDistributor::singleton()->eqQTaper())
                ++qTapers;
            else
                QVERIFY(!taper);
        }
        QCOMPARE(frequencyTapers, 3);
        QCOMPARE(qTapers, 2);
        QCOMPARE(units.value(ParameterFormatter::Decibel), 7);
        QCOMPARE(units.value(ParameterFormatter::Milliseconds), 6);
        QCOMPARE(units.value(ParameterFormatter::Seconds), 1);
        QCOMPARE(units.value(ParameterFormatter::Hertz), 11);
        QCOMPARE(units.value(ParameterFormatter::Percent), 3);
        // Code 19 would be a temperature for a mixer parameter, but no effect code has that unit.
        // value() gives 0 for a unit that never came up.
        QCOMPARE(units.value(ParameterFormatter::Temperature), 0);
        // 7 + 6 + 1 + 11 + 3 makes 28 codes with a unit, which leaves 33 of the 61 without. A code
        // that moves from one unit to another changes two of these counts.
        QCOMPARE(units.value(ParameterFormatter::None), 61 - 28);
    }

    // QML reaches the formatter through its meta-object, the taper included.
    void callsThroughTheMetaObject()
    {
        Parameter *p = fx(&owner, 47, 23);
        Taper *taper = nullptr;
        // The call is found by name and argument types at run time and returns false if the method
        // can't be invoked or its types don't match. A direct connection is needed, since a queued
        // call can't hand back a value.
        QVERIFY(QMetaObject::invokeMethod(&formatter, "taperForFxParameter", Qt::DirectConnection,
                                          Q_RETURN_ARG(Taper *, taper), Q_ARG(Parameter *, p)));
        QCOMPARE(taper, TaperDistributor::singleton()->eqFrequencyTaper());
        QString text;
        QVERIFY(QMetaObject::invokeMethod(&formatter, "readoutForCurrentParameterValue", Qt::DirectConnection,
                                          Q_RETURN_ARG(QString, text), Q_ARG(Parameter *, p),
                                          Q_ARG(QVariant, QVariant(2500.0f)), Q_ARG(bool, true)));
        QCOMPARE(text, QStringLiteral("2.5 kHz"));
        // Looks the enum up by name, as QML does. Were the enum or the key not registered,
        // keyToValue would give -1 and the comparison would fail. The number itself is pinned too,
        // so reordering the enum breaks this test.
        const int unit = ParameterFormatter::staticMetaObject.enumerator(
                                                                 ParameterFormatter::staticMetaObject.indexOfEnumerator("ParameterUnit"))
                             .keyToValue("Temperature");
        QCOMPARE(unit, 5);
    }

    // A typed row of a real mixer's effects model reads as its free twin.
    void realEffectRow()
    {
        useMixer(TolvanEnums::CORVANE_MODEL_HOLLINS);
        FxParameterModel *model = device->fxParameterModel();
        QVERIFY(model);
        Parameter *delay = nullptr;
        // The result of the call is not checked here, because delay stays null if the method isn't
        // found and the next check catches that.
        QMetaObject::invokeMethod(model, "delay_mono_delay", Qt::DirectConnection, Q_RETURN_ARG(Parameter *, delay),
                                  Q_ARG(int, 0));
        QVERIFY(delay);
        QVERIFY(delay->getIsFxParameter());
        // The same answers as for the free parameter with code 30 and type 11 in fxCodes and
        // fxReadout, which ties those tables to the codes a real mixer uses.
        QCOMPARE(formatter.nameForFxParameter(delay), QStringLiteral("Delay Time"));
        QCOMPARE(formatter.buttonNameForFxTapParameter(delay), QStringLiteral("Tap"));
        QVERIFY(formatter.isDelay1Parameter(delay));
        QCOMPARE(formatter.readoutForCurrentParameterValue(delay, QVariant(1200.0f), true), QStringLiteral("1.2 sec"));
    }

    void selection_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("type");
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("expected");

        // The button values are 0 and the double 0.7, which the float 0.7f never equals exactly,
        // so the match needs a tolerance. It takes in 0.695, off by 0.005, but not 0.72, off by
        // 0.02. The result is the button's index, or -1 when no button fits.
        QTest::newRow("width 0.7") << 38 << 20 << 0.7f << 1;
        QTest::newRow("width 0.695") << 38 << 20 << 0.695f << 1;
        QTest::newRow("width 0") << 38 << 20 << 0.0f << 0;
        QTest::newRow("width 0.5") << 38 << 20 << 0.5f << -1;
        QTest::newRow("width 0.72") << 38 << 20 << 0.72f << -1;
        QTest::newRow("stereo chorus voices 3") << 16 << 20 << 3.0f << 1;
        // A code without buttons of its own is matched against the plain values 0 and 1.
        QTest::newRow("other code 1") << 17 << 2 << 1.0f << 1;
    }
    void selection()
    {
        QFETCH(int, code);
        QFETCH(int, type);
        QFETCH(float, value);
        QFETCH(int, expected);
        QCOMPARE(formatter.selectionForParameter(fx(&owner, code, type), QVariant(value)), expected);
    }

    // Typed numbers into the stored unit.
    void conversion_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("section");
        QTest::addColumn<bool>("isFx");
        QTest::addColumn<uint>("field");
        QTest::addColumn<float>("input");
        QTest::addColumn<float>("expected");

        const int m12 = TolvanEnums::CORVANE_MODEL_HOLLINS;
        // The field number says which unit was typed, and its meaning depends on the kind. For a
        // temperature 1 is Fahrenheit: (212 - 32) x 5 / 9 = 100. For a distance 1 is feet and 2
        // milliseconds. Field 0 is the stored unit and passes through, as does the unknown field
        // 3.
        QTest::newRow("fahrenheit 212") << m12 << 19 << 0 << false << 1u << 212.0f << 100.0f;
        QTest::newRow("celsius field") << m12 << 19 << 0 << false << 0u << 21.0f << 21.0f;
        QTest::newRow("feet 10") << m12 << 13 << 5 << false << 1u << 10.0f << 3.048f;
        // 10 ms at 343 m/s is 3.43 m. With the tolerance of 0.001 used below, the speed may be off
        // by no more than 0.1 m/s.
        QTest::newRow("ms 10 at 20 C") << m12 << 13 << 5 << false << 2u << 10.0f << 3.43f;
        QTest::newRow("metres field") << m12 << 13 << 5 << false << 0u << 10.0f << 10.0f;
        QTest::newRow("distance field 3") << m12 << 13 << 5 << false << 3u << 10.0f << 10.0f;
        // Preamp gain is cut to the model's step, and model 5 has a coarser one than the 0.5 of
        // the others. It goes down, not to the nearest step: -0.2 becomes -0.5 on model 11, where
        // rounding would give 0.
        QTest::newRow("preamp 13.7 model 5") << int(TolvanEnums::CORVANE_MODEL_CALDER) << 117 << 39 << false << 0u
                                             << 13.7f << 12.0f;
        QTest::newRow("preamp 13.7 model 9") << int(TolvanEnums::CORVANE_MODEL_ELSTOW) << 117 << 39 << false << 0u
                                             << 13.7f << 13.5f;
        QTest::newRow("preamp 13.7 model 12") << m12 << 117 << 39 << false << 0u << 13.7f << 13.5f;
        QTest::newRow("preamp -0.2 model 11") << int(TolvanEnums::CORVANE_MODEL_GARROW) << 117 << 39 << false << 0u
                                              << -0.2f << -0.5f;
        // The same kind 117 as the preamp rows, but section 42 instead of 39, so the section
        // decides whether a gain is stepped.
        QTest::newRow("comp gain not stepped") << m12 << 117 << 42 << false << 0u << 13.7f << 13.7f;
        QTest::newRow("pan 50") << m12 << 135 << 0 << false << 0u << 50.0f << 0.5f;
        QTest::newRow("balance -30") << m12 << 143 << 0 << false << 1u << -30.0f << -0.3f;
        QTest::newRow("fader unchanged") << m12 << 6 << 0 << false << 1u << -3.0f << -3.0f;
        // Feedback is multiplied by 100 for type 16, yet left alone for delay types 11 and 15,
        // which already hold a percentage. Depth, in the two rows after those, is multiplied by
        // 10.
        QTest::newRow("fx feedback phaser") << m12 << 32 << 16 << true << 1u << 0.2f << 20.0f;
        QTest::newRow("fx feedback mono delay") << m12 << 32 << 11 << true << 1u << 20.0f << 20.0f;
        QTest::newRow("fx feedback multitap") << m12 << 32 << 15 << true << 1u << 20.0f << 20.0f;
        QTest::newRow("fx depth") << m12 << 34 << 16 << true << 1u << 0.5f << 5.0f;
        QTest::newRow("fx tremelo depth") << m12 << 40 << 18 << true << 0u << 0.5f << 5.0f;
        // 19 and 13 are temperature and distance among mixer parameters. With the effect flag set
        // they must pass through, even with field 1, which would mean Fahrenheit or feet.
        QTest::newRow("fx code 19 (not temperature)") << m12 << 19 << 2 << true << 1u << 212.0f << 212.0f;
        QTest::newRow("fx code 13 (not distance)") << m12 << 13 << 2 << true << 1u << 10.0f << 10.0f;
    }
    void conversion()
    {
        QFETCH(int, model);
        QFETCH(int, kind);
        QFETCH(int, section);
        QFETCH(bool, isFx);
        QFETCH(uint, field);
        QFETCH(float, input);
        QFETCH(float, expected);
        useMixer(model);
        // The millisecond row needs a known temperature for the speed of sound. The pointer is
        // checked because a model may have no such parameter.
        Parameter *temperature = device->parameterModel()->temperature();
        if (temperature)
            temperature->setLocalValue(20.0f, Setter::SETTER_USER);
        Parameter *p = make(&owner, kind, section, TOLVAN_FORMAT_FLOAT, isFx, QVariant());
        const float got = formatter.convertedValueForParameter(p, QVariant(input), field);
        QVERIFY2(qAbs(got - expected) < 0.001f, qPrintable(QStringLiteral("%1 != %2").arg(got).arg(expected)));
    }

    void conversionWithoutMixer()
    {
        // The provider now returns null. Without a mixer there is neither a temperature nor a
        // model step to go by, so both inputs must come back exactly as typed.
        device.reset();
        Parameter *distance = make(&owner, 13, 5, TOLVAN_FORMAT_FLOAT, false, QVariant());
        QCOMPARE(formatter.convertedValueForParameter(distance, QVariant(10.0f), 2), 10.0f);
        Parameter *gain = make(&owner, 117, 39, TOLVAN_FORMAT_FLOAT, false, QVariant());
        QCOMPARE(formatter.convertedValueForParameter(gain, QVariant(13.7f), 0), 13.7f);
    }

    void unknownModelStep()
    {
        // Has to exist before the call so that the warning is caught. An unknown model gets a step
        // of 0.5 along with the message, not an error.
        MessageCapture capture;
        QCOMPARE(ParameterFormatter::preampGainStep(TolvanEnums::CORVANE_MODEL_ARDWICK), 0.5f);
        QVERIFY(capture.contains(QStringLiteral("Unknown device")));
    }

    void predicates_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("expected"); // the predicates that hold, in declaration order

        QTest::newRow("waveform") << 35 << 16 << "waveform";
        QTest::newRow("rate 27") << 27 << 2 << "rate";
        QTest::newRow("rate 33 in sweep") << 33 << 25 << "rate sweep";
        QTest::newRow("depth") << 34 << 16 << "depth";
        QTest::newRow("feedback") << 32 << 11 << "feedback";
        // One parameter can satisfy several predicates. Code 16 is a sweep type only within a
        // sweep effect type, so the next row, with type 19, satisfies none of the eight.
        QTest::newRow("sweep type") << 16 << 23 << "sweep sweepType";
        QTest::newRow("voices") << 16 << 19 << "";
        QTest::newRow("delay 1") << 30 << 13 << "delay1";
        QTest::newRow("delay 2") << 31 << 13 << "delay2";
    }
    void predicates()
    {
        QFETCH(int, code);
        QFETCH(int, type);
        QFETCH(QString, expected);
        Parameter *p = fx(&owner, code, type);
        // Collecting all that hold, in a fixed order, also catches a predicate that is true when
        // it should not be.
        QStringList held;
        if (formatter.isWaveformParameter(p)) held << "waveform";
        if (formatter.isRateParameter(p)) held << "rate";
        if (formatter.isDepthParameter(p)) held << "depth";
        if (formatter.isFeedbackParameter(p)) held << "feedback";
        if (formatter.isSweepFilterParameter(p)) held << "sweep";
        if (formatter.isSweepFilterTypeParameter(p)) held << "sweepType";
        if (formatter.isDelay1Parameter(p)) held << "delay1";
        if (formatter.isDelay2Parameter(p)) held << "delay2";
        QCOMPARE(held.join(QLatin1Char(' ')), expected);
    }

    void nullParameter()
    {
        QCOMPARE(formatter.readoutForCurrentParameterValue(nullptr, 3.0f, true), QString());
        QCOMPARE(formatter.valueToString(nullptr, 3.0f, false), QString());
        QCOMPARE(formatter.nameForFxParameter(nullptr), QString());
        QCOMPARE(formatter.buttonNameForFxTapParameter(nullptr), QString());
        QCOMPARE(formatter.buttonNamesForFxParameter(nullptr), QStringList());
        QCOMPARE(formatter.buttonValuesForFxParameter(nullptr), (QVariantList { 0, 1 }));
        // Null falls back to the plain values 0 and 1, so the value 1 picks index 1, in line with
        // the button values checked just above.
        QCOMPARE(formatter.selectionForParameter(nullptr, 1), 1);
        // A null parameter gives 1.0, not the 7 that was typed, unlike a conversion without a
        // mixer, which returns its input.
        QCOMPARE(formatter.convertedValueForParameter(nullptr, 7, 1), 1.0f);
        QVERIFY(!formatter.taperForFxParameter(nullptr));
        QVERIFY(!formatter.isWaveformParameter(nullptr));
        QVERIFY(!formatter.isSweepFilterParameter(nullptr));
        QVERIFY(!formatter.isHiddenParameter(nullptr));
    }
};

TESSARA_LOCALE_TEST_MAIN(TestParameterFormatter)

#include "tst_parameterformatter.moc"
