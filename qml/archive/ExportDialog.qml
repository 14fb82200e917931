import QtQuick 2.15
import QtQuick.Dialogs 1.3

// The folder an export archive is placed in: the desktop's own folder
// dialog, opening in the documents folder each time. What goes to the
// delegate's pickedLocation is the folder the user accepted (fileUrl: also
// one typed into the dialog's name field), not the one the dialog showed.
FileDialog {
    property var delegate: null
    title: "Choose an export location"
    selectFolder: true
    selectExisting: true

    // The folder is given once the dialog is open: the desktop's dialog is
    // made at the first opening and takes no folder given before that.
    function openInDocuments() {
        open()
        folder = _importExportPresenter.exportDialogFolder()
    }

    // A dialog that reports more than one folder (fileUrl is then empty)
    // names no place to go: it is asked again, the archive kept.
    onAccepted: {
        if (fileUrls.length === 1)
            delegate.pickedLocation(fileUrl.toString())
        else
            openInDocuments()
    }
}
