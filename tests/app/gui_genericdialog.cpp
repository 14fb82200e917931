/*
 * Drives the GenericDialog and Alert QML items with mouse and key events in one window and checks
 * them against the controller singletons they share with C++. The engine, the published
 * controllers and an inline scene are set up once; a test then fills the controller, shows the
 * dialog, waits until it is in place and answerable, and acts on it. Results come back through the
 * controller, item properties and counters on the root window. Since the singletons and the window
 * live on from test to test, the dialog is closed and the answer cleared after each one, while
 * click and signal counters run on and are compared with a value read beforehand.
 */
#include "QmlTestSupport.h"
#include "ColorScheme.h"
#include "GenericDialogController.h"
#include "ProgressBarController.h"

#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

// The root's properties carry results back to C++: answered takes the number given to the armed
// handler, or 10 or 20 from askQuestion's own actions. Alert and the popovers item are declared
// after the MouseArea, so they are stacked above it, and behindClicks rises only when a click gets
// through them.
const char kScene[] = R"(
import QtQuick 2.15
import QtQuick.Window 2.15

Window {
    id: root
    width: 800
    height: 600
    visible: true
    property int answered: 0
    property int behindClicks: 0
    property alias alert: alert
    property int barSignals: 0
    property int fieldSignals: 0

    // QML handlers are not object-system connections: they outlive the
    // controller's reset.
    Connections {
        target: _genericDialogController
        function onShowProgressBarChanged() { root.barSignals++ }
        function onTextFieldStringChanged() { root.fieldSignals++ }
    }

    // The view's answer handler of the dialog shown.
    function armCallback() { _genericDialogController.setViewAnswer(function(number) { root.answered = number }) }
    function askQuestion() {
        genericDialog.ask("Question", "Which?", [{ text: "Yes", action: function () { root.answered = 10 } },
                                                 { text: "No", action: function () { root.answered = 20 } }])
    }

    MouseArea { anchors.fill: parent; onClicked: root.behindClicks++ }

    Alert {
        id: alert
        objectName: "alert"
        popoverWidth: 200
        popoverHeight: 100
    }

    Item {
        id: popovers
        anchors.fill: parent
        GenericDialog { id: genericDialog }
    }
    EscapeShortcut { scope: popovers }
}
)";

} // namespace

// Qt Test runs the private slots in the order declared, once per row where a slot of the same name
// ending in _data exists, with cleanup after each row.
class TestGenericDialogView : public QObject
{
    Q_OBJECT

private:
    // Owns the window and everything in it; m_window below is a plain pointer into that tree and
    // must not be used once the engine is reset.
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // Handed to QML by address, so it has to outlive the engine.
    ColorScheme m_colors;
    QQuickWindow* m_window = nullptr;
    // The same object QML knows as _genericDialogController, so a setter called here acts on the
    // view's bindings.
    GenericDialogController* dialog() { return GenericDialogController::singleton(); }

    // Looks through the QObject tree, which holds the dialog from the load on, so this works while
    // it is still hidden.
    QQuickItem* view() { return m_window->findChild<QQuickItem*>("genericDialog"); }
    // Searches the visual tree: repeater delegates are not QObject children.
    static QQuickItem* findIn(QQuickItem* item, const QString& name)
    {
        // Depth first, the item itself before its children; the first match wins and null means no
        // match in the whole subtree.
        if (item->objectName() == name)
            return item;
        for (QQuickItem* child : item->childItems()) {
            if (QQuickItem* found = findIn(child, name))
                return found;
        }
        return nullptr;
    }
    // Look items up again after each show: the content is rebuilt, so a pointer from an earlier
    // dialog may be gone.
    QQuickItem* find(const QString& name) { return findIn(m_window->contentItem(), name); }

