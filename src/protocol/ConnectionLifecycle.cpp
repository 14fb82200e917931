#include "ConnectionLifecycle.h"

#include "CarilloDevice.h"
#include "CarilloMessage.h"
#include "CarilloSystemRequests.h"
#include "ConnectMachine.h"
#include "ConnectionTimings.h"
#include "Debugger.h"
#include "DeviceAlerts.h"
#include "DeviceTransfers.h"
#include "GenericDialogController.h"
#include "LogCategories.h"
#include "MixerListLink.h"
#include "OrvDevice.h"
#include "OrvDeviceParameterModel.h"
#include "OrvEnums.h"
#include "ParameterMachine.h"
#include "ParameterSendPhase.h"
#include "EraseMachine.h"
#include "PullMachine.h"
#include "PushMachine.h"
#include "ReadMachine.h"
#include "SnapshotEditMachine.h"
#include "SpacedPoll.h"
#include "StateEvent.h"
#include "SubscribeMachine.h"
#include "WriteMachine.h"

#include <QMetaEnum>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// An enum's key as words: "ORVCHANNEL_FX_RETURN" -> "fx return".
template <typename E>
QString enumWords(int value)
{
    QString key = QString::fromLatin1(QMetaEnum::fromType<E>().valueToKey(value));
    key = key.section(QLatin1Char('_'), 1).toLower();
    key.replace(QLatin1Char('_'), QLatin1Char(' '));
    return key;
}

const Parameter* parameterOf(const OrvDevice* mixer, quint64 key)
{
    const OrvDeviceParameterModel* model = mixer ? mixer->parameterModel() : nullptr;
    if (!model)
        return nullptr;
    const int target = ChangeStamp::targetOf(key);
    const int pid = int(ChangeStamp::pidOf(key));
    if (ChangeStamp::isText(key))
        return target == ORV_TARGET_SNAPSHOT ? model->snapshotStringParameterFromID(pid) : model->globalStringParameterFromID(pid);
    return target == ORV_TARGET_SNAPSHOT ? model->snapshotParameterFromID(pid) : model->globalParameterFromID(pid);
}

ParameterBatch asBatch(const QVector<ParameterSendPhase::UnsentChange>& changes)
{
    ParameterBatch batch;
    for (const ParameterSendPhase::UnsentChange& change : changes) {
        const int target = ChangeStamp::targetOf(change.key);
        const int pid = int(ChangeStamp::pidOf(change.key));
        if (ChangeStamp::isText(change.key))
            batch.texts.append({ target, pid, change.text });
        else
            batch.words.append({ target, pid, change.raw, false });
    }
    return batch;
}

} // namespace

// Read from the mixer object's tables, whose addresses never change once
// made.
ConnectionLifecycle::HeldName ConnectionLifecycle::heldName(const OrvDevice* mixer, quint64 key)
{
    const Parameter* p = parameterOf(mixer, key);
    if (!p)
        return { QStringLiteral("parameter %1 of target %2").arg(ChangeStamp::pidOf(key)).arg(ChangeStamp::targetOf(key)) };
    HeldName named;
    named.format = int(p->getFormat());
    const QString kind = ChangeStamp::isText(key) ? QStringLiteral("name") : enumWords<OrvEnums::OrvParameter>(p->getParameter());
    named.name = p->getChannel() == 0 ? kind
                                      : QStringLiteral("%1 %2 %3")
                                            .arg(enumWords<OrvEnums::OrvChannel>(p->getChannel()))
                                            .arg(p->getChannelInstance())
                                            .arg(kind);
    // The snapshot's tracking follows the user's changes; the program sets
    // it itself.
    named.own = !ChangeStamp::isText(key)
        && (p->getParameter() == OrvEnums::ORVPARAMETER_SNAPSHOT_DIRTY || p->getParameter() == OrvEnums::ORVPARAMETER_LAST_SNAPSHOT);
    return named;
}

ConnectionLifecycle::ConnectionLifecycle(CarilloDevice& connection)
    : QObject(&connection)
    , c(connection)
    , delayTimer(new QTimer(this))
    , watchdogTimer(new QTimer(this))
    , sendingTimer(new QTimer(this))
{
    delayTimer->setSingleShot(true);
    watchdogTimer->setSingleShot(true);
    sendingTimer->setSingleShot(true);
    connect(sendingTimer, &QTimer::timeout, this, [this] { endDraining(DrainEnd::Sent); });
    connect(delayTimer, &QTimer::timeout, this, [this] { reopen(); });
    connect(watchdogTimer, &QTimer::timeout, this, &ConnectionLifecycle::watchdogExpired);
}

void ConnectionLifecycle::shutDown()
{
    // The connection's end: said in the log alone.
    quitting = true;
    endDraining(DrainEnd::Superseded);
    delayTimer->stop();
    watchdogTimer->stop();
    stopLink();
    c.link().dropSocket();
    current = Phase::Closed;
}

int ConnectionLifecycle::reconnectDelay() const
{
    return delayTimer->isActive() ? askedReconnectDelay : -1;
}

bool ConnectionLifecycle::isWatchdogActive() const
{
    return watchdogTimer->isActive();
}

