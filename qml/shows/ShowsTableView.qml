import QtQuick 2.15
import ImportExportPresenter 1.0
import controls 1.0
import theme 1.0

// The first page of the show menu, for the popover's show.
Column {
    id: page
    objectName: "showsTableView"

    readonly property var show: showsButtonPopover.show
    readonly property var device: showsButtonPopover.device
    readonly property bool isCurrent: !!show && !!device && device.currentShow === show
    readonly property bool canLoad: !!show && !!device && !isCurrent && device.isCompatible(show.deviceModel)
    readonly property real cellHeight: 40 * _pointY

    width: parent ? parent.width : 260
    height: cellHeight * (4 + (canLoad ? 1 : 0) + (isCurrent ? 0 : 1)) + separator.height

    function close() { showsButtonPopover.shown = false }

    PopoverTableViewCell {
        objectName: "showLoadCell"
        visible: page.canLoad
        height: page.cellHeight
        text: "Load"
        textColor: Theme.mixChangingAction
        hasDividerAtTopOfCell: false
        Accessible.name: "Show Load Button"
        onClicked: {
            _showDatabase.pushShowToDevice(page.show, page.device)
            _rootPresenter.showCurrentShowTab()
            page.close()
        }
    }
    PopoverTextFieldCell {
        objectName: "showNameCell"
        height: page.cellHeight
        hasDividerAtTopOfCell: page.canLoad
        label: "Name:"
        field.objectName: "showNameField"
        fieldText: page.show ? page.show.name : ""
        maximumLength: 63
        onEditingFinished: {
            // The name it has already is not sent again: a rename takes the
            // mixer's show lock and stamps the show.
            if (page.show && page.show.name !== fieldText)
                page.show.setName(fieldText)
            page.close()
        }
    }
    PopoverTableViewCell {
        objectName: "showImageCell"
        height: page.cellHeight
        text: "Image"
        hasDisclosure: true
        onClicked: showsButtonPopover.push("qrc:/qml/controls/ImageAssignTableView.qml")
    }
    PopoverTableViewCell {
        objectName: "showDuplicateCell"
        height: page.cellHeight
        text: "Duplicate"
        onClicked: {
            // The copy is made on a worker thread behind the progress dialog.
            var show = page.show
            var library = _showDatabase
            page.close()
            library.duplicateShowInBackground(show)
        }
    }
    PopoverTableViewCell {
        objectName: "showDeleteCell"
        visible: !page.isCurrent
        height: page.cellHeight
        text: "Delete"
        onClicked: {
            var show = page.show
            var popover = showsButtonPopover
            var library = _showDatabase
            Confirm.yesNo("Delete Show", "Are you sure you want to delete the show?", function () {
                popover.shown = false
                library.deleteShow(show)
            })
        }
    }
    Rectangle {
        id: separator
        width: parent.width
        height: 20
        color: Theme.popoverSeparator
    }
    PopoverTableViewCell {
        objectName: "showExportCell"
        height: page.cellHeight
        hasDividerAtTopOfCell: false
        text: "Export"
        onClicked: {
            var show = page.show
            var presenter = _importExportPresenter
            page.close()
            presenter.setType(ImportExportPresenter.Shows, false)
            presenter.addShow(show)
            presenter.show()
        }
    }
}
