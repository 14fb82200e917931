import QtQuick 2.15
import controls 1.0

// Opens the window's preset list for one processing block of the channel;
// hidden while the "Presets" access limit is on.
StandardButton {
    id: button
    objectName: "presetsButton"

    property var channel: null
    property int presetType: 0

    text: "Presets"
    width: 96
    visible: !_accessLimits.presets().enabled
    onClicked: {
        var point = button.mapToItem(presetPopover, button.width / 2, button.height)
        presetPopover.channel = button.channel
        presetPopover.type = button.presetType
        presetPopover.pointLocation = Qt.point(point.x, point.y)
        presetPopover.shown = true
    }
}
