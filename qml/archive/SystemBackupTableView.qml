import QtQuick 2.15
import ImportExportPresenter 1.0
import controls 1.0

// The first page of the system backup menu. Import picks an archive with the
// import file dialog (the presenter then lists it); Export lists every show
// and user preset in the import/export popover.
Column {
    id: page
    objectName: "systemBackupTableView"

    width: parent ? parent.width : 260
    height: 2 * 40 * _pointY

    PopoverTableViewCell {
        objectName: "systemBackupImport"
        height: 40 * _pointY
        text: "Import"
        hasDividerAtTopOfCell: false
        onClicked: {
            systemBackupPopover.shown = false
            _importExportPresenter.setType(ImportExportPresenter.System, true)
            if (importFileDialog.item)
                importFileDialog.item.open()
        }
    }
    PopoverTableViewCell {
        objectName: "systemBackupExport"
        height: 40 * _pointY
        text: "Export"
        onClicked: {
            systemBackupPopover.shown = false
            _importExportPresenter.setType(ImportExportPresenter.System, false)
            _importExportPresenter.addAllShows()
            // Nothing for a backup, whose preset rows come from the user library.
            _importExportPresenter.addAllPresetsForCurrentType()
            _importExportPresenter.show()
        }
    }
}
