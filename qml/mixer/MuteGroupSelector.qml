import QtQuick 2.15
import RootPresenter 1.0
import theme 1.0

// The mute groups: "None" switches all off, a group switches on or off
// (outside multi-select switching one on first switches the others off),
// "Assign" opens the mute-group configuration and "Multi Select" lets
// several be switched in a row with the selector staying open.
SelectorPanel {
    id: selector
    objectName: "muteGroupSelector"

    property bool multiSelect: false
    property bool stayOpen: false

    property var device: null
    readonly property var channelModel: device ? device.channelModel : null
    readonly property var parameterModel: device ? device.parameterModel : null
    readonly property int groupCount: channelModel ? channelModel.numberOfMuteGroups() : 0

    title: "MUTE"
    panelWidth: WindowValues.tabletViewMuteSelectorsWidth
    panelHeight: Math.min(height - 20, column.implicitHeight + 50)
    panelY: Math.max(10, Math.min(height - panelHeight - 10, anchorY - panelHeight / 2))
    property real anchorY: 0

    function enableOf(group) { return parameterModel ? parameterModel.mutegroupEnable(group) : null }
    function anyOn() {
        for (var g = 0; g < groupCount; ++g) {
            var e = enableOf(g)
            if (e && e.value === true)
                return true
        }
        return false
    }
    function finish() {
        if (!multiSelect && !stayOpen)
            close()
    }
    function chooseNone() {
        for (var g = 0; g < groupCount; ++g) {
            var e = enableOf(g)
            if (e && e.value === true)
                e.value = false
        }
        finish()
    }
    function chooseGroup(group) {
        var enable = enableOf(group)
        if (!enable)
            return
        var on = enable.value !== true
        if (on && !multiSelect) {
            for (var g = 0; g < groupCount; ++g) {
                var other = enableOf(g)
                if (g !== group && other && other.value === true)
                    other.value = false
            }
        }
        enable.value = on
        finish()
    }
    function chooseAssign() {
        _rootPresenter.currentSlideover = RootPresenter.SLIDEOVER_MUTE_GROUP_CONFIG
        close()
    }
    function chooseMultiSelect() {
        multiSelect = !multiSelect
        if (!multiSelect && !anyOn())
            close()
    }

    Column {
        id: column
        width: parent.width
        spacing: Theme.spacingSmall
        SelectorCell {
            objectName: "muteSelectorNone"
            width: parent.width
            owner: selector
            text: "None"
            onChosen: selector.chooseNone()
        }
        Repeater {
            model: selector.groupCount
            SelectorCell {
                readonly property var enable: selector.enableOf(index)
                readonly property var group: selector.channelModel.muteGroup(index)
                objectName: "muteSelectorGroup" + (index + 1)
                width: column.width
                owner: selector
                text: group && group.explicitUserName !== "" ? group.explicitUserName : String(index + 1)
                selected: enable !== null && enable.value === true
                selectedColor: Theme.selectionMuteOn
                onChosen: selector.chooseGroup(index)
            }
        }
        SelectorCell {
            objectName: "muteSelectorAssign"
            width: parent.width
            owner: selector
            visible: !_accessLimits.groupAssign().enabled
            text: "Assign"
            onChosen: selector.chooseAssign()
        }
        SelectorCell {
            objectName: "muteSelectorMulti"
            width: parent.width
            owner: selector
            text: "Multi Select"
            checkMark: selector.multiSelect
            onChosen: selector.chooseMultiSelect()
        }
    }
}
