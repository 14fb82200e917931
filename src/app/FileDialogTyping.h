#pragma once

#include <QObject>

// What the user types into the desktop's file dialog is what it takes.
//
// The dialog (QFileDialog, behind QtQuick's FileDialog and its platform
// kin) answers with the rows selected in its list, and takes the typed name
// only when none is. It selects the row of what is typed as it goes, and
// drops the earlier ones only while the name field has the focus; its list
// fills and sorts on a thread of its own, and a selection outside the folder
// shown can come back after such a change. A path typed and accepted with
// Return could so come with other folders on its way (/, /tmp, the home):
// the dialog then reports several, fileUrl is empty, and an export got no
// folder; or the first of them, somewhere the user never chose. Typed into
// a dialog that was not the active window, the selected names were also
// written back over the path.
//
// So a key for a file dialog (or the completer's list over its name field)
// makes it the active window first, and any edit of the name field empties
// the list's selection: on acceptance the dialog reads the name field, with
// its own rules (relative to the folder shown, "~", a trailing "/") and its
// own warning when there is no such folder. A row clicked afterwards is
// selected and written into the field as before. Installed on the
// application; GUI thread only.
class FileDialogTyping : public QObject
{
    Q_OBJECT

public:
    explicit FileDialogTyping(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
