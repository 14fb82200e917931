import QtQuick 2.15
import controls 1.0
import theme 1.0

// A picture button of the help view with its label under the picture.
StandardButton {
    id: cell

    property string imageName: ""
    property string label: ""

    width: 100
    height: 100
    radius: Theme.radiusHelpCell
    unselectedPressedColor: Theme.buttonPressed

    Image {
        anchors.horizontalCenter: parent.horizontalCenter
        y: cell.height * 0.1
        width: cell.height * 0.58
        height: width
        source: cell.imageName === "" ? "" : "qrc:/images/" + cell.imageName + (cell.isPressed ? "_pressed" : "") + ".jpg"
        sourceSize: Qt.size(width, height)
        smooth: true
    }
    Text {
        textFormat: Text.PlainText
        anchors.bottom: parent.bottom
        anchors.bottomMargin: cell.height * 0.07  // fixed: the label's place under the picture
        width: cell.width
        text: cell.label
        font.pixelSize: cell.height * 0.12  // fixed: the label grows with the cell
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
    }
}
