// Questions through the window's one dialog (genericDialog), for the views
// that ask before they act. Each importing document has its own copy, which
// sees the window's names through that document.

// Asks with the buttons "Yes" and "No"; the dialog hides, then yes() or no()
// runs (either may be null).
function yesNo(title, message, yes, no) {
    _genericDialogController.reset(false)
    _genericDialogController.titleText = title
    _genericDialogController.messageText = message
    _genericDialogController.addButton("Yes")
    _genericDialogController.addButton("No")
    genericDialog.callback = function (button) {
        _genericDialogController.hide()
        if (button === 1) {
            if (yes)
                yes()
        } else if (no) {
            no()
        }
    }
    _genericDialogController.show()
}
