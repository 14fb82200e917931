import QtQuick 2.15
import theme 1.0

// One FX return's tab on the effects view: "FX" and its number over the name
// of the type it holds, marked with the type's colour; the selected tab is
// filled with it.
Rectangle {
    id: tab
    objectName: "fxTab_" + fxReturn.fxIndex

    property alias fxIndex: fxReturn.fxIndex
    property alias device: fxReturn.device
    property bool selected: false
    readonly property alias fxType: fxReturn.fxType
    readonly property alias typeName: fxReturn.typeName
    readonly property alias colour: fxReturn.colour

    signal clicked()

    implicitWidth: 150
    implicitHeight: 52
    radius: WindowValues.gButtonHeight * Theme.buttonCornerFraction
    color: selected ? fxReturn.colour : (mouse.pressed ? Theme.buttonPressed : Theme.buttonFace)
    border.width: Theme.borderNormal
    border.color: Theme.black
    clip: true

    FxReturnState { id: fxReturn }

    // The unselected tab's mark: a bar of the type's colour along its foot.
    Rectangle {
        visible: !tab.selected
        x: tab.border.width
        width: parent.width - 2 * x
        height: 6
        y: parent.height - height - tab.border.width
        color: fxReturn.colour
    }
    Column {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: tab.selected ? 0 : -Theme.fxTabLabelLift
        width: parent.width - 2 * Theme.spacingNormal
        Text {
            objectName: "fxTabLabel"
            textFormat: Text.PlainText
            width: parent.width
            text: fxReturn.label
            color: tab.selected ? Theme.fxTabSelectedText : Theme.fxTabText
            font.pixelSize: Theme.fontLarge
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
        }
        Text {
            objectName: "fxTabTypeName"
            textFormat: Text.PlainText
            width: parent.width
            text: fxReturn.typeName
            color: tab.selected ? Theme.fxTabSelectedText : Theme.fxTabText
            font.pixelSize: Theme.fontNormal
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        onClicked: tab.clicked()
    }
}
