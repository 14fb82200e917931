import QtQuick 2.15
import controls 1.0
import theme 1.0

// The page that stores the channel's block as a new user preset under the
// name typed; finishing the edit (Return, or leaving the field) stores it.
Column {
    id: page
    objectName: "storePresetTableView"

    readonly property real cellHeight: 40 * _pointY

    width: parent ? parent.width : 320

    PopoverTextFieldCell {
        objectName: "storePresetNameCell"
        height: page.cellHeight
        hasDividerAtTopOfCell: false
        label: "Name:"
        field.objectName: "storePresetNameField"
        field.font.pixelSize: Theme.fontMedium
        field.placeholderText: "New preset name"
        onEditingFinished: {
            var name = fieldText
            // The library keeps no preset without a name: nothing is
            // stored and the page stays for a name.
            if (name === "" || !presetPopover.channel)
                return
            _userPresetDatabase.createAndAddNewPreset(presetPopover.type, presetPopover.channel, name)
            fieldText = ""
            presetPopover.closeAll()
        }
    }
}
