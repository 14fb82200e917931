#include "FileDialogTyping.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLineEdit>

namespace {

// The names the dialog's own form gives its name field and its list.
const char* const nameFieldName = "fileNameEdit";
const char* const listName = "listView";
// Set on a dialog whose name field is followed already.
const char* const followedProperty = "tessaraNameFieldFollowed";

void followNameField(QFileDialog* dialog)
{
    if (dialog->property(followedProperty).toBool())
        return;
    auto* field = dialog->findChild<QLineEdit*>(QLatin1String(nameFieldName));
    auto* list = dialog->findChild<QAbstractItemView*>(QLatin1String(listName));
    if (!field || !list)
        return;
    dialog->setProperty(followedProperty, true);
    // After the dialog's own handling of the change, which selects the row
    // of what is typed.
    QObject::connect(field, &QLineEdit::textEdited, list, [list] {
        if (QItemSelectionModel* selection = list->selectionModel())
            selection->clear();
    });
}

} // namespace

FileDialogTyping::FileDialogTyping(QObject* parent)
    : QObject(parent)
{
}

bool FileDialogTyping::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::Show) || !watched->isWidgetType())
        return false;
    if (type == QEvent::Show) {
        if (auto* dialog = qobject_cast<QFileDialog*>(watched))
            followNameField(dialog);
        return false;
    }
    QWidget* window = static_cast<QWidget*>(watched)->window();
    // The completer's list under the name field takes the keys while shown.
    if (window->windowType() == Qt::Popup && window->focusProxy())
        window = window->focusProxy()->window();
    auto* dialog = qobject_cast<QFileDialog*>(window);
    if (dialog && dialog->isVisible() && !dialog->isActiveWindow()) {
        // At once for this key (the field it goes to takes the focus), and
        // the window system asked to agree.
        QApplication::setActiveWindow(dialog);
        dialog->activateWindow();
    }
    return false;
}
