import QtQuick 2.15
import RootPresenter 1.0

// The mute-group configuration (the mute group selector's "Assign"): a tab
// per mute group, its name, and the mute-group-assignable inputs and
// outputs of the mixer, each toggling its assignment to the selected group.
GroupAssignPanel {
    id: view
    objectName: "muteGroupAssignView"

    readonly property int groupCount: channelModel ? channelModel.numberOfMuteGroups() : 0

    slideover: RootPresenter.SLIDEOVER_MUTE_GROUP_CONFIG
    closeLimits: [_accessLimits.muteGroups(), _accessLimits.groupAssign()]
    nameLabel: "Mute Group Name:"
    tabNames: {
        var names = []
        for (var i = 0; i < groupCount; ++i)
            names.push("Mute " + (i + 1))
        return names
    }
    groupChannel: channelModel && selection < groupCount ? channelModel.muteGroup(selection) : null
    sections: {
        limitRevision
        if (!channelModel)
            return []
        return [
            { title: "Inputs", channels: unlimited(channelModel.getMuteGroupAssignableInputs()) },
            { title: "Outputs", channels: unlimited(channelModel.getMuteGroupAssignableOutputs()) }
        ]
    }
}
