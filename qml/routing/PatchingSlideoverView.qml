import QtQuick 2.15
import RootPresenter 1.0
import channel 1.0
import controls 1.0
import theme 1.0
// Loaded at its address under qrc:/qml as well as from its folder.
import routing 1.0

// The I/O patch page: mic preamps, oscillator and the patch grids of the
// inputs, USB, outputs, Dante and talkback, chosen in the header.
Rectangle {
    id: page
    objectName: "patchingSlideoverView"

    color: Theme.background
    property var device: null
    readonly property bool hasHeader: !!device && device.parameterModel.functionGeneratorEnable() !== null
    property int selection: 0
    readonly property var names: {
        var list = []
        if (!_accessLimits.micPre().enabled)
            list.push("Mic Pre")
        if (!_accessLimits.oscillator().enabled)
            list.push("Oscillator")
        if (!_accessLimits.ioPatchView().enabled) {
            list.push("Input A", "Input B", "USB", "Output")
            if (device && device.hasDante())
                list.push("Dante")
            list.push("Talkback")
        }
        return list
    }
    readonly property string selectedName: selection >= 0 && selection < names.length ? names[selection] : ""
    readonly property int patchingType: {
        if (!hasHeader)
            return RootPresenter.PATCHING_IPAD_RECORDING
        switch (selectedName) {
        case "Input A": return RootPresenter.PATCHING_A_INPUT
        case "Input B": return RootPresenter.PATCHING_B_INPUT
        case "USB": return RootPresenter.PATCHING_USB
        case "Output": return RootPresenter.PATCHING_OUTPUT
        case "Dante": return RootPresenter.PATCHING_DANTE
        case "Talkback": return RootPresenter.PATCHING_TALKBACK
        }
        return RootPresenter.PATCHING_NONE
    }

    Item {
        id: header
        visible: page.hasHeader
        width: parent.width
        height: visible ? (WindowValues.isDesktop ? 60 : 40) * _pointY : 0
        HorizontalButtonGroup {
            objectName: "patchTabs"
            anchors.centerIn: parent
            height: WindowValues.gHeaderButtonHeight
            width: Math.min(header.width - 16 * _pointX, 120 * _pointX * page.names.length)
            textScale: 0.75
            buttonNames: page.names
            selection: page.selection
            onSelectedButtonAtIndex: page.selection = newIndex
        }
    }
    Rectangle {
        id: line
        anchors.top: header.bottom
        width: parent.width
        height: Theme.hairline
        color: Theme.headerLine
    }
    Item {
        id: content
        anchors.top: line.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        Loader {
            anchors.fill: parent
            active: page.hasHeader && page.selectedName === "Mic Pre"
            sourceComponent: MicPreView { device: page.device }
        }
        Loader {
            anchors.fill: parent
            active: page.hasHeader && page.selectedName === "Oscillator"
            sourceComponent: OscillatorView { device: page.device }
        }
        PatchPanel {
            id: patchPanel
            device: page.device
            anchors.fill: parent
            anchors.margins: Theme.spacingNormal
            visible: page.patchingType !== RootPresenter.PATCHING_NONE
            patchingType: page.patchingType
            onGearClicked: {
                var local = page.mapFromItem(null, centre.x, centre.y)
                gearPopover.pointLocation = Qt.point(local.x, local.y + 20)
                gearPopover.shown = true
            }
        }
    }

    PointyPopover {
        id: gearPopover
        objectName: "patchGearPopover"
        pointDirection: "Top"
        popoverWidth: 260
        popoverHeight: gearMenu.height
        PatchGearTableView {
            id: gearMenu
            device: page.device
            parent: gearPopover.layoutGuide
            patchingType: patchPanel.patchingType
            panel: patchPanel
            onCloseMenu: gearPopover.shown = false
        }
    }
}
