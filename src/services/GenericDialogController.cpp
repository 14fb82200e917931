/*
 * Runs the one dialog of the interface: a caller resets it, composes it through setters and shows
 * it, or does all of this with one ask(). While an unanswered notice is up or others wait, the new
 * dialog is composed in m_draft and queued in m_waiting instead of touching m_current. Each hide
 * schedules the next waiting dialog. Presses run the kept answers and then emit a signal. m_lock
 * guards what getters read from other threads, and signals go out after it is released.
 */
#include "GenericDialogController.h"
#include "LogCategories.h"

#include "ProgressBarController.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QTimerEvent>
#include <QtDebug>

#include <utility>

GenericDialogController* GenericDialogController::singleton()
{
    // Created once, even if several threads ask at the same time, and never deleted. Moving it to
    // the application's thread takes the child toast timer along.
    static GenericDialogController* const instance = [] {
        auto* controller = new GenericDialogController;
        if (QCoreApplication* app = QCoreApplication::instance())
            controller->moveToThread(app->thread());
        return controller;
    }();
    return instance;
}

GenericDialogController::GenericDialogController(QObject* parent)
    : QObject(parent)
    , m_toastTimer(new QTimer(this))
{
    m_toastTimer->setSingleShot(true);
    // Goes through hide(), so a late timeout cannot close an unanswered notice.
    connect(m_toastTimer, &QTimer::timeout, this, [this] { hide(false); });
    m_clock.start();
    disconnectReceivers();
}

bool GenericDialogController::postIfForeignThread(std::function<void()> call)
{
    // False means the caller is on the object's thread and goes on itself. True means the call was
    // queued and the caller must return; calls queued from one thread keep their order.
    if (QThread::currentThread() == thread())
        return false;
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
    return true;
}

void GenericDialogController::post(std::function<void(GenericDialogController*)> sequence)
{
    if (!sequence)
        return;
    // The sequence runs as a single event, so calls posted by other threads cannot slip in between
    // its steps.
    if (!postIfForeignThread([this, sequence] { sequence(this); }))
        sequence(this);
}

// --- Getters ---------------------------------------------------------------------

bool GenericDialogController::isShown() const { QMutexLocker l(&m_lock); return m_shown; }
bool GenericDialogController::shouldHideImmediately() const { QMutexLocker l(&m_lock); return m_shouldHideImmediately; }
QString GenericDialogController::getTitleText() const { QMutexLocker l(&m_lock); return m_current.title; }
QString GenericDialogController::getMessageText() const { QMutexLocker l(&m_lock); return m_current.message; }
float GenericDialogController::getToastTime() const { QMutexLocker l(&m_lock); return m_current.toastTime; }
// Truncates: 2.9 seconds read as 2.
int GenericDialogController::getToastTimeSeconds() const { QMutexLocker l(&m_lock); return int(m_current.toastTime); }
int GenericDialogController::getButtonCount() const { QMutexLocker l(&m_lock); return m_current.buttonCount; }
QStringList GenericDialogController::getButtonsText() const { QMutexLocker l(&m_lock); return m_current.buttonsText; }
bool GenericDialogController::getShowProgressBar() const { QMutexLocker l(&m_lock); return m_current.progressBar; }
bool GenericDialogController::getShowTextField() const { QMutexLocker l(&m_lock); return m_current.textField; }
QString GenericDialogController::getTextFieldString() const { QMutexLocker l(&m_lock); return m_current.textFieldString; }
bool GenericDialogController::isAnswerable() const { QMutexLocker l(&m_lock); return !m_held; }

QVariant GenericDialogController::viewAnswer() const { QMutexLocker l(&m_lock); return m_current.viewAnswer; }
int GenericDialogController::waitingCount() const { QMutexLocker l(&m_lock); return m_waiting.size(); }

