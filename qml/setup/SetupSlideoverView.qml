import QtQuick 2.15
import controls 1.0
import theme 1.0

// The setup panel: settings, access limits, help and (in debug builds) the
// log.
Item {
    id: view

    property var device: null
    readonly property var names: {
        var list = []
        if (!_accessLimits.settingsTab().enabled)
            list.push("Settings")
        list.push("Access Limits")
        list.push("Help")
        return list
    }
    property int selection: 0
    property bool debugSelected: false
    readonly property string page: debugSelected ? "Debug" : (selection < names.length ? names[selection] : "")

    // The page shown stays the same when the settings tab comes or goes.
    property int previousCount: names.length
    onNamesChanged: {
        var change = names.length - previousCount
        previousCount = names.length
        selection = Math.max(0, selection + change)
    }

    Rectangle {
        id: header
        width: parent.width
        height: WindowValues.isDesktop ? 60 : 40
        color: Theme.background

        HorizontalButtonGroup {
            objectName: "setupTabs"
            anchors.centerIn: parent
            buttonNames: view.names
            disableNameReset: true
            selection: view.debugSelected ? -1 : view.selection
            textScale: 0.75
            width: Math.min(120 * view.names.length, header.width - 16)
            onSelectedButtonAtIndex: {
                view.debugSelected = false
                view.selection = newIndex
            }
        }
        StandardButton {
            objectName: "debugButton"
            visible: !!_debugEnabled
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacingNormal
            anchors.verticalCenter: parent.verticalCenter
            width: 90
            text: "Debug"
            textScale: 0.75
            selected: view.debugSelected
            onClicked: view.debugSelected = true
        }
    }
    Rectangle {
        id: line
        anchors.top: header.bottom
        width: parent.width
        height: Theme.hairline
        color: Theme.headerLine
    }

    Item {
        anchors.top: line.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        Loader {
            anchors.fill: parent
            active: view.page === "Settings"
            visible: active
            sourceComponent: SettingsView { device: view.device }
        }
        Loader {
            anchors.fill: parent
            active: view.page === "Access Limits"
            visible: active
            sourceComponent: AccessLimitsView { device: view.device }
        }
        Loader {
            anchors.fill: parent
            active: view.page === "Help"
            visible: active
            source: "HelpView.qml"
        }
        Loader {
            anchors.fill: parent
            active: view.page === "Debug"
            visible: active
            source: "DebugView.qml"
        }
    }
}
