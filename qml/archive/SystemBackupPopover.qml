import QtQuick 2.15
import controls 1.0

// Export or import a backup of every show and preset.
StandardTableViewPopover {
    id: popover

    popoverWidth: 240
    labels: ["Export System Backup", "Import System Backup"]
    onClickedCellAtIndex: {
        var presenter = _importExportPresenter
        if (index === 0 && presenter.exportSystemBackup)
            presenter.exportSystemBackup()
        else if (index === 1 && importFileDialog.item)
            importFileDialog.item.open()
        popover.shown = false
    }
}
