.import GenericDialogController 1.0 as Dialog

// Questions through the window's one dialog (genericDialog), for the views
// that ask before they act. Each importing document has its own copy, which
// sees the window's names through that document.

// Asks with the buttons "Yes" and "No"; the dialog hides, then yes() or no()
// runs (either may be null).
function yesNo(title, message, yes, no) {
    genericDialog.ask(title, message, [{ text: "Yes", action: yes },
                                      { text: "No", action: no, role: Dialog.GenericDialogController.DeclineRole }])
}
