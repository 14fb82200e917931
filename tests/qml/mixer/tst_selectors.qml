import QtQuick 2.15
import QtTest 1.15
import mixer 1.0

// The selection column and its selectors on an offline model-12 mixer: the
// mute-group selector outside and inside multi-select, "None", and the
// press-and-drag of the column that chooses on release.
MixerScene {
    id: root
    width: 1024
    height: 727

    readonly property var parameterModel: root.mixer.parameterModel
    readonly property var layout: root.mixer.presenter.channelLayout

    MuteGroupSelector { id: muteSelector; device: root.mixer; anchors.fill: parent }
    ViewGroupSelector { id: viewSelector; device: root.mixer; anchors.fill: parent }
    MixSelector { id: mixSelector; device: root.mixer; anchors.fill: parent }
    MastersSelector { id: mastersSelector; device: root.mixer; anchors.fill: parent }
    MixSelectionView {
        id: column
        device: root.mixer
        width: 52
        height: parent.height
        anchors.right: parent.right
        mixSelector: mixSelector
        muteGroupSelector: muteSelector
        viewGroupSelector: viewSelector
        mastersSelector: mastersSelector
    }

    TestCase {
        name: "Selectors"
        when: windowShown

        function enable(g) { return parameterModel.mutegroupEnable(g) }
        function init() {
            for (var g = 0; g < 6; ++g)
                enable(g).value = false
            muteSelector.multiSelect = false
            muteSelector.close()
            layout.setIsAllViewGroupsMode(true)
        }
        function tapCell(selector, name) {
            var cell = findChild(selector, name)
            verify(cell, name)
            verify(cell.visible, name)
            mouseClick(cell)
        }

        // The mix selector is offered while one master is not hidden by a
        // limit, following the limits as they change.
        function test_mixSelectorFollowsTheMasterLimits() {
            verify(mixSelector.allowed)
            _accessLimits.turnAllOn()
            verify(!mixSelector.allowed)
            mixSelector.visibilityRequested = true
            verify(!mixSelector.visible)
            _accessLimits.aux(2).enabled = false
            verify(mixSelector.allowed)
            verify(mixSelector.visible)
            var shown = findChild(mixSelector, "channelButton_" + root.mixer.channelModel.aux(2).shortName)
            verify(shown.visible)
            verify(!findChild(mixSelector, "channelButton_" + root.mixer.channelModel.aux(3).shortName).visible)
            waitForRendering(mixSelector)
            grabImage(root).save(_screenshotDir + "/qml_mixselector_one_master.png")
            _testSupport.turnAllLimitsOff()
            verify(mixSelector.allowed)
            mixSelector.close()
        }

        function test_oneGroupOutsideMultiSelect() {
            enable(0).value = true
            enable(1).value = true
            mouseClick(findChild(column, "muteSectionArea"))
            verify(muteSelector.visible)
            tapCell(muteSelector, "muteSelectorGroup3")
            compare(enable(0).value, false)
            compare(enable(1).value, false)
            compare(enable(2).value, true)
            verify(!muteSelector.visible)
        }

        function test_multiSelectKeepsTheOthersAndStaysOpen() {
            mouseClick(findChild(column, "muteSectionArea"))
            tapCell(muteSelector, "muteSelectorMulti")
            verify(muteSelector.multiSelect)
            tapCell(muteSelector, "muteSelectorGroup1")
            tapCell(muteSelector, "muteSelectorGroup4")
            compare(enable(0).value, true)
            compare(enable(3).value, true)
            verify(muteSelector.visible)
            grabImage(root).save(_screenshotDir + "/qml_selector_mute.png")
            tapCell(muteSelector, "muteSelectorNone")
            compare(enable(0).value, false)
            compare(enable(3).value, false)
        }

        function test_pressAndDragChoosesOnRelease() {
            var area = findChild(column, "viewSectionArea")
            mousePress(area, area.width / 2, 10)
            verify(viewSelector.visible)
            var cell = findChild(viewSelector, "viewSelectorGroupB")
            var p = cell.mapToItem(area, cell.width / 2, cell.height / 2)
            mouseMove(area, p.x / 2, p.y / 2, -1, Qt.LeftButton)
            mouseMove(area, p.x, p.y, -1, Qt.LeftButton)
            compare(viewSelector.hoverCell, cell)
            mouseRelease(area, p.x, p.y)
            compare(layout.selectedViewGroups, [1])
            verify(!viewSelector.visible)
            // A plain tap leaves the selector open for a second tap.
            mouseClick(area, area.width / 2, 10)
            verify(viewSelector.visible)
            tapCell(viewSelector, "viewSelectorAll")
            verify(layout.isAllViewGroupsMode)
        }
    }
}
