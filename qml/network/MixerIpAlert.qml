import QtQuick 2.15
import controls 1.0
import theme 1.0

// Changes the wired IP configuration of the current mixer.
Alert {
    id: alert

    property var device: null

    popoverWidth: 300 * _pointX
    popoverHeight: (content.item ? content.item.implicitHeight : 150) + 30 * _pointY
    Behavior on popoverHeight {
        enabled: Theme.animationsEnabled
        NumberAnimation { duration: Theme.durationNormal; easing.type: Easing.InOutQuad }
    }

    Loader {
        id: content
        parent: alert.layoutGuide
        x: 15
        y: 15
        width: parent.width - 30
        active: alert.shown
        sourceComponent: Column {
            id: page
            readonly property var ip: alert.device.ipSettings
            property bool isStatic: ip ? ip.isStatic : false
            // The settings object refused the addresses: the alert stays
            // open so the user can correct them.
            property bool refused: false
            spacing: Theme.spacingLarge

            Text {
                width: parent.width
                text: "Change IP Settings"
                font.pixelSize: Theme.fontTitle
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
            }
            HorizontalButtonGroup {
                textScale: 0.75
                objectName: "ipModeSwitch"
                width: parent.width
                buttonNames: ["DHCP", "Static"]
                selection: page.isStatic ? 1 : 0
                onSelectedButtonAtIndex: page.isStatic = newIndex === 1
            }
            Column {
                id: fields
                width: parent.width
                spacing: Theme.spacingNormal
                visible: opacity > 0
                opacity: page.isStatic ? 1 : 0
                height: page.isStatic ? implicitHeight : 0
                clip: true
                Behavior on opacity {
                    enabled: Theme.animationsEnabled
                    NumberAnimation { duration: Theme.durationNormal; easing.type: Easing.InOutQuad }
                }
                Behavior on height {
                    enabled: Theme.animationsEnabled
                    NumberAnimation { duration: Theme.durationNormal; easing.type: Easing.InOutQuad }
                }

                Text { text: "IP Address"; font.pixelSize: Theme.fontNormal; color: Theme.detailText }
                MouseAwareTextField {
                    id: addressField
                    objectName: "ipAddressField"
                    width: parent.width
                    height: 32
                    // Filled once: a refused address empties the object's copy,
                    // never what the user typed.
                    Component.onCompleted: text = page.ip ? page.ip.desiredIpAddress : ""
                    onTextChanged: page.refused = false
                    validator: RegularExpressionValidator { regularExpression: /^[0-9\.]*$/ }
                    inputMethodHints: Qt.ImhFormattedNumbersOnly | Qt.ImhNoPredictiveText
                }
                Text { text: "Subnet Mask"; font.pixelSize: Theme.fontNormal; color: Theme.detailText }
                MouseAwareTextField {
                    id: maskField
                    objectName: "ipSubnetField"
                    width: parent.width
                    height: 32
                    // Filled once: a refused address empties the object's copy,
                    // never what the user typed.
                    Component.onCompleted: text = page.ip ? page.ip.subnetMask : ""
                    onTextChanged: page.refused = false
                    validator: RegularExpressionValidator { regularExpression: /^[0-9\.]*$/ }
                    inputMethodHints: Qt.ImhFormattedNumbersOnly | Qt.ImhNoPredictiveText
                }
                Text { text: "Default Gateway"; font.pixelSize: Theme.fontNormal; color: Theme.detailText }
                MouseAwareTextField {
                    id: gatewayField
                    objectName: "ipGatewayField"
                    width: parent.width
                    height: 32
                    // Filled once: a refused address empties the object's copy,
                    // never what the user typed.
                    Component.onCompleted: text = page.ip ? page.ip.defaultGateway : ""
                    onTextChanged: page.refused = false
                    validator: RegularExpressionValidator { regularExpression: /^[0-9\.]*$/ }
                    inputMethodHints: Qt.ImhFormattedNumbersOnly | Qt.ImhNoPredictiveText
                }
            }
            Text {
                objectName: "ipRefused"
                visible: page.refused && page.isStatic
                width: parent.width
                text: "Enter a valid IP address, subnet mask and default gateway."
                font.pixelSize: Theme.fontNormal
                color: Theme.redButton
                wrapMode: Text.WordWrap
            }
            Row {
                width: parent.width
                spacing: Theme.spacingRow
                StandardButton {
                    objectName: "ipCancel"
                    width: (parent.width - parent.spacing) / 2
                    textScale: 0.75
                    text: "Cancel"
                    onClicked: alert.shown = false
                }
                StandardButton {
                    objectName: "ipOK"
                    isDefault: true
                    width: (parent.width - parent.spacing) / 2
                    textScale: 0.75
                    text: "OK"
                    selected: true
                    onClicked: {
                        // The settings object judges the addresses.
                        if (page.ip) {
                            if (page.isStatic) {
                                if (!page.ip.makeStaticWithSettings(addressField.text, maskField.text, gatewayField.text, false)) {
                                    page.refused = true
                                    return
                                }
                            } else {
                                page.ip.makeDynamic(false)
                            }
                        }
                        alert.shown = false
                    }
                }
            }
        }
    }
}
