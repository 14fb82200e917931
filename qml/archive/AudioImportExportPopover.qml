import QtQuick 2.15
import controls 1.0
import theme 1.0

// The audio import/export menu of the recording view (the window's
// audioImportExportPopover): opened pointing down at the view's button,
//   audioImportExportPopover.pointLocation = point; audioImportExportPopover.shown = true
// back on its first page whenever it opens or closes.
NavStackPopover {
    id: popover
    objectName: "audioImportExportPopover"

    title: "Audio Import/Export"
    pointDirection: "Bottom"
    // Wide enough for the whole title.
    popoverWidth: Theme.archiveMenuWidth
    childComponents: ["qrc:/qml/archive/AudioImportExportTableView.qml"]
    onShownChanged: currentDepth = 0
}
