import QtQuick 2.15
import QtQuick.Controls 2.15
import controls 1.0
import theme 1.0

// A page-by-page assistant for the network settings of a mixer with Wi-Fi:
// access point, external router or Wi-Fi client. Input is validated here;
// only valid settings reach the mixer.
Alert {
    id: alert

    popoverWidth: 332
    popoverHeight: 300
    property int widthDuration: 0
    property int heightDuration: 0
    Behavior on popoverWidth { enabled: Theme.animationsEnabled; NumberAnimation { duration: alert.widthDuration } }
    Behavior on popoverHeight { enabled: Theme.animationsEnabled; NumberAnimation { duration: alert.heightDuration } }

    Loader {
        id: content
        parent: alert.layoutGuide
        anchors.fill: parent
        active: alert.shown
        sourceComponent: assistant
    }

    // Validators of the assistant's fields.
    readonly property var digitsAndDots: /^[0-9\.]*$/
    readonly property var printable: /^[\x20-\x7e]*$/
    readonly property var printableNoBlank: /^[\x21-\x7e]*$/
    readonly property var completeAddress: /^(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)(\.(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)){3}$/
    readonly property var securityTexts: ["None", "Shared", "WPA1PSK", "WPA2PSK", "WPA1PSKWPA2PSK"]

    function lengthError(text, min, max) {
        return text.length < min ? "Too Short" : (text.length > max ? "Too Long" : "")
    }

    component Heading: Text {
        width: parent ? parent.width : 300
        font.pixelSize: Theme.fontTitle
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }
    component Explanation: Text {
        width: parent ? parent.width : 300
        font.pixelSize: Theme.fontMedium
        color: Theme.detailText
        wrapMode: Text.WordWrap
    }
    component FieldLabel: Text {
        font.pixelSize: Theme.fontNormal
        color: Theme.detailText
    }
    component ErrorText: Text {
        font.pixelSize: Theme.fontNormal
        color: Theme.fieldError
        visible: text !== ""
    }
    component ApplyRefusedText: ErrorText {
        width: parent ? parent.width : 300
        wrapMode: Text.WordWrap
        text: "Nothing was sent: the mixer has not reported its network settings yet. Please try again in a moment."
    }
    component ConfirmRow: Item {
        property alias key: k.text
        property alias value: v.text
        width: parent ? parent.width : 300
        height: 22
        Text { id: k; width: parent.width * 0.45; font.pixelSize: Theme.fontNormal; font.bold: true; color: Theme.confirmKey; anchors.verticalCenter: parent.verticalCenter }
        Text { id: v; x: parent.width * 0.45; width: parent.width * 0.55; font.pixelSize: Theme.fontMedium; elide: Text.ElideRight; anchors.verticalCenter: parent.verticalCenter }
    }
    component ButtonPair: Row {
        property alias leftText: l.text
        property alias rightText: r.text
        property alias leftName: l.objectName
        property alias rightName: r.objectName
        property bool rightEnabled: true
        signal leftClicked()
        signal rightClicked()
        width: parent ? parent.width : 300
        spacing: Theme.spacingRow
        StandardButton { id: l; width: (parent.width - parent.spacing) / 2; textScale: 0.75; onClicked: parent.leftClicked() }
        StandardButton {
            id: r
            width: (parent.width - parent.spacing) / 2
            textScale: 0.75
            selected: true
            enabled: parent.rightEnabled
            opacity: enabled ? 1 : 0.5
            onClicked: parent.rightClicked()
        }
    }

    Component {
        id: assistant

        Item {
            id: flow
            objectName: "brindleAssistant"
            readonly property var wifi: _mixers.currentDevice ? _mixers.currentDevice.wifiSettings : null
            readonly property bool external: !!wifi && wifi.mode === 1

            // Entered values, filled from the model on opening.
            property string apSsid: wifi ? wifi.accessPointName : ""
            property bool apSecure: wifi ? wifi.accessPointSecurity === 3 : false
            property string apChannelText: !wifi || wifi.accessPointChannel === 0 ? "Automatic" : "" + wifi.accessPointChannel
            property bool apBroadcast: wifi ? wifi.accessPointBroadcast : true
            property string apPassword: ""
            property bool extStatic: wifi ? wifi.externalStatic : false
            property string extAddress: wifi ? wifi.externalAddress : ""
            property string extSubnet: wifi ? wifi.externalSubnet : ""
            property string extGateway: wifi ? wifi.externalGateway : ""
            property var network: null
            property string clientPassword: ""

            readonly property string ssidError: !alert.printable.test(apSsid) ? "Invalid" : alert.lengthError(apSsid, 1, 32)
            readonly property string apPasswordError: !apSecure ? "" : (!alert.printableNoBlank.test(apPassword) ? "Invalid"
                                                                                                           : alert.lengthError(apPassword, 8, 64))
            readonly property bool apValid: ssidError === "" && (!apSecure || apPasswordError === "")
            readonly property bool extValid: !extStatic || (alert.completeAddress.test(extAddress) && alert.completeAddress.test(extSubnet)
                                                            && alert.completeAddress.test(extGateway))
            readonly property string clientPasswordError: !alert.printableNoBlank.test(clientPassword) ? "Invalid"
                                                                                                     : alert.lengthError(clientPassword, 1, 32)
            readonly property int networkSecurity: network ? network.authenticationMode : 0

            // Set when the model refused to send (the mixer's own record has
            // not arrived): the assistant stays open and says so.
            property bool applyRefused: false

            property string page: "type"
            property string nextPage: ""
            // Opacity of the page on show; pages cross-fade through it.
            property real pageOpacity: 1
            readonly property var currentItem: pageItem(page)

            function pageItem(name) {
                switch (name) {
                case "type": return typePage
                case "accessPoint": return apPage
                case "channel": return channelPage
                case "apConfirm": return apConfirmPage
                case "external": return extPage
                case "extConfirm": return extConfirmPage
                case "wifiChoice": return wifiChoicePage
                case "list": return listPage
                case "password": return passwordPage
                case "clientConfirm": return clientConfirmPage
                }
                return typePage
            }
            function goTo(name) {
                if (name === page || change.running)
                    return
                applyRefused = false
                nextPage = name
                change.restart()
            }
            // Closes only when the settings were sent.
            function applied(sent) {
                if (sent)
                    alert.shown = false
                else
                    applyRefused = true
            }
            function resizeDuration(change) {
                return Math.min(Theme.durationAssistantResize, Theme.assistantResizePerPixel * Math.abs(change))
            }
            function fitPanel(item, animated) {
                var w = item.naturalWidth + 2 * Theme.panelPadding
                var h = item.implicitHeight + 2 * Theme.panelPadding
                alert.widthDuration = animated ? resizeDuration(w - alert.popoverWidth) : 0
                alert.heightDuration = animated ? resizeDuration(h - alert.popoverHeight) : 0
                alert.popoverWidth = w
                alert.popoverHeight = h
            }
            Component.onCompleted: {
                typePage.forceLayout()
                fitPanel(typePage, false)
            }

            SequentialAnimation {
                id: change
                NumberAnimation { target: flow; property: "pageOpacity"; to: 0; duration: Theme.durationAssistantFade }
                ScriptAction {
                    script: {
                        // The new page comes in unseen and is laid out before
                        // the panel takes its size.
                        flow.page = flow.nextPage
                        flow.currentItem.forceLayout()
                        flow.fitPanel(flow.currentItem, true)
                    }
                }
                PauseAnimation { duration: Theme.durationAssistantPause }
                NumberAnimation { target: flow; property: "pageOpacity"; to: 1; duration: Theme.durationAssistantFade }
                ScriptAction { script: flow.currentItem.shownFully() }
            }
            // A page whose height changes while shown resizes the panel.
            Connections {
                target: flow.currentItem
                function onImplicitHeightChanged() {
                    if (change.running)
                        return
                    alert.heightDuration = Theme.durationNormal
                    alert.popoverHeight = flow.currentItem.implicitHeight + 2 * Theme.panelPadding
                }
            }

            component Page: Column {
                property real naturalWidth: 300
                property string name: ""
                signal shownFully()
                x: Theme.panelPadding
                y: Theme.panelPadding
                width: naturalWidth
                spacing: Theme.spacingRow
                visible: flow.page === name
                opacity: flow.pageOpacity
            }

            // 1. Type
            Page {
                id: typePage
                objectName: "brindlePage_type"
                name: "type"
                naturalWidth: 300
                Heading { text: "Change Network Settings" }
                Explanation { text: "I want this mixer to create a Wi-Fi network that I can connect to with a device running Tessara." }
                StandardButton { objectName: "brindleAccessPoint"; width: parent.width; textScale: 0.75; text: "Access Point"; onClicked: flow.goTo("accessPoint") }
                Explanation { text: "I want to connect this mixer into an external router using a cable plugged into its Ethernet port." }
                StandardButton { objectName: "brindleExternal"; width: parent.width; textScale: 0.75; text: "External Router"; onClicked: flow.goTo("external") }
                Explanation { visible: !flow.external; text: "I want this mixer to wirelessly connect to a router." }
                StandardButton { objectName: "brindleClient"; visible: !flow.external; width: parent.width; textScale: 0.75; text: "Wi-Fi Client"; onClicked: flow.goTo("wifiChoice") }
                Item { width: 1; height: 4 }
                StandardButton { objectName: "brindleCancel"; width: parent.width; textScale: 0.75; text: "Cancel"; onClicked: alert.shown = false }
            }

            // 2. Access point
            Page {
                id: apPage
                objectName: "brindlePage_accessPoint"
                name: "accessPoint"
                naturalWidth: 340
                Heading { text: "Access Point Configuration" }
                FieldLabel { text: "SSID (Network Name)"; color: flow.ssidError === "" ? Theme.detailText : Theme.fieldError }
                MouseAwareTextField {
                    objectName: "brindleSsidField"
                    width: parent.width
                    height: 32
                    text: flow.apSsid
                    frameColor: flow.ssidError !== "" ? Theme.fieldError : (activeFocus ? _colorScheme.greenButtonColor : Theme.fieldBorder)
                    validator: RegularExpressionValidator { regularExpression: alert.printable }
                    inputMethodHints: Qt.ImhNoPredictiveText
                    onTextChanged: flow.apSsid = text
                    onActiveFocusChanged: if (activeFocus) selectAll()
                }
                ErrorText { objectName: "brindleSsidError"; text: flow.ssidError }
                FieldLabel { text: "Broadcast SSID" }
                HorizontalButtonGroup {
                    textScale: 0.75
                    objectName: "brindleBroadcast"
                    width: parent.width
                    buttonNames: ["No", "Yes"]
                    selection: flow.apBroadcast ? 1 : 0
                    onSelectedButtonAtIndex: flow.apBroadcast = newIndex === 1
                }
                FieldLabel { text: "Wi-Fi Channel" }
                StandardButton {
                    objectName: "brindleChannelButton"
                    width: parent.width
                    text: flow.apChannelText
                    textScale: 0.75
                    hasDisclosure: true
                    onClicked: flow.goTo("channel")
                }
                FieldLabel { text: "Security Type" }
                HorizontalButtonGroup {
                    textScale: 0.75
                    objectName: "brindleSecurity"
                    width: parent.width
                    buttonNames: ["None", "WPA2 Personal"]
                    selection: flow.apSecure ? 1 : 0
                    onSelectedButtonAtIndex: flow.apSecure = newIndex === 1
                }
                FieldLabel { visible: flow.apSecure; text: "Password" }
                MouseAwareTextField {
                    objectName: "brindleApPasswordField"
                    visible: flow.apSecure
                    width: parent.width
                    height: 32
                    text: flow.apPassword
                    echoMode: activeFocus ? TextInput.Normal : TextInput.Password
                    validator: RegularExpressionValidator { regularExpression: alert.printableNoBlank }
                    inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhSensitiveData
                    onTextChanged: flow.apPassword = text
                }
                ErrorText { objectName: "brindleApPasswordError"; visible: flow.apSecure && text !== ""; text: flow.apPasswordError }
                ButtonPair {
                    leftText: "Back"; rightText: "Next"
                    leftName: "brindleApBack"; rightName: "brindleApNext"
                    rightEnabled: flow.apValid
                    onLeftClicked: flow.goTo("type")
                    onRightClicked: flow.goTo("apConfirm")
                }
            }

            // 3. Channel
            Page {
                id: channelPage
                objectName: "brindlePage_channel"
                name: "channel"
                naturalWidth: 200
                spacing: 0
                Repeater {
                    model: ["Automatic", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"]
                    delegate: PopoverTableViewCell {
                        objectName: "brindleChannel_" + modelData
                        width: 200
                        height: 32
                        text: modelData
                        checked: flow.apChannelText === modelData
                        hasDividerAtTopOfCell: index > 0
                        onClicked: {
                            flow.apChannelText = modelData
                            flow.goTo("accessPoint")
                        }
                    }
                }
            }

            // 4. Access point confirmation
            Page {
                id: apConfirmPage
                objectName: "brindlePage_apConfirm"
                name: "apConfirm"
                naturalWidth: 320
                spacing: Theme.spacingSmall
                Heading { text: "Confirm Configuration" }
                Item { width: 1; height: 6 }
                ConfirmRow { key: "TYPE"; value: "Access Point" }
                ConfirmRow { key: "SSID"; value: flow.apSsid }
                ConfirmRow { key: "BROADCAST"; value: flow.apBroadcast ? "Yes" : "No" }
                ConfirmRow { key: "WI-FI CHANNEL"; value: flow.apChannelText }
                ConfirmRow { key: "SECURITY TYPE"; value: flow.apSecure ? "WPA2 Personal" : "None" }
                ConfirmRow { visible: flow.apSecure; key: "PASSWORD"; value: flow.apPassword }
                Item { width: 1; height: 8 }
                ButtonPair {
                    leftText: "Back"; rightText: "Apply"
                    leftName: "brindleApConfirmBack"; rightName: "brindleApApply"
                    onLeftClicked: flow.goTo("accessPoint")
                    onRightClicked: flow.applied(!!flow.wifi && flow.wifi.setToAcccessPoint(
                                                     flow.apSsid, flow.apSecure ? 3 : 0, flow.apPassword,
                                                     flow.apChannelText === "Automatic" ? 0 : parseInt(flow.apChannelText),
                                                     flow.apBroadcast))
                }
                ApplyRefusedText { objectName: "brindleApApplyRefused"; visible: flow.applyRefused }
            }

            // 5. External router
            Page {
                id: extPage
                objectName: "brindlePage_external"
                name: "external"
                naturalWidth: 340
                Heading { text: "External Router Configuration" }
                FieldLabel { text: "Type" }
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
                        width: extPage.width
                        spacing: Theme.spacingSmall
                        readonly property bool valid: alert.completeAddress.test(flow[modelData.key])
                        FieldLabel { text: modelData.label; color: parent.valid ? Theme.detailText : Theme.fieldError }
                        MouseAwareTextField {
                            objectName: modelData.name
                            width: parent.width
                            height: 32
                            text: flow[modelData.key]
                            frameColor: !parent.valid ? Theme.fieldError : (activeFocus ? _colorScheme.greenButtonColor : Theme.fieldBorder)
                            validator: RegularExpressionValidator { regularExpression: alert.digitsAndDots }
                            inputMethodHints: Qt.ImhFormattedNumbersOnly | Qt.ImhNoPredictiveText
                            onTextChanged: flow[modelData.key] = text
                        }
                    }
                }
                ButtonPair {
                    leftText: "Back"; rightText: "Next"
                    leftName: "brindleExtBack"; rightName: "brindleExtNext"
                    rightEnabled: flow.extValid
                    onLeftClicked: flow.goTo("type")
                    onRightClicked: flow.goTo("extConfirm")
                }
            }

            // 6. External confirmation
            Page {
                id: extConfirmPage
                objectName: "brindlePage_extConfirm"
                name: "extConfirm"
                naturalWidth: 320
                spacing: Theme.spacingSmall
                Heading { text: "Confirm Configuration" }
                Item { width: 1; height: 6 }
                ConfirmRow { key: "TYPE"; value: "External Router" }
                ConfirmRow { key: "IP CONFIG"; value: flow.extStatic ? "Static" : "DHCP" }
                ConfirmRow { visible: flow.extStatic; key: "IP ADDRESS"; value: flow.extAddress }
                ConfirmRow { visible: flow.extStatic; key: "SUBNET MASK"; value: flow.extSubnet }
                ConfirmRow { visible: flow.extStatic; key: "DEFAULT GATEWAY"; value: flow.extGateway }
                Item { width: 1; height: 8 }
                ButtonPair {
                    leftText: "Back"; rightText: "Apply"
                    leftName: "brindleExtConfirmBack"; rightName: "brindleExtApply"
                    onLeftClicked: flow.goTo("external")
                    onRightClicked: flow.applied(!!flow.wifi && (flow.extStatic
                                                     ? flow.wifi.setToStaticExternalRouter(flow.extAddress, flow.extSubnet, flow.extGateway)
                                                     : flow.wifi.setToDynamicExternalRouter()))
                }
                ApplyRefusedText { objectName: "brindleExtApplyRefused"; visible: flow.applyRefused }
            }

            // 7. Wi-Fi choice
            Page {
                id: wifiChoicePage
                objectName: "brindlePage_wifiChoice"
                name: "wifiChoice"
                naturalWidth: 300
                Heading { text: "Connect to Wifi Network" }
                Explanation { visible: !flow.external; text: "I want to select a network from a list of detected networks." }
                StandardButton { objectName: "brindleAutomatic"; visible: !flow.external; width: parent.width; textScale: 0.75; text: "Automatic"; onClicked: flow.goTo("list") }
                Item { width: 1; height: 4 }
                StandardButton { objectName: "brindleChoiceBack"; width: parent.width; textScale: 0.75; text: "Back"; onClicked: flow.goTo("type") }
            }

            // 8. Detected networks
            Page {
                id: listPage
                objectName: "brindlePage_list"
                name: "list"
                naturalWidth: 364
                onShownFully: if (flow.wifi) flow.wifi.doSiteSurvey()
                Heading { text: "Select Detected Network" }
                Rectangle {
                    width: parent.width
                    height: 300
                    radius: Theme.radiusControl
                    border.width: Theme.borderThin
                    border.color: Theme.networkListFrame
                    clip: true
                    ListView {
                        id: networks
                        objectName: "brindleNetworkList"
                        anchors.fill: parent
                        anchors.margins: 1
                        model: flow.wifi ? flow.wifi.detectedNetworks : []
                        boundsBehavior: Flickable.StopAtBounds
                        delegate: Rectangle {
                            objectName: "brindleNetwork_" + modelData.ssid
                            width: networks.width
                            height: 36
                            color: rowArea.pressed ? Theme.networkRowPressed : (index % 2 === 0 ? Theme.networkRow : Theme.networkRowAlternate)
                            Text {
                                x: Theme.spacingLarge
                                width: parent.width - 40
                                anchors.verticalCenter: parent.verticalCenter
                                text: modelData.ssid
                                font.pixelSize: Theme.fontLabel
                                elide: Text.ElideRight
                            }
                            Text {
                                anchors.right: parent.right
                                anchors.rightMargin: Theme.spacingLarge
                                anchors.verticalCenter: parent.verticalCenter
                                text: "\u203A"
                                font.pixelSize: Theme.fontDisclosureMark
                                color: Theme.cellDescription
                            }
                            MouseArea {
                                id: rowArea
                                anchors.fill: parent
                                onClicked: {
                                    flow.network = modelData
                                    flow.goTo(modelData.authenticationMode === 0 ? "clientConfirm" : "password")
                                }
                            }
                        }
                        Text {
                            anchors.centerIn: parent
                            visible: networks.count === 0
                            text: "Searching for networks\u2026"
                            color: Theme.inkMuted
                            font.pixelSize: Theme.fontMedium
                        }
                    }
                }
                ButtonPair {
                    leftText: "Back"; rightText: "Refresh"
                    leftName: "brindleListBack"; rightName: "brindleRefresh"
                    onLeftClicked: flow.goTo("wifiChoice")
                    onRightClicked: {
                        flow.wifi.clearSiteSurvey()
                        flow.wifi.doSiteSurvey()
                    }
                }
            }

            // 9. Password
            Page {
                id: passwordPage
                objectName: "brindlePage_password"
                name: "password"
                naturalWidth: 340
                Heading { text: "Enter Network Password" }
                Text { text: "SSID: " + (flow.network ? flow.network.ssid : ""); font.pixelSize: Theme.fontMedium }
                FieldLabel { text: "Password" }
                MouseAwareTextField {
                    objectName: "brindleClientPasswordField"
                    width: parent.width
                    height: 32
                    text: flow.clientPassword
                    echoMode: activeFocus ? TextInput.Normal : TextInput.Password
                    validator: RegularExpressionValidator { regularExpression: alert.printableNoBlank }
                    inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhSensitiveData
                    onTextChanged: flow.clientPassword = text
                }
                ErrorText { objectName: "brindleClientPasswordError"; text: flow.clientPasswordError }
                ButtonPair {
                    leftText: "Back"; rightText: "Next"
                    leftName: "brindlePasswordBack"; rightName: "brindlePasswordNext"
                    rightEnabled: flow.clientPasswordError === ""
                    onLeftClicked: flow.goTo("list")
                    onRightClicked: flow.goTo("clientConfirm")
                }
            }

            // 10. Client confirmation
            Page {
                id: clientConfirmPage
                objectName: "brindlePage_clientConfirm"
                name: "clientConfirm"
                naturalWidth: 320
                spacing: Theme.spacingSmall
                Heading { text: "Confirm Configuration" }
                Item { width: 1; height: 6 }
                ConfirmRow { key: "TYPE"; value: "Wi-Fi Client" }
                ConfirmRow { key: "SSID"; value: flow.network ? flow.network.ssid : "" }
                ConfirmRow { key: "SECURITY"; value: flow.network ? (alert.securityTexts[flow.networkSecurity] || "") : "None" }
                ConfirmRow { visible: flow.networkSecurity !== 0; key: "PASSWORD"; value: flow.clientPassword }
                Item { width: 1; height: 8 }
                ButtonPair {
                    leftText: "Back"; rightText: "Apply"
                    leftName: "brindleClientConfirmBack"; rightName: "brindleClientApply"
                    onLeftClicked: flow.goTo("list")
                    onRightClicked: {
                        var n = flow.network
                        if (!n) {
                            alert.shown = false
                            return
                        }
                        flow.applied(!!flow.wifi && flow.wifi.setToDynamicClient(n.ssid, n.channel, n.authenticationMode,
                                                                                  n.encryptionMode, flow.clientPassword))
                    }
                }
                ApplyRefusedText { objectName: "brindleClientApplyRefused"; visible: flow.applyRefused }
            }
        }
    }
}
