import QtQuick 2.15
import OrvEnums 1.0
import RootPresenter 1.0

// The view-group configuration (the view group selector's "Assign"): a tab
// per view group ("View A", ...), starting at the first view group the
// layout has selected, its name, and the mute-group-assignable inputs, the
// subgroups and the VCAs, each toggling its assignment to the selected
// group.
GroupAssignPanel {
    id: view
    objectName: "viewGroupAssignView"

    readonly property var layout: device && device.presenter ? device.presenter.channelLayout : null
    readonly property int groupCount: channelModel ? channelModel.numberOfViewGroups() : 0

    // Opening starts at the first view group the layout has selected.
    function startAtSelectedGroup() {
        if (!isOpen || !layout)
            return
        var selected = layout.selectedViewGroups
        selection = selected.length > 0 && selected[0] < groupCount ? selected[0] : 0
    }
    onIsOpenChanged: startAtSelectedGroup()
    Component.onCompleted: startAtSelectedGroup()

    slideover: RootPresenter.SLIDEOVER_VIEW_GROUP_CONFIG
    closeLimits: [_accessLimits.viewGroups(), _accessLimits.groupAssign()]
    nameLabel: "View Group Name:"
    tabNames: {
        var names = []
        for (var i = 0; i < groupCount; ++i)
            names.push("View " + String.fromCharCode(65 + i))
        return names
    }
    groupChannel: channelModel && selection < groupCount ? channelModel.viewGroup(selection) : null
    sections: {
        limitRevision
        if (!channelModel)
            return []
        return [
            { title: "Inputs", channels: unlimited(channelModel.getMuteGroupAssignableInputs()) },
            { title: "Subgroups", channels: unlimited(channelModel.channelsFromType(OrvEnums.ORVCHANNEL_SUBGROUP)) },
            { title: "VCAs", channels: unlimited(channelModel.channelsFromType(OrvEnums.ORVCHANNEL_VCA)) }
        ]
    }
}
