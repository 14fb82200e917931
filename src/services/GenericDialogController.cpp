#include "GenericDialogController.h"
#include "LogCategories.h"

#include "ProgressBarController.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QtDebug>

GenericDialogController* GenericDialogController::singleton()
{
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
    connect(m_toastTimer, &QTimer::timeout, this, [this] { hide(false); });
    disconnectReceivers();
}

bool GenericDialogController::postIfForeignThread(std::function<void()> call)
{
    if (QThread::currentThread() == thread())
        return false;
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
    return true;
}

void GenericDialogController::post(std::function<void(GenericDialogController*)> sequence)
{
    if (!sequence)
        return;
    if (!postIfForeignThread([this, sequence] { sequence(this); }))
        sequence(this);
}

// --- Getters ---------------------------------------------------------------------

bool GenericDialogController::isShown() const { QMutexLocker l(&m_lock); return m_shown; }
bool GenericDialogController::shouldHideImmediately() const { QMutexLocker l(&m_lock); return m_shouldHideImmediately; }
QString GenericDialogController::getTitleText() const { QMutexLocker l(&m_lock); return m_titleText; }
QString GenericDialogController::getMessageText() const { QMutexLocker l(&m_lock); return m_messageText; }
float GenericDialogController::getToastTime() const { QMutexLocker l(&m_lock); return m_toastTime; }
int GenericDialogController::getToastTimeSeconds() const { QMutexLocker l(&m_lock); return int(m_toastTime); }
int GenericDialogController::getButtonCount() const { QMutexLocker l(&m_lock); return m_buttonCount; }
QStringList GenericDialogController::getButtonsText() const { QMutexLocker l(&m_lock); return m_buttonsText; }
bool GenericDialogController::getShowProgressBar() const { QMutexLocker l(&m_lock); return m_showProgressBar; }
bool GenericDialogController::getShowTextField() const { QMutexLocker l(&m_lock); return m_showTextField; }
QString GenericDialogController::getTextFieldString() const { QMutexLocker l(&m_lock); return m_textFieldString; }
QVector<GenericDialogController::ChoiceRole> GenericDialogController::getButtonRoles() const { QMutexLocker l(&m_lock); return m_buttonRoles; }

QVariant GenericDialogController::viewAnswer() const { return m_viewAnswer; }
int GenericDialogController::waitingCount() const { QMutexLocker l(&m_lock); return m_waiting.size(); }

int GenericDialogController::getEscapeButton() const
{
    QMutexLocker l(&m_lock);
    for (const ChoiceRole role : { CancelRole, DeclineRole }) {
        const int at = m_buttonRoles.indexOf(role);
        if (at >= 0)
            return at + 1;
    }
    return m_buttonRoles.size() == 1 && m_buttonRoles.first() == AcknowledgeRole ? 1 : 0;
}

// --- Setters ---------------------------------------------------------------------

void GenericDialogController::setTitleText(const QString& text)
{
    if (postIfForeignThread([this, text] { setTitleText(text); }))
        return;
    if (m_draft) {
        m_draft->title = text;
        return;
    }
    { QMutexLocker l(&m_lock); m_titleText = text; }
    emit titleTextChanged();
}

void GenericDialogController::setMessageText(const QString& text)
{
    if (postIfForeignThread([this, text] { setMessageText(text); }))
        return;
    if (m_draft) {
        m_draft->message = text;
        return;
    }
    { QMutexLocker l(&m_lock); m_messageText = text; }
    emit messageTextChanged();
}

void GenericDialogController::setToastTime(float seconds)
{
    if (postIfForeignThread([this, seconds] { setToastTime(seconds); }))
        return;
    if (m_draft) {
        m_draft->toastTime = seconds;
        return;
    }
    { QMutexLocker l(&m_lock); m_toastTime = seconds; }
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
    if (unsigned(count) > unsigned(maxButtons)) {
        qCWarning(lcApp, "** warning: ignoring invalid button count = %d", count);
        return;
    }
    if (m_draft) {
        m_draft->buttonCount = count;
        return;
    }
    { QMutexLocker l(&m_lock); m_buttonCount = count; }
    emit buttonCountChanged();
}

