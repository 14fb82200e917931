import QtQuick 2.15
import theme 1.0

// "Talk": momentary, latching or automatic (a tap latches, a hold is
// momentary) by the talkback setting. The view hands in the talkback
// parameter (null where the mixer has none) and the mode.
StandardButton {
    id: talk
    objectName: "talkbackButton"

    property var parameter: null
    property int mode: 0  // 0 momentary, 1 latch, 2 auto

    text: "Talk"
    textScale: 0.5
    height: WindowValues.gButtonHeight * 1.8
    visible: parameter !== null
    selected: parameter ? parameter.value === true : false

    function set(on) {
        if (parameter)
            parameter.value = on
    }

    Timer {
        id: holdTimer
        objectName: "talkbackHoldTimer"
        interval: 350
        repeat: false
    }

    onPressed: {
        if (mode === 0) {
            set(true)
        } else if (mode === 2 && parameter && parameter.value !== true) {
            set(true)
            holdTimer.restart()
        }
    }
    onReleased: {
        if (mode === 0) {
            set(false)
        } else if (mode === 2) {
            if (holdTimer.running)
                holdTimer.stop()  // a tap: stays on
            else
                set(false)        // a hold, or a tap while on
        }
    }
    onCanceled: if (mode === 0) set(false)
    onClicked: {
        if (mode !== 0 && mode !== 2)
            set(!(parameter && parameter.value === true))
    }
}