void ConnectionLifecycle::announceSyncing(bool syncing)
{
    syncingAnnounced = syncing;
    emit c.events().syncing_changed(syncing);
}

// ---- Slots of the connectivity manager ---------------------------------------------

void ConnectionLifecycle::connectToDevice()
{
    delayTimer->stop();
    switch (current) {
    case Phase::Draining:
    case Phase::DrainingThenReopen:
        // Back on a mixer whose last changes are still going out: they go
        // out whole, then the connection opens again.
        current = Phase::DrainingThenReopen;
        return;
    case Phase::Closed:
    case Phase::Opening:
    case Phase::Reopening:
    case Phase::Ready:
    case Phase::Drained:
    case Phase::Closing:
        reopen();
        return;
    }
}

void ConnectionLifecycle::disconnectFromDevice(bool fromNotify)
{
    delayTimer->stop();
    closeConnection('A', fromNotify);
}

void ConnectionLifecycle::closeAfterSending()
{
    delayTimer->stop();
    switch (current) {
    case Phase::Draining:
    case Phase::DrainingThenReopen:
        // Left again before it reopened: what the user changed meanwhile
        // goes out too.
        nameChangesToSend();
        current = Phase::Draining;
        settleHeldChanges(HeldChanges::Turn);
        sendingTimer->start(ConnectionTimings::current().closeSendingMs);
        drainingBound.setRemainingTime(ConnectionTimings::current().closeSendingMs);
        return;
    case Phase::Closed:
    case Phase::Opening:
    case Phase::Reopening:
    case Phase::Ready:
    case Phase::Drained:
    case Phase::Closing:
        if (!beginSending()) {
            // Nothing can go out: what waited for the connection is given up.
            settleHeldChanges(HeldChanges::GiveUp);
            closeConnection('A', false);
        }
        return;
    }
}

bool ConnectionLifecycle::beginSending()
{
    DeviceLink& link = c.link();
    QTcpSocket* s = link.socket();
    if (!link.isLive() || !s || s->state() != QAbstractSocket::ConnectedState)
        return false;
    // The connect sequence stops here, and its hold with it: the user's
    // changes go out however far the mixer's state was read.
    if (c.machines().connectMachine->isRunning())
        c.session().heldForConnect = false;
    settleHeldChanges(HeldChanges::Turn);
    // Only the user's changes (and answers to the mixer) are still written:
    // the operations stop here as for any close.
    auto isChange = [](const CarilloMessage* m) {
        const carillo_message_id id = m->getMessageId();
        return !m->isReply() && (id == CARILLO_ID_SET_APP_PARAMETER || id == CARILLO_ID_SET_APP_STRING);
    };
    bool changeQueued = false;
    const QList<CarilloMessage*> queued = link.takeQueued();
    for (CarilloMessage* m : queued) {
        if (m->isReply() || isChange(m)) {
            changeQueued = changeQueued || isChange(m);
            link.enqueue(m);
        } else {
            delete m;
        }
    }
    const CarilloMessage* waiting = link.outstanding();
    const bool changeAwaited = link.replyTimeoutSeconds() != 0 && waiting && isChange(waiting);
    if (!changeQueued && !changeAwaited && !heldByLock())
        return false;
    heldNames.clear();
    nameChangesToSend();
    leftMixer = c.getDevice();
    *Debugger::singleton() << QStringLiteral("CLOSE (A) ONCE THE LAST CHANGES ARE SENT");
    // Why the close may take up to its bound, in the Qt log at once: the
    // in-app log is appended on the GUI thread, which a quit keeps waiting.
    if (heldByLock()) {
        int held = 0;
        for (const ParameterSendPhase::UnsentChange& change : c.sendPhase().heldChanges())
            held += heldNames.value(change.key).own ? 0 : 1;
        qCInfo(lcProtocol, "The connection to the %s \"%s\" closes once another controller's lock ends "
                           "(at most %d ms): %d %s for it.",
               qPrintable(c.deviceModelName()), qPrintable(c.identity().userName),
               ConnectionTimings::current().closeSendingMs, held, held == 1 ? "change waits" : "changes wait");
    }
    // Offline for the mixer object at once, as for a close.
    if (!c.wiring().polling)
        emit c.events().device_online(false);
    stopOperations();
    c.session().syncCompare = false;
    c.wiring().identifyOnConnect = false;
    current = Phase::Draining;
    sendingTimer->start(ConnectionTimings::current().closeSendingMs);
    drainingBound.setRemainingTime(ConnectionTimings::current().closeSendingMs);
    return true;
}

