import QtQuick 2.15
import ParameterControl 1.0
import Preset 1.0
import controls 1.0
import theme 1.0

// The vintage gate or compressor: two knobs, stepped attack, release (and
// ratio) switches and a needle meter.
Rectangle {
    id: block

    property var device: null
    property var channel: null
    property bool isCompressor: true

    readonly property var presenter: device ? device.presenter : null
    readonly property bool wide: width > height * 1.4
    readonly property real margin: Theme.spacingNormal

    readonly property var thresholdParameter: !channel ? null : isCompressor ? channel.compThreshParameter() : channel.gateThreshParameter()
    readonly property var secondParameter: !channel ? null : isCompressor ? channel.compGainParameter() : channel.gateHoldParameter()
    readonly property var attackParameter: !channel ? null : isCompressor ? channel.compAttackParameter() : channel.gateAttackParameter()
    readonly property var releaseParameter: !channel ? null : isCompressor ? channel.compReleaseParameter() : channel.gateReleaseParameter()
    readonly property var ratioParameter: channel && isCompressor ? channel.compRatioParameter() : null

    function touched(parameter) {
        if (presenter && parameter)
            presenter.setSelectedChannelFromParameter(parameter)
    }

    objectName: isCompressor ? "vintageCompressor" : "vintageGate"
    color: Theme.vintagePanel
    radius: Theme.radiusNormal
    border.color: Theme.vintagePanelBorder
    border.width: Theme.borderNormal

    Row {
        id: header
        x: block.margin
        y: block.margin
        spacing: Theme.spacingNormal
        ParameterButton {
            objectName: block.isCompressor ? "vintageCompEnableButton" : "vintageGateEnableButton"
            width: 72
            vintageStyle: true
            text: block.isCompressor ? "Comp" : "Gate"
            parameter: !block.channel ? null : block.isCompressor ? block.channel.compEnableParameter() : block.channel.gateEnableParameter()
        }
        ModernVintageButton {
            objectName: block.isCompressor ? "vintageCompModelButton" : "vintageGateModelButton"
            width: 110
            vintageStyle: true
            darkStyle: true
            parameter: !block.channel ? null : block.isCompressor ? block.channel.compModelParameter() : block.channel.gateModelParameter()
        }
        PresetsButton {
            vintageStyle: true
            channel: block.channel
            presetType: block.isCompressor ? Preset.PresetTypeCompressor : Preset.PresetTypeGate
        }
    }

    component LabelledKnob: Column {
        property alias parameter: knob.parameter
        property alias taper: knob.taper
        property alias label: knob.label
        property alias knobName: knob.objectName
        spacing: 0
        VintageKnob {
            id: knob
            width: 96
            height: 122
            onTouched: block.touched(knob.parameter)
        }
        ParameterControl { id: knobReadout; parameter: knob.parameter }
        Text {
            textFormat: Text.PlainText
            width: knob.width
            horizontalAlignment: Text.AlignHCenter
            text: knobReadout.text
            color: Theme.vintageLabel
            font.pixelSize: Theme.fontNormal
        }
    }

    // Knobs, switches and meter side by side in a wide block, above each
    // other in a tall one.
    Grid {
        id: content
        readonly property real firstY: header.y + header.height + Theme.spacingLarge
        x: (block.width - width) / 2
        y: Math.max(firstY, firstY + (block.height - firstY - height) / 2 - Theme.spacingLarge)
        columns: block.wide ? 3 : 1
        spacing: block.wide ? Theme.spacingHuge : Theme.spacingLarge
        horizontalItemAlignment: Grid.AlignHCenter
        verticalItemAlignment: Grid.AlignVCenter

        Row {
            spacing: Theme.spacingLarge
            LabelledKnob {
                knobName: "vintageThreshold"
                label: "Threshold"
                parameter: block.thresholdParameter
                taper: _tapers.linearNegativeEightyToZero()
            }
            LabelledKnob {
                knobName: block.isCompressor ? "vintageGain" : "vintageHold"
                label: block.isCompressor ? "Gain" : "Hold"
                parameter: block.secondParameter
                taper: block.isCompressor ? _tapers.linearZeroToTwenty() : _tapers.holdKnobTaper()
            }
        }
        Column {
            id: switches
            spacing: Theme.spacingNormal
            width: 210
            SteppedChoice {
                device: block.device
                width: switches.width
                title: "Attack"
                parameter: block.attackParameter
                names: ["Fast", "Medium", "Slow"]
                values: [0.1, 50, 300]
            }
            SteppedChoice {
                device: block.device
                width: switches.width
                title: "Release"
                parameter: block.releaseParameter
                names: ["Fast", "Medium", "Slow"]
                values: [50, 500, 3000]
            }
            SteppedChoice {
                device: block.device
                width: switches.width
                title: "Ratio"
                parameter: block.ratioParameter
                names: ["2:1", "4:1", "8:1", "12:1", "20:1"]
                values: [2, 4, 8, 12, 20]
            }
        }
        Column {
            spacing: Theme.spacingSmall
            Text {
                width: needle.width
                horizontalAlignment: Text.AlignHCenter
                text: "Meter"
                color: Theme.vintageLabel
                font.pixelSize: Theme.fontMedium
                font.bold: true
                font.letterSpacing: 1
            }
            NeedleMeter {
                id: needle
                width: 230
                channel: block.channel
                isCompressor: block.isCompressor
            }
        }
    }
}
