#pragma once

#include "GenericDialogController.h"
#include "TolvanEnums.h"
#include "UpdateFlow.h"

#include <QString>
#include <QStringList>

#include <functional>

class CarilloMessage;

// What the two update flows (BlackMachine in the main application, then
// WhiteMachine in the updater) do alike: their dialogs, the progress text,
// posting the files, the reboots and how an update ends or fails.
class FirmwareUpdateMachine : public UpdateFlow
{
    Q_OBJECT

public:
    FirmwareUpdateMachine(Kind kind, MachineContext* device, QObject* parent = nullptr);
    ~FirmwareUpdateMachine() override;

public slots:
    // The progress dialog's "Abort".
    void abortUpdate();

protected:
    static StateEvent* request(CarilloMessage* message, const char* text);
    static bool isWifiModel(int model);
    TolvanEnums::CORVANE_model model() const;

    // The texts both flows ask with.
    QString confirmationText() const;
    QString wifiWarningText() const;
    // format holds %1 (the file's number) and %2 (the number of files).
    QString fileStepText(const QString& format) const;

    // The question dialog; a choice's action runs on this flow's thread,
    // and not at all once the flow is gone.
    void ask(const QString& text, const QVector<GenericDialogController::Choice>& choices);
    void hideDialog();
    // The progress dialog with its "Abort", then begin_update.
    void showUpdateProgress(const QString& firstStep);
    void progressText(const QString& text, bool resetValue = true);

    // Posts the next listed file. With nothing listed at the first post the
    // update just ends; a listed file the program does not carry fails it.
    StateEvent* postNextFile(bool first);
    // The reboot request into appId: the connection plays dead for deadMs,
    // and off a wire the update timer runs for timerMs.
    StateEvent* rebootInto(int appId, int deadMs, int timerMs, const char* logText);
    // The mixer is back after the update: over, unless an archive is still
    // to restore (the connect sequence keeps the dialog until it is done).
    void mixerReturned();
    // Stops the update: timer stopped, dialog hidden at once, end_update.
    void endUpdate();
    // endUpdate, offline, then a notice that tells why.
    void failUpdate(const QString& text);
    void failInstall();
    void goOffline();

    // Transition actions both flows' tables share; each takes the
    // waypoint's input.
    StateEvent* returned(const WaypointInput*);
    StateEvent* filePosting(const WaypointInput*);
    StateEvent* fileChecking(const WaypointInput*);
    StateEvent* installFailed(const WaypointInput*);
    StateEvent* stopped(const WaypointInput*);

    bool wifiWarningShown = false;
};
