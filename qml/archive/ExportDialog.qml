import QtQuick 2.15
import QtQuick.Dialogs 1.3
import Qt.labs.platform 1.1 as Platform

// The folder an export archive is placed in: the desktop's own folder
// dialog, opening in the documents folder each time (given before it opens:
// the desktop's dialog takes no folder once shown). What goes to the
// delegate's pickedLocation is the folder the user accepted (fileUrl: also
// one typed into the dialog's name field), not the one the dialog showed.
FileDialog {
    property var delegate: null
    readonly property url documents: Platform.StandardPaths.writableLocation(Platform.StandardPaths.DocumentsLocation)
    title: "Choose an export location"
    selectFolder: true
    selectExisting: true

    function openInDocuments() {
        folder = documents
        open()
    }

    // The accepted folder. fileUrl is empty unless the dialog reports one
    // choice exactly (a typed path accepted with Return may come with the
    // row the list had selected): the typed one then, the last reported, or
    // the folder the dialog stands in; never an empty target.
    function chosenFolder() {
        if (fileUrl.toString() !== "")
            return fileUrl.toString()
        if (fileUrls.length > 0)
            return fileUrls[fileUrls.length - 1].toString()
        return folder.toString()
    }
    onAccepted: delegate.pickedLocation(chosenFolder())
}
