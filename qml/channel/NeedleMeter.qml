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
    height: 170

    Rectangle {
        id: face
        objectName: "needleFace"
        width: meter.width
        height: meter.height - choices.height - Theme.spacingSmall
        radius: Theme.radiusLarge
        color: Theme.needleFace
        border.color: Theme.vintagePanelBorder
        border.width: Theme.borderThick
        clip: true

        readonly property point pivot: Qt.point(width / 2, height * 1.15)
        readonly property real arcRadius: height * 0.92

        Canvas {
            id: scale
            anchors.fill: parent
            onWidthChanged: requestPaint()
            onHeightChanged: requestPaint()
            onPaint: {
                var ctx = getContext("2d")
                ctx.reset()
                var toRad = Math.PI / 180
                var base = -90 * toRad
                ctx.lineWidth = 2
                // The last 3 dB in red.
                for (var db = -20; db <= 0; db += 1) {
                    var a = base + (-meter.sweep / 2 + meter.sweep * (db + 20) / 20) * toRad
                    var major = db % 5 === 0
                    var r0 = face.arcRadius - (major ? 16 : 9)
                    ctx.strokeStyle = db > -3 ? String(Theme.needleRedZone) : String(Theme.needleInk)
                    ctx.beginPath()
                    ctx.moveTo(face.pivot.x + r0 * Math.cos(a), face.pivot.y + r0 * Math.sin(a))
                    ctx.lineTo(face.pivot.x + face.arcRadius * Math.cos(a), face.pivot.y + face.arcRadius * Math.sin(a))
                    ctx.stroke()
                }
                ctx.beginPath()
                ctx.strokeStyle = String(Theme.needleInk)
                ctx.arc(face.pivot.x, face.pivot.y, face.arcRadius, base - meter.sweep / 2 * toRad, base + meter.sweep / 2 * toRad, false)
                ctx.stroke()
            }
        }
        Repeater {
            model: [-20, -15, -10, -5, 0]
            delegate: Text {
                readonly property real a: (-90 - meter.sweep / 2 + meter.sweep * (modelData + 20) / 20) * Math.PI / 180
                readonly property real r: face.arcRadius - 28
                x: face.pivot.x + r * Math.cos(a) - width / 2
                y: face.pivot.y + r * Math.sin(a) - height / 2
                text: modelData === 0 ? "0" : String(modelData)
                color: modelData > -3 ? Theme.needleRedZone : Theme.needleInk
                font.pixelSize: Theme.fontSmall
                font.bold: true
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            y: face.height * 0.55
            text: meter.showsReduction ? "GAIN REDUCTION" : "dB"
            color: Theme.needleInk
            font.pixelSize: Theme.fontTiny
            font.letterSpacing: 1
        }
        Rectangle {
            objectName: "needle"
            width: 2
            height: face.arcRadius - 4
            x: face.pivot.x - width / 2
            y: face.pivot.y - height
            color: Theme.needle
            antialiasing: true
            transform: Rotation { origin.x: 1; origin.y: face.arcRadius - 4; angle: meter.angle }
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
