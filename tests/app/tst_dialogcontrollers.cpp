/*
 * Drives the dialog and progress controllers without a window: a test calls setters, show(),
 * hide() or post() and then checks state, signal counts and which button handler ran. Tests work
 * on a local GenericDialogController unless the singleton itself matters, and cleanup() empties
 * that singleton after each test. ProgressBarController::singleton() is shared as well, since
 * resetting a dialog also clears it. Work from other threads goes through runOnOtherThread(),
 * which blocks this thread; the queued part runs only when a QTRY_ macro or qWait() turns the
 * event loop. Presses go through pressWhenReadable() where a new dialog may still hold its buttons
 * back, and through press() where that hold is the subject.
 */
#include "DialogPress.h"
#include "GenericDialogController.h"
#include "ProgressBarController.h"

#include <QPointer>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <functional>

namespace {

// Runs body on a fresh thread and waits for it.
void runOnOtherThread(std::function<void()> body)
{
    // The thread runs body and ends, with no event loop of its own, so work queued to objects
    // living on it would not be delivered.
    QThread* worker = QThread::create(std::move(body));
    worker->start();
    // Blocking here lets body capture the caller's locals by reference. It also stops the caller's
    // event loop, so calls queued to that thread run only after this function returns, and a
    // blocking queued call back to it would deadlock.
    worker->wait();
    // Allowed only after wait(): destroying a QThread that still runs aborts the program.
    delete worker;
}

} // namespace

// QtTest runs each private slot as a test, once per row where a slot of the same name with _data
// exists. The static helpers therefore stay outside the slots section.
class TestDialogControllers : public QObject
{
    Q_OBJECT

    static QString shownTitle(const GenericDialogController& dialog)
    {
        // reset() keeps the title, so a hidden dialog may still carry one. Returning an empty
        // string for it lets a single comparison check both that a dialog is up and which one it
        // is.
        return dialog.isShown() ? dialog.getTitleText() : QString();
    }
    // A notice as the program raises one: "OK", which hides it.
    static void askNotice(GenericDialogController& dialog, const QString& title)
    {
        // The dialog is passed as the first argument of its own notice, so withdrawing some other
        // object leaves the notice up. The button's handler keeps this pointer, so the dialog has
        // to outlive the handler.
        GenericDialogController* d = &dialog;
        dialog.ask(d, title, QStringLiteral("Message"),
                   { { QStringLiteral("OK"), [d] { d->hide(true); }, GenericDialogController::AcknowledgeRole } });
    }

    // The controller's one timer: a toast's hide while it runs.
    static bool toastHidePending(GenericDialogController& dialog)
    {
        // Two timers, or none, give false just as a stopped one does. A test that expects false
        // and wants to be sure the timer exists has to compare the number of timers with 1 as
        // well.
        const QList<QTimer*> timers = dialog.findChildren<QTimer*>();
        return timers.size() == 1 && timers.first()->isActive();
    }

private slots:
    void cleanup()
    {
        // Runs after each test and each data row, also when one failed halfway. Without it a
        // dialog left up or waiting on the singleton would hold back those of the next test.
        GenericDialogController* dialog = GenericDialogController::singleton();
        dialog->reset(true);
        // The two texts are emptied by hand because reset() leaves them as they were.
        dialog->setTitleText(QString());
        dialog->setMessageText(QString());
    }

    // --- GenericDialogController ---

    void buttonCount_data()
    {
        // The rows sit on both edges of the accepted range, 0 to 5: 5 passes and 6 does not, 0
        // passes and -1 does not.
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("0") << 0 << true;
        QTest::newRow("1") << 1 << true;
        QTest::newRow("5") << 5 << true;
        QTest::newRow("6") << 6 << false;
        QTest::newRow("-1") << -1 << false;
    }
    void buttonCount()
    {
        QFETCH(int, count);
        QFETCH(bool, accepted);
        GenericDialogController dialog;
        // 2 is in none of the rows, so an accepted count is a real change and a refused one shows
        // as the 2 that stays. It is set before the spy exists and is not counted.
        dialog.setButtonCount(2);
        QSignalSpy changed(&dialog, &GenericDialogController::buttonCountChanged);
        // The expected warning has to be announced before the call that raises it. QtTest then
        // fails the test if the message does not come or reads differently.
        if (!accepted)
            QTest::ignoreMessage(QtWarningMsg, qPrintable(QString("** warning: ignoring invalid button count = %1").arg(count)));
        dialog.setButtonCount(count);
        QCOMPARE(dialog.getButtonCount(), accepted ? count : 2);
        QCOMPARE(changed.count(), accepted ? 1 : 0);
    }

