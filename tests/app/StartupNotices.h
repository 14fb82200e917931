#pragma once

// What the start-up tests that meet a troubled data folder share: a private
// mount namespace for the small file systems they mount, and the notice the
// window shows with the click on its "OK".

#include "GuiDriver.h"
#include "PrivateMounts.h"
#include "TestTimeout.h"

#include "GenericDialogController.h"

#include <QQuickItem>
#include <QString>
#include <QtTest>

#include <cerrno>
#include <cstring>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace StartupNotices {

using TestMounts::enterPrivateMounts;

// The title of the dialog on screen ("" when none).
inline QString shownTitle()
{
    GenericDialogController* dialog = GenericDialogController::singleton();
    return dialog->isShown() ? dialog->getTitleText() : QString();
}

// The shown notice has one button, "OK" (or label): a click on it takes the
// notice away (the next waiting one, if any, may take its place).
inline void dismissNotice(const GuiDriver& gui, const QString& label = QStringLiteral("OK"))
{
    GenericDialogController* dialog = GenericDialogController::singleton();
    QCOMPARE(dialog->getButtonCount(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(gui.find(QStringLiteral("genericDialogButton0")), TestTimeout::bound());
    QCOMPARE(gui.find(QStringLiteral("genericDialogButton0"))->property("label").toString(), label);
    const QString title = dialog->getTitleText();
    QVERIFY(gui.click(QStringLiteral("genericDialogButton0")));
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isShown() || dialog->getTitleText() != title, TestTimeout::bound());
}

} // namespace StartupNotices