void GenericDialogController::setButtonsText(const QStringList& texts)
{
    setButtons(texts, QVector<ChoiceRole>(texts.size(), ActionRole));
}

void GenericDialogController::setButtons(const QStringList& texts, const QVector<ChoiceRole>& roles)
{
    if (postIfForeignThread([this, texts, roles] { setButtons(texts, roles); }))
        return;
    if (m_draft) {
        m_draft->buttonsText = texts;
        m_draft->roles = roles;
        m_draft->roles.resize(texts.size());
        m_draft->buttonCount = texts.size();
        return;
    }
    {
        QMutexLocker l(&m_lock);
        m_buttonsText = texts;
        m_buttonRoles = roles;
        m_buttonRoles.resize(texts.size());
        m_buttonCount = texts.size();
    }
    emit buttonCountChanged();
    emit buttonsTextChanged();
}

void GenericDialogController::setShowProgressBar(bool show)
{
    if (postIfForeignThread([this, show] { setShowProgressBar(show); }))
        return;
    if (m_draft) {
        m_draft->progressBar = show;
        return;
    }
    {
        QMutexLocker l(&m_lock);
        if (m_showProgressBar == show)
            return;
        m_showProgressBar = show;
    }
    emit showProgressBarChanged();
}

void GenericDialogController::setShowTextField(bool show)
{
    if (postIfForeignThread([this, show] { setShowTextField(show); }))
        return;
    if (m_draft) {
        m_draft->textField = show;
        return;
    }
    {
        QMutexLocker l(&m_lock);
        if (m_showTextField == show)
            return;
        m_showTextField = show;
    }
    emit showTextFieldChanged();
}

void GenericDialogController::setTextFieldString(const QString& text)
{
    if (postIfForeignThread([this, text] { setTextFieldString(text); }))
        return;
    if (m_draft) {
        m_draft->textFieldString = text;
        return;
    }
    {
        QMutexLocker l(&m_lock);
        if (m_textFieldString == text)
            return;
        m_textFieldString = text;
    }
    emit textFieldStringChanged();
}

void GenericDialogController::addButton(const QString& buttonText, ChoiceRole role)
{
    if (postIfForeignThread([this, buttonText, role] { addButton(buttonText, role); }))
        return;
    if (m_draft) {
        if (m_draft->buttonCount >= maxButtons) {
            qCWarning(lcApp, "** warning: ignoring attempt to add another button, max allowable number of %d has "
                     "already been reached",
                     maxButtons);
            return;
        }
        m_draft->buttonsText.append(buttonText);
        m_draft->roles.append(role);
        m_draft->buttonCount = m_draft->buttonsText.size();
        return;
    }
    {
        QMutexLocker l(&m_lock);
        if (m_buttonCount >= maxButtons) {
            l.unlock();
            qCWarning(lcApp, "** warning: ignoring attempt to add another button, max allowable number of %d has "
                     "already been reached",
                     maxButtons);
            return;
        }
        ++m_buttonCount;
    }
    emit buttonCountChanged();
    {
        QMutexLocker l(&m_lock);
        m_buttonsText.append(buttonText);
        m_buttonRoles.append(role);
    }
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
    setButtons(texts, roles);
    if (!receiver)
        return;
    if (m_draft) {
        m_draft->answers.append({ QPointer<QObject>(receiver), choices });
        return;
    }
    connectChoices(receiver, choices);
}

void GenericDialogController::connectChoices(QObject* receiver, const QVector<Choice>& choices)
{
    connect(this, &GenericDialogController::didPressButtonAtIndex, receiver, [this, choices](int number) {
        if (number < 1 || number > choices.size()) {
            hide(false);
            return;
        }
        if (const std::function<void()>& action = choices.at(number - 1).action)
            action();
    });
}

void GenericDialogController::ask(QObject* receiver, const QString& title, const QString& message,
                                  const QVector<Choice>& choices, QObject* owner)
{
    QPointer<QObject> guard(receiver);
    post([guard, title, message, choices, owner](GenericDialogController* dialog) {
        Pending asked;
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
        if (dialog->mustWait(asked))
            dialog->enqueue(std::move(asked));
        else
            dialog->present(asked, true);
    });
}

