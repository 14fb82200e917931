import QtQuick 2.15
import QtTest 1.15
import mixer 1.0

// The mixer view on offline mixers: both models lay out their strips with
// the master at the right, masters mode, view groups and members-only
// rebuild the row, strips off screen are not drawn, and a switch to another
// mixer keeps the strips.
MixerScene {
    id: root
    width: 1024
    height: 727

    property var viewComponent: Qt.createComponent("qrc:/qml/mixer/MixerView.qml")

    TestCase {
        name: "MixerView"
        when: windowShown

        property var view: null

        function init() {
            _testSupport.turnAllLimitsOff()
            compare(viewComponent.status, Component.Ready, viewComponent.errorString())
        }
        function cleanup() {
            if (view)
                view.destroy()
            view = null
            var layout = root.mixer.presenter.channelLayout
            layout.isMastersMode = false
            layout.setIsAllViewGroupsMode(true)
            layout.setIsAllMasters(true)
            root.mixer.presenter.masterChannel = root.mixer.channelModel.mainout()
            root.useMixer(_testMixer12)
        }
        function makeView() {
            view = viewComponent.createObject(root, { width: root.width - 52, height: root.height, device: root.mixer })
            verify(view)
            view.device = Qt.binding(function() { return root.mixer })
            tryCompare(view, "stripCount", view.layout.channelCount)
            return view
        }
        function stripsOnScreen(v) {
            var row = findChild(v, "stripRow")
            var list = []
            var slots = row.contentItem.children
            for (var i = 0; i < slots.length; ++i) {
                if (slots[i].objectName === "stripSlot")
                    list.push(slots[i])
            }
            return list
        }

        function test_modelsLayOut_data() {
            return [
                { tag: "model 11", mixer: _testMixer11, inputs: 16 },
                { tag: "model 12", mixer: _testMixer12, inputs: 32 }
            ]
        }
        function test_modelsLayOut(data) {
            root.useMixer(data.mixer)
            var v = makeView()
            var layout = v.layout
            var inputs = 0
            for (var i = 0; i < layout.channelCount; ++i) {
                if (layout.channelAtIndex(i).type === 1)
                    ++inputs
            }
            compare(inputs, data.inputs)
            var master = findChild(v, "masterStrip")
            verify(master.visible)
            compare(master.channel, data.mixer.channelModel.mainout())
            // The strips on screen are built; those beyond are not drawn.
            var slots = stripsOnScreen(v)
            compare(slots.length, layout.channelCount)
            tryVerify(function () { return slots[0].children[0].status === Loader.Ready })
            verify(slots[0].children[0].visible)
            verify(!slots[slots.length - 1].children[0].visible)
            grabImage(root).save(_screenshotDir + "/qml_mixerview_" + data.tag.replace(" ", "") + ".png")
        }

        function test_mastersModeShowsTheMasters() {
            var v = makeView()
            v.layout.isMastersMode = true
            tryCompare(v, "stripCount", v.layout.channelCount)
            verify(!findChild(v, "masterStrip").visible)
            compare(v.layout.channelAtIndex(0), root.mixer.channelModel.mainout())
            wait(0) // one pass of the event loop for the picture only; no check depends on it
            grabImage(root).save(_screenshotDir + "/qml_mixerview_masters.png")
        }

        // A switch to another mixer keeps the strips on screen and hands
        // them the new mixer's channels: each draws the new mixer's name
        // and binds its fader, to a model with fewer strips and back.
        function test_aSwitchKeepsTheStripsWithTheNewChannels_data() {
            return [
                { tag: "model 12 to model 11", from: _testMixer12, to: _testMixer11 },
                { tag: "model 11 to model 12", from: _testMixer11, to: _testMixer12 }
            ]
        }
        function test_aSwitchKeepsTheStripsWithTheNewChannels(data) {
            var named = [data.from.channelModel.input(0), data.to.channelModel.input(0)]
            _mixerNames.report(named[0], "Lead Vox")
            _mixerNames.report(named[1], "Kick In")
            root.useMixer(data.from)
            var v = makeView()
            var slot = stripsOnScreen(v)[0]
            tryCompare(slot.children[0], "status", Loader.Ready)
            var strip = slot.children[0].item
            compare(findChild(strip, "stripName").text, "Lead Vox")

            root.useMixer(data.to)
            compare(v.stripCount, data.to.presenter.channelLayout.channelCount)
            compare(stripsOnScreen(v)[0], slot)
            compare(slot.children[0].item, strip)
            var channel = data.to.channelModel.input(0)
            compare(strip.channel, channel)
            compare(strip.device, data.to)
            compare(findChild(strip, "stripName").text, "Kick In")
            compare(findChild(strip, "fader").parameter, channel.faderParameterForMasterChannel(data.to.channelModel.mainout()))
            compare(findChild(v, "masterStrip").channel, data.to.channelModel.mainout())
            // Every strip holds the new mixer's channel at its place.
            var strips = stripsOnScreen(v)
            compare(strips.length, v.stripCount)
            for (var i = 0; i < strips.length; ++i) {
                if (strips[i].children[0].item)
                    compare(strips[i].children[0].item.channel, data.to.presenter.channelLayout.channelAtIndex(i))
            }
            _mixerNames.report(named[0], "")
            _mixerNames.report(named[1], "")
        }

        function test_viewGroupsAndMembersOnlyRebuildTheRow() {
            var v = makeView()
            var layout = v.layout
            var model = root.mixer.channelModel
            // Inputs 2 and 5 in view group A.
            model.input(1).viewGroupAssignParameter(0).value = true
            model.input(4).viewGroupAssignParameter(0).value = true
            layout.setSingleSelectedViewGroup(0)
            tryCompare(v, "stripCount", 2)
            compare(layout.channelAtIndex(0), model.input(1))
            // Members only, an aux as master: the inputs that send to it.
            layout.setIsAllViewGroupsMode(true)
            root.mixer.presenter.masterChannel = model.aux(0)
            model.input(2).auxsendFaderParameter(0).value = 0
            layout.isMembersOnlyMode = true
            tryVerify(function () { return v.stripCount >= 1 && v.stripCount < 32 })
            model.input(1).viewGroupAssignParameter(0).value = false
            model.input(4).viewGroupAssignParameter(0).value = false
        }
    }
}
