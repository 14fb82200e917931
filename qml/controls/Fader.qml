import QtQuick 2.15
import ParameterControl 1.0
import theme 1.0

// The vertical channel fader: the channel's fader for the shown master,
// moved through the taper by dragging the cap. A press on the cap reports
// touched(); the view placing the fader decides what that selects. The
// strip hands in the channel, the master shown, the device's channel model
// (the main output's colour, the VCAs' levels) and the taper.
Item {
    id: fader
    objectName: "fader"

    property var faderChannel: null
    property var masterChannel: null
    property var channelModel: null
    property var taper: null
    property bool isOverviewChannelStrip: false
    property real overviewWidth: 0
    property real externalFaderY: 0
    property bool fillTrack: true
    property bool hasFaderScale: false
    property var flickable: null
    property color stripColor: Theme.sliderFill

    signal touched()

    readonly property bool masterIsMatrix: masterChannel ? masterChannel.isMatrix() : false
    readonly property var parameter: {
        if (!faderChannel)
            return null
        var p = null
        if (isOverviewChannelStrip && !masterIsMatrix)
            p = faderChannel.faderParameterForMasterChannel(faderChannel)
        else
            p = faderChannel.faderParameterForMasterChannel(masterChannel)
        if (!p && masterIsMatrix)
            p = faderChannel.faderParameterForMasterChannel(null)
        return p
    }
    readonly property bool accessLimited: faderChannel !== null
        && (faderChannel.isAccessLimited
            || (masterChannel !== null && masterChannel !== faderChannel && !faderChannel.isMasterChannel()
                && masterChannel.isAccessLimited))
    readonly property real capHeight: width * 126 / 102
    readonly property real travel: Math.max(1, height - capHeight)
    readonly property real position: binding.position
    property real grabOffset: 0
    property bool dragging: false

    ParameterControl {
        id: binding
        parameter: fader.parameter
        taper: fader.taper
        onTouched: fader.touched()
    }
    // The same taper for the ghost cap's level.
    ParameterControl { id: ghostScale; taper: fader.taper }

    visible: parameter !== null
    enabled: !accessLimited && !(isOverviewChannelStrip && WindowValues.isLowResolutionTablet)
    width: 40
    height: 272

    // Scale
    Repeater {
        model: fader.hasFaderScale ? [["• 10", 0], ["•", 16], ["• 5", 32], ["•", 48], ["○ U", 65], ["•", 80], ["• 5", 96],
                                      ["•", 112], ["• 10", 128], ["•", 144], ["• 20", 160], ["•", 176], ["• 30", 192],
                                      ["•", 208], ["• 40", 224], ["•", 232], ["• 50", 240], ["•", 248], ["• 60", 256],
                                      ["•", 264], ["• ∞", 272]] : []
        Text {
            textFormat: Text.PlainText
            // Beside the travel, clear of the cap.
            x: fader.width + 4
            y: fader.capHeight / 2 + fader.travel * modelData[1] / 272 - height / 2
            text: modelData[0]
            font.pixelSize: Theme.fontTiny
            font.bold: true
            color: Theme.faderScaleText
        }
    }

    // Track and fill
    Rectangle {
        id: track
        anchors.horizontalCenter: parent.horizontalCenter
        y: fader.capHeight / 2
        width: 6
        height: fader.travel
        radius: width / 2
        color: Theme.faderTrack
        border.color: Theme.faderTrackBorder
    }
    Rectangle {
        visible: fader.fillTrack
        anchors.horizontalCenter: parent.horizontalCenter
        y: cap.y + fader.capHeight / 2
        width: 4
        height: Math.max(0, track.y + track.height - y)
        radius: width / 2
        color: fader.glowColor
        opacity: 0.8
    }

    readonly property color glowColor: {
        if (masterIsMatrix && masterChannel)
            return Theme.stripColour(masterChannel, stripColor)
        if (faderChannel && (faderChannel.isSubgroup() || faderChannel.isVca() || faderChannel.isFx()) && channelModel) {
            var main = channelModel.mainout()
            var index = main && main.colorIndexParameter() ? main.colorIndexParameter().value : -1
            return index === -1 ? Theme.background : Theme.stripColour(main, stripColor)
        }
        if (masterChannel && masterChannel.isFxSend())
            return Theme.stripColour(masterChannel, stripColor)
        return stripColor
    }

    // Where the channel's level stands with its VCAs.
    Image {
        id: ghost
        objectName: "faderGhost"
        // The faders of the VCAs the channel is assigned to.
        readonly property var vcas: {
            var list = []
            var model = fader.channelModel
            if (!fader.faderChannel || !model)
                return list
            var assigns = fader.faderChannel.vcaAssignParameters()
            for (var i = 0; i < assigns.length; ++i) {
                if (assigns[i] && assigns[i].value === true) {
                    var vca = model.vca(i)
                    if (vca && vca.faderParameter())
                        list.push(vca.faderParameter())
                }
            }
            return list
        }
        visible: vcas.length > 0
        width: fader.width
        height: fader.capHeight
        opacity: 0.4
        source: "qrc:/images/fader_icons/fader_cap_ghost.png"
        y: {
            var sum = fader.parameter ? fader.parameter.value : 0
            for (var i = 0; i < vcas.length; ++i)
                sum += vcas[i].value
            return (1 - ghostScale.positionOfValue(sum)) * fader.travel
        }
    }

    Item {
        id: cap
        objectName: "faderCap"
        width: fader.width
        height: fader.capHeight
        y: (1 - fader.position) * fader.travel
        Image {
            anchors.centerIn: parent
            width: parent.width * (fader.dragging ? 1.4 : 1)
            height: parent.height * (fader.dragging ? 1.4 : 1)
            source: fader.enabled ? "qrc:/images/fader_icons/fader_cap.png" : "qrc:/images/fader_icons/fader_cap_ghost.png"
            // At the size of a dragged cap, the largest it is drawn.
            sourceSize: Qt.size(parent.width * 1.4, parent.height * 1.4)
            smooth: true
        }
        Rectangle {
            visible: fader.dragging
            anchors.centerIn: parent
            width: parent.width * 1.6
            height: parent.height * 1.6
            radius: width / 2
            color: Theme.transparent
            border.color: fader.glowColor
            border.width: Theme.borderGlow
            opacity: 0.7
        }
    }

    MouseArea {
        anchors.fill: parent
        preventStealing: true
        onPressed: {
            // Only the cap starts a drag; elsewhere the press goes below.
            if (mouse.y < cap.y || mouse.y > cap.y + cap.height || !fader.parameter) {
                mouse.accepted = false
                return
            }
            fader.grabOffset = mouse.y - cap.y
            fader.dragging = true
            binding.touch()
        }
        onPositionChanged: {
            if (fader.dragging)
                binding.position = 1 - (mouse.y - fader.grabOffset) / fader.travel
        }
        onReleased: fader.dragging = false
        onCanceled: fader.dragging = false
        onWheel: wheel.accepted = false
    }
}