void ConnectionLifecycle::settleHeldChanges(HeldChanges how, const CarilloMessage* refused)
{
    ParameterSendPhase& phase = c.sendPhase();
    DeviceLink& link = c.link();
    switch (how) {
    case HeldChanges::Turn:
    case HeldChanges::LastTurn:
        // What a lock holds goes out once, with its value at the unlock;
        // what was enqueued before the lock goes out as it stands.
        if (c.session().changesLocked()) {
            phase.hold();
            return;
        }
        if (how == HeldChanges::LastTurn) {
            for (CarilloMessage* m : phase.takeBack(link.takeQueued()))
                link.enqueue(m);
            phase.hold();
        }
        phase.run();
        return;
    case HeldChanges::Afresh:
        // A leave's changes go out or are said as its sending ends, the
        // same mixer picked again meanwhile or not.
        if (!isSendingBeforeClose())
            phase.clear();
        return;
    case HeldChanges::Refused:
        if (refused)
            changeRefused(*refused);
        return;
    case HeldChanges::GiveUp:
        break;
    }
    // The requests never written did not go out either.
    for (CarilloMessage* m : phase.takeBack(link.takeQueued()))
        link.enqueue(m);
    const QVector<ParameterSendPhase::UnsentChange> unsent = phase.takeHeld();
    if (unsent.isEmpty())
        return;
    QString why;
    if (c.session().lockedByController)
        why = QStringLiteral("another controller held the mixer's changes");
    else if (!c.link().isLive())
        why = QStringLiteral("the connection was not open");
    else
        why = QStringLiteral("the mixer did not take them in time");
    sayUnsent(unsent, why);
    heldNames.clear();
}

void ConnectionLifecycle::sayUnsent(const QVector<ParameterSendPhase::UnsentChange>& unsent, const QString& why)
{
    const QString text = unsentText(userChanges(unsent), why);
    if (text.isEmpty())
        return;
    qCWarning(lcProtocol, "%s", qPrintable(text));
    if (!quitting)
        c.alerts().alert(QStringLiteral("Changes Not Sent"),
                         text + QStringLiteral(" The mixer keeps its own values, which the window shows once it is "
                                               "connected again."));
}

void ConnectionLifecycle::changeRefused(const CarilloMessage& request)
{
    // What the device holds of them, as a report arriving now: the window
    // shows it again (changes the user made since stay); so does the mixer
    // object a leave's sending started with.
    ParameterBatch held = c.heldValues().heldFor(request);
    held.changes = c.sendPhase().changesBeforeReports();
    if (!held.isEmpty()) {
        if (c.getDevice()) {
            emit c.events().update_parameters(held);
        } else if (OrvDevice* mixer = leftMixer.data(); mixer && !quitting) {
            QMetaObject::invokeMethod(
                mixer, [mixer, held] { mixer->update_parameters(held); }, Qt::QueuedConnection);
        }
    }
    // Only the user's changes are said, by name: the program's own flag
    // refused with one says nothing of its own.
    const QVector<ParameterSendPhase::UnsentChange> asked = ParameterSendPhase::changesIn(request);
    if (!quitting && !isSendingBeforeClose()) {
        const QStringList named = userChanges(asked);
        if (named.isEmpty())
            return;
        const QString reason = QStringLiteral("The %1 \"%2\" did not take %3 %4: another controller holds the show.")
                                   .arg(c.deviceModelName(), c.identity().userName,
                                        named.size() == 1 ? QStringLiteral("the change") : QStringLiteral("the changes"),
                                        named.join(QStringLiteral(", ")));
        WIRE_LOG(QStringLiteral("updateChangedParameters refused: %1").arg(reason));
        emit c.events().request_refused(QStringLiteral("updateChangedParameters"), reason);
        return;
    }
    // Refused at a leave's or a quit's end, nothing will send them any more:
    // said once as the sending ends (sayRefused), each parameter with the
    // last value the user asked for and what the mixer keeps.
    for (const ParameterSendPhase::UnsentChange& change : asked) {
        Refusal refusal { nameOf(change.key), change, {} };
        if (refusal.name.own)
            continue;
        for (const ParameterWordValue& value : held.words) {
            if (ChangeStamp::keyOf(value.target, value.pid, false) == change.key)
                refusal.kept = { change.key, value.raw, QString() };
        }
        for (const ParameterTextValue& value : held.texts) {
            if (ChangeStamp::keyOf(value.target, value.pid, true) == change.key)
                refusal.kept = { change.key, 0, value.text };
        }
        refusals.erase(std::remove_if(refusals.begin(), refusals.end(),
                                      [&change](const Refusal& earlier) { return earlier.asked.key == change.key; }),
                       refusals.end());
        refusals.append(refusal);
    }
}

