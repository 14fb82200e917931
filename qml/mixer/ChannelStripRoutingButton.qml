import QtQuick 2.15
import ParameterControl 1.0
import controls 1.0
import theme 1.0

// The routing box at the top of a strip: the gain of the pre-amp that feeds
// the channel with its "48v" mark, the channel's trim on a -40..20 dB
// scale and the A/B source marks; the routing picture for channels without
// trim. A tap opens (or, when already open, closes) the routing page.
Rectangle {
    id: box
    objectName: "routingButton"

    property var channel: null
    signal tapped()

    // The pre-amp feeding the channel follows its A/B select and sources.
    readonly property var preamp: {
        if (!channel)
            return null
        var sources = [channel.inputRoutingABSelectParameter(), channel.inputRoutingASourceParameter(),
                       channel.inputRoutingBSourceParameter()]
        for (var i = 0; i < sources.length; ++i) {
            if (sources[i])
                sources[i].value
        }
        return channel.preampChannel()
    }
    readonly property var gainParameter: preamp ? preamp.preAmpGainParameter() : null
    readonly property var phantomParameter: preamp ? preamp.preAmp48VParameter() : null
    readonly property var trimParameter: channel ? channel.trimParameter() : null
    readonly property var selectParameter: channel ? channel.inputRoutingABSelectParameter() : null
    readonly property bool hasAbSource: channel ? channel.getDevice().hasAbSource() : false

    color: area.pressed ? Theme.stripButtonPressed : Theme.stripBox
    border.width: Theme.hairline
    border.color: Theme.stripBoxBorder
    radius: Theme.radiusSmall
    antialiasing: false  // opaque: drawn unblended

    ParameterControl { id: gain; parameter: box.gainParameter }
    // The trim's place on its fixed scale.
    ParameterControl { id: trim; parameter: box.trimParameter; taper: _tapers.linearNegativeFortyToTwenty() }

    Text {
        objectName: "routingGain"
        textFormat: Text.PlainText
        visible: box.trimParameter !== null
        x: 4
        y: 2
        width: parent.width - 34
        height: parent.height * 0.55
        text: box.gainParameter ? gain.text : "--"
        color: box.gainParameter ? Theme.stripBoxText : Theme.stripBoxMuted
        font.pixelSize: Theme.fontSmall + 1
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Theme.fontTiny
        verticalAlignment: Text.AlignVCenter
    }
    Text {
        objectName: "phantomMark"
        visible: box.trimParameter !== null && box.phantomParameter !== null && box.phantomParameter.value === true
        anchors.right: abMarks.left
        anchors.rightMargin: Theme.stripInset
        y: 2
        height: parent.height * 0.55
        text: "48v"
        color: Theme.phantomMark
        font.pixelSize: Theme.fontTiny + 1
        font.bold: true
        verticalAlignment: Text.AlignVCenter
    }
    Column {
        id: abMarks
        visible: box.trimParameter !== null && box.hasAbSource && box.selectParameter !== null
        anchors.right: parent.right
        anchors.rightMargin: Theme.stripInset
        anchors.verticalCenter: parent.verticalCenter
        spacing: 1
        Repeater {
            model: [["A", true], ["B", false]]
            Rectangle {
                readonly property bool lit: box.selectParameter !== null && (box.selectParameter.value === true) === modelData[1]
                objectName: "sourceMark" + modelData[0]
                width: 12
                height: (box.height - 8) / 2
                radius: Theme.sourceMarkRadius
                color: lit ? (modelData[1] ? Theme.sourceA : Theme.sourceB) : Theme.transparent
                border.width: Theme.hairline
                border.color: lit ? color : Theme.stripBoxMuted
                Text {
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: modelData[0]
                    color: parent.lit ? Theme.white : Theme.stripBoxMuted
                    font.pixelSize: Theme.fontTiny
                    font.bold: true
                }
            }
        }
    }
    // Trim: a bar from 0 dB towards its value.
    Item {
        objectName: "trimScale"
        visible: box.trimParameter !== null
        x: 4
        width: parent.width - 34
        height: 5
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.spacingSmall
        readonly property real zero: {
            trim.taper
            return trim.positionOfValue(0)
        }
        Rectangle { anchors.fill: parent; radius: 2; color: Theme.meterTrack }
        Rectangle {
            readonly property real at: trim.position
            x: parent.width * Math.min(at, parent.zero)
            width: Math.max(Theme.hairline, parent.width * Math.abs(at - parent.zero))
            height: parent.height
            radius: Theme.radiusFill
            color: Theme.stripTrimBar
        }
        Rectangle { x: parent.width * parent.zero; width: Theme.hairline; height: parent.height; color: Theme.stripBoxText }
    }
    Image {
        visible: box.trimParameter === null
        anchors.centerIn: parent
        height: parent.height - 8
        width: height
        source: "qrc:/images/nav_icons/patch_unlit_ongreen.png"
        sourceSize: Qt.size(64, 64)
        smooth: true
    }
    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: box.tapped()
    }
}
