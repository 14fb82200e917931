import QtQuick 2.15
import ParameterControl 1.0
import controls 1.0
import theme 1.0

// The pre-amp block of an input's routing page: where the mixer has A/B
// sources, the source choice; then the gain of the pre-amp that feeds the
// channel (the input whose mic pre-amp the selected source is) with its
// phantom power, the trim and the polarity. While the "Mic Preamps" limit
// is on these are shown but cannot be changed.
Rectangle {
    id: block
    objectName: "routingPreAmp"

    property var channel: null
    // "Left" or "Right" over a linked pair's block; empty otherwise.
    property string title: ""

    property var device: null
    readonly property var presenter: device ? device.presenter : null
    readonly property bool hasAbSource: device ? device.hasAbSource() : false
    // Read for its change: the pre-amp follows the A/B select and the source.
    readonly property var select: channel ? channel.inputRoutingABSelectParameter() : null
    readonly property var sourceA: channel ? channel.inputRoutingASourceParameter() : null
    readonly property var sourceB: channel ? channel.inputRoutingBSourceParameter() : null
    readonly property var preampChannel: {
        if (!channel)
            return null
        if (select)
            select.value
        if (sourceA)
            sourceA.value
        if (sourceB)
            sourceB.value
        return channel.preampChannel()
    }
    readonly property var gainParameter: preampChannel ? preampChannel.preAmpGainParameter() : null
    readonly property var phantomParameter: preampChannel ? preampChannel.preAmp48VParameter() : null
    readonly property var trimParameter: channel ? channel.trimParameter() : null
    readonly property var polarityParameter: channel ? channel.polarityParameter() : null
    readonly property bool secondGeneration: device ? device.generation === 2 : false
    readonly property real gainStep: secondGeneration ? 0.5 : 3.0
    readonly property bool limited: _accessLimits.micPre().enabled

    function touched(parameter) {
        if (presenter && parameter)
            presenter.setSelectedChannelFromParameter(parameter)
    }

    color: Theme.routingPanel
    radius: Theme.radiusNormal
    border.color: Theme.routingPanelBorder
    implicitHeight: content.implicitHeight + 2 * Theme.spacingNormal

    Column {
        id: content
        x: Theme.spacingNormal
        y: Theme.spacingNormal
        width: parent.width - 2 * x
        spacing: Theme.spacingNormal

        Item {
            width: parent.width
            height: Theme.fontLarge + Theme.spacingSmall
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: block.title !== "" ? block.title : "Pre-Amp"
                color: Theme.routingTitle
                font.pixelSize: Theme.fontMedium
                font.bold: true
            }
            Text {
                objectName: "micPreLockedNote"
                visible: block.limited
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "Mic Preamps locked"
                color: Theme.routingLocked
                font.pixelSize: Theme.fontSmall
            }
        }

        SourceButtons {
            device: block.device
            width: parent.width
            channel: block.hasAbSource ? block.channel : null
        }

        // Gain of the pre-amp that feeds the channel, and its phantom power.
        Item {
            objectName: "gainRow"
            width: parent.width
            height: WindowValues.gButtonHeight + Theme.spacingSmall
            Text {
                id: gainLabel
                width: 44
                anchors.verticalCenter: parent.verticalCenter
                text: "Gain"
                color: Theme.routingLabel
                font.pixelSize: Theme.fontNormal
            }
            ParameterControl { id: gainText; parameter: block.gainParameter }
            HorizontalParameterSlider {
                id: gainSlider
                objectName: "gainSlider"
                visible: block.gainParameter !== null
                enabled: !block.limited
                opacity: enabled ? 1 : 0.5
                anchors.left: gainLabel.right
                anchors.right: gainValue.left
                anchors.rightMargin: Theme.spacingSmall
                anchors.verticalCenter: parent.verticalCenter
                height: WindowValues.gButtonHeight
                hasParameterReadout: false
                parameter: block.gainParameter
                stepValue: block.gainStep
                onTouched: block.touched(block.gainParameter)
            }
            Text {
                id: gainValue
                objectName: "gainText"
                textFormat: Text.PlainText
                visible: block.gainParameter !== null
                width: 62
                anchors.right: phantom.left
                anchors.rightMargin: Theme.spacingSmall
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignRight
                text: gainText.text
                color: Theme.routingValue
                font.pixelSize: Theme.fontNormal
            }
            Text {
                objectName: "noPreampText"
                visible: block.gainParameter === null
                anchors.left: gainLabel.right
                anchors.verticalCenter: parent.verticalCenter
                text: "No mic pre-amp on this source"
                color: Theme.routingLabel
                font.pixelSize: Theme.fontNormal
                font.italic: true
            }
            ParameterButton {
                id: phantom
                objectName: "phantomButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 52
                height: WindowValues.gButtonHeight
                text: "48v"
                textScale: 0.7
                darkStyle: true
                enabled: !block.limited
                selectedColor: Theme.phantomOn
                parameter: block.phantomParameter
            }
        }

        // Trim (-40 to 20 dB) and polarity.
        Item {
            objectName: "trimRow"
            visible: block.trimParameter !== null
            width: parent.width
            height: WindowValues.gButtonHeight + Theme.spacingSmall
            Text {
                id: trimLabel
                width: 44
                anchors.verticalCenter: parent.verticalCenter
                text: "Trim"
                color: Theme.routingLabel
                font.pixelSize: Theme.fontNormal
            }
            ParameterControl { id: trimText; parameter: block.trimParameter; taper: _tapers.linearNegativeFortyToTwenty() }
            HorizontalParameterSlider {
                objectName: "trimSlider"
                enabled: !block.limited
                opacity: enabled ? 1 : 0.5
                anchors.left: trimLabel.right
                anchors.right: trimValue.left
                anchors.rightMargin: Theme.spacingSmall
                anchors.verticalCenter: parent.verticalCenter
                height: WindowValues.gButtonHeight
                hasParameterReadout: false
                parameter: block.trimParameter
                taper: _tapers.linearNegativeFortyToTwenty()
                defaultValueOnDoublePress: true
                onTouched: block.touched(block.trimParameter)
            }
            Text {
                id: trimValue
                objectName: "trimText"
                textFormat: Text.PlainText
                width: 62
                anchors.right: polarity.left
                anchors.rightMargin: Theme.spacingSmall
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignRight
                text: trimText.text
                color: Theme.routingValue
                font.pixelSize: Theme.fontNormal
            }
            ParameterButton {
                id: polarity
                objectName: "polarityButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 52
                height: WindowValues.gButtonHeight
                text: "\u00D8"
                textScale: 0.8
                darkStyle: true
                enabled: !block.limited
                parameter: block.polarityParameter
            }
        }
    }
}