void ConnectionLifecycle::sayRefused()
{
    const QVector<Refusal> said = std::exchange(refusals, {});
    if (said.isEmpty())
        return;
    QStringList asked;
    QStringList kept;
    for (const Refusal& refusal : said) {
        asked << changeText(refusal.name, refusal.asked);
        if (refusal.kept.key != 0)
            kept << changeText(refusal.name, refusal.kept);
    }
    const QString text = unsentText(asked, QStringLiteral("refused by the mixer"));
    qCWarning(lcProtocol, "%s", qPrintable(text + QLatin1Char(' ') + keptText(kept, false)));
    if (quitting)
        return;
    // What the window shows in the end, decided on the GUI thread, in the
    // order of this thread's alerts: the mixer object itself, picked again
    // meanwhile (what the mixer holds reaches it as a report, which a
    // change made since outlasts); else the offline mixer shown in place
    // of the one left (its stand-in), which takes what the mixer holds
    // where it still shows the refused value. A change made there since
    // stays, and the alert says so.
    const QPointer<OrvDevice> pickedAgain = c.getDevice();
    GenericDialogController::singleton()->post([pickedAgain, left = leftMixer, said, kept, text](GenericDialogController*) {
        OrvDevice* window = pickedAgain ? pickedAgain.data() : left ? left->standIn() : nullptr;
        QVector<ParameterSendPhase::UnsentChange> back;
        QStringList since;
        bool shown = window != nullptr;
        for (const Refusal& refusal : said) {
            const Parameter* p = window ? parameterOf(window, refusal.asked.key) : nullptr;
            if (!p || refusal.kept.key == 0) {
                shown = false;
                continue;
            }
            const bool isName = ChangeStamp::isText(refusal.asked.key);
            const ParameterSendPhase::UnsentChange showing { refusal.asked.key, isName ? 0u : p->getBytes(),
                                                             isName ? p->getValue().toString() : QString() };
            const auto same = [&showing, isName](const ParameterSendPhase::UnsentChange& change) {
                return isName ? showing.text == change.text : showing.raw == change.raw;
            };
            if (same(refusal.asked)) {
                if (!pickedAgain)
                    back.append(refusal.kept);
            } else if (!same(refusal.kept)) {
                since << changeText(refusal.name, showing);
                shown = false;
            }
        }
        if (!back.isEmpty())
            window->update_parameters(asBatch(back));
        QString alert = text + QLatin1Char(' ') + keptText(kept, shown);
        if (!since.isEmpty())
            alert += QStringLiteral(" The window shows what was changed there since: %1.").arg(since.join(QStringLiteral(", ")));
        DeviceAlerts::alert(QStringLiteral("Changes Not Sent"), alert);
    });
}

ConnectionLifecycle::HeldName ConnectionLifecycle::nameOf(quint64 key) const
{
    const auto taken = heldNames.constFind(key);
    return taken != heldNames.cend() ? *taken : heldName(c.getDevice(), key);
}

void ConnectionLifecycle::nameChangesToSend()
{
    const OrvDevice* mixer = c.getDevice();
    if (!mixer)
        return;
    const auto name = [this, mixer](const QVector<ParameterSendPhase::UnsentChange>& changes) {
        for (const ParameterSendPhase::UnsentChange& change : changes) {
            if (!heldNames.contains(change.key))
                heldNames.insert(change.key, heldName(mixer, change.key));
        }
    };
    name(c.sendPhase().heldChanges());
    for (const CarilloMessage* m : c.link().queued())
        name(ParameterSendPhase::changesIn(*m));
    if (const CarilloMessage* m = c.link().outstanding())
        name(ParameterSendPhase::changesIn(*m));
}

QString ConnectionLifecycle::changeText(const HeldName& named, const ParameterSendPhase::UnsentChange& change)
{
    if (ChangeStamp::isText(change.key))
        return QStringLiteral("%1 \"%2\"").arg(named.name, change.text);
    const QVariant typed = Parameter::valueFromBytes(named.format, change.raw);
    const QString value = named.format == TOLVAN_FORMAT_FLOAT ? QString::number(typed.toDouble(), 'f', 2)
        : typed.isValid()                                     ? typed.toString()
                                                              : QString::number(change.raw);
    return QStringLiteral("%1 %2").arg(named.name, value);
}

QStringList ConnectionLifecycle::userChanges(const QVector<ParameterSendPhase::UnsentChange>& unsent) const
{
    QStringList names;
    for (const ParameterSendPhase::UnsentChange& change : unsent) {
        const HeldName named = nameOf(change.key);
        if (!named.own)
            names << changeText(named, change);
    }
    return names;
}

QString ConnectionLifecycle::unsentText(const QStringList& names, const QString& why) const
{
    if (names.isEmpty())
        return QString();
    return QStringLiteral("%1 %2 to the %3 \"%4\" could not be sent (%5): %6.")
        .arg(names.size())
        .arg(names.size() == 1 ? QStringLiteral("change") : QStringLiteral("changes"))
        .arg(c.deviceModelName(), c.identity().userName, why, names.join(QStringLiteral(", ")));
}

QString ConnectionLifecycle::keptText(const QStringList& kept, bool shown)
{
    const QString values = kept.size() == 1 ? QStringLiteral("value") : QStringLiteral("values");
    const QString which = shown ? QStringLiteral(", which the window shows") : QString();
    if (kept.isEmpty())
        return QStringLiteral("The mixer keeps its own values%1.").arg(which);
    return QStringLiteral("The mixer keeps its own %1%2: %3.").arg(values, which, kept.join(QStringLiteral(", ")));
}

bool ConnectionLifecycle::heldByLock() const
{
    return c.session().lockedByController && c.sendPhase().changedParameterCount() > 0;
}

bool ConnectionLifecycle::sendingDone() const
{
    return c.link().queuedCount() == 0 && c.link().replyTimeoutSeconds() == 0 && !heldByLock();
}

