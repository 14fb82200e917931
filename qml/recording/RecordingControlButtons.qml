import QtQuick 2.15
import SongListModel 1.0
import controls 1.0
import theme 1.0
import "Dialogs.js" as Dialogs

// The transport buttons of one player on a grey bar: previous, rewind,
// stop, pause, play, record (only where the column records), fast forward
// and next. The button of the player's state is lit. With isTidewell the
// bar follows the recording module (all buttons wait for the drive to be
// ready), otherwise the local player (pause only while playing or paused).
Rectangle {
    id: bar
    objectName: "transportBar"

    property var audioInterface: null
    // The recorder of the column, whose drive state rules the module's
    // buttons; none on the local player's page.
    property var recordInterface: null
    property bool isTidewell: false
    property bool canRecord: false
    property string songName: "Song"

    readonly property var player: audioInterface

    // The drive's state text is announced with the next status block; the
    // recorder's transportStateChanged brings it at once.
    property int transportTick: 0
    Connections {
        target: bar.recordInterface
        function onTransportStateChanged() { bar.transportTick++ }
    }
    readonly property string transportState: {
        transportTick
        return recordInterface ? recordInterface.transportState : "Unknown"
    }

    readonly property bool recording: !!player && player.isRecording === true
    readonly property bool playing: !!player && player.isPlaying === true
    readonly property bool paused: !!player && player.isPaused === true
    readonly property bool stopped: !!player && player.isStopped === true
    readonly property bool driveReady: !isTidewell
        || transportState === "Ready" || transportState === "Playing" || transportState === "Recording"
    // Every button off: the bar is disabled, there is no player, the player
    // has no state yet, or the drive is not ready.
    readonly property bool allOff: !enabled || !player || player.allDisabled === true || !driveReady

    // The player's songs, to refuse a song it cannot play before asking.
    SongListModel {
        id: songs
        songs: bar.player ? bar.player.songs : ""
    }

    function pressStop() {
        if (recording)
            Dialogs.confirm("Stop Recording?", "Are you sure you want to stop recording?", function () { bar.player.stop() })
        else
            player.stop()
    }
    function pressPlay() {
        if (playing) {
            player.play()
            return
        }
        var current = player.currentTrackIndex
        if (songs.isInvalid(current)) {
            Dialogs.inform("Cannot Play",
                           "Track format (sampling frequency, bit depth, and/or channel count) invalid for playback.")
            return
        }
        if (current < 0 || current >= songs.count)
            return
        player.play()
    }
    function pressRecord() {
        if (recording)
            return
        if (player.hasEnoughSpaceToStartRecording())
            player.startRecording(songName)
        else
            Dialogs.inform("Cannot Record", "Drive has less than one minute of disk space available.")
    }

    height: Theme.recordingTransportHeight
    radius: height / 4
    color: Theme.recordingTransportBar
    border.width: Theme.hairline
    border.color: Theme.recordingTransportBorder

    component TransportButton: IconButton {
        property string picture: ""
        width: (bar.width - 2 * bar.border.width) / buttons.count
        height: bar.height - 2 * bar.border.width
        iconPrefix: "playback_transport_icons/playback_" + picture
        iconSuffix: ".png"
        imageScale: 0.8
        backgroundTurnsGreen: false
    }

    Row {
        id: buttons
        readonly property int count: bar.canRecord ? 8 : 7
        x: bar.border.width
        y: bar.border.width

        TransportButton {
            objectName: "transportPrevious"
            picture: "prev"
            enabled: !bar.allOff && !bar.recording
            onClicked: bar.player.previous()
        }
        TransportButton {
            objectName: "transportRewind"
            picture: "rew"
            enabled: !bar.allOff && !bar.recording
            onClicked: bar.player.rewind()
        }
        TransportButton {
            objectName: "transportStop"
            picture: "stop"
            enabled: !bar.allOff
            selected: bar.stopped
            onClicked: bar.pressStop()
        }
        TransportButton {
            objectName: "transportPause"
            picture: "pause"
            enabled: !bar.allOff && !bar.recording && (bar.isTidewell || bar.playing || bar.paused)
            selected: bar.paused
            onClicked: bar.player.pause()
        }
        TransportButton {
            objectName: "transportPlay"
            picture: "play"
            enabled: !bar.allOff && !bar.recording && bar.player.playEnabled === true
            selected: bar.playing
            onClicked: bar.pressPlay()
        }
        TransportButton {
            objectName: "transportRecord"
            visible: bar.canRecord
            picture: "record"
            enabled: !bar.allOff && bar.player.recordingEnabled === true
            selected: bar.recording
            onClicked: bar.pressRecord()
        }
        TransportButton {
            objectName: "transportFastForward"
            picture: "ff"
            enabled: !bar.allOff && !bar.recording
            onClicked: bar.player.fastForward()
        }
        TransportButton {
            objectName: "transportNext"
            picture: "next"
            enabled: !bar.allOff && !bar.recording
            onClicked: bar.player.next()
        }
    }
}
