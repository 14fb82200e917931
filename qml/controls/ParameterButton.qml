import QtQuick 2.15

// A button that toggles a bool parameter; a show parameter changes through
// the show (handed in by the view), which stores it and sends it.
StandardButton {
    id: button
    objectName: "parameterButton"

    property var parameter: null
    property bool isShowParameter: false
    property var show: null

    visible: parameter !== null
    // A flag reported by the mixer arrives as a number.
    selected: parameter ? !!parameter.value : false
    onClicked: {
        if (!parameter)
            return
        if (isShowParameter) {
            if (show)
                show.setShowParameter(parameter, !parameter.value)
            return
        }
        parameter.value = !parameter.value
    }
}
