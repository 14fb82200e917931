import QtQuick 2.15
import controls 1.0
import theme 1.0

// A page of the preset menu (pushed into the preset popover, or into the
// channel popover that hosts the preset pages, by the preset list's
// "Import/Export" entry): the presets of the popover's type imported from an
// archive, or all of them exported. Either closes both popovers.
Column {
    id: page
    objectName: "presetImportExportTableView"

    readonly property real cellHeight: Theme.archiveMenuRowHeight

    width: parent ? parent.width : 260
    height: 2 * cellHeight

    // Last in each action: closing the preset menu destroys this page.
    function closeMenus() { presetPopover.closeAll() }

    PopoverTableViewCell {
        objectName: "presetArchiveImportCell"
        height: page.cellHeight
        text: "Import"
        hasDisclosure: true
        hasDividerAtTopOfCell: false
        onClicked: {
            _importExportPresenter.setTypeFromPreset(presetPopover.type, true)
            importFileDialog.item.open()
            page.closeMenus()
        }
    }
    PopoverTableViewCell {
        objectName: "presetArchiveExportCell"
        height: page.cellHeight
        text: "Export"
        hasDisclosure: true
        onClicked: {
            _importExportPresenter.setTypeFromPreset(presetPopover.type, false)
            _importExportPresenter.addAllPresetsForCurrentType()
            _importExportPresenter.show()
            page.closeMenus()
        }
    }
}
