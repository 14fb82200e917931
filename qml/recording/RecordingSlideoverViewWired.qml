import QtQuick 2.15
import controls 1.0
import theme 1.0
import "Dialogs.js" as Dialogs

// The stereo page of the local player: recording levels (on mixers with a
// record bus), sample rate, bit depth and the audio import/export menu on
// the left, the player's column on the right.
Item {
    id: page
    objectName: "wiredPage"

    property var device: null
    readonly property var player: _audioInterface
    readonly property bool recording: !!player && player.isRecording === true
    readonly property bool showRecordLevels: !!device && !device.hasRecorderInterfaces
    readonly property var parameters: device ? device.parameterModel : null
    readonly property var levelLeft: showRecordLevels && parameters ? parameters.recordbusFader(0) : null
    readonly property var levelRight: showRecordLevels && parameters ? parameters.recordbusFader(1) : null

    Connections {
        target: page.player
        function onWarnThatRecordingWillStop() {
            Dialogs.inform("Drive Approaching Capacity", "The drive is nearly full. Recording will soon stop.")
        }
    }

    function openImportExport(button) {
        audioImportExportPopover.pointDirection = "Bottom"
        audioImportExportPopover.pointLocation = button.mapToItem(audioImportExportPopover, button.width / 2, 0)
        audioImportExportPopover.shown = true
    }

    component Label: Text {
        textFormat: Text.PlainText
        color: Theme.recordingTitle
        font.pixelSize: Theme.fontMedium
        font.bold: true
    }
    component LevelSlider: Row {
        property alias text: name.text
        property alias parameter: slider.parameter
        property alias sliderName: slider.objectName
        property real maximumWidth: 240
        spacing: Theme.spacingNormal
        Label {
            id: name
            textFormat: Text.PlainText
            width: 16
            height: slider.height
            verticalAlignment: Text.AlignVCenter
        }
        HorizontalParameterSlider {
            id: slider
            width: Math.min(190, parent.maximumWidth - name.width - Theme.spacingNormal)
            height: 30
            fillColor: Theme.recordingSlider
            taper: _tapers.channelStripFaderTaper()
        }
    }

    Column {
        id: settings
        objectName: "wiredSettings"
        x: Theme.recordingColumnGap
        y: Theme.recordingColumnGap
        width: page.width / 2 - 2 * Theme.recordingColumnGap
        spacing: Theme.spacingLarge

        Label { visible: page.showRecordLevels && (page.levelLeft || page.levelRight); text: "Recording Levels" }
        LevelSlider {
            visible: page.showRecordLevels && !!page.levelLeft
            text: "L"
            maximumWidth: settings.width
            sliderName: "recordLevelLeft"
            parameter: page.levelLeft
        }
        LevelSlider {
            visible: page.showRecordLevels && !!page.levelRight
            text: "R"
            maximumWidth: settings.width
            sliderName: "recordLevelRight"
            parameter: page.levelRight
        }

        Label { text: "Sample Rate:"; topPadding: Theme.spacingNormal }
        HorizontalButtonGroup {
            objectName: "sampleRateGroup"
            width: Math.min(240, settings.width)
            buttonNames: ["44.1 kHz", "48 kHz"]
            textScale: 0.75
            selection: page.player && page.player.sampleRate === 48000 ? 1 : 0
            enabled: !page.recording
            onSelectedButtonAtIndex: page.player.setSampleRate(newIndex === 1 ? 48000.0 : 44100.0)
        }
        Label { text: "Bit Depth:"; topPadding: Theme.spacingNormal }
        HorizontalButtonGroup {
            objectName: "wiredBitDepthGroup"
            width: Math.min(240, settings.width)
            buttonNames: ["16 bit", "24 bit"]
            textScale: 0.75
            selection: page.player && page.player.is24Bit === true ? 1 : 0
            enabled: !page.recording
            onSelectedButtonAtIndex: page.player.setIs24Bit(newIndex === 1)
        }
        Item { width: 1; height: Theme.spacingNormal }
        StandardButton {
            id: importExport
            objectName: "audioImportExportButton"
            width: Math.min(240, settings.width)
            text: "Import / Export"
            textScale: 0.75
            selected: audioImportExportPopover.shown
            enabled: !page.recording
            onClicked: page.openImportExport(importExport)
        }
    }

    RecordPlayback {
        x: page.width / 2
        y: Theme.recordingColumnGap
        width: Math.min(500, page.width - x - Theme.recordingColumnGap)
        height: page.height - y
        audioInterface: page.player
        isTidewell: false
    }
}
