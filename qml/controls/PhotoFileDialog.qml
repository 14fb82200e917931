import QtQuick 2.15
import QtQuick.Dialogs 1.3

// The desktop's own dialog for a picture file, opening in the pictures
// folder each time; the chosen file is always copied before it is changed.
FileDialog {
    property var delegate: null
    title: "Choose an Image"
    selectExisting: true
    selectMultiple: false
    nameFilters: ["Image files (*.jpg *.jpeg *.png)"]
    // Set once shown: the desktop's dialog takes its folder only then.
    onVisibleChanged: if (visible) folder = shortcuts.pictures
    onAccepted: {
        if (delegate)
            delegate.pickedImage(decodeURIComponent(fileUrl.toString().replace(/^file:\/\//, "")), true)
    }
}
