import QtQuick 2.15
import RecordingEnums 1.0
import controls 1.0
import theme 1.0

// The display of one player: the track's name (red while recording), the
// mode buttons, the position and the time left, and the position slider.
Rectangle {
    id: display
    objectName: "trackDisplay"

    property var audioInterface: null
    readonly property var player: audioInterface
    readonly property bool recording: !!player && player.isRecording === true
    readonly property bool timesUnknown: !player || (player.currentTrackIndex < 0 && player.position === 0)

    visible: !!player
    height: Theme.recordingDisplayHeight
    radius: Theme.radiusLarge
    color: Theme.recordingDisplay
    border.width: Theme.hairline
    border.color: Theme.recordingDisplayBorder

    readonly property real inset: Theme.spacingLarge
    readonly property real modeButtonSize: 30

    Text {
        id: name
        objectName: "trackName"
        textFormat: Text.PlainText
        x: display.inset
        y: Theme.spacingNormal
        width: modes.x - x - Theme.spacingNormal
        height: display.modeButtonSize
        verticalAlignment: Text.AlignVCenter
        text: display.player ? display.player.trackName : ""
        color: display.recording ? Theme.recordingNameRecording : _colorScheme.corvaneGreen
        font.pixelSize: Theme.fontTitle
        font.bold: true
        elide: Text.ElideRight
    }

    // Right to left: shuffle (only for players that shuffle), repeat, play one.
    Row {
        id: modes
        anchors.right: parent.right
        anchors.rightMargin: display.inset - Theme.spacingSmall
        y: Theme.spacingNormal
        spacing: Theme.spacingSmall
        layoutDirection: Qt.RightToLeft

        IconButton {
            objectName: "shuffleButton"
            visible: !!display.player && display.player.hasShuffle()
            width: display.modeButtonSize
            height: display.modeButtonSize
            iconPrefix: "playback_mode_icons/playback_indicator_shuffle"
            backgroundTurnsGreen: false
            selected: !!display.player && display.player.shuffle === true
            onClicked: display.player.shuffle = !display.player.shuffle
        }
        IconButton {
            objectName: "repeatButton"
            readonly property int loop: display.player ? display.player.loopState : RecordingEnums.LOCAL_DISK_LOOP_STATE_OFF
            width: display.modeButtonSize
            height: display.modeButtonSize
            iconPrefix: "playback_mode_icons/playback_indicator_repeat"
            backgroundTurnsGreen: false
            selected: loop === RecordingEnums.LOCAL_DISK_LOOP_STATE_ALL
            thirdStateActive: loop === RecordingEnums.LOCAL_DISK_LOOP_STATE_ONE
            thirdStateSource: "qrc:/images/playback_mode_icons/playback_indicator_repeat1_lit.jpg"
            // All, then one, then off, then all again.
            onClicked: display.player.loopState = loop === RecordingEnums.LOCAL_DISK_LOOP_STATE_ALL
                       ? RecordingEnums.LOCAL_DISK_LOOP_STATE_ONE
                       : loop === RecordingEnums.LOCAL_DISK_LOOP_STATE_ONE
                         ? RecordingEnums.LOCAL_DISK_LOOP_STATE_OFF : RecordingEnums.LOCAL_DISK_LOOP_STATE_ALL
        }
        IconButton {
            objectName: "playOneButton"
            width: display.modeButtonSize
            height: display.modeButtonSize
            iconPrefix: "playback_mode_icons/playback_indicator_play1"
            backgroundTurnsGreen: false
            selected: !!display.player && display.player.playOne === true
            onClicked: display.player.playOne = !display.player.playOne
        }
    }

    Text {
        objectName: "positionText"
        textFormat: Text.PlainText
        x: display.inset
        y: slider.y - height - Theme.spacingTiny
        text: display.timesUnknown ? "--:--:--" : display.player.positionAsString
        color: Theme.recordingTime
        font.pixelSize: Theme.recordingTimeFont
    }
    Text {
        objectName: "remainingText"
        textFormat: Text.PlainText
        anchors.right: parent.right
        anchors.rightMargin: display.inset
        y: slider.y - height - Theme.spacingTiny
        text: display.timesUnknown ? "--:--:--"
              : (display.recording ? display.player.remainingBytesString + " / " : "") + display.player.timeRemainingAsString
        color: Theme.recordingTime
        font.pixelSize: Theme.recordingTimeFont
    }

    // The handle stands at position / maxPosition and follows the pointer
    // while pressed; the player is moved on release. Disabled while
    // recording, where the position is the recording's.
    Item {
        id: slider
        objectName: "positionSlider"
        x: display.inset
        width: display.width - 2 * display.inset
        height: 20
        y: display.height - height - Theme.spacingNormal
        enabled: !display.recording

        readonly property real maximum: display.player ? display.player.maxPosition : 0
        readonly property real playerFraction: maximum > 0
            ? Math.max(0, Math.min(1, display.player.position / maximum)) : 0
        property real dragFraction: 0
        readonly property bool dragging: dragArea.pressed
        // Where the handle was let go, until the player reports its new
        // position (or does not within a moment), so it does not jump back.
        property real releasedFraction: -1
        readonly property real fraction: dragging ? dragFraction : (releasedFraction >= 0 ? releasedFraction : playerFraction)
        onPlayerFractionChanged: releasedFraction = -1
        readonly property real travel: width - handle.width

        Rectangle {
            id: groove
            width: parent.width
            height: 6
            radius: height / 2
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.recordingProgressRest
        }
        Rectangle {
            objectName: "positionPlayed"
            width: handle.x + handle.width / 2
            height: groove.height
            radius: groove.radius
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.recordingProgressPlayed
            opacity: slider.enabled ? 1 : 0.5
        }
        Rectangle {
            id: handle
            objectName: "positionHandle"
            width: 16
            height: 16
            radius: width / 2
            anchors.verticalCenter: parent.verticalCenter
            x: slider.travel * slider.fraction
            color: display.recording ? Theme.recordingSliderHandleRecording : Theme.recordingSliderHandle
        }
        Timer {
            id: releaseHold
            interval: 1500
            onTriggered: slider.releasedFraction = -1
        }
        MouseArea {
            id: dragArea
            anchors.fill: parent
            anchors.topMargin: -Theme.spacingSmall
            anchors.bottomMargin: -Theme.spacingSmall
            preventStealing: true
            function fractionAt(x) {
                return slider.travel > 0 ? Math.max(0, Math.min(1, (x - handle.width / 2) / slider.travel)) : 0
            }
            onPressed: slider.dragFraction = fractionAt(mouse.x)
            onPositionChanged: slider.dragFraction = fractionAt(mouse.x)
            onReleased: {
                slider.releasedFraction = slider.dragFraction
                releaseHold.restart()
                display.player.position = Math.round(slider.dragFraction * slider.maximum)
            }
        }
    }
}
