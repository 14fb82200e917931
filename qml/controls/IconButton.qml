import QtQuick 2.15
import theme 1.0

// A picture button: the picture's tint follows pressed, selected and
// disabled; a selected button may turn its background green.
Item {
    id: button

    property string iconPrefix: ""
    property string iconSuffix: ".jpg"
    property bool selected: false
    property real imageScale: 1
    property bool backgroundTurnsGreen: true
    property string thirdStateSource: ""
    property bool thirdStateActive: false
    property bool isPressed: mouse.pressed && mouse.containsMouse
    readonly property bool onGreen: selected && backgroundTurnsGreen
    readonly property string variant: !enabled ? "_disabled"
        : onGreen ? (isPressed ? "_unlit_ongreen" : "_lit_ongreen")
        : ((isPressed || selected) ? "_lit" : "_unlit")
    property string imageSource: thirdStateActive ? thirdStateSource : "qrc:/images/" + iconPrefix + variant + iconSuffix

    signal clicked()

    width: 40
    height: 40

    Rectangle {
        anchors.fill: parent
        radius: WindowValues.gButtonHeight * Theme.buttonCornerFraction
        color: Theme.greenButton
        visible: button.onGreen
    }

    Image {
        anchors.centerIn: parent
        width: Math.min(button.width, button.height) * button.imageScale
        height: width
        source: button.imageSource
        sourceSize: Qt.size(width, height)
        fillMode: Image.PreserveAspectFit
        smooth: true
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        // Clicked only when released over the button.
        onClicked: button.clicked()
    }
}
