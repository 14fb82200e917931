import QtQuick 2.15
import controls 1.0
import theme 1.0
// Loaded at its address under qrc:/qml as well as from its folder.
import recording 1.0

// The recording page: the drive page of the mixer's recording module, or the
// stereo page of the local player. A bar offers both where the mixer is part
// of a wired system; a choice made there is kept across a change of mixer
// until the current mixer is no longer part of one.
Item {
    id: view
    objectName: "recordingView"

    property var device: null
    readonly property int defaultSelection: device && device.recordsToDrive ? 1 : 0
    property var lastSelected: undefined
    readonly property bool isHALYARD: partOfWiredSystem(device)
    onIsHALYARDChanged: if (!isHALYARD) lastSelected = undefined

    readonly property var pageNames: ["iPad Wired", "Drive"]
    property int selection: defaultSelection
    // The page shown, also while the bar is hidden.
    state: pageNames[selection]
    states: [State { name: "iPad Wired" }, State { name: "Drive" }]

    function partOfWiredSystem(mixer) {
        return !!mixer && ((mixer.recordsToDrive && mixer.isWired()) || mixer.alwaysWired)
    }
    onDeviceChanged: {
        if (!partOfWiredSystem(device))
            lastSelected = undefined
        selection = lastSelected !== undefined ? lastSelected : (device && device.recordsToDrive ? 1 : 0)
    }

    // In the desktop style this view is a primary view of its own and tells
    // the players itself when it is shown and hidden (the tablet style's
    // slide-over does it in the window).
    readonly property bool shownOnDesktop: WindowValues.isDesktop && visible
    property bool toldPlayers: false
    function tellPlayers(shown) {
        if (toldPlayers === shown)
            return
        toldPlayers = shown
        var mixer = view.device
        if (!mixer)
            return
        var multitrack = mixer.multitrackInterface()
        if (multitrack) {
            var music = mixer.musicInterface()
            if (music)
                music.setVisible(shown)
            multitrack.setVisible(shown)
        }
        if (mixer.hasLocalDiskAudioInterface())
            _audioInterface.setVisible(shown)
    }
    onShownOnDesktopChanged: tellPlayers(shownOnDesktop)
    Component.onCompleted: if (shownOnDesktop) tellPlayers(true)
    Component.onDestruction: if (toldPlayers) tellPlayers(false)

    Rectangle {
        id: topBar
        objectName: "recordingTopBar"
        visible: view.isHALYARD
        width: parent.width
        height: visible ? (WindowValues.isDesktop ? 61 : 41) : 0
        color: Theme.transparent
        HorizontalButtonGroup {
            objectName: "recordingPageSelector"
            anchors.centerIn: parent
            width: 280
            buttonNames: view.pageNames
            selection: view.selection
            onSelectedButtonAtIndex: {
                view.lastSelected = newIndex
                view.selection = newIndex
            }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: Theme.hairline
            color: Theme.black
        }
    }

    Loader {
        id: page
        objectName: "recordingPageLoader"
        anchors.top: topBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        sourceComponent: view.state === "Drive" ? driveComponent : wiredComponent
    }
    Component { id: driveComponent; RecordingSlideoverViewCalder { device: view.device } }
    Component { id: wiredComponent; RecordingSlideoverViewWired { device: view.device } }
}
