import QtQuick 2.15

// A text field bound to a string parameter: every keystroke is one edit.
MouseAwareTextField {
    id: field
    objectName: "parameterTextField"

    property var parameter: null
    readonly property string parameterText: parameter ? String(parameter.value) : ""

    // The longest text the mixer carries: 63 characters, and no more than
    // its label slot's 63 bytes of UTF-8, so the name here stays the mixer's.
    maximumLength: 63
    inputMethodHints: Qt.ImhNoPredictiveText
    activeFocusOnPress: true
    // Tab ends the editing; Escape writes back what the value was before
    // the user's keystrokes, and writes nothing when none changed it.
    sendsOnFinish: true
    text: parameterText

    // A value from elsewhere (the mixer's report of another controller's
    // rename) replaces the text, and Escape no longer takes it back.
    onParameterTextChanged: {
        if (text === parameterText)
            return
        text = parameterText
        if (activeFocus)
            rebaseEditing()
    }
    onTextChanged: {
        var kept = _tolvanUtils.labelText(text)
        if (kept !== text) {
            text = kept
            return
        }
        if (parameter && text !== parameterText)
            parameter.value = text
    }
}