void ConnectionLifecycle::endDraining(DrainEnd end)
{
    bool back = false;
    switch (current) {
    case Phase::Draining:
        break;
    case Phase::DrainingThenReopen:
        back = end != DrainEnd::Superseded;
        break;
    case Phase::Closed:
    case Phase::Opening:
    case Phase::Reopening:
    case Phase::Ready:
    case Phase::Drained:
    case Phase::Closing:
        return;
    }
    sendingTimer->stop();
    sayRefused();
    // Back on the mixer, what is still held goes out on the connection
    // reopened; else nothing will send it. What another controller's lock
    // holds still is given up all the same: it waited out the leave's bound.
    if (!back || heldByLock())
        settleHeldChanges(HeldChanges::GiveUp);
    // The link is still live, its operations stopped, until the end says.
    current = Phase::Drained;
    switch (end) {
    case DrainEnd::Sent:
        current = c.link().socket() ? Phase::Closing : Phase::Closed;
        if (c.link().isLive()) {
            c.link().stop();
            if (c.link().socket())
                closeSocketInOrder();
        }
        break;
    case DrainEnd::Failed:
        close('A');
        break;
    case DrainEnd::PeerClosed:
        // The close asked for is done.
        c.link().stop();
        watchdogTimer->stop();
        c.link().releaseSocket();
        current = Phase::Closed;
        break;
    case DrainEnd::Superseded:
        // Its caller stops the link.
        return;
    }
    // The user came back meanwhile: what was changed since is kept for the
    // connection reopened.
    if (back)
        reopen(Phase::Reopening);
}

void ConnectionLifecycle::closeSocketInOrder()
{
    // Set first: the disconnect may come from within.
    current = Phase::Closing;
    c.link().socket()->disconnectFromHost();
}

bool ConnectionLifecycle::awaitsReopening() const
{
    const QTcpSocket* s = c.link().socket();
    return current == Phase::Reopening && s && s->state() != QAbstractSocket::ConnectedState
        && c.sendPhase().changedParameterCount() > 0;
}

void ConnectionLifecycle::awaitReopening(QDeadlineTimer until)
{
    // The handshakes go on side by side in the system: a later socket's wait
    // ends at once when it connected meanwhile.
    if (QTcpSocket* s = c.link().socket(); s && awaitsReopening() && !until.hasExpired())
        s->waitForConnected(int(qMax<qint64>(1, until.remainingTime())));
}

void ConnectionLifecycle::beginQuitClose()
{
    quitting = true;
    delayTimer->stop();
    switch (current) {
    case Phase::Draining:
        break;
    case Phase::DrainingThenReopen:
        // Nothing reopens after the quit: what the user changed meanwhile
        // goes out now, with a bound of its own as when left again.
        current = Phase::Draining;
        sendingTimer->start(ConnectionTimings::current().closeSendingMs);
        drainingBound.setRemainingTime(ConnectionTimings::current().closeSendingMs);
        break;
    case Phase::Reopening:
        // What the user changed while the last changes went out waited for
        // this socket (awaitReopening), which never connected (connected,
        // the phase is Ready): nothing can send it; finishQuitClose says so.
        return;
    case Phase::Closed:
    case Phase::Opening:
    case Phase::Ready:
    case Phase::Drained:
    case Phase::Closing:
        if (!beginSending())
            return;
        break;
    }
    settleHeldChanges(HeldChanges::LastTurn);
    // The quit drives the sending itself: a wait that times out reports an
    // error, while a real one shows in the socket's state.
    if (QTcpSocket* s = c.link().socket())
        disconnect(s, &QAbstractSocket::errorOccurred, this, &ConnectionLifecycle::socketError);
    answerAwaited.setRemainingTime(ConnectionTimings::current().quitReplyWaitMs);
}

bool ConnectionLifecycle::quitSendingStep()
{
    if (!isSendingBeforeClose() || sendingDone() || drainingBound.hasExpired())
        return false;
    QTcpSocket* s = c.link().socket();
    if (!s || s->state() != QAbstractSocket::ConnectedState)
        return false;
    // A device that stops answering holds the quit no longer than this.
    const bool awaiting = c.link().replyTimeoutSeconds() != 0;
    if (awaiting && answerAwaited.hasExpired())
        return false;
    c.link().tick();
    if (!awaiting && c.link().replyTimeoutSeconds() != 0)
        answerAwaited.setRemainingTime(ConnectionTimings::current().quitReplyWaitMs);
    return isSendingBeforeClose();
}

void ConnectionLifecycle::awaitAnswers(QDeadlineTimer until)
{
    QTcpSocket* s = c.link().socket();
    const auto open = [this, s] { return s && c.link().socket() == s && s->state() == QAbstractSocket::ConnectedState; };
    while (isSendingBeforeClose() && open() && !until.hasExpired())
        s->waitForReadyRead(int(qMax<qint64>(1, until.remainingTime())));
}

void ConnectionLifecycle::finishQuitClose(QDeadlineTimer closeBound)
{
    endDraining(DrainEnd::Superseded);
    // Never sent, in any phase (a reopening that never connected too).
    settleHeldChanges(HeldChanges::GiveUp);
    QTcpSocket* s = c.link().socket();
    if (c.link().isLive() && s && s->state() == QAbstractSocket::ConnectedState) {
        stopLink();
        current = Phase::Closing;
        c.link().drainAndClose(closeBound);
    }
    // Not ready, or what did not end in time: aborted.
    closeConnection('A', true);
}

