import QtQuick 2.15
import channel 1.0

// The channel view's routing page: the input form for channels that are
// not master channels, the output form for master channels.
ChannelDetailView {
    id: page
    objectName: "routingView"

    property var device: null

    readonly property bool isMaster: channel !== null && channel.isMasterChannel()

    Loader {
        objectName: "routingForm"
        anchors.fill: parent
        sourceComponent: !page.channel ? null : page.isMaster ? outputForm : inputForm
    }
    Component {
        id: inputForm
        InputRoutingView { device: page.device; channel: page.channel }
    }
    Component {
        id: outputForm
        OutputRoutingView { device: page.device; channel: page.channel }
    }
}
