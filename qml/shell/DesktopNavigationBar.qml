import QtQuick 2.15
import RootPresenter 1.0
import devices 1.0
import theme 1.0

// The desktop-style navigation bar: one text tab per primary view.
Rectangle {
    id: bar

    color: Theme.desktopBar
    readonly property var device: _mixers.currentDevice
    readonly property var tabs: {
        var list = [{ name: "Mixer", view: RootPresenter.PRIMARY_VIEW_MIXERVIEW }]
        if (!_accessLimits.overviewView().enabled)
            list.push({ name: "Overview", view: RootPresenter.PRIMARY_VIEW_OVERVIEW })
        if (!(_accessLimits.devicesTab().enabled && _accessLimits.controllersTab().enabled))
            list.push({ name: "Devices", view: RootPresenter.PRIMARY_VIEW_DEVICES })
        if (!_accessLimits.fx().enabled)
            list.push({ name: "FX", view: RootPresenter.PRIMARY_VIEW_EFFECTS })
        if (!_accessLimits.showsView().enabled)
            list.push({ name: "Show", view: RootPresenter.PRIMARY_VIEW_SHOWS })
        if (!(_accessLimits.ioPatchView().enabled && _accessLimits.micPre().enabled && _accessLimits.oscillator().enabled))
            list.push({ name: "I/O Patch", view: RootPresenter.PRIMARY_VIEW_IO_PATCH })
        list.push({ name: "Tools", view: RootPresenter.PRIMARY_VIEW_TOOLS })
        if (!_accessLimits.recPlayView().enabled && device && (device.musicInterface() !== null || device.multitrackInterface() !== null))
            list.push({ name: "Recording", view: RootPresenter.PRIMARY_VIEW_RECORDING })
        if (!_accessLimits.qapView().enabled)
            list.push({ name: "QAP", view: -1 })
        return list
    }

    Row {
        anchors.fill: parent
        Repeater {
            model: bar.tabs
            delegate: Item {
                readonly property bool current: modelData.view === -1 ? _rootPresenter.qapVisible
                                                                      : _rootPresenter.currentPrimaryView === modelData.view
                width: bar.width / bar.tabs.length
                height: bar.height
                Row {
                    anchors.centerIn: parent
                    spacing: Theme.spacingNormal
                    Text {
                        text: modelData.name
                        font.pixelSize: Theme.fontLarge
                        font.bold: parent.parent.current
                        color: parent.parent.current ? Theme.brandGreen : Theme.textOnDark
                    }
                    ConnectionDot {
                        visible: modelData.name === "Devices" && shouldShow
                        size: 12
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        if (modelData.view === -1)
                            _rootPresenter.qapVisible = !_rootPresenter.qapVisible
                        else
                            _rootPresenter.currentPrimaryView = modelData.view
                    }
                }
            }
        }
    }
}
