import QtQuick 2.15
import controls 1.0
import theme 1.0

// The mute groups of the phone layout: one button per group, "Mute Group"
// and its number, lit while the group is on.
Rectangle {
    id: view
    objectName: "muteGroupsPhoneView"

    property var device: null
    readonly property int groupCount: device ? device.channelModel.numberOfMuteGroups() : 0
    readonly property int rows: groupCount > 4 ? 3 : 2
    readonly property int columns: Math.max(1, Math.ceil(groupCount / rows))

    color: Theme.panelDark

    Grid {
        id: grid
        anchors.centerIn: parent
        columns: view.columns
        spacing: Theme.spacingLarge
        Repeater {
            model: view.groupCount
            StandardButton {
                readonly property var enable: view.device.parameterModel.mutegroupEnable(index)
                objectName: "phoneMuteGroup" + (index + 1)
                width: (view.width - (view.columns + 1) * Theme.spacingLarge) / view.columns
                height: Math.min(80, (view.height - (view.rows + 1) * Theme.spacingLarge) / view.rows)
                text: "Mute Group " + (index + 1)
                textScale: 0.4
                darkStyle: true
                selected: enable !== null && enable.value === true
                selectedColor: Theme.muteHard
                onClicked: if (enable) enable.value = !enable.value
            }
        }
    }
}
