import QtQuick 2.15
import ParameterControl 1.0
import controls 1.0
import theme 1.0

// One send of a channel: its level toward a send master (an aux or an FX
// send) on the channel-strip fader taper, titled with the master's default
// name (linked default name for a linked pair) and its user name.
Item {
    id: send

    property var device: null
    property var channel: null
    property var masterChannel: null

    readonly property var presenter: device ? device.presenter : null
    readonly property var parameter: channel && masterChannel ? channel.sendFaderParameterForMasterChannel(masterChannel) : null
    readonly property var colourIndex: masterChannel ? masterChannel.colorIndexParameter() : null
    readonly property color masterColour: {
        if (colourIndex)
            colourIndex.value
        var c = masterChannel ? masterChannel.getBackgroundColor() : Theme.routingLabel
        return c.valid ? c : Theme.routingLabel
    }
    readonly property string defaultTitle: !masterChannel ? ""
        : masterChannel.isLinked ? masterChannel.linkedDefaultName() : masterChannel.defaultName()
    readonly property string userName: masterChannel ? masterChannel.explicitUserName : ""

    objectName: "send_" + (masterChannel ? masterChannel.unlinkedShortName() : "")
    height: 44

    Rectangle {
        id: bar
        width: Theme.borderThick
        height: parent.height - Theme.spacingSmall
        anchors.verticalCenter: parent.verticalCenter
        radius: Theme.radiusSmall
        color: send.masterColour
    }
    Column {
        id: titles
        anchors.left: bar.right
        anchors.leftMargin: Theme.spacingNormal
        anchors.verticalCenter: parent.verticalCenter
        width: 112
        Text {
            objectName: "sendTitle"
            textFormat: Text.PlainText
            width: parent.width
            text: send.defaultTitle
            color: Theme.routingTitle
            font.pixelSize: Theme.fontNormal
            font.bold: true
            elide: Text.ElideRight
        }
        Text {
            objectName: "sendUserName"
            textFormat: Text.PlainText
            visible: text !== ""
            width: parent.width
            text: send.userName !== send.defaultTitle ? send.userName : ""
            color: Theme.routingLabel
            font.pixelSize: Theme.fontSmall
            elide: Text.ElideRight
        }
    }
    ParameterControl { id: level; parameter: send.parameter; taper: _tapers.channelStripFaderTaper() }
    HorizontalParameterSlider {
        id: slider
        objectName: "sendSlider"
        anchors.left: titles.right
        anchors.leftMargin: Theme.spacingNormal
        anchors.right: value.left
        anchors.rightMargin: Theme.spacingNormal
        anchors.verticalCenter: parent.verticalCenter
        height: WindowValues.gButtonHeight
        hasParameterReadout: false
        fillColor: send.masterColour
        parameter: send.parameter
        taper: _tapers.channelStripFaderTaper()
        defaultValueOnDoublePress: true
        onTouched: if (send.presenter && send.parameter) send.presenter.setSelectedChannelFromParameter(send.parameter)
    }
    Text {
        id: value
        objectName: "sendText"
        textFormat: Text.PlainText
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 70
        horizontalAlignment: Text.AlignRight
        text: level.text
        color: Theme.routingValue
        font.pixelSize: Theme.fontNormal
    }
}
