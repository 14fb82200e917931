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
    { QMutexLocker l(&m_lock); m_titleText = text; }
    emit titleTextChanged();
}

void GenericDialogController::setMessageText(const QString& text)
{
    if (postIfForeignThread([this, text] { setMessageText(text); }))
        return;
    { QMutexLocker l(&m_lock); m_messageText = text; }
    emit messageTextChanged();
}

void GenericDialogController::setToastTime(float seconds)
{
    if (postIfForeignThread([this, seconds] { setToastTime(seconds); }))
        return;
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
                                  const QVector<Choice>& choices)
{
    QPointer<QObject> guard(receiver);
    post([guard, title, message, choices](GenericDialogController* dialog) {
        dialog->reset(false);
        dialog->setTitleText(title);
        dialog->setMessageText(message);
        dialog->setChoices(guard.data(), choices);
        dialog->show();
    });
}

void GenericDialogController::setOwner(QObject* owner)
{
    m_owner = owner;
}

void GenericDialogController::withdraw(QObject* owner)
{
    if (!owner)
        return;
    post([owner](GenericDialogController* dialog) {
        if (dialog->m_owner != owner)
            return;
        dialog->reset(true);
    });
}

// --- Showing and hiding ----------------------------------------------------------

void GenericDialogController::show()
{
    if (postIfForeignThread([this] { show(); }))
        return;
    int toastMilliseconds = -1;
    {
        QMutexLocker l(&m_lock);
        if (m_shown) {
            l.unlock();
            emit forceDialogReset();
            return;
        }
        m_shown = true;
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
}

void GenericDialogController::hide()
{
    hide(false);
}

void GenericDialogController::reset(bool resetShown)
{
    if (QThread::currentThread() != thread()) {
        // The caller may connect its own receiver right after this call; the
        // receivers of earlier dialogs must be gone before it does.
        disconnectReceivers();
        QMetaObject::invokeMethod(this, [this, resetShown] { resetState(resetShown, false); },
                                  Qt::QueuedConnection);
        return;
    }
    resetState(resetShown, true);
}

void GenericDialogController::reset()
{
    reset(false);
}

void GenericDialogController::resetState(bool resetShown, bool disconnect)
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
    }

    m_owner = nullptr;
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

    ProgressBarController::singleton()->reset();
}

void GenericDialogController::disconnectReceivers()
{
    // Every receiver of every signal of this object. QML property bindings
    // and signal handlers are not such connections and stay in force.
    QObject::disconnect(this, nullptr, nullptr, nullptr);
}