void GenericDialogController::setViewAnswer(const QVariant& answer)
{
    if (m_draft)
        m_draft->viewAnswer = answer;
    else
        m_viewAnswer = answer;
}

void GenericDialogController::setOwner(QObject* owner)
{
    if (m_draft)
        m_draft->owner = owner;
    else
        m_owner = owner;
}

void GenericDialogController::withdraw(QObject* owner)
{
    if (!owner)
        return;
    post([owner](GenericDialogController* dialog) {
        {
            QMutexLocker l(&dialog->m_lock);
            for (int i = dialog->m_waiting.size() - 1; i >= 0; --i) {
                if (dialog->m_waiting.at(i).owner == owner)
                    dialog->m_waiting.removeAt(i);
            }
        }
        if (dialog->m_owner != owner)
            return;
        dialog->resetState(true, true);
    });
}

// --- Notices and what waits behind them ------------------------------------------

bool GenericDialogController::isNotice(int buttonCount, const QVector<ChoiceRole>& roles)
{
    if (buttonCount < 1 || roles.size() < buttonCount)
        return false;
    for (int i = 0; i < buttonCount; ++i) {
        if (roles.at(i) != AcknowledgeRole)
            return false;
    }
    return true;
}

bool GenericDialogController::holdsNotice() const
{
    QMutexLocker l(&m_lock);
    return m_shown && !m_answered && isNotice(m_buttonCount, m_buttonRoles);
}

bool GenericDialogController::mustWait(const Pending& dialog) const
{
    if (holdsNotice())
        return true;
    QMutexLocker l(&m_lock);
    // Behind those that wait for their turn already.
    if (!m_shown && !m_waiting.isEmpty())
        return true;
    // A notice does not take the place of a question waiting for its answer.
    return isNotice(dialog.buttonCount, dialog.roles) && m_shown && !m_answered && m_buttonCount > 0;
}

void GenericDialogController::enqueue(Pending dialog)
{
    if (dialog.buttonCount == 0) {
        qCInfo(lcApp, "\"%s\" not shown: another dialog is up", qUtf8Printable(dialog.title));
        return;
    }
    {
        QMutexLocker l(&m_lock);
        // A question or progress dialog takes the place of the one before
        // it, as it would on screen; notices keep theirs.
        if (!isNotice(dialog.buttonCount, dialog.roles)) {
            for (int i = m_waiting.size() - 1; i >= 0; --i) {
                if (!isNotice(m_waiting.at(i).buttonCount, m_waiting.at(i).roles))
                    m_waiting.removeAt(i);
            }
        }
        m_waiting.append(std::move(dialog));
    }
    scheduleNext();
}

void GenericDialogController::present(const Pending& dialog, bool resetProgress)
{
    m_draft.reset();
    resetState(false, true, resetProgress);
    setTitleText(dialog.title);
    setMessageText(dialog.message);
    setToastTime(dialog.toastTime);
    setButtons(dialog.buttonsText, dialog.roles);
    if (dialog.buttonCount != dialog.buttonsText.size())
        setButtonCount(dialog.buttonCount);
    setShowProgressBar(dialog.progressBar);
    setShowTextField(dialog.textField);
    setTextFieldString(dialog.textFieldString);
    m_owner = dialog.owner;
    m_viewAnswer = dialog.viewAnswer;
    for (const auto& answer : dialog.answers) {
        if (answer.first)
            connectChoices(answer.first.data(), answer.second);
    }
    showNow();
}

void GenericDialogController::scheduleNext()
{
    if (m_nextScheduled)
        return;
    m_nextScheduled = true;
    QMetaObject::invokeMethod(this, [this] { showNext(); }, Qt::QueuedConnection);
}

void GenericDialogController::showNext()
{
    m_nextScheduled = false;
    Pending next;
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
        const std::unique_ptr<Pending> composed = std::move(m_draft);
        if (mustWait(*composed))
            enqueue(std::move(*composed));
        else
            present(*composed, false);
        return;
    }
    showNow();
}

