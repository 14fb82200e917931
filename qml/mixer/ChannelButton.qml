import QtQuick 2.15
import theme 1.0

// A button that stands for a channel: its default name, or its short name
// over its user name when the user named it, a link mark and the partner's
// name for a linked pair; filled with the channel's colour while selected.
SelectorCell {
    id: button
    objectName: "channelButton_" + (channel ? channel.shortName : "")

    property var channel: null

    readonly property var colourIndex: channel ? channel.colorIndexParameter() : null
    readonly property bool named: channel !== null && channel.explicitUserName !== ""
                                  && channel.explicitUserName !== channel.explicitDefaultName

    text: !channel ? "" : channel.isLinked ? channel.shortName + " \u221E"
                                          : named ? channel.explicitShortName : channel.explicitDefaultName
    detail: !channel ? "" : channel.isLinked ? (channel.linkChannel().name !== channel.name ? channel.name + " / " + channel.linkChannel().name : channel.name)
                                             : named ? channel.explicitUserName : ""
    height: detail !== "" ? 42 : 36
    selectedColor: {
        if (colourIndex)
            colourIndex.value
        return channel ? channel.getBackgroundColor() : Theme.selectionCellOn
    }
}
