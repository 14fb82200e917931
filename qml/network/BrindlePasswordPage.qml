import QtQuick 2.15
import QtQuick.Controls 2.15
import controls 1.0
import theme 1.0

// The password of the secured network chosen from the list.
BrindlePage {
    name: "password"
    naturalWidth: 340
    BrindleHeading { text: "Enter Network Password" }
    Text { textFormat: Text.PlainText; text: "SSID: " + (flow.network ? flow.network.ssid : ""); font.pixelSize: Theme.fontMedium }
    BrindleFieldLabel { text: "Password" }
    MouseAwareTextField {
        objectName: "brindleClientPasswordField"
        width: parent.width
        height: 32
        text: flow.clientPassword
        echoMode: activeFocus ? TextInput.Normal : TextInput.Password
        validator: RegularExpressionValidator { regularExpression: flow.printableNoBlank }
        inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhSensitiveData
        onTextChanged: flow.clientPassword = text
    }
    BrindleErrorText { objectName: "brindleClientPasswordError"; text: flow.clientPasswordError }
    BrindleButtonPair {
        leftText: "Back"; rightText: "Next"
        leftName: "brindlePasswordBack"; rightName: "brindlePasswordNext"
        rightEnabled: flow.clientPasswordError === ""
        onLeftClicked: answered("back")
        onRightClicked: answered("next")
    }
}
