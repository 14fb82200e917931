import QtQuick 2.15
import theme 1.0

// The connection state of the current mixer: yellow while the connection is
// being made (until the mixer's state has been synchronised) and while it
// synchronises, green once connected, red when the connection is lost. It turns red only
// after it has been yellow or green, so a connection in progress never shows
// red first; it stays away for an offline device.
Rectangle {
    id: dot

    property real size: 10
    readonly property var device: _mixers.currentDevice
    readonly property bool shouldShow: !!device && !device.isDummy()
    readonly property int wantedState: !device || !device.online ? 0 : (device.isSyncing || !device.isSynchronised ? 1 : 2)
    property int shownState: 3

    width: size
    height: size
    radius: size / 2
    visible: shouldShow
    color: shownState === 0 ? Theme.connectionOffline : shownState === 1 ? Theme.connectionSyncing
         : shownState === 2 ? Theme.connectionOnline : Theme.transparent
    border.width: shownState === 3 ? 0 : Theme.borderThin
    border.color: Theme.connectionDotBorder

    function follow() {
        if (!shouldShow) {
            shownState = 3
            return
        }
        if (wantedState === 0) {
            if (shownState === 1 || shownState === 2)
                shownState = 0
        } else {
            shownState = wantedState
        }
    }
    onWantedStateChanged: follow()
    onShouldShowChanged: follow()
    Component.onCompleted: follow()
    Connections {
        target: _mixers
        // A new current device starts from nothing.
        function onCurrentDeviceChanged() { dot.shownState = 3; dot.follow() }
    }
}
