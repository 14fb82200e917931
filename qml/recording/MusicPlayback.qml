import QtQuick 2.15
import theme 1.0

// The music player's column: its display, its transport (usable only while
// the multitrack recorder neither records nor plays) and its song list.
Item {
    id: column
    objectName: "musicColumn"

    property var playbackInterface: null
    property var recordInterface: null
    property bool isTidewell: false

    Text {
        id: title
        objectName: "columnTitle"
        width: parent.width
        text: "Music Playback"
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
        audioInterface: column.playbackInterface
    }
    RecordingControlButtons {
        id: transport
        anchors.top: display.bottom
        anchors.topMargin: Theme.spacingNormal
        width: parent.width
        audioInterface: column.playbackInterface
        recordInterface: column.recordInterface
        isTidewell: column.isTidewell
        canRecord: false
        enabled: !!column.recordInterface && column.recordInterface.isRecording !== true
                 && column.recordInterface.isPlaying !== true
    }
    RecordingTracksTableView {
        anchors.top: transport.bottom
        anchors.topMargin: Theme.spacingNormal
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.recordingListEndGap
        width: parent.width
        audioInterface: column.playbackInterface
    }
}
