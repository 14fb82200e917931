import QtQuick 2.15
import QtQuick.Controls 2.15
import QuickAssignTileModel 1.0
import RootPresenter 1.0
import controls 1.0
import theme 1.0

// The quick-assign panel (a channel menu's "QuickAssign"): names, icons,
// colours or the show's images as tiles to drag onto the strips below.
// "Close" closes it and turns it back to its first page; it closes itself
// when the "Channel ID" limit takes naming away.
Item {
    id: view
    objectName: "quickAssignView"

    property var device: null
    readonly property var pages: ["Names", "Icons", "Colors", "Show Images"]
    property int page: 0

    // Where a dragged tile travels: the window's content.
    readonly property Item dragLayer: {
        var item = view
        while (item.parent)
            item = item.parent
        return item
    }

    function close() {
        _rootPresenter.currentSlideover = RootPresenter.SLIDEOVER_NONE
        _rootPresenter.quickAssignVisible = false
        page = 0
        grid.contentY = 0
    }
    readonly property bool open: _rootPresenter.currentSlideover === RootPresenter.SLIDEOVER_QUICKASSIGN
                                 || _rootPresenter.quickAssignVisible
    // Escape closes it as it closes a popover.
    readonly property bool shown: open
    function cancel() { close() }
    readonly property bool limited: _accessLimits.channelId().enabled
    onLimitedChanged: if (limited && open) close()

    QuickAssignTileModel {
        id: tiles
        type: view.pages[view.page]
        show: view.device ? view.device.currentShow : null
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
        radius: Theme.radiusLarge
    }

    Item {
        id: header
        x: Theme.spacingLarge
        y: Theme.spacingLarge
        width: parent.width - 2 * x
        height: WindowValues.gHeaderButtonHeight
        HorizontalButtonGroup {
            objectName: "quickAssignPages"
            anchors.left: parent.left
            width: Math.min(520, parent.width - closeButton.width - Theme.spacingHuge)
            height: parent.height
            textScale: 0.6
            buttonNames: view.pages
            selection: view.page
            onSelectedButtonAtIndex: {
                view.page = newIndex
                grid.contentY = 0
            }
        }
        StandardButton {
            id: closeButton
            objectName: "quickAssignClose"
            anchors.right: parent.right
            width: 100
            height: parent.height
            text: "Close"
            textScale: 0.6
            onClicked: view.close()
        }
    }

    Row {
        id: hint
        x: Theme.spacingLarge
        anchors.top: header.bottom
        anchors.topMargin: Theme.spacingNormal
        height: 28
        spacing: Theme.spacingNormal
        Image {
            width: 24
            height: 24
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/images/quickassign_icons/drag_to_strip.png"
            sourceSize: Qt.size(48, 48)
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Drag any item to desired channel below"
            color: Theme.ink
            font.pixelSize: Theme.fontMedium
        }
    }

    // Tiles move with the scroll bar and the wheel only, so a drag always
    // takes the tile.
    GridView {
        id: grid
        objectName: "quickAssignGrid"
        x: Theme.spacingLarge
        anchors.top: hint.bottom
        anchors.topMargin: Theme.spacingNormal
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.spacingLarge
        width: parent.width - 2 * x
        clip: true
        interactive: false
        cellWidth: Theme.quickAssignTileSize + Theme.spacingNormal
        cellHeight: Theme.quickAssignTileSize + Theme.spacingNormal
        model: tiles
        ScrollBar.vertical: ScrollBar {
            objectName: "quickAssignScrollBar"
            policy: grid.contentHeight > grid.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }
        MouseArea {
            anchors.fill: parent
            z: -1
            acceptedButtons: Qt.NoButton
            onWheel: {
                var top = Math.max(0, grid.contentHeight - grid.height)
                grid.contentY = Math.max(0, Math.min(top, grid.contentY - wheel.angleDelta.y / 2))
            }
        }
        delegate: QuickAssignTile {
            objectName: "quickAssignTile_" + index
            quickAssignType: tiles.type
            quickAssignValue: model.value
            label: model.label
            picture: model.picture
            isNone: model.isNone
            dragLayer: view.dragLayer
        }
    }
}
