import QtQuick 2.15
import QtQuick.Controls 2.15
import theme 1.0

// A text area of the screen-touch protocol: it ends its editing when the
// focus leaves it or the user presses anywhere else.
TextArea {
    id: area

    signal updateNotes()

    selectByMouse: WindowValues.gEnableTextFieldSelection
    wrapMode: TextEdit.Wrap
    font.pixelSize: Theme.fontField
    background: Rectangle {
        radius: Theme.radiusControl
        color: Theme.field
        border.width: area.activeFocus ? Theme.borderNormal : Theme.hairline
        border.color: area.activeFocus ? Theme.greenButton : Theme.fieldBorder
    }

    function finishEditing() {
        touchCatcher.enabled = false
        if (activeFocus)
            focus = false
        updateNotes()
        Qt.inputMethod.commit()
    }

    // Gone while being edited (its panel closed, its view unloaded): the
    // window's presses are the user's again.
    Component.onDestruction: if (activeFocus) touchCatcher.enabled = false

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
