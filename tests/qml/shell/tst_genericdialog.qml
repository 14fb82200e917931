import QtQuick 2.15
import QtTest 1.15
import shell 1.0
import testsupport 1.0

// The generic dialog's ask(): each button runs its own choice's action and
// no other, after the dialog has hidden; Escape answers "Cancel", "No" or a
// message's lone acknowledgement, and nothing when there is no such answer.
TestWindow {
    id: root

    property var ran: []

    Item {
        id: popovers
        anchors.fill: parent
        GenericDialog { id: genericDialog }
    }
    EscapeShortcut { id: escapeShortcut; scope: popovers }

    KeyTestCase {
        name: "GenericDialogAsk"
        when: windowShown

        function choice(text) {
            return { text: text, action: function (field) {
                root.ran = root.ran.concat([text + (field !== undefined && field !== "" ? ":" + field : "")])
                // The dialog is already on its way down.
                verify(!_genericDialogController.shown, text + " ran while the dialog was up")
            } }
        }
        function asked(title, choices, fieldText) {
            root.ran = []
            genericDialog.ask(title, "Message of " + title, choices, fieldText)
            tryCompare(genericDialog, "bounce", 1)
            compare(_genericDialogController.titleText, title)
            compare(_genericDialogController.messageText, "Message of " + title)
        }
        function closed() {
            tryCompare(_genericDialogController, "shown", false)
            tryCompare(genericDialog, "visible", false)
        }

        function cleanup() {
            if (_genericDialogController.shown)
                _genericDialogController.hide(true)
            tryCompare(genericDialog, "visible", false)
        }

        function test_mousePressRunsItsChoiceOnly_data() {
            return [
                { tag: "first of three", texts: ["Keep", "Replace", "Cancel"], press: 0 },
                { tag: "middle of three", texts: ["Keep", "Replace", "Cancel"], press: 1 },
                { tag: "last of two", texts: ["Cancel", "Delete All"], press: 1 },
                { tag: "five", texts: ["A", "B", "C", "D", "E"], press: 4 },
            ]
        }
        function test_mousePressRunsItsChoiceOnly(data) {
            asked(data.tag, data.texts.map(choice))
            compare(_genericDialogController.buttonsText, data.texts)
            var button = findChild(genericDialog, "genericDialogButton" + data.press)
            verify(button)
            mouseClick(button)
            compare(root.ran, [data.texts[data.press]])
            closed()
            compare(root.ran, [data.texts[data.press]])
        }

        function test_choiceWithoutActionOnlyCloses() {
            asked("No action", [choice("Yes"), { text: "No" }])
            mouseClick(findChild(genericDialog, "genericDialogButton1"))
            closed()
            compare(root.ran, [])
        }

        function test_actionGetsTheFieldText() {
            asked("Rename", [choice("Rename"), choice("Cancel")], "Old")
            compare(_genericDialogController.showTextField, true)
            compare(_genericDialogController.textFieldString, "Old")
            var field = findChild(genericDialog, "genericDialogTextField")
            verify(field)
            field.text = "New"
            mouseClick(findChild(genericDialog, "genericDialogButton0"))
            compare(root.ran, ["Rename:New"])
            closed()
        }

        // The dialogs the program asks, by their buttons: Escape takes only
        // an answer that undoes nothing and starts nothing.
        function test_escape_data() {
            return [
                { tag: "message OK (Device Mismatch)", texts: ["OK"], ran: ["OK"] },
                { tag: "message Ok (Import Unsuccessful)", texts: ["Ok"], ran: ["Ok"] },
                { tag: "notice Dismiss (Show Synchronization notice)", texts: ["Dismiss"], ran: ["Dismiss"] },
                { tag: "Yes/No (Delete Snapshot)", texts: ["Yes", "No"], ran: ["No"] },
                { tag: "action and Cancel (Clear Patching)", texts: ["Clear Patching", "Cancel"], ran: ["Cancel"] },
                { tag: "Cancel before the action (Delete All)", texts: ["Cancel", "Delete All"], ran: ["Cancel"] },
                { tag: "OK that acts, and Cancel (recording confirm)", texts: ["OK", "Cancel"], ran: ["Cancel"] },
                { tag: "Cancel before No", texts: ["No", "Cancel", "Yes"], ran: ["Cancel"] },
                { tag: "progress with Cancel (Importing)", texts: ["Cancel"], ran: ["Cancel"] },
                { tag: "single action Continue (Device Firmware Update)", texts: ["Continue"], ran: [] },
                { tag: "single action Abort (Firmware Update In Progress)", texts: ["Abort"], ran: [] },
                { tag: "choice of shows (Show Synchronization)", texts: ["Hollins", "computer", "Go Offline"], ran: [] },
                { tag: "Download or Work Offline (Version Mismatch)", texts: ["Download Tessara", "Work Offline"], ran: [] },
                { tag: "Reboot or Go Offline", texts: ["Reboot", "Go Offline"], ran: [] },
            ]
        }
        function test_escape(data) {
            asked(data.tag, data.texts.map(choice))
            verify(escapeShortcut.enabled)
            activateWindow()
            keyClick(Qt.Key_Escape)
            compare(root.ran, data.ran)
            if (data.ran.length > 0)
                closed()
            else
                verify(_genericDialogController.shown)
        }

        // A later question's press runs only that question's choices.
        function test_nextQuestionForgetsTheLast() {
            asked("First", [choice("One")])
            mouseClick(findChild(genericDialog, "genericDialogButton0"))
            closed()
            asked("Second", [choice("Two")])
            mouseClick(findChild(genericDialog, "genericDialogButton0"))
            compare(root.ran, ["Two"])
            closed()
        }
    }
}
