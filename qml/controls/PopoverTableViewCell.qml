import QtQuick 2.15

// One row of a popover's table.
Item {
    id: cell

    property string text: ""
    property string description: ""
    property bool hasImage: false
    property string imageSource: ""
    property bool beBlank: false
    property bool checked: false
    property bool hasDisclosure: false
    property bool hasDividerAtTopOfCell: true
    property color textColor: "black"
    property color backgroundColor: "transparent"
    property bool enableMargins: true
    property int textHorizontalAlignment: Text.AlignLeft
    default property alias extra: row.data

    signal clicked()

    width: parent ? parent.width : 200
    height: 40

    Rectangle { anchors.fill: parent; color: cell.backgroundColor }
    Rectangle {
        visible: area.pressed
        anchors.fill: parent
        color: "#1A000000"
    }
    Rectangle {
        visible: cell.hasDividerAtTopOfCell
        width: parent.width
        height: 1
        color: "lightgrey"
    }

    Row {
        id: row
        x: cell.enableMargins ? 16 : 0
        width: parent.width - (cell.enableMargins ? 36 : 0)
        height: parent.height
        spacing: 10

        Image {
            visible: cell.hasImage && !cell.beBlank
            anchors.verticalCenter: parent.verticalCenter
            height: cell.height * 0.7
            width: height
            source: cell.imageSource !== "" ? cell.imageSource : "qrc:/images/popup_menu_icons/placeholder.png"
            fillMode: Image.PreserveAspectFit
            smooth: true
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - x - (cell.checked || cell.hasDisclosure ? 20 : 0)
            text: cell.text
            color: cell.textColor
            font.pixelSize: 16
            elide: Text.ElideRight
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            horizontalAlignment: cell.textHorizontalAlignment
        }
    }
    Text {
        visible: cell.description !== ""
        anchors.right: parent.right
        anchors.rightMargin: cell.enableMargins ? 20 : 0
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 3
        text: cell.description
        color: "grey"
        font.pixelSize: 12
    }
    Text {
        visible: cell.checked || cell.hasDisclosure
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: cell.checked ? "\u2713" : "\u203A"
        color: cell.checked ? "teal" : "grey"
        font.pixelSize: cell.checked ? 18 : 24
    }
    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: cell.clicked()
    }
}
