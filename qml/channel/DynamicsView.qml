import QtQuick 2.15
import controls 1.0
import theme 1.0

// The dynamics page: the gate (when the channel has one) and the
// compressor, side by side or above each other, each in its own form; on
// outputs the time-alignment delay with the air temperature it assumes.
ChannelDetailView {
    id: page
    objectName: "dynamicsView"

    property var device: null
    readonly property var presenter: device ? device.presenter : null
    readonly property var parameterModel: device ? device.parameterModel : null
    readonly property bool hasGate: channel ? channel.hasGate() : false
    readonly property bool hasCompressor: channel ? channel.hasCompressor() : false
    readonly property bool hasDelay: channel ? channel.isMasterChannel() && !channel.isSubgroup() && channel.hasAlignmentDelay() : false
    readonly property bool sideBySide: width > height * 0.9
    readonly property real margin: Theme.spacingNormal
    readonly property real blocksHeight: height - 2 * margin - (delay.visible ? delay.height + margin : 0)

    function touched(parameter) {
        if (presenter && parameter)
            presenter.setSelectedChannelFromParameter(parameter)
    }

    GateView {
        id: gate
        device: page.device
        visible: page.hasGate
        x: page.margin
        y: page.margin
        width: !page.hasCompressor || !page.sideBySide ? page.width - 2 * page.margin : (page.width - 3 * page.margin) / 2
        height: !page.hasCompressor || page.sideBySide ? page.blocksHeight : (page.blocksHeight - page.margin) / 2
        channel: page.hasGate ? page.channel : null
    }
    CompressorView {
        id: compressor
        device: page.device
        visible: page.hasCompressor
        x: page.hasGate && page.sideBySide ? gate.x + gate.width + page.margin : page.margin
        y: page.hasGate && !page.sideBySide ? gate.y + gate.height + page.margin : page.margin
        width: page.hasGate ? gate.width : page.width - 2 * page.margin
        height: page.hasGate ? gate.height : page.blocksHeight
        channel: page.hasCompressor ? page.channel : null
    }

    // Time alignment of an output: the delay as a distance, and the
    // temperature the speed of sound is taken at.
    Rectangle {
        id: delay
        objectName: "alignmentDelay"
        visible: page.hasDelay
        x: page.margin
        y: page.height - height - page.margin
        width: page.width - 2 * page.margin
        height: WindowValues.gButtonHeight + 2 * Theme.spacingNormal
        radius: Theme.radiusNormal
        color: Theme.processingPanel
        border.color: Theme.processingPanelBorder

        Row {
            x: Theme.spacingNormal
            y: Theme.spacingNormal
            width: parent.width - 2 * Theme.spacingNormal
            height: WindowValues.gButtonHeight
            spacing: Theme.spacingNormal
            readonly property real sliderWidth: (width - 110 - 80 - 4 * spacing) / 2
            Text {
                width: 110
                height: parent.height
                text: "Temperature"
                color: Theme.processingTitle
                font.pixelSize: Theme.fontMedium
                font.bold: true
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
            }
            HorizontalParameterSlider {
                objectName: "temperatureSlider"
                width: parent.sliderWidth
                height: parent.height
                parameter: page.hasDelay && page.parameterModel ? page.parameterModel.temperature() : null
                taper: _tapers.linearZeroToForty()
                hasParameterReadout: true
                onTouched: page.touched(parameter)
            }
            ParameterButton {
                objectName: "delayEnableButton"
                width: 80
                text: "Delay"
                parameter: page.hasDelay ? page.channel.alignmentDelayEnableParameter() : null
            }
            HorizontalParameterSlider {
                objectName: "delaySlider"
                width: parent.sliderWidth
                height: parent.height
                parameter: page.hasDelay ? page.channel.alignmentDelayDistanceParameter() : null
                taper: _tapers.linearZeroToMaxDelayDistanceInMeters()
                hasParameterReadout: true
                onTouched: page.touched(parameter)
            }
        }
    }
}