void ConnectionLifecycle::closeAtQuit(const QList<ConnectionLifecycle*>& closing, int tickMs, int closeBoundMs)
{
    // A socket reopening for what the user changed meanwhile connects
    // within one wait shared by all: their handshakes go on side by side.
    const QDeadlineTimer reopenBound(ConnectionTimings::current().quitReplyWaitMs);
    for (ConnectionLifecycle* lifecycle : closing)
        lifecycle->awaitReopening(reopenBound);
    for (ConnectionLifecycle* lifecycle : closing)
        lifecycle->beginQuitClose();
    // Every connection's last changes go out side by side, each within its
    // own bound, so that one mixer's slow answers take no time from another:
    // a tick for each, then what each device answered is read, in shares of
    // the tick.
    QList<ConnectionLifecycle*> sending = closing;
    while (!sending.isEmpty()) {
        for (auto it = sending.begin(); it != sending.end();) {
            if ((*it)->quitSendingStep())
                ++it;
            else
                it = sending.erase(it);
        }
        const QDeadlineTimer tick(qMax(1, tickMs));
        for (int i = 0; i < sending.size(); ++i)
            sending.at(i)->awaitAnswers(QDeadlineTimer(qMax<qint64>(1, tick.remainingTime() / (sending.size() - i))));
    }
    const QDeadlineTimer closeBound(closeBoundMs);
    for (ConnectionLifecycle* lifecycle : closing)
        lifecycle->finishQuitClose(closeBound);
}

void ConnectionLifecycle::killPolling()
{
    delayTimer->stop();
    closeConnection('A', false);
    c.wiring().polling = false;
    fastIdentifyWanted = false;
}

void ConnectionLifecycle::connectedIdentify()
{
    WIRE_LOG(QStringLiteral("ENQUEUEing IDENTIFY..."));
    c.enqueueMessage(CarilloSystemRequests::identify(3800));
}

void ConnectionLifecycle::detectedIdentify()
{
    WIRE_LOG(QStringLiteral("FAST IDENTIFY requested..."));
    fastIdentifyWanted = true;
    if (delayTimer->isActive()) {
        delayTimer->stop();
        reopen();
    }
}

void ConnectionLifecycle::openSocket(const QHostAddress& address, quint16 port, Phase opening)
{
    endDraining(DrainEnd::Superseded); // connectToDevice waits for the sending; a reopen comes after it
    if (QTcpSocket* old = c.link().socket()) {
        stopLink();
        old->abort();
        releaseSocket(false);
        c.session().syncCompare = false;
    }

    QTcpSocket* s = c.link().createSocket();
    connect(s, &QAbstractSocket::errorOccurred, this, &ConnectionLifecycle::socketError);
    if (c.identity().kind == DeviceKind::Mixer || c.identity().kind == DeviceKind::MixerWithoutSendLists) {
        connect(s, &QAbstractSocket::connected, this, &ConnectionLifecycle::fullConnection);
    } else if (c.identity().kind == DeviceKind::Speaker) {
        if (c.session().fullAfterFast) {
            c.session().fullAfterFast = false;
            connect(s, &QAbstractSocket::connected, this, &ConnectionLifecycle::fullConnection);
        } else if (c.wiring().fastConnectWanted || c.wiring().polling) {
            connect(s, &QAbstractSocket::connected, this, &ConnectionLifecycle::fastConnection);
        } else {
            connect(s, &QAbstractSocket::connected, this, &ConnectionLifecycle::fullConnection);
        }
    }
    connect(s, &QAbstractSocket::disconnected, this, &ConnectionLifecycle::socketDisconnected);
    current = opening;
    watchdogTimer->start(ConnectionTimings::current().watchdogMs);
    s->connectToHost(address, port, QIODevice::ReadWrite);
}

void ConnectionLifecycle::initializeConnection(bool keepChanges)
{
    // What the link that ended wrote or queued and the device never
    // answered goes unanswered here.
    QVector<ParameterSendPhase::UnsentChange> unanswered = c.sendPhase().unansweredRequests();
    // Live from here: the receive buffer, counters and queue start afresh,
    // the tick and receive are connected.
    c.link().start();
    c.sendPhase().linkStarted();
    c.heldValues().clear();
    c.session().disconnectCode = 0;
    c.session().resetLocking();
    c.session().cleanUpPending = false;
    c.session().disconnectPending = false;
    if (!keepChanges) {
        unanswered += c.sendPhase().heldChanges();
        settleHeldChanges(HeldChanges::Afresh);
    }
    // The mixer object learns which of its changes the device may not hold
    // (ahead of the state it reads again).
    if (!unanswered.isEmpty() && c.getDevice())
        emit c.events().changes_unanswered(asBatch(unanswered));
    qDeleteAll(c.session().readQueue);
    c.session().readQueue.clear();
    c.transfers().endAllTransfers();
    c.session().cleanUpNotice.clear();

    StateEvent::drop(c.machines().pullMachine->hitWaypoint(PULL_RESET, nullptr));
    StateEvent::drop(c.machines().parameterMachine->hitWaypoint(PARAMETER_CANCEL, nullptr));
    StateEvent::drop(c.machines().writeMachine->hitWaypoint(WRITE_RESET, nullptr));
    StateEvent::drop(c.machines().eraseMachine->hitWaypoint(ERASE_RESET, nullptr));
    StateEvent::drop(c.machines().pushMachine->hitWaypoint(PUSH_RESET, nullptr));
    // A show edit cut off with the last connection never finishes: a run
    // left over would refuse every later edit of its kind.
    StateEvent::drop(c.machines().readMachine->hitWaypoint(READ_STOP, nullptr));
    StateEvent::drop(c.machines().storeMachine->hitWaypoint(SNAPSHOT_CANCEL, nullptr));
    StateEvent::drop(c.machines().deleteMachine->hitWaypoint(SNAPSHOT_CANCEL, nullptr));
    StateEvent::drop(c.machines().nameMachine->hitWaypoint(SNAPSHOT_CANCEL, nullptr));
    c.session().snapshotLockHeld = false;
    // Another controller's lock was the last connection's.
    c.session().lockedByController = false;
    c.session().crcReplyToggle = false;
    c.session().fileCrcSetPending = false;
}

