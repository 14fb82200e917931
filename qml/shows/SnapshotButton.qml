import QtQuick 2.15
import controls 1.0
import theme 1.0

// A snapshot as a square button: its number large in the upper half, its
// name in the lower; "*" after the number while the mix differs from it.
StandardButton {
    id: button
    objectName: "snapshotButton"

    property var snapshot: null
    property int number: 0
    property bool modified: false
    readonly property string snapshotName: snapshot ? snapshot.name : ""

    width: 100
    height: 100
    radius: Theme.radiusLarge

    Text {
        objectName: "snapshotNumber"
        textFormat: Text.PlainText
        width: button.width
        height: button.height / 2
        topPadding: button.height * 0.08
        text: button.number + (button.modified ? "*" : "")
        font.pixelSize: button.height * 0.32
        font.bold: true
        color: button.selected ? Theme.textOnDark : Theme.snapshotNumber
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    Text {
        objectName: "snapshotName"
        textFormat: Text.PlainText
        x: Theme.spacingSmall
        y: button.height / 2
        width: button.width - 2 * Theme.spacingSmall
        height: button.height / 2 - Theme.spacingSmall
        text: button.snapshotName
        font.pixelSize: Math.max(Theme.fontSmall, button.height * 0.25 * 0.55)
        color: button.selected ? Theme.textOnDark : Theme.black
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
}
