import QtQuick 2.15
import controls 1.0
import theme 1.0

// The shows view: the current mixer's show, its safes and snapshots, or the
// library of offline shows, by tab.
Item {
    id: view
    objectName: "showsSlideoverView"

    property var device: null

    property int selection: 0
    readonly property var tabNames: ["Current Show", "Offline Shows"]

    // Loading a show from the library brings its tab back.
    Connections {
        target: _rootPresenter
        function onShowCurrentShowTab() { view.selection = 0 }
    }

    Rectangle {
        id: header
        width: parent.width
        height: WindowValues.isDesktop ? 60 : 40
        color: _colorScheme.backgroundColor

        HorizontalButtonGroup {
            objectName: "showsTabs"
            anchors.centerIn: parent
            width: Math.min(300, header.width - 2 * Theme.spacingLarge)
            buttonNames: view.tabNames
            selection: view.selection
            textScale: 0.75
            Accessible.name: view.selection === 0 ? "Current Show Group" : "Offline Shows Group"
            onSelectedButtonAtIndex: view.selection = newIndex
        }
    }
    Rectangle {
        id: line
        anchors.top: header.bottom
        width: parent.width
        height: Theme.hairline
        color: Theme.black
    }

    Item {
        anchors.top: line.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        Loader {
            objectName: "currentShowLoader"
            anchors.fill: parent
            active: view.selection === 0
            visible: active
            sourceComponent: CurrentShowView { device: view.device }
        }
        Loader {
            objectName: "offlineShowsLoader"
            anchors.fill: parent
            active: view.selection === 1
            visible: active
            sourceComponent: OfflineShowsView { device: view.device }
        }
    }
}
