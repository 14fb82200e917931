import QtQuick 2.15
import theme 1.0

// One row of the current mixer's details: identifier left, content right.
// It takes no room while either is empty.
Item {
    id: row

    property string identifier: ""
    property string content: ""
    readonly property bool filled: identifier !== "" && content !== ""

    visible: filled
    width: parent ? parent.width : 240
    height: filled ? 22 : 0

    Text {
        textFormat: Text.PlainText
        x: 12
        width: row.width / 2 - 12
        anchors.verticalCenter: parent.verticalCenter
        text: row.identifier
        font.pixelSize: Theme.fontMedium
        color: Theme.detailText
        elide: Text.ElideRight
    }
    Text {
        objectName: "detail_" + row.identifier
        textFormat: Text.PlainText
        x: row.width / 2
        width: row.width / 2 - 8
        anchors.verticalCenter: parent.verticalCenter
        text: row.content
        font.pixelSize: Theme.fontMedium
        color: Theme.detailText
        elide: Text.ElideRight
    }
}
