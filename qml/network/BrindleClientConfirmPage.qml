import QtQuick 2.15
import theme 1.0

// The Wi-Fi client settings as they will be sent.
BrindlePage {
    name: "clientConfirm"
    naturalWidth: 320
    spacing: Theme.spacingSmall
    BrindleHeading { text: "Confirm Configuration" }
    Item { width: 1; height: 6 }
    BrindleConfirmRow { key: "TYPE"; value: "Wi-Fi Client" }
    BrindleConfirmRow { key: "SSID"; value: flow.network ? flow.network.ssid : "" }
    BrindleConfirmRow { key: "SECURITY"; value: flow.network ? (flow.securityTexts[flow.networkSecurity] || "") : "None" }
    BrindleConfirmRow { visible: flow.networkSecurity !== 0; key: "PASSWORD"; value: flow.clientPassword }
    Item { width: 1; height: 8 }
    BrindleButtonPair {
        leftText: "Back"; rightText: "Apply"
        leftName: "brindleClientConfirmBack"; rightName: "brindleClientApply"
        onLeftClicked: answered("back")
        onRightClicked: {
            var n = flow.network
            if (!n) {
                flow.close()
                return
            }
            flow.applied(!!flow.wifi && flow.wifi.setToDynamicClient(n.ssid, n.channel, n.authenticationMode,
                                                                      n.encryptionMode, flow.clientPassword))
        }
    }
    BrindleApplyRefusedText { objectName: "brindleClientApplyRefused"; visible: flow.applyRefused }
}
