import QtQuick 2.15
import Preset 1.0
import controls 1.0
import theme 1.0

// The first page of the preset menu: store, reset, copy and paste, the
// effect filter, the user presets (with their pages) and the factory
// presets of the popover's type, and import and export.
Column {
    id: page
    objectName: "presetsTableView"

    readonly property int type: presetPopover.type
    readonly property var channel: presetPopover.channel
    readonly property var device: presetPopover.device
    readonly property real cellHeight: 40 * _pointY
    readonly property bool isChannelType: type === Preset.PresetTypeInputChannel || type === Preset.PresetTypeOutputChannel
    readonly property bool isFx: type === Preset.PresetTypeFX
    readonly property var userPresets: _userPresetDatabase.presetListModel(type)
    readonly property var factoryPresets: _factoryPresetDatabase.presetListModel(type)
    // Read when the page is made: the clipboard announces no changes.
    readonly property bool clipboardHolds: !_presetClipboard.presetEmptyForType(type)
    // "Show: Current" hides effect presets of another type than the
    // channel's effect processor runs now.
    property bool showCurrentOnly: false
    readonly property var fxTypeParameter: isFx && channel && device
                                           ? device.parameterModel.fxTypeid(channel.instance) : null
    readonly property int currentFxType: fxTypeParameter ? fxTypeParameter.value : -1

    width: parent ? parent.width : 320

    // The flickable the page scrolls in (its popover's), known as the page
    // is made; none when the page stands alone (then every row is in sight).
    readonly property var scroller: enclosingFlickable(page)
    function enclosingFlickable(item) {
        for (var up = item.parent; up; up = up.parent) {
            if (up.flickableDirection !== undefined)
                return up
        }
        return null
    }
    readonly property real presetRowHeight: 64 * _pointY
    // The user presets' rows (their places in userPresets) the filter
    // leaves, read again as the list or the filter changes.
    property var userRowNumbers: []
    function readUserRows() {
        var rows = []
        for (var row = 0; row < userPresets.count; ++row) {
            if (!hidesPreset(userPresets.presetAt(row)))
                rows.push(row)
        }
        userRowNumbers = rows
    }
    onShowCurrentOnlyChanged: readUserRows()
    onCurrentFxTypeChanged: readUserRows()
    Connections {
        target: page.userPresets
        function onRowsInserted() { page.readUserRows() }
        function onRowsRemoved() { page.readUserRows() }
        function onModelReset() { page.readUserRows() }
    }

    Component.onCompleted: {
        userPresets.reload()
        factoryPresets.reload()
        readUserRows()
    }

    // "Reset Equalizer", "Reset Channel", "Reset FX" ...
    function resetText() {
        var name = _factoryPresetDatabase.prettyStringForPresetType(type)
        if (name === "Input Channel" || name === "Output Channel")
            name = "Channel"
        return "Reset " + name.charAt(0).toUpperCase() + name.slice(1)
    }

    function hidesPreset(preset) {
        return isFx && showCurrentOnly && !!channel && (!preset || preset.fxType !== currentFxType)
    }

    // Pastes the preset into the channel, asking first when the setting
    // says so; then the menus close.
    function recall(preset) {
        var channel = page.channel
        if (!channel || !preset)
            return
        if (!_globalSettings.confirmPresetRecall) {
            preset.pasteToChannel(channel)
            presetPopover.closeAll()
            return
        }
        Confirm.yesNo("Recall Preset", "Recall this preset?", function () {
            preset.pasteToChannel(channel)
            presetPopover.closeAll()
        })
    }

    component SectionHeader: Rectangle {
        property alias text: label.text
        width: page.width
        height: 24 * _pointY
        color: Theme.presetSectionHeader
        Text {
            id: label
            textFormat: Text.PlainText
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: Theme.fontNormal
            font.bold: true
            font.letterSpacing: 1
            color: Theme.presetSectionText
        }
    }

    PopoverTableViewCell {
        objectName: "storePresetCell"
        height: page.cellHeight
        hasDividerAtTopOfCell: false
        text: "Store Preset"
        hasDisclosure: true
        onClicked: presetPopover.pushPage("qrc:/qml/presets/StorePresetTableView.qml")
    }
    PopoverTableViewCell {
        objectName: "resetPresetCell"
        height: page.cellHeight
        text: page.resetText()
        onClicked: {
            var type = page.type
            var channel = page.channel
            Confirm.yesNo("Reset", "Reset to defaults?", function () {
                _userPresetDatabase.applyDefaultsForType(type, channel)
                presetPopover.closeAll()
            })
        }
    }
    Item {
        objectName: "copyPasteRow"
        visible: !WindowValues.showPhoneUI && !page.isChannelType
        width: page.width
        height: page.cellHeight
        PopoverTableViewCell {
            objectName: "copyPresetCell"
            width: parent.width / 2
            height: parent.height
            text: "Copy"
            textHorizontalAlignment: Text.AlignHCenter
            onClicked: {
                _presetClipboard.copyPresetFromChannel(page.type, page.channel)
                presetPopover.shown = false
            }
        }
        PopoverTableViewCell {
            objectName: "pastePresetCell"
            x: parent.width / 2
            width: parent.width / 2
            height: parent.height
            enabled: page.clipboardHolds
            text: "Paste"
            textColor: page.clipboardHolds ? Theme.black : Theme.pasteDisabled
            textHorizontalAlignment: Text.AlignHCenter
            onClicked: {
                _presetClipboard.pastePresetIntoChannel(page.type, page.channel)
                presetPopover.shown = false
            }
        }
        Rectangle {
            x: parent.width / 2
            y: Theme.spacingNormal
            width: Theme.hairline
            height: parent.height - 2 * Theme.spacingNormal
            color: Theme.popoverDivider
        }
    }
    PopoverTableViewCell {
        objectName: "presetFilterCell"
        visible: page.isFx
        height: page.cellHeight
        text: "Show: " + (page.showCurrentOnly ? "Current" : "All")
        onClicked: page.showCurrentOnly = !page.showCurrentOnly
    }

    SectionHeader {
        objectName: "userPresetsHeader"
        visible: page.userPresets.count > 0
        text: "USER"
    }
    // A library can hold thousands of user presets of a type: the rows
    // hold their full height in the page, and a list over the part of them
    // in sight of the page's scroller makes only those rows.
    Item {
        id: userRows
        objectName: "userPresetRows"
        width: page.width
        height: page.userRowNumbers.length * page.presetRowHeight

        ListView {
            id: userList
            objectName: "userPresetList"
            readonly property real sightTop: page.scroller ? page.scroller.contentY - userRows.y : 0
            readonly property real sightHeight: page.scroller ? page.scroller.height : userRows.height
            y: Math.max(0, Math.min(sightTop, userRows.height - height))
            width: parent.width
            height: Math.max(0, Math.min(userRows.height, sightHeight))
            contentY: y
            // Moved by the page's scroller only.
            interactive: false
            // No current row: the list would keep it made out of sight (a
            // new model makes the first row current).
            currentIndex: -1
            onCurrentIndexChanged: if (currentIndex !== -1) currentIndex = -1
            highlightFollowsCurrentItem: false
            model: page.userRowNumbers
            // Its own scrolling follows the page's, whatever the list does
            // when its rows change.
            onContentYChanged: if (contentY !== y) contentY = y
            delegate: PresetsTableViewCell {
                objectName: "userPreset_" + modelData
                width: userList.width
                height: page.presetRowHeight
                device: page.device
                preset: page.userPresets.presetAt(modelData)
                isUser: true
                onClicked: page.recall(preset)
                onInfoClicked: {
                    presetPopover.preset = preset
                    presetPopover.pushPage("qrc:/qml/presets/PresetInfoTableView.qml")
                }
            }
        }
    }
    SectionHeader {
        objectName: "factoryPresetsHeader"
        visible: page.factoryPresets.count > 0
        text: "FACTORY"
    }
    Repeater {
        model: page.factoryPresets
        delegate: PresetsTableViewCell {
            objectName: "factoryPreset_" + index
            device: page.device
            preset: model.preset
            visible: !page.hidesPreset(preset)
            onClicked: page.recall(preset)
        }
    }

    Rectangle {
        width: page.width
        height: Theme.spacingHuge
        color: Theme.popoverSeparator
    }
    PopoverTableViewCell {
        objectName: "presetImportExportCell"
        height: page.cellHeight
        hasDividerAtTopOfCell: false
        text: "Import/Export"
        hasDisclosure: true
        onClicked: presetPopover.pushPage("qrc:/qml/archive/PresetImportExportTableView.qml")
    }
}
