import QtQuick 2.15
import theme 1.0

// The external router settings as they will be sent.
BrindlePage {
    name: "extConfirm"
    naturalWidth: 320
    spacing: Theme.spacingSmall
    BrindleHeading { text: "Confirm Configuration" }
    Item { width: 1; height: 6 }
    BrindleConfirmRow { key: "TYPE"; value: "External Router" }
    BrindleConfirmRow { key: "IP CONFIG"; value: flow.extStatic ? "Static" : "DHCP" }
    BrindleConfirmRow { visible: flow.extStatic; key: "IP ADDRESS"; value: flow.extAddress }
    BrindleConfirmRow { visible: flow.extStatic; key: "SUBNET MASK"; value: flow.extSubnet }
    BrindleConfirmRow { visible: flow.extStatic; key: "DEFAULT GATEWAY"; value: flow.extGateway }
    Item { width: 1; height: 8 }
    BrindleButtonPair {
        leftText: "Back"; rightText: "Apply"
        leftName: "brindleExtConfirmBack"; rightName: "brindleExtApply"
        onLeftClicked: answered("back")
        onRightClicked: flow.applied(!!flow.wifi && (flow.extStatic
                                         ? flow.wifi.setToStaticExternalRouter(flow.extAddress, flow.extSubnet, flow.extGateway)
                                         : flow.wifi.setToDynamicExternalRouter()))
    }
    BrindleApplyRefusedText { objectName: "brindleExtApplyRefused"; visible: flow.applyRefused }
}
