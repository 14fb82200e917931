import QtQuick 2.15
import QtQuick.Controls 2.15

// A text area of the screen-touch protocol: it ends its editing when the
// focus leaves it or the user presses anywhere else.
TextArea {
    id: area

    signal updateNotes()

    selectByMouse: gEnableTextFieldSelection
    wrapMode: TextEdit.Wrap
    font.pixelSize: 15
    background: Rectangle {
        radius: 4
        color: "white"
        border.width: area.activeFocus ? 2 : 1
        border.color: area.activeFocus ? _colorScheme.greenButtonColor : "#8C8C8C"
    }

    function finishEditing() {
        touchCatcher.enabled = false
        if (activeFocus)
            focus = false
        updateNotes()
        Qt.inputMethod.commit()
    }

    onActiveFocusChanged: {
        if (activeFocus)
            touchCatcher.enabled = true
        else
            finishEditing()
    }

    Connections {
        target: mainWindow
        function onScreenTouched() {
            if (area.activeFocus)
                area.finishEditing()
        }
    }
}
