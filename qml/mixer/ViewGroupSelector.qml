import QtQuick 2.15
import RootPresenter 1.0
import theme 1.0

// The view groups of the layout: "All" strips, "Auto" (the members of the
// mix shown), one or (multi-select) several groups, and "Assign" for the
// view-group configuration.
SelectorPanel {
    id: selector
    objectName: "viewGroupSelector"

    property bool multiSelect: false

    property var device: null
    readonly property var channelModel: device ? device.channelModel : null
    readonly property var layout: device && device.presenter ? device.presenter.channelLayout : null
    readonly property int groupCount: channelModel ? channelModel.numberOfViewGroups() : 0
    property real anchorY: 0

    title: "VIEW"
    panelWidth: WindowValues.tabletViewMuteSelectorsWidth
    panelHeight: Math.min(height - 20, column.implicitHeight + 50)
    panelY: Math.max(10, Math.min(height - panelHeight - 10, anchorY - panelHeight / 2))

    function finish() {
        if (!multiSelect)
            close()
    }
    function chooseAll() {
        layout.setIsAllViewGroupsMode(true)
        layout.isMembersOnlyMode = false
        finish()
    }
    function chooseAuto() {
        layout.setIsAllViewGroupsMode(true)
        layout.isMembersOnlyMode = !layout.isMembersOnlyMode
        finish()
    }
    function chooseGroup(group) {
        if (multiSelect)
            layout.toggleViewGroupAtIndex(group)
        else
            layout.setSingleSelectedViewGroup(group)
        finish()
    }
    function chooseMultiSelect() {
        multiSelect = !multiSelect
        if (!multiSelect && layout.selectedViewGroupCount() > 1)
            layout.isAllViewGroupsMode = true
    }

    Column {
        id: column
        width: parent.width
        spacing: Theme.spacingSmall
        SelectorCell {
            objectName: "viewSelectorAll"
            width: parent.width
            owner: selector
            text: "All"
            selected: selector.layout !== null && selector.layout.isAllViewGroupsMode && !selector.layout.isMembersOnlyMode
            onChosen: selector.chooseAll()
        }
        SelectorCell {
            objectName: "viewSelectorAuto"
            width: parent.width
            owner: selector
            text: "Auto"
            selected: selector.layout !== null && selector.layout.isMembersOnlyMode
            onChosen: selector.chooseAuto()
        }
        Repeater {
            model: selector.groupCount
            SelectorCell {
                readonly property var group: selector.channelModel.viewGroup(index)
                readonly property string letter: String.fromCharCode(65 + index)
                objectName: "viewSelectorGroup" + letter
                width: column.width
                owner: selector
                text: group && group.explicitUserName !== "" ? group.explicitUserName : letter
                selected: selector.layout !== null && selector.layout.selectedViewGroups.indexOf(index) >= 0
                selectedColor: Theme.viewGroupOn
                onChosen: selector.chooseGroup(index)
            }
        }
        SelectorCell {
            objectName: "viewSelectorAssign"
            width: parent.width
            owner: selector
            visible: !_accessLimits.groupAssign().enabled
            text: "Assign"
            onChosen: {
                _rootPresenter.currentSlideover = RootPresenter.SLIDEOVER_VIEW_GROUP_CONFIG
                selector.close()
            }
        }
        SelectorCell {
            objectName: "viewSelectorMulti"
            width: parent.width
            owner: selector
            text: "Multi Select"
            checkMark: selector.multiSelect
            onChosen: selector.chooseMultiSelect()
        }
    }
}
