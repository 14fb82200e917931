import QtQuick 2.15
import controls 1.0
import theme 1.0

// The vintage needle meter of a gate or compressor on a -20 to 0 dB scale:
// the block's input, gain reduction (negated, so more reduction swings
// further left) or output, of the left or right channel of a linked pair.
// Switching between the mono and the stereo choices keeps the meaning.
Item {
    id: meter
    objectName: "needleMeter"

    property var channel: null
    property bool isCompressor: true

    readonly property bool stereo: channel ? channel.isLinked && !channel.isAlwaysLinked() : false
    readonly property var partner: stereo ? channel.rightChannel() : null
    readonly property var monoNames: ["In", "GR", "Out"]
    readonly property var stereoNames: ["In L", "In R", "GR", "Out L", "Out R"]
    readonly property var names: stereo ? stereoNames : monoNames
    // The choice, as an index into names.
    property int selection: 0
    property bool wasStereo: false

    // The same meaning in the other list: In, GR, Out and In L, GR, Out L.
    function mappedSelection(index, toStereo) {
        return toStereo ? [0, 2, 3][index] : [0, 0, 1, 2, 2][index]
    }
    onStereoChanged: {
        if (stereo !== wasStereo)
            selection = mappedSelection(selection, stereo)
        wasStereo = stereo
    }
    Component.onCompleted: wasStereo = stereo

    function meterOf(ch, kind) {
        if (!ch)
            return null
        if (isCompressor)
            return kind === "in" ? ch.compInputMeterParameter() : kind === "gr" ? ch.compReductionMeterParameter()
                                                                : ch.compOutputMeterParameter()
        return kind === "in" ? ch.gateInputMeterParameter() : kind === "gr" ? ch.gateReductionMeterParameter()
                                                            : ch.gateOutputMeterParameter()
    }
    readonly property var meterParameter: {
        var name = names[Math.max(0, Math.min(names.length - 1, selection))]
        var right = name === "In R" || name === "Out R"
        var kind = name.indexOf("In") === 0 ? "in" : name === "GR" ? "gr" : "out"
        return meterOf(right ? partner : channel, kind)
    }
    readonly property bool showsReduction: names[selection] === "GR"
    readonly property var presenter: meterParameter ? _meterpresentermanager.presenterForParameter(meterParameter) : null
    readonly property real reading: {
        if (!presenter)
            return -20
        var v = showsReduction ? -presenter.value : presenter.value
        return Math.max(-20, Math.min(0, v))
    }
    // -20 dB at the left stop, 0 dB at the right.
    readonly property real sweep: 100
    readonly property real angle: -sweep / 2 + sweep * (reading + 20) / 20

    width: 220
    height: face.height + Theme.spacingSmall + choices.height

    Rectangle {
        id: face
        objectName: "needleFace"
        width: meter.width
        height: width * 130 / 220
        radius: Theme.radiusLarge
        color: Theme.vintagePanelBorder
        clip: true

        // The picture's geometry: pivot below the face at (110, 150) of a
        // 220 x 130 drawing, scale radius 120.
        readonly property real unit: width / 220
        readonly property point pivot: Qt.point(110 * unit, 150 * unit)
        readonly property real arcRadius: 120 * unit

        Image {
            anchors.fill: parent
            anchors.margins: Theme.borderNormal
            source: "qrc:/images/vintage_icons/needle_meter_face.png"
            sourceSize: Qt.size(width, height)
            smooth: true
        }
        Repeater {
            model: [-20, -15, -10, -5, 0]
            delegate: Text {
                textFormat: Text.PlainText
                readonly property real a: (-90 - meter.sweep / 2 + meter.sweep * (modelData + 20) / 20) * Math.PI / 180
                readonly property real r: face.arcRadius - 26 * face.unit
                x: face.pivot.x + r * Math.cos(a) - width / 2
                y: face.pivot.y + r * Math.sin(a) - height / 2
                text: String(modelData)
                color: modelData > -3 ? Theme.needleRedZone : Theme.needleInk
                font.pixelSize: Theme.fontSmall
                font.bold: true
            }
        }
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            y: face.height * 0.62
            text: meter.showsReduction ? "GAIN REDUCTION" : "dB"
            color: Theme.needleInk
            font.pixelSize: Theme.fontTiny
            font.letterSpacing: 1
        }
        Rectangle {
            objectName: "needle"
            width: 2
            height: face.arcRadius - 2 * face.unit
            x: face.pivot.x - width / 2
            y: face.pivot.y - height
            color: Theme.needle
            antialiasing: true
            transform: Rotation { origin.x: 1; origin.y: face.arcRadius - 2 * face.unit; angle: meter.angle }
        }
    }

    HorizontalButtonGroup {
        id: choices
        objectName: "needleChoices"
        anchors.top: face.bottom
        anchors.topMargin: Theme.spacingSmall
        width: meter.width
        textScale: 0.6
        vintageStyle: true
        disableNameReset: true
        buttonNames: meter.names
        selection: meter.selection
        onSelectedButtonAtIndex: meter.selection = newIndex
    }
}
