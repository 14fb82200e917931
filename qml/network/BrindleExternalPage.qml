import QtQuick 2.15
import QtQuick.Controls 2.15
import controls 1.0
import theme 1.0

// An external router: DHCP, or a static address, subnet mask and gateway.
BrindlePage {
    id: page
    name: "external"
    naturalWidth: 340
    BrindleHeading { text: "External Router Configuration" }
    BrindleFieldLabel { text: "Type" }
    HorizontalButtonGroup {
        textScale: 0.75
        objectName: "brindleExtType"
        width: parent.width
        buttonNames: ["DHCP", "Static"]
        selection: flow.extStatic ? 1 : 0
        onSelectedButtonAtIndex: flow.extStatic = newIndex === 1
    }
    Repeater {
        model: [{ label: "Ip Address", key: "extAddress", name: "brindleExtAddress" },
                { label: "Subnet Mask", key: "extSubnet", name: "brindleExtSubnet" },
                { label: "Default Gateway", key: "extGateway", name: "brindleExtGateway" }]
        delegate: Column {
            visible: flow.extStatic
            width: page.width
            spacing: Theme.spacingSmall
            readonly property bool valid: flow.completeAddress.test(flow[modelData.key])
            BrindleFieldLabel { text: modelData.label; color: parent.valid ? Theme.detailText : Theme.fieldError }
            MouseAwareTextField {
                objectName: modelData.name
                width: parent.width
                height: 32
                text: flow[modelData.key]
                frameColor: !parent.valid ? Theme.fieldError : (activeFocus ? _colorScheme.greenButtonColor : Theme.fieldBorder)
                validator: RegularExpressionValidator { regularExpression: flow.digitsAndDots }
                inputMethodHints: Qt.ImhFormattedNumbersOnly | Qt.ImhNoPredictiveText
                onTextChanged: flow[modelData.key] = text
            }
        }
    }
    BrindleButtonPair {
        leftText: "Back"; rightText: "Next"
        leftName: "brindleExtBack"; rightName: "brindleExtNext"
        rightEnabled: flow.extValid
        onLeftClicked: answered("back")
        onRightClicked: answered("next")
    }
}
