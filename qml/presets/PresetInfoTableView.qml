import QtQuick 2.15
import controls 1.0
import theme 1.0

// The page of one user preset (the popover's preset): recall, rename,
// picture, replace with the channel, delete, export.
Column {
    id: page
    objectName: "presetInfoTableView"

    readonly property var preset: presetPopover.preset
    readonly property var channel: presetPopover.channel
    readonly property int type: presetPopover.type
    readonly property real cellHeight: 40 * _pointY

    width: parent ? parent.width : 320

    PopoverTableViewCell {
        objectName: "presetRecallCell"
        height: page.cellHeight
        hasDividerAtTopOfCell: false
        text: "Recall"
        textColor: Theme.mixChangingAction
        onClicked: {
            var preset = page.preset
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
    }
    PopoverTextFieldCell {
        objectName: "presetNameCell"
        height: page.cellHeight
        label: "Name:"
        field.objectName: "presetNameField"
        fieldText: page.preset ? page.preset.name : ""
        onEditingFinished: {
            var name = fieldText
            // A preset without a name could not be read again: an empty
            // name keeps the old one.
            if (page.preset && name !== "")
                page.preset.setName(name)
            fieldText = ""
            presetPopover.closeAll()
        }
    }
    PopoverTableViewCell {
        objectName: "presetImageCell"
        height: page.cellHeight
        text: "Image"
        hasDisclosure: true
        onClicked: presetPopover.pushPage("qrc:/qml/controls/ImageAssignTableView.qml")
    }
    PopoverTableViewCell {
        objectName: "presetReplaceCell"
        height: page.cellHeight
        text: "Replace"
        onClicked: {
            var preset = page.preset
            var channel = page.channel
            if (!channel || !preset)
                return
            Confirm.yesNo("Replace Preset", "Replace this preset with the current channel?", function () {
                preset.copyFromChannel(channel)
                presetPopover.closeAll()
            })
        }
    }
    PopoverTableViewCell {
        objectName: "presetDeleteCell"
        height: page.cellHeight
        text: "Delete"
        onClicked: {
            var preset = page.preset
            Confirm.yesNo("Delete Preset", "Delete this preset?", function () {
                presetPopover.preset = null
                _userPresetDatabase.removeAndDeletePreset(preset)
                presetPopover.closeAll()
            })
        }
    }
    Rectangle {
        width: page.width
        height: Theme.borderNormal
        color: Theme.popoverSeparator
    }
    PopoverTableViewCell {
        objectName: "presetExportCell"
        height: page.cellHeight
        hasDividerAtTopOfCell: false
        text: "Export"
        onClicked: {
            var preset = page.preset
            _importExportPresenter.setTypeFromPreset(page.type, false)
            _importExportPresenter.addPreset(preset)
            _importExportPresenter.show()
            presetPopover.closeAll()
        }
    }
}
