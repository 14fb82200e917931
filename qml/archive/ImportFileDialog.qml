import QtQuick 2.15
import Qt.labs.platform 1.1

// The file dialog of imports: one existing archive of the kind the presenter
// is set to, starting in the documents folder. The chosen file goes to the
// delegate's pickedImportFile as its URL, which the presenter decodes once.
FileDialog {
    property var delegate: null
    readonly property string extension: _importExportPresenter.fileExtension.trim()
    title: "Choose a file."
    fileMode: FileDialog.OpenFile
    folder: StandardPaths.writableLocation(StandardPaths.DocumentsLocation)
    // The archives are written with the extension in lower case; a desktop
    // dialog may match names by case.
    nameFilters: extension === "" ? ["*"]
        : ["*" + extension + (extension.toLowerCase() !== extension ? " *" + extension.toLowerCase() : "")]
    onAccepted: delegate.pickedImportFile(file.toString())
}
