import QtQuick 2.15
import ImportExportPresenter 1.0
import controls 1.0
import theme 1.0

// The first page of the audio menu. Export lists the ".wav" files of the
// documents folder in the import/export popover, one of which can be ticked;
// the desktop starts no audio import, so Import only closes the menu.
Column {
    id: page
    objectName: "audioImportExportTableView"

    readonly property real cellHeight: Theme.archiveMenuRowHeight * _pointY

    width: parent ? parent.width : 260
    height: 2 * cellHeight

    PopoverTableViewCell {
        objectName: "audioImportCell"
        height: page.cellHeight
        text: "Import"
        hasImage: true
        imageSource: "qrc:/images/popup_menu_icons/import-opaque.jpg"
        hasDividerAtTopOfCell: false
        onClicked: audioImportExportPopover.shown = false
    }
    PopoverTableViewCell {
        objectName: "audioExportCell"
        height: page.cellHeight
        text: "Export"
        hasImage: true
        imageSource: "qrc:/images/popup_menu_icons/export_share-opaque.jpg"
        onClicked: {
            audioImportExportPopover.shown = false
            _importExportPresenter.addAllAudio()
            _importExportPresenter.setType(ImportExportPresenter.Audio, false)
            _importExportPresenter.show()
        }
    }
}
