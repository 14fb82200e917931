import QtQuick 2.15
import theme 1.0

// The access point's settings as they will be sent.
BrindlePage {
    name: "apConfirm"
    naturalWidth: 320
    spacing: Theme.spacingSmall
    BrindleHeading { text: "Confirm Configuration" }
    Item { width: 1; height: 6 }
    BrindleConfirmRow { key: "TYPE"; value: "Access Point" }
    BrindleConfirmRow { key: "SSID"; value: flow.apSsid }
    BrindleConfirmRow { key: "BROADCAST"; value: flow.apBroadcast ? "Yes" : "No" }
    BrindleConfirmRow { key: "WI-FI CHANNEL"; value: flow.apChannelText }
    BrindleConfirmRow { key: "SECURITY TYPE"; value: flow.apSecure ? "WPA2 Personal" : "None" }
    BrindleConfirmRow { visible: flow.apSecure; key: "PASSWORD"; value: flow.apPassword }
    Item { width: 1; height: 8 }
    BrindleButtonPair {
        leftText: "Back"; rightText: "Apply"
        leftName: "brindleApConfirmBack"; rightName: "brindleApApply"
        onLeftClicked: answered("back")
        onRightClicked: flow.applied(!!flow.wifi && flow.wifi.setToAcccessPoint(
                                         flow.apSsid, flow.apSecure ? 3 : 0, flow.apPassword,
                                         flow.apChannelText === "Automatic" ? 0 : parseInt(flow.apChannelText),
                                         flow.apBroadcast))
    }
    BrindleApplyRefusedText { objectName: "brindleApApplyRefused"; visible: flow.applyRefused }
}
