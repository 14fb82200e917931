#pragma once

// What the start-up tests that meet a troubled data folder share: a private
// mount namespace for the small file systems they mount, and the notice the
// window shows with the click on its "OK".

#include "GuiDriver.h"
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

// Called from a static initializer, before any thread exists (a namespace
// cannot be left by one thread of many): what is mounted afterwards is this
// process's alone and goes with it. The reason it could not be ("" when
// entered).
inline QString enterPrivateMounts()
{
    if (::geteuid() != 0)
        return QStringLiteral("mounting a small file system needs root");
    if (::unshare(CLONE_NEWNS) != 0)
        return QStringLiteral("no private mount namespace: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return QStringLiteral("mounts cannot be made private: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    return QString();
}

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
