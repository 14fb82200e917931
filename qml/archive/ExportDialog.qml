import QtQuick 2.15
import Qt.labs.platform 1.1

// The folder an export archive is placed in: the desktop's own folder
// dialog, starting in the documents folder. The chosen folder goes to the
// delegate's pickedLocation as its URL.
FolderDialog {
    property var delegate: null
    title: "Choose an export location"
    folder: StandardPaths.writableLocation(StandardPaths.DocumentsLocation)
    onAccepted: delegate.pickedLocation(folder)
}
