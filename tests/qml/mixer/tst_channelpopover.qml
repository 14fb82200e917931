import QtQuick 2.15
import QtTest 1.15
import mixer 1.0
import shell 1.0
import testsupport 1.0

// The channel menu and the send-source menu on an offline model-12 mixer:
// the name field keeps 63 characters and writes the name on closing (Return
// and Tab write it, Escape abandons it), the colour page, stepping along the
// row, the send source and "Use LR Mute".
MixerScene {
    id: root
    width: 1024
    height: 727

    readonly property var model: root.mixer.channelModel
    // Where a strip's name box would be.
    readonly property alias anchorItem: anchor
    Item { id: anchor; x: 300; y: 650; width: 108; height: 48 }
    // As the window's: Escape closes the topmost popover.
    EscapeShortcut { scope: root }
    SignalSpy { id: nameSpy; signalName: "valueChanged" }

    KeyTestCase {
        name: "ChannelPopover"
        when: windowShown

        // The menu grows to its page and slides pages in: wait until the
        // item lies inside the panel.
        function settledClick(popover, name) {
            var item = settled(popover, name)
            // Two clicks in a row on a menu would make a double click.
            mouseClick(item, item.width / 2, item.height / 2, Qt.LeftButton, Qt.NoModifier, Qt.styleHints.mouseDoubleClickInterval + 50)
            return item
        }
        function settled(popover, name) {
            var item = findChild(popover, name)
            verify(item, name)
            var panel = findChild(popover, "popoverPanel")
            tryVerify(function () {
                var p = item.mapToItem(panel, 0, 0)
                return item.visible && p.x >= 0 && p.y >= 0 && p.x + item.width <= panel.width + 1
                       && p.y + item.height <= panel.height + 1
            }, 3000, name + " inside the menu")
            return item
        }
        function cleanup() {
            channelPopover.shown = false
            sendSourcePopover.shown = false
            _mixerNames.report(model.input(0), "")
            model.input(0).colorIndexParameter().value = -1
        }

        function test_nameFieldRefusesA64thCharacter() {
            channelPopover.showForChannel(model.input(0), root.anchorItem)
            var field = settledClick(channelPopover, "channelNameField")
            activateWindow()
            verify(field.activeFocus)
            for (var i = 0; i < 64; ++i)
                keyClick(Qt.Key_A)
            compare(field.text.length, 63)
            settled(channelPopover, "copyChannelButton")
            waitForRendering(channelPopover)
            grabImage(root).save(_screenshotDir + "/qml_channel_menu.png")
            channelPopover.shown = false
            compare(_mixerNames.of(model.input(0)).value.length, 63)
        }

        // Typed after the name: Return and Tab write the name (the menu stays
        // open), Escape abandons the typing: the field and the parameter keep
        // the name, and the menu closes as Escape closes it.
        function test_nameFieldKeys_data() {
            return [
                { tag: "Return", key: Qt.Key_Return, name: "Kickxyz", open: true },
                { tag: "Tab", key: Qt.Key_Tab, name: "Kickxyz", open: true },
                { tag: "Escape", key: Qt.Key_Escape, name: "Kick", open: false },
            ]
        }
        function test_nameFieldKeys(data) {
            var name = _mixerNames.of(model.input(0))
            _mixerNames.report(model.input(0), "Kick")
            channelPopover.showForChannel(model.input(0), root.anchorItem)
            var field = settledClick(channelPopover, "channelNameField")
            activateWindow()
            verify(field.activeFocus)
            keyClick(Qt.Key_End)
            for (var c of "xyz")
                keyClick(c)
            compare(field.text, "Kickxyz")
            compare(name.value, "Kick")
            nameSpy.target = name
            nameSpy.clear()
            keyClick(data.key)
            compare(name.value, data.name)
            compare(field.text, data.name)
            verify(!field.activeFocus)
            compare(channelPopover.shown, data.open)
            channelPopover.shown = false
            compare(name.value, data.name)
            compare(nameSpy.count, data.name === "Kick" ? 0 : 1)
            channelPopover.showForChannel(model.input(0), root.anchorItem)
            compare(settled(channelPopover, "channelNameField").text, data.name)
            nameSpy.target = null
        }

        function test_colourPageWritesTheIndex() {
            channelPopover.showForChannel(model.input(0), root.anchorItem)
            settledClick(channelPopover, "colorCell")
            settled(channelPopover, "colourCellNone")
            waitForRendering(channelPopover)
            grabImage(root).save(_screenshotDir + "/qml_channel_colours.png")
            settledClick(channelPopover, "colourCell5")
            compare(model.input(0).colorIndexParameter().value, 5)
            verify(!channelPopover.shown)
            channelPopover.showForChannel(model.input(0), root.anchorItem)
            settledClick(channelPopover, "colorCell")
            settledClick(channelPopover, "colourCellNone")
            compare(model.input(0).colorIndexParameter().value, -1)
        }

        function test_stepsAlongTheRow() {
            var presenter = root.mixer.presenter
            channelPopover.showForChannel(model.input(0), root.anchorItem)
            var previous = findChild(channelPopover, "channelPrevious")
            var next = findChild(channelPopover, "channelNext")
            verify(!previous.enabled)
            settledClick(channelPopover, "channelNext")
            compare(channelPopover.channel, model.input(1))
            compare(presenter.selectedChannel, model.input(1))
            verify(previous.enabled)
        }

        function test_sendSourceAndUseLrMute() {
            var aux = model.aux(3)
            aux.sendSourceParameter().value = 0
            aux.useLrMuteParameter().value = false
            sendSourcePopover.showForChannel(aux, root.anchorItem)
            var lrMute = findChild(sendSourcePopover, "useLrMuteCell")
            // Post-fader sends follow the main mute anyway: greyed, no change.
            settledClick(sendSourcePopover, "useLrMuteCell")
            compare(aux.useLrMuteParameter().value, false)
            settledClick(sendSourcePopover, "sendSourceCell_Pre Fader")
            compare(aux.sendSourceParameter().value, 1)
            verify(!sendSourcePopover.shown)
            sendSourcePopover.showForChannel(aux, root.anchorItem)
            waitForRendering(sendSourcePopover)
            grabImage(root).save(_screenshotDir + "/qml_send_source.png")
            settledClick(sendSourcePopover, "useLrMuteCell")
            compare(aux.useLrMuteParameter().value, true)
            aux.sendSourceParameter().value = 0
        }
    }
}
