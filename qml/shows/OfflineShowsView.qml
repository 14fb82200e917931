import QtQuick 2.15
import QtQuick.Controls 2.15
import controls 1.0
import theme 1.0

// The library of shows kept on this computer: one button per show (its menu
// loads it onto the current mixer, renames, duplicates, deletes and exports
// it), "New Show", and the shows' import and export menu. Disabled while the
// mixer holds the show-operation lock.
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

    Flickable {
        id: scroller
        objectName: "offlineShowsScroller"
        anchors.fill: parent
        contentHeight: content.height + 2 * Theme.spacingHuge
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        Column {
            id: content
            x: Theme.spacingHuge
            y: Theme.spacingHuge - Theme.spacingSmall
            width: scroller.width - 2 * Theme.spacingHuge
            spacing: Theme.spacingLarge

            Item {
                width: parent.width
                height: importExportButton.height
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Offline Shows"
                    font.pixelSize: Theme.fontTitle
                    color: Theme.sectionTitle
                }
                StandardButton {
                    id: importExportButton
                    objectName: "showsImportExportButton"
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

            Grid {
                id: grid
                objectName: "offlineShowsGrid"
                width: parent.width
                columns: Math.max(1, Math.floor((width + spacing) / (view.cellSize + spacing)))
                spacing: Theme.spacingNormal

                Repeater {
                    objectName: "offlineShowsRepeater"
                    model: _showDatabase.showListModel
                    delegate: ShowButton {
                        objectName: "offlineShow_" + index
                        device: view.device
                        show: model.show
                        width: view.cellSize
                        height: view.cellSize
                        Accessible.name: "Show Button number " + index
                    }
                }
                StandardButton {
                    objectName: "newShowButton"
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
    }
}
