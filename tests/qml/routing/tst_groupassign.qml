import QtQuick 2.15
import QtTest 1.15
import RootPresenter 1.0
import testsupport 1.0

// The mute-group and view-group configurations as their slide-overs show
// them: a tab per group, renaming a group (typed, as the mixer receives
// it), one assignment per button in the group colours, the view groups
// starting at the layout's first selected group, "Close", and the limits
// that take them away while open.
RoutingTestWindow {
    id: root

    readonly property var channels: _testMixer12.channelModel
    readonly property var layout: _testMixer12.presenter.channelLayout

    KeyTestCase {
        name: "GroupAssign"
        when: windowShown

        property var view: null

        function init() {
            _routingTest.setCurrentDevice(_testMixer12)
            _routingTest.resetLimits()
        }
        function cleanup() {
            if (view)
                view.destroy()
            view = null
            _rootPresenter.currentSlideover = RootPresenter.SLIDEOVER_NONE
            _routingTest.resetLimits()
            layout.setIsAllViewGroupsMode(true)
        }
        // As the slide-over shows it: 95 % of the area under the bar.
        function open(kind) {
            _rootPresenter.currentSlideover = kind === "mute" ? RootPresenter.SLIDEOVER_MUTE_GROUP_CONFIG
                                                              : RootPresenter.SLIDEOVER_VIEW_GROUP_CONFIG
            view = root.make(this, kind === "mute" ? "qrc:/qml/routing/MuteGroupAssignView.qml"
                                                   : "qrc:/qml/routing/ViewGroupAssignView.qml",
                             { width: root.width * 0.95, height: root.height * 0.95 })
            return view
        }
        function tab(name) {
            mouseClick(findChild(findChild(view, "groupTabs"), "groupButton_" + name))
        }
        function rename(text) {
            var field = findChild(view, "groupNameField")
            mouseClick(field)
            activateWindow()
            keySequence(StandardKey.SelectAll)
            keyClick(Qt.Key_Delete)
            for (var i = 0; i < text.length; ++i)
                keyClick(text.charAt(i))
            keyClick(Qt.Key_Return)
        }

        function test_tabs_data() {
            return [
                { tag: "mute", kind: "mute", tabs: ["Mute 1", "Mute 2", "Mute 3", "Mute 4", "Mute 5", "Mute 6"] },
                { tag: "view", kind: "view", tabs: ["View A", "View B", "View C", "View D", "View E", "View F"] }
            ]
        }
        function test_tabs(data) {
            open(data.kind)
            compare(view.tabNames, data.tabs)
            tab(data.tabs[2])
            compare(view.selection, 2)
            compare(view.groupChannel, data.kind === "mute" ? channels.muteGroup(2) : channels.viewGroup(2))
        }

        function test_renameReachesTheGroup_data() {
            return [{ tag: "mute group 2", kind: "mute", group: 1 }, { tag: "view group C", kind: "view", group: 2 }]
        }
        function test_renameReachesTheGroup(data) {
            var group = data.kind === "mute" ? channels.muteGroup(data.group) : channels.viewGroup(data.group)
            var name = _mixerNames.of(group)
            verify(name)
            _mixerNames.report(group, "")
            open(data.kind)
            tab(view.tabNames[data.group])
            var spy = root.spyOn(name)
            rename("Drums")
            compare(name.value, "Drums")
            verify(spy.count > 0)
            compare(group.name, "Drums")
            root.shoot(this, data.kind + "group-renamed")
            root.unspy(spy)
            _mixerNames.report(group, "")
        }

        function test_muteGroupButtons() {
            open("mute")
            tab("Mute 3")
            var input = channels.input(1)
            var aux = channels.aux(2)
            var onInput = input.muteGroupAssignParameter(2)
            var onAux = aux.muteGroupAssignParameter(2)
            onInput.value = false
            onAux.value = false
            var inputSpy = root.spyOn(onInput)
            var others = root.spyOn(input.muteGroupAssignParameter(1))
            var button = findChild(view, "assign_2_MG3")
            mouseClick(button)
            compare(onInput.value, true)
            compare(inputSpy.count, 1)
            compare(others.count, 0)
            verify(Qt.colorEqual(button.selectedColor, "#AB3B2C"))
            // Outputs too.
            mouseClick(findChild(view, "assign_A3_MG3"))
            compare(onAux.value, true)
            verify(findChild(view, "groupSection_Outputs"))
            root.shoot(this, "mutegroup-assign")
            onInput.value = false
            onAux.value = false
            root.unspy(inputSpy)
            root.unspy(others)
        }

        function test_viewGroupButtonsAndSections() {
            open("view")
            var sections = view.sections.map(function (s) { return s.title })
            compare(sections, ["Inputs", "Subgroups", "VCAs"])
            var vca = channels.vca(1)
            var p = vca.viewGroupAssignParameter(0)
            p.value = false
            var button = findChild(view, "assign_VCA2_VGA")
            mouseClick(button)
            compare(p.value, true)
            verify(Qt.colorEqual(button.selectedColor, "#6DA800"))
            // The right channel of a linked pair is left out.
            var left = channels.input(4)
            left.linkParameter().value = true
            left.handleLinkedChanged()
            left.rightChannel().handleLinkedChanged()
            verify(findChild(view, "assign_5_VGA").visible)
            verify(!findChild(view, "assign_6_VGA").visible)
            root.shoot(this, "viewgroup-assign")
            left.linkParameter().value = false
            left.handleLinkedChanged()
            left.rightChannel().handleLinkedChanged()
            p.value = false
        }

        function test_viewGroupsStartAtTheFirstSelectedGroup() {
            layout.setSingleSelectedViewGroup(3)
            open("view")
            compare(view.selection, 3)
            verify(findChild(findChild(view, "groupTabs"), "groupButton_View D").selected)
            _rootPresenter.currentSlideover = RootPresenter.SLIDEOVER_NONE
            layout.setSingleSelectedViewGroup(1)
            _rootPresenter.currentSlideover = RootPresenter.SLIDEOVER_VIEW_GROUP_CONFIG
            compare(view.selection, 1)
        }

        function test_close() {
            open("mute")
            mouseClick(findChild(view, "groupAssignClose"))
            compare(_rootPresenter.currentSlideover, RootPresenter.SLIDEOVER_NONE)
        }

        function test_limitsCloseThem_data() {
            return [
                { tag: "mute groups", kind: "mute", limit: "muteGroups" },
                { tag: "group assign, mute", kind: "mute", limit: "groupAssign" },
                { tag: "view groups", kind: "view", limit: "viewGroups" },
                { tag: "group assign, view", kind: "view", limit: "groupAssign" }
            ]
        }
        function test_limitsCloseThem(data) {
            open(data.kind)
            var open_ = _rootPresenter.currentSlideover
            verify(open_ !== RootPresenter.SLIDEOVER_NONE)
            _accessLimits[data.limit]().enabled = true
            compare(_rootPresenter.currentSlideover, RootPresenter.SLIDEOVER_NONE)
        }

        // A channel an access limit removes is gone from the buttons.
        function test_limitedOutputsAreGone() {
            open("mute")
            verify(findChild(view, "assign_A2_MG1"))
            _accessLimits.aux(1).enabled = true
            tryVerify(function () { return findChild(view, "assign_A2_MG1") === null })
            verify(findChild(view, "assign_A1_MG1"))
        }
    }
}
