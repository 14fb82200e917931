import QtQuick 2.15

// A fake of the players' common QML interface: the mixer's multitrack
// recorder ("multitrack"), its music player ("music") or the local player
// ("local"). Properties are set by the tests as the player would report
// them; every call and every write the views make is logged in `calls`.
QtObject {
    id: player

    property string kind: "multitrack"

    property bool isRecording: false
    property bool isPlaying: false
    property bool isPaused: false
    property bool isStopped: true
    property bool playEnabled: true
    property bool recordingEnabled: kind === "multitrack"
    property bool allDisabled: false
    property real position: 0
    property string positionAsString: "00:00"
    property string timeRemainingAsString: "00:00"
    property real maxPosition: 1
    property int remainingBytes: 0
    property string remainingBytesString: "0 B"
    property string trackName: ""
    property int currentTrackIndex: kind === "local" ? -1 : 0
    property int loopState: 0
    property bool playOne: false
    property bool shuffle: false
    property bool is24Bit: kind === "multitrack"
    property int channels: kind === "multitrack" ? 32 : 2
    property real sampleRate: kind === "local" ? 0 : 48000
    property string transportState: "Ready"
    property string songs: "{\"songs\": []}"
    // What hasEnoughSpaceToStartRecording() answers.
    property bool enoughSpace: kind === "multitrack"

    signal multitrackStateChanged()
    signal musicStateChanged()
    signal warnThatRecordingWillStop()

    property var calls: []
    function log(call) { calls = calls.concat([call]) }
    function clearCalls() { calls = [] }

    // The songs as the players write them; each song an object with the
    // keys of a song entry.
    function setSongs(list) { songs = JSON.stringify({ songs: list }, null, 4) }

    // Writes the views make through properties.
    onPositionChanged: log("position " + position)
    onLoopStateChanged: log("loopState " + loopState)
    onPlayOneChanged: log("playOne " + playOne)
    onShuffleChanged: log("shuffle " + shuffle)

    function hasShuffle() { return kind !== "multitrack" }
    function hasEnoughSpaceToStartRecording() { return enoughSpace }
    function play() { log("play") }
    function stop() { log("stop") }
    function pause() { log("pause") }
    function rewind() { log("rewind") }
    function fastForward() { log("fastForward") }
    function previous() { log("previous") }
    function next() { log("next") }
    function refresh() { log("refresh") }
    function eject() { log("eject") }
    function format() { log("format") }
    function resetInterface() { log("resetInterface") }
    function setVisible(shown) { log("setVisible " + shown) }
    function getStatus(both) { log("getStatus " + both) }
    function startRecording(name) { log("startRecording " + name) }
    function setCurrentTrack(name) { log("setCurrentTrack " + name) }
    function setChannels(count) { log("setChannels " + count) }
    function setIs24Bit(on) { log("setIs24Bit " + on) }
    function setSampleRate(rate) { log("setSampleRate " + rate) }
    function selectRouteForAllChannels(route) { log("selectRouteForAllChannels " + route) }
    function selectRouteForCurrentChannels(route) { log("selectRouteForCurrentChannels " + route) }
    function deleteTrackAtIndex(row) { log("deleteTrackAtIndex " + row) }
    function renameTrackAtIndex(row, name) { log("renameTrackAtIndex " + row + " " + name) }

    // A player state as the player reports it: "stopped", "playing",
    // "paused" or "recording".
    function report(state) {
        isStopped = state === "stopped"
        isPlaying = state === "playing"
        isPaused = state === "paused"
        isRecording = state === "recording"
    }
}
