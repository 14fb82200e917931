import QtQuick 2.15
import controls 1.0
import theme 1.0

// One square cell of the mixer list: model label at the top, the mixer's
// picture, its name below.
StandardButton {
    id: cell

    property string cellText: ""
    property string imageSource: ""
    property string modelLabel: ""
    property real imageOpacity: 1

    width: 120
    height: 120
    radius: Theme.radiusLarge

    Text {
        textFormat: Text.PlainText
        x: 8
        y: 6
        width: cell.width - 16
        text: cell.modelLabel
        font.pixelSize: cell.height * 0.1  // fixed: a tenth of the cell
        color: cell.selected ? Theme.textOnDark : Theme.cellModelLabel
        elide: Text.ElideRight
    }
    Image {
        objectName: "cellImage"
        x: 10
        y: cell.height * 0.2
        width: cell.width - 20
        height: cell.height * 0.56
        source: cell.imageSource
        sourceSize: Qt.size(width, height)
        fillMode: Image.PreserveAspectFit
        opacity: cell.imageOpacity
        smooth: true
    }
    Text {
        objectName: "cellText"
        textFormat: Text.PlainText
        x: 6
        width: cell.width - 12
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.spacingCompact
        text: cell.cellText
        font.pixelSize: cell.height * 0.1  // fixed: a tenth of the cell
        color: cell.selected ? Theme.buttonTextSelected : Theme.buttonText
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideMiddle
    }
}