    void addButtonStopsAtFive()
    {
        GenericDialogController dialog;
        QSignalSpy counts(&dialog, &GenericDialogController::buttonCountChanged);
        QSignalSpy texts(&dialog, &GenericDialogController::buttonsTextChanged);
        // Each of the five calls raises both signals once, which gives the two counts of 5 below.
        for (int i = 1; i <= 5; ++i)
            dialog.addButton(QString("B%1").arg(i));
        QTest::ignoreMessage(QtWarningMsg,
                             "** warning: ignoring attempt to add another button, max allowable number of 5 has already been reached");
        dialog.addButton("B6");
        QCOMPARE(dialog.getButtonCount(), 5);
        QCOMPARE(dialog.getButtonsText(), (QStringList{"B1", "B2", "B3", "B4", "B5"}));
        // Still 5 after the sixth call: the refused button raised neither signal.
        QCOMPARE(counts.count(), 5);
        QCOMPARE(texts.count(), 5);
    }

    void buttonsTextSetsTheCount()
    {
        GenericDialogController dialog;
        QStringList order;
        // Both handlers write to one list, which keeps the order across the two signals; two spies
        // would give only their counts.
        connect(&dialog, &GenericDialogController::buttonCountChanged, this, [&] { order << "count"; });
        connect(&dialog, &GenericDialogController::buttonsTextChanged, this, [&] { order << "text"; });
        dialog.setButtonsText({"Yes", "No", "Cancel"});
        QCOMPARE(dialog.getButtonCount(), 3);
        // The count is announced first, so a receiver that reacts to the new texts has already
        // been told that there are three buttons.
        QCOMPARE(order, (QStringList{"count", "text"}));
    }

