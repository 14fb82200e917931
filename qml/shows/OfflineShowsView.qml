import QtQuick 2.15
import QtQuick.Controls 2.15
import controls 1.0
import theme 1.0

// The library of shows kept on this computer: one button per show (its menu
// loads it onto the current mixer, renames, duplicates, deletes and exports
// it), "New Show", and the shows' import and export menu. Disabled while the
// mixer holds the show-operation lock.
//
// A library can hold hundreds of shows with pictures: the grid makes only
// the buttons in sight (and a few rows around them), and their
// pictures are read off the GUI thread.
Item {
    id: view
    objectName: "offlineShowsView"

    property var device: null
    readonly property real cellSize: 120

    enabled: !(device && device.isShowLocked)

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    GridView {
        id: grid
        objectName: "offlineShowsScroller"

        // The grid's own width decides the columns: a cell and the spacing
        // after it each, inside the view's margins.
        readonly property real spacing: Theme.spacingNormal
        readonly property int columns: Math.max(1, Math.floor(width / cellWidth))

        x: Theme.spacingHuge
        width: view.width - 2 * Theme.spacingHuge + spacing
        height: view.height
        cellWidth: view.cellSize + spacing
        cellHeight: view.cellSize + spacing
        currentIndex: -1
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: scrollBar

        model: _showDatabase.showListModel

        header: Item {
            width: grid.width - grid.spacing
            height: Theme.spacingHuge - Theme.spacingSmall + importExportButton.height + Theme.spacingLarge
            Text {
                anchors.verticalCenter: importExportButton.verticalCenter
                text: "Offline Shows"
                font.pixelSize: Theme.fontTitle
                color: Theme.sectionTitle
            }
            StandardButton {
                id: importExportButton
                objectName: "showsImportExportButton"
                y: Theme.spacingHuge - Theme.spacingSmall
                anchors.right: parent.right
                width: 170
                text: "Import/Export"
                textScale: 0.7
                hasDisclosure: true
                onClicked: {
                    showsImportExportPopover.pointLocation = importExportButton.mapToItem(
                                showsImportExportPopover, importExportButton.width / 2, importExportButton.height)
                    showsImportExportPopover.shown = true
                }
            }
        }

        // Each button is made in slices between frames: a screen of
        // buttons made at once holds the window for a moment too long.
        delegate: Item {
            width: view.cellSize
            height: view.cellSize
            Loader {
                anchors.fill: parent
                asynchronous: true
                sourceComponent: ShowButton {
                    objectName: "offlineShow_" + index
                    device: view.device
                    show: model.show
                    Accessible.name: "Show Button number " + index
                }
            }
        }

        // "New Show" takes the cell after the last show: in the last row
        // while it has room, else in a row of its own. The footer sits below
        // the last row and holds that row only when the button needs it.
        footer: Item {
            readonly property int column: grid.count % grid.columns
            width: grid.width
            height: (column === 0 ? grid.cellHeight : 0) + Theme.spacingHuge + Theme.spacingSmall - grid.spacing
            StandardButton {
                objectName: "newShowButton"
                x: parent.column * grid.cellWidth
                y: parent.column === 0 ? 0 : -grid.cellHeight
                width: view.cellSize
                height: view.cellSize
                radius: Theme.radiusLarge
                text: "New\nShow"
                textScale: 0.28
                Accessible.name: "New Show Button"
                onClicked: _showDatabase.createNewShowFromDevice(view.device, true)
            }
        }
    }

    ScrollBar {
        id: scrollBar
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        policy: ScrollBar.AsNeeded
    }
}
