import QtQuick 2.15
import controls 1.0

// Placeholder of the channel's sends page until its views are built.
ChannelDetailView {
    id: page
    objectName: "auxSendsView"

    EmptyState {
        anchors.fill: parent
        icon: "nav_icons/patch"
        title: "Sends"
        message: page.channel ? "The sends of " + page.channel.name + " are set on the mixer for now." : ""
    }
}