int GenericDialogController::getEscapeButton() const
{
    QMutexLocker l(&m_lock);
    const QVector<ChoiceRole>& roles = m_current.roles;
    // Button numbers start at 1 and 0 stands for none. A cancel button wins over a decline button
    // wherever they stand: with roles action, decline, cancel the result is 3. Without either,
    // only a lone acknowledge button counts.
    for (const ChoiceRole role : { CancelRole, DeclineRole }) {
        const int at = roles.indexOf(role);
        if (at >= 0)
            return at + 1;
    }
    return roles.size() == 1 && roles.first() == AcknowledgeRole ? 1 : 0;
}

int GenericDialogController::getAcceptButton() const
{
    QMutexLocker l(&m_lock);
    // Finds the one button that neither cancels nor declines; a second one makes the choice
    // ambiguous and gives 0. Cancel, action gives 2; action, action, cancel gives 0.
    int found = 0;
    for (int i = 0; i < m_current.buttonCount && i < m_current.roles.size(); ++i) {
        const ChoiceRole role = m_current.roles.at(i);
        if (role == CancelRole || role == DeclineRole)
            continue;
        if (found)
            return 0;
        found = i + 1;
    }
    return found;
}

// --- Setters ---------------------------------------------------------------------

template <typename Write>
bool GenericDialogController::compose(Write write)
{
    // Writes to a draft return false whatever write says, so the setters emit nothing for a dialog
    // that is not on screen. Otherwise write itself tells whether a signal is due. The lock ends
    // with this function, so slots of the setter's signal may call the getters.
    if (m_draft) {
        write(*m_draft);
        return false;
    }
    QMutexLocker l(&m_lock);
    return write(m_current);
}

void GenericDialogController::setTitleText(const QString& text)
{
    if (postIfForeignThread([this, text] { setTitleText(text); }))
        return;
    if (compose([&](Dialog& d) { d.title = text; return true; }))
        emit titleTextChanged();
}

void GenericDialogController::setMessageText(const QString& text)
{
    if (postIfForeignThread([this, text] { setMessageText(text); }))
        return;
    if (compose([&](Dialog& d) { d.message = text; return true; }))
        emit messageTextChanged();
}

void GenericDialogController::setToastTime(float seconds)
{
    if (postIfForeignThread([this, seconds] { setToastTime(seconds); }))
        return;
    if (compose([&](Dialog& d) { d.toastTime = seconds; return true; }))
        emit toastTimeChanged();
}

void GenericDialogController::setToastTimeSeconds(int seconds)
{
    setToastTime(float(seconds));
}

void GenericDialogController::setButtonCount(int count)
{
    if (postIfForeignThread([this, count] { setButtonCount(count); }))
        return;
    // The unsigned comparison also refuses negative counts, as -1 becomes a huge number.
    if (unsigned(count) > unsigned(maxButtons)) {
        qCWarning(lcApp, "** warning: ignoring invalid button count = %d", count);
        return;
    }
    if (compose([&](Dialog& d) { d.buttonCount = count; return true; }))
        emit buttonCountChanged();
}

void GenericDialogController::setButtonsText(const QStringList& texts)
{
    // Plain texts carry no meaning of their own, so each button gets ActionRole and the dialog
    // cannot count as a notice.
    setButtons(texts, QVector<ChoiceRole>(texts.size(), ActionRole));
}

void GenericDialogController::setButtons(const QStringList& texts, const QVector<ChoiceRole>& roles)
{
    if (postIfForeignThread([this, texts, roles] { setButtons(texts, roles); }))
        return;
    const bool shown = compose([&](Dialog& d) {
        d.buttonsText = texts;
        d.roles = roles;
        // Keeps one role per text: surplus roles are dropped and missing ones filled with the zero
        // value.
        d.roles.resize(texts.size());
        d.buttonCount = texts.size();
        return true;
    });
    if (!shown)
        return;
    emit buttonCountChanged();
    emit buttonsTextChanged();
}

