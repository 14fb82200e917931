#pragma once

// What the devices-list tests share: the window driver and the ways into the
// devices slide-over and the objects behind it.

#include "ConnectivityManager.h"
#include "GenericDialogController.h"
#include "GuiDriver.h"
#include "MixerManager.h"
#include "OrvDevice.h"
#include "QueuedCall.h"
#include "RootPresenter.h"

#include <QtTest>

class DevicesDriver
{
protected:
    GuiDriver gui{nullptr};

    static RootPresenter* root() { return RootPresenter::singleton(); }
    static OrvDevice* current() { return qobject_cast<OrvDevice*>(MixerManager::singleton()->getCurrentDevice()); }
    static ConnectivityManager* cm()
    {
        return qobject_cast<ConnectivityManager*>(ConnectivityManager::get_instance());
    }

    // Asked on the communications thread, where browsing is decided.
    static bool browsing(int timeoutMs)
    {
        bool result = false;
        ConnectivityManager* manager = cm();
        if (!queuedRun(manager, [&] { result = manager->isBrowsing(); }, timeoutMs))
            return false;
        return result;
    }

    void openDevices()
    {
        if (root()->currentSlideover() != RootPresenter::SLIDEOVER_DEVICES)
            QVERIFY(gui.click(QStringLiteral("devicesButton")));
        QCOMPARE(root()->currentSlideover(), RootPresenter::SLIDEOVER_DEVICES);
        QVERIFY(gui.waitSlideoverOpen(QStringLiteral("devices")));
    }
    // The generic dialog shown, or gone (it leaves a moment after its answer).
    // Shown means up and answerable, as a user reads a question before
    // answering it: a dialog that took another's place holds its buttons
    // (and Escape) a moment.
    bool waitDialog(bool shown)
    {
        if (!GuiDriver::waitShown(gui.find(QStringLiteral("genericDialog"), nullptr, false), shown))
            return false;
        return !shown
               || QTest::qWaitFor([] { return GenericDialogController::singleton()->isAnswerable(); },
                                  TestTimeout::bound());
    }
};
