import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import controls 1.0
import testsupport 1.0

// The field of a name on the mixer alone, on a channel of the offline
// model-12 mixer: the mixer renames the channel while the field has the
// focus, before or after the user's typing (or with none), and the editing
// ends by each of its four ends; a selection made before the rename. What
// the field shows and what the channel's name becomes.
TestWindow {
    id: root
    width: 500
    height: 200

    readonly property var mainWindow: root
    readonly property alias touchCatcher: catcher

    readonly property var channel: _testMixer12.channelModel.input(2)
    readonly property var nameParameter: _mixerNames.of(channel)

    NameTextField {
        id: field
        objectName: "nameField"
        x: 20
        y: 20
        width: 260
        height: 36
        channel: root.channel
    }
    // As the channel menu's field: the menu's channel, or the left channel
    // of its pair while the pair is linked.
    NameTextField {
        id: pairField
        objectName: "pairNameField"
        property var menuChannel: null
        x: 20
        y: 70
        width: 260
        height: 36
        channel: menuChannel ? (menuChannel.isLinked ? menuChannel.leftChannel() : menuChannel) : null
    }
    Rectangle {
        id: elsewhere
        x: 20
        y: 120
        width: 100
        height: 40
    }
    // As the window's: while a field is edited, a press elsewhere only ends
    // the editing.
    MouseArea {
        id: catcher
        anchors.fill: parent
        enabled: false
        z: 1000
        onPressed: {
            var focused = root.Window.activeFocusItem
            if (focused && focused.contains(focused.mapFromItem(catcher, mouse.x, mouse.y))) {
                mouse.accepted = false
                return
            }
            root.screenTouched()
        }
    }

    SignalSpy { id: nameSpy; signalName: "valueChanged" }
    SignalSpy { id: givenSpy; target: field; signalName: "nameGiven" }
    SignalSpy { id: pairGivenSpy; target: pairField; signalName: "nameGiven" }

    KeyTestCase {
        name: "NameTextField"
        when: windowShown

        function typeText(text) {
            for (var i = 0; i < text.length; ++i)
                keyClick(text[i])
        }
        // The mixer's report of another controller's rename.
        function renameOnTheMixer(name) {
            _mixerNames.report(root.channel, name)
            compare(field.mixerName, name)
        }

        function test_ends_data() {
            var ends = [
                { end: "Tab", key: Qt.Key_Tab },
                { end: "Return", key: Qt.Key_Return },
                { end: "Escape", key: Qt.Key_Escape },
                { end: "click outside", key: 0 }
            ]
            // typedBefore: typed before the rename; typedAfter: after it.
            var states = [
                { state: "nothing typed", typedBefore: "", typedAfter: "", shownWhileTyping: "Other" },
                { state: "typed before the rename", typedBefore: "Dr", typedAfter: "ums", shownWhileTyping: "BaseDrums" },
                { state: "typed after the rename", typedBefore: "", typedAfter: "XY", shownWhileTyping: "OtherXY" }
            ]
            var rows = []
            for (var s = 0; s < states.length; ++s) {
                for (var e = 0; e < ends.length; ++e) {
                    var typed = states[s].typedBefore + states[s].typedAfter !== ""
                    var escape = ends[e].key === Qt.Key_Escape
                    rows.push({
                        tag: states[s].state + ", " + ends[e].end,
                        key: ends[e].key,
                        typedBefore: states[s].typedBefore,
                        typedAfter: states[s].typedAfter,
                        shownWhileTyping: states[s].shownWhileTyping,
                        // The mixer's rename stays unless typing is given.
                        name: typed && !escape ? states[s].shownWhileTyping : "Other",
                        given: typed && !escape ? 1 : 0
                    })
                }
            }
            return rows
        }
        function test_ends(data) {
            _mixerNames.report(root.channel, "Base")
            compare(field.text, "Base")
            waitForRendering(root)
            mouseClick(field)
            activateWindow()
            verify(field.activeFocus)
            keyClick(Qt.Key_End)
            typeText(data.typedBefore)
            // Renamed while the field has the focus; typing is never
            // rewritten under the cursor.
            renameOnTheMixer("Other")
            verify(field.activeFocus)
            compare(field.text, data.typedBefore === "" ? "Other" : "Base" + data.typedBefore)
            keyClick(Qt.Key_End)
            typeText(data.typedAfter)
            compare(field.text, data.shownWhileTyping)
            compare(root.nameParameter.value, "Other")

            nameSpy.target = root.nameParameter
            nameSpy.clear()
            givenSpy.clear()
            if (data.key !== 0)
                keyClick(data.key)
            else
                mouseClick(elsewhere)
            tryVerify(function () { return !field.activeFocus })
            compare(field.text, data.name)
            compare(root.nameParameter.value, data.name)
            compare(nameSpy.count, data.given)
            compare(givenSpy.count, data.given)
            verify(!catcher.enabled)

            // Untouched again: the next rename shows.
            renameOnTheMixer("Next")
            compare(field.text, "Next")
            nameSpy.target = null
        }

        // The whole name selected to be replaced, then renamed by the mixer:
        // the selection covers the new name, and the typing replaces it.
        function test_aSelectionOverARenameIsReplacedByTheTyping() {
            _mixerNames.report(root.channel, "Base")
            mouseClick(field)
            activateWindow()
            verify(field.activeFocus)
            keyClick(Qt.Key_A, Qt.ControlModifier)
            compare(field.selectedText, "Base")
            renameOnTheMixer("Other")
            compare(field.text, "Other")
            compare(field.selectedText, "Other")
            typeText("Bass")
            compare(field.text, "Bass")
            keyClick(Qt.Key_Return)
            compare(root.nameParameter.value, "Bass")
            _mixerNames.report(root.channel, "")
        }

        // The pair of inputs 3 and 4 linked or unlinked from elsewhere (the
        // link switch of the menu's channel or of its partner) while the
        // user types into the menu's name field: the typing and the cursor
        // stay, and Return gives what was typed to both channels of the pair,
        // whichever the field names now.
        function test_aLinkChangeKeepsTheTyping_data() {
            var rows = []
            var changes = [
                { change: "link", linkedBefore: false },
                { change: "unlink", linkedBefore: true }
            ]
            for (var c = 0; c < changes.length; ++c) {
                // A linked pair's menu is its left channel's.
                var menus = changes[c].linkedBefore ? [2] : [2, 3]
                for (var m = 0; m < menus.length; ++m) {
                    for (var by of ["menu's channel", "partner"]) {
                        rows.push({
                            tag: changes[c].change + " by the " + by + ", menu on input " + (menus[m] + 1),
                            linkedBefore: changes[c].linkedBefore,
                            menu: menus[m],
                            switched: by === "partner" ? (menus[m] ^ 1) : menus[m]
                        })
                    }
                }
            }
            return rows
        }
        // Each row of the pair from its own state, whatever a row before it
        // left: no menu's channel, the pair unlinked and its names default.
        function cleanup() {
            pairField.focus = false
            pairField.menuChannel = null
            var model = _testMixer12.channelModel
            for (var i of [2, 3]) {
                model.input(i).linkParameter().value = false
                _mixerNames.report(model.input(i), "")
            }
        }
        function test_aLinkChangeKeepsTheTyping(data) {
            var model = _testMixer12.channelModel
            var three = model.input(2)
            var four = model.input(3)
            _mixerNames.report(three, "Three")
            _mixerNames.report(four, "Four")
            var link = model.input(data.switched).linkParameter()
            link.value = data.linkedBefore
            compare(three.isLinked, data.linkedBefore)
            pairField.menuChannel = model.input(data.menu)
            waitForRendering(root)
            mouseClick(pairField)
            activateWindow()
            verify(pairField.activeFocus)
            keyClick(Qt.Key_A, Qt.ControlModifier)
            typeText("Sna")
            compare(pairField.text, "Sna")
            compare(pairField.cursorPosition, 3)

            // Linked or unlinked from elsewhere, as the mixer reports it.
            link.value = !data.linkedBefore
            compare(three.isLinked, !data.linkedBefore)
            // Linked, the field names the pair by its left channel.
            compare(pairField.channel, three)
            verify(pairField.activeFocus)
            compare(pairField.text, "Sna")
            compare(pairField.cursorPosition, 3)

            pairGivenSpy.clear()
            typeText("re")
            keyClick(Qt.Key_Return)
            tryVerify(function () { return !pairField.activeFocus })
            compare(pairField.text, "Snare")
            compare(_mixerNames.of(three).value, "Snare")
            compare(_mixerNames.of(four).value, "Snare")
            compare(pairGivenSpy.count, 1)
        }

        // A name cut as the mixer's label slot cuts it; the channel changed
        // under the field shows the new channel's name, the typing dropped.
        function test_longNameAndAnotherChannel() {
            _mixerNames.report(root.channel, "")
            mouseClick(field)
            activateWindow()
            typeText("abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnop")
            compare(field.text.length, 63)
            keyClick(Qt.Key_Return)
            compare(root.nameParameter.value.length, 63)

            var other = _testMixer12.channelModel.input(3)
            _mixerNames.report(other, "Keys")
            mouseClick(field)
            typeText("Z")
            field.channel = other
            compare(field.text, "Keys")
            field.channel = root.channel
            keyClick(Qt.Key_Escape)
            compare(_mixerNames.of(other).value, "Keys")
            _mixerNames.report(root.channel, "")
        }
    }
}