void GenericDialogController::setShowProgressBar(bool show)
{
    if (postIfForeignThread([this, show] { setShowProgressBar(show); }))
        return;
    // Signals only a real change, unlike the title and message setters, which signal every write
    // to the current dialog.
    if (compose([&](Dialog& d) { return std::exchange(d.progressBar, show) != show; }))
        emit showProgressBarChanged();
}

void GenericDialogController::setShowTextField(bool show)
{
    if (postIfForeignThread([this, show] { setShowTextField(show); }))
        return;
    if (compose([&](Dialog& d) { return std::exchange(d.textField, show) != show; }))
        emit showTextFieldChanged();
}

void GenericDialogController::setTextFieldString(const QString& text)
{
    if (postIfForeignThread([this, text] { setTextFieldString(text); }))
        return;
    if (compose([&](Dialog& d) { return std::exchange(d.textFieldString, text) != text; }))
        emit textFieldStringChanged();
}

void GenericDialogController::addButton(const QString& buttonText, ChoiceRole role)
{
    if (postIfForeignThread([this, buttonText, role] { addButton(buttonText, role); }))
        return;
    // compose() returns false both for a draft and for a refused button; this flag tells the two
    // apart.
    bool full = false;
    const bool shown = compose([&](Dialog& d) {
        if (d.buttonCount >= maxButtons) {
            full = true;
            return false;
        }
        ++d.buttonCount;
        d.buttonsText.append(buttonText);
        d.roles.append(role);
        return true;
    });
    if (full) {
        qCWarning(lcApp, "** warning: ignoring attempt to add another button, max allowable number of %d has "
                 "already been reached",
                 maxButtons);
        return;
    }
    if (!shown)
        return;
    emit buttonCountChanged();
    emit buttonsTextChanged();
}

void GenericDialogController::setChoices(QObject* receiver, const QVector<Choice>& choices)
{
    QStringList texts;
    QVector<ChoiceRole> roles;
    texts.reserve(choices.size());
    roles.reserve(choices.size());
    for (const Choice& choice : choices) {
        texts << choice.text;
        roles << choice.role;
    }
    // The buttons are set first; a null receiver therefore still gets its buttons shown, only
    // without actions.
    setButtons(texts, roles);
    if (!receiver)
        return;
    if (m_draft) {
        // Answers of a draft travel with it and reach m_answers only when it is presented, so they
        // cannot react to the dialog now on screen.
        m_draft->answers.append({ QPointer<QObject>(receiver), choices });
        return;
    }
    keepChoices(receiver, choices);
}

void GenericDialogController::keepChoices(QObject* receiver, const QVector<Choice>& choices)
{
    QMutexLocker l(&m_lock);
    // Appends, so several receivers can answer the same press. The QPointer turns null when its
    // receiver is destroyed, and press() then skips the entry.
    m_answers.append({ QPointer<QObject>(receiver), choices });
}

void GenericDialogController::ask(QObject* receiver, const QString& title, const QString& message,
                                  const QVector<Choice>& choices, QObject* owner)
{
    // Taken before posting, since the receiver may be destroyed while the call is queued. The
    // dialog is then still shown, without its actions.
    QPointer<QObject> guard(receiver);
    post([guard, title, message, choices, owner](GenericDialogController* dialog) {
        Dialog asked;
        asked.owner = owner;
        asked.title = title;
        asked.message = message;
        for (const Choice& choice : choices) {
            asked.buttonsText << choice.text;
            asked.roles << choice.role;
        }
        asked.buttonCount = asked.buttonsText.size();
        if (guard)
            asked.answers.append({ guard, choices });
        // A sequence composing another dialog is not cut into.
        dialog->m_draft.reset();
        // The finished dialog is passed along, so a notice can also be made to wait behind an open
        // question.
        if (dialog->mustWait(&asked))
            dialog->enqueue(std::move(asked));
        else
            dialog->present(asked, true);
    });
}

void GenericDialogController::setViewAnswer(const QVariant& answer)
{
    // Returning false means no signal is emitted for this value.
    compose([&](Dialog& d) { d.viewAnswer = answer; return false; });
}

