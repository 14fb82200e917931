import QtQuick 2.15
import theme 1.0

// Every strip of the mixer at once, in four rows of compact strips: the
// main output and the send masters; matrices, subgroups and VCAs; the first
// half of the inputs with the returns; the second half with the effects
// returns. The mute-group buttons join the second row (first-generation
// models) or the third.
Rectangle {
    id: view
    objectName: "overviewView"

    property var device: null
    readonly property var channelModel: device ? device.channelModel : null
    // The layout is the mixer model's.
    readonly property int columns: device ? device.overviewColumns : 20
    readonly property bool muteGroupsInRowTwo: !!device && device.muteGroupsInRowTwo
    readonly property bool leadingSpacer: !!device && device.overviewLeadingSpacer
    readonly property bool showsMuteGroups: !_accessLimits.muteGroups().enabled
    readonly property real cellWidth: width / columns
    readonly property real rowHeight: height / 4

    color: Theme.panelDarker

    // Each row: a list of { channel, master, mixButton } or { spacer } or
    // { muteGroups }.
    function channelsOf(kind) {
        var list = []
        var n = channelModel ? channelModel.numberOfChannelsForType(kind) : 0
        for (var i = 0; i < n; ++i)
            list.push(channelModel.getChannel(kind, i))
        return list
    }
    function entries(channels, master, mixButton) {
        return channels.filter(function (c) { return c.isIpadIn() || !(c.isLinked && c.isRightChannel()) })
                       .map(function (c) { return { channel: c, master: master, mixButton: mixButton } })
    }
    readonly property var rows: {
        if (!channelModel)
            return [[], [], [], []]
        var r1 = [], r2 = [], r3 = [], r4 = []
        if (leadingSpacer) {
            r1.push({ spacer: true })
            r2.push({ spacer: true })
        }
        r1 = r1.concat(entries([channelModel.mainout()], true, true))
        var sends = []
        for (var s = 0; s < channelModel.numberOfInputRoutingSends(); ++s)
            sends.push(channelModel.inputRoutingSendMaster(s))
        r1 = r1.concat(entries(sends, true, true))
        r2 = r2.concat(entries(channelsOf(8 /* matrix */), true, false))
        r2 = r2.concat(entries(channelsOf(5 /* subgroup */), true, false))
        r2 = r2.concat(entries(channelsOf(7 /* VCA */), true, false))
        var inputs = channelsOf(1 /* input */)
        var half = Math.ceil(inputs.length / 2)
        r3 = r3.concat(entries(inputs.slice(0, half), false, false))
        r3 = r3.concat(entries(channelsOf(2 /* returns */), false, false))
        r4 = r4.concat(entries(inputs.slice(half), false, false))
        r4 = r4.concat(entries(channelsOf(4 /* FX returns */), false, false))
        if (showsMuteGroups && channelModel.numberOfMuteGroups() > 0) {
            if (muteGroupsInRowTwo)
                r2.push({ muteGroups: true })
            else
                r3.push({ muteGroups: true })
        }
        return [r1, r2, r3, r4]
    }
    // Linking a pair changes the rows.
    property int linkGeneration: 0
    Connections {
        target: view.device ? view.device.channelLinker : null
        function onLinkDidChange() { view.linkGeneration++ }
    }

    Column {
        anchors.fill: parent
        Repeater {
            model: 4
            Row {
                readonly property var row: { view.linkGeneration; return view.rows[index] }
                objectName: "overviewRow" + (index + 1)
                height: view.rowHeight
                Repeater {
                    model: parent.row
                    Loader {
                        width: view.cellWidth
                        height: view.rowHeight
                        sourceComponent: modelData.spacer ? spacerComponent
                                         : modelData.muteGroups ? muteGroupsComponent : stripComponent
                        property var entry: modelData
                    }
                }
            }
        }
    }
    Component {
        id: spacerComponent
        Item {}
    }
    Component {
        id: stripComponent
        OverviewChannelStrip {
            device: view.device
            channel: entry.channel
            isMasterStrip: entry.master
            hasMixButton: entry.mixButton
        }
    }
    Component {
        id: muteGroupsComponent
        Column {
            objectName: "overviewMuteGroups"
            spacing: Theme.spacingTiny
            padding: 2
            Repeater {
                model: view.channelModel.numberOfMuteGroups()
                MuteGroupCell {}
            }
        }
    }
    component MuteGroupCell: Rectangle {
        readonly property var enable: view.device.parameterModel.mutegroupEnable(index)
        objectName: "overviewMuteGroup" + (index + 1)
        width: view.cellWidth - 4
        height: Math.min(34, (view.rowHeight - 4) / view.channelModel.numberOfMuteGroups() - 2)
        radius: Theme.radiusSmall
        color: enable !== null && enable.value === true ? Theme.muteHard : Theme.stripButtonFace
        border.width: Theme.hairline
        border.color: Theme.black
        Text {
            textFormat: Text.PlainText
            anchors.fill: parent
            anchors.margins: 1
            text: "Mute Group " + (index + 1)
            color: Theme.stripButtonText
            font.pixelSize: Theme.fontSmall
            fontSizeMode: Text.Fit
            minimumPixelSize: Theme.fontTiny - 2
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        MouseArea {
            anchors.fill: parent
            enabled: !WindowValues.isLowResolutionTablet
            onClicked: if (parent.enable) parent.enable.value = !parent.enable.value
        }
    }
}
