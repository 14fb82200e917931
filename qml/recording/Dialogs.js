.import GenericDialogController 1.0 as Dialog

// The recording page's questions and notices, on the window's one generic
// dialog (its ask()).

// A question answered by "OK" or "Cancel": the action runs on "OK".
function confirm(title, message, action) {
    genericDialog.ask(title, message, [{ text: "OK", action: action },
                                      { text: "Cancel", role: Dialog.GenericDialogController.CancelRole }])
}

// A notice with one "OK".
function inform(title, message) {
    genericDialog.ask(title, message, [{ text: "OK", role: Dialog.GenericDialogController.AcknowledgeRole }])
}
