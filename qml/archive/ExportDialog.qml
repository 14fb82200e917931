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
    // Set once shown: the desktop's dialog takes its folder only then.
    onVisibleChanged: if (visible) folder = shortcuts.documents
    onAccepted: delegate.pickedLocation(fileUrl)
}
