import QtQuick 2.15
import OrvEnums 1.0
import controls 1.0
import theme 1.0

// The mic pre-amps of the current mixer, one strip per input, scrolled
// sideways when they do not fit.
Item {
    id: view
    objectName: "micPreView"

    property var device: null
    readonly property var channelModel: device ? device.channelModel : null
    readonly property var inputs: {
        var list = []
        if (!channelModel)
            return list
        var count = channelModel.numberOfChannelsForType(OrvEnums.ORVCHANNEL_INPUT)
        for (var i = 0; i < count; ++i) {
            var channel = channelModel.input(i)
            if (channel && channel.preAmpGainParameter() !== null)
                list.push(channel)
        }
        return list
    }
    readonly property real stripWidth: 72

    EmptyState {
        anchors.fill: parent
        visible: view.inputs.length === 0
        icon: "nav_icons/patch"
        title: "Mic Pre"
        message: "This mixer has no mic pre-amps to set from here."
    }

    KleptophobicFlickable {
        id: flick
        objectName: "micPreFlickable"
        anchors.fill: parent
        anchors.margins: Theme.spacingNormal
        contentWidth: strips.width
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        Row {
            id: strips
            height: flick.height
            spacing: Theme.spacingSmall
            Repeater {
                model: view.inputs
                delegate: MicPreSlider {
                    device: view.device
                    width: view.stripWidth
                    height: strips.height
                    channel: modelData
                }
            }
        }
    }
}
