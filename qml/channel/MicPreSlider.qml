import QtQuick 2.15
import ParameterControl 1.0
import StripMeter 1.0
import controls 1.0
import theme 1.0

// The pre-amp of one input: "MIC PRE" and its number, phantom power, the
// gain in its steps (0.5 dB on the second-generation mixers, 3 dB on the
// others) and the input's meter while the input listens to this pre-amp.
Rectangle {
    id: strip

    property var channel: null

    property var device: null
    readonly property var presenter: device ? device.presenter : null
    readonly property var gainParameter: channel ? channel.preAmpGainParameter() : null
    readonly property var phantomParameter: channel ? channel.preAmp48VParameter() : null
    readonly property int number: channel ? channel.instance + 1 : 0
    readonly property bool secondGeneration: device ? device.generation === 2 : false
    readonly property real step: secondGeneration ? 0.5 : 3.0
    // The source the input takes: A while the A/B select is on, else B.
    readonly property var abSelect: channel ? channel.inputRoutingABSelectParameter() : null
    readonly property var sourceParameter: !channel ? null
        : (!abSelect || abSelect.value === true) ? channel.inputRoutingASourceParameter() : channel.inputRoutingBSourceParameter()
    // ROUTINGSRC_MIC_PRE (1000) plus the 0-based pre-amp.
    readonly property bool listensToOwnPreamp: sourceParameter !== null && channel !== null
                                               && sourceParameter.value === 1000 + channel.instance

    objectName: "micPre" + number
    color: Theme.micPreStrip
    radius: Theme.radiusNormal
    border.color: Theme.processingPanelBorder
    width: 72
    height: 400

    Column {
        id: title
        y: Theme.spacingSmall
        width: parent.width
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "MIC PRE"
            color: Theme.processingLabel
            font.pixelSize: Theme.fontTiny
            font.bold: true
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: strip.number
            color: Theme.processingTitle
            font.pixelSize: Theme.fontLarge
            font.bold: true
        }
    }
    ParameterButton {
        id: phantom
        objectName: "phantomButton" + strip.number
        anchors.top: title.bottom
        anchors.topMargin: Theme.spacingSmall
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 2 * Theme.spacingNormal
        text: "48v"
        textScale: 0.8
        selectedColor: Theme.phantomOn
        parameter: strip.phantomParameter
    }
    ParameterControl { id: gainText; parameter: strip.gainParameter }
    Text {
        id: value
        objectName: "micPreGainText" + strip.number
        textFormat: Text.PlainText
        anchors.top: phantom.bottom
        anchors.topMargin: Theme.spacingSmall
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: gainText.text
        color: Theme.textOnDark
        font.pixelSize: Theme.fontNormal
    }
    VerticalParameterSlider {
        id: slider
        objectName: "micPreGain" + strip.number
        anchors.top: value.bottom
        anchors.topMargin: Theme.spacingSmall
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.spacingNormal
        x: Theme.spacingNormal
        width: 32
        parameter: strip.gainParameter
        stepValue: strip.step
        fillColor: Theme.sliderFill
        onTouched: if (strip.presenter && strip.gainParameter) strip.presenter.setSelectedChannelFromParameter(strip.gainParameter)
    }
    StripMeter {
        objectName: "micPreMeter" + strip.number
        visible: strip.listensToOwnPreamp
        anchors.top: slider.top
        anchors.bottom: slider.bottom
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacingNormal
        width: 8
        // New presenters come with a new current mixer.
        presenter: visible && _meterpresentermanager.generation >= 0
                   ? _meterpresentermanager.presenterForParameter(strip.channel.meterParameter()) : null
        showPeak: _globalSettings.meterPeakHold !== 2 /* off */
        trackColor: Theme.meterTrack
        lowColor: Theme.meterLow
        highColor: Theme.meterHigh
        clipColor: Theme.meterClip
        peakColor: Theme.meterPeak
    }
}