void GenericDialogController::showNow()
{
    int toastMilliseconds = -1;
    {
        QMutexLocker l(&m_lock);
        if (m_shown) {
            l.unlock();
            emit forceDialogReset();
            return;
        }
        m_shown = true;
        m_answered = false;
        if (m_buttonCount == 0)
            toastMilliseconds = int(m_toastTime * 1000.0f);
    }
    if (toastMilliseconds >= 0)
        m_toastTimer->start(toastMilliseconds);
    emit shownChanged();
}

void GenericDialogController::hide(bool shouldHideImmediately)
{
    if (postIfForeignThread([this, shouldHideImmediately] { hide(shouldHideImmediately); }))
        return;
    // Meant for another dialog: a notice goes by its own button only.
    if (holdsNotice())
        return;
    hideNow(shouldHideImmediately);
}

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
    emit shouldHideImmediatelyChanged();
    { QMutexLocker l(&m_lock); m_shown = false; }
    emit shownChanged();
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
            keep = !resetShown
                && ((m_shown && !m_answered && isNotice(m_buttonCount, m_buttonRoles)) || !m_waiting.isEmpty());
        }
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
    m_draft.reset();
    if (resetShown) {
        // Everything goes, shown or waiting.
        { QMutexLocker l(&m_lock); m_waiting.clear(); }
        resetState(true, disconnect);
        return;
    }
    bool waits = holdsNotice();
    {
        QMutexLocker l(&m_lock);
        waits = waits || (!m_shown && !m_waiting.isEmpty());
    }
    if (!waits) {
        resetState(resetShown, disconnect);
        return;
    }
    // The dialog composed from here on waits its turn; the one shown and its
    // receivers stay.
    m_draft = std::make_unique<Pending>();
    ProgressBarController::singleton()->reset();
}

void GenericDialogController::resetState(bool resetShown, bool disconnect, bool resetProgress)
{
    bool hideNow = false;
    {
        QMutexLocker l(&m_lock);
        hideNow = resetShown && m_shown;
        if (hideNow)
            m_shouldHideImmediately = true;
    }
    if (hideNow) {
        m_toastTimer->stop();
        emit shouldHideImmediatelyChanged();
        { QMutexLocker l(&m_lock); m_shown = false; }
        emit shownChanged();
        scheduleNext();
    }

    m_owner = nullptr;
    m_viewAnswer = QVariant();
    { QMutexLocker l(&m_lock); m_answered = false; }
    { QMutexLocker l(&m_lock); m_buttonCount = 0; }
    emit buttonCountChanged();
    { QMutexLocker l(&m_lock); m_toastTime = defaultToastTime; }
    {
        QMutexLocker l(&m_lock);
        m_buttonsText.clear();
        m_buttonRoles.clear();
    }
    emit buttonsTextChanged();

    if (disconnect)
        disconnectReceivers();

    bool progressBarWasOn = false;
    bool textFieldWasOn = false;
    {
        QMutexLocker l(&m_lock);
        progressBarWasOn = m_showProgressBar;
        m_showProgressBar = false;
    }
    if (progressBarWasOn)
        emit showProgressBarChanged();
    {
        QMutexLocker l(&m_lock);
        textFieldWasOn = m_showTextField;
        m_showTextField = false;
    }
    if (textFieldWasOn)
        emit showTextFieldChanged();
    { QMutexLocker l(&m_lock); m_textFieldString.clear(); }

    if (resetProgress)
        ProgressBarController::singleton()->reset();
}

void GenericDialogController::disconnectReceivers()
{
    // Every receiver of every signal of this object. QML property bindings
    // and signal handlers are not such connections and stay in force.
    QObject::disconnect(this, nullptr, nullptr, nullptr);
    // The press that answers the shown dialog, noted before any choice runs.
    connect(this, &GenericDialogController::didPressButtonAtIndex, this, [this] {
        QMutexLocker l(&m_lock);
        m_answered = true;
    }, Qt::DirectConnection);
}
