import QtQuick 2.15
import ParameterControl 1.0
import controls 1.0
import theme 1.0

// The meters beside a dynamics graph: the block's gain reduction as a bar
// growing down from the top, and its input and output levels (left and
// right for a stereo pair), without clip lamp or peak line.
Row {
    id: meters

    property var reductionMeter: null
    property var inputMeters: []
    property var outputMeters: []

    readonly property var reduction: reductionMeter ? _meterpresentermanager.presenterForParameter(reductionMeter) : null
    // A reduction reads as a positive amount in dB; silence (-300) as none.
    readonly property real reductionFraction: reduction && reductionScale.taper
                                              ? 1 - reductionScale.positionOfValue(-Math.max(0, reduction.value)) : 0
    readonly property real meterWidth: 8

    spacing: Theme.spacingTiny

    ParameterControl { id: reductionScale; taper: _tapers.gateCompressorMeterTaper() }

    component Labelled: Column {
        property string label: ""
        default property alias bars: bars.data
        height: meters.height
        spacing: Theme.spacingTiny
        Row {
            id: bars
            height: parent.height - caption.height - 2
            spacing: Theme.spacingTiny
        }
        Text {
            id: caption
            anchors.horizontalCenter: parent.horizontalCenter
            text: parent.label
            color: Theme.processingLabel
            font.pixelSize: Theme.fontTiny
        }
    }

    Labelled {
        label: "GR"
        Rectangle {
            objectName: "gainReductionMeter"
            width: meters.meterWidth
            height: parent.height
            color: Theme.meterTrack
            radius: 1
            Rectangle {
                objectName: "gainReductionBar"
                width: parent.width
                height: parent.height * Math.max(0, Math.min(1, meters.reductionFraction))
                color: Theme.gainReduction
                radius: 1
            }
        }
    }
    Labelled {
        label: "In"
        Repeater {
            model: meters.inputMeters
            delegate: LevelMeter {
                width: meters.meterWidth
                height: parent.height
                showPeak: false
                meterParameter: modelData
            }
        }
    }
    Labelled {
        label: "Out"
        Repeater {
            model: meters.outputMeters
            delegate: LevelMeter {
                width: meters.meterWidth
                height: parent.height
                showPeak: false
                meterParameter: modelData
            }
        }
    }
}
