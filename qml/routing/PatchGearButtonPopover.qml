import QtQuick 2.15
import controls 1.0

// The patch menu as a popover of its own, pointing left; the patch page
// uses its own popover, so nothing opens this one.
NavStackPopover {
    title: "Patching Stuff"
    pointDirection: "Left"
    childComponents: ["qrc:/qml/routing/PatchGearTableView.qml"]
    onVisibleChanged: currentDepth = 0
}
