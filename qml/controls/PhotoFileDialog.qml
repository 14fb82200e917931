import QtQuick 2.15
import Qt.labs.platform 1.1

// The native dialog for a picture file; the chosen file is always copied
// before it is changed.
FileDialog {
    property var delegate: null
    title: "Choose an Image"
    fileMode: FileDialog.OpenFile
    folder: StandardPaths.writableLocation(StandardPaths.PicturesLocation)
    nameFilters: ["Image files (*.jpg *.jpeg *.png)"]
    onAccepted: {
        if (delegate)
            delegate.pickedImage(decodeURIComponent(file.toString().replace(/^file:\/\//, "")), true)
    }
}
