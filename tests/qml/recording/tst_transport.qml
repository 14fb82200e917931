import QtQuick 2.15
import QtTest 1.15
import recording 1.0

// The transport buttons alone, on fakes of the recorder and the local
// player: which buttons are pressable and lit in each player state, in the
// recording module's style and in the local player's; what each press does,
// with the questions and notices it asks first.
RecordingScene {
    id: root
    width: 640
    height: 200

    RecordingControlButtons {
        id: moduleBar
        x: 20; y: 20; width: 480
        audioInterface: root.recorder
        recordInterface: root.recorder
        isTidewell: true
        canRecord: true
        songName: "Take"
    }
    RecordingControlButtons {
        id: localBar
        x: 20; y: 80; width: 480
        audioInterface: root.local
        recordInterface: null
        isTidewell: false
        canRecord: true
    }
    RecordingControlButtons {
        id: musicBar
        x: 20; y: 140; width: 420
        audioInterface: root.music
        recordInterface: root.recorder
        isTidewell: true
        canRecord: false
    }

    readonly property var buttonNames: ["previous", "rewind", "stop", "pause", "play", "record", "fastForward", "next"]

    TestCase {
        name: "Transport"
        when: windowShown

        function init() {
            root.resetPlayers()
            moduleBar.enabled = true
            localBar.enabled = true
            musicBar.enabled = true
            answerDialog.clear()
            // Nothing over the bars: a press that does nothing really did.
            verify(!genericDialog.visible)
        }

        function button(bar, name) {
            var b = findChild(bar, "transport" + name.charAt(0).toUpperCase() + name.slice(1))
            verify(b, name)
            return b
        }
        function pressable(bar) {
            var list = []
            for (var i = 0; i < root.buttonNames.length; ++i) {
                var b = button(bar, root.buttonNames[i])
                if (b.visible && b.enabled)
                    list.push(root.buttonNames[i])
            }
            return list.join(" ")
        }
        function lit(bar) {
            var list = []
            for (var i = 0; i < root.buttonNames.length; ++i) {
                var b = button(bar, root.buttonNames[i])
                if (b.visible && b.selected)
                    list.push(root.buttonNames[i])
            }
            return list.join(" ")
        }

        // style: "module" (the drive's state text rules) or "local".
        // state: the player's state as it reports it.
        function test_enableRules_data() {
            var all = "previous rewind stop pause play record fastForward next"
            var allButPause = "previous rewind stop play fastForward next"
            return [
                { tag: "module, stopped", style: "module", state: "stopped", drive: "Ready", enabled: all, lit: "stop" },
                { tag: "module, playing", style: "module", state: "playing", drive: "Playing", enabled: all, lit: "play" },
                { tag: "module, paused", style: "module", state: "paused", drive: "Ready", enabled: all, lit: "pause" },
                { tag: "module, recording", style: "module", state: "recording", drive: "Recording", enabled: "stop record", lit: "record" },
                { tag: "module, drive busy", style: "module", state: "stopped", drive: "Busy", enabled: "", lit: "stop" },
                { tag: "module, drive ejected", style: "module", state: "stopped", drive: "Ejected", enabled: "", lit: "stop" },
                { tag: "module, no status yet", style: "module", state: "stopped", drive: "Ready", allDisabled: true, enabled: "", lit: "stop" },
                { tag: "module, nothing to play", style: "module", state: "stopped", drive: "Ready", playEnabled: false,
                  enabled: "previous rewind stop pause record fastForward next", lit: "stop" },
                { tag: "module, recording not offered", style: "module", state: "stopped", drive: "Ready", recordingEnabled: false,
                  enabled: "previous rewind stop pause play fastForward next", lit: "stop" },
                { tag: "module, bar disabled", style: "module", state: "playing", drive: "Playing", barDisabled: true, enabled: "", lit: "play" },
                { tag: "local, stopped", style: "local", state: "stopped", enabled: allButPause, lit: "stop" },
                { tag: "local, playing", style: "local", state: "playing", enabled: "previous rewind stop pause play fastForward next", lit: "play" },
                { tag: "local, paused", style: "local", state: "paused", enabled: "previous rewind stop pause play fastForward next", lit: "pause" },
                { tag: "local, recording", style: "local", state: "recording", enabled: "stop", lit: "record" },
                { tag: "local, wired and online", style: "local", state: "stopped", recordingEnabled: true,
                  enabled: "previous rewind stop play record fastForward next", lit: "stop" },
                { tag: "local, no songs", style: "local", state: "stopped", playEnabled: false,
                  enabled: "previous rewind stop fastForward next", lit: "stop" },
                // Whatever the local player's state text would be, it plays.
                { tag: "local, any drive state", style: "local", state: "playing", drive: "Ejected",
                  enabled: "previous rewind stop pause play fastForward next", lit: "play" },
            ]
        }
        function test_enableRules(data) {
            var module = data.style === "module"
            var bar = module ? moduleBar : localBar
            var player = module ? root.recorder : root.local
            player.report(data.state)
            if (data.drive !== undefined)
                root.recorder.transportState = data.drive
            if (data.allDisabled !== undefined)
                player.allDisabled = data.allDisabled
            if (data.playEnabled !== undefined)
                player.playEnabled = data.playEnabled
            if (data.recordingEnabled !== undefined)
                player.recordingEnabled = data.recordingEnabled
            if (data.barDisabled)
                bar.enabled = false
            compare(pressable(bar), data.enabled)
            compare(lit(bar), data.lit)
        }

        // The music player has no record button; its buttons follow the
        // drive's state too.
        function test_musicBarHasNoRecordButton() {
            verify(!button(musicBar, "record").visible)
            compare(pressable(musicBar), "previous rewind stop pause play fastForward next")
            root.recorder.transportState = "Scanning"
            compare(pressable(musicBar), "")
            // The state text may come first, before the next status block.
            root.recorder.transportState = "Ready"
            compare(pressable(musicBar), "previous rewind stop pause play fastForward next")
        }

        SignalSpy { id: answerDialog; target: _genericDialogController; signalName: "didPressButtonAtIndex" }

        function dialogTitle() { return _genericDialogController.shown ? _genericDialogController.titleText : "" }
        function answer(label) {
            tryCompare(genericDialog, "bounce", 1)
            tryCompare(_genericDialogController, "answerable", true)
            var labels = _genericDialogController.buttonsText
            var index = labels.indexOf(label)
            verify(index >= 0, label + " in " + labels)
            var b = findChild(genericDialog, "genericDialogButton" + index)
            verify(b)
            mouseClick(b)
            tryCompare(_genericDialogController, "shown", false)
            // Gone from the screen, so the next press reaches the page.
            tryCompare(genericDialog, "visible", false)
        }

        function test_pressesCallThePlayer_data() {
            return [
                { tag: "previous", button: "previous", call: "previous" },
                { tag: "rewind", button: "rewind", call: "rewind" },
                { tag: "pause", button: "pause", call: "pause" },
                { tag: "fast forward", button: "fastForward", call: "fastForward" },
                { tag: "next", button: "next", call: "next" },
                { tag: "stop while playing", button: "stop", state: "playing", call: "stop" },
            ]
        }
        function test_pressesCallThePlayer(data) {
            if (data.state)
                root.recorder.report(data.state)
            mouseClick(button(moduleBar, data.button))
            compare(root.recorder.calls, [data.call])
            compare(dialogTitle(), "")
        }

        function test_stopWhileRecordingAsksFirst() {
            root.recorder.report("recording")
            root.recorder.transportState = "Recording"
            mouseClick(button(moduleBar, "stop"))
            compare(dialogTitle(), "Stop Recording?")
            compare(_genericDialogController.messageText, "Are you sure you want to stop recording?")
            compare(_genericDialogController.buttonsText, ["OK", "Cancel"])
            // Escape takes the "Cancel", not the "OK" that stops.
            compare(_genericDialogController.escapeButton, 2)
            answer("Cancel")
            compare(root.recorder.calls, [])
            mouseClick(button(moduleBar, "stop"))
            answer("OK")
            compare(root.recorder.calls, ["stop"])
        }

        function test_playChecksTheCurrentSong_data() {
            var songs = [{ name: "Opening", channels: 8, invalid: false }, { name: "Odd", channels: 33, invalid: true }]
            return [
                { tag: "a valid song plays", songs: songs, current: 0, calls: ["play"], dialog: "" },
                { tag: "an invalid song is refused", songs: songs, current: 1, calls: [], dialog: "Cannot Play" },
                { tag: "no current song: nothing", songs: songs, current: -1, calls: [], dialog: "" },
                { tag: "beyond the list: nothing", songs: songs, current: 2, calls: [], dialog: "" },
                { tag: "an empty list: nothing", songs: [], current: 0, calls: [], dialog: "" },
                { tag: "while playing it plays again", songs: songs, current: 1, state: "playing", calls: ["play"], dialog: "" },
            ]
        }
        function test_playChecksTheCurrentSong(data) {
            root.recorder.setSongs(data.songs)
            root.recorder.currentTrackIndex = data.current
            if (data.state)
                root.recorder.report(data.state)
            root.recorder.clearCalls()
            mouseClick(button(moduleBar, "play"))
            compare(root.recorder.calls, data.calls)
            compare(dialogTitle(), data.dialog)
            if (data.dialog !== "") {
                compare(_genericDialogController.messageText,
                        "Track format (sampling frequency, bit depth, and/or channel count) invalid for playback.")
                compare(_genericDialogController.buttonsText, ["OK"])
                answer("OK")
                compare(root.recorder.calls, [])
            }
        }

        function test_recordNeedsAMinuteOfSpace() {
            mouseClick(button(moduleBar, "record"))
            compare(root.recorder.calls, ["startRecording Take"])
            root.recorder.clearCalls()
            root.recorder.enoughSpace = false
            mouseClick(button(moduleBar, "record"))
            compare(dialogTitle(), "Cannot Record")
            compare(_genericDialogController.messageText, "Drive has less than one minute of disk space available.")
            answer("OK")
            compare(root.recorder.calls, [])
            // While recording, record starts nothing more.
            root.recorder.enoughSpace = true
            root.recorder.report("recording")
            root.recorder.transportState = "Recording"
            mouseClick(button(moduleBar, "record"))
            compare(root.recorder.calls, [])
        }

        function test_barPicture() {
            root.recorder.report("playing")
            root.recorder.transportState = "Playing"
            root.local.report("paused")
            waitForRendering(root)
            grabImage(root).save(_screenshotDir + "/qml_recording_transport.png")
        }
    }
}
