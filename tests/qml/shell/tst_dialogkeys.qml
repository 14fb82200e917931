import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import GenericDialogController 1.0
import controls 1.0
import shell 1.0
import theme 1.0
import testsupport 1.0

// The keyboard of the generic dialog and of an alert, alone: each takes the
// focus as it shows (its field, else the button Escape presses, else its
// first), Tab and Shift+Tab go round its own items only, Return or Space
// presses the focused button (drawn with the theme's focus frame), Return in
// the field the accepting button, a key inside the reading-time hold
// nothing, and no key reaches the field behind; when it goes, the focus is
// back on that field.
TestWindow {
    id: root

    readonly property var mainWindow: root
    readonly property alias touchCatcher: catcher
    property var ran: []

    // What lies behind: a field that had the keyboard.
    TextField {
        id: behind
        objectName: "behindField"
        width: 200
        text: "behind"
    }

    Alert {
        id: alert
        objectName: "testAlert"
        fieldFirst: true
        popoverWidth: 300
        popoverHeight: 200
        Column {
            parent: alert.layoutGuide
            anchors.fill: parent
            anchors.margins: Theme.panelPadding
            spacing: Theme.spacingRow
            MouseAwareTextField {
                objectName: "alertField"
                width: parent.width
                height: 32
                text: "field"
            }
            StandardButton {
                objectName: "alertCancel"
                text: "Cancel"
                onClicked: { root.ran = root.ran.concat(["Cancel"]); alert.shown = false }
            }
            StandardButton {
                objectName: "alertOk"
                text: "OK"
                isDefault: true
                onClicked: { root.ran = root.ran.concat(["OK"]); alert.shown = false }
            }
        }
    }

    Item {
        id: popovers
        anchors.fill: parent
        GenericDialog { id: genericDialog }
    }
    EscapeShortcut { scope: popovers; panels: [] }

    MouseArea { id: catcher; anchors.fill: parent; enabled: false }

    KeyTestCase {
        name: "DialogKeys"
        when: windowShown

        function choice(text, role) {
            return { text: text, role: role, action: function (field) {
                root.ran = root.ran.concat([text + (field ? ":" + field : "")])
            } }
        }
        // The dialog of that kind asked, the keyboard on the field behind.
        function ask(kind, held) {
            var A = GenericDialogController.ActionRole, C = GenericDialogController.CancelRole
            var D = GenericDialogController.DeclineRole, K = GenericDialogController.AcknowledgeRole
            if (kind === "notice")
                genericDialog.ask("Notice", "Read this.", [choice("OK", K)])
            else if (kind === "question")
                genericDialog.ask("Recall Snapshot", "Recall this snapshot?", [choice("Yes", A), choice("No", D)])
            else if (kind === "field question")
                genericDialog.ask("Rename Track", "The new name?", [choice("Rename", A), choice("Cancel", C)], "Old")
            else if (kind === "choice of shows")
                genericDialog.ask("Show Synchronization", "Which?", [choice("Hollins", A), choice("computer", A),
                                                                     choice("Go Offline", A)])
            tryCompare(genericDialog, "bounce", 1)
            // Read first, as a person would, unless the row is about the hold.
            if (!held)
                tryCompare(_genericDialogController, "answerable", true, 5000)
        }
        // The first item of the dialog or alert of that kind.
        function firstOf(kind) {
            return { "notice": "genericDialogButton0", "question": "genericDialogButton1",
                     "field question": "genericDialogTextField", "choice of shows": "genericDialogButton0",
                     "alert": "alertField" }[kind]
        }
        function focusName() {
            var item = root.Window.activeFocusItem
            return item ? item.objectName : "(none)"
        }
        function within(item, holder) {
            for (var p = item; p; p = p.parent) {
                if (p === holder)
                    return true
            }
            return false
        }

        function type(text) {
            for (var i = 0; i < text.length; ++i)
                keyClick(text[i] === " " ? Qt.Key_Space : text[i])
        }

        function init() {
            root.ran = []
            activateWindow()
            behind.text = "behind"
            behind.forceActiveFocus()
            tryCompare(_genericDialogController, "answerable", true)
        }
        // When cleanup() last took everything down.
        property real closedAt: 0
        function cleanup() {
            _genericDialogController.reset(true)
            alert.shown = false
            alert.fieldFirst = true
            tryCompare(genericDialog, "visible", false)
            closedAt = Date.now()
        }

        // Tab from the first item, then Shift+Tab back: the names the
        // keyboard visits, round its own items only.
        function test_tabGoesRoundItsOwnItems_data() {
            return [
                { tag: "notice", first: "genericDialogButton0", tabs: ["genericDialogButton0"] },
                { tag: "question", first: "genericDialogButton1", tabs: ["genericDialogButton0", "genericDialogButton1"] },
                { tag: "field question", first: "genericDialogTextField",
                  tabs: ["genericDialogButton0", "genericDialogButton1", "genericDialogTextField"] },
                { tag: "choice of shows", first: "genericDialogButton0",
                  tabs: ["genericDialogButton1", "genericDialogButton2", "genericDialogButton0"] },
                { tag: "alert", first: "alertField", tabs: ["alertCancel", "alertOk", "alertField"] },
                // Not there for its field: its first button, the field by Tab.
                { tag: "alert, its field not first", first: "alertCancel", tabs: ["alertOk", "alertField", "alertCancel"] },
            ]
        }
        function test_tabGoesRoundItsOwnItems(data) {
            var isAlert = data.tag.indexOf("alert") === 0
            var holder = isAlert ? alert : genericDialog
            alert.fieldFirst = data.tag === "alert"
            if (isAlert)
                alert.shown = true
            else
                ask(data.tag)
            tryVerify(function () { return focusName() === data.first }, 5000, focusName())
            var seen = []
            for (var i = 0; i < data.tabs.length; ++i) {
                keyClick(Qt.Key_Tab)
                verify(within(root.Window.activeFocusItem, holder), focusName())
                seen.push(focusName())
            }
            compare(seen, data.tabs)
            var back = []
            for (var j = 0; j < data.tabs.length; ++j) {
                keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
                back.push(focusName())
            }
            compare(back, data.tabs.slice(0, -1).reverse().concat([data.first]))
            // Typed keys reach nothing behind.
            keyClick(Qt.Key_X)
            keyClick(Qt.Key_Up)
            compare(behind.text, "behind")
            compare(root.ran, [])
        }

        // Return or Space on the focused button presses it; Return in the
        // field presses the accepting button with the field's text; Space in
        // the field is typed there. Then the focus is back behind.
        function test_keysPressTheFocusedButton_data() {
            return [
                { tag: "notice, Return", kind: "notice", tabs: 0, key: Qt.Key_Return, ran: ["OK"] },
                { tag: "notice, Space", kind: "notice", tabs: 0, key: Qt.Key_Space, ran: ["OK"] },
                { tag: "question, Return on No", kind: "question", tabs: 0, key: Qt.Key_Return, ran: ["No"] },
                { tag: "question, Tab, Space on Yes", kind: "question", tabs: 1, key: Qt.Key_Space, ran: ["Yes"] },
                { tag: "question, Enter", kind: "question", tabs: 1, key: Qt.Key_Enter, ran: ["Yes"] },
                { tag: "field question, Return in the field", kind: "field question", tabs: 0, typed: "New",
                  key: Qt.Key_Return, ran: ["Rename:New"] },
                { tag: "field question, Tab twice, Return on Cancel", kind: "field question", tabs: 2, typed: "New",
                  key: Qt.Key_Return, ran: ["Cancel:New"] },
                { tag: "choice of shows, Tab, Return", kind: "choice of shows", tabs: 1, key: Qt.Key_Return,
                  ran: ["computer"] },
                { tag: "alert, Return in the field", kind: "alert", tabs: 0, key: Qt.Key_Return, ran: ["OK"] },
                { tag: "alert, Tab, Space on Cancel", kind: "alert", tabs: 1, key: Qt.Key_Space, ran: ["Cancel"] },
                { tag: "alert, Escape", kind: "alert", tabs: 0, key: Qt.Key_Escape, ran: ["Cancel"] },
            ]
        }
        function test_keysPressTheFocusedButton(data) {
            if (data.kind === "alert")
                alert.shown = true
            else
                ask(data.kind)
            tryVerify(function () { return focusName() === firstOf(data.kind) }, 5000, focusName())
            if (data.typed)
                type(data.typed)
            for (var i = 0; i < data.tabs; ++i)
                keyClick(Qt.Key_Tab)
            keyClick(data.key)
            compare(root.ran, data.ran)
            if (data.kind === "alert")
                compare(alert.shown, false)
            else
                tryCompare(_genericDialogController, "shown", false)
            compare(behind.text, "behind")
            tryVerify(function () { return root.Window.activeFocusItem === behind }, 5000, focusName())
        }

        function test_spaceInTheFieldIsTyped() {
            ask("field question")
            tryVerify(function () { return focusName() === "genericDialogTextField" }, 5000, focusName())
            type("a b")
            compare(findChild(genericDialog, "genericDialogTextField").text, "a b")
            verify(_genericDialogController.shown)
            compare(root.ran, [])
        }

        // Escape answers only a Cancel, No or Dismiss role; a choice of
        // shows keeps it.
        function test_escapeKeepsAChoiceWithoutSuchAnAnswer() {
            ask("choice of shows")
            tryVerify(function () { return focusName() === "genericDialogButton0" }, 5000, focusName())
            keyClick(Qt.Key_Escape)
            verify(_genericDialogController.shown)
            compare(root.ran, [])
            compare(focusName(), "genericDialogButton0")
        }

        // A dialog that took another's place answers no key before it could
        // be read, as it answers no click: it keeps the keyboard on itself.
        // Then the same key answers it.
        function test_aKeyInsideTheHoldAnswersNothing() {
            ask("question")
            tryCompare(_genericDialogController, "answerable", true)
            keyClick(Qt.Key_Return)
            compare(root.ran, ["No"])
            root.ran = []
            ask("notice", true)
            compare(_genericDialogController.answerable, false)
            tryVerify(function () { return focusName() === "genericDialog" }, 5000, focusName())
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Space)
            compare(root.ran, [])
            verify(_genericDialogController.shown)
            tryCompare(_genericDialogController, "answerable", true, 5000)
            keyClick(Qt.Key_Return)
            compare(root.ran, ["OK"])
        }

        // A dialog or alert that comes while the user types in a field
        // behind it answers no key before it could be read: the keys go
        // nowhere (not into the field behind, nor into its own), the
        // keyboard stays on the dialog itself, nothing framed, and typing
        // on holds it on. Then a deliberate key answers it.
        function test_aDialogMetWhileTypingAnswersNoKey_data() {
            var rows = []
            var kinds = [{ kind: "question", holder: "genericDialog", answer: ["No"] },
                         { kind: "field question", holder: "genericDialog", answer: ["Rename:Old"] },
                         { kind: "alert", holder: "testAlert", answer: ["OK"] }]
            var keys = [{ name: "Space", keys: [Qt.Key_Space, Qt.Key_Space] },
                        { name: "Return", keys: [Qt.Key_Return, Qt.Key_Return] },
                        { name: "letters", keys: [Qt.Key_X, Qt.Key_Y, Qt.Key_Escape, Qt.Key_Tab] }]
            for (var i = 0; i < kinds.length; ++i) {
                for (var j = 0; j < keys.length; ++j)
                    rows.push({ tag: kinds[i].kind + ", " + keys[j].name, kind: kinds[i].kind, holder: kinds[i].holder,
                                keys: keys[j].keys, answer: kinds[i].answer })
            }
            return rows
        }
        function test_aDialogMetWhileTypingAnswersNoKey(data) {
            compare(focusName(), "behindField")
            type("ab")
            compare(behind.text, "behindab")
            // It comes on its own, not in the place of the row before's
            // (which would hold it for that).
            tryVerify(function () { return Date.now() - closedAt >= _genericDialogController.readingTime }, 5000)
            var isAlert = data.kind === "alert"
            var holder = isAlert ? alert : genericDialog
            if (isAlert)
                alert.shown = true
            else
                ask(data.kind, true)
            verify(holder.held)
            for (var i = 0; i < data.keys.length; ++i)
                keyClick(data.keys[i])
            compare(root.ran, [])
            verify(isAlert ? alert.shown : _genericDialogController.shown)
            compare(behind.text, "behindab")
            compare(focusName(), data.holder)
            verify(holder.held)
            var field = findChild(holder, isAlert ? "alertField" : "genericDialogTextField")
            if (data.kind !== "question")
                compare(field.text, isAlert ? "field" : "")
            verify(!findChild(holder, isAlert ? "alertCancel" : "genericDialogButton0").activeFocus)
            // Read: its first item has the keyboard, and Return answers.
            tryVerify(function () { return !holder.held }, 5000)
            tryVerify(function () { return focusName() === firstOf(data.kind) }, 5000, focusName())
            keyClick(Qt.Key_Return)
            compare(root.ran, data.answer)
            tryVerify(function () { return root.Window.activeFocusItem === behind }, 5000, focusName())
            compare(behind.text, "behindab")
        }

        // An alert that program code opens while the dialog has the
        // keyboard waits for it: Return answers the dialog, and only then
        // does the alert take the keyboard.
        function test_anAlertOpenedUnderTheDialogWaitsForIt() {
            ask("question")
            tryVerify(function () { return focusName() === "genericDialogButton1" }, 5000, focusName())
            alert.shown = true
            tryCompare(alert, "opacity", 1)
            compare(focusName(), "genericDialogButton1")
            verify(alert.keysWaiting)
            keyClick(Qt.Key_Return)
            compare(root.ran, ["No"])
            verify(alert.shown)
            tryVerify(function () { return focusName() === "alertField" }, 5000, focusName())
            keyClick(Qt.Key_Return)
            compare(root.ran, ["No", "OK"])
            tryVerify(function () { return root.Window.activeFocusItem === behind }, 5000, focusName())
        }

        // press() takes only a button the dialog has.
        function test_pressRefusesANumberThatIsNoButton() {
            ask("question")
            compare(_genericDialogController.press(0), false)
            compare(_genericDialogController.press(3), false)
            compare(_genericDialogController.press(-1), false)
            verify(_genericDialogController.shown)
            compare(root.ran, [])
            verify(_genericDialogController.press(2))
        }

        // The focused button is drawn with the theme's frame round it, and
        // only it.
        function test_focusFrameIsDrawn_data() {
            return [
                { tag: "dialog button", kind: "question", name: "genericDialogButton1", other: "genericDialogButton0" },
                { tag: "alert button", kind: "alert", name: "alertCancel", other: "alertOk", tabs: 1 },
            ]
        }
        function test_focusFrameIsDrawn(data) {
            var holder = data.kind === "alert" ? alert : genericDialog
            if (data.kind === "alert") {
                alert.shown = true
                tryCompare(alert, "opacity", 1)
            } else {
                ask(data.kind)
            }
            tryVerify(function () { return focusName() === firstOf(data.kind) }, 5000, focusName())
            for (var i = 0; i < (data.tabs || 0); ++i)
                keyClick(Qt.Key_Tab)
            var button = findChild(holder, data.name)
            tryCompare(button, "activeFocus", true)
            var frame = findChild(button, "focusFrame")
            verify(frame)
            verify(frame.visible)
            compare(frame.border.width, Theme.focusFrameWidth)
            verify(Qt.colorEqual(frame.border.color, Theme.focusFrame))
            verify(!findChild(findChild(holder, data.other), "focusFrame").visible)
            // Drawn: the ring's pixels on the left of the button, halfway down.
            waitForRendering(root)
            var image = grabImage(root)
            var at = button.mapToItem(root, -Theme.focusFrameGap - Theme.focusFrameWidth / 2, button.height / 2)
            verify(Qt.colorEqual(image.pixel(Math.round(at.x), Math.round(at.y)), Theme.focusFrame),
                   "" + image.pixel(Math.round(at.x), Math.round(at.y)))
        }
    }
}
