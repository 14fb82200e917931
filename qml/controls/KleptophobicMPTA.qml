import QtQuick 2.15

// A touch area that tells its flickable while it is held, so the flickable
// does not take the touch away (two faders can move at once).
MultiPointTouchArea {
    id: area

    property bool isPressed: false
    property var flickable: null
    property int doublePressTimeMs: 400
    property bool emitDoublePress: false

    signal doublePressed()

    maximumTouchPoints: 1
    mouseEnabled: false

    onIsPressedChanged: {
        if (flickable)
            flickable.touchedThings += isPressed ? 1 : -1
    }
    onPressed: {
        isPressed = true
        if (emitDoublePress) {
            if (doubleTimer.running) {
                doubleTimer.stop()
                doublePressed()
            } else {
                doubleTimer.restart()
            }
        }
    }
    onReleased: isPressed = false
    onCanceled: isPressed = false

    Timer {
        id: doubleTimer
        interval: area.doublePressTimeMs
    }
}