quint64 ConnectionLifecycle::startLink()
{
    // Only a socket opening connects.
    const bool keepChanges = current == Phase::Reopening;
    current = Phase::Ready;
    initializeConnection(keepChanges);
    return c.sendPhase().changesTakenUpTo();
}

void ConnectionLifecycle::fullConnection()
{
    *Debugger::singleton() << QStringLiteral("GOT HERE - FULL CONNECT!");
    watchdogTimer->stop();
    emit c.events().connection_started(startLink());
    c.sendEvent(c.machines().connectMachine->hitWaypoint(CONNECT_START, nullptr));
    c.enqueueMessage(CarilloSystemRequests::ping());
}

void ConnectionLifecycle::fastConnection()
{
    watchdogTimer->stop();
    startLink();
    if (fastIdentifyWanted) {
        fastIdentifyWanted = false;
        c.session().keepAliveInterval = 2800;
        c.enqueueMessage(CarilloSystemRequests::fastConnect(carillo_connect_code(2), 3800));
    } else if (c.wiring().polling) {
        c.session().keepAliveInterval = 4000 + QRandomGenerator::global()->bounded(2001u);
        c.enqueueMessage(CarilloSystemRequests::fastConnect(CARILLO_CONNECT_FAST, c.session().keepAliveInterval + 1000));
    } else {
        c.enqueueMessage(CarilloSystemRequests::fastConnect(CARILLO_CONNECT_FAST, 0));
    }
}

void ConnectionLifecycle::closeConnection(char reason, bool fromNotify)
{
    Q_UNUSED(fromNotify)
    endDraining(DrainEnd::Superseded);
    close(reason);
}

void ConnectionLifecycle::close(char reason)
{
    *Debugger::singleton() << QStringLiteral("GOT HERE - CLOSE (%1)!").arg(QLatin1Char(reason));
    if (!c.wiring().polling) {
        *Debugger::singleton() << QStringLiteral("DEVICE OFFLINE!");
        emit c.events().device_online(false);
    }
    if (c.link().isLive()) {
        stopLink();
        if (c.link().socket())
            closeSocketInOrder();
        else
            current = Phase::Closed;
    } else if (QTcpSocket* s = c.link().socket()) {
        s->abort();
        releaseSocket(false);
    } else {
        current = Phase::Closed;
    }
    c.session().syncCompare = false;
    c.wiring().identifyOnConnect = false;
}

void ConnectionLifecycle::socketDisconnected()
{
    // Only the current socket's disconnect counts; an old one is already
    // cut loose.
    auto* from = qobject_cast<QTcpSocket*>(sender());
    if (from && from != c.link().socket())
        return;
    releaseSocket(true);
}

void ConnectionLifecycle::releaseSocket(bool peerClosed)
{
    if (!c.link().socket())
        return;
    switch (current) {
    case Phase::Draining:
    case Phase::DrainingThenReopen:
        // The mixer closed while the user's last changes went out.
        endDraining(DrainEnd::PeerClosed);
        return;
    case Phase::Closed:
    case Phase::Opening:
    case Phase::Reopening:
    case Phase::Ready:
    case Phase::Drained:
    case Phase::Closing:
        break;
    }
    watchdogTimer->stop();
    // The peer went away while the connection was up and nothing announced
    // it: close the connection and report the failure as for a socket error,
    // instead of writing into a released socket until a time-out notices.
    // (A close asked for stops the link first.)
    const bool unexpected = peerClosed && c.link().isLive();
    c.link().releaseSocket();
    current = Phase::Closed;

    if (unexpected) {
        qCWarning(lcProtocol, "Connection to %s lost", qPrintable(c.identity().record ? c.identity().record->name : QString()));
        closeConnection('B', false);
        watchdogTimer->start(ConnectionTimings::current().watchdogMs);
    }
}

void ConnectionLifecycle::stopLink()
{
    if (!c.link().isLive())
        return;
    if (current == Phase::Drained)
        c.link().stop();
    else
        tearDownConnection();
}

void ConnectionLifecycle::tearDownConnection()
{
    c.link().stop();
    stopOperations();
}