void GenericDialogController::setOwner(QObject* owner)
{
    compose([&](Dialog& d) { d.owner = owner; return false; });
}

void GenericDialogController::withdraw(QObject* owner)
{
    // Without this check a null owner would match the dialogs that have none.
    if (!owner)
        return;
    post([owner](GenericDialogController* dialog) {
        bool shownIsOwners = false;
        {
            QMutexLocker l(&dialog->m_lock);
            // Runs backwards so that removing an entry does not shift those still to be visited.
            for (int i = dialog->m_waiting.size() - 1; i >= 0; --i) {
                if (dialog->m_waiting.at(i).owner == owner)
                    dialog->m_waiting.removeAt(i);
            }
            shownIsOwners = dialog->m_current.owner == owner;
        }
        // Done after unlocking, because resetState() takes the lock itself. It hides without the
        // check in hide(), so even an unanswered notice goes.
        if (shownIsOwners)
            dialog->resetState(true, true);
    });
}

bool GenericDialogController::press(int number)
{
    // Takes a button number from 1. The press is refused while the dialog is hidden or its buttons
    // are held, or when the number is out of range. Otherwise the kept actions run and the signal
    // follows. Nothing here hides the dialog; that is left to the actions and receivers.
    QVector<QPair<QPointer<QObject>, QVector<Choice>>> answers;
    quint64 dropped = 0;
    {
        QMutexLocker l(&m_lock);
        const QString refused = !m_shown ? QStringLiteral("it is going")
            : m_held ? QStringLiteral("it has not been up long enough to be read")
            : number < 1 || number > m_current.buttonCount ? QStringLiteral("it has no button %1").arg(number)
                                                           : QString();
        if (!refused.isEmpty()) {
            const QString title = m_current.title;
            l.unlock();
            qCInfo(lcApp, "a press on \"%s\" not taken: %s", qUtf8Printable(title), qUtf8Printable(refused));
            return false;
        }
        // Set before any action runs: an answered notice no longer blocks, so an action can hide
        // it or show the next dialog right away.
        m_answered = true;
        // The actions run on a copy and without the lock, since they may reset the dialog and so
        // clear m_answers.
        answers = m_answers;
        dropped = m_answersDropped;
    }
    for (const auto& answer : answers) {
        // An answer that reset the dialog ends the round, as a disconnect
        // during an emission would.
        {
            QMutexLocker l(&m_lock);
            if (m_answersDropped != dropped)
                break;
        }
        QObject* receiver = answer.first.data();
        // Skips receivers that are gone and choice lists shorter than the number pressed.
        if (!receiver || number > answer.second.size())
            continue;
        if (const std::function<void()> action = answer.second.at(number - 1).action)
            QMetaObject::invokeMethod(receiver, action, Qt::AutoConnection);
    }
    // Emitted even when the loop ended early; receivers that a reset disconnected no longer get
    // it.
    emit didPressButtonAtIndex(number, QPrivateSignal());
    return true;
}

void GenericDialogController::watchUserInput()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || m_watched == application)
        return;
    // Remembers the application so that repeated calls install the filter only once.
    m_watched = application;
    application->installEventFilter(this);
}

// Sees the events of the whole application and only takes notes; each event is passed on
// untouched. A key clears the press flag, so a dialog that follows a key counts as unasked,
// however recent the last press was.
bool GenericDialogController::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        m_lastInputWasPress = false;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
        m_lastPressAt = m_clock.elapsed();
        m_lastInputWasPress = true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool GenericDialogController::comesUnasked() const
{
    // Without the input filter nothing is known about presses, and no dialog is reported as
    // unasked.
    if (!m_watched)
        return false;
    // Asked: the user's last key or press was a press, within the time.
    const bool asked = m_lastInputWasPress && m_clock.elapsed() - m_lastPressAt < readingTimeMs;
    return !asked;
}

void GenericDialogController::holdForReading()
{
    if (isShown())
        holdButtons();
}

