import QtQuick 2.15
import ParameterControl 1.0
import controls 1.0
import theme 1.0

// A narrow strip beside the channel view's pages: the channel's name in its
// colour, its fader toward the shown master with the value, and its meters
// (two for a stereo pair).
Rectangle {
    id: strip

    property var channel: null

    readonly property var presenter: _mixers.currentDevice ? _mixers.currentDevice.presenter : null
    readonly property var rightChannel: channel && channel.isLinkedOrAlwaysLinked() ? channel.rightChannel() : null
    readonly property var leftMeter: channel ? channel.meterParameter() : null
    readonly property var rightMeter: rightChannel && rightChannel !== channel ? rightChannel.meterParameter() : null

    color: Theme.processingPanel
    border.color: Theme.processingPanelBorder
    border.width: Theme.borderThin

    Rectangle {
        id: nameBox
        objectName: "stripName"
        x: Theme.spacingSmall
        y: Theme.spacingSmall
        width: parent.width - 2 * Theme.spacingSmall
        height: 44
        radius: Theme.radiusSmall
        color: strip.channel ? funcChannelColor(strip.channel, Theme.processingTitle) : Theme.processingTitle
        Text {
            anchors.fill: parent
            anchors.margins: Theme.spacingSmall
            text: strip.channel ? strip.channel.name : ""
            color: _tolvanUtils.optimumTextColor(nameBox.color)
            font.pixelSize: Theme.fontMedium
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            wrapMode: Text.WordWrap
            maximumLineCount: 2
        }
    }

    ParameterControl {
        id: level
        parameter: faderLoader.item ? faderLoader.item.parameter : null
        taper: _tapers.channelStripFaderTaper()
    }
    Text {
        id: value
        objectName: "stripFaderValue"
        anchors.top: nameBox.bottom
        anchors.topMargin: Theme.spacingSmall
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: level.text
        color: Theme.textOnDark
        font.pixelSize: Theme.fontNormal
    }

    // Made for a channel only: the fader wants one.
    Loader {
        id: faderLoader
        x: Theme.spacingNormal
        anchors.top: value.bottom
        anchors.topMargin: Theme.spacingNormal
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.spacingNormal
        width: 36
        active: strip.channel !== null
        sourceComponent: Fader {
            objectName: "stripFader"
            faderChannel: strip.channel
            hasFaderScale: true
            onTouched: if (strip.presenter && parameter) strip.presenter.setSelectedChannelFromParameter(parameter)
        }
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacingNormal
        anchors.top: faderLoader.top
        anchors.bottom: faderLoader.bottom
        spacing: Theme.spacingTiny
        LevelMeter {
            objectName: "stripMeterLeft"
            height: parent.height
            width: 6
            showClip: true
            meterParameter: strip.leftMeter
        }
        LevelMeter {
            objectName: "stripMeterRight"
            visible: strip.rightMeter !== null
            height: parent.height
            width: 6
            showClip: true
            meterParameter: strip.rightMeter
        }
    }
}
