import QtQuick 2.15
import controls 1.0
import theme 1.0

// The system backup menu of the settings view: every show and user preset
// exported to one archive, or such an archive imported, or both libraries
// emptied. Opened pointing down at the settings view's button; back on its
// first page whenever it opens or closes.
NavStackPopover {
    id: popover
    objectName: "systemBackupPopover"

    property var device: null

    title: "System Backup"
    pointDirection: "Bottom"
    popoverWidth: Theme.archiveMenuWidth
    childComponents: ["qrc:/qml/archive/SystemBackupTableView.qml"]
    onShownChanged: currentDepth = 0
}
