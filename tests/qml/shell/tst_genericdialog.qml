import QtQuick 2.15
import QtTest 1.15
import GenericDialogController 1.0
import shell 1.0
import testsupport 1.0

// The generic dialog's ask(): each button runs its own choice's action and
// no other, after the dialog has hidden; Escape answers by the choices'
// roles (a cancel, else a decline, else a message's lone acknowledgement,
// whatever their labels read), and nothing when there is no such answer.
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
            // A question that follows another takes presses once read.
            tryCompare(_genericDialogController, "answerable", true)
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

        // Questions of the forms the program asks, by their buttons and the
        // roles given here (an action where none is given): Escape takes only
        // an answer that undoes nothing and starts nothing, by its role, so a
        // reworded or translated label keeps the rule and a label alone
        // decides nothing. The roles the program's own questions give are
        // checked where each is asked, by the tests of its view.
        function test_escape_data() {
            var A = GenericDialogController.ActionRole, C = GenericDialogController.CancelRole
            var D = GenericDialogController.DeclineRole, K = GenericDialogController.AcknowledgeRole
            return [
                { tag: "message OK", texts: ["OK"], roles: [K], ran: ["OK"] },
                { tag: "message Ok", texts: ["Ok"], roles: [K], ran: ["Ok"] },
                { tag: "notice Dismiss", texts: ["Dismiss"], roles: [K], ran: ["Dismiss"] },
                { tag: "Yes/No", texts: ["Yes", "No"], roles: [A, D], ran: ["No"] },
                { tag: "action and Cancel", texts: ["Delete", "Cancel"], roles: [A, C], ran: ["Cancel"] },
                { tag: "Cancel before the action", texts: ["Cancel", "Delete All"], roles: [C, A], ran: ["Cancel"] },
                { tag: "OK that acts, and Cancel", texts: ["OK", "Cancel"], roles: [A, C], ran: ["Cancel"] },
                { tag: "Cancel before No", texts: ["No", "Cancel", "Yes"], roles: [D, C, A], ran: ["Cancel"] },
                { tag: "progress with Cancel", texts: ["Cancel"], roles: [C], ran: ["Cancel"] },
                { tag: "single action Continue", texts: ["Continue"], roles: [A], ran: [] },
                { tag: "single action Abort", texts: ["Abort"], roles: [A], ran: [] },
                { tag: "choice of shows", texts: ["Hollins", "computer", "Go Offline"], roles: [A, A, A], ran: [] },
                { tag: "Download or Work Offline", texts: ["Download Tessara", "Work Offline"], roles: [A, A], ran: [] },
                { tag: "Reboot or Go Offline", texts: ["Reboot", "Go Offline"], roles: [A, A], ran: [] },
                { tag: "translated Cancel", texts: ["Löschen", "Abbrechen"], roles: [A, C], ran: ["Abbrechen"] },
                { tag: "reworded No", texts: ["Keep it", "Not now"], roles: [A, D], ran: ["Not now"] },
                { tag: "reworded acknowledgement", texts: ["Got it"], roles: [K], ran: ["Got it"] },
                { tag: "acknowledgement beside an action", texts: ["OK", "Update"], roles: [K, A], ran: [] },
                { tag: "label Cancel on an action", texts: ["Cancel"], roles: [A], ran: [] },
                { tag: "label No on an action, and Yes", texts: ["Yes", "No"], roles: [A, A], ran: [] },
                { tag: "label OK without a role", texts: ["OK"], roles: [undefined], ran: [] },
            ]
        }
        function test_escape(data) {
            asked(data.tag, data.texts.map(function (text, i) {
                var c = choice(text)
                if (data.roles[i] !== undefined)
                    c.role = data.roles[i]
                return c
            }))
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
