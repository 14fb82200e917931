#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

class QCoreApplication;
class QTimer;

// The model of the application's one modal dialog (title, message, up to five
// buttons, optional progress bar and text field), drawn by GenericDialog.qml.
// A dialog without buttons is a toast that hides itself after toastTime.
//
// A question's buttons are choices: a label and what pressing it does, given
// in the order they appear. setChoices() sets the labels and runs the pressed
// choice's action on the receiver's thread; no call site counts buttons.
//
// Thread use: the object lives on the GUI thread, where all its state changes
// and signals happen. From another thread (the communications thread) use
// post(), which runs a whole sequence there as one unit, in the order of the
// calling thread's posts; nothing else can come between its steps:
//
//     QPointer<Machine> self(this);
//     GenericDialogController::singleton()->post([self](GenericDialogController* dialog) {
//         dialog->reset(false);
//         dialog->setTitleText(...);
//         dialog->setChoices(self, {
//             { QStringLiteral("Yes"), [self] { self->update(); } },
//             { QStringLiteral("No"), [self] { self->goOffline(); } },
//         });
//         dialog->show();
//     });
//
// The plain setters are safe from another thread as well: each is posted and
// takes effect in call order. reset() called from another thread drops the
// earlier receivers at once, so a connect() made right after it in that
// thread survives the posted reset.
//
// A notice (every button an AcknowledgeRole, "OK") stays until one of its
// buttons is pressed: a hide() meant for another dialog leaves it up, and a
// dialog composed while it is up (reset(false) ... show()) waits its turn in
// a queue, shown in order once the notice is answered and gone. A
// notice asked for while a question waits for its answer waits behind it the
// same way. Questions and progress dialogs still replace the question or
// progress dialog before them, shown or waiting (their flows update their own
// dialog so); a toast composed behind a notice is dropped, its moment past.
// What waits keeps its choices (setChoices(), a view's answer handler) for
// when it is shown.
//
// A dialog that takes another's place under the pointer (shown while
// another one was up, or within readingTimeMs of its going) takes no press
// before it has been up readingTimeMs: the second click of a double-click on
// a notice's button must not answer the question queued behind it. The view
// holds one that meets a user at something else the same way (typing in a
// field, a key within the reading time, no press that asked for it: see
// comesUnasked()), and holds it on while keys keep coming. The view presses
// through press(), which refuses a press while answerable is false.
//
// press() is the one door to an answer: it runs the pressed choice's
// actions itself; didPressButtonAtIndex only tells of the press after them,
// so an emission from anywhere else (QML can call a signal) answers nothing.
class GenericDialogController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool shown READ isShown NOTIFY shownChanged)
    Q_PROPERTY(bool shouldHideImmediately READ shouldHideImmediately NOTIFY shouldHideImmediatelyChanged)
    Q_PROPERTY(QString titleText READ getTitleText WRITE setTitleText NOTIFY titleTextChanged)
    Q_PROPERTY(QString messageText READ getMessageText WRITE setMessageText NOTIFY messageTextChanged)
    // Whole seconds for QML; program code keeps the fraction through
    // getToastTime()/setToastTime().
    Q_PROPERTY(int toastTime READ getToastTimeSeconds WRITE setToastTimeSeconds NOTIFY toastTimeChanged)
    Q_PROPERTY(int buttonCount READ getButtonCount WRITE setButtonCount NOTIFY buttonCountChanged)
    Q_PROPERTY(QStringList buttonsText READ getButtonsText WRITE setButtonsText NOTIFY buttonsTextChanged)
    Q_PROPERTY(bool showProgressBar READ getShowProgressBar WRITE setShowProgressBar NOTIFY showProgressBarChanged)
    Q_PROPERTY(bool showTextField READ getShowTextField WRITE setShowTextField NOTIFY showTextFieldChanged)
    Q_PROPERTY(QString textFieldString READ getTextFieldString WRITE setTextFieldString NOTIFY textFieldStringChanged)
    // The button Escape presses (counted from 1), 0 for none: see ChoiceRole.
    Q_PROPERTY(int escapeButton READ getEscapeButton NOTIFY buttonsTextChanged)
    // The button Return in the text field presses (counted from 1): the one
    // choice that neither cancels nor declines; 0 for none or several.
    Q_PROPERTY(int acceptButton READ getAcceptButton NOTIFY buttonsTextChanged)
    // The buttons take a press: false while a dialog that took another's
    // place, or met the user at something else, has not been up long enough
    // to be read.
    Q_PROPERTY(bool answerable READ isAnswerable NOTIFY answerableChanged)
    // readingTimeMs, for the alerts' own hold.
    Q_PROPERTY(int readingTime READ readingTime CONSTANT)

