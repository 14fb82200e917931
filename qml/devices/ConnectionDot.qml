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
    property var device: null
    readonly property bool shouldShow: showsFor(device)
    readonly property int wantedState: stateOf(device)
    property int shownState: 3

    width: size
    height: size
    radius: size / 2
    visible: shouldShow
    color: shownState === 0 ? Theme.connectionOffline : shownState === 1 ? Theme.connectionSyncing
         : shownState === 2 ? Theme.connectionOnline : Theme.transparent
    border.width: shownState === 3 ? 0 : Theme.hairline
    border.color: Theme.connectionDotBorder

    function showsFor(d) { return !!d && !d.isDummy() }
    function stateOf(d) { return !d || !d.online ? 0 : (d.isSyncing || !d.isSynchronised ? 1 : 2) }
    // Reads the device itself, not the two properties above: on a change of
    // device it runs before their bindings have followed.
    function follow() {
        if (!showsFor(device)) {
            shownState = 3
            return
        }
        var wanted = stateOf(device)
        if (wanted === 0) {
            if (shownState === 1 || shownState === 2)
                shownState = 0
        } else {
            shownState = wanted
        }
    }
    onWantedStateChanged: follow()
    onShouldShowChanged: follow()
    Component.onCompleted: follow()
    // A new device starts from nothing.
    onDeviceChanged: { shownState = 3; follow() }
}
