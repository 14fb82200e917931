import QtQuick 2.15
import QtTest 1.15
import RecordingEnums 1.0
import recording 1.0
import testsupport 1.0

// The recorder's column alone, in the recording module's style on a fake
// recorder and in the local player's style on a fake local player: the
// recording's name, track count and bit depth, the display with its times,
// modes and position slider, and the song list with its edit menu.
RecordingScene {
    id: root
    width: 1000
    height: 700

    RecordPlayback {
        id: moduleColumn
        x: 10; y: 10; width: 470; height: 680
        recordInterface: root.recorder
        musicInterface: root.music
        isTidewell: true
    }
    RecordPlayback {
        id: localColumn
        x: 510; y: 10; width: 470; height: 680
        audioInterface: root.local
        isTidewell: false
    }

    readonly property var takes: [
        { name: "Opening", channels: 16, invalid: false, duration: "03:20" },
        { name: "Verse", channels: 1, invalid: false, duration: "00:42" },
        { name: "Encore", channels: 2, invalid: false },
        { name: "Odd", channels: 33, invalid: true, duration: "01:00" }
    ]

    KeyTestCase {
        name: "RecordPlayback"
        when: windowShown

        function init() {
            root.resetPlayers()
            moduleColumn.visible = true
            localColumn.visible = true
            localColumn.editing = false
            findChild(moduleColumn, "songNameField").text = ""
            verify(!genericDialog.visible)
        }

        function item(name, within) {
            var found = findChild(within, name)
            verify(found, name)
            return found
        }
        function answer(label) {
            tryCompare(genericDialog, "bounce", 1)
            tryCompare(_genericDialogController, "answerable", true)
            var index = _genericDialogController.buttonsText.indexOf(label)
            verify(index >= 0, label)
            mouseClick(findChild(genericDialog, "genericDialogButton" + index))
            tryCompare(_genericDialogController, "shown", false)
            tryCompare(genericDialog, "visible", false)
        }
        function typeText(text) {
            for (var i = 0; i < text.length; ++i)
                keyClick(text.charAt(i))
        }
        function row(column, index) {
            var list = item("songList", column)
            tryVerify(function () { return findChild(list, "songRow_" + index) !== null }, 2000, "row " + index)
            return findChild(list, "songRow_" + index)
        }

        function test_titles() {
            compare(item("columnTitle", moduleColumn).text, "Multichannel Record/Playback")
            compare(item("columnTitle", localColumn).text, "Stereo Record/Playback")
            verify(item("trackCountBox", moduleColumn).visible)
            verify(item("bitDepthGroup", moduleColumn).visible)
            verify(!item("editSongsButton", moduleColumn).visible)
            verify(!item("trackCountBox", localColumn).visible)
            verify(item("editSongsButton", localColumn).visible)
        }

        // Only letters, digits, underscores and spaces; the record button
        // records under that name, or "Song" without one.
        function test_songNameFieldNamesTheRecording() {
            var field = item("songNameField", moduleColumn)
            compare(field.placeholderText, "Song Filename...")
            mouseClick(field)
            activateWindow()
            verify(field.activeFocus)
            typeText("Take 2!-/x_.")
            compare(field.text, "Take 2x_")
            activateWindow()
            keyClick(Qt.Key_Return)
            verify(!field.activeFocus)
            mouseClick(item("transportRecord", moduleColumn))
            compare(root.recorder.calls, ["startRecording Take 2x_"])
            // Back in the field, everything is selected to be typed over.
            mouseClick(field)
            compare(field.selectedText, "Take 2x_")
            activateWindow()
            keyClick(Qt.Key_Backspace)
            keyClick(Qt.Key_Return)
            compare(field.text, "")
            root.recorder.clearCalls()
            mouseClick(item("transportRecord", moduleColumn))
            compare(root.recorder.calls, ["startRecording Song"])
            // Not while recording.
            root.recorder.report("recording")
            verify(!field.enabled)
        }

        function test_fieldLosesTheFocusWhenHidden() {
            var field = item("songNameField", moduleColumn)
            mouseClick(field)
            verify(field.activeFocus)
            moduleColumn.visible = false
            verify(!field.activeFocus)
        }

        function test_trackCountAndBitDepth_data() {
            return [
                { tag: "ready and stopped", drive: "Ready", state: "stopped", enabled: true },
                { tag: "ready and playing", drive: "Ready", state: "playing", enabled: true },
                { tag: "recording", drive: "Recording", state: "recording", enabled: false },
                { tag: "busy", drive: "Busy", state: "stopped", enabled: false },
                { tag: "ejected", drive: "Ejected", state: "stopped", enabled: false },
                { tag: "playing", drive: "Playing", state: "playing", enabled: false },
            ]
        }
        function test_trackCountAndBitDepth(data) {
            root.recorder.transportState = data.drive
            root.recorder.report(data.state)
            compare(item("trackCountBox", moduleColumn).enabled, data.enabled)
            compare(item("bitDepthGroup", moduleColumn).enabled, data.enabled)
        }

        function test_trackCountAndBitDepthFollowAndSet() {
            var box = item("trackCountBox", moduleColumn)
            var depth = item("bitDepthGroup", moduleColumn)
            compare(box.currentIndex, 31)
            compare(box.displayText, "32")
            compare(depth.selection, 1)
            root.recorder.channels = 8
            root.recorder.is24Bit = false
            compare(box.currentIndex, 7)
            compare(depth.selection, 0)
            mouseClick(item("groupButton_24", depth))
            compare(root.recorder.calls, ["setIs24Bit true"])
            root.recorder.clearCalls()
            // Entry 16 of the box: sixteen tracks.
            box.activated(15)
            compare(root.recorder.calls, ["setChannels 16"])
            // The box shows what the recorder reports.
            compare(box.currentIndex, 7)
            root.recorder.channels = 16
            compare(box.currentIndex, 15)
        }

        function test_timesAndName_data() {
            return [
                { tag: "no song, at 0", state: "stopped", current: -1, position: 0, left: "--:--:--", right: "--:--:--", red: false },
                { tag: "a song", state: "playing", current: 0, position: 96000, left: "00:02", right: "03:18", red: false },
                { tag: "no song, moved", state: "stopped", current: -1, position: 48000, left: "00:02", right: "03:18", red: false },
                { tag: "recording", state: "recording", current: -1, position: 96000, left: "00:02", right: "41.2 GB / 03:18", red: true },
            ]
        }
        function test_timesAndName(data) {
            var p = root.recorder
            p.report(data.state)
            p.trackName = "Opening"
            p.currentTrackIndex = data.current
            p.position = data.position
            p.positionAsString = "00:02"
            p.timeRemainingAsString = "03:18"
            p.remainingBytesString = "41.2 GB"
            compare(item("positionText", moduleColumn).text, data.left)
            compare(item("remainingText", moduleColumn).text, data.right)
            var name = item("trackName", moduleColumn)
            compare(name.text, "Opening")
            compare(Qt.colorEqual(name.color, data.red ? "#FF2A1A" : _colorScheme.corvaneGreen), true)
        }

        function test_positionSlider() {
            var p = root.recorder
            p.maxPosition = 1000
            p.position = 250
            p.clearCalls()
            var slider = item("positionSlider", moduleColumn)
            var handle = item("positionHandle", moduleColumn)
            compare(handle.x, slider.travel * 0.25)
            // Follows the pointer while pressed; the player moves on release.
            var y = slider.height / 2
            var at = function (f) { return handle.width / 2 + slider.travel * f }
            mousePress(slider, at(0.25), y)
            mouseMove(slider, at(0.5), y)
            fuzzyCompare(handle.x, slider.travel * 0.5, 1)
            mouseMove(slider, at(0.75), y)
            fuzzyCompare(handle.x, slider.travel * 0.75, 1)
            compare(p.calls, [])
            mouseRelease(slider, at(0.75), y)
            // Pointer positions are whole pixels.
            verify(p.calls.length === 1 && Math.abs(Number(p.calls[0].split(" ")[1]) - 750) <= 3, p.calls)
            fuzzyCompare(handle.x, slider.travel * 0.75, 1)
            // Beyond the song's length the handle stands at the end, without
            // a length at the start.
            p.position = 5000
            compare(handle.x, slider.travel)
            p.maxPosition = 0
            compare(handle.x, 0)
            // Not while recording.
            p.maxPosition = 1000
            p.position = 100
            p.report("recording")
            p.clearCalls()
            verify(!slider.enabled)
            mousePress(slider, at(0.8), y)
            mouseRelease(slider, at(0.8), y)
            compare(p.calls, [])
            compare(Qt.colorEqual(handle.color, "#83847C"), true)
        }

        function test_modeButtons() {
            var p = root.local
            verify(!item("shuffleButton", moduleColumn).visible)
            var shuffle = item("shuffleButton", localColumn)
            var repeat = item("repeatButton", localColumn)
            var one = item("playOneButton", localColumn)
            verify(shuffle.visible)
            p.clearCalls()
            // Repeat: off, all, one, off.
            compare(repeat.selected, false)
            mouseClick(repeat)
            compare(p.loopState, RecordingEnums.LOCAL_DISK_LOOP_STATE_ALL)
            compare(repeat.selected, true)
            mouseClick(repeat, repeat.width / 2, repeat.height / 2, Qt.LeftButton, Qt.NoModifier, 400)
            compare(p.loopState, RecordingEnums.LOCAL_DISK_LOOP_STATE_ONE)
            compare(repeat.imageSource, "qrc:/images/playback_mode_icons/playback_indicator_repeat1_lit.jpg")
            mouseClick(repeat, repeat.width / 2, repeat.height / 2, Qt.LeftButton, Qt.NoModifier, 400)
            compare(p.loopState, RecordingEnums.LOCAL_DISK_LOOP_STATE_OFF)
            mouseClick(one)
            mouseClick(shuffle)
            compare(p.calls, ["loopState 2", "loopState 1", "loopState 0", "playOne true", "shuffle true"])
            compare(one.selected, true)
            compare(shuffle.selected, true)
        }

        function test_songRows() {
            root.recorder.setSongs(root.takes)
            root.recorder.currentTrackIndex = 1
            var expected = [["Opening", "16 Ch", "03:20"], ["Verse", "mono", "00:42"], ["Encore", "stereo", ""], ["Odd", "33 Ch", ""]]
            for (var i = 0; i < expected.length; ++i) {
                var r = row(moduleColumn, i)
                compare(item("songName", r).text, expected[i][0])
                compare(item("songChannels", r).text, expected[i][1])
                compare(item("songDuration", r).text, expected[i][2])
                compare(r.height, 36)
                compare(r.isCurrent, i === 1)
            }
            compare(Qt.colorEqual(item("songRowFace", row(moduleColumn, 1)).color, "#D9D9D9"), true)
            compare(Qt.colorEqual(item("songRowFace", row(moduleColumn, 0)).color, "#AFB0AB"), true)
            compare(Qt.colorEqual(item("songName", row(moduleColumn, 3)).color, "#C8102E"), true)
            root.recorder.clearCalls()
            mouseClick(row(moduleColumn, 2))
            compare(root.recorder.calls, ["setCurrentTrack Encore"])
            // Not while recording.
            root.recorder.report("recording")
            root.recorder.clearCalls()
            mouseClick(row(moduleColumn, 0), 20, 18, Qt.LeftButton, Qt.NoModifier, 400)
            compare(root.recorder.calls, [])
        }

        function openMenu(index) {
            var r = row(localColumn, index)
            mouseClick(item("songEditButton", r), 11, 11, Qt.LeftButton, Qt.NoModifier, 400)
            tryCompare(item("songRowFace", r), "x", -168)
            return r
        }

        function test_editingTheLocalList() {
            root.local.setSongs(root.takes)
            var edit = item("editSongsButton", localColumn)
            compare(edit.text, "Edit")
            verify(!item("songEditButton", row(localColumn, 0)).visible)
            mouseClick(edit)
            compare(edit.text, "Done")
            compare(edit.selected, true)
            verify(item("songEditButton", row(localColumn, 0)).visible)
            // A press on a row selects nothing while editing.
            root.local.clearCalls()
            mouseClick(row(localColumn, 2), 200, 18)
            compare(root.local.calls, [])

            openMenu(1)
            waitForRendering(root)
            grabImage(root).save(_screenshotDir + "/qml_recording_local_row_menu.png")
            // One row open at a time: a press anywhere else on the list, on
            // another row's circle too, only closes it.
            mouseClick(item("songEditButton", row(localColumn, 2)), 11, 11, Qt.LeftButton, Qt.NoModifier, 400)
            tryCompare(item("songRowFace", row(localColumn, 1)), "x", 0)
            compare(item("songRowFace", row(localColumn, 2)).x, 0)
            openMenu(2)
            mouseClick(row(localColumn, 0), 200, 18, Qt.LeftButton, Qt.NoModifier, 400)
            tryCompare(item("songRowFace", row(localColumn, 2)), "x", 0)
            compare(root.local.calls, [])

            // Delete asks first.
            var r = openMenu(1)
            mouseClick(item("songDelete", r))
            compare(_genericDialogController.titleText, "Delete Track")
            compare(_genericDialogController.messageText, "Are you sure you want to delete 'Verse'?")
            compare(_genericDialogController.buttonsText, ["Delete", "Cancel"])
            // Escape gives it up, as the question gives its "Cancel".
            compare(_genericDialogController.escapeButton, 2)
            answer("Cancel")
            compare(root.local.calls, [])
            r = openMenu(1)
            mouseClick(item("songDelete", r))
            answer("Delete")
            compare(root.local.calls, ["deleteTrackAtIndex 1"])

            // Rename asks with the name in a field.
            root.local.clearCalls()
            r = openMenu(3)
            mouseClick(item("songRename", r))
            compare(_genericDialogController.titleText, "Rename Track")
            compare(_genericDialogController.messageText, "Are you sure you want to rename 'Odd'?")
            compare(_genericDialogController.buttonsText, ["Rename", "Cancel"])
            compare(_genericDialogController.escapeButton, 2)
            compare(_genericDialogController.showTextField, true)
            compare(_genericDialogController.textFieldString, "Odd")
            tryCompare(genericDialog, "bounce", 1)
            var field = findChild(genericDialog, "genericDialogTextField")
            verify(field)
            mouseClick(field)
            activateWindow()
            typeText("Even")
            answer("Rename")
            compare(root.local.calls, ["renameTrackAtIndex 3 Even"])
            // An empty name renames nothing.
            root.local.clearCalls()
            r = openMenu(3)
            mouseClick(item("songRename", r))
            tryCompare(genericDialog, "bounce", 1)
            _genericDialogController.textFieldString = " "
            answer("Rename")
            compare(root.local.calls, [])

            // The same songs announced again (a duration learnt) keep it
            // open; other songs close it, and so does the end of editing.
            r = openMenu(0)
            var again = JSON.parse(JSON.stringify(root.takes))
            again[2].duration = "05:10"
            root.local.setSongs(again)
            compare(item("songDuration", row(localColumn, 2)).text, "05:10")
            compare(item("songRowFace", r).x, -168)
            root.local.setSongs(root.takes.slice(1))
            tryCompare(item("songRowFace", row(localColumn, 0)), "x", 0)
            openMenu(0)
            mouseClick(edit, edit.width / 2, edit.height / 2, Qt.LeftButton, Qt.NoModifier, 400)
            compare(edit.text, "Edit")
            tryCompare(item("songRowFace", row(localColumn, 0)), "x", 0)
            // Hidden, the button falls back to "Edit".
            mouseClick(edit, edit.width / 2, edit.height / 2, Qt.LeftButton, Qt.NoModifier, 400)
            compare(edit.text, "Done")
            localColumn.visible = false
            compare(edit.text, "Edit")
        }
    }
}
