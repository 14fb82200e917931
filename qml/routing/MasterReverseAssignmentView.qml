import QtQuick 2.15
import OrvEnums 1.0
import theme 1.0

// "Channel Assignment": the channels that can be assigned to this master
// (the main output, a subgroup or a VCA), section by section, each an
// assignment button toward the master (a linked pair as one double-width
// button). Channels an access limit hides are left out.
Rectangle {
    id: view
    objectName: "masterReverseAssignments"

    property var device: null
    property var masterChannel: null

    readonly property var channelModel: device ? device.channelModel : null
    readonly property real unitWidth: 76

    // Bumped when a limit changes which channels are shown.
    property int revision: 0
    Connections {
        target: _accessLimits
        function onChannelLimitDidChange() { view.revision++ }
    }

    function section(title, kind) {
        var master = masterChannel
        var channels = channelModel.channelsFromType(kind).filter(function (ch) {
            return ch.assignParameterForMasterChannel(master) !== null && _channelAccess._isChannelNotLimited(ch)
        })
        return { title: title, channels: channels }
    }
    readonly property var sections: {
        revision
        var m = masterChannel
        if (!m || !channelModel)
            return []
        var list = []
        if (m.isMainout()) {
            list = [section("Inputs", OrvEnums.ORVCHANNEL_INPUT), section("Returns", OrvEnums.ORVCHANNEL_IPADIN),
                    section("FX Returns", OrvEnums.ORVCHANNEL_FXRETURN), section("Subgroups", OrvEnums.ORVCHANNEL_SUBGROUP)]
        } else if (m.isSubgroup()) {
            list = [section("Inputs", OrvEnums.ORVCHANNEL_INPUT), section("Returns", OrvEnums.ORVCHANNEL_IPADIN),
                    section("FX Returns", OrvEnums.ORVCHANNEL_FXRETURN)]
        } else if (m.isVca()) {
            list = [section("Inputs", OrvEnums.ORVCHANNEL_INPUT), section("Main", OrvEnums.ORVCHANNEL_MAINOUT),
                    section("Auxes", OrvEnums.ORVCHANNEL_AUX), section("Returns", OrvEnums.ORVCHANNEL_IPADIN),
                    section("FX Returns", OrvEnums.ORVCHANNEL_FXRETURN), section("Subgroups", OrvEnums.ORVCHANNEL_SUBGROUP),
                    section("Matrices", OrvEnums.ORVCHANNEL_MATRIX)]
        }
        return list.filter(function (s) { return s.channels.length > 0 })
    }
    readonly property bool hasSections: sections.length > 0

    color: Theme.routingPanel
    radius: Theme.radiusNormal
    border.color: Theme.routingPanelBorder

    Text {
        id: heading
        x: Theme.spacingNormal
        y: Theme.spacingNormal
        height: Theme.fontLarge + Theme.spacingSmall
        text: "Channel Assignment"
        color: Theme.routingTitle
        font.pixelSize: Theme.fontMedium
        font.bold: true
    }

    Flickable {
        id: flick
        objectName: "reverseAssignFlick"
        x: Theme.spacingNormal
        anchors.top: heading.bottom
        anchors.topMargin: Theme.spacingNormal
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.spacingNormal
        width: parent.width - 2 * x
        contentHeight: sectionsColumn.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height

        Column {
            id: sectionsColumn
            width: flick.width
            spacing: Theme.spacingNormal
            Repeater {
                model: view.sections
                Column {
                    objectName: "reverseSection_" + modelData.title
                    width: sectionsColumn.width
                    spacing: Theme.spacingSmall
                    Text {
                        textFormat: Text.PlainText
                        text: modelData.title
                        color: Theme.routingLabel
                        font.pixelSize: Theme.fontNormal
                        font.bold: true
                    }
                    Flow {
                        width: parent.width
                        spacing: Theme.spacingSmall
                        Repeater {
                            model: modelData.channels
                            ChannelAssignmentButton {
                                showsChannel: true
                                unitWidth: view.unitWidth
                                channel: modelData
                                masterChannel: view.masterChannel
                            }
                        }
                    }
                }
            }
        }
    }
}
