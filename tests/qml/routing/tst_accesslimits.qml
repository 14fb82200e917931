import QtQuick 2.15
import QtTest 1.15
import testsupport 1.0

// The access limits and the passcode, driven with the mouse and the
// keyboard on the program's own limits (stored in the test's home): the
// limits offered for models 11 and 12, a toggle per limit, "All On" and
// "All Off", and the passcode: a second entry that differs flashes red and
// keeps the first, equal entries lock, a wrong passcode flashes, the right
// one unlocks, "Cancel" changes nothing; while locked every toggle and the
// menu are disabled; the store never holds the digits.
RoutingTestWindow {
    id: root

    KeyTestCase {
        name: "AccessLimits"
        when: windowShown

        property var view: null

        function init() {
            _routingTest.setCurrentDevice(_testMixer12)
            _routingTest.resetLimits()
            view = root.make(this, "qrc:/qml/setup/AccessLimitsView.qml", { width: root.width * 0.95, height: root.height - 60 })
        }
        function cleanup() {
            passcodeLoader.source = ""
            if (view)
                view.destroy()
            view = null
            _routingTest.resetLimits()
        }
        function limitButton(name) {
            var button = findChild(view, "limit_" + name)
            return button && button.visible ? button : null
        }
        function passcodeView() {
            return passcodeLoader.item
        }
        function openPasscode() {
            mouseClick(findChild(view, "accessLimitsLockButton"))
            tryVerify(function () { return passcodeView() !== null })
            waitForRendering(passcodeView())
            return passcodeView()
        }
        // Presses the keys of a code on the keypad with the mouse.
        function tapCode(code) {
            for (var i = 0; i < code.length; ++i)
                mouseClick(findChild(passcodeView(), "key" + code.charAt(i)))
        }
        function lockWith(code) {
            openPasscode()
            tapCode(code)
            tryCompare(passcodeView(), "entry", "")
            tapCode(code)
            tryCompare(passcodeLoader, "source", "")
            verify(_accessLimits.isLocked)
            _routingTest.rememberPasscode(code)
        }

        function test_offeredPerModel_data() {
            return [
                { tag: "model 11", mixer: "11", auxes: 6 },
                { tag: "model 12", mixer: "12", auxes: 8 }
            ]
        }
        function test_offeredPerModel(data) {
            _routingTest.setCurrentDevice(data.mixer === "11" ? _testMixer11 : _testMixer12)
            verify(limitButton("Aux " + data.auxes))
            verify(!limitButton("Aux " + (data.auxes + 1)))
            for (var name of ["LR", "FX", "Subgroup 6", "VCA 6", "Input DSP", "Master Routing", "Mic Preamps",
                              "Oscillator", "Channel Mute", "Pan", "Presets", "Quick Access", "Group Assign",
                              "Masters", "Overview", "Devices", "Settings", "I/O Patchbay"])
                verify(limitButton(name), name)
            for (var absent of ["Matrix 1", "Controllers", "Record/Play"])
                verify(!limitButton(absent), absent)
            root.shoot(this, "accesslimits-model" + data.mixer)
        }

        function test_toggle() {
            var button = limitButton("Aux 3")
            verify(!_accessLimits.aux(2).enabled)
            mouseClick(button)
            verify(_accessLimits.aux(2).enabled)
            verify(button.selected)
            mouseClick(button)
            verify(!_accessLimits.aux(2).enabled)
            mouseClick(limitButton("I/O Patchbay"))
            verify(_accessLimits.ioPatchView().enabled)
        }

        function test_allOnAllOff() {
            mouseClick(findChild(view, "accessLimitsMenuButton"))
            var menu = findChild(view, "accessLimitsMenu")
            verify(menu.shown)
            root.shoot(this, "accesslimits-menu")
            mouseClick(findChild(menu, "allOnCell"))
            verify(!menu.shown)
            verify(_accessLimits.lr().enabled && _accessLimits.matrix(5).enabled && _accessLimits.oscillator().enabled)
            verify(limitButton("Pan").selected)
            root.shoot(this, "accesslimits-allon")
            mouseClick(findChild(view, "accessLimitsMenuButton"))
            mouseClick(findChild(menu, "allOffCell"))
            verify(!_accessLimits.lr().enabled && !_accessLimits.pan().enabled)
        }

        function test_secondEntryThatDiffersKeepsTheFirst() {
            var page = openPasscode()
            compare(findChild(page, "passcodeHeader").text, "Enter a Passcode")
            compare(findChild(page, "passcodeSubheader").text, "Choose your passcode.")
            root.shoot(this, "passcode-first")
            tapCode("1234")
            compare(page.entryState, "second entry")
            tryCompare(page, "entry", "")
            compare(findChild(page, "passcodeHeader").text, "Confirm Passcode")
            compare(findChild(page, "passcodeSubheader").text, "Enter the passcode again.")
            tapCode("12")
            compare(findChild(page, "passcodeDot1").filled, true)
            compare(findChild(page, "passcodeDot2").filled, false)
            root.shoot(this, "passcode-second")
            tapCode("99")
            compare(page.errorCount, 1)
            compare(page.entry, "")
            compare(page.entryState, "second entry")
            verify(!_accessLimits.isLocked)
            // The first entry still counts.
            tapCode("1234")
            tryCompare(passcodeLoader, "source", "")
            verify(_accessLimits.isLocked)
            _routingTest.rememberPasscode("1234")
        }

        // The red flash: red, plain, red, then plain.
        function test_flash() {
            var page = openPasscode()
            tapCode("1111")
            tryCompare(page, "entry", "")
            var seen = []
            page.showsErrorChanged.connect(function () { seen.push(page.showsError) })
            tapCode("2222")
            tryVerify(function () { return seen.length === 4 })
            compare(seen, [true, false, true, false])
        }

        function test_lockedDisablesTogglesAndMenu() {
            lockWith("4711")
            verify(findChild(view, "padlock").source.toString().indexOf("padlock_closed") >= 0)
            var button = limitButton("Aux 1")
            verify(!button.enabled)
            verify(!findChild(view, "accessLimitsMenuButton").enabled)
            mouseClick(button)
            verify(!_accessLimits.aux(0).enabled)
            // Nor can C++ change one behind the view's back.
            _accessLimits.aux(0).enabled = true
            verify(!_accessLimits.aux(0).enabled)
            root.shoot(this, "accesslimits-locked")
        }

        function test_unlock() {
            lockWith("2580")
            var page = openPasscode()
            compare(page.entryState, "unlock")
            compare(findChild(page, "passcodeHeader").text, "Enter Passcode")
            compare(findChild(page, "passcodeSubheader").text, "Enter your passcode to proceed.")
            root.shoot(this, "passcode-unlock")
            tapCode("2581")
            compare(page.errorCount, 1)
            verify(_accessLimits.isLocked)
            verify(passcodeView() !== null)
            tapCode("2580")
            tryCompare(passcodeLoader, "source", "")
            verify(!_accessLimits.isLocked)
            verify(limitButton("Aux 1").enabled)
            verify(findChild(view, "padlock").source.toString().indexOf("padlock_open") >= 0)
        }

        // Digits from the keyboard; Backspace takes the last back; Escape
        // cancels.
        function test_keyboard() {
            var page = openPasscode()
            activateWindow()
            keyClick(Qt.Key_3)
            keyClick(Qt.Key_9)
            keyClick(Qt.Key_Backspace)
            compare(page.entry, "3")
            activateWindow()
            keyClick(Qt.Key_1)
            keyClick(Qt.Key_4)
            keyClick(Qt.Key_1)
            tryCompare(page, "entry", "")
            compare(page.entryState, "second entry")
            activateWindow()
            for (var k of [Qt.Key_3, Qt.Key_1, Qt.Key_4, Qt.Key_1])
                keyClick(k)
            tryCompare(passcodeLoader, "source", "")
            verify(_accessLimits.isLocked)
            _routingTest.rememberPasscode("3141")
            openPasscode()
            activateWindow()
            keyClick(Qt.Key_Escape)
            tryCompare(passcodeLoader, "source", "")
            verify(_accessLimits.isLocked)
        }

        function test_cancelChangesNothing_data() {
            return [{ tag: "unlocked", locked: false }, { tag: "locked", locked: true }]
        }
        function test_cancelChangesNothing(data) {
            if (data.locked)
                lockWith("1357")
            var before = _routingTest.storeContents()
            var page = openPasscode()
            tapCode("13")
            mouseClick(findChild(page, "keyCancel"))
            tryCompare(passcodeLoader, "source", "")
            compare(_accessLimits.isLocked, data.locked)
            compare(_routingTest.storeContents(), before)
        }

        // A fifth digit is not taken; Delete on nothing does nothing.
        function test_fourDigitsAtMost() {
            var page = openPasscode()
            mouseClick(findChild(page, "keyDelete"))
            compare(page.entry, "")
            tapCode("5")
            mouseClick(findChild(page, "keyDelete"))
            compare(page.entry, "")
            tapCode("98765")
            compare(page.firstEntry, "9876")
            tryCompare(page, "entry", "")
            compare(page.entryState, "second entry")
        }

        // The store holds a digest: not the digits, not under "passcode".
        function test_storeHoldsNoDigits() {
            lockWith("8642")
            var stored = _routingTest.storeContents()
            verify(stored.indexOf("passcodeHash") >= 0, stored)
            verify(stored.indexOf("8642") < 0, stored)
            verify(!/^passcode=/m.test(stored), stored)
        }
    }
}
