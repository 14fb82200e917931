import QtQuick 2.15
import controls 1.0

// The menu of one snapshot of the current show (the window's
// snapshotButtonPopover): recall, rename, replace and delete. It starts on
// its first page each time it opens or closes, and closes when its snapshot
// goes.
NavStackPopover {
    id: popover
    objectName: "snapshotButtonPopover"

    readonly property string firstPage: "qrc:/qml/shows/SnapshotPopoverTableView.qml"
    property var device: null
    property var snapshot: null
    property int snapshotIndex: 0

    title: "Snapshot: " + (snapshot ? snapshot.name : "")
    pointDirection: "Bottom"
    // Pages exist only while the popover is shown.
    childComponents: []

    // Opens on snapshot number index, pointing down at item; up at it from
    // below when there is no room above (a button near the top).
    function openFor(newSnapshot, index, item) {
        snapshot = newSnapshot
        snapshotIndex = index
        var top = item.mapToItem(popover, item.width / 2, 0)
        var needed = titleHeight + (index === 0 ? 1 : 4) * 40 * _pointY + pointerLength + 24
        if (top.y >= needed) {
            pointDirection = "Bottom"
            pointLocation = top
        } else {
            pointDirection = "Top"
            pointLocation = item.mapToItem(popover, item.width / 2, item.height)
        }
        shown = true
    }

    onShownChanged: {
        currentDepth = 0
        childComponents = shown ? [firstPage] : []
    }
    onSnapshotChanged: if (!snapshot && shown) shown = false
}
