import QtQuick 2.15
import Qt.labs.platform 1.1

// The file dialog of imports; a chosen file goes to the delegate's
// pickedImportFile as its URL, which the presenter decodes once.
FileDialog {
    property var delegate: null
    title: "Import"
    fileMode: FileDialog.OpenFile
    onAccepted: if (delegate) delegate.pickedImportFile(file.toString())
}