public:
    static constexpr int maxButtons = 5;
    static constexpr float defaultToastTime = 4.0f;
    // How long a dialog that took another's place holds its buttons, as
    // browsers hold the buttons of a prompt that may appear under a click.
    static constexpr int readingTimeMs = 1000;

    // What a choice does, whatever its label says: Escape answers only with
    // a choice that undoes nothing and starts nothing. That is the Cancel
    // choice, else the Decline choice, else the lone button of a message
    // that is only acknowledged; a question without one keeps Escape from
    // answering it (a lone "Continue", a choice of shows).
    enum ChoiceRole {
        ActionRole,      // does something (the default)
        CancelRole,      // gives up the question ("Cancel")
        DeclineRole,     // answers no ("No")
        AcknowledgeRole, // takes note of a message ("OK", "Dismiss")
    };
    Q_ENUM(ChoiceRole)

    struct Choice
    {
        QString text;
        // Runs on the receiver's thread, never once the receiver is gone.
        std::function<void()> action;
        ChoiceRole role = ActionRole;
    };

    static GenericDialogController* singleton();
    explicit GenericDialogController(QObject* parent = nullptr);

    // Runs sequence with this object on its own thread: at once when called
    // there, otherwise queued behind every earlier call of the calling thread.
    void post(std::function<void(GenericDialogController*)> sequence);

    bool isShown() const;
    bool shouldHideImmediately() const;
    QString getTitleText() const;
    QString getMessageText() const;
    float getToastTime() const;
    int getToastTimeSeconds() const;
    int getButtonCount() const;
    QStringList getButtonsText() const;
    bool getShowProgressBar() const;
    bool getShowTextField() const;
    QString getTextFieldString() const;
    int getEscapeButton() const;
    int getAcceptButton() const;
    bool isAnswerable() const;
    static int readingTime() { return readingTimeMs; }

    void setTitleText(const QString& text);
    void setMessageText(const QString& text);
    void setToastTime(float seconds);
    void setToastTimeSeconds(int seconds);
    // 0..5; anything else is refused with a warning.
    void setButtonCount(int count);
    // Replaces the labels; the button count becomes the number of labels.
    // Their roles are given, or each an ActionRole.
    void setButtonsText(const QStringList& texts);
    void setButtons(const QStringList& texts, const QVector<ChoiceRole>& roles);
    void setShowProgressBar(bool show);
    void setShowTextField(bool show);
    void setTextFieldString(const QString& text);

    // The buttons become the choices' labels; a press runs the pressed
    // choice's action on receiver's thread (queued when that is another
    // one). Nothing is kept without a receiver. Call on the dialog's
    // thread, inside a posted sequence, after reset().
    void setChoices(QObject* receiver, const QVector<Choice>& choices);
    // The usual question from any thread, posted as one sequence: reset,
    // title, message, choices, show; owner as setOwner() gives it.
    void ask(QObject* receiver, const QString& title, const QString& message, const QVector<Choice>& choices,
             QObject* owner = nullptr);

    // The answer handler of a view (a function of the pressed button's
    // number), kept with the dialog being composed; the view reads the shown
    // dialog's at the press.
    Q_INVOKABLE void setViewAnswer(const QVariant& answer);
    Q_INVOKABLE QVariant viewAnswer() const;

    // Dialogs composed behind a notice, waiting to be shown.
    int waitingCount() const;

    // The user pressed button number (counted from 1) of the dialog shown:
    // runs that choice's actions and emits didPressButtonAtIndex, or
    // refuses the press (false) while the dialog is not answerable, none is
    // shown or it has no such button. The one way to answer, for a click, a
    // key and a test alike.
    Q_INVOKABLE bool press(int number);

    // Notes the user's keys and presses in every window of the program
    // (an event filter on the application), for comesUnasked(). Call once on
    // the dialog's thread; without it nothing is ever unasked.
    void watchUserInput();
    // Whether a dialog or alert shown now meets the user at something else:
    // the user's last input was a key (typing, a key meant for the item
    // that had the keyboard), or no press within readingTimeMs that could
    // have asked for it (the mixer's or the program's own word). Such a one
    // holds its buttons until it could be read (holdForReading()).
    Q_INVOKABLE bool comesUnasked() const;
    // The shown dialog takes no press for readingTimeMs from now (again,
    // when the user is still typing at it).
    Q_INVOKABLE void holdForReading();

    // Appends a button while there are fewer than five.
    Q_INVOKABLE void addButton(const QString& buttonText, GenericDialogController::ChoiceRole role = ActionRole);

    // The object whose state the dialog shown now is about (a connection's
    // connect sequence, say); cleared by reset(). Call on the dialog's thread,
    // inside a posted sequence.
    void setOwner(QObject* owner);
    // Takes the dialog down at once when it is still the one raised for
    // owner (a notice too: what it is about is gone), and drops owner's
    // dialogs that wait; another dialog shown since stays. Safe from any
    // thread.
    void withdraw(QObject* owner);

