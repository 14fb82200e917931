import QtQuick 2.15
import Preset 1.0
import controls 1.0
import theme 1.0

// The modern gate or compressor: its switches, the graph with its handles
// and meters, and a slider per setting. In portrait only the time sliders
// stay; the graph sets the rest.
Rectangle {
    id: block

    property var device: null
    property var channel: null
    property bool isCompressor: true

    readonly property var presenter: device ? device.presenter : null
    readonly property bool portrait: WindowValues.isPortrait
    // Graph beside the sliders or above them, whichever leaves it larger.
    readonly property real slidersHeight: sliders.length * (WindowValues.gButtonHeight + Theme.fontNormal + 4 + Theme.spacingSmall)
                                          + (isCompressor ? WindowValues.gButtonHeight + Theme.spacingSmall : 0)
    readonly property real graphAbove: Math.min(width - 2 * margin - 70, height - contentTop - slidersHeight - 2 * margin)
    readonly property real graphBeside: Math.min(height - contentTop - margin, (width - 2 * margin) * 0.5)
    readonly property bool wide: graphBeside > graphAbove
    readonly property real margin: Theme.spacingNormal

    readonly property var sliders: {
        if (!channel)
            return []
        var list = isCompressor ? [
            { name: "Threshold", parameter: channel.compThreshParameter(), taper: _tapers.linearNegativeEightyToZero(), graph: true },
            { name: "Ratio", parameter: channel.compRatioParameter(), taper: _tapers.ratioTaper(), graph: true },
            { name: "Attack", parameter: channel.compAttackParameter(), taper: _tapers.attackTaper(), graph: false },
            { name: "Release", parameter: channel.compReleaseParameter(), taper: _tapers.releaseTaper(), graph: false },
            { name: "Gain", parameter: channel.compGainParameter(), taper: _tapers.linearZeroToTwenty(), graph: true }
        ] : [
            { name: "Threshold", parameter: channel.gateThreshParameter(), taper: _tapers.linearNegativeEightyToZero(), graph: true },
            { name: "Range", parameter: channel.gateRangeParameter(), taper: _tapers.linearZeroToSixty(), graph: true },
            { name: "Attack", parameter: channel.gateAttackParameter(), taper: _tapers.attackTaper(), graph: false },
            { name: "Hold", parameter: channel.gateHoldParameter(), taper: _tapers.holdTaper(), graph: false },
            { name: "Release", parameter: channel.gateReleaseParameter(), taper: _tapers.releaseTaper(), graph: false }
        ]
        return list.filter(function (s) { return s.parameter !== null && !(block.portrait && s.graph) })
    }

    objectName: isCompressor ? "modernCompressor" : "modernGate"
    color: Theme.processingPanel
    radius: Theme.radiusNormal
    border.color: Theme.processingPanelBorder

    Row {
        id: header
        x: block.margin
        y: block.margin
        spacing: Theme.spacingNormal
        ParameterButton {
            objectName: block.isCompressor ? "compEnableButton" : "gateEnableButton"
            width: 72
            text: block.isCompressor ? "Comp" : "Gate"
            parameter: !block.channel ? null : block.isCompressor ? block.channel.compEnableParameter() : block.channel.gateEnableParameter()
        }
        ModernVintageButton {
            objectName: block.isCompressor ? "compModelButton" : "gateModelButton"
            width: 110
            parameter: !block.channel ? null : block.isCompressor ? block.channel.compModelParameter() : block.channel.gateModelParameter()
        }
        PresetsButton {
            channel: block.channel
            presetType: block.isCompressor ? Preset.PresetTypeCompressor : Preset.PresetTypeGate
        }
    }
    readonly property real contentTop: header.y + header.height + margin
    readonly property real sliderRowHeight: WindowValues.gButtonHeight + Theme.spacingSmall + Theme.fontNormal + 2

    Loader {
        id: graph
        x: block.margin
        y: block.contentTop
        width: block.wide ? Math.min(block.height - block.contentTop - block.margin + 70, block.width * 0.55)
                          : block.width - 2 * block.margin
        height: block.wide ? block.height - block.contentTop - block.margin
                           : Math.max(80, block.height - block.contentTop - sliderColumn.height - 2 * block.margin)
        sourceComponent: block.isCompressor ? compressorGraph : gateGraph
    }
    Component {
        id: compressorGraph
        CompressorBed { device: block.device; channel: block.channel }
    }
    Component {
        id: gateGraph
        GateBed { device: block.device; channel: block.channel }
    }

    Column {
        id: sliderColumn
        x: block.wide ? graph.x + graph.width + block.margin : block.margin
        y: block.wide ? block.contentTop : block.height - height - block.margin
        width: block.width - x - block.margin
        spacing: Theme.spacingSmall

        Row {
            readonly property var parameter: block.isCompressor && block.channel ? block.channel.compKneeParameter() : null
            visible: parameter !== null
            spacing: Theme.spacingNormal
            height: WindowValues.gButtonHeight
            Text {
                height: parent.height
                text: "Knee"
                color: Theme.processingTitle
                font.pixelSize: Theme.fontNormal
                font.bold: true
                verticalAlignment: Text.AlignVCenter
            }
            HorizontalButtonGroup {
                id: knee
                objectName: "kneeChoice"
                width: Math.min(220, sliderColumn.width - 60)
                textScale: 0.7
                buttonNames: ["Soft Knee", "Hard Knee"]
                selection: parent.parameter ? parent.parameter.value : 0
                onSelectedButtonAtIndex: {
                    if (block.presenter)
                        block.presenter.setSelectedChannelFromParameter(parent.parameter)
                    parent.parameter.value = newIndex
                }
            }
        }
        Repeater {
            model: block.sliders
            delegate: Column {
                width: sliderColumn.width
                spacing: Theme.spacingTiny
                Text {
                    textFormat: Text.PlainText
                    text: modelData.name
                    color: Theme.processingTitle
                    font.pixelSize: Theme.fontNormal
                    font.bold: true
                }
                HorizontalParameterSlider {
                    objectName: (block.isCompressor ? "comp" : "gate") + modelData.name
                    width: parent.width
                    height: WindowValues.gButtonHeight
                    parameter: modelData.parameter
                    taper: modelData.taper
                    hasParameterReadout: true
                    fillColor: Theme.withAlpha(Theme.dynamicsEnabled, 0.55)
                    onTouched: if (block.presenter) block.presenter.setSelectedChannelFromParameter(modelData.parameter)
                }
            }
        }
    }
}
