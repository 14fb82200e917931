import QtQuick 2.15
import QtQuick.Controls 2.15
import theme 1.0

// A text field of the screen-touch protocol: while it has the focus, the
// first press anywhere else only ends its editing.
TextField {
    id: field

    selectByMouse: WindowValues.gEnableTextFieldSelection
    font.pixelSize: Theme.fontField
    color: Theme.fieldText
    leftPadding: Theme.spacingNormal
    rightPadding: Theme.spacingNormal
    property color frameColor: activeFocus ? Theme.greenButton : Theme.fieldBorder
    background: Rectangle {
        radius: Theme.radiusControl
        color: field.enabled ? Theme.field : Theme.fieldDisabled
        border.width: field.activeFocus ? Theme.borderNormal : Theme.borderThin
        border.color: field.frameColor
    }

    function finishEditing() {
        touchCatcher.enabled = false
        if (activeFocus)
            focus = false
        editingFinished()
    }

    onActiveFocusChanged: touchCatcher.enabled = activeFocus
    // Gone while being edited (its panel closed, its view unloaded): the
    // window's presses are the user's again.
    Component.onDestruction: if (activeFocus) touchCatcher.enabled = false
    // Hidden while being edited (a menu that stays built closed by Escape):
    // the editing ends with it, or the field would keep the keyboard and
    // the next press anywhere would only end an editing nobody sees.
    onVisibleChanged: if (!visible && activeFocus) finishEditing()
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
