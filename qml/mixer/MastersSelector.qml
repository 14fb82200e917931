import QtQuick 2.15
import theme 1.0

// The kinds of master that masters mode shows: "All", or one or
// (multi-select) several of "LR", "Aux", "FX", "Sub", "VCA" and "Matrix"
// (the kinds the mixer has).
SelectorPanel {
    id: selector
    objectName: "mastersSelector"

    property bool multiSelect: false

    property var device: null
    readonly property var channelModel: device ? device.channelModel : null
    readonly property var layout: device && device.presenter ? device.presenter.channelLayout : null
    property real anchorY: 0
    // Index, label and kind of each master kind (the layout's indexes).
    readonly property var kinds: {
        var all = [[0, "LR", 15], [1, "Aux", 6], [2, "FX", 3], [3, "Sub", 5], [4, "VCA", 7], [5, "Matrix", 8]]
        if (!channelModel)
            return []
        return all.filter(function (k) { return k[0] === 0 || channelModel.numberOfChannelsForType(k[2]) > 0 })
    }

    title: "MASTERS"
    panelWidth: WindowValues.tabletViewMuteSelectorsWidth
    panelHeight: Math.min(height - 20, column.implicitHeight + 50)
    panelY: Math.max(10, Math.min(height - panelHeight - 10, anchorY - panelHeight / 2))

    function finish() {
        if (!multiSelect)
            close()
    }
    function chooseAll() {
        layout.setIsAllMasters(true)
        finish()
    }
    function chooseKind(index) {
        if (multiSelect)
            layout.toggleMasterAtIndex(index)
        else
            layout.setSingleSelectedMaster(index)
        finish()
    }
    function chooseMultiSelect() {
        multiSelect = !multiSelect
        if (!multiSelect && layout.selectedMastersCount() > 1)
            layout.setIsAllMasters(true)
    }

    Column {
        id: column
        width: parent.width
        spacing: Theme.spacingSmall
        SelectorCell {
            objectName: "mastersSelectorAll"
            width: parent.width
            owner: selector
            text: "All"
            selected: selector.layout !== null && selector.layout.isAllMasters
            onChosen: selector.chooseAll()
        }
        Repeater {
            model: selector.kinds
            SelectorCell {
                objectName: "mastersSelector" + modelData[1]
                width: column.width
                owner: selector
                text: modelData[1]
                selected: selector.layout !== null && !selector.layout.isAllMasters
                          && selector.layout.selectedMasters.indexOf(modelData[0]) >= 0
                onChosen: selector.chooseKind(modelData[0])
            }
        }
        SelectorCell {
            objectName: "mastersSelectorMulti"
            width: parent.width
            owner: selector
            text: "Multi Select"
            checkMark: selector.multiSelect
            onChosen: selector.chooseMultiSelect()
        }
    }
}
