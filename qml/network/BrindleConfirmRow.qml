import QtQuick 2.15
import theme 1.0

// One setting on a confirmation page: its name and the value to be sent.
Item {
    property alias key: k.text
    property alias value: v.text
    width: parent ? parent.width : 300
    height: 22
    Text { id: k; textFormat: Text.PlainText; width: parent.width * 0.45; font.pixelSize: Theme.fontNormal; font.bold: true; color: Theme.confirmKey; anchors.verticalCenter: parent.verticalCenter }
    Text { id: v; textFormat: Text.PlainText; x: parent.width * 0.45; width: parent.width * 0.55; font.pixelSize: Theme.fontMedium; elide: Text.ElideRight; anchors.verticalCenter: parent.verticalCenter }
}
