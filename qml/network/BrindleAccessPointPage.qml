import QtQuick 2.15
import QtQuick.Controls 2.15
import controls 1.0
import theme 1.0

// The access point's name, broadcast, channel, security and password.
BrindlePage {
    name: "accessPoint"
    naturalWidth: 340
    BrindleHeading { text: "Access Point Configuration" }
    BrindleFieldLabel { text: "SSID (Network Name)"; color: flow.ssidError === "" ? Theme.detailText : Theme.fieldError }
    MouseAwareTextField {
        objectName: "brindleSsidField"
        width: parent.width
        height: 32
        text: flow.apSsid
        frameColor: flow.ssidError !== "" ? Theme.fieldError : (activeFocus ? _colorScheme.greenButtonColor : Theme.fieldBorder)
        validator: RegularExpressionValidator { regularExpression: flow.printable }
        inputMethodHints: Qt.ImhNoPredictiveText
        onTextChanged: flow.apSsid = text
        onActiveFocusChanged: if (activeFocus) selectAll()
    }
    BrindleErrorText { objectName: "brindleSsidError"; text: flow.ssidError }
    BrindleFieldLabel { text: "Broadcast SSID" }
    HorizontalButtonGroup {
        textScale: 0.75
        objectName: "brindleBroadcast"
        width: parent.width
        buttonNames: ["No", "Yes"]
        selection: flow.apBroadcast ? 1 : 0
        onSelectedButtonAtIndex: flow.apBroadcast = newIndex === 1
    }
    BrindleFieldLabel { text: "Wi-Fi Channel" }
    StandardButton {
        objectName: "brindleChannelButton"
        width: parent.width
        text: flow.apChannelText
        textScale: 0.75
        hasDisclosure: true
        onClicked: answered("channel")
    }
    BrindleFieldLabel { text: "Security Type" }
    HorizontalButtonGroup {
        textScale: 0.75
        objectName: "brindleSecurity"
        width: parent.width
        buttonNames: ["None", "WPA2 Personal"]
        selection: flow.apSecure ? 1 : 0
        onSelectedButtonAtIndex: flow.apSecure = newIndex === 1
    }
    BrindleFieldLabel { visible: flow.apSecure; text: "Password" }
    MouseAwareTextField {
        objectName: "brindleApPasswordField"
        visible: flow.apSecure
        width: parent.width
        height: 32
        text: flow.apPassword
        echoMode: activeFocus ? TextInput.Normal : TextInput.Password
        validator: RegularExpressionValidator { regularExpression: flow.printableNoBlank }
        inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhSensitiveData
        onTextChanged: flow.apPassword = text
    }
    BrindleErrorText { objectName: "brindleApPasswordError"; visible: flow.apSecure && text !== ""; text: flow.apPasswordError }
    BrindleButtonPair {
        leftText: "Back"; rightText: "Next"
        leftName: "brindleApBack"; rightName: "brindleApNext"
        rightEnabled: flow.apValid
        onLeftClicked: answered("back")
        onRightClicked: answered("next")
    }
}
