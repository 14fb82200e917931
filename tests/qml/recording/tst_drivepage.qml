import QtQuick 2.15
import QtTest 1.15
import recording 1.0

// The drive page alone on fakes of the mixer's recorder and music player:
// the columns in landscape and portrait, Refresh, Eject and Format with
// their enable rules and questions, the record routing buttons, and the
// near-full warning.
RecordingScene {
    id: root
    width: 980
    height: 700

    property var page: null
    property var pageComponent: Component { RecordingSlideoverViewCalder { anchors.fill: parent; device: _mixers.currentDevice } }

    readonly property var opening: [
        { name: "Opening", frequency: 48000, bits: 24, channels: 16, invalid: false, duration: "03:20" },
        { name: "Verse_Take_2", frequency: 48000, bits: 24, channels: 16, invalid: false, duration: "04:05" },
        { name: "Encore", frequency: 48000, bits: 24, channels: 8, invalid: false },
        { name: "Phone demo", frequency: 44100, bits: 16, channels: 2, invalid: true }
    ]
    readonly property var walkIn: [
        { name: "Walk-in", frequency: 48000, bits: 16, channels: 2, invalid: false, duration: "03:00" },
        { name: "Interval", frequency: 48000, bits: 16, channels: 2, invalid: false, duration: "12:30" },
        { name: "Surround", frequency: 48000, bits: 24, channels: 6, invalid: true }
    ]

    TestCase {
        name: "DrivePage"
        when: windowShown

        function init() {
            root.resetPlayers()
            root.width = 980
            root.height = 700
            root.page = root.pageComponent.createObject(root)
            verify(root.page)
            // Laid out before anything is pressed.
            waitForRendering(root.page)
            verify(!genericDialog.visible)
        }
        function cleanup() {
            root.page.destroy()
            root.page = null
        }

        function item(name, within) {
            var found = findChild(within || root.page, name)
            verify(found, name)
            return found
        }
        function driveButton(label) { return item("groupButton_" + label, item("driveButtons")) }
        function dialogTitle() { return _genericDialogController.shown ? _genericDialogController.titleText : "" }
        function answer(label) {
            tryCompare(genericDialog, "bounce", 1)
            tryCompare(_genericDialogController, "answerable", true)
            var index = _genericDialogController.buttonsText.indexOf(label)
            verify(index >= 0, label)
            mouseClick(findChild(genericDialog, "genericDialogButton" + index))
            tryCompare(_genericDialogController, "shown", false)
            tryCompare(genericDialog, "visible", false)
        }
        function pressable() {
            var list = []
            var labels = ["Refresh", "Eject", "Format"]
            for (var i = 0; i < labels.length; ++i) {
                if (driveButton(labels[i]).enabled)
                    list.push(labels[i])
            }
            return list.join(" ")
        }

        // A mixer's drive at a show: songs on both players, the music
        // player playing between sets.
        function fillPlayers() {
            root.recorder.setSongs(root.opening)
            root.recorder.trackName = "Opening"
            root.recorder.currentTrackIndex = 0
            root.recorder.maxPosition = 200 * 48000
            root.recorder.position = 50 * 48000
            root.recorder.positionAsString = "00:50"
            root.recorder.timeRemainingAsString = "02:30"
            root.recorder.remainingBytesString = "41.2 GB"
            root.recorder.loopState = 1
            root.music.setSongs(root.walkIn)
            root.music.trackName = "Interval"
            root.music.currentTrackIndex = 1
            root.music.maxPosition = 750 * 48000
            root.music.position = 300 * 48000
            root.music.positionAsString = "05:00"
            root.music.timeRemainingAsString = "07:30"
            root.music.shuffle = true
            root.music.loopState = 2
            root.recorder.clearCalls()
            root.music.clearCalls()
        }

        // The drive's state text against Refresh, Eject and Format.
        function test_driveButtons_data() {
            return [
                { tag: "Ready", drive: "Ready", enabled: "Eject Format" },
                { tag: "Busy", drive: "Busy", enabled: "Refresh" },
                { tag: "Ejected", drive: "Ejected", enabled: "Refresh" },
                { tag: "Formatting", drive: "Formatting", enabled: "" },
                { tag: "Playing", drive: "Playing", enabled: "" },
                { tag: "Recording", drive: "Recording", enabled: "" },
                { tag: "Scanning", drive: "Scanning", enabled: "" },
                { tag: "Disconnected", drive: "Disconnected", enabled: "" },
                { tag: "Error", drive: "Error", enabled: "Refresh Eject Format" },
                { tag: "Status", drive: "Status", enabled: "Refresh Eject Format" },
                { tag: "Unknown", drive: "Unknown", enabled: "Refresh Eject Format" },
                { tag: "music player playing", drive: "Ready", music: "playing", enabled: "" },
                { tag: "music player paused", drive: "Ready", music: "paused", enabled: "Eject Format" },
                { tag: "recorder playing", drive: "Ready", recorder: "playing", enabled: "" },
                { tag: "recorder recording", drive: "Ready", recorder: "recording", enabled: "" },
                { tag: "recorder without status", drive: "Error", recorderAllDisabled: true, enabled: "" },
                { tag: "music player without status", drive: "Error", musicAllDisabled: true, enabled: "" },
            ]
        }
        function test_driveButtons(data) {
            root.recorder.transportState = data.drive
            if (data.music)
                root.music.report(data.music)
            if (data.recorder)
                root.recorder.report(data.recorder)
            if (data.recorderAllDisabled)
                root.recorder.allDisabled = true
            if (data.musicAllDisabled)
                root.music.allDisabled = true
            compare(driveButton(data.drive).text, data.drive)
            compare(pressable(), data.enabled)
            // The state button shows the state and does nothing.
            mouseClick(driveButton(data.drive))
            compare(root.recorder.calls, [])
            compare(root.music.calls, [])
        }

        function test_withoutRecorderNothingIsPressable() {
            root.mixer.hasRecorder = false
            root.page.destroy()
            root.page = root.pageComponent.createObject(root)
            compare(driveButton("Unknown").text, "Unknown")
            compare(pressable(), "")
            verify(!item("groupButton_A").enabled)
            // A page of one mode shows no selector.
            verify(!item("driveModeSelector").visible)
            verify(!item("musicColumn").visible)
            verify(item("recordColumn").visible)
            root.mixer.hasRecorder = true
        }

        function test_refreshAsksBothPlayers() {
            root.recorder.transportState = "Busy"
            mouseClick(driveButton("Refresh"))
            compare(root.music.calls, ["refresh"])
            compare(root.recorder.calls, ["refresh"])
        }

        function test_ejectAndFormatAskThenResetBoth_data() {
            return [
                { tag: "Eject", button: "Eject", title: "Eject?", message: "Are you sure you want to stop all drive activity?", call: "eject" },
                { tag: "Format", button: "Format", title: "Format Drive?",
                  message: "Are you sure you want to lose everything stored on this drive?", call: "format" },
            ]
        }
        function test_ejectAndFormatAskThenResetBoth(data) {
            mouseClick(driveButton(data.button))
            compare(dialogTitle(), data.title)
            compare(_genericDialogController.messageText, data.message)
            compare(_genericDialogController.buttonsText, ["OK", "Cancel"])
            answer("Cancel")
            compare(root.recorder.calls, [])
            compare(root.music.calls, [])
            mouseClick(driveButton(data.button))
            tryCompare(genericDialog, "bounce", 1)
            waitForRendering(root)
            grabImage(root).save(_screenshotDir + "/qml_drive_" + data.call + "_question.png")
            answer("OK")
            compare(root.recorder.calls, [data.call, "resetInterface"])
            compare(root.music.calls, ["resetInterface"])
        }

        function test_channelInputSetsTheRouting_data() {
            return [
                { tag: "A", button: "A", call: "selectRouteForAllChannels 1" },
                { tag: "B", button: "B", call: "selectRouteForAllChannels 0" },
                { tag: "A Tracks", button: "A Tracks", call: "selectRouteForCurrentChannels 1" },
                { tag: "B Tracks", button: "B Tracks", call: "selectRouteForCurrentChannels 0" },
            ]
        }
        function test_channelInputSetsTheRouting(data) {
            var group = item("channelInputButtons")
            var b = item("groupButton_" + data.button, group)
            mouseClick(b)
            compare(root.recorder.calls, [data.call])
            // No selection is shown.
            verify(!b.selected)
        }

        function test_nearlyFullWarning() {
            root.recorder.warnThatRecordingWillStop()
            compare(dialogTitle(), "Drive Approaching Capacity")
            compare(_genericDialogController.messageText, "The drive is nearly full. Recording will soon stop.")
            compare(_genericDialogController.buttonsText, ["OK"])
            answer("OK")
        }

        // The music column waits while the recorder plays or records; the
        // record column while the music player plays.
        function test_columnsWaitForEachOther_data() {
            return [
                { tag: "idle", recorder: "stopped", music: "stopped", musicBar: true, recordBar: true },
                { tag: "recorder playing", recorder: "playing", music: "stopped", musicBar: false, recordBar: true },
                { tag: "recorder recording", recorder: "recording", music: "stopped", musicBar: false, recordBar: true },
                { tag: "music playing", recorder: "stopped", music: "playing", musicBar: true, recordBar: false },
                { tag: "music paused", recorder: "stopped", music: "paused", musicBar: true, recordBar: true },
            ]
        }
        function test_columnsWaitForEachOther(data) {
            root.recorder.report(data.recorder)
            root.music.report(data.music)
            compare(item("transportBar", item("musicColumn")).enabled, data.musicBar)
            compare(item("transportBar", item("recordColumn")).enabled, data.recordBar)
            compare(item("transportPlay", item("musicColumn")).enabled, data.musicBar)
        }

        function test_landscapeShowsBothColumns() {
            fillPlayers()
            root.music.report("playing")
            root.recorder.transportState = "Ready"
            var music = item("musicColumn")
            var record = item("recordColumn")
            var centre = item("driveCentre")
            verify(!item("driveModeSelector").visible)
            verify(music.visible && record.visible)
            compare(item("columnTitle", music).text, "Music Playback")
            compare(item("columnTitle", record).text, "Multichannel Record/Playback")
            // Music, centre and recorder side by side, none wider than 500.
            verify(music.x + music.width < centre.x)
            verify(centre.x + centre.width < record.x)
            verify(record.x + record.width <= root.page.width)
            verify(music.width <= 500 && record.width <= 500)
            compare(centre.width, 96)
            compare(centre.x + centre.width / 2, root.page.width / 2)
            compare(item("trackName", music).text, "Interval")
            tryVerify(function () { return findChild(music, "songRow_1") !== null })
            compare(item("songRow_1", music).isCurrent, true)
            waitForRendering(root)
            grabImage(root).save(_screenshotDir + "/qml_drive_landscape_music_playing.png")

            root.music.report("stopped")
            root.recorder.report("recording")
            root.recorder.transportState = "Recording"
            root.recorder.trackName = "Take_3"
            root.recorder.currentTrackIndex = -1
            root.recorder.position = 95 * 48000
            root.recorder.positionAsString = "01:35"
            root.recorder.timeRemainingAsString = "6:12:40"
            waitForRendering(root)
            grabImage(root).save(_screenshotDir + "/qml_drive_landscape_recording.png")
        }

        function test_portraitShowsOneColumnAtATime() {
            fillPlayers()
            root.width = 724
            root.height = 900
            var selector = item("driveModeSelector")
            tryVerify(function () { return selector.visible })
            compare(selector.buttonNames, ["Music", "Multitrack"])
            compare(selector.selection, 0)
            var music = item("musicColumn")
            var record = item("recordColumn")
            var centre = item("driveCentre")
            verify(music.visible && !record.visible)
            compare(centre.x + centre.width / 2, root.page.width / 2 + root.page.width / 4)
            verify(music.x + music.width < centre.x)
            waitForRendering(root)
            grabImage(root).save(_screenshotDir + "/qml_drive_portrait_music.png")

            mouseClick(item("groupButton_Multitrack", selector))
            compare(selector.selection, 1)
            verify(!music.visible && record.visible)
            compare(centre.x + centre.width / 2, root.page.width / 2 - root.page.width / 4)
            verify(centre.x + centre.width < record.x)
            waitForRendering(root)
            grabImage(root).save(_screenshotDir + "/qml_drive_portrait_multitrack.png")

            // Turning back to landscape and again to portrait starts at Music.
            root.width = 980
            root.height = 700
            tryVerify(function () { return !selector.visible })
            root.width = 724
            root.height = 900
            tryVerify(function () { return selector.visible })
            compare(selector.selection, 0)
            verify(music.visible && !record.visible)
        }
    }
}
