import QtQuick 2.15

// A calm centred message for a view with nothing to show yet.
Item {
    id: state

    property string icon: ""
    property string title: ""
    property string message: ""

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 420)
        spacing: 10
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
            width: parent.width
            text: state.title
            font.pixelSize: 22
            font.bold: true
            color: "#1E1F22"
            horizontalAlignment: Text.AlignHCenter
        }
        Text {
            width: parent.width
            text: state.message
            font.pixelSize: 14
            color: "#3A3C40"
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
    }
}
