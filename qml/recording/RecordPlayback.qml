import QtQuick 2.15
import QtQuick.Controls 2.15
import controls 1.0
import theme 1.0

// The recorder's column: its display, its transport with the record button
// (usable while the music player is not playing), the next recording's
// name, and with the recording module its track count and bit depth, and
// the song list (editable on the local player).
Item {
    id: column
    objectName: "recordColumn"

    property var musicInterface: null
    property var recordInterface: null
    property var audioInterface: recordInterface
    property bool isTidewell: false

    readonly property var player: audioInterface
    readonly property bool recording: !!player && player.isRecording === true
    // The drive's state text, at once when the recorder announces it.
    property int transportTick: 0
    Connections {
        target: column.recordInterface
        function onTransportStateChanged() { column.transportTick++ }
    }
    // Track count and bit depth are set while the drive is ready and idle.
    readonly property bool setupEnabled: {
        transportTick
        return !!player && !recording && player.transportState === "Ready"
    }
    property bool editing: false

    Text {
        id: title
        objectName: "columnTitle"
        textFormat: Text.PlainText
        width: parent.width
        text: column.isTidewell ? "Multichannel Record/Playback" : "Stereo Record/Playback"
        color: Theme.recordingTitle
        font.pixelSize: Theme.fontLarge
        font.bold: true
        elide: Text.ElideRight
    }
    RecordingTrackDisplay {
        id: display
        anchors.top: title.bottom
        anchors.topMargin: Theme.spacingNormal
        width: parent.width
        audioInterface: column.player
    }
    RecordingControlButtons {
        id: transport
        anchors.top: display.bottom
        anchors.topMargin: Theme.spacingNormal
        width: parent.width
        audioInterface: column.player
        recordInterface: column.recordInterface
        isTidewell: column.isTidewell
        canRecord: true
        songName: nameField.text.length > 0 ? nameField.text : "Song"
        enabled: !(column.musicInterface && column.musicInterface.isPlaying === true)
    }

    // The next recording: its name, and on the module its tracks and depth.
    readonly property real setupWidth: column.isTidewell ? trackCount.width + bitDepth.width + 2 * Theme.spacingNormal
                                                         : editButton.width + Theme.spacingNormal
    Row {
        id: labels
        anchors.top: transport.bottom
        anchors.topMargin: Theme.spacingLarge
        spacing: Theme.spacingNormal
        component Label: Text {
            textFormat: Text.PlainText
            color: Theme.recordingTitle
            font.pixelSize: Theme.fontNormal
            font.bold: true
        }
        Label { width: nameField.width; text: "New Recording" }
        Label { visible: column.isTidewell; width: trackCount.width; text: "Tracks" }
        Label { visible: column.isTidewell; width: bitDepth.width; text: "Bit Depth" }
    }
    Row {
        id: controls
        anchors.top: labels.bottom
        anchors.topMargin: Theme.spacingSmall
        spacing: Theme.spacingNormal

        MouseAwareTextField {
            id: nameField
            objectName: "songNameField"
            width: column.width - column.setupWidth
            height: WindowValues.gButtonHeight
            font.pixelSize: Theme.fontMedium
            placeholderText: "Song Filename..."
            validator: RegularExpressionValidator { regularExpression: /[\w ]+/ }
            inputMethodHints: Qt.ImhNoPredictiveText
            enabled: !column.recording
            onActiveFocusChanged: if (activeFocus) selectAll()
            onVisibleChanged: if (!visible) focus = false
        }
        ComboBox {
            id: trackCount
            objectName: "trackCountBox"
            visible: column.isTidewell
            width: 72
            height: WindowValues.gButtonHeight
            model: 32
            displayText: currentIndex + 1
            enabled: column.setupEnabled
            font.pixelSize: Theme.fontMedium
            // As the standard buttons beside it.
            background: Rectangle {
                radius: WindowValues.gButtonHeight * Theme.buttonCornerFraction
                border.width: Theme.borderNormal
                border.color: Theme.black
                color: trackCount.pressed ? Theme.buttonPressed : Theme.buttonFace
                opacity: trackCount.enabled ? 1 : 0.5
            }
            contentItem: Text {
                textFormat: Text.PlainText
                leftPadding: Theme.spacingLarge
                text: trackCount.displayText
                font: trackCount.font
                color: Theme.buttonText
                opacity: trackCount.enabled ? 1 : 0.5
                verticalAlignment: Text.AlignVCenter
            }
            indicator: Image {
                x: trackCount.width - width - Theme.spacingNormal
                anchors.verticalCenter: parent.verticalCenter
                width: WindowValues.gButtonHeight / 2
                height: width
                rotation: 90
                source: "qrc:/images/disclosure_arrow.png"
                sourceSize: Qt.size(48, 48)
                opacity: trackCount.enabled ? 1 : 0.5
            }
            delegate: ItemDelegate {
                width: trackCount.width
                text: index + 1
                highlighted: trackCount.highlightedIndex === index
            }
            readonly property int playerEntry: column.player && column.player.channels !== undefined
                                               ? column.player.channels - 1 : 31
            currentIndex: playerEntry
            // The box shows what the player reports, not only what was picked.
            onActivated: {
                column.player.setChannels(index + 1)
                currentIndex = Qt.binding(function () { return trackCount.playerEntry })
            }
        }
        HorizontalButtonGroup {
            id: bitDepth
            objectName: "bitDepthGroup"
            visible: column.isTidewell
            width: 96
            buttonNames: ["16", "24"]
            textScale: 0.75
            selection: column.player && column.player.is24Bit === true ? 1 : 0
            enabled: column.setupEnabled
            onSelectedButtonAtIndex: column.player.setIs24Bit(newIndex === 1)
        }
        StandardButton {
            id: editButton
            objectName: "editSongsButton"
            visible: !column.isTidewell
            width: 80
            textScale: 0.75
            text: selected ? "Done" : "Edit"
            selected: column.editing
            onClicked: column.editing = !column.editing
            onVisibleChanged: if (!visible) column.editing = false
        }
    }

    RecordingTracksTableView {
        anchors.top: controls.bottom
        anchors.topMargin: Theme.spacingNormal
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.recordingListEndGap
        width: parent.width
        audioInterface: column.player
        tracksEditable: column.editing
        enabled: !column.recording
    }
}
