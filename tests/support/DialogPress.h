#pragma once

// A button of the shown generic dialog pressed as a user presses it: through
// the controller's one door, press(), once the dialog can be read (one that
// took another's place holds its buttons a moment). False when it never
// could be, or the press was refused.

#include "GenericDialogController.h"
#include "TestTimeout.h"

#include <QtTest>

inline bool pressWhenReadable(GenericDialogController* dialog, int number)
{
    if (!QTest::qWaitFor([dialog] { return dialog->isAnswerable(); }, TestTimeout::bound()))
        return false;
    return dialog->press(number);
}
inline bool pressWhenReadable(GenericDialogController& dialog, int number) { return pressWhenReadable(&dialog, number); }
