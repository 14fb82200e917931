import QtQuick 2.15
import controls 1.0

// Chooses the equaliser model of a channel through the window's one
// model popover.
StandardButton {
    id: button

    property var parameter: null

    hasDisclosure: true
    text: parameter && parameter.value === 1 ? "Vintage" : "Modern"
    onClicked: {
        var point = button.mapToItem(modernVintagePopover, button.width / 2, button.height)
        modernVintagePopover.parameter = button.parameter
        modernVintagePopover.pointLocation = Qt.point(point.x, point.y)
        modernVintagePopover.shown = true
    }
}
