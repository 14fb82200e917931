import QtQuick 2.15
import controls 1.0

// How the Wi-Fi client finds its network: from the detected networks.
BrindlePage {
    name: "wifiChoice"
    naturalWidth: 300
    BrindleHeading { text: "Connect to Wifi Network" }
    BrindleExplanation { visible: !flow.external; text: "I want to select a network from a list of detected networks." }
    StandardButton { objectName: "brindleAutomatic"; visible: !flow.external; width: parent.width; textScale: 0.75; text: "Automatic"; onClicked: answered("automatic") }
    Item { width: 1; height: 4 }
    StandardButton { objectName: "brindleChoiceBack"; width: parent.width; textScale: 0.75; text: "Back"; onClicked: answered("back") }
}
