import QtQuick 2.15

// The assignments of a master channel: "Main" (while it has a main-mix
// assignment and is not the right channel of a linked pair), then one
// button per VCA, mute group and view group assignment it has.
AssignmentColumns {
    id: view
    objectName: "masterAssignments"

    title: "Assign"
    columnsPerRow: 4
    columns: {
        var ch = channel
        var model = channelModel
        if (!ch || !model)
            return []
        var main = ch.lrAssignParameter() !== null && !(ch.isLinked && ch.isRightChannel())
        return [
            { title: "Main", masters: main ? [model.mainout()] : [] },
            { title: "VCA", masters: mastersOf(ch.numberOfVcaAssignParameters(), function (i) { return model.vca(i) }) },
            { title: "Mute", masters: mastersOf(ch.numberOfMuteGroupAssignParameters(), function (i) { return model.muteGroup(i) }) },
            { title: "View", masters: mastersOf(ch.numberOfViewGroupAssignParameters(), function (i) { return model.viewGroup(i) }) }
        ]
    }
}
