#pragma once

// The desktop's own file dialogs a view opens (a widget window beside the
// QML one), for the GUI tests that link Qt Widgets.

#include "TestTimeout.h"

#include <QApplication>
#include <QFileDialog>
#include <QtTest>

namespace DesktopDialogs {

// The file dialog shown, once it is open; null when none opened within the
// test bound.
inline QFileDialog* openFileDialog()
{
    QFileDialog* found = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible())
                    found = dialog;
            }
            return found != nullptr;
        },
        TestTimeout::bound());
    return shown ? found : nullptr;
}

} // namespace DesktopDialogs