// --- Notices and what waits behind them ------------------------------------------

bool GenericDialogController::isNotice(const Dialog& dialog)
{
    // A notice has at least one button and only acknowledge buttons. A toast has none and so is
    // not a notice, nor is a dialog whose count was raised beyond its roles.
    if (dialog.buttonCount < 1 || dialog.roles.size() < dialog.buttonCount)
        return false;
    for (int i = 0; i < dialog.buttonCount; ++i) {
        if (dialog.roles.at(i) != AcknowledgeRole)
            return false;
    }
    return true;
}

bool GenericDialogController::holdsNoticeLocked() const
{
    // The caller must hold m_lock, as for mustWaitLocked(). Once answered, a notice stops holding
    // back others, even while it is still on screen.
    return m_shown && !m_answered && isNotice(m_current);
}

bool GenericDialogController::mustWaitLocked(const Dialog* composed) const
{
    // composed is null when a dialog is only being started and its buttons are not known yet; then
    // just the first two rules can apply.
    if (holdsNoticeLocked())
        return true;
    // Behind those that wait for their turn already.
    if (!m_shown && !m_waiting.isEmpty())
        return true;
    // A notice does not take the place of a question waiting for its answer.
    return composed && isNotice(*composed) && m_shown && !m_answered && m_current.buttonCount > 0;
}

bool GenericDialogController::mustWait(const Dialog* composed) const
{
    QMutexLocker l(&m_lock);
    return mustWaitLocked(composed);
}

void GenericDialogController::enqueue(Dialog dialog)
{
    // Dialogs without buttons, toasts among them, are dropped here and never wait.
    if (dialog.buttonCount == 0) {
        qCInfo(lcApp, "\"%s\" not shown: another dialog is up", qUtf8Printable(dialog.title));
        return;
    }
    {
        QMutexLocker l(&m_lock);
        // A question or progress dialog takes the place of the one before
        // it, as it would on screen; notices keep theirs.
        if (!isNotice(dialog)) {
            // With notice A and question B waiting, a new question C leaves A, C; a new notice
            // would leave A, B and itself.
            for (int i = m_waiting.size() - 1; i >= 0; --i) {
                if (!isNotice(m_waiting.at(i)))
                    m_waiting.removeAt(i);
            }
        }
        m_waiting.append(std::move(dialog));
    }
    // Needed in case nothing is on screen any more; if a dialog still is, showNext() leaves the
    // queue alone.
    scheduleNext();
}

void GenericDialogController::present(const Dialog& dialog, bool resetProgress)
{
    m_draft.reset();
    // The reset comes first because it drops the earlier receivers and answers; the answers of
    // this dialog are added further down and would be lost otherwise. A dialog on screen stays up
    // and changes its content.
    resetState(false, true, resetProgress);
    {
        QMutexLocker l(&m_lock);
        m_current = dialog;
        // m_answers is the list press() uses, so the current dialog keeps no second copy.
        m_current.answers.clear();
    }
    emit titleTextChanged();
    emit messageTextChanged();
    emit toastTimeChanged();
    emit buttonCountChanged();
    emit buttonsTextChanged();
    // The reset left these off and empty.
    if (dialog.progressBar)
        emit showProgressBarChanged();
    if (dialog.textField)
        emit showTextFieldChanged();
    if (!dialog.textFieldString.isEmpty())
        emit textFieldStringChanged();
    for (const auto& answer : dialog.answers) {
        // Receivers destroyed while the dialog waited are left out.
        if (answer.first)
            keepChoices(answer.first.data(), answer.second);
    }
    showNow();
}

void GenericDialogController::scheduleNext()
{
    if (m_nextScheduled)
        return;
    m_nextScheduled = true;
    // Queued, so the next dialog is presented after the current call has returned and not inside
    // it; the flag keeps it to one pending call.
    QMetaObject::invokeMethod(this, [this] { showNext(); }, Qt::QueuedConnection);
}

