import QtQuick 2.15
import RootPresenter 1.0
import controls 1.0
import devices 1.0

// The mixer view: the current mixer with its state; the channel strips
// take this place.
Item {
    id: view

    readonly property var device: _mixers.currentDevice

    Rectangle {
        id: card
        anchors.centerIn: parent
        width: Math.min(parent.width - 60, 460)
        height: cardColumn.implicitHeight + 48
        radius: 12
        color: "white"
        border.color: "#1E1F22"
        border.width: 2

        Column {
            id: cardColumn
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 10

            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 150
                height: 150
                source: view.device ? _orvdeviceinfo.imageLargeGrey(view.device.model) : ""
                sourceSize: Qt.size(256, 256)
                fillMode: Image.PreserveAspectFit
                smooth: true
                mipmap: true
            }
            Text {
                objectName: "currentDeviceName"
                width: parent.width
                text: view.device ? view.device.name : ""
                font.pixelSize: 28
                font.bold: true
                color: "black"
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                ConnectionDot {
                    anchors.verticalCenter: parent.verticalCenter
                    size: 12
                }
                Text {
                    objectName: "currentDeviceState"
                    text: !view.device ? ""
                          : view.device.isDummy() ? "Offline"
                          : view.device.online ? (view.device.isSyncing || !view.device.isSynchronised ? "Synchronising" : "Connected") : "Not connected"
                    font.pixelSize: 16
                    color: _colorScheme.grey
                }
            }
            Text {
                width: parent.width
                visible: !!view.device && view.device.isDummy()
                text: "Pick a mixer on your network, or add one by its address, to start mixing."
                font.pixelSize: 14
                color: "#3A3C40"
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
            Item { width: 1; height: 4 }
            StandardButton {
                objectName: "chooseMixerButton"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 200
                text: view.device && view.device.isDummy() ? "Choose a Mixer" : "Devices"
                textScale: 0.6
                selected: true
                onClicked: _rootPresenter.currentSlideover = RootPresenter.SLIDEOVER_DEVICES
            }
        }
    }
}