public slots:
    // Shows the dialog; a toast (no buttons) hides itself after toastTime.
    // When already shown, only asks the view to lay out the new content.
    void show();
    // Hides a shown dialog, animated or at once; stops a pending toast hide.
    void hide(bool shouldHideImmediately);
    void hide();
    // Back to an empty dialog (the title and message stay): no buttons,
    // default toast time, no progress bar or text field, every receiver of
    // this object's signals disconnected, shared progress reset. With
    // resetShown the dialog shown, a notice too, is first hidden at once and
    // every dialog waiting is dropped: a clean slate. Without, while a notice
    // is up (or dialogs wait), what is composed up to show() waits its turn.
    void reset(bool resetShown);
    void reset();

signals:
    void titleTextChanged();
    void messageTextChanged();
    void toastTimeChanged();
    void buttonCountChanged();
    void buttonsTextChanged();
    void shownChanged();
    void shouldHideImmediatelyChanged();
    void showProgressBarChanged();
    void showTextFieldChanged();
    void textFieldStringChanged();
    // The pressed button, counted from 1, once press() has run its choice
    // (only press() emits it; it answers nothing itself).
    void didPressButtonAtIndex(int index, QPrivateSignal);
    void answerableChanged();
    // show() was called while the dialog was up.
    void forceDialogReset();

protected:
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One dialog: the one shown, or one composed to wait its turn.
    struct Dialog
    {
        QString title;
        QString message;
        int buttonCount = 0;
        QStringList buttonsText;
        QVector<ChoiceRole> roles; // one per label
        float toastTime = defaultToastTime;
        bool progressBar = false;
        bool textField = false;
        QString textFieldString;
        QObject* owner = nullptr; // compared only, never dereferenced
        // Its answers, kept by press() when it is shown.
        QVector<QPair<QPointer<QObject>, QVector<Choice>>> answers;
        QVariant viewAnswer;
    };

    bool postIfForeignThread(std::function<void()> call);
    // Writes a field of the dialog being composed: the draft when it waits,
    // else the shown one (under the lock). write returns whether the field
    // changed; true when the shown dialog's did, for its change signal.
    template <typename Write>
    bool compose(Write write);
    // reset(): a new dialog begins, composed in place or, when it will have
    // to wait, apart.
    void beginDialog(bool resetShown, bool disconnectReceivers);
    void resetState(bool resetShown, bool disconnectReceivers, bool resetProgress = true);
    void disconnectReceivers();
    // The shown dialog's answers: what press() runs.
    void keepChoices(QObject* receiver, const QVector<Choice>& choices);
    static bool isNotice(const Dialog& dialog);
    // The shown dialog is a notice not yet answered. Under the lock.
    bool holdsNoticeLocked() const;
    // Whether a dialog composed now waits its turn, composed being the
    // dialog when it is known (at show()), null when not yet (at reset()).
    // Under the lock.
    bool mustWaitLocked(const Dialog* composed) const;
    bool mustWait(const Dialog* composed) const;
    void enqueue(Dialog dialog);
    // Puts dialog up in place of what is shown.
    void present(const Dialog& dialog, bool resetProgress);
    void showNow();
    void hideNow(bool shouldHideImmediately);
    // Shows the first waiting dialog once nothing is shown (posted, so that
    // a sequence that hid the dialog to compose its own ends first).
    void scheduleNext();
    void showNext();
    // The dialog shown now took another's place: its buttons wait.
    void holdButtons();

    mutable QMutex m_lock; // for getters called from other threads
    Dialog m_current; // the dialog on screen, or composed in place
    bool m_shown = false;
    bool m_shouldHideImmediately = false;
    QTimer* m_toastTimer = nullptr;
    bool m_answered = false; // a button of the shown dialog was pressed
    // The shown dialog's answers (keepChoices()), and a count of their
    // drops: an answer that resets the dialog ends the press's round.
    QVector<QPair<QPointer<QObject>, QVector<Choice>>> m_answers;
    quint64 m_answersDropped = 0;
    std::unique_ptr<Dialog> m_draft; // composed while it would have to wait
    QList<Dialog> m_waiting;
    bool m_nextScheduled = false;

    // Holding the buttons of a dialog that took another's place.
    QElapsedTimer m_clock;
    qint64 m_lastDownAt = -readingTimeMs; // when a dialog last went down
    QString m_face; // title and labels of the dialog last put up
    bool m_held = false; // the buttons take no press yet
    int m_holdTimerId = 0; // ends the hold

    // The user's last press (on m_clock) and whether a key came after it
    // (watchUserInput()): by their order, not their times, which a key
    // right after a click can share.
    QPointer<QCoreApplication> m_watched;
    qint64 m_lastPressAt = -readingTimeMs;
    bool m_lastInputWasPress = false;
};
