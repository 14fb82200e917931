import QtQuick 2.15
import ImportExportPresenter 1.0
import controls 1.0
import theme 1.0

// The first page of the shows' import/export menu: Import picks a shows
// archive with the import file dialog; Export lists every show of the
// library in the import/export popover.
Column {
    id: page
    objectName: "showsImportExportTableView"

    readonly property real cellHeight: Theme.archiveMenuRowHeight

    width: parent ? parent.width : 260
    height: 2 * cellHeight

    PopoverTableViewCell {
        objectName: "showsImportCell"
        height: page.cellHeight
        text: "Import"
        hasImage: true
        imageSource: "qrc:/images/popup_menu_icons/import-opaque.jpg"
        hasDividerAtTopOfCell: false
        onClicked: {
            showsImportExportPopover.shown = false
            _importExportPresenter.setType(ImportExportPresenter.Shows, true)
            importFileDialog.item.open()
        }
    }
    PopoverTableViewCell {
        objectName: "showsExportCell"
        height: page.cellHeight
        text: "Export"
        hasImage: true
        imageSource: "qrc:/images/popup_menu_icons/export_share-opaque.jpg"
        onClicked: {
            showsImportExportPopover.shown = false
            _importExportPresenter.setType(ImportExportPresenter.Shows, false)
            _importExportPresenter.addAllShows()
            _importExportPresenter.show()
        }
    }
}
