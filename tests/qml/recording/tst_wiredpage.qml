import QtQuick 2.15
import QtTest 1.15
import recording 1.0

// The local player's stereo page alone on a fake local player: recording
// levels on a mixer with a record bus, sample rate and bit depth, the audio
// import/export menu, and the player's column.
RecordingScene {
    id: root
    width: 980
    height: 700

    property var page: null
    property var pageComponent: Component { RecordingSlideoverViewWired { anchors.fill: parent; device: _mixers.currentDevice } }

    // A mixer with a record bus (model 1) and one without (model 8).
    property var recordBusMixer: QtObject {
        property int model: 1
        property bool hasRecorderInterfaces: false
        property var parameterModel: _testMixerArdwick.parameterModel
        function isWired() { return true }
        function multitrackInterface() { return null }
        function musicInterface() { return null }
        function hasLocalDiskAudioInterface() { return false }
    }
    property var jessop: QtObject {
        property int model: 8
        property bool hasRecorderInterfaces: true
        property var parameterModel: null
        function isWired() { return false }
        function multitrackInterface() { return root.recorder }
        function musicInterface() { return root.music }
        function hasLocalDiskAudioInterface() { return false }
    }

    TestCase {
        name: "WiredPage"
        when: windowShown

        function init() {
            root.resetPlayers()
            root.local.sampleRate = 0
            root.local.is24Bit = false
            _mixers.currentDevice = root.jessop
            audioImportExportPopover.shown = false
            root.page = root.pageComponent.createObject(root)
            verify(root.page)
            // Laid out before anything is pressed.
            waitForRendering(root.page)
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

        function test_recordLevelsOnlyWithARecordBus() {
            verify(!item("recordLevelLeft").visible)
            verify(!item("recordLevelRight").visible)
            root.page.destroy()
            _mixers.currentDevice = root.recordBusMixer
            root.page = root.pageComponent.createObject(root)
            var left = item("recordLevelLeft")
            var right = item("recordLevelRight")
            verify(left.visible && right.visible)
            compare(left.parameter, _testMixerArdwick.parameterModel.recordbusFader(0))
            compare(right.parameter, _testMixerArdwick.parameterModel.recordbusFader(1))
            compare(left.taper, _tapers.channelStripFaderTaper())
            verify(left.width <= 190)
            compare(left.height, 30)
            // The level follows the mixer.
            right.parameter.value = 0
            var knob = findChild(right, "sliderKnob")
            var atZero = knob.x
            right.parameter.value = -120
            verify(knob.x < atZero)
            waitForRendering(root)
            grabImage(root).save(_screenshotDir + "/qml_recording_wired_levels.png")
        }

        function test_sampleRateAndBitDepth_data() {
            return [
                { tag: "44.1 kHz", group: "sampleRateGroup", button: "44.1 kHz", call: "setSampleRate 44100" },
                { tag: "48 kHz", group: "sampleRateGroup", button: "48 kHz", call: "setSampleRate 48000" },
                { tag: "16 bit", group: "wiredBitDepthGroup", button: "16 bit", call: "setIs24Bit false" },
                { tag: "24 bit", group: "wiredBitDepthGroup", button: "24 bit", call: "setIs24Bit true" },
            ]
        }
        function test_sampleRateAndBitDepth(data) {
            mouseClick(item("groupButton_" + data.button, item(data.group)))
            compare(root.local.calls, [data.call])
        }

        function test_selectionFollowsThePlayer() {
            var rate = item("sampleRateGroup")
            var depth = item("wiredBitDepthGroup")
            compare(rate.selection, 0)
            compare(depth.selection, 0)
            root.local.sampleRate = 48000
            root.local.is24Bit = true
            compare(rate.selection, 1)
            compare(depth.selection, 1)
        }

        function test_importExportOpensTheAudioMenu() {
            var button = item("audioImportExportButton")
            compare(button.text, "Import / Export")
            verify(!button.selected)
            mouseClick(button)
            verify(audioImportExportPopover.shown)
            compare(audioImportExportPopover.pointDirection, "Bottom")
            var top = button.mapToItem(audioImportExportPopover, button.width / 2, 0)
            compare(audioImportExportPopover.pointLocation, Qt.point(top.x, top.y))
            verify(button.selected)
            audioImportExportPopover.shown = false
            verify(!button.selected)
        }

        function test_settingsWaitWhileRecording() {
            var controls = ["groupButton_48 kHz", "groupButton_24 bit", "audioImportExportButton"]
            for (var i = 0; i < controls.length; ++i)
                verify(item(controls[i]).enabled, controls[i])
            root.local.report("recording")
            for (i = 0; i < controls.length; ++i) {
                verify(!item(controls[i]).enabled, controls[i])
                compare(item(controls[i]).opacity, 0.5)
            }
        }

        function test_thePlayersColumn() {
            var column = item("recordColumn")
            compare(item("columnTitle", column).text, "Stereo Record/Playback")
            verify(column.x >= root.page.width / 2)
            root.local.setSongs([{ name: "Soundcheck", channels: 2, invalid: false, duration: "02:10" },
                                 { name: "Line check", channels: 2, invalid: false, duration: "00:45" },
                                 { name: "Broken", channels: 2, invalid: true }])
            root.local.trackName = "Soundcheck"
            root.local.currentTrackIndex = 0
            root.local.position = 70
            root.local.maxPosition = 130
            root.local.positionAsString = "01:10"
            root.local.timeRemainingAsString = "01:00"
            root.local.report("playing")
            root.local.sampleRate = 48000
            root.local.is24Bit = true
            compare(item("trackName", column).text, "Soundcheck")
            // The local player records nothing here: its record button waits.
            verify(!item("transportRecord", column).enabled)
            waitForRendering(root)
            grabImage(root).save(_screenshotDir + "/qml_recording_wired_page.png")
        }

        function test_nearlyFullWarning() {
            root.local.warnThatRecordingWillStop()
            compare(_genericDialogController.titleText, "Drive Approaching Capacity")
            compare(_genericDialogController.messageText, "The drive is nearly full. Recording will soon stop.")
            tryCompare(genericDialog, "bounce", 1)
            tryCompare(_genericDialogController, "answerable", true)
            mouseClick(findChild(genericDialog, "genericDialogButton0"))
            tryCompare(genericDialog, "visible", false)
        }
    }
}
