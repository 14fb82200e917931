import QtQuick 2.15
import theme 1.0

// The networks the mixer detects; the survey starts once the page is shown.
// An open network goes straight to the confirmation, a secured one asks
// for its password first.
BrindlePage {
    name: "list"
    naturalWidth: 364
    onShownFully: if (flow.wifi) flow.wifi.doSiteSurvey()
    BrindleHeading { text: "Select Detected Network" }
    Rectangle {
        width: parent.width
        height: 300
        radius: Theme.radiusControl
        border.width: Theme.hairline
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
                    textFormat: Text.PlainText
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
                        answered(modelData.authenticationMode === 0 ? "open" : "secured")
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
    BrindleButtonPair {
        leftText: "Back"; rightText: "Refresh"
        leftName: "brindleListBack"; rightName: "brindleRefresh"
        onLeftClicked: answered("back")
        onRightClicked: {
            flow.wifi.clearSiteSurvey()
            flow.wifi.doSiteSurvey()
        }
    }
}
