import QtQuick 2.15
import theme 1.0
import "KeyHold.js" as KeyHold

// The standard text button of every view: bordered, rounded, green while
// selected. A press that leaves the button before release is no click.
Rectangle {
    id: button

    property bool selected: false
    property bool hasDisclosure: false
    property bool darkStyle: false
    property bool vintageStyle: false
    property bool hasBorder: true
    property real textRightShift: 0
    property real textDownShift: 0
    property real textScale: 1
    property bool baseTextOffWidth: false
    property bool alwaysFullOpacity: false

    property color selectedColor: Theme.greenButton
    property color selectedPressedColor: Qt.darker(selectedColor, 1.4)
    property color unselectedColor: vintageStyle ? Theme.buttonFaceVintage : (darkStyle ? Theme.buttonFaceDark : Theme.buttonFace)
    property color unselectedPressedColor: vintageStyle ? Theme.buttonPressedVintage
                                                        : (darkStyle ? Theme.buttonPressedDark : Theme.buttonPressed)
    property color selectedTextColor: Theme.buttonTextSelected
    property color unselectedTextColor: (darkStyle || vintageStyle) ? Theme.buttonTextOnDark : Theme.buttonText
    property color disclosureColor: darkStyle ? Theme.buttonTextOnDark : Theme.buttonText
    property color borderColor: Theme.buttonBorder

    property alias text: label.text
    property alias textObject: label
    property var flickable: null
    property Component image: null
    property real minimumFontSize: Theme.fontButtonMinimum
    property real fontSize: (baseTextOffWidth ? Math.min(width, height) : height) * 0.6 * textScale
    property string textPosition: "center"

    signal clicked()
    signal pressed()
    signal released()
    signal canceled()

    property bool isPressed: false

    height: WindowValues.gButtonHeight
    width: 120
    radius: WindowValues.gButtonHeight * Theme.buttonCornerFraction
    border.width: hasBorder ? Theme.borderNormal : 0
    border.color: borderColor
    opacity: (enabled || alwaysFullOpacity) ? 1 : 0.5
    color: !hasBorder ? Theme.transparent
           : selected ? (isPressed ? selectedPressedColor : selectedColor)
           : (isPressed ? unselectedPressedColor : unselectedColor)

    function press() {
        isPressed = true
        pressed()
    }
    function release() {
        released()
        if (isPressed) {
            isPressed = false
            clicked()
        }
    }
    function cancel() {
        isPressed = false
        canceled()
    }

    // Disabled while held: released at once.
    onEnabledChanged: if (!enabled && isPressed) release()

    // The keyboard, inside a dialog or alert that moves it among its buttons:
    // Return, Enter or Space presses the button that has it (a held key's
    // repeats press nothing more), drawn with a frame round it. isDefault:
    // Return in a field of its alert presses it.
    property bool isDefault: false
    function pressByKey() {
        if (!enabled || !visible)
            return
        KeyHold.pressedByKey(button)
        press()
        release()
    }
    Keys.onReturnPressed: if (!event.isAutoRepeat) pressByKey()
    Keys.onEnterPressed: if (!event.isAutoRepeat) pressByKey()
    Keys.onSpacePressed: if (!event.isAutoRepeat) pressByKey()
    // Hidden with the keyboard (its page left): it lets it go.
    onVisibleChanged: if (!visible && activeFocus) focus = false

    Text {
        id: label
        textFormat: Text.PlainText
        x: 6 + button.textRightShift
        y: (button.textPosition === "bottom" ? button.height / 2 : 0) + button.textDownShift
        width: button.width - 12 - (button.hasDisclosure ? button.height / 2 + 8 : 0)
        height: button.textPosition === "center" ? button.height : button.height / 2
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: button.selected ? button.selectedTextColor : button.unselectedTextColor
        font.pixelSize: Math.max(1, button.fontSize)
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: button.minimumFontSize
        elide: Text.ElideRight
        wrapMode: button.image ? Text.NoWrap : Text.WordWrap
        maximumLineCount: 2
        visible: text.length > 0
    }

    Loader {
        anchors.centerIn: parent
        width: button.width / 2
        height: width
        sourceComponent: button.image
        active: button.image !== null
    }

    Image {
        visible: button.hasDisclosure
        source: button.darkStyle ? "qrc:/images/disclosure_arrow_white.png" : "qrc:/images/disclosure_arrow.png"
        height: button.height / 2
        width: height
        sourceSize: Qt.size(48, 48)
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: parent.right
        anchors.rightMargin: WindowValues.showPhoneUI ? Theme.spacingSmall : Theme.spacingNormal
        smooth: true
    }

    // Its own focus frame; a row that lays its buttons over one another
    // draws it over them instead.
    property bool drawsFocusFrame: true
    FocusFrame { targetRadius: button.radius; target: button.drawsFocusFrame ? button : null }

    MouseArea {
        id: mouse
        anchors.fill: parent
        enabled: button.enabled
        preventStealing: false
        onPressed: button.press()
        onReleased: button.release()
        onCanceled: button.cancel()
        onPositionChanged: {
            if (button.isPressed && (mouse.x < 0 || mouse.y < 0 || mouse.x > width || mouse.y > height))
                button.isPressed = false
        }
        // Wheel events scroll whatever lies beneath.
        onWheel: wheel.accepted = false
    }
}
