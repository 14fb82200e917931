import QtQuick 2.15
import controls 1.0
import theme 1.0
import "Dialogs.js" as Dialogs

// The drive page of a mixer with the recording module: the music player's
// column, the drive's state with Refresh, Eject and Format and the record
// routing in the middle, and the multitrack recorder's column. In portrait
// one column shows at a time, chosen above them.
Item {
    id: page
    objectName: "drivePage"

    property var device: null
    // The models announce nothing when they start over (Eject, Format); the
    // page then lets go of them and takes them again, so that everything it
    // shows is read afresh.
    property bool playersBound: true
    readonly property var multitrack: playersBound && device ? device.multitrackInterface() : null
    readonly property var music: playersBound && device ? device.musicInterface() : null
    readonly property bool hasTidewell: !!device && device.multitrackInterface() !== null
    readonly property bool isPortrait: height > width

    readonly property var modeNames: hasTidewell ? (isPortrait ? ["Music", "Multitrack"] : ["Tidewell"]) : ["iPad"]
    property int modeSelection: 0
    onModeNamesChanged: modeSelection = 0
    readonly property string mode: modeNames[Math.min(modeSelection, modeNames.length - 1)]

    Connections {
        target: page.multitrack
        function onWarnThatRecordingWillStop() {
            Dialogs.inform("Drive Approaching Capacity", "The drive is nearly full. Recording will soon stop.")
        }
    }

    // The drive's state text, at once when the recorder announces it.
    property int transportTick: 0
    Connections {
        target: page.multitrack
        function onTransportStateChanged() { page.transportTick++ }
    }
    readonly property string transportState: {
        transportTick
        return multitrack ? multitrack.transportState : "Unknown"
    }

    // Refresh, Eject and Format wait while anything plays or records, and
    // follow the drive's state otherwise.
    readonly property bool driveBusy: !multitrack || multitrack.allDisabled === true
        || (music !== null && (music.allDisabled === true || music.isPlaying === true))
        || multitrack.isPlaying === true || multitrack.isRecording === true
    readonly property var driveDisabled: {
        if (driveBusy)
            return [1, 2, 3]
        switch (transportState) {
        case "Formatting":
        case "Playing":
        case "Recording":
        case "Scanning":
        case "Disconnected":
            return [1, 2, 3]
        case "Busy":
        case "Ejected":
            return [2, 3]
        case "Ready":
            return [1]
        default:
            return []
        }
    }

    function refresh() {
        if (music)
            music.refresh()
        multitrack.refresh()
    }
    function resetBoth() {
        if (music)
            music.resetInterface()
        multitrack.resetInterface()
        playersBound = false
        playersBound = true
    }
    function eject() {
        Dialogs.confirm("Eject?", "Are you sure you want to stop all drive activity?", function () {
            page.multitrack.eject()
            page.resetBoth()
        })
    }
    function format() {
        Dialogs.confirm("Format Drive?", "Are you sure you want to lose everything stored on this drive?", function () {
            page.multitrack.format()
            page.resetBoth()
        })
    }

    HorizontalButtonGroup {
        id: modeSelector
        objectName: "driveModeSelector"
        visible: page.modeNames.length > 1
        height: WindowValues.gHeaderButtonHeight
        width: height * 6
        anchors.horizontalCenter: parent.horizontalCenter
        y: Theme.recordingEdge
        buttonNames: page.modeNames
        textScale: 0.75
        selection: page.modeSelection
        onSelectedButtonAtIndex: page.modeSelection = newIndex
    }

    // Below the selector; from the top where there is nothing to choose.
    readonly property real columnsTop: modeSelector.visible
        ? modeSelector.y + modeSelector.height + Theme.recordingColumnGap : Theme.recordingEdge
    readonly property real centreWidth: 96
    readonly property real columnWidth: 500
    // The centre column moves a quarter of the page right for the music
    // column alone, left for the recorder's alone.
    readonly property real centreX: (width - centreWidth) / 2
        + (mode === "Music" ? width / 4 : mode === "Multitrack" ? -width / 4 : 0)

    // Each column fills the room beside the centre column, up to 500 wide.
    MusicPlayback {
        readonly property real room: page.centreX - 2 * Theme.recordingEdge
        visible: page.mode === "Music" || page.mode === "Tidewell"
        width: Math.min(page.columnWidth, room)
        x: Theme.recordingEdge + (room - width) / 2
        y: page.columnsTop
        height: page.height - y
        playbackInterface: page.music
        recordInterface: page.multitrack
        isTidewell: page.hasTidewell
    }
    RecordPlayback {
        readonly property real leftEdge: page.centreX + page.centreWidth + Theme.recordingEdge
        readonly property real room: page.width - Theme.recordingEdge - leftEdge
        visible: page.mode === "Multitrack" || page.mode === "Tidewell" || page.mode === "iPad"
        width: Math.min(page.columnWidth, room)
        x: leftEdge + (room - width) / 2
        y: page.columnsTop
        height: page.height - y
        recordInterface: page.multitrack
        musicInterface: page.music
        isTidewell: page.hasTidewell
    }

    Column {
        id: centre
        objectName: "driveCentre"
        x: page.centreX
        width: page.centreWidth
        // Level with the columns' displays, under their titles.
        y: page.columnsTop + 28

        VerticalButtonGroup {
            id: driveButtons
            objectName: "driveButtons"
            width: parent.width
            height: 128
            textScale: 0.6
            buttonNames: [page.transportState, "Refresh", "Eject", "Format"]
            // The first button shows the drive's state and does nothing.
            selection: 0
            selectedColor: page.transportState === "Ready" || page.transportState === "Playing"
                           ? Theme.recordingStatusReady
                           : page.transportState === "Recording" ? Theme.recordingStatusRecording
                                                                 : Theme.recordingStatusOther
            disableds: page.driveDisabled
            onSelectedButtonAtIndex: {
                switch (newIndex) {
                case 1: page.refresh(); break
                case 2: page.eject(); break
                case 3: page.format(); break
                }
            }
        }
        Item { width: 1; height: Theme.recordingCentreGap }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Channel Input"
            color: Theme.recordingTitle
            font.pixelSize: Theme.fontNormal
            font.bold: true
            bottomPadding: Theme.spacingSmall
        }
        VerticalButtonGroup {
            objectName: "channelInputButtons"
            width: parent.width
            height: 128
            textScale: 0.6
            buttonNames: ["A", "B", "A Tracks", "B Tracks"]
            selection: -1
            enabled: page.hasTidewell
            onSelectedButtonAtIndex: {
                switch (newIndex) {
                case 0: page.multitrack.selectRouteForAllChannels(1); break
                case 1: page.multitrack.selectRouteForAllChannels(0); break
                case 2: page.multitrack.selectRouteForCurrentChannels(1); break
                case 3: page.multitrack.selectRouteForCurrentChannels(0); break
                }
            }
        }
    }
}
