import QtQuick 2.15

// The assignments of an input-side channel: "Main" (the main output), then
// one button per subgroup, VCA, mute group and view group the channel can
// be assigned to.
AssignmentColumns {
    id: view
    objectName: "inputRoutingAssigns"

    readonly property var channelModel: _mixers.currentDevice ? _mixers.currentDevice.channelModel : null

    function masters(count, at) {
        var list = []
        for (var i = 0; i < count; ++i)
            list.push(at(i))
        return list
    }

    title: "Assign"
    columns: {
        var ch = channel
        var model = channelModel
        if (!ch || !model)
            return []
        return [
            { title: "Main", masters: ch.lrAssignParameter() ? [model.mainout()] : [] },
            { title: "Sub", masters: masters(ch.numberOfSubGroupAssignParameters(), function (i) { return model.subgroup(i) }) },
            { title: "VCA", masters: masters(ch.numberOfVcaAssignParameters(), function (i) { return model.vca(i) }) },
            { title: "Mute", masters: masters(ch.numberOfMuteGroupAssignParameters(), function (i) { return model.muteGroup(i) }) },
            { title: "View", masters: masters(ch.numberOfViewGroupAssignParameters(), function (i) { return model.viewGroup(i) }) }
        ]
    }
}
