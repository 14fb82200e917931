import QtQuick 2.15
import controls 1.0
import theme 1.0

// The devices view: the mixer list (and the controllers page where a mixer
// has a controller). Browsing runs while the mixer list is visible.
Item {
    id: view

    property var device: null
    readonly property var names: {
        var list = []
        if (!_accessLimits.devicesTab().enabled)
            list.push("Mixers")
        if (!_accessLimits.controllersTab().enabled && device && device.hasController())
            list.push("Controllers")
        return list
    }
    property int selection: 0
    readonly property string selectedName: selection < names.length ? names[selection] : ""

    Rectangle {
        id: header
        width: parent.width
        height: WindowValues.isDesktop ? 60 : 40
        color: Theme.background

        HorizontalButtonGroup {
            id: switcher
            objectName: "devicesTabs"
            visible: view.names.length > 1
            anchors.centerIn: parent
            buttonNames: view.names
            selection: view.selection
            textScale: 0.75
            width: Math.min(120 * view.names.length, header.width - 16)
            onSelectedButtonAtIndex: view.selection = newIndex
        }
        Text {
            textFormat: Text.PlainText
            visible: view.names.length === 1
            x: 15
            anchors.verticalCenter: parent.verticalCenter
            text: view.selectedName === "Mixers" ? "Mixers" : view.selectedName
            font.pixelSize: Theme.fontHeader
            font.bold: true
            color: Theme.ink
        }
    }
    Rectangle {
        id: line
        anchors.top: header.bottom
        width: parent.width
        height: Theme.hairline
        color: Theme.headerLine
    }

    MixersView {
        id: mixers
        objectName: "mixersView"
        device: view.device
        anchors.top: line.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: view.selectedName === "Mixers"
        property bool appeared: false
        function follow() {
            if (visible === appeared)
                return
            appeared = visible
            if (visible)
                _connectivityManager.mixersViewWillAppear()
            else
                _connectivityManager.mixersViewWillDisappear()
        }
        onVisibleChanged: follow()
        Component.onCompleted: follow()
        Component.onDestruction: if (appeared) _connectivityManager.mixersViewWillDisappear()
    }

    Item {
        id: controllers
        anchors.top: line.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: view.selectedName === "Controllers"
        property bool appeared: false
        onVisibleChanged: {
            if (visible === appeared)
                return
            appeared = visible
            if (visible)
                _connectivityManager.controllersViewWillAppear()
            else
                _connectivityManager.controllersViewWillDisappear()
        }
    }
}
