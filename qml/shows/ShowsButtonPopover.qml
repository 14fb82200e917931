import QtQuick 2.15
import controls 1.0

// The menu of one library show (the window's showsButtonPopover): load,
// rename, picture, duplicate, delete and export. It starts on its first page
// each time it opens or closes.
NavStackPopover {
    id: popover
    objectName: "showsButtonPopover"

    readonly property string firstPage: "qrc:/qml/shows/ShowsTableView.qml"
    property var device: null
    property var show: null

    title: "Show"
    pointDirection: "Top"
    // Pages exist only while the popover is shown.
    childComponents: []

    // Opens on the show, its pointer at location (in the popover's
    // coordinates) pointing the given way.
    function openFor(newShow, direction, location) {
        show = newShow
        pointDirection = direction
        pointLocation = location
        shown = true
    }

    onShownChanged: {
        currentDepth = 0
        childComponents = shown ? [firstPage] : []
    }
    // A deleted show takes its menu with it.
    onShowChanged: if (!show && shown) shown = false
}
