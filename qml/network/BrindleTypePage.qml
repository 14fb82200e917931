import QtQuick 2.15
import controls 1.0

// The first page: access point, external router or (not while on an
// external router) Wi-Fi client.
BrindlePage {
    name: "type"
    naturalWidth: 300
    BrindleHeading { text: "Change Network Settings" }
    BrindleExplanation { text: "I want this mixer to create a Wi-Fi network that I can connect to with a device running Tessara." }
    StandardButton { objectName: "brindleAccessPoint"; width: parent.width; textScale: 0.75; text: "Access Point"; onClicked: answered("accessPoint") }
    BrindleExplanation { text: "I want to connect this mixer into an external router using a cable plugged into its Ethernet port." }
    StandardButton { objectName: "brindleExternal"; width: parent.width; textScale: 0.75; text: "External Router"; onClicked: answered("external") }
    BrindleExplanation { visible: !flow.external; text: "I want this mixer to wirelessly connect to a router." }
    StandardButton { objectName: "brindleClient"; visible: !flow.external; width: parent.width; textScale: 0.75; text: "Wi-Fi Client"; onClicked: answered("client") }
    Item { width: 1; height: 4 }
    StandardButton { objectName: "brindleCancel"; width: parent.width; textScale: 0.75; text: "Cancel"; onClicked: flow.close() }
}