void GenericDialogController::showNext()
{
    // Cleared before the early return, so that the next hide can schedule again.
    m_nextScheduled = false;
    Dialog next;
    {
        QMutexLocker l(&m_lock);
        if (m_shown || m_waiting.isEmpty())
            return;
        next = m_waiting.takeFirst();
    }
    // Its progress is the one the work behind it reports now.
    present(next, false);
}

// --- Showing and hiding ----------------------------------------------------------

void GenericDialogController::show()
{
    if (postIfForeignThread([this] { show(); }))
        return;
    if (m_draft) {
        // Moved out first, which leaves m_draft empty, so later setters write to the current
        // dialog again. Whether to wait is asked anew, as the dialog that was in the way at the
        // reset may be gone by now.
        const std::unique_ptr<Dialog> composed = std::move(m_draft);
        if (mustWait(composed.get()))
            enqueue(std::move(*composed));
        else
            present(*composed, false);
        return;
    }
    showNow();
}

void GenericDialogController::showNow()
{
    // -1 means no timer is to be started, since 0 is a valid toast time.
    int toastMilliseconds = -1;
    bool wasShown = false;
    bool tookPlace = false;
    {
        QMutexLocker l(&m_lock);
        wasShown = m_shown;
        // Under the pointer where another dialog was: a new one in its
        // place, or one that follows it at once. The same dialog shown again
        // (a progress dialog's new text) is not new.
        const QString face = m_current.title + QLatin1Char('\n') + m_current.buttonsText.join(QLatin1Char('\n'));
        // Buttons are held when they appear where the user may just have been about to press
        // something else. The message is not part of the face, so a changed text alone holds
        // nothing.
        tookPlace = m_current.buttonCount > 0
            && (wasShown ? face != m_face : m_clock.elapsed() - m_lastDownAt < readingTimeMs);
        m_face = face;
        if (!wasShown) {
            m_shown = true;
            m_answered = false;
            // Only a dialog without buttons closes by itself; 2.5 seconds become 2500 ms.
            if (m_current.buttonCount == 0)
                toastMilliseconds = int(m_current.toastTime * 1000.0f);
        }
    }
    // Held before shownChanged goes out, so the view already finds the buttons locked when it
    // appears.
    if (tookPlace)
        holdButtons();
    // A dialog already up is only refreshed: shownChanged is not emitted and a running toast timer
    // is not started again.
    if (wasShown) {
        emit forceDialogReset();
        return;
    }
    if (toastMilliseconds >= 0)
        m_toastTimer->start(toastMilliseconds);
    emit shownChanged();
}

void GenericDialogController::holdButtons()
{
    bool wasHeld = false;
    {
        QMutexLocker l(&m_lock);
        wasHeld = std::exchange(m_held, true);
    }
    // A timer of the object itself: the toast's is its one child timer.
    if (m_holdTimerId)
        killTimer(m_holdTimerId);
    // A hold during a hold starts the full time again, and answerableChanged is emitted only for
    // the first.
    m_holdTimerId = startTimer(readingTimeMs);
    if (!wasHeld)
        emit answerableChanged();
}

void GenericDialogController::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_holdTimerId) {
        QObject::timerEvent(event);
        return;
    }
    // startTimer() repeats until killed, so this makes it fire once. An id of 0 means that no hold
    // is running.
    killTimer(m_holdTimerId);
    m_holdTimerId = 0;
    { QMutexLocker l(&m_lock); m_held = false; }
    emit answerableChanged();
}

void GenericDialogController::hide(bool shouldHideImmediately)
{
    if (postIfForeignThread([this, shouldHideImmediately] { hide(shouldHideImmediately); }))
        return;
    // Meant for another dialog: a notice goes by its own button only.
    {
        QMutexLocker l(&m_lock);
        if (holdsNoticeLocked())
            return;
    }
    hideNow(shouldHideImmediately);
}

