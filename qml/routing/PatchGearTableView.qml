import QtQuick 2.15
import GenericDialogController 1.0
import RootPresenter 1.0
import controls 1.0

// The patch page's menu: reset, clear, and all inputs to A or to B, each
// asked first in the dialog.
Column {
    id: menu
    objectName: "patchGearTableView"

    property var device: null

    property int patchingType: RootPresenter.PATCHING_NONE
    property var panel: null
    readonly property int inputRoutingA: 1
    readonly property int inputRoutingB: 0
    readonly property bool onInputPage: patchingType === RootPresenter.PATCHING_A_INPUT
                                        || patchingType === RootPresenter.PATCHING_B_INPUT

    signal closeMenu()

    width: 260

    function ask(title, message, action) {
        genericDialog.ask(title, message, [
            { text: "Yes", action: function () { action(); menu.closeMenu() } },
            { text: "No", action: function () { menu.closeMenu() }, role: GenericDialogController.DeclineRole }
        ])
        closeMenu()
    }

    PopoverTableViewCell {
        objectName: "patchResetCell"
        text: "Reset Patching to Default"
        hasDividerAtTopOfCell: false
        onClicked: menu.ask("Reset Patching", "Reset Patching to Default?", function () { if (menu.panel) menu.panel.reset() })
    }
    PopoverTableViewCell {
        objectName: "patchClearCell"
        text: "Clear Patching"
        onClicked: menu.ask("Clear Routing", "Clear Patching?", function () { if (menu.panel) menu.panel.clear() })
    }
    PopoverTableViewCell {
        objectName: "patchAllACell"
        visible: menu.onInputPage
        text: "Assign All Inputs to A"
        onClicked: menu.ask("Assign Inputs", "Assign All Inputs to A?", function () {
            menu.device.channelModel.assignAllInputsTo(menu.inputRoutingA) })
    }
    PopoverTableViewCell {
        objectName: "patchAllBCell"
        visible: menu.onInputPage
        text: "Assign All Inputs to B"
        onClicked: menu.ask("Assign Inputs", "Assign All Inputs to B?", function () {
            menu.device.channelModel.assignAllInputsTo(menu.inputRoutingB) })
    }
}
