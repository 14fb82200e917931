import QtQuick 2.15
import QtQuick.Controls 2.15

// A text field of the screen-touch protocol: while it has the focus, the
// first press anywhere else only ends its editing.
TextField {
    id: field

    selectByMouse: gEnableTextFieldSelection
    font.pixelSize: 15
    color: "black"
    leftPadding: 8
    rightPadding: 8
    property color frameColor: activeFocus ? _colorScheme.greenButtonColor : "#8C8C8C"
    background: Rectangle {
        radius: 4
        color: field.enabled ? "white" : "#EEEEEE"
        border.width: field.activeFocus ? 2 : 1
        border.color: field.frameColor
    }

    function finishEditing() {
        touchCatcher.enabled = false
        if (activeFocus)
            focus = false
        editingFinished()
    }

    onActiveFocusChanged: touchCatcher.enabled = activeFocus
    Keys.onReturnPressed: finishEditing()
    Keys.onEnterPressed: finishEditing()

    Connections {
        target: mainWindow
        function onScreenTouched() {
            if (field.activeFocus)
                field.finishEditing()
        }
    }
}
