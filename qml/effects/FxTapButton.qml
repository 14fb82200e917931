import QtQuick 2.15
import theme 1.0

// Tap tempo over an effect's delay row: the button blinks at the row's delay
// (1 s without a row), and each press after the first sets the row to the
// time since the previous press, unless that is more than 1.5 times the row's
// maximum (a pause, not a tempo): then the press only starts a new count.
Rectangle {
    id: tapButton

    // The typed delay row it sets, or null.
    property var parameter: null
    property string label: qsTr("Tap")
    property color selectedColor: Theme.tapLit
    property color normalColor: Theme.tapFace
    property color textColor: Theme.textOnDark

    // Time of the previous press in ms; -1 before the first.
    property real lastTap: -1
    // The time of a press in ms (tests tap on a clock of their own).
    property var clock: function () { return Date.now() }
    property bool lit: false

    readonly property real blinkInterval: {
        if (!parameter)
            return 1000
        var v = Number(parameter.value)
        return v > 0 ? v : 1000
    }

    // One press at time now (ms).
    function tap(now) {
        if (lastTap < 0) {
            lastTap = now
            return
        }
        var interval = now - lastTap
        lastTap = now
        if (!parameter || interval > 1.5 * Number(parameter.max))
            return
        parameter.value = interval
    }

    implicitWidth: 64
    implicitHeight: 32
    radius: Theme.radiusControl
    color: lit ? selectedColor : normalColor

    Timer {
        interval: Math.max(1, tapButton.blinkInterval)
        running: tapButton.visible
        repeat: true
        onTriggered: tapButton.lit = !tapButton.lit
    }

    Text {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: tapButton.label
        color: tapButton.textColor
        font.pixelSize: Theme.fontBody
    }

    MouseArea {
        anchors.fill: parent
        onPressed: tapButton.tap(tapButton.clock())
    }
}
