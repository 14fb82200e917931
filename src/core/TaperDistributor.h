/*
 * Gives out tapers by name or by id. Each named slot passes its own id to taper(), which returns
 * the object already in m_tapers or has build() make it first. The numeric order of TaperId ties
 * this header to the definition table in the source file.
 */
#pragma once

#include <QObject>

#include <array>

class Taper;

// The shared collection of named tapers (QML: _tapers). Each taper is built
// on its first request, parented to the distributor and handed out as the
// same object for the life of the process.
class TaperDistributor : public QObject
{
    Q_OBJECT
public:
    static TaperDistributor *singleton();

    // The values run from 0 without gaps because they index both the definition table and
    // m_tapers: HoldKnobTaper is 20 and picks row 20. Reordering here means reordering the table
    // as well.
    enum TaperId {
        LinearZeroToTwenty,
        LinearZeroToForty,
        LinearZeroToSixty,
        LinearZeroToThreeHundred,
        LinearZeroToMaxDelayDistanceInMeters,
        LinearNegativeFifteenToFifteen,
        LinearNegativeSixtyToZero,
        LinearNegativeEightyToZero,
        LinearNegativeFortyToTwenty,
        ChannelStripFaderTaper,
        ChannelStripMeterTaper,
        GateCompressorMeterTaper,
        EqFrequencyTaper,
        EqGainTaper,
        EqQTaper,
        HpfFrequencyTaper,
        RatioTaper,
        AttackTaper,
        ReleaseTaper,
        HoldTaper,
        HoldKnobTaper,
        OscillatorTaper,
        // Not a taper but the size of both arrays and the upper bound in taper(); it must stay
        // last.
        TaperCount
    };
    Q_ENUM(TaperId)

    Taper *taper(TaperId id);

public slots:
    // taper() is neither a slot nor invokable, so QML reaches the tapers through these; a new id
    // needs its own slot to be seen there.
    Taper *linearZeroToTwenty() { return taper(LinearZeroToTwenty); }
    Taper *linearZeroToForty() { return taper(LinearZeroToForty); }
    Taper *linearZeroToSixty() { return taper(LinearZeroToSixty); }
    Taper *linearZeroToThreeHundred() { return taper(LinearZeroToThreeHundred); }
    Taper *linearZeroToMaxDelayDistanceInMeters() { return taper(LinearZeroToMaxDelayDistanceInMeters); }
    Taper *linearNegativeFifteenToFifteen() { return taper(LinearNegativeFifteenToFifteen); }
    Taper *linearNegativeSixtyToZero() { return taper(LinearNegativeSixtyToZero); }
    Taper *linearNegativeEightyToZero() { return taper(LinearNegativeEightyToZero); }
    Taper *linearNegativeFortyToTwenty() { return taper(LinearNegativeFortyToTwenty); }
    Taper *channelStripFaderTaper() { return taper(ChannelStripFaderTaper); }
    Taper *channelStripMeterTaper() { return taper(ChannelStripMeterTaper); }
    Taper *gateCompressorMeterTaper() { return taper(GateCompressorMeterTaper); }
    Taper *eqFrequencyTaper() { return taper(EqFrequencyTaper); }
    Taper *eqGainTaper() { return taper(EqGainTaper); }
    Taper *eqQTaper() { return taper(EqQTaper); }
    Taper *hpfFrequencyTaper() { return taper(HpfFrequencyTaper); }
    Taper *ratioTaper() { return taper(RatioTaper); }
    Taper *attackTaper() { return taper(AttackTaper); }
    Taper *releaseTaper() { return taper(ReleaseTaper); }
    Taper *holdTaper() { return taper(HoldTaper); }
    Taper *holdKnobTaper() { return taper(HoldKnobTaper); }
    Taper *oscillatorTaper() { return taper(OscillatorTaper); }

private:
    explicit TaperDistributor(QObject *parent = nullptr);
    Taper *build(TaperId id);

    // Null marks a taper not yet built, and the empty braces start each slot that way. Ownership
    // lies with the QObject parent, not with these pointers.
    std::array<Taper *, TaperCount> m_tapers {};
};