// Hides without asking about notices; hide() does that check, while resets come here directly.
// When nothing is shown it emits nothing and schedules nothing.
void GenericDialogController::hideNow(bool shouldHideImmediately)
{
    {
        QMutexLocker l(&m_lock);
        if (!m_shown)
            return;
        m_shouldHideImmediately = shouldHideImmediately;
    }
    // A toast's pending hide must not close whatever dialog is shown next.
    m_toastTimer->stop();
    // Sent ahead of shownChanged, so the view knows how to go before it is told to go.
    emit shouldHideImmediatelyChanged();
    {
        QMutexLocker l(&m_lock);
        m_shown = false;
        // Lets showNow() recognise a dialog that follows this one at once and hold its buttons.
        m_lastDownAt = m_clock.elapsed();
    }
    emit shownChanged();
    // Whatever hid the dialog, the next one waiting gets its turn from here.
    scheduleNext();
}

void GenericDialogController::hide()
{
    hide(false);
}

void GenericDialogController::reset(bool resetShown)
{
    if (QThread::currentThread() != thread()) {
        // The caller may connect its own receiver right after this call; the
        // receivers of earlier dialogs must be gone before it does (not those
        // of a notice on screen: what is composed now waits behind it).
        bool keep = false;
        {
            QMutexLocker l(&m_lock);
            keep = !resetShown && mustWaitLocked(nullptr);
        }
        // Disconnecting now and passing false to the queued beginDialog() belong together: a
        // disconnect in the queued call would also cut the receiver connected in the meantime.
        if (!keep)
            disconnectReceivers();
        QMetaObject::invokeMethod(this, [this, resetShown] { beginDialog(resetShown, false); },
                                  Qt::QueuedConnection);
        return;
    }
    beginDialog(resetShown, true);
}

void GenericDialogController::reset()
{
    reset(false);
}

void GenericDialogController::beginDialog(bool resetShown, bool disconnect)
{
    // A draft begun earlier but never shown is discarded.
    m_draft.reset();
    if (resetShown) {
        // Everything goes, shown or waiting.
        { QMutexLocker l(&m_lock); m_waiting.clear(); }
        resetState(true, disconnect);
        return;
    }
    if (!mustWait(nullptr)) {
        resetState(false, disconnect);
        return;
    }
    // The dialog composed from here on waits its turn; the one shown and its
    // receivers stay.
    m_draft = std::make_unique<Dialog>();
    ProgressBarController::singleton()->reset();
}

void GenericDialogController::resetState(bool resetShown, bool disconnect, bool resetProgress)
{
    // Hidden while its content is still in place, so the view does not lose its buttons before it
    // goes.
    if (resetShown)
        hideNow(true);

    bool progressBarWasOn = false;
    bool textFieldWasOn = false;
    {
        QMutexLocker l(&m_lock);
        // The title and the message stay.
        Dialog empty;
        empty.title = m_current.title;
        empty.message = m_current.message;
        progressBarWasOn = m_current.progressBar;
        textFieldWasOn = m_current.textField;
        m_current = empty;
        // New content is a new question, even if the dialog stays on screen, so an earlier press
        // no longer counts.
        m_answered = false;
    }
    // Sent before the disconnect, so the earlier receivers still get these two signals.
    emit buttonCountChanged();
    emit buttonsTextChanged();

    if (disconnect)
        disconnectReceivers();

    // Signalled only if they were on, since the reset changes nothing otherwise.
    if (progressBarWasOn)
        emit showProgressBarChanged();
    if (textFieldWasOn)
        emit showTextFieldChanged();

    if (resetProgress)
        ProgressBarController::singleton()->reset();
}

void GenericDialogController::disconnectReceivers()
{
    // Every receiver of every signal of this object, and the answers kept.
    // QML property bindings and signal handlers are not such connections
    // and stay in force.
    QObject::disconnect(this, nullptr, nullptr, nullptr);
    QMutexLocker l(&m_lock);
    m_answers.clear();
    // Tells a press() in progress that its copied answers are out of date, so it stops after the
    // current one.
    ++m_answersDropped;
}
