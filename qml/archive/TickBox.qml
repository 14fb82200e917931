import QtQuick 2.15
import theme 1.0

// The round tick box of the import/export rows: a grey ring, or a green disc
// with its check mark while ticked.
Rectangle {
    id: box

    property bool ticked: false

    width: Theme.archiveTickSize
    height: width
    radius: width / 2
    color: ticked ? Theme.archiveTickOn : Theme.panel
    border.width: ticked ? 0 : Theme.borderNormal
    border.color: Theme.archiveTickRing

    Text {
        anchors.centerIn: parent
        visible: box.ticked
        text: "\u2713"
        font.pixelSize: box.height * 0.7
        font.bold: true
        color: Theme.archiveTickMark
    }
}
