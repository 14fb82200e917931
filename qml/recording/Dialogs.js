// The recording page's questions and notices, on the window's one generic
// dialog. The answer first hides the dialog, then acts on the button
// (numbered from 1, in the order the buttons are given).

// fieldText: when given, the dialog shows a text field holding it; the
// action then gets the field's text as its second argument.
function ask(title, message, buttons, action, fieldText) {
    _genericDialogController.reset(false)
    _genericDialogController.titleText = title
    _genericDialogController.messageText = message
    if (fieldText !== undefined) {
        _genericDialogController.textFieldString = fieldText
        _genericDialogController.showTextField = true
    }
    for (var i = 0; i < buttons.length; ++i)
        _genericDialogController.addButton(buttons[i])
    genericDialog.callback = function (button) {
        var text = _genericDialogController.textFieldString
        _genericDialogController.hide()
        if (action)
            action(button, text)
    }
    _genericDialogController.show()
}

// A question answered by "OK" or "Cancel": the action runs on "OK".
function confirm(title, message, action) {
    ask(title, message, ["OK", "Cancel"], function (button) {
        if (button === 1)
            action()
    })
}

// A notice with one "OK".
function inform(title, message) {
    ask(title, message, ["OK"], null)
}
