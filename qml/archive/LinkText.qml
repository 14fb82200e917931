import QtQuick 2.15
import theme 1.0

// A text that acts as a link; it answers presses a little around itself.
Text {
    id: link
    textFormat: Text.PlainText

    signal clicked()

    font.pixelSize: Theme.fontMedium
    color: Theme.archiveLink

    MouseArea {
        anchors.fill: parent
        anchors.margins: -Theme.spacingNormal
        onClicked: link.clicked()
    }
}
