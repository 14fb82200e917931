import QtQuick 2.15
import devices 1.0

// The column of mixes at the right edge; for now the connection state of the
// current mixer at its top.
Rectangle {
    color: "#1E1F22"
    Rectangle { width: 1; height: parent.height; color: "black" }
    Text {
        anchors.centerIn: parent
        rotation: -90
        text: "MIXES"
        font.pixelSize: 13
        font.letterSpacing: 3
        color: "#5A5C62"
    }
    ConnectionDot {
        objectName: "mixSelectionDot"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 14
        size: 12
    }
}