void ConnectionLifecycle::stopOperations()
{
    *Debugger::singleton() << QStringLiteral("TEARING DOWN CONNECTION!");
    StateEvent::drop(c.machines().subscribeMachine->hitWaypoint(SUBSCRIBE_STOP, nullptr));
    StateEvent::drop(c.machines().connectMachine->hitWaypoint(CONNECT_STOP, nullptr));
    // A transfer cut off here never completes: its machine goes, and nothing
    // of it was written (a download is written only whole and checked).
    c.transfers().endAllTransfers();
    c.releaseShowEditLock();
    // A connection lost mid-sync leaves nothing behind: the mixer is offline,
    // not syncing, and the questions of its connect sequence are withdrawn.
    if (syncingAnnounced)
        announceSyncing(false);
    GenericDialogController::singleton()->withdraw(c.machines().connectMachine);
}

void ConnectionLifecycle::resetConnectionWithDelay(uint ms, char reason)
{
    switch (current) {
    case Phase::Draining:
    case Phase::DrainingThenReopen:
        // The user left this mixer: the close asked for is done.
        endDraining(DrainEnd::Sent);
        return;
    case Phase::Closed:
    case Phase::Opening:
    case Phase::Reopening:
    case Phase::Ready:
    case Phase::Drained:
    case Phase::Closing:
        break;
    }
    delayPending += ms;
    closeConnection(reason, false);
    if (delayPending == 0 || fastIdentifyWanted) {
        reopen();
    } else {
        askedReconnectDelay = int(delayPending);
        const qint64 percent = ConnectionTimings::current().reconnectDelayPercent;
        delayTimer->start(int(qint64(delayPending) * percent / 100));
        delayPending = 0;
    }
}

void ConnectionLifecycle::reopen(Phase opening)
{
    delayTimer->stop();
    if (c.identity().record)
        openSocket(c.identity().record->address, c.identity().record->port, opening);
    else
        openSocket(QHostAddress(), 0, opening);
}

void ConnectionLifecycle::socketError(QAbstractSocket::SocketError error)
{
    watchdogTimer->stop();
    switch (current) {
    case Phase::Draining:
    case Phase::DrainingThenReopen:
        endDraining(DrainEnd::Failed);
        return;
    case Phase::Closed:
    case Phase::Opening:
    case Phase::Reopening:
    case Phase::Ready:
    case Phase::Drained:
    case Phase::Closing:
        break;
    }
    closeConnection('B', false);
    if (error == QAbstractSocket::HostNotFoundError || error == QAbstractSocket::SocketTimeoutError
        || error == QAbstractSocket::NetworkError) {
        emit c.events().device_fail(&c, 0);
    } else {
        watchdogTimer->start(ConnectionTimings::current().watchdogMs);
    }
}

void ConnectionLifecycle::watchdogExpired()
{
    closeConnection('C', false);
    emit c.events().device_fail(&c, 0);
}

void ConnectionLifecycle::restartLink(uint delayMs, char reason)
{
    resetConnectionWithDelay(delayMs, reason);
}

void ConnectionLifecycle::resendsExhausted()
{
    // Refused for good, as the alert below says: its changes count as
    // answered, not as left unanswered by the restart.
    if (const CarilloMessage* refused = c.link().outstanding())
        c.sendPhase().requestSettled(refused->getChangeTag());
    switch (current) {
    case Phase::Draining:
    case Phase::DrainingThenReopen:
        endDraining(DrainEnd::Sent);
        return;
    case Phase::Closed:
    case Phase::Opening:
    case Phase::Reopening:
    case Phase::Ready:
    case Phase::Drained:
    case Phase::Closing:
        break;
    }
    const QString text = QStringLiteral("The %1 did not accept a request after %2 attempts. "
                                        "The connection is being restarted.")
                             .arg(c.deviceModelName())
                             .arg(DeviceLink::maxResends + 1);
    resetConnectionWithDelay(0, 'r');
    c.alerts().disconnectAlert(text);
}

void ConnectionLifecycle::tickPhaseRun(int phase)
{
    switch (current) {
    case Phase::Draining:
    case Phase::DrainingThenReopen:
        // What a lock held goes out once it ends; closed once every
        // request written is answered and none is left.
        if (phase == 2)
            settleHeldChanges(HeldChanges::Turn);
        if (sendingDone())
            endDraining(DrainEnd::Sent);
        return;
    case Phase::Closed:
    case Phase::Opening:
    case Phase::Reopening:
    case Phase::Ready:
    case Phase::Drained:
    case Phase::Closing:
        break;
    }
    if (phase == 0) {
        // The device's request to disconnect is carried out once its
        // acknowledgement has left; closing first would drop it.
        if (c.session().disconnectPending && (!c.link().isLive() || !c.link().replyQueued())) {
            c.session().disconnectPending = false;
            disconnectDevice(carillo_disconnect_code(c.session().disconnectCode));
        }
    } else if (phase == 2) {
        settleHeldChanges(HeldChanges::Turn);
    }
}

void ConnectionLifecycle::disconnectDevice(carillo_disconnect_code code)
{
    closeConnection('E', false);
    MixerListLink::returnToOffline(c.getDevice(), TolvanEnums::CORVANE_model(c.identity().model));
    c.alerts().disconnectAlert(DeviceAlerts::disconnectTextForCode(quint32(code), c.deviceModelName()));
}
