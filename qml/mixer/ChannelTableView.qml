import QtQuick 2.15
import Preset 1.0
import RootPresenter 1.0
import controls 1.0
import theme 1.0

// The first page of the channel menu.
Column {
    id: page
    objectName: "channelTableView"

    readonly property var popover: channelPopover
    readonly property var channel: popover.channel
    readonly property var device: popover.device
    readonly property var presenter: device ? device.presenter : null
    readonly property var layout: presenter ? presenter.channelLayout : null
    readonly property var pictureChannel: popover.pictureChannel
    readonly property bool isInput: channel !== null && channel.isInputChannel()
    readonly property bool isMaster: channel !== null && channel.isMasterChannel()
    readonly property real rowHeight: 40 * _pointY

    width: popover.popoverWidth
    // Rows come and go with the channel: the menu keeps its height to them.
    onHeightChanged: if (popover.currentDepth === 0) popover.contentHeight = height

    // A name typed into the field goes to the mixer, and the readout shows
    // it. Closing the menu with nothing typed sends nothing and leaves the
    // readout on the control it shows (after "Unlink", that control's value).
    function commitName() { nameField.giveTyped() }
    function closeMenu() { popover.close() }

    Connections {
        target: page.popover
        function onShownChanged() { if (!page.popover.shown) page.commitName() }
    }

    // ---- Name ----
    Item {
        width: parent.width
        height: page.rowHeight + 8
        Row {
            anchors.fill: parent
            anchors.leftMargin: Theme.spacingLarge
            anchors.rightMargin: Theme.spacingNormal
            spacing: Theme.spacingSmall
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Name:"
                font.pixelSize: Theme.fontLarge
                color: Theme.ink
            }
            NameTextField {
                id: nameField
                objectName: "channelNameField"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - x - (stepButtons.visible ? stepButtons.width + parent.spacing : 0)
                height: page.rowHeight - 6
                channel: page.pictureChannel
                onNameGiven: {
                    if (page.device && page.device.readoutViewModel)
                        page.device.readoutViewModel.showNameOf(page.pictureChannel)
                }
            }
            Row {
                id: stepButtons
                anchors.verticalCenter: parent.verticalCenter
                spacing: Theme.spacingTiny
                visible: page.layout !== null && (page.layout.isMastersMode || page.presenter.masterChannel !== page.channel)
                StandardButton {
                    objectName: "channelPrevious"
                    width: 30
                    height: page.rowHeight - 6
                    text: "<"
                    enabled: page.popover.neighbour(-1) !== page.channel
                    onClicked: { page.commitName(); page.popover.step(-1) }
                }
                StandardButton {
                    objectName: "channelNext"
                    width: 30
                    height: page.rowHeight - 6
                    text: ">"
                    enabled: page.popover.neighbour(1) !== page.channel
                    onClicked: { page.commitName(); page.popover.step(1) }
                }
            }
        }
    }

    PopoverTableViewCell {
        objectName: "defaultNameCell"
        height: page.rowHeight
        text: "Default Name"
        onClicked: {
            if (page.pictureChannel && page.pictureChannel.giveName("")) {
                nameField.showMixerName()
                if (page.device.readoutViewModel)
                    page.device.readoutViewModel.showNameOf(page.pictureChannel)
            }
            page.closeMenu()
        }
    }
    PopoverTableViewCell {
        objectName: "imageCell"
        readonly property bool locked: page.device !== null && page.device.isShowLocked
        height: page.rowHeight
        text: locked ? "Show Loading..." : "Image"
        textColor: locked ? Theme.inkMuted : Theme.ink
        hasDisclosure: !locked
        onClicked: if (!locked) page.popover.push("qrc:/qml/mixer/ChannelImagePage.qml")
    }
    PopoverTableViewCell {
        objectName: "colorCell"
        height: page.rowHeight
        text: "Color"
        hasDisclosure: true
        onClicked: page.popover.push("qrc:/qml/mixer/ChannelColorPicker.qml")
    }
    PopoverTableViewCell {
        objectName: "quickAssignCell"
        visible: !WindowValues.showPhoneUI
        height: page.rowHeight
        text: "QuickAssign"
        onClicked: {
            if (WindowValues.isDesktop)
                _rootPresenter.quickAssignVisible = true
            else
                _rootPresenter.currentSlideover = RootPresenter.SLIDEOVER_QUICKASSIGN
            page.closeMenu()
        }
    }
    PopoverTableViewCell {
        id: linkCell
        objectName: "linkCell"
        visible: page.channel !== null && page.channel.isLinkable()
        height: page.rowHeight
        text: !visible ? "" : page.channel.isLinked ? "Unlink " + page.channel.linkedDefaultName()
                                                    : "Link " + page.channel.defaultName() + " over " + page.channel.linkChannel().defaultName()
        onClicked: {
            linkerAlert.showForChannel(page.channel, text + "?")
            page.closeMenu()
        }
    }
    PopoverTableViewCell {
        objectName: "presetsCell"
        visible: !WindowValues.showPhoneUI && !_accessLimits.presets().enabled
        height: page.rowHeight
        text: "Presets"
        hasDisclosure: true
        onClicked: {
            presetPopover.type = page.isMaster && !page.isInput ? Preset.PresetTypeOutputChannel : Preset.PresetTypeInputChannel
            presetPopover.channel = page.channel
            presetPopover.delegateToChannelPopover = true
            page.popover.push("qrc:/qml/presets/PresetsTableView.qml")
        }
    }

    // ---- Copy and paste of the channel ----
    Item {
        visible: !WindowValues.showPhoneUI && page.channel !== null && !page.channel.isVca()
        width: parent.width
        height: page.rowHeight + 12
        readonly property bool clipboardFits: !_channelClipboard.isEmpty
            && (page.isInput ? !_channelClipboard.isClipboardDataForMasterChannel()
                             : _channelClipboard.isClipboardDataForMasterChannel())
        Rectangle { width: parent.width; height: Theme.hairline; color: Theme.separatorLight }
        Row {
            anchors.centerIn: parent
            spacing: Theme.spacingNormal
            StandardButton {
                objectName: "copyChannelButton"
                width: 80
                height: page.rowHeight - 4
                text: "Copy"
                textScale: 0.5
                onClicked: { _channelClipboard.copyFromChannel(page.channel); page.closeMenu() }
            }
            StandardButton {
                objectName: "pasteProcessingButton"
                width: 90
                height: page.rowHeight - 4
                text: page.isInput ? "Paste\nProcessing" : "Paste"
                textScale: page.isInput ? 0.42 : 0.6
                enabled: parent.parent.clipboardFits
                onClicked: { _channelClipboard.pasteProcessingIntoChannel(page.channel); page.closeMenu() }
            }
            StandardButton {
                objectName: "pasteAllButton"
                visible: page.isInput
                width: 80
                height: page.rowHeight - 4
                text: "Paste\nAll"
                textScale: 0.42
                enabled: parent.parent.clipboardFits
                onClicked: { _channelClipboard.pasteAllIntoChannel(page.channel); page.closeMenu() }
            }
        }
    }
    // ---- Copy and paste of a master's mix ----
    Item {
        visible: !WindowValues.showPhoneUI && page.isMaster && !page.channel.isSubgroup()
        width: parent.width
        height: page.rowHeight + 12
        Rectangle { width: parent.width; height: Theme.hairline; color: Theme.separatorLight }
        Row {
            anchors.centerIn: parent
            spacing: Theme.spacingNormal
            StandardButton {
                objectName: "copyMixButton"
                width: 110
                height: page.rowHeight - 4
                text: "Copy Mix"
                textScale: 0.5
                onClicked: { _mixClipboard.copyMixFromChannel(page.channel); page.closeMenu() }
            }
            StandardButton {
                objectName: "pasteMixButton"
                width: 110
                height: page.rowHeight - 4
                text: "Paste Mix"
                textScale: 0.5
                enabled: !_mixClipboard.isEmpty
                onClicked: { _mixClipboard.pasteMixIntoChannel(page.channel); page.closeMenu() }
            }
        }
    }
}
