import QtQuick 2.15
import QtQuick.Window 2.15
import shell 1.0
import testsupport 1.0
import theme 1.0

// The window around the recording page's documents in these tests: the
// window's values, fakes of the three players and of the current mixer
// (model, wiring, its two recorder models), the program's generic dialog,
// and the audio import/export menu the wired page opens by id.
TestWindow {
    id: root

    readonly property var mainWindow: root

    // The slide-over's ground.
    Rectangle {
        anchors.fill: parent
        color: Theme.background
        z: -1
    }

    property alias recorder: recorderPlayer
    property alias music: musicPlayer
    property alias local: localPlayer
    FakePlayer { id: recorderPlayer; kind: "multitrack" }
    FakePlayer { id: musicPlayer; kind: "music" }
    FakePlayer { id: localPlayer; kind: "local" }

    // The current mixer: model 5 with the recording module unless a test
    // says otherwise.
    property var mixer: QtObject {
        property int model: 5
        // Model 5's row.
        readonly property bool recordsToDrive: true
        readonly property bool alwaysWired: false
        readonly property bool hasRecorderInterfaces: true
        readonly property bool hasMultitrackPlayer: true
        property bool wired: false
        property bool hasRecorder: true
        property var parameterModel: null
        function isWired() { return wired }
        function multitrackInterface() { return hasRecorder ? recorderPlayer : null }
        function musicInterface() { return hasRecorder ? musicPlayer : null }
        function hasLocalDiskAudioInterface() { return false }
    }
    property var _mixers: QtObject {
        id: mixers
        property var currentDevice: root.mixer
    }
    property var _audioInterface: localPlayer

    function resetPlayers() {
        var players = [recorderPlayer, musicPlayer, localPlayer]
        for (var i = 0; i < players.length; ++i) {
            var p = players[i]
            p.report("stopped")
            p.allDisabled = false
            p.playEnabled = true
            p.recordingEnabled = p.kind === "multitrack"
            p.enoughSpace = p.kind === "multitrack"
            p.transportState = "Ready"
            p.trackName = ""
            p.currentTrackIndex = p.kind === "local" ? -1 : 0
            p.position = 0
            p.maxPosition = 1
            p.loopState = 0
            p.playOne = false
            p.shuffle = false
            p.setSongs([])
            p.clearCalls()
        }
    }

    // Over the views, as in the window; documents reach them by these names.
    readonly property alias touchCatcher: touchCatcherItem
    readonly property alias genericDialog: genericDialogItem
    readonly property alias audioImportExportPopover: audioPopover
    MouseArea {
        id: touchCatcherItem
        anchors.fill: parent
        enabled: false
        z: 1000
        onPressed: {
            var field = root.Window.activeFocusItem
            if (field && field.contains(field.mapFromItem(touchCatcherItem, mouse.x, mouse.y))) {
                mouse.accepted = false
                return
            }
            root.screenTouched()
        }
    }
    // Stands for the audio import/export menu, which is built elsewhere.
    Item {
        id: audioPopover
        objectName: "audioImportExportPopover"
        anchors.fill: parent
        z: 99
        visible: shown
        property bool shown: false
        property string pointDirection: "Top"
        property point pointLocation: Qt.point(0, 0)
    }
    GenericDialog { id: genericDialogItem; z: 100 }
}
