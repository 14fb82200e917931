import QtQuick 2.15
import QtQuick.Window 2.15
import controls 1.0

// The slope of a high- or low-pass filter: its text, and a list of the four
// slopes to choose from.
StandardButton {
    id: button

    property var parameter: null
    readonly property var slopeNames: ["6dB/oct", "12dB/oct", "18dB/oct", "24dB/oct"]

    function textOf(value) {
        return value >= 0 && value < slopeNames.length && value === Math.floor(value) ? slopeNames[value] : "Unknown"
    }

    visible: parameter !== null
    width: 100
    hasDisclosure: true
    textScale: 0.7
    text: parameter ? textOf(parameter.value) : ""
    // The filters sit at the foot of the page: the list opens upwards.
    onClicked: {
        var point = button.mapToItem(slopeList, button.width / 2, 0)
        slopeList.pointLocation = Qt.point(point.x, point.y)
        slopeList.shown = true
    }

    StandardTableViewPopover {
        id: slopeList
        objectName: "slopeList"
        // Over the whole window, so a press anywhere outside closes it.
        parent: button.Window.contentItem
        popoverWidth: 160
        pointDirection: "Bottom"
        labels: button.slopeNames
        onClickedCellAtIndex: {
            if (button.parameter)
                button.parameter.value = index
            shown = false
        }
    }
}
