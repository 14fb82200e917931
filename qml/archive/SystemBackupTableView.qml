import QtQuick 2.15
import GenericDialogController 1.0
import ImportExportPresenter 1.0
import controls 1.0
import theme 1.0

// The first page of the system backup menu. Reset empties both libraries
// (refused while a mixer is online, asked otherwise); Import picks an
// archive with the import file dialog (the presenter then lists it); Export
// lists every show and user preset in the import/export popover.
Column {
    id: page
    objectName: "systemBackupTableView"

    readonly property real cellHeight: Theme.archiveMenuRowHeight * _pointY

    width: parent ? parent.width : 300
    height: 3 * cellHeight

    function resetLibraries() {
        function close() { systemBackupPopover.shown = false }
        if (systemBackupPopover.device.online) {
            genericDialog.ask("Cannot Reset Shows\n and Presets",
                              "This operation cannot be done while\n connected to a mixer.  Select an offline\n"
                              + "mixer in the devices page first.",
                              [{ text: "OK", action: close, role: GenericDialogController.AcknowledgeRole }])
        } else {
            genericDialog.ask("Delete all shows & presets?",
                              "Are you sure you want to delete all\n shows and presets?  This is irreversible\n"
                              + "unless you've backed up your system.\n Be sure to back up your system first.",
                              [{ text: "Cancel", action: close, role: GenericDialogController.CancelRole },
                               { text: "Delete All", action: function () {
                                   _userPresetDatabase.deleteAllPresets()
                                   _showDatabase.deleteAllShows()
                                   close()
                               } }])
        }
    }

    PopoverTableViewCell {
        objectName: "systemBackupReset"
        height: page.cellHeight
        text: "Reset Shows and Presets"
        textColor: Theme.archiveDestructive
        hasImage: true
        imageSource: "qrc:/images/popup_menu_icons/reset_bomb-opaque.jpg"
        hasDividerAtTopOfCell: false
        onClicked: page.resetLibraries()
    }
    PopoverTableViewCell {
        objectName: "systemBackupImport"
        height: page.cellHeight
        text: "Import"
        hasImage: true
        imageSource: "qrc:/images/popup_menu_icons/import-opaque.jpg"
        onClicked: {
            systemBackupPopover.shown = false
            _importExportPresenter.setType(ImportExportPresenter.System, true)
            importFileDialog.item.open()
        }
    }
    PopoverTableViewCell {
        objectName: "systemBackupExport"
        height: page.cellHeight
        text: "Export"
        hasImage: true
        imageSource: "qrc:/images/popup_menu_icons/export_share-opaque.jpg"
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
