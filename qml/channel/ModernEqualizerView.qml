import QtQuick 2.15
import Preset 1.0
import SizeClasses 1.0
import controls 1.0
import theme 1.0

// The modern parametric EQ: the curve with its handles and the analyser
// behind it, a box of sliders per band, and the high- and low-pass filters.
Item {
    id: page
    objectName: "modernEqualizerView"

    property var device: null
    property var channel: null

    readonly property var presenter: device ? device.presenter : null
    readonly property var rta: device ? device.rtaManager : null
    readonly property bool isMaster: channel ? channel.isMasterChannel() : false
    readonly property var bandColors: [Theme.eqBand1, Theme.eqBand2, Theme.eqBand3, Theme.eqBand4]
    // Row on a tablet in landscape, column on a desktop with room in height,
    // two by two otherwise.
    readonly property string bandLayout: (WindowValues.isDesktop && _sizeClasses.verticalSizeClass === SizeClasses.SIZE_CLASS_LARGE) ? "column"
        : (!WindowValues.isDesktop && !WindowValues.isPortrait) || WindowValues.isLowResolutionTabletInLandscape ? "row" : "grid"
    readonly property real margin: Theme.spacingNormal

    function touched(parameter) {
        if (presenter && parameter)
            presenter.setSelectedChannelFromParameter(parameter)
    }

    // ---- Top row ----
    Row {
        id: header
        x: page.margin
        y: page.margin
        spacing: Theme.spacingNormal
        ParameterButton {
            objectName: "eqEnableButton"
            width: 80
            text: "EQ"
            parameter: page.channel ? page.channel.eqEnableParameter() : null
        }
        ModernVintageButton {
            objectName: "eqModelButton"
            width: 120
            parameter: page.channel ? page.channel.eqModelParameter() : null
        }
        PresetsButton {
            channel: page.channel
            presetType: page.isMaster && !page.channel.isSubgroup() ? Preset.PresetTypeOutputEqualizer : Preset.PresetTypeEqualizer
        }
    }
    RtaButton {
        device: page.device
        anchors.right: parent.right
        anchors.rightMargin: page.margin
        y: page.margin
        channel: page.channel
    }

    // ---- The curve ----
    ParametricEqualizer {
        id: editor
        objectName: "eqEditor"
        device: page.device
        x: page.margin
        y: header.y + header.height + page.margin
        width: (page.bandLayout === "column" ? page.width * 0.62 : page.width) - 2 * page.margin
        height: page.bandLayout === "column"
                ? Math.max(120, Math.min(Math.max(bands.height, width * 0.9), page.height - y - filters.height - 2 * page.margin))
              : Math.max(120, page.height - y - bands.height - filters.height - 3 * page.margin)
        channel: page.channel
        analyserOn: page.rta ? page.rta.rtaEnabled : false
        spectrumMode: rtaPopover.spectrumMode
    }

    // ---- Bands ----
    Grid {
        id: bands
        objectName: "eqBands"
        readonly property real cellWidth: (width - (columns - 1) * spacing) / columns
        x: page.bandLayout === "column" ? editor.x + editor.width + page.margin : page.margin
        y: page.bandLayout === "column" ? editor.y : editor.y + editor.height + page.margin
        width: page.bandLayout === "column" ? page.width - x - page.margin : page.width - 2 * page.margin
        columns: page.bandLayout === "row" ? 4 : page.bandLayout === "column" ? 1 : 2
        spacing: Theme.spacingNormal
        Repeater {
            model: 4
            delegate: EqBandContainer {
                device: page.device
                width: bands.cellWidth
                height: implicitHeight
                band: index + 1
                bandColor: page.bandColors[index]
                knob: page.channel ? editor.widget.knobAtIndex(index + 1) : null
                narrow: page.bandLayout === "grid"
            }
        }
    }

    // ---- High- and low-pass filters ----
    Rectangle {
        id: filters
        objectName: "eqFilters"
        readonly property var hpfEnable: page.channel ? page.channel.hpfEnableParameter() : null
        readonly property var lpfEnable: page.channel && page.isMaster ? page.channel.lpfEnableParameter() : null
        visible: hpfEnable !== null || lpfEnable !== null
        x: page.margin
        y: page.height - height - page.margin
        width: page.width - 2 * page.margin
        height: visible ? WindowValues.gButtonHeight + 2 * Theme.spacingSmall : 0
        radius: Theme.radiusNormal
        color: Theme.processingPanel
        border.color: Theme.processingPanelBorder

        Row {
            x: Theme.spacingSmall
            y: Theme.spacingSmall
            width: parent.width - 2 * Theme.spacingSmall
            height: WindowValues.gButtonHeight
            spacing: Theme.spacingNormal
            // The buttons keep their widths; the sliders share the rest.
            readonly property bool hasSlope: page.isMaster && page.channel.hpfSlopeParameter() !== null
            readonly property real fixedWidth: 64 + spacing + (hasSlope ? 100 + spacing : 0)
                + (filters.lpfEnable ? 2 * spacing + 64 + spacing + 100 : 0)
            readonly property real sliderWidth: (width - fixedWidth) / (filters.lpfEnable ? 2 : 1)
            ParameterButton {
                objectName: "hpfEnableButton"
                width: 64
                text: "HPF"
                parameter: filters.hpfEnable
            }
            HorizontalParameterSlider {
                objectName: "hpfFrequencySlider"
                visible: filters.hpfEnable !== null
                width: parent.sliderWidth
                height: WindowValues.gButtonHeight
                parameter: page.channel ? page.channel.hpfFrequencyParameter() : null
                taper: page.isMaster ? _tapers.eqFrequencyTaper() : _tapers.hpfFrequencyTaper()
                fillColor: Theme.eqHighPass
                hasParameterReadout: true
                onTouched: page.touched(parameter)
            }
            SlopeButton {
                objectName: "hpfSlopeButton"
                visible: page.isMaster && parameter !== null
                parameter: page.channel && page.isMaster ? page.channel.hpfSlopeParameter() : null
            }
            ParameterButton {
                objectName: "lpfEnableButton"
                width: 64
                text: "LPF"
                parameter: filters.lpfEnable
            }
            HorizontalParameterSlider {
                objectName: "lpfFrequencySlider"
                visible: filters.lpfEnable !== null
                width: parent.sliderWidth
                height: WindowValues.gButtonHeight
                parameter: filters.lpfEnable ? page.channel.lpfFrequencyParameter() : null
                taper: _tapers.eqFrequencyTaper()
                type: "RightFill"
                fillColor: Theme.eqLowPass
                hasParameterReadout: true
                onTouched: page.touched(parameter)
            }
            SlopeButton {
                objectName: "lpfSlopeButton"
                parameter: filters.lpfEnable ? page.channel.lpfSlopeParameter() : null
            }
        }
    }
}
