import QtQuick 2.15
import theme 1.0

// A calm centred message for a view with nothing to show yet.
Item {
    id: state

    property string icon: ""
    property string title: ""
    property string message: ""

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.spacingHuge, 420)
        spacing: Theme.spacingRow
        Image {
            visible: state.icon !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            width: 56
            height: 56
            source: state.icon === "" ? "" : "qrc:/images/" + state.icon + "_unlit.png"
            sourceSize: Qt.size(64, 64)
            opacity: 0.7
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: state.title
            font.pixelSize: Theme.fontPageTitle
            font.bold: true
            color: Theme.ink
            horizontalAlignment: Text.AlignHCenter
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: state.message
            font.pixelSize: Theme.fontMedium
            color: Theme.inkSoft
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
    }
}
