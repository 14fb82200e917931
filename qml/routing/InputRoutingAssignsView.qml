import QtQuick 2.15

// The assignments of an input-side channel: "Main" (the main output), then
// one button per subgroup, VCA, mute group and view group the channel can
// be assigned to.
AssignmentColumns {
    id: view
    objectName: "inputRoutingAssigns"

    title: "Assign"
    columns: {
        var ch = channel
        var model = channelModel
        if (!ch || !model)
            return []
        return [
            { title: "Main", masters: ch.lrAssignParameter() ? [model.mainout()] : [] },
            { title: "Sub", masters: mastersOf(ch.numberOfSubGroupAssignParameters(), function (i) { return model.subgroup(i) }) },
            { title: "VCA", masters: mastersOf(ch.numberOfVcaAssignParameters(), function (i) { return model.vca(i) }) },
            { title: "Mute", masters: mastersOf(ch.numberOfMuteGroupAssignParameters(), function (i) { return model.muteGroup(i) }) },
            { title: "View", masters: mastersOf(ch.numberOfViewGroupAssignParameters(), function (i) { return model.viewGroup(i) }) }
        ]
    }
}
