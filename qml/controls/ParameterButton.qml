import QtQuick 2.15

// A button that toggles a bool parameter; a show parameter changes through
// the show (handed in by the view), which stores it and sends it. Without a
// show the parameter itself asks the mixer's show gate, which says why
// nothing changes.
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
        if (isShowParameter && show)
            show.setShowParameter(parameter, !parameter.value)
        else
            parameter.value = !parameter.value
    }
}
