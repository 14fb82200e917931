import QtQuick 2.15
import StripMeter 1.0
import controls 1.0
import theme 1.0

// A compact strip of the overview: name on the channel's colour (the
// master's for input strips), mute and solo toward the master shown (also
// on master strips), gain reduction, meters and the
// fader. Master strips of the first row carry a button that makes their
// channel the mix shown.
Rectangle {
    id: strip
    objectName: "overviewStrip"

    property var channel: null
    property bool isMasterStrip: false
    property bool hasMixButton: false
    // The mixer, handed in by the view.
    property var device: null

    readonly property var presenter: device ? device.presenter : null
    readonly property var masterChannel: presenter ? presenter.masterChannel : null
    readonly property var channelModel: device ? device.channelModel : null
    readonly property var colourChannel: isMasterStrip ? channel : masterChannel
    readonly property color colour: {
        var index = colourChannel ? colourChannel.colorIndexParameter() : null
        if (index)
            index.value
        return colourChannel ? colourChannel.getBackgroundColor() : Theme.background
    }
    readonly property bool limited: isMasterStrip ? (channel !== null && channel.isAccessLimited)
                                                  : (masterChannel !== null && masterChannel.isAccessLimited)
    readonly property bool stereo: channel !== null && (channel.isLinked || channel.isAlwaysLinked())

    color: channel ? channel.getDefaultBackgroundColor() : Theme.background
    border.width: Theme.hairline
    border.color: Theme.stripDivider
    enabled: !limited && !WindowValues.isLowResolutionTablet
    opacity: limited ? 0.5 : 1

    Rectangle {
        id: nameBar
        objectName: "overviewName"
        width: parent.width
        height: 18
        color: strip.colour
        Text {
            textFormat: Text.PlainText
            anchors.fill: parent
            anchors.margins: Theme.spacingTiny
            text: strip.channel ? strip.channel.name : ""
            color: _tolvanUtils.optimumTextColor(strip.colour)
            font.pixelSize: Theme.fontSmall
            font.bold: true
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Theme.fontTiny - 1
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
    }
    Row {
        id: buttons
        anchors.top: nameBar.bottom
        anchors.topMargin: Theme.spacingTiny
        x: 2
        spacing: Theme.spacingTiny
        MuteButton {
            width: (strip.width - 6) / 2
            height: 20
            channel: strip.channel
            masterChannel: strip.masterChannel
            small: true
            textScale: 0.6
        }
        SoloButton {
            width: (strip.width - 6) / 2
            height: 20
            channel: strip.channel
            small: true
            textScale: 0.6
        }
    }
    Column {
        id: reduction
        anchors.top: buttons.bottom
        anchors.topMargin: Theme.spacingTiny
        x: 3
        width: parent.width - 6
        spacing: 1
        visible: strip.channel !== null && strip.channel.hasDynamics()
        Repeater {
            model: reduction.visible ? [strip.channel.gateReductionMeterParameter(), strip.channel.compReductionMeterParameter()] : []
            StripMeter {
                width: reduction.width
                height: 3
                horizontal: true
                reductionParameter: modelData
                trackColor: Theme.meterTrack
                reductionColor: Theme.gainReduction
            }
        }
    }
    Item {
        anchors.top: reduction.visible ? reduction.bottom : buttons.bottom
        anchors.topMargin: Theme.spacingSmall
        anchors.bottom: mixButton.visible ? mixButton.top : parent.bottom
        anchors.bottomMargin: Theme.stripInset
        width: parent.width
        Row {
            id: meters
            x: 3
            height: parent.height
            spacing: 1
            readonly property var parameters: !strip.channel ? []
                : strip.stereo ? [strip.channel.leftChannel().meterParameter(), strip.channel.rightChannel().meterParameter()]
                               : [strip.channel.meterParameter()]
            Repeater {
                model: meters.parameters
                StripMeter {
                    width: 4
                    height: meters.height
                    presenter: modelData && _meterpresentermanager.generation >= 0 ? _meterpresentermanager.presenterForParameter(modelData) : null
                    showPeak: _globalSettings.meterPeakHold !== 2
                    trackColor: Theme.meterTrack
                    lowColor: Theme.meterLow
                    highColor: Theme.meterHigh
                    clipColor: Theme.meterClip
                    peakColor: Theme.meterPeak
                }
            }
        }
        Fader {
            id: fader
            anchors.left: meters.right
            anchors.leftMargin: Theme.spacingTiny
            width: Math.min(26, strip.width - meters.width - 10)
            height: parent.height
            faderChannel: strip.channel
            masterChannel: strip.masterChannel
            channelModel: strip.channelModel
            taper: _tapers.channelStripFaderTaper()
            isOverviewChannelStrip: strip.isMasterStrip
            stripColor: strip.colour
            onTouched: if (strip.presenter) strip.presenter.setSelectedChannelFromParameter(parameter)
        }
    }
    StandardButton {
        id: mixButton
        objectName: "overviewMixButton"
        visible: strip.hasMixButton
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.spacingTiny
        x: 2
        width: parent.width - 4
        height: 20
        darkStyle: true
        text: strip.channel ? strip.channel.shortName : ""
        textScale: 0.7
        selected: strip.masterChannel === strip.channel
        onClicked: {
            if (!strip.presenter || !strip.channel)
                return
            strip.presenter.setSelectedChannelFromParameter(fader.parameter)
            strip.presenter.masterChannel = strip.channel
        }
    }
}
