import QtQuick 2.15
import StripMeter 1.0
import theme 1.0

// The meters beside a dynamics graph, as the strips draw them: the block's
// gain reduction, and its input and output levels (left and right for a
// stereo pair) without clip lamp or peak line.
Row {
    id: meters

    property var reductionMeter: null
    property var inputMeters: []
    property var outputMeters: []
    readonly property real meterWidth: 8

    spacing: Theme.spacingTiny

    component Labelled: Column {
        property string label: ""
        default property alias bars: bars.data
        height: meters.height
        spacing: Theme.spacingTiny
        Row {
            id: bars
            height: parent.height - caption.height - Theme.spacingTiny
            spacing: Theme.spacingTiny
        }
        Text {
            id: caption
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: parent.label
            color: Theme.processingLabel
            font.pixelSize: Theme.fontTiny
        }
    }
    component Level: StripMeter {
        property var meterParameter: null
        width: meters.meterWidth
        height: parent.height
        // New presenters come with a new current mixer.
        presenter: meterParameter && _meterpresentermanager.generation >= 0
                   ? _meterpresentermanager.presenterForParameter(meterParameter) : null
        showPeak: false
        trackColor: Theme.meterTrack
        lowColor: Theme.meterLow
        highColor: Theme.meterHigh
        clipColor: Theme.meterHigh
        peakColor: Theme.meterPeak
    }

    Labelled {
        label: "GR"
        StripMeter {
            objectName: "gainReductionMeter"
            width: meters.meterWidth
            height: parent.height
            reductionParameter: meters.reductionMeter
            trackColor: Theme.meterTrack
            reductionColor: Theme.gainReduction
        }
    }
    Labelled {
        label: "In"
        Repeater {
            model: meters.inputMeters
            delegate: Level { meterParameter: modelData }
        }
    }
    Labelled {
        label: "Out"
        Repeater {
            model: meters.outputMeters
            delegate: Level { meterParameter: modelData }
        }
    }
}