    void setterSignals_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        // 2 stands for a setter that signals on each write, 1 for one that signals only on a
        // change. The values of the second kind must differ from the initial ones, or the first
        // write would be silent too and the count 0.
        QTest::addColumn<int>("signalsForTwoEqualWrites");
        QTest::newRow("titleText") << QByteArray("titleText") << QVariant("T") << 2;
        QTest::newRow("messageText") << QByteArray("messageText") << QVariant("M") << 2;
        QTest::newRow("toastTime") << QByteArray("toastTime") << QVariant(2) << 2;
        QTest::newRow("buttonsText") << QByteArray("buttonsText") << QVariant(QStringList{"OK"}) << 2;
        QTest::newRow("showProgressBar") << QByteArray("showProgressBar") << QVariant(true) << 1;
        QTest::newRow("showTextField") << QByteArray("showTextField") << QVariant(true) << 1;
        QTest::newRow("textFieldString") << QByteArray("textFieldString") << QVariant("abc") << 1;
    }
    void setterSignals()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        QFETCH(int, signalsForTwoEqualWrites);
        GenericDialogController dialog;
        // Access goes by property name through the meta object. An unknown name gives index -1 and
        // an invalid property, and write() then returns false, so a misspelt row fails instead of
        // passing unnoticed.
        const QMetaProperty meta = dialog.metaObject()->property(dialog.metaObject()->indexOfProperty(property));
        QSignalSpy changed(&dialog, meta.notifySignal());
        QVERIFY(meta.write(&dialog, value));
        // The equal second write separates the two kinds: "T" written twice signals twice, "abc"
        // written twice signals once.
        QVERIFY(meta.write(&dialog, value));
        QCOMPARE(changed.count(), signalsForTwoEqualWrites);
        QCOMPARE(meta.read(&dialog), value);
    }

    void toastTimeKeepsFractionForProgramCode()
    {
        GenericDialogController dialog;
        dialog.setToastTime(1.5f);
        QCOMPARE(dialog.getToastTime(), 1.5f);
        // The property deals in whole numbers, so 1.5 reads as 1 through it, while the getter
        // above keeps the fraction.
        QCOMPARE(dialog.property("toastTime").toInt(), 1);
        dialog.setProperty("toastTime", 3);
        QCOMPARE(dialog.getToastTime(), 3.0f);
    }

    void toastHidesItselfAnimated()
    {
        GenericDialogController dialog;
        dialog.setToastTime(0.05f);
        QSignalSpy shown(&dialog, &GenericDialogController::shownChanged);
        dialog.show();
        QVERIFY(dialog.isShown());
        QTRY_VERIFY(!dialog.isShown());
        // One signal for coming up and one for the timer's hide.
        QCOMPARE(shown.count(), 2);
        // The toast's own hide asks for the animated way, unlike hide(true).
        QVERIFY(!dialog.shouldHideImmediately());
    }

    void dialogWithButtonsStaysUp()
    {
        GenericDialogController dialog;
        dialog.setToastTime(0.05f);
        // A single button is what turns the toast into a dialog that waits for an answer, whatever
        // the toast time says.
        dialog.addButton("OK");
        dialog.show();
        // The timer is looked at instead of waiting for the 0.05 to pass: one that does not run
        // cannot hide the dialog later. The size check shows that it exists, as toastHidePending()
        // would also be false without one.
        QCOMPARE(dialog.findChildren<QTimer*>().size(), 1);
        QVERIFY(!toastHidePending(dialog));
        QVERIFY(dialog.isShown());
    }

    void showWhileShownOnlyForcesAReset()
    {
        GenericDialogController dialog;
        dialog.setToastTime(0.3f);
        QSignalSpy shown(&dialog, &GenericDialogController::shownChanged);
        QSignalSpy force(&dialog, &GenericDialogController::forceDialogReset);
        dialog.show();
        // Comes while the dialog is up: it raises forceDialogReset and no second shownChanged. The
        // event loop does not turn between the two calls, so the toast cannot have gone in
        // between.
        dialog.show();
        QCOMPARE(force.count(), 1);
        QCOMPARE(shown.count(), 1);
        QTRY_VERIFY(!dialog.isShown());
        // Had the second show() started a hide of its own, it would still be pending here and
        // could strike a later dialog.
        QVERIFY(!toastHidePending(dialog));
        QCOMPARE(shown.count(), 2); // one timer, one hide
    }

    void pendingToastHideSparesTheNextDialog()
    {
        GenericDialogController dialog;
        dialog.setToastTime(0.1f);
        dialog.show();
        // The toast goes before its time is up, so its timer is still due at this point. Left
        // running, it would take down the question shown next.
        dialog.hide(true);
        dialog.reset();
        dialog.addButton("Answer me");
        dialog.show();
        // As in dialogWithButtonsStaysUp(), the timer has to exist and stand still; the outcome
        // does not depend on how long the test waits.
        QCOMPARE(dialog.findChildren<QTimer*>().size(), 1);
        QVERIFY(!toastHidePending(dialog));
        QVERIFY(dialog.isShown());
    }

    void hide_data()
    {
        QTest::addColumn<bool>("immediately");
        QTest::newRow("animated") << false;
        QTest::newRow("at once") << true;
    }
    void hide()
    {
        QFETCH(bool, immediately);
        GenericDialogController dialog;
        QStringList order;
        // One list for both signals again, as their order is what counts here.
        connect(&dialog, &GenericDialogController::shownChanged, this, [&] { order << "shown"; });
        connect(&dialog, &GenericDialogController::shouldHideImmediatelyChanged, this, [&] { order << "how"; });

        dialog.hide(immediately); // not shown: nothing
        QVERIFY(order.isEmpty());

        // With a button the dialog stays up by itself, so the hide below is the only thing that
        // can take it down.
        dialog.addButton("OK");
        dialog.show();
        // Drops what show() has raised, leaving only the signals of the hide.
        order.clear();
        dialog.hide(immediately);
        // "how" has to come before "shown": a view that starts to close on shownChanged reads
        // shouldHideImmediately() at that moment and would otherwise see the manner of an earlier
        // hide. It is raised in both rows, for the animated hide too.
        QCOMPARE(order, (QStringList{"how", "shown"}));
        QVERIFY(!dialog.isShown());
        QCOMPARE(dialog.shouldHideImmediately(), immediately);
    }

    void resetKeepsTextsAndClearsTheRest()
    {
        GenericDialogController dialog;
        // Resetting a dialog reaches into this shared object as well, which the last two
        // comparisons check.
        ProgressBarController* progress = ProgressBarController::singleton();
        dialog.setTitleText("Title");
        dialog.setMessageText("Message");
        dialog.setButtonsText({"A", "B"});
        // Away from the 4.0 that the reset restores, so the return to it can be seen.
        dialog.setToastTime(9.0f);
        dialog.setShowProgressBar(true);
        dialog.setShowTextField(true);
        dialog.setTextFieldString("typed");
        progress->setProgress(0.5);
        progress->setDescription("half");

        // Signals emitted before the reset drops its receivers; the later
        // ones are checked through the view's handlers in the GUI test.
        QSignalSpy toast(&dialog, &GenericDialogController::toastTimeChanged);
        QSignalSpy shown(&dialog, &GenericDialogController::shownChanged);
        QSignalSpy buttons(&dialog, &GenericDialogController::buttonsTextChanged);
        dialog.reset();

        QCOMPARE(dialog.getTitleText(), QString("Title"));
        QCOMPARE(dialog.getMessageText(), QString("Message"));
        QCOMPARE(dialog.getButtonCount(), 0);
        QCOMPARE(dialog.getButtonsText(), QStringList());
        QCOMPARE(dialog.getToastTime(), 4.0f);
        // The spies are receivers too and are dropped along the way. Zero therefore means that
        // nothing reached this spy, not that toastTimeChanged is never raised for the step from
        // 9.0 to 4.0.
        QCOMPARE(toast.count(), 0);
        QCOMPARE(buttons.count(), 1);
        QVERIFY(!dialog.getShowProgressBar());
        QVERIFY(!dialog.getShowTextField());
        QCOMPARE(dialog.getTextFieldString(), QString());
        // The dialog was not up, so the reset has nothing to hide and says nothing about it.
        QCOMPARE(shown.count(), 0);
        QCOMPARE(progress->getProgress(), 0.0);
        QCOMPARE(progress->getDescription(), QString());
    }

    void resetShownHidesAtOnce_data()
    {
        QTest::addColumn<bool>("resetShown");
        QTest::newRow("reset(false)") << false;
        QTest::newRow("reset(true)") << true;
    }
    void resetShownHidesAtOnce()
    {
        QFETCH(bool, resetShown);
        GenericDialogController dialog;
        dialog.addButton("OK");
        dialog.show();
        // With false the dialog stays on screen and only its content goes; with true it is taken
        // down as well, in the immediate way.
        dialog.reset(resetShown);
        QCOMPARE(dialog.isShown(), !resetShown);
        if (resetShown)
            QVERIFY(dialog.shouldHideImmediately());
    }

    void resetDropsEarlierHandlers()
    {
        GenericDialogController dialog;
        dialog.addButton("OK");
        dialog.show();
        QList<int> old, current;
        // Connected before the reset, so it may hear the first press only.
        connect(&dialog, &GenericDialogController::didPressButtonAtIndex, this, [&](int n) { old << n; });
        QVERIFY(pressWhenReadable(&dialog, 1));
        // The dialog is not shown again afterwards, yet it takes the press on button 2: this reset
        // leaves it up with new buttons.
        dialog.reset();
        dialog.setButtonsText({"Yes", "No"});
        connect(&dialog, &GenericDialogController::didPressButtonAtIndex, this, [&](int n) { current << n; });
        QVERIFY(pressWhenReadable(&dialog, 2));
        // Had the reset left the first handler connected, this list would read 1, 2.
        QCOMPARE(old, QList<int>{1});
        QCOMPARE(current, QList<int>{2});
    }

    void pressCanHideTheDialogAtOnce()
    {
        GenericDialogController dialog;
        dialog.setButtonsText({"OK"});
        // The signal's button number lands in the slot's bool parameter: button 1 becomes true, so
        // the press calls hide(true) and the dialog goes at once. qOverload is needed to pick this
        // one among the overloads of hide().
        connect(&dialog, &GenericDialogController::didPressButtonAtIndex, &dialog,
                qOverload<bool>(&GenericDialogController::hide));
        dialog.show();
        QVERIFY(pressWhenReadable(&dialog, 1));
        QVERIFY(!dialog.isShown());
        QVERIFY(dialog.shouldHideImmediately());
    }

    // A connection's dialog, built on the communications thread with plain
    // calls: every step reaches the GUI thread in order, and the handler
    // connected right after the reset survives it.
    void plainCallsFromAnotherThread()
    {
        GenericDialogController* dialog = GenericDialogController::singleton();
        QThread* const gui = QThread::currentThread();
        QStringList seen;
        bool allOnGui = true;
        // Runs on whichever thread delivers the signal. The &= keeps allOnGui false after a single
        // delivery on a wrong thread.
        auto record = [&](const QString& what) {
            allOnGui &= QThread::currentThread() == gui;
            seen << what;
        };
        QList<int> stale, presses;
        // Receiver of the connections made here. It lives on this thread, so signals raised
        // elsewhere are queued to it. Declared after the lists that the handlers write to, it is
        // destroyed before them and cuts the connections first, also when a check returns early.
        QObject scope;
        // Belongs to whatever was up before and has to be gone by the press below.
        connect(dialog, &GenericDialogController::didPressButtonAtIndex, &scope, [&](int n) { stale << n; });

        runOnOtherThread([&] {
            // Called on the worker, so part of its work is only posted. The connections that
            // follow must not be swept away when that part runs later.
            dialog->reset(false);
            // Connected after the reset, before its posted part has run.
            QObject::connect(dialog, &GenericDialogController::titleTextChanged, &scope,
                             [&] { record("title " + dialog->getTitleText()); });
            QObject::connect(dialog, &GenericDialogController::buttonsTextChanged, &scope,
                             [&] { record("buttons " + dialog->getButtonsText().join(',')); });
            QObject::connect(dialog, &GenericDialogController::shownChanged, &scope,
                             [&] { record(dialog->isShown() ? "up" : "down"); });
            dialog->setTitleText("Device Mismatch");
            dialog->setButtonCount(1);
            dialog->setButtonsText({"OK"});
            QObject::connect(dialog, &GenericDialogController::didPressButtonAtIndex, &scope,
                             [&](int n) { presses << n; });
            dialog->show();
        });
        // The first point where this thread's event loop turns. Until now it was blocked in
        // wait(), and the posted steps had only piled up.
        QTRY_VERIFY(dialog->isShown());
        // The first entry, with no names behind it, is the reset emptying the list.
        // setButtonCount(1) leaves no entry, as no handler here listens for the count. "up" is
        // last, so the dialog appears with its texts in place.
        QCOMPARE(seen, (QStringList{"buttons ", "title Device Mismatch", "buttons OK", "up"}));
        QVERIFY(allOnGui);
        QVERIFY(pressWhenReadable(dialog, 1));
        QCOMPARE(presses, QList<int>{1});
        QVERIFY(stale.isEmpty());
    }

    void postedSequenceRunsAsOneUnitInOrder()
    {
        GenericDialogController* dialog = GenericDialogController::singleton();
        QThread* const gui = QThread::currentThread();
        QStringList titles;
        bool allOnGui = true;
        QList<int> presses;
        QObject receiver;

        runOnOtherThread([&] {
            // A hundred complete dialogs queued in a row, so steps of one slipping in among those
            // of another would have many chances to show.
            for (int i = 0; i < 100; ++i) {
                // The posted function runs later than it is made. A QPointer turns null if the
                // receiver is destroyed meanwhile, which is tested before connecting.
                QPointer<QObject> target(&receiver);
                // i is copied because the loop has ended by the time this runs. The locals taken
                // by reference still exist, as the test waits for all hundred below.
                dialog->post([&, i, target](GenericDialogController* d) {
                    allOnGui &= QThread::currentThread() == gui;
                    // Drops the handler connected by the sequence before, so handlers do not add
                    // up over the hundred dialogs.
                    d->reset(false);
                    d->setTitleText(QString("dialog %1").arg(i));
                    d->setButtonsText({"Yes", "No"});
                    if (target)
                        QObject::connect(d, &GenericDialogController::didPressButtonAtIndex, target,
                                         [&presses, i](int n) { presses << i * 10 + n; });
                    d->show();
                    // Last step of the sequence: once the list holds 100 titles, the final show()
                    // is done too.
                    titles << d->getTitleText();
                });
            }
        });
        QTRY_COMPARE(titles.size(), 100);
        for (int i = 0; i < 100; ++i)
            QCOMPARE(titles.at(i), QString("dialog %1").arg(i));
        QVERIFY(allOnGui);
        QVERIFY(dialog->isShown());
        // Only the last dialog's handler is still connected.
        QVERIFY(pressWhenReadable(dialog, 2));
        // The number joins dialog and button as i * 10 + n: dialog 99 and button 2 give 992. A
        // handler left over from dialog 98 would have added 982.
        QCOMPARE(presses, QList<int>{992});
    }

    void postOnOwnThreadRunsAtOnce()
    {
        GenericDialogController dialog;
        bool ran = false;
        dialog.post([&](GenericDialogController* d) { ran = d == &dialog; });
        // Checked without turning the event loop, so a post that merely queued the function would
        // fail here.
        QVERIFY(ran);
    }

    void singletonLivesOnTheApplicationThread()
    {
        // Run alone, this test makes the first call to both singletons from the worker; after
        // other tests they exist already.
        GenericDialogController* fromWorker = nullptr;
        ProgressBarController* progressFromWorker = nullptr;
        runOnOtherThread([&] {
            fromWorker = GenericDialogController::singleton();
            progressFromWorker = ProgressBarController::singleton();
        });
        QCOMPARE(fromWorker, GenericDialogController::singleton());
        // An object belongs to the thread that creates it unless it is moved. Left on the worker,
        // whose thread has ended, the singleton would no longer get any queued call.
        QCOMPARE(fromWorker->thread(), QCoreApplication::instance()->thread());
        QCOMPARE(progressFromWorker->thread(), QCoreApplication::instance()->thread());
    }

    // --- Notices wait their turn ---

    // What else happens while a notice is up: it stays until its own button,
    // and what was composed meanwhile follows it in order, with its choices
    // and its progress as they are by then.
    void noticeStaysUntilItsButton_data()
    {
        // "meanwhile" picks the branch to run while the notice is up; "next" is the title that has
        // to follow it, if one does. Hiding, withdrawing another owner and a toast leave nothing
        // behind, the other rows leave one dialog waiting.
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("next");
        QTest::newRow("hide") << "hide" << "";
        QTest::newRow("hide at once") << "hide at once" << "";
        QTest::newRow("withdraw of another owner") << "withdraw" << "";
        QTest::newRow("a toast") << "toast" << "";
        QTest::newRow("another notice") << "notice" << "Second";
        QTest::newRow("a question") << "question" << "Question";
        QTest::newRow("a question from another thread") << "question, other thread" << "Question";
        QTest::newRow("a progress dialog") << "progress" << "Progress";
    }
    void noticeStaysUntilItsButton()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, next);
        GenericDialogController dialog;
        ProgressBarController* progress = ProgressBarController::singleton();
        askNotice(dialog, "First");
        QCOMPARE(shownTitle(dialog), QString("First"));
        QStringList answers;
        QObject receiver;
        // Takes the dialog as a parameter, which is the form post() calls, so the same function
        // serves both question rows.
        const auto question = [&receiver, &answers](GenericDialogController* d) {
            d->reset(false);
            d->setTitleText("Question");
            d->setMessageText("Which?");
            // "No" carries DeclineRole, and that is what makes it the escape button checked
            // further down.
            d->setChoices(&receiver, { { "Yes", [&answers, d] { answers << "yes"; d->hide(false); } },
                                       { "No", [&answers, d] { answers << "no"; d->hide(false); },
                                         GenericDialogController::DeclineRole } });
            d->show();
        };
        if (meanwhile == "hide") {
            dialog.hide(false);
        } else if (meanwhile == "hide at once") {
            dialog.hide(true);
        } else if (meanwhile == "withdraw") {
            dialog.withdraw(&receiver);
        } else if (meanwhile == "toast") {
            dialog.reset(false);
            dialog.setTitleText("Toast");
            // Far shorter than the 50 ms waited below, so a toast timer that was started wrongly
            // would have hidden the notice by then.
            dialog.setToastTime(0.01f);
            dialog.show();
        } else if (meanwhile == "notice") {
            askNotice(dialog, "Second");
        } else if (meanwhile == "question") {
            dialog.post(question);
        } else if (meanwhile == "question, other thread") {
            runOnOtherThread([&] { dialog.post(question); });
        } else if (meanwhile == "progress") {
            dialog.reset(false);
            dialog.setTitleText("Progress");
            dialog.setChoices(&receiver, { { "Cancel", [&answers] { answers << "cancel"; },
                                             GenericDialogController::CancelRole } });
            dialog.setShowProgressBar(true);
            dialog.show();
            // Set after show(), while the progress dialog still waits behind the notice. It has to
            // come up with these values and not with those from the time it was composed.
            progress->setDescription("Copying...");
            progress->setProgress(0.5);
        }
        QTest::qWait(50); // what a posted step or a toast's timer would do, done
        QCOMPARE(shownTitle(dialog), QString("First"));
        // Composing another dialog goes through the same setters, so its buttons or its progress
        // bar could show up in the notice. These two checks rule that out.
        QCOMPARE(dialog.getButtonsText(), QStringList { "OK" });
        QVERIFY(!dialog.getShowProgressBar());
        QCOMPARE(dialog.waitingCount(), next.isEmpty() ? 0 : 1);

        QVERIFY(pressWhenReadable(&dialog, 1));
        // Down first: the next dialog is not up when the press returns but follows with the event
        // loop, hence the QTRY_ below.
        QVERIFY(!dialog.isShown());
        QTRY_COMPARE(shownTitle(dialog), next);
        QCOMPARE(dialog.waitingCount(), 0);
        if (next == "Question") {
            QCOMPARE(dialog.getMessageText(), QString("Which?"));
            QCOMPARE(dialog.getButtonsText(), (QStringList { "Yes", "No" }));
            // Buttons count from 1, so 2 is "No".
            QCOMPARE(dialog.getEscapeButton(), 2);
            QVERIFY(pressWhenReadable(&dialog, 2));
            QCOMPARE(answers, QStringList { "no" });
            QVERIFY(!dialog.isShown());
        } else if (next == "Progress") {
            QVERIFY(dialog.getShowProgressBar());
            QCOMPARE(progress->getProgress(), 0.5);
            QCOMPARE(progress->getDescription(), QString("Copying..."));
            QVERIFY(pressWhenReadable(&dialog, 1));
            QCOMPARE(answers, QStringList { "cancel" });
        } else if (next == "Second") {
            QVERIFY(pressWhenReadable(&dialog, 1));
            QVERIFY(!dialog.isShown());
        }
        QTest::qWait(50);
        // A handler called twice, or one of a dialog already answered, would make a second entry.
        QVERIFY(answers.size() <= 1);
        // The progress controller outlives this local dialog, so its 0.5 and its text are taken
        // back here for the tests that follow.
        progress->reset();
    }

    // A notice asked for while a question waits for its answer comes after
    // the answer; a later question takes the place of one waiting, as it
    // would on screen; the owner's withdrawal takes its own dialogs, shown
    // or waiting, notices too.
    void noticeWaitsBehindAQuestion()
    {
        GenericDialogController dialog;
        QStringList answers;
        dialog.ask(this, "Question", "Which?", { { "Yes", [&] { answers << "yes"; dialog.hide(false); } } });
        askNotice(dialog, "Notice");
        // Gives the event loop time to bring the notice up too early, if it were going to.
        QTest::qWait(20);
        QCOMPARE(shownTitle(dialog), QString("Question"));
        QCOMPARE(dialog.waitingCount(), 1);
        QVERIFY(pressWhenReadable(&dialog, 1));
        QCOMPARE(answers, QStringList { "yes" });
        QTRY_COMPARE(shownTitle(dialog), QString("Notice"));
    }

    void laterQuestionTakesTheWaitingOnesPlace()
    {
        GenericDialogController dialog;
        QStringList answers;
        askNotice(dialog, "First");
        dialog.ask(this, "Old question", "?", { { "Yes", [&] { answers << "old"; dialog.hide(false); } } });
        askNotice(dialog, "Second");
        // "Old question" leaves the queue and this one joins at its end, so two wait: "Second",
        // then "New question". In the slot of the old one it would come up before "Second".
        dialog.ask(this, "New question", "?", { { "Yes", [&] { answers << "new"; dialog.hide(false); } } });
        QCOMPARE(dialog.waitingCount(), 2);
        QStringList seen;
        for (int i = 0; i < 3; ++i) {
            // Each press takes one dialog down and the next follows through the event loop, so
            // every round waits for it first.
            QTRY_VERIFY(dialog.isShown());
            seen << dialog.getTitleText();
            QVERIFY(pressWhenReadable(&dialog, 1));
        }
        QCOMPARE(seen, (QStringList { "First", "Second", "New question" }));
        QCOMPARE(answers, QStringList { "new" });
    }

    // reset(true) is a clean slate: the notice shown goes, and what waits.
    void resetShownClearsEverything()
    {
        GenericDialogController dialog;
        askNotice(dialog, "First");
        askNotice(dialog, "Second");
        QCOMPARE(dialog.waitingCount(), 1);
        dialog.reset(true);
        QVERIFY(!dialog.isShown());
        QCOMPARE(dialog.waitingCount(), 0);
        // An empty queue alone does not show that no step is already posted to bring "Second" up;
        // that step would run within this wait.
        QTest::qWait(20);
        QVERIFY(!dialog.isShown());
    }

    void withdrawTakesTheOwnersDialogs()
    {
        GenericDialogController dialog;
        QObject owner;
        askNotice(dialog, "Notice");
        // Starts composing the next dialog; the notice on screen is not disturbed, as the last
        // title check shows.
        dialog.reset(false);
        dialog.setOwner(&owner);
        dialog.setTitleText("Owned");
        dialog.setChoices(&owner, { { "Cancel", [] {}, GenericDialogController::CancelRole } });
        dialog.show();
        QCOMPARE(dialog.waitingCount(), 1);
        // Reaches into the queue: the waiting dialog goes while the notice, which has another
        // owner, stays.
        dialog.withdraw(&owner);
        QCOMPARE(dialog.waitingCount(), 0);
        QCOMPARE(shownTitle(dialog), QString("Notice"));
        // A notice of an owner that is gone goes with it.
        dialog.post([&owner](GenericDialogController* d) {
            d->reset(false);
            d->setOwner(&owner);
            d->setTitleText("Owned notice");
            // The choice hangs on the dialog while the owner is a different object, so
            // withdraw(&owner) has to go by the owner. It also takes down a notice that is on
            // screen, which a plain hide() does not.
            d->setChoices(d, { { "OK", [d] { d->hide(true); }, GenericDialogController::AcknowledgeRole } });
            d->show();
        });
        QVERIFY(pressWhenReadable(&dialog, 1));
        QTRY_COMPARE(shownTitle(dialog), QString("Owned notice"));
        dialog.withdraw(&owner);
        QVERIFY(!dialog.isShown());
    }

    // --- A dialog in another's place takes no press unread ---

    // Each way a dialog comes up, on a controller that showed nothing for a
    // while: whether its buttons wait before they take a press.
    void buttonsWaitWhereADialogTookAnothersPlace_data()
    {
        QTest::addColumn<QString>("how");
        // "held" is true where the dialog came up in place of another one or right after it, when
        // a press meant for the earlier dialog could land on the new one.
        QTest::addColumn<bool>("held");
        QTest::newRow("first after a quiet while") << "first" << false;
        QTest::newRow("queued behind a notice, after its OK") << "queued" << true;
        QTest::newRow("asked right after another went") << "after" << true;
        QTest::newRow("composed in place of a question") << "in place" << true;
        QTest::newRow("the same dialog shown again") << "again" << false;
    }
    void buttonsWaitWhereADialogTookAnothersPlace()
    {
        QFETCH(QString, how);
        QFETCH(bool, held);
        GenericDialogController dialog;
        GenericDialogController* d = &dialog;
        QStringList answers;
        const auto question = [&](const QString& title) {
            d->reset(false);
            d->setTitleText(title);
            d->setChoices(this, { { "Yes", [&answers, d] { answers << "yes"; d->hide(false); } },
                                  { "No", [&answers, d] { answers << "no"; d->hide(false); },
                                    GenericDialogController::DeclineRole } });
            d->show();
        };
        if (how == "first") {
            question("Question");
        } else if (how == "queued") {
            askNotice(dialog, "Notice");
            question("Question");
            // press() works at once here because the notice was the first dialog on this
            // controller and is not held.
            QVERIFY(dialog.press(1));
            QTRY_COMPARE(shownTitle(dialog), QString("Question"));
        } else if (how == "after") {
            question("First");
            // Answers "First" and hides it. The question follows without the event loop turning in
            // between, the closest that two dialogs can come.
            QVERIFY(dialog.press(1));
            question("Question");
        } else if (how == "in place") {
            question("First");
            question("Question");
        } else if (how == "again") {
            question("Question");
            // A changed text and another show() without a reset count as the same dialog, so the
            // wait does not start over.
            dialog.setMessageText("Still the same question");
            dialog.show();
        }
        // Drops the "yes" that answering "First" has left in the "after" row.
        answers.clear();
        QCOMPARE(shownTitle(dialog), QString("Question"));
        QCOMPARE(dialog.isAnswerable(), !held);
        if (held) {
            QSignalSpy answerable(&dialog, &GenericDialogController::answerableChanged);
            QTest::ignoreMessage(QtInfoMsg, "a press on \"Question\" not taken: it has not been up long enough to be read");
            // A press that comes too early is refused altogether: it returns false, runs no
            // handler and leaves the dialog up.
            QVERIFY(!dialog.press(2));
            QCOMPARE(answers, QStringList());
            QVERIFY(dialog.isShown());
            QTRY_VERIFY(dialog.isAnswerable());
            // Only the change to answerable is signalled; the refused press adds no signal.
            QCOMPARE(answerable.count(), 1);
        }
        QVERIFY(dialog.press(2));
        QCOMPARE(answers, QStringList { "no" });
        // A press on a dialog on its way down is no answer either.
        QVERIFY(!dialog.isShown());
        QTest::ignoreMessage(QtInfoMsg, "a press on \"Question\" not taken: it is going");
        // The same button a moment later: its handler must not run twice, so the list keeps its
        // single "no".
        QVERIFY(!dialog.press(2));
        QCOMPARE(answers, QStringList { "no" });
    }

    // --- ProgressBarController ---

    void progressSignalsOnlyOnChange_data()
    {
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("second");
        QTest::addColumn<int>("emissions");
        QTest::newRow("same") << 0.25 << 0.25 << 1;
        QTest::newRow("different") << 0.25 << 0.5 << 2;
        // NaN is not equal to itself, so the second write counts as a change and signals again.
        // The "zero" row gives 0 because a new controller already stands at 0.0.
        QTest::newRow("nan twice") << std::nan("") << std::nan("") << 2;
        QTest::newRow("zero") << 0.0 << 0.0 << 0;
    }
    void progressSignalsOnlyOnChange()
    {
        QFETCH(double, first);
        QFETCH(double, second);
        QFETCH(int, emissions);
        ProgressBarController progress;
        QSignalSpy changed(&progress, &ProgressBarController::progressChanged);
        progress.setProgress(first);
        progress.setProgress(second);
        QCOMPARE(changed.count(), emissions);
    }

    void descriptionAndReset()
    {
        ProgressBarController progress;
        QSignalSpy value(&progress, &ProgressBarController::progressChanged);
        QSignalSpy text(&progress, &ProgressBarController::descriptionChanged);
        progress.reset();
        // A new controller holds the reset values already, so this reset changes nothing and is
        // silent.
        QCOMPARE(value.count() + text.count(), 0);
        progress.setDescription("Sending");
        progress.setDescription("Sending");
        QCOMPARE(text.count(), 1);
        progress.setProgress(0.75);
        progress.reset();
        // Two each: one for the value that was set, one for the reset taking it back. The repeated
        // "Sending" adds none.
        QCOMPARE(value.count(), 2);
        QCOMPARE(text.count(), 2);
        QCOMPARE(progress.getProgress(), 0.0);
        QCOMPARE(progress.getDescription(), QString());
    }

    void progressFromAnotherThreadArrivesInOrder()
    {
        ProgressBarController progress;
        QThread* const gui = QThread::currentThread();
        QList<double> values;
        bool allOnGui = true;
        connect(&progress, &ProgressBarController::progressChanged, this, [&] {
            allOnGui &= QThread::currentThread() == gui;
            // Reads the value at delivery. Were it changed directly on the worker, several
            // deliveries could find a later one, such as 1.0; the unbroken sequence below shows
            // that the value changes together with its signal.
            values << progress.getProgress();
        });
        runOnOtherThread([&] {
            progress.setDescription("Transferring");
            // Each value differs from the one before, so none is left out as unchanged and exactly
            // 100 signals are due.
            for (int i = 1; i <= 100; ++i)
                progress.setProgress(i / 100.0);
        });
        QTRY_COMPARE(values.size(), 100);
        for (int i = 0; i < 100; ++i)
            QCOMPARE(values.at(i), (i + 1) / 100.0);
        QVERIFY(allOnGui);
        QCOMPARE(progress.getDescription(), QString("Transferring"));
    }
};

// Runs on a QCoreApplication: there is an event loop for timers and posted calls but no need for a
// display. The moc file is included below because the class is declared in this source file.
QTEST_GUILESS_MAIN(TestDialogControllers)
#include "tst_dialogcontrollers.moc"
