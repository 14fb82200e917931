import QtQuick 2.15
import theme 1.0

// Columns of assignment buttons under their titles, one column per entry of
// columns ({ title, masters }), each button toggling the channel's
// assignment toward one master. Columns without masters are left out; in
// portrait three columns stand in a row.
Rectangle {
    id: panel

    property var device: null
    property var channel: null
    // [{ title: "Sub", masters: [Channel, ...] }, ...]
    property var columns: []
    property int columnsPerRow: WindowValues.isPortrait ? 3 : 5
    property string title: ""

    readonly property var shownColumns: columns.filter(function (c) { return c.masters.length > 0 })
    readonly property var channelModel: device ? device.channelModel : null

    // The masters at(0) to at(count - 1).
    function mastersOf(count, at) {
        var list = []
        for (var i = 0; i < count; ++i)
            list.push(at(i))
        return list
    }
    readonly property real columnWidth: 76

    color: Theme.routingPanel
    radius: Theme.radiusNormal
    border.color: Theme.routingPanelBorder
    implicitWidth: grid.implicitWidth + 2 * Theme.spacingNormal
    implicitHeight: heading.height + grid.implicitHeight + 3 * Theme.spacingNormal

    Text {
        id: heading
        textFormat: Text.PlainText
        x: Theme.spacingNormal
        y: Theme.spacingNormal
        height: Theme.fontLarge + Theme.spacingSmall
        text: panel.title
        color: Theme.routingTitle
        font.pixelSize: Theme.fontMedium
        font.bold: true
    }

    Grid {
        id: grid
        x: Theme.spacingNormal
        anchors.top: heading.bottom
        anchors.topMargin: Theme.spacingNormal
        columns: Math.max(1, Math.min(panel.columnsPerRow, panel.shownColumns.length))
        columnSpacing: Theme.spacingNormal
        rowSpacing: Theme.spacingLarge

        Repeater {
            model: panel.shownColumns
            Column {
                objectName: "assignColumn_" + modelData.title
                spacing: Theme.spacingSmall
                Text {
                    textFormat: Text.PlainText
                    width: panel.columnWidth
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData.title
                    color: Theme.routingLabel
                    font.pixelSize: Theme.fontNormal
                    font.bold: true
                }
                Repeater {
                    model: modelData.masters
                    ChannelAssignmentButton {
                        unitWidth: panel.columnWidth
                        channel: panel.channel
                        masterChannel: modelData
                    }
                }
            }
        }
    }
}
