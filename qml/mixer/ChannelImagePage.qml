import QtQuick 2.15
import controls 1.0

// The picture page of the channel menu: the common picture menu, stepping
// further within this menu.
ImageAssignTableView {
    objectName: "channelImagePage"
    width: channelPopover.popoverWidth
    typeOverride: "CHANNEL"
    channel: channelPopover.channel
    navigationStack: channelPopover
}
