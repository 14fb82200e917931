import QtQuick 2.15

// A button that toggles a bool parameter; a show parameter changes through
// the show (handed in by the view), which stores it and sends it. Without a
// show (the mixer's is stored nowhere on this computer) the press goes to the
// mixer's gate, which says why nothing changes.
StandardButton {
    id: button
    objectName: "parameterButton"

    property var parameter: null
    property bool isShowParameter: false
    property var show: null
    property var device: null

    visible: parameter !== null
    // A flag reported by the mixer arrives as a number.
    selected: parameter ? !!parameter.value : false
    onClicked: {
        if (!parameter)
            return
        if (isShowParameter) {
            if (show)
                show.setShowParameter(parameter, !parameter.value)
            else if (device)
                device.acceptsShowRequest("setShowParameter")
            return
        }
        parameter.value = !parameter.value
    }
}
