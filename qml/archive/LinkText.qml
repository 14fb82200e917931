import QtQuick 2.15
import controls 1.0
import theme 1.0

// A text that acts as a link; it answers presses a little around itself,
// and, inside an alert that moves the keyboard among its items, Return,
// Enter or Space while it has the keyboard (framed then).
Text {
    id: link
    textFormat: Text.PlainText

    signal clicked()

    font.pixelSize: Theme.fontMedium
    color: Theme.archiveLink

    function pressByKey() {
        if (!enabled || !visible)
            return
        KeyHold.pressedByKey(link)
        clicked()
    }
    Keys.onReturnPressed: if (!event.isAutoRepeat) pressByKey()
    Keys.onEnterPressed: if (!event.isAutoRepeat) pressByKey()
    Keys.onSpacePressed: if (!event.isAutoRepeat) pressByKey()
    onVisibleChanged: if (!visible && activeFocus) focus = false
    FocusFrame {}

    MouseArea {
        anchors.fill: parent
        anchors.margins: -Theme.spacingNormal
        onClicked: link.clicked()
    }
}
