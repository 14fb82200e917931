import QtQuick 2.15
import QtQuick.Controls 2.15
import GenericDialogController 1.0
import SongListModel 1.0
import theme 1.0

// A player's song list, the current song highlighted; a press selects a
// song. While tracksEditable each row has a red circle that slides the row
// open on "Delete" and "Rename" (one row open at a time).
Rectangle {
    id: table
    objectName: "songTable"

    property var audioInterface: null
    property bool tracksEditable: false
    readonly property var player: audioInterface
    readonly property int currentIndex: player ? player.currentTrackIndex : -1
    // The row whose menu is open, -1 for none.
    property int openRow: -1

    color: Theme.recordingBackground
    radius: Theme.radiusSmall
    clip: true
    opacity: enabled ? 1 : 0.5

    onTracksEditableChanged: openRow = -1
    onEnabledChanged: openRow = -1

    SongListModel {
        id: songs
        songs: table.player ? table.player.songs : ""
        onNamesChanged: table.openRow = -1
    }

    function askDelete(row, name) {
        openRow = -1
        genericDialog.ask("Delete Track", "Are you sure you want to delete '" + name + "'?", [
            { text: "Delete", action: function () { table.player.deleteTrackAtIndex(row) } },
            { text: "Cancel", role: GenericDialogController.CancelRole }
        ])
    }
    function askRename(row, name) {
        openRow = -1
        genericDialog.ask("Rename Track", "Are you sure you want to rename '" + name + "'?", [
            { text: "Rename", action: function (text) {
                // An empty name would leave a file named only by its suffix.
                if (text.trim().length > 0)
                    table.player.renameTrackAtIndex(row, text)
            } },
            { text: "Cancel", role: GenericDialogController.CancelRole }
        ], name)
    }

    Text {
        objectName: "noSongs"
        anchors.centerIn: parent
        visible: songs.count === 0
        text: "No songs"
        color: Theme.recordingSongDetail
        font.pixelSize: Theme.fontMedium
    }

    ListView {
        id: list
        objectName: "songList"
        anchors.fill: parent
        model: songs
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        delegate: Item {
            id: row
            objectName: "songRow_" + index
            readonly property bool isCurrent: index === table.currentIndex
            readonly property bool isOpen: index === table.openRow
            readonly property real actionsWidth: actions.width
            width: list.width
            height: Theme.recordingRowHeight
            clip: true

            // Under the row: its two actions, uncovered as it slides open.
            Row {
                id: actions
                // Only while the row is open or moving: the face above may
                // be see-through while the list is disabled.
                visible: row.isOpen || face.x < 0
                anchors.right: parent.right
                height: parent.height
                Rectangle {
                    objectName: "songDelete"
                    width: 84
                    height: parent.height
                    color: Theme.recordingRowDelete
                    Text {
                        anchors.centerIn: parent
                        text: "Delete"
                        color: Theme.recordingRowActionText
                        font.pixelSize: Theme.fontMedium
                        font.bold: true
                    }
                    MouseArea {
                        anchors.fill: parent
                        enabled: row.isOpen
                        onClicked: table.askDelete(index, model.name)
                    }
                }
                Rectangle {
                    objectName: "songRename"
                    width: 84
                    height: parent.height
                    color: Theme.recordingRowRename
                    Text {
                        anchors.centerIn: parent
                        text: "Rename"
                        color: Theme.recordingRowActionText
                        font.pixelSize: Theme.fontMedium
                        font.bold: true
                    }
                    MouseArea {
                        anchors.fill: parent
                        enabled: row.isOpen
                        onClicked: table.askRename(index, model.name)
                    }
                }
            }

            Rectangle {
                id: face
                objectName: "songRowFace"
                width: parent.width
                height: parent.height
                x: row.isOpen ? -actions.width : 0
                Behavior on x {
                    enabled: Theme.animationsEnabled
                    NumberAnimation { duration: Theme.durationRowReveal; easing.type: Easing.OutQuad }
                }
                color: row.isCurrent ? Theme.recordingListSelected : Theme.recordingListText

                // A press selects the song, unless the list is being edited.
                MouseArea {
                    anchors.fill: parent
                    enabled: !table.tracksEditable
                    onClicked: table.player.setCurrentTrack(model.name)
                }

                Rectangle {
                    id: editCircle
                    objectName: "songEditButton"
                    visible: table.tracksEditable
                    x: Theme.spacingNormal
                    anchors.verticalCenter: parent.verticalCenter
                    width: 22
                    height: 22
                    radius: width / 2
                    color: Theme.recordingRowEdit
                    Rectangle {
                        anchors.centerIn: parent
                        width: parent.width - 10
                        height: 3
                        radius: 1
                        color: Theme.recordingRowActionText
                    }
                    MouseArea {
                        anchors.fill: parent
                        anchors.margins: -Theme.spacingSmall
                        onClicked: table.openRow = row.isOpen ? -1 : index
                    }
                }

                Text {
                    objectName: "songName"
                    textFormat: Text.PlainText
                    x: table.tracksEditable ? editCircle.x + editCircle.width + Theme.spacingNormal : Theme.spacingLarge
                    width: details.x - x - Theme.spacingNormal
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    text: model.name
                    color: model.invalid ? Theme.recordingSongInvalid : Theme.recordingSongName
                    font.pixelSize: Theme.fontMedium
                    elide: Text.ElideRight
                }
                // The right fifth: channels above the duration.
                Column {
                    id: details
                    x: parent.width * 4 / 5
                    width: parent.width / 5 - Theme.spacingNormal
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        objectName: "songChannels"
                        textFormat: Text.PlainText
                        width: parent.width
                        horizontalAlignment: Text.AlignRight
                        text: model.channelsText
                        color: Theme.recordingSongDetail
                        font.pixelSize: Theme.fontSmall
                    }
                    Text {
                        objectName: "songDuration"
                        textFormat: Text.PlainText
                        width: parent.width
                        horizontalAlignment: Text.AlignRight
                        text: model.duration
                        color: Theme.recordingSongDetail
                        font.pixelSize: Theme.fontSmall
                    }
                }
                Rectangle {
                    width: parent.width
                    height: Theme.hairline
                    anchors.bottom: parent.bottom
                    color: Theme.recordingRowDivider
                }
            }
        }
    }

    // While a row is open, a press anywhere on the list but on its actions
    // closes it and does nothing else.
    MouseArea {
        objectName: "songTableCloser"
        anchors.fill: parent
        z: 2
        enabled: table.openRow >= 0
        onPressed: {
            var open = list.itemAtIndex(table.openRow)
            if (open) {
                var p = mapToItem(open, mouse.x, mouse.y)
                if (p.y >= 0 && p.y < open.height && p.x >= open.width - open.actionsWidth) {
                    mouse.accepted = false
                    return
                }
            }
            table.openRow = -1
        }
    }
}
