import QtQuick 2.15
import controls 1.0
import theme 1.0

// The panel of the current mixer: its picture, name and state, its network
// details, and the buttons to change its network settings and rename it.
Item {
    id: area

    property var device: null
    readonly property var ip: device ? device.ipSettings : null
    readonly property var wifi: device ? device.wifiSettings : null
    readonly property bool hasWifi: !!wifi
    readonly property bool isOffline: !device || device.isDummy()
    readonly property bool isOnline: !!device && device.online
    readonly property int wifiMode: hasWifi ? wifi.mode : -1
    // Mode values of the Wi-Fi record.
    readonly property int modeExternal: 1
    readonly property int modeClient: 2
    readonly property int modeAccessPoint: 0
    readonly property bool isAccessPoint: hasWifi && wifiMode === modeAccessPoint
    readonly property bool isStatic: hasWifi ? wifi.externalStatic : (ip ? ip.isStatic : false)

    implicitHeight: column.implicitHeight + 30

    Column {
        id: column
        x: 15
        y: 15
        width: area.width - 30
        spacing: Theme.spacingRow

        Text {
            text: "Current Device"
            font.pixelSize: Theme.fontTitle
            color: Theme.panelText
        }

        Rectangle {
            id: box
            width: parent.width
            height: boxColumn.y + boxColumn.implicitHeight + 12
            radius: Theme.radiusLarge
            color: Theme.panel
            border.color: Theme.detailBoxBorder
            border.width: Theme.borderNormal

            Text {
                textFormat: Text.PlainText
                x: 10
                y: 8
                text: area.device ? _orvdeviceinfo.stringFromModel(area.device.model) : ""
                font.pixelSize: Theme.fontNormal
                color: Theme.detailText
            }
            Text {
                objectName: "connectionStateText"
                textFormat: Text.PlainText
                anchors.right: parent.right
                anchors.rightMargin: Theme.spacingRow
                y: 8
                visible: !area.isOffline
                text: area.isOnline ? "Connected" : "Disconnected"
                font.pixelSize: Theme.fontNormal
                font.bold: true
                color: area.isOnline ? Theme.greenButton : Theme.redButton
            }

            Column {
                id: boxColumn
                y: 28
                width: parent.width
                spacing: Theme.spacingCompact

                Image {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 128
                    height: 128
                    source: area.device ? _orvdeviceinfo.imageLargeGrey(area.device.model) : ""
                    sourceSize: Qt.size(width, height)
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                }
                Text {
                    objectName: "currentMixerName"
                    textFormat: Text.PlainText
                    width: parent.width - 20
                    x: 10
                    text: area.device ? area.device.name : ""
                    font.pixelSize: Theme.fontTitle
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    color: Theme.panelText
                }
                Rectangle {
                    visible: !area.isOffline
                    x: 10
                    width: parent.width - 20
                    height: Theme.hairline
                    color: Theme.detailSeparator
                }
                Column {
                    visible: !area.isOffline
                    width: parent.width
                    DeviceDetailsLabel {
                        identifier: "Mode:"
                        content: !area.hasWifi ? "" : area.wifiMode === area.modeExternal ? "External Router"
                                 : area.wifiMode === area.modeClient ? "Wi-Fi Client"
                                 : area.wifiMode === area.modeAccessPoint ? "Access Point" : ""
                    }
                    DeviceDetailsLabel {
                        identifier: "SSID:"
                        content: area.hasWifi && area.wifiMode !== area.modeExternal ? area.wifi.accessPointName : ""
                    }
                    DeviceDetailsLabel {
                        identifier: "IP Mode:"
                        content: area.isAccessPoint ? "" : (area.isStatic ? "Static" : "Dynamic")
                    }
                    DeviceDetailsLabel {
                        identifier: "IP Address:"
                        content: area.ip ? area.ip.displayIpAddress : ""
                    }
                    DeviceDetailsLabel {
                        identifier: "Subnet Mask:"
                        content: !area.isStatic ? "" : (area.hasWifi ? (area.isAccessPoint ? "" : area.wifi.externalSubnet)
                                                                      : (area.ip ? area.ip.subnetMask : ""))
                    }
                    DeviceDetailsLabel {
                        identifier: "Default Gateway:"
                        content: !area.isStatic ? "" : (area.hasWifi ? (area.isAccessPoint ? "" : area.wifi.externalGateway)
                                                                      : (area.ip ? area.ip.defaultGateway : ""))
                    }
                    DeviceDetailsLabel {
                        identifier: "Broadcast SSID:"
                        content: area.isAccessPoint ? (area.wifi.accessPointBroadcast ? "Yes" : "No") : ""
                    }
                    DeviceDetailsLabel {
                        identifier: "Wi-Fi Channel:"
                        content: area.isAccessPoint ? (area.wifi.accessPointChannel === 0 ? "Automatic" : "" + area.wifi.accessPointChannel) : ""
                    }
                    DeviceDetailsLabel {
                        identifier: "Security Type:"
                        content: !area.isAccessPoint ? "" : area.wifi.accessPointSecurity === 0 ? "None"
                                 : area.wifi.accessPointSecurity === 3 ? "WPA2 Personal" : "Error!"
                    }
                }
            }
        }

        StandardButton {
            objectName: "changeNetworkSettingsButton"
            visible: !area.isOffline && area.device === _mixers.currentDevice
            width: parent.width
            text: "Change Network Settings"
            textScale: 0.8
            onClicked: {
                if (area.device.wifiSettings)
                    brindleIpAlert.openFrom(area)
                else
                    mixerIpAlert.openFrom(area)
            }
        }
        StandardButton {
            objectName: "renameButton"
            visible: !area.isOffline && area.device === _mixers.currentDevice
            width: parent.width
            text: "Rename"
            textScale: 0.8
            onClicked: deviceRenameAlert.openFrom(area)
        }
    }
}
