import QtQuick 2.15
import controls 1.0

// Placeholder of the channel's routing page (pre-amp, assignments, sends
// of an input; assignments of a master) until its views are built.
ChannelDetailView {
    id: page
    objectName: "routingView"

    EmptyState {
        anchors.fill: parent
        icon: "nav_icons/patch"
        title: "Routing"
        message: page.channel ? "The routing of " + page.channel.name + " is set on the mixer for now."
                              : ""
    }
}
