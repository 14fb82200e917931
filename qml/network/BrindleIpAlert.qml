import QtQuick 2.15
import controls 1.0
import theme 1.0

// A page-by-page assistant for the network settings of a mixer with Wi-Fi:
// access point, external router or Wi-Fi client. The pages are documents of
// their own (Brindle*Page.qml); this holds the entered values, their
// validation and the flow: which page follows which on which answer. Only
// valid settings reach the mixer.
Alert {
    id: alert

    property var device: null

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

    Component {
        id: assistant

        Item {
            id: assistantFlow
            objectName: "brindleAssistant"
            readonly property var wifi: alert.device ? alert.device.wifiSettings : null
            readonly property bool external: !!wifi && wifi.mode === 1

            // The flow: for each page, the page each of its answers leads to.
            readonly property var steps: ({
                "type":          { "accessPoint": "accessPoint", "external": "external", "client": "wifiChoice" },
                "accessPoint":   { "channel": "channel", "back": "type", "next": "apConfirm" },
                "channel":       { "chosen": "accessPoint" },
                "apConfirm":     { "back": "accessPoint" },
                "external":      { "back": "type", "next": "extConfirm" },
                "extConfirm":    { "back": "external" },
                "wifiChoice":    { "automatic": "list", "back": "type" },
                "list":          { "open": "clientConfirm", "secured": "password", "back": "wifiChoice" },
                "password":      { "back": "list", "next": "clientConfirm" },
                "clientConfirm": { "back": "list" }
            })

            // Validators of the assistant's fields.
            readonly property var digitsAndDots: /^[0-9\.]*$/
            readonly property var printable: /^[\x20-\x7e]*$/
            readonly property var printableNoBlank: /^[\x21-\x7e]*$/
            readonly property var completeAddress: /^(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)(\.(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)){3}$/
            readonly property var securityTexts: ["None", "Shared", "WPA1PSK", "WPA2PSK", "WPA1PSKWPA2PSK"]

            function lengthError(text, min, max) {
                return text.length < min ? "Too Short" : (text.length > max ? "Too Long" : "")
            }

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

            readonly property string ssidError: !printable.test(apSsid) ? "Invalid" : lengthError(apSsid, 1, 32)
            readonly property string apPasswordError: !apSecure ? "" : (!printableNoBlank.test(apPassword) ? "Invalid"
                                                                                                     : lengthError(apPassword, 8, 64))
            readonly property bool apValid: ssidError === "" && (!apSecure || apPasswordError === "")
            readonly property bool extValid: !extStatic || (completeAddress.test(extAddress) && completeAddress.test(extSubnet)
                                                            && completeAddress.test(extGateway))
            readonly property string clientPasswordError: !printableNoBlank.test(clientPassword) ? "Invalid"
                                                                                               : lengthError(clientPassword, 1, 32)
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
                var first = null
                for (var i = 0; i < children.length; ++i) {
                    if (children[i].name === name)
                        return children[i]
                    if (!first && children[i].name !== undefined)
                        first = children[i]
                }
                return first
            }
            // A page's answer, turned into the next page by the table.
            function follow(from, answer) {
                var next = (steps[from] || {})[answer]
                if (next === undefined) {
                    console.warn("BrindleIpAlert: no page follows " + from + " on " + answer)
                    return
                }
                goTo(next)
            }
            function goTo(name) {
                if (name === page || change.running)
                    return
                applyRefused = false
                nextPage = name
                change.restart()
            }
            function close() {
                alert.shown = false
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
                currentItem.forceLayout()
                fitPanel(currentItem, false)
            }

            SequentialAnimation {
                id: change
                NumberAnimation { target: assistantFlow; property: "pageOpacity"; to: 0; duration: Theme.durationAssistantFade }
                ScriptAction {
                    script: {
                        // The new page comes in unseen and is laid out before
                        // the panel takes its size.
                        assistantFlow.page = assistantFlow.nextPage
                        assistantFlow.currentItem.forceLayout()
                        assistantFlow.fitPanel(assistantFlow.currentItem, true)
                    }
                }
                PauseAnimation { duration: Theme.durationAssistantPause }
                NumberAnimation { target: assistantFlow; property: "pageOpacity"; to: 1; duration: Theme.durationAssistantFade }
                ScriptAction { script: assistantFlow.currentItem.shownFully() }
            }
            // A page whose height changes while shown resizes the panel.
            Connections {
                target: assistantFlow.currentItem
                function onImplicitHeightChanged() {
                    if (change.running)
                        return
                    alert.heightDuration = Theme.durationNormal
                    alert.popoverHeight = assistantFlow.currentItem.implicitHeight + 2 * Theme.panelPadding
                }
            }

            BrindleTypePage { flow: assistantFlow; onAnswered: assistantFlow.follow(name, answer) }
            BrindleAccessPointPage { flow: assistantFlow; onAnswered: assistantFlow.follow(name, answer) }
            BrindleChannelPage { flow: assistantFlow; onAnswered: assistantFlow.follow(name, answer) }
            BrindleAccessPointConfirmPage { flow: assistantFlow; onAnswered: assistantFlow.follow(name, answer) }
            BrindleExternalPage { flow: assistantFlow; onAnswered: assistantFlow.follow(name, answer) }
            BrindleExternalConfirmPage { flow: assistantFlow; onAnswered: assistantFlow.follow(name, answer) }
            BrindleWifiChoicePage { flow: assistantFlow; onAnswered: assistantFlow.follow(name, answer) }
            BrindleNetworkListPage { flow: assistantFlow; onAnswered: assistantFlow.follow(name, answer) }
            BrindlePasswordPage { flow: assistantFlow; onAnswered: assistantFlow.follow(name, answer) }
            BrindleClientConfirmPage { flow: assistantFlow; onAnswered: assistantFlow.follow(name, answer) }
        }
    }
}
