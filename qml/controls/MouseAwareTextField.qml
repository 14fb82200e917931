import QtQuick 2.15
import QtQuick.Controls 2.15
import theme 1.0
import "KeyHold.js" as KeyHold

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
        border.width: field.activeFocus ? Theme.borderNormal : Theme.hairline
        border.color: field.frameColor
    }

    // For fields that send what was typed when the editing ends (names):
    // Return and Tab end the editing, Escape abandons the typing, as the
    // desktop's own fields do. Escape takes back only what the user's own
    // keystrokes changed: the text goes back to what it was before the
    // first of them, and stays as it is when nothing was typed (a field
    // that knows better puts its own in on editingAbandoned). The editing
    // ends before anything sees it finished; Escape then goes on to close
    // what it closes (the menu, the alert).
    property bool sendsOnFinish: false
    property string textBeforeEditing: ""
    // Whether the user's keystrokes changed the text since the editing began
    // (or since the field last took a text from elsewhere: rebaseEditing).
    property bool typedWhileEditing: false
    signal editingAbandoned()

    function finishEditing() {
        touchCatcher.enabled = false
        if (activeFocus)
            focus = false
        editingFinished()
    }
    function abandonEditing() {
        touchCatcher.enabled = false
        if (typedWhileEditing)
            text = textBeforeEditing
        typedWhileEditing = false
        editingAbandoned()
        if (activeFocus)
            focus = false
    }
    // The text now showing came from elsewhere (the mixer renamed what the
    // field names): it is what Escape goes back to, and nothing the user
    // typed before it is left to take back.
    function rebaseEditing() {
        textBeforeEditing = text
        typedWhileEditing = false
    }

    onTextEdited: typedWhileEditing = true
    onActiveFocusChanged: {
        touchCatcher.enabled = activeFocus
        if (activeFocus)
            rebaseEditing()
    }
    // Escape reaches the field as a shortcut override, before the window's
    // Escape shortcut; left unaccepted, so that shortcut still runs.
    Keys.onShortcutOverride: {
        if (sendsOnFinish && event.key === Qt.Key_Escape && activeFocus)
            abandonEditing()
    }
    Keys.onTabPressed: tabbed(event, true)
    Keys.onBacktabPressed: tabbed(event, false)
    // Inside a dialog or alert Tab goes round its own items only (see
    // KeyHold.js); elsewhere along the window's focus chain.
    function tabbed(event, forward) {
        var holder = KeyHold.holderOf(field)
        if (holder) {
            if (sendsOnFinish)
                finishEditing()
            holder.cycleKeys(forward, field)
        } else if (forward && sendsOnFinish) {
            finishEditing()
        } else {
            event.accepted = false
        }
    }
    // Gone while being edited (its panel closed, its view unloaded): the
    // window's presses are the user's again.
    Component.onDestruction: if (activeFocus) touchCatcher.enabled = false
    // Hidden while being edited (a menu that stays built closed by Escape):
    // the editing ends with it, or the field would keep the keyboard and
    // the next press anywhere would only end an editing nobody sees.
    onVisibleChanged: if (!visible && activeFocus) finishEditing()
    Keys.onReturnPressed: returned()
    Keys.onEnterPressed: returned()
    // Return ends the editing; in an alert still up it then presses the
    // alert's default button. The alert is found first: what the end of
    // the editing does may take the field (and this document) away.
    function returned() {
        var holder = KeyHold.holderOf(field)
        finishEditing()
        if (holder && (holder.shown === true || holder.isShown === true))
            holder.acceptByKey()
    }

    Connections {
        target: mainWindow
        function onScreenTouched() {
            if (field.activeFocus)
                field.finishEditing()
        }
    }
}
