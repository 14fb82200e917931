import QtQuick 2.15
import theme 1.0

// A round handle on a dynamics graph, centred on its point, with the
// letter of what it sets.
Rectangle {
    id: handle

    property point centre: Qt.point(0, 0)
    property string letter: ""
    property bool selected: false
    readonly property real size: 22

    x: centre.x - width / 2
    y: centre.y - height / 2
    width: size * (selected ? 1.3 : 1)
    height: width
    radius: width / 2
    color: selected ? Theme.dynamicsHandleSelected : Theme.dynamicsHandle
    border.color: Theme.dynamicsHandleText
    border.width: Theme.borderNormal

    Text {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: handle.letter
        color: Theme.dynamicsHandleText
        font.pixelSize: Theme.fontNormal
        font.bold: true
    }
}
