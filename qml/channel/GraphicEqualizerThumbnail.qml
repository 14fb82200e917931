import QtQuick 2.15
import EqualizerWidget 1.0
import theme 1.0

// The graphic EQ of a strip as 31 bars; with the modern EQ model the
// parametric curve shows over it.
Rectangle {
    id: thumbnail
    objectName: "graphicEqualizerThumbnail"

    property var channel: null
    readonly property var enableParameter: channel ? channel.geqEnableParameter() : null
    readonly property bool geqOn: enableParameter ? enableParameter.value === true : false
    readonly property var modelParameter: channel ? channel.eqModelParameter() : null

    color: Theme.eqScreen
    width: 93
    height: 40
    clip: true

    Repeater {
        model: thumbnail.visible && thumbnail.channel ? 31 : 0
        Item {
            readonly property var parameter: thumbnail.channel.geqGainParameter(index)
            readonly property real fraction: parameter && parameter.max > parameter.min
                                             ? (parameter.value - parameter.min) / (parameter.max - parameter.min) : 0.5
            readonly property real markY: thumbnail.height * (1 - fraction)
            x: 3 * index
            width: 2
            height: thumbnail.height
            Rectangle { anchors.fill: parent; color: Theme.eqGrid }
            Rectangle {
                readonly property bool up: parameter ? parameter.value > 0 : false
                width: 2
                y: up ? markY : thumbnail.height / 2
                height: Math.abs(markY - thumbnail.height / 2)
                color: thumbnail.geqOn ? Theme.eqCurve : Theme.geqFillOff
            }
            Rectangle {
                width: 2
                height: Theme.hairline
                y: Math.min(thumbnail.height - height, markY)
                color: thumbnail.geqOn ? Theme.geqMark : Theme.geqMarkOff
            }
        }
    }

    EqualizerWidget {
        anchors.fill: parent
        visible: thumbnail.modelParameter ? thumbnail.modelParameter.value === 0 : false
        channel: visible ? thumbnail.channel : null
        isChannelStrip: true
        lineWidth: 2
        clip: true
    }
}
