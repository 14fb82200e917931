import QtQuick 2.15
import RootPresenter 1.0
import controls 1.0
import theme 1.0

// The frame of the mute-group and view-group configuration: a tab per
// group, the selected group's name, and assignment buttons of the channels
// toward it, section by section; "Close" closes the slide-over. The panel
// also closes itself when a limit takes the configuration away while it is
// open (closeLimits: the limits that do).
Item {
    id: panel

    property var device: null
    property var tabNames: []
    property int selection: 0
    property string nameLabel: ""
    property var groupChannel: null
    // [{ title, channels: [Channel, ...] }, ...]
    property var sections: []
    property int slideover: RootPresenter.SLIDEOVER_NONE
    property var closeLimits: []

    readonly property bool isOpen: _rootPresenter.currentSlideover === slideover
    readonly property var channelModel: device ? device.channelModel : null

    // Bumped when a limit changes which channels are shown.
    property int limitRevision: 0
    Connections {
        target: _accessLimits
        function onChannelLimitDidChange() { panel.limitRevision++ }
    }
    // The channels of the list that no access limit hides.
    function unlimited(list) {
        return list.filter(function (ch) { return _channelAccess._isChannelNotLimited(ch) })
    }
    readonly property real unitWidth: 84

    function close() {
        if (isOpen)
            _rootPresenter.currentSlideover = RootPresenter.SLIDEOVER_NONE
    }
    readonly property bool limited: {
        for (var i = 0; i < closeLimits.length; ++i) {
            if (closeLimits[i].enabled)
                return true
        }
        return false
    }
    onLimitedChanged: if (limited) close()

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Item {
        id: header
        x: Theme.spacingLarge
        y: Theme.spacingLarge
        width: parent.width - 2 * x
        height: WindowValues.gHeaderButtonHeight
        HorizontalButtonGroup {
            objectName: "groupTabs"
            anchors.left: parent.left
            anchors.right: closeButton.left
            anchors.rightMargin: Theme.spacingHuge
            height: parent.height
            textScale: 0.6
            buttonNames: panel.tabNames
            selection: panel.selection
            onSelectedButtonAtIndex: panel.selection = newIndex
        }
        StandardButton {
            id: closeButton
            objectName: "groupAssignClose"
            anchors.right: parent.right
            width: 100
            height: parent.height
            text: "Close"
            textScale: 0.6
            onClicked: panel.close()
        }
    }

    Row {
        id: nameRow
        x: Theme.spacingLarge
        anchors.top: header.bottom
        anchors.topMargin: Theme.spacingLarge
        height: 40
        spacing: Theme.spacingNormal
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: panel.nameLabel
            color: Theme.ink
            font.pixelSize: Theme.fontLarge
        }
        NameTextField {
            objectName: "groupNameField"
            anchors.verticalCenter: parent.verticalCenter
            width: 260
            channel: panel.groupChannel
            placeholderText: panel.groupChannel ? panel.groupChannel.defaultName() : ""
        }
    }

    Flickable {
        id: flick
        objectName: "groupAssignFlick"
        x: Theme.spacingLarge
        anchors.top: nameRow.bottom
        anchors.topMargin: Theme.spacingLarge
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.spacingLarge
        width: parent.width - 2 * x
        contentHeight: sectionsColumn.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height

        Column {
            id: sectionsColumn
            width: flick.width
            spacing: Theme.spacingLarge
            Repeater {
                model: panel.sections
                Column {
                    objectName: "groupSection_" + modelData.title
                    width: sectionsColumn.width
                    spacing: Theme.spacingSmall
                    Text {
                        textFormat: Text.PlainText
                        text: modelData.title
                        color: Theme.ink
                        font.pixelSize: Theme.fontMedium
                        font.bold: true
                    }
                    Flow {
                        width: parent.width
                        spacing: Theme.spacingSmall
                        Repeater {
                            model: modelData.channels
                            ChannelAssignmentButton {
                                showsChannel: true
                                unitWidth: panel.unitWidth
                                channel: modelData
                                masterChannel: panel.groupChannel
                            }
                        }
                    }
                }
            }
        }
    }
}
