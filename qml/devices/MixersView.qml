import QtQuick 2.15
import QtQuick.Controls 2.15
import GenericDialogController 1.0
import RootPresenter 1.0
import theme 1.0

// The mixer list: the current mixer on the left; offline models, mixers
// added by address, detected mixers and "Add by IP Address" on the right.
Rectangle {
    id: view

    property var device: null

    color: Theme.background
    readonly property real cellSize: WindowValues.showPhoneUI ? 100 : 120
    readonly property bool hasWired: !!_mixers.wiredDevice

    // The phone layout loads the list by itself and drives browsing.
    Component.onCompleted: if (WindowValues.showPhoneUI) _connectivityManager.mixersViewWillAppear()
    Component.onDestruction: if (WindowValues.showPhoneUI) _connectivityManager.mixersViewWillDisappear()

    function leaveList() {
        if (WindowValues.showPhoneUI)
            return
        if (_rootPresenter.currentSlideover === RootPresenter.SLIDEOVER_DEVICES)
            _rootPresenter.currentSlideover = RootPresenter.SLIDEOVER_NONE
    }

    CurrentMixerArea {
        id: currentArea
        objectName: "currentMixerArea"
        device: view.device
        visible: !WindowValues.showPhoneUI
        width: WindowValues.showPhoneUI ? 0 : 260
        height: parent.height
        scale: WindowValues.isLowResolutionTabletInLandscape ? 0.9 : 1
        transformOrigin: Item.TopLeft
    }
    Rectangle {
        id: divider
        visible: !WindowValues.showPhoneUI
        x: currentArea.width
        width: Theme.hairline
        height: parent.height
        color: Theme.headerLine
    }

    Flickable {
        id: list
        objectName: "mixerList"
        x: divider.x + (WindowValues.showPhoneUI ? 0 : 1) + 15
        width: parent.width - x
        height: parent.height
        contentHeight: listColumn.implicitHeight + 30
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        readonly property int columns: Math.max(1, Math.floor((width - view.cellSize / 2) / view.cellSize))

        Column {
            id: listColumn
            y: 15
            width: list.width - 15
            spacing: Theme.spacingRow

            Text {
                text: "Offline Mixers"
                font.pixelSize: Theme.fontTitle
                color: Theme.panelText
            }
            Grid {
                objectName: "offlineGrid"
                columns: list.columns
                spacing: Theme.spacingSmall
                Repeater {
                    model: _orvdeviceinfo.offeredModels()
                    delegate: MixersViewCell {
                        readonly property int model: modelData
                        objectName: "offlineCell_" + _orvdeviceinfo.stringFromModel(model)
                        width: view.cellSize
                        height: view.cellSize
                        selected: !!_mixers.currentDevice && _mixers.currentDevice.isDummy() && _mixers.currentDevice.model === model
                        cellText: "Offline / Demo"
                        modelLabel: _orvdeviceinfo.stringFromModel(model)
                        imageSource: selected ? _orvdeviceinfo.imageSmallGreen(model) : _orvdeviceinfo.imageSmallGrey(model)
                        onClicked: {
                            _mixers.addConnectedMixerFromOffline(model)
                            view.leaveList()
                        }
                    }
                }
            }

            Item { width: 1; height: 6 }

            Text {
                visible: !view.hasWired || detectedRepeater.count > 0
                text: "Detected Mixers"
                font.pixelSize: Theme.fontTitle
                color: Theme.panelText
            }
            Grid {
                objectName: "detectedGrid"
                columns: list.columns
                spacing: Theme.spacingSmall

                // Mixers added by address, in the order they were added.
                Repeater {
                    model: view.hasWired ? [] : _globalSettings.fixedIPDevices
                    delegate: MixersViewCell {
                        id: fixedCell
                        readonly property int model: parseInt(modelData.split("/")[0])
                        readonly property string address: modelData.substring(modelData.indexOf("/") + 1)
                        property var madeDevice: null
                        objectName: "fixedCell_" + address
                        width: view.cellSize
                        height: view.cellSize
                        selected: madeDevice !== null && madeDevice === _mixers.currentDevice
                        cellText: "<" + address + ">"
                        modelLabel: _orvdeviceinfo.stringFromModel(model)
                        imageSource: selected ? _orvdeviceinfo.imageSmallGreen(model) : _orvdeviceinfo.imageSmallGrey(model)
                        Connections {
                            target: _mixers
                            function onCurrentDeviceChanged() {
                                if (_mixers.currentDevice !== fixedCell.madeDevice)
                                    fixedCell.madeDevice = null
                            }
                        }
                        onClicked: {
                            if (view.hasWired || selected)
                                return
                            // Only a mixer this click made current is the cell's:
                            // a model that builds no mixer leaves the cell as it
                            // was, with its remove mark.
                            var before = _mixers.currentDevice
                            _mixers.addConnectedMixerFromIPAddress(address, model)
                            if (_mixers.currentDevice !== before)
                                madeDevice = _mixers.currentDevice
                        }
                        Text {
                            objectName: "removeFixed_" + fixedCell.address
                            visible: !fixedCell.selected
                            anchors.right: parent.right
                            anchors.top: parent.top
                            anchors.rightMargin: Theme.spacingNormal
                            anchors.topMargin: Theme.spacingSmall
                            text: "X"
                            font.pixelSize: Theme.fontLink
                            font.underline: true
                            color: Theme.link
                            MouseArea {
                                anchors.fill: parent
                                anchors.margins: -Theme.spacingCompact
                                onClicked: {
                                    var address = fixedCell.address
                                    var model = fixedCell.model
                                    genericDialog.ask("Delete Fixed Device", "Delete this device from your list?", [
                                        { text: "Yes", action: function () { _globalSettings.removeFixedIP(address, model) } },
                                        { text: "No", role: GenericDialogController.DeclineRole }
                                    ])
                                }
                            }
                        }
                    }
                }

                Repeater {
                    id: detectedRepeater
                    model: view.hasWired ? (_mixers.tunnelledDevice ? [_mixers.tunnelledDevice] : []) : _mixers.detectedDevices
                    delegate: MixersViewCell {
                        readonly property var mixer: modelData
                        objectName: "detectedCell_" + (mixer ? mixer.name : "")
                        visible: !!mixer
                        width: view.cellSize
                        height: view.cellSize
                        selected: !!mixer && mixer === _mixers.currentDevice
                        cellText: mixer ? mixer.name : ""
                        modelLabel: mixer ? mixer.modelName : ""
                        imageSource: !mixer ? "" : selected ? _orvdeviceinfo.imageSmallGreen(mixer.model) : _orvdeviceinfo.imageSmallGrey(mixer.model)
                        imageOpacity: enabled ? 1 : 0.10
                        onClicked: {
                            if (selected)
                                return
                            _mixers.addConnectedMixerFromDetected(mixer)
                            view.leaveList()
                        }
                    }
                }

                MixersViewCell {
                    objectName: "addByIpCell"
                    visible: !view.hasWired
                    width: view.cellSize
                    height: view.cellSize
                    cellText: "Add by IP Address"
                    modelLabel: "Orv Series"
                    imageSource: "qrc:/images/rack_icons/running_man_white.png"
                    onClicked: addByIPPopover.openFrom(view)
                }
            }

            Text {
                visible: view.hasWired
                text: "Wired Mixer"
                font.pixelSize: Theme.fontTitle
                color: Theme.panelText
            }
            MixersViewCell {
                visible: view.hasWired
                width: view.cellSize
                height: view.cellSize
                readonly property var mixer: _mixers.wiredDevice
                selected: !!mixer && mixer === _mixers.currentDevice
                cellText: mixer ? mixer.name : ""
                modelLabel: mixer ? mixer.modelName : ""
                imageSource: !mixer ? "" : selected ? _orvdeviceinfo.imageSmallGreen(mixer.model) : _orvdeviceinfo.imageSmallGrey(mixer.model)
                onClicked: if (mixer && !selected) _mixers.addConnectedMixerFromWired(mixer)
            }
        }
    }
}
