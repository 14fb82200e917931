import QtQuick 2.15
import controls 1.0
import theme 1.0

// The result of an import or export, success or failure, shown while the
// presenter holds a result text; "OK" clears it.
Alert {
    id: alert
    objectName: "importExportSuccessAlert"

    shown: _importExportPresenter.resultText !== ""
    popoverWidth: Theme.archiveAlertWidth
    popoverHeight: Theme.archiveAlertBase + message.height
    z: 98

    function takeText() {
        if (_importExportPresenter.resultText !== "")
            message.text = _importExportPresenter.resultText
    }
    Component.onCompleted: takeText()
    Connections {
        target: _importExportPresenter
        function onResultTextChanged() { alert.takeText() }
    }

    Text {
        id: message
        objectName: "importExportResultText"
        parent: alert.layoutGuide
        x: Theme.archiveAlertTextSide
        y: Theme.archiveAlertTextTop
        width: parent.width - 2 * x
        // Kept while fading out, so the panel does not shrink under it.
        text: ""
        // The texts carry names from outside (an archive's entries, the
        // export's folder and name, an audio file's name): drawn as the
        // characters they are.
        textFormat: Text.PlainText
        font.pixelSize: Theme.archiveAlertFont
        color: Theme.ink
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
    StandardButton {
        objectName: "importExportResultOk"
        parent: alert.layoutGuide
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.spacingLarge
        height: WindowValues.gHeaderButtonHeight
        text: "OK"
        onClicked: _importExportPresenter.clearResultText()
    }
}
