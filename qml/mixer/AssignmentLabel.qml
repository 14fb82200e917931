import QtQuick 2.15
import theme 1.0

// One assignment of a strip in the fader area: "LR" or a group number, in
// the colour of what it is assigned to while on, grey while off.
Rectangle {
    id: label

    property string text: ""
    property bool assigned: false
    property color assignedColor: Theme.white

    width: 16
    height: 15
    radius: Theme.radiusSmall
    antialiasing: false  // opaque: drawn unblended
    color: assigned ? assignedColor : Theme.assignmentUnassigned
    border.width: Theme.hairline
    border.color: Theme.stripBoxBorder

    Text {
        textFormat: Text.PlainText
        anchors.fill: parent
        text: label.text
        color: label.assigned ? _tolvanUtils.optimumTextColor(label.assignedColor) : Theme.stripBoxText
        font.pixelSize: Theme.fontTiny + 1
        font.bold: true
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Theme.fontTiny - 2
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
