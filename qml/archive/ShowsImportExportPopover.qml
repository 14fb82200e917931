import QtQuick 2.15
import controls 1.0
import theme 1.0

// The import/export menu of the offline shows view (the window's
// showsImportExportPopover): opened pointing up at the view's
// "Import/Export" button,
//   showsImportExportPopover.pointLocation = point; showsImportExportPopover.shown = true
// back on its first page whenever it opens or closes.
NavStackPopover {
    id: popover
    objectName: "showsImportExportPopover"

    title: "Import/Export Shows"
    pointDirection: "Top"
    // Wide enough for the whole title.
    popoverWidth: Theme.archiveMenuWidth
    childComponents: ["qrc:/qml/archive/ShowsImportExportTableView.qml"]
    onShownChanged: currentDepth = 0
}