    // The item must not be null. Without a point the click goes to its centre: an item 80 by 30 is
    // pressed at (40, 15).
    void click(QQuickItem* item, QPointF at = QPointF(-1, -1))
    {
        // Only x is looked at, so a negative x is what asks for the centre.
        if (at.x() < 0)
            at = QPointF(item->width() / 2, item->height() / 2);
        // The point is in the item's own coordinates, while the mouse event needs whole pixels of
        // the window.
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, item->mapToScene(at).toPoint());
    }

    // Shows a dialog and waits until it has slid into place.
    void showDialog(const QString& title, const QStringList& buttons)
    {
        // The reset comes before the setters, so nothing of an earlier dialog stays, and show
        // comes last, when the content is complete.
        dialog()->reset(false);
        dialog()->setTitleText(title);
        dialog()->setButtonsText(buttons);
        dialog()->show();
        QTRY_VERIFY(view()->isVisible());
        // bounce is 0 when the dialog has slid out and 1 when it is in place; a click before that
        // could miss a button still moving.
        QTRY_COMPARE(view()->property("bounce").toReal(), 1.0);
        // Read, as a person would, when it followed another.
        QTRY_VERIFY(dialog()->isAnswerable());
    }

private slots:
    void initTestCase()
    {
        // The context properties have to be set before loadData, as the scene's bindings and its
        // Connections target are evaluated while it loads.
        m_engine = std::make_unique<QQmlApplicationEngine>();
        QQmlContext* context = m_engine->rootContext();
        context->setContextProperty("_genericDialogController", GenericDialogController::singleton());
        context->setContextProperty("_progressBarController", ProgressBarController::singleton());
        context->setContextProperty("_colorScheme", &m_colors);
        // As the program publishes them: sizes as written.
        context->setContextProperty("_pointX", 1.0);
        context->setContextProperty("_pointY", 1.0);
        QmlTestSupport::prepareEngine(m_engine.get());
        // The imports are put in front of the scene's text; the URL is the base for resolving
        // relative references in it.
        m_engine->loadData(QmlTestSupport::moduleImports() + kScene, QUrl("qrc:/qml/test_scene.qml"));
        // loadData returns nothing to check; a scene that fails to load shows up as an empty list
        // of root objects.
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().first());
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QVERIFY(view());
        QVERIFY(!view()->isVisible());
    }

    void cleanup()
    {
        // Also runs after a failed row, whose dialog may still be up. The wait that follows lets a
        // slide end before the next row begins.
        dialog()->reset(true);
        QTRY_VERIFY(!view()->isVisible());
        m_window->setProperty("answered", 0);
    }

    // Members are destroyed in reverse order, which would end m_colors before the engine whose QML
    // uses it; resetting the engine here avoids that.
    void cleanupTestCase() { m_engine.reset(); }

    void buttonsAreNumberedFromOne_data()
    {
        // The index in the button's objectName, counted from zero.
        QTest::addColumn<int>("button");
        QTest::newRow("first") << 0;
        QTest::newRow("third") << 2;
    }
    // The item counted from zero is reported counted from one: a press on genericDialogButton2,
    // the third, gives 3 to both the signal and the QML handler.
    void buttonsAreNumberedFromOne()
    {
        QFETCH(int, button);
        showDialog("Question", {"One", "Two", "Three"});
        QList<int> presses;
        connect(dialog(), &GenericDialogController::didPressButtonAtIndex, this, [&](int n) { presses << n; });
        QVERIFY(QMetaObject::invokeMethod(m_window, "armCallback"));

        QQuickItem* item = find(QString("genericDialogButton%1").arg(button));
        QVERIFY(item);
        click(item);
        // Compared without waiting: the signal and the handler both have to run within the click
        // itself.
        QCOMPARE(presses, QList<int>{button + 1});
        QCOMPARE(m_window->property("answered").toInt(), button + 1);
        // The view never closes by itself after a press: not once what the
        // press queued has run.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY(dialog()->isShown());
        QVERIFY(view()->isVisible());
    }

    // Questions of the forms the connection and the presenters ask (C++
    // choices, their roles given here): Escape runs only an answer that
    // undoes nothing and starts nothing, by its role whatever its label, and
    // leaves the dialog up where there is none.
    void escapeRunsOnlyAnAnswerThatChangesNothing_data()
    {
        using Roles = QVector<GenericDialogController::ChoiceRole>;
        const auto A = GenericDialogController::ActionRole;
        const auto C = GenericDialogController::CancelRole;
        const auto D = GenericDialogController::DeclineRole;
        const auto K = GenericDialogController::AcknowledgeRole;
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<Roles>("roles");
        // The label of the answer Escape has to run; empty means none may run and the dialog must
        // stay.
        QTest::addColumn<QString>("ran");
        QTest::newRow("lone Continue") << "Device Firmware Update" << QStringList { "Continue" } << Roles { A } << "";
        QTest::newRow("lone Abort") << "Firmware Update In Progress" << QStringList { "Abort" } << Roles { A } << "";
        QTest::newRow("choice of shows") << "Show Synchronization" << QStringList { "Hollins", "computer", "Go Offline" }
                                         << Roles { A, A, A } << "";
        QTest::newRow("Yes and No, both actions") << "Device Firmware Update" << QStringList { "Yes, Update", "No, Go Offline" }
                                           << Roles { A, A } << "";
        QTest::newRow("message OK") << "Device Mismatch" << QStringList { "OK" } << Roles { K } << "OK";
        QTest::newRow("notice Dismiss") << "Show Synchronization" << QStringList { "Dismiss" } << Roles { K } << "Dismiss";
        QTest::newRow("progress Cancel") << "Importing" << QStringList { "Cancel" } << Roles { C } << "Cancel";
        QTest::newRow("translated Cancel") << "Importieren" << QStringList { "Abbrechen" } << Roles { C } << "Abbrechen";
        // With two answers Escape takes the one whose role declines, here the second, not simply
        // the first or the only one.
        QTest::newRow("reworded No") << "Question" << QStringList { "Go on", "Rather not" } << Roles { A, D } << "Rather not";
        // The same title and label as the "message OK" row with another role, so the opposite
        // result can only come from the role.
        QTest::newRow("label OK on an action") << "Device Mismatch" << QStringList { "OK" } << Roles { A } << "";
    }
    void escapeRunsOnlyAnAnswerThatChangesNothing()
    {
        QFETCH(QString, title);
        QFETCH(QStringList, buttons);
        QFETCH(QVector<GenericDialogController::ChoiceRole>, roles);
        QFETCH(QString, ran);
        // Key events and shortcuts need an active window, so the Escape below would be lost
        // without this.
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        QStringList answers;
        QVector<GenericDialogController::Choice> choices;
        // Each answer hides the dialog, as the program's own do.
        for (int i = 0; i < buttons.size(); ++i) {
            // A copy for the lambda to keep, as the action runs after this loop has ended.
            const QString text = buttons.at(i);
            choices.append({ text, [this, &answers, text] { answers << text; dialog()->hide(false); }, roles.at(i) });
        }
        dialog()->ask(this, title, QStringLiteral("Message"), choices);
        QTRY_VERIFY(view()->isVisible());
        QTRY_COMPARE(view()->property("bounce").toReal(), 1.0);
        QTRY_VERIFY(dialog()->isAnswerable());
        QTest::keyClick(m_window, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents();
        // Comparing the whole list also proves that the answer ran once and no other ran with it.
        QCOMPARE(answers, ran.isEmpty() ? QStringList() : QStringList { ran });
        // An answer's hide makes isShown false at once, though the view may still be sliding out,
        // so this needs no wait.
        QCOMPARE(dialog()->isShown(), ran.isEmpty());
        if (ran.isEmpty())
            QCOMPARE(dialog()->getButtonsText(), buttons);
    }

    void clicksNeverReachWhatIsBehind()
    {
        showDialog("Modal", {"OK"});
        const int before = m_window->property("behindClicks").toInt();
        // The MouseArea fills the window, so this click near the corner would be counted if the
        // dialog let it pass.
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QCOMPARE(m_window->property("behindClicks").toInt(), before);
    }

    void animatedHideClosesAfterTheSlide()
    {
        showDialog("Slide", {"OK"});
        QVERIFY(QMetaObject::invokeMethod(m_window, "armCallback"));
        dialog()->hide(false);
        QVERIFY(view()->isVisible()); // sliding out
        QTRY_VERIFY(!view()->isVisible());
        QCOMPARE(dialog()->getButtonCount(), 0); // the close reset the controller
        // The slide leaves bounce at 0, so the next show slides in again; an immediate hide leaves
        // it at 1.
        QCOMPARE(view()->property("bounce").toReal(), 0.0);

        // The close dropped the QML callback: the next dialog's press does
        // not reach it.
        showDialog("Next", {"OK"});
        QVERIFY(find("genericDialogButton0"));
        click(find("genericDialogButton0"));
        // The handler armed for the first dialog would have set this to 1.
        QCOMPARE(m_window->property("answered").toInt(), 0);
    }

    void showDuringTheSlideKeepsTheDialogUp()
    {
        showDialog("First", {"OK"});
        dialog()->hide(false);
        // The timer that ends the slide by hiding the dialog.
        QObject* hideTimer = nullptr;
        // The timer is found by the class name behind the QML Timer type, among the view's direct
        // children; with several timers the last would be taken.
        for (QObject* child : view()->children()) {
            if (child->inherits("QQmlTimer"))
                hideTimer = child;
        }
        QVERIFY(hideTimer);
        // No reset and no new buttons here, on purpose: the count of 1 checked at the end is the
        // first dialog's "OK", which a close would have cleared.
        dialog()->setTitleText("Second");
        dialog()->show();
        // Stopped by the show, or fired: either way nothing hides it later.
        QTRY_VERIFY(!hideTimer->property("running").toBool());
        QVERIFY(view()->isVisible());
        QCOMPARE(dialog()->getButtonCount(), 1);
    }

    void immediateHideSkipsTheSlide()
    {
        showDialog("At once", {"OK"});
        dialog()->hide(true);
        // Checked without waiting, as is the button count: an immediate hide closes and resets
        // before it returns.
        QVERIFY(!view()->isVisible());
        QCOMPARE(dialog()->getButtonCount(), 0);
        // The next dialog is drawn in place without sliding in.
        QCOMPARE(view()->property("bounce").toReal(), 1.0);
        dialog()->setButtonsText({"Next"});
        dialog()->show();
        QVERIFY(view()->isVisible());
        QCOMPARE(view()->property("bounce").toReal(), 1.0);
    }

    // A view's question asked while a notice is up waits behind it; the
    // notice's "OK" answers only the notice, and the question's answer
    // reaches its own action once it is shown.
    void viewQuestionWaitsBehindANotice()
    {
        GenericDialogController* d = dialog();
        d->ask(d, "Notice", "Read me", { { "OK", [d] { d->hide(true); }, GenericDialogController::AcknowledgeRole } });
        QTRY_COMPARE(view()->property("bounce").toReal(), 1.0);
        QTRY_VERIFY(d->isAnswerable());
        QVERIFY(QMetaObject::invokeMethod(m_window, "askQuestion"));
        QCOMPARE(find("genericDialogTitle")->property("text").toString(), QString("Notice"));
        QCOMPARE(d->waitingCount(), 1);
        // Only a dialog with two buttons or more has this item, so its absence shows that the
        // notice's content was left alone.
        QVERIFY(!find("genericDialogButton1"));
        click(find("genericDialogButton0"));
        // Any other value would mean that the press on the notice had run one of the question's
        // actions.
        QCOMPARE(m_window->property("answered").toInt(), 0);
        QTRY_COMPARE(find("genericDialogTitle")->property("text").toString(), QString("Question"));
        QTRY_VERIFY(find("genericDialogButton1"));
        QTRY_COMPARE(view()->property("bounce").toReal(), 1.0);
        QTRY_VERIFY(d->isAnswerable());
        // Index 1 is "No", whose action sets 20. That action hides nothing itself, yet the
        // answered question has to close.
        click(find("genericDialogButton1"));
        QCOMPARE(m_window->property("answered").toInt(), 20);
        QTRY_VERIFY(!view()->isVisible());
    }

    // A double-click on a notice's "OK": the question queued behind it
    // shows in its place within a frame, its middle button under the
    // pointer, before the second click. That click answers nothing; a
    // deliberate one once the question has been up long enough answers it.
    void secondClickOfADoubleClickAnswersNothing_data()
    {
        // The least time in milliseconds from the first click to the second.
        QTest::addColumn<int>("gap");
        QTest::newRow("150 ms") << 150;
        QTest::newRow("300 ms") << 300;
        QTest::newRow("500 ms") << 500;
    }
    void secondClickOfADoubleClickAnswersNothing()
    {
        QFETCH(int, gap);
        GenericDialogController* d = dialog();
        d->ask(d, "Notice", "Read me", { { "OK", [d] { d->hide(true); }, GenericDialogController::AcknowledgeRole } });
        QTRY_COMPARE(view()->property("bounce").toReal(), 1.0);
        QTRY_VERIFY(d->isAnswerable());
        QStringList answers;
        QVector<GenericDialogController::Choice> choices;
        for (const QString& text : { QStringLiteral("Hollins"), QStringLiteral("computer"), QStringLiteral("Go Offline") })
            choices.append({ text, [d, &answers, text] { answers << text; d->hide(true); } });
        d->ask(this, "Show Synchronization", "Which show?", choices);
        QTRY_COMPARE(d->waitingCount(), 1);

        QQuickItem* ok = find("genericDialogButton0");
        QVERIFY(ok);
        // Worked out before the first click, since the "OK" item goes away with the notice; the
        // same window point serves all three clicks.
        const QPoint at = ok->mapToScene(QPointF(ok->width() / 2, ok->height() / 2)).toPoint();
        QElapsedTimer sinceFirst;
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, at);
        sinceFirst.start();
        // The third button exists only in the question, so finding it means that the notice's
        // content has been replaced.
        QTRY_VERIFY(find("genericDialogButton2"));
        QCOMPARE(d->getTitleText(), QString("Show Synchronization"));
        QQuickItem* under = find("genericDialogButton1");
        // Makes sure of the situation: if the point were not on the middle button, the second
        // click would prove nothing.
        QVERIFY(under->contains(under->mapFromScene(at)));
        // Time already spent waiting for the question counts: if it took 40 ms to appear, a gap of
        // 150 leaves 110 to wait.
        QVERIFY(QTest::qWaitFor([&] { return sinceFirst.elapsed() >= gap; }, gap + 1000));
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, at);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(answers, QStringList());
        QVERIFY(d->isShown());
        QCOMPARE(find("genericDialogTitle")->property("text").toString(), QString("Show Synchronization"));

        QTRY_VERIFY(d->isAnswerable());
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, at);
        // The middle of the three choices, so the deliberate click landed where the ignored one
        // did.
        QCOMPARE(answers, QStringList { "computer" });
        QTRY_VERIFY(!view()->isVisible());
    }

    void viewBindingsSurviveTheReset()
    {
        showDialog("Before", {"OK"});
        dialog()->hide(true); // closes and resets: receivers disconnected
        showDialog("After", {"A", "B"});
        QQuickItem* title = find("genericDialogTitle");
        QVERIFY(title);
        // The texts come from controller signals, so a reset that cut the view's bindings would
        // leave the old title here.
        QCOMPARE(title->property("text").toString(), QString("After"));
        QVERIFY(find("genericDialogButton1"));
    }

    void showWhileShownRebuildsTheContent()
    {
        showDialog("One button", {"OK"});
        QQuickItem* panel = find("genericDialogPanel");
        QVERIFY(panel);
        // Read now, because the panel is destroyed by the second show.
        const qreal oneButtonHeight = panel->height();
        // Turns null when the panel is deleted, which tells a rebuild from a panel that was merely
        // resized.
        QPointer<QQuickItem> oldPanel(panel);
        dialog()->setButtonsText({"A", "B", "C"});
        dialog()->show();
        QTRY_VERIFY(oldPanel.isNull());
        QQuickItem* rebuilt = find("genericDialogPanel");
        QVERIFY(rebuilt);
        QVERIFY(rebuilt->height() > oneButtonHeight);
    }

    void textFieldAndProgress()
    {
        // Done by hand instead of with showDialog, as the text field and the progress bar must be
        // set between the reset and the show.
        dialog()->reset(false);
        dialog()->setTitleText("Name");
        dialog()->setShowTextField(true);
        dialog()->setTextFieldString("Untitled");
        dialog()->setShowProgressBar(true);
        ProgressBarController::singleton()->setDescription("Working");
        ProgressBarController::singleton()->setProgress(0.5);
        dialog()->setButtonsText({"OK"});
        dialog()->show();
        QTRY_VERIFY(find("genericDialogTextField"));
        QQuickItem* field = find("genericDialogTextField");
        QVERIFY(field->isVisible());
        // The controller's string is offered as a placeholder and not as typed text; what is then
        // put into the field goes back to the controller.
        QCOMPARE(field->property("placeholderText").toString(), QString("Untitled"));
        field->setProperty("text", "Typed");
        QCOMPARE(dialog()->getTextFieldString(), QString("Typed"));
        QVERIFY(find("genericDialogProgressBar")->isVisible());
        // Read after the typing, whose change may have been counted already, so the comparison
        // covers the hide alone.
        const int barSignals = m_window->property("barSignals").toInt();
        const int fieldSignals = m_window->property("fieldSignals").toInt();
        dialog()->hide(true);
        QCOMPARE(dialog()->getTextFieldString(), QString());
        // Closing the dialog also clears the other singleton, so the next dialog's bar starts
        // empty.
        QCOMPARE(ProgressBarController::singleton()->getProgress(), 0.0);
        // The reset switches the bar off with a signal, and empties the text
        // field without one.
        QCOMPARE(m_window->property("barSignals").toInt(), barSignals + 1);
        QCOMPARE(m_window->property("fieldSignals").toInt(), fieldSignals);
    }

    void toastPostedFromAnotherThread()
    {
        QThread* worker = QThread::create([this] {
            dialog()->post([](GenericDialogController* d) {
                d->reset(false);
                d->setTitleText("Saved");
                // Nothing presses or hides this dialog: the toast time alone has to close it after
                // 0.2 seconds.
                d->setToastTime(0.2f);
                d->show();
            });
        });
        worker->start();
        // This blocks without running the event loop, so work posted to this thread gets its turn
        // in the waits below. A QThread may be deleted only once it has finished.
        QVERIFY(worker->wait(5000));
        delete worker;
        QTRY_VERIFY(view()->isVisible());
        QCOMPARE(find("genericDialogTitle")->property("text").toString(), QString("Saved"));
        QTRY_VERIFY(!view()->isVisible());
    }

    void alertSwallowsClicks_data()
    {
        QTest::addColumn<bool>("dismissable");
        QTest::newRow("not dismissable") << false;
        QTest::newRow("dismissable") << true;
    }
    void alertSwallowsClicks()
    {
        QFETCH(bool, dismissable);
        QObject* alert = m_window->property("alert").value<QObject*>();
        QVERIFY(alert);
        alert->setProperty("allowClickOutsideToDismiss", dismissable);
        alert->setProperty("shown", true);
        // Waits for the fade-in to end, so the clicks meet the alert fully shown.
        QTRY_COMPARE(alert->property("opacity").toReal(), 1.0);
        const int before = m_window->property("behindClicks").toInt();

        // Inside the panel: never dismisses.
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
        // The point is the centre of the 800 by 600 window.
        QVERIFY(alert->property("shown").toBool());
        // Outside the panel.
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        // One comparison for both clicks: neither the one inside nor the one outside may get
        // through, even when the latter dismisses the alert.
        QCOMPARE(m_window->property("behindClicks").toInt(), before);
        QCOMPARE(alert->property("shown").toBool(), !dismissable);
        // The row that is not dismissable leaves the alert up, and cleanup deals only with the
        // dialog, so it is closed here before the next test.
        alert->setProperty("shown", false);
        QTRY_VERIFY(!qobject_cast<QQuickItem*>(alert)->isVisible());
    }
};

// The test class is declared in this source file, so its moc output has to be included here as
// well for its slots and signals to link.
TESSARA_QML_TEST_MAIN(TestGenericDialogView)
#include "gui_genericdialog.moc"
