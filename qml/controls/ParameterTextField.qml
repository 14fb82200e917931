import QtQuick 2.15

// A text field bound to a string parameter: every keystroke is one edit.
MouseAwareTextField {
    id: field
    objectName: "parameterTextField"

    property var parameter: null
    readonly property string parameterText: parameter ? String(parameter.value) : ""

    // The longest text the mixer carries.
    maximumLength: 63
    inputMethodHints: Qt.ImhNoPredictiveText
    activeFocusOnPress: true
    text: parameterText

    onParameterTextChanged: if (text !== parameterText) text = parameterText
    onTextChanged: if (parameter && text !== parameterText) parameter.value = text
}
