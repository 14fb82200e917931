// The parameter and string handlers and the meter subscription, fed one
// frame at a time: the answer (ACK or NACK code), the reports emitted and
// the follow-up requests.

#include "FileObject.h"
#include "ParameterSendPhase.h"
#include "HandlerTestKit.h"

#include "ConnectMachine.h"
#include "PackedText.h"
#include "ParameterMachine.h"
#include "PullMachine.h"
#include "ReadMachine.h"
#include "Show.h"
#include "SubscribeMachine.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstring>

namespace {

// Placeholders in the tables for the model's own info ids.
enum : quint32 {
    INFO_CRC = 0xFFFF0001u,
    NOTES_CRC = 0xFFFF0002u,
    IMAGE1_CRC = 0xFFFF0003u,
    IMAGE5_CRC = 0xFFFF0004u,
    SHOW_CRC = 0xFFFF0005u
};

// Works on its own copy, so the fetched row stays as it was. It looks at payload values as well as
// ids, so a row may not use a placeholder number as an ordinary value.
Words resolve(Words words, OrvDeviceParameterModel* m)
{
    for (quint32& w : words) {
        switch (w) {
        case INFO_CRC: w = quint32(m->infoCrcId()); break;
        case NOTES_CRC: w = quint32(m->notesCrcId()); break;
        case IMAGE1_CRC: w = quint32(m->imageCrcId(1)); break;
        case IMAGE5_CRC: w = quint32(m->imageCrcId(5)); break;
        default: break;
        }
    }
    return words;
}

// Address words: form << 28 | descending << 23 | count << 16 | target << 8.
constexpr quint32 addr(quint32 form, quint32 target, quint32 count, bool descending = false, quint32 sub = 0)
{
    // Sub-flags take bits 24 to 27 and the count bits 16 to 22, so a count above 127 would spill
    // into the descending bit. addr(0, 5, 2, false, 3) gives 0x03020500. The low eight bits stay
    // zero; rows that test reserved bits set one of them by hand.
    return (form << 28) | (sub << 24) | (descending ? 1u << 23 : 0u) | (count << 16) | (target << 8);
}

// Packed bytes of texts, each with its NUL unless bare.
Words packed(const QList<QByteArray>& texts, bool lastBare = false)
{
    // Three texts "A", "BC" and "" become the six bytes 41 00 42 43 00 00. With lastBare the final
    // NUL is left off, so the last text runs to the end of the payload without a terminator.
    QByteArray bytes;
    for (int i = 0; i < texts.size(); ++i) {
        bytes += texts[i];
        if (!(lastBare && i == texts.size() - 1))
            bytes += '\0';
    }
    return PackedText::packData(bytes.constData(), bytes.size());
}

quint32 floatWord(float f)
{
    // Copies the bit pattern instead of converting the number: 1.0f becomes 0x3F800000, while a
    // cast would give 1.
    quint32 w;
    std::memcpy(&w, &f, sizeof w);
    return w;
}

using Report = QList<QVariant>;

// The values of the update_parameters batches caught, one report each:
// (compare-only, target, sub flags, id, raw word) for a value, (compare-only,
// target, label id, text) for a label.
QList<Report> reports(const QSignalSpy& spy)
{
    // Flattens the batches in the order they were caught, values before labels within a batch. A
    // value gives five entries and a label four, because a label has no sub-flags; the tests'
    // indexes depend on that.
    QList<Report> r;
    for (const QList<QVariant>& args : spy) {
        const ParameterBatch batch = args[0].value<ParameterBatch>();
        for (const ParameterWordValue& v : batch.words)
            r.append(Report { batch.compareOnly, v.target, batch.subFlags, v.pid, v.raw });
        for (const ParameterTextValue& v : batch.texts)
            r.append(Report { batch.compareOnly, v.target, v.pid, v.text });
    }
    return r;
}

} // namespace

// Each test builds its own HandlerKit, so no state carries over from one row to the next. Requests
// go through kit.message(), whose Answer holds the NACK code and the follow-up frames. Replies are
// built as TestFrame with the reply flag and given to the reply handler directly, which returns
// the code. The signal spies must be in place before the frame is handled, or its reports are
// missed.
class TestHandlersParameters : public QObject
{
    Q_OBJECT

private slots:
    void setForms_data();
    void setForms();
    void setBeyondTheTable_data();
    void setBeyondTheTable();
    void badSet_data();
    void badSet();
    void showSetReportsAndIgnoresWhileConnecting();
    void infoSetRouting();
    void stringWalk_data();
    void stringWalk();
    void getReply_data();
    void getReply();
    void showCrcReplyChecksSnapshotEdit_data();
    void showCrcReplyChecksSnapshotEdit();
    void replyLengths_data();
    void replyLengths();
    void meterListOfModel12();
    void subscriptionSequence();
    void fastListChange();
    void meterListDelivery();
};

// ---- SET APP PARAMETER ----------------------------------------------------------------

void TestHandlersParameters::setForms_data()
{
    QTest::addColumn<Words>("words");
    QTest::addColumn<QList<Report>>("expected");  // (target, subFlags, pid, raw)

    // Leaves out the compare-only entry, which the test checks on its own for each report.
    auto r = [](int target, int sub, int pid, uint raw) { return Report { target, sub, pid, raw }; };
    // The first word is an id and the second the address. Count 1 means a single value, and words
    // after it are ignored, whereas a run with a larger count must match the payload length
    // exactly.
    QTest::newRow("single, extra words ignored") << Words { 10, addr(0, 2, 1), 77, 5, 6 } << QList<Report> { r(2, 0, 10, 77) };
    QTest::newRow("run, count from length") << Words { 10, addr(0, 2, 0), 1, 2, 3 }
                                            << QList<Report> { r(2, 0, 10, 1), r(2, 0, 11, 2), r(2, 0, 12, 3) };
    // The descending bit makes the ids count down from the first: 10, 9, 8. It has no effect on a
    // single value.
    QTest::newRow("run, descending") << Words { 10, addr(0, 2, 0, true), 1, 2, 3 }
                                     << QList<Report> { r(2, 0, 10, 1), r(2, 0, 9, 2), r(2, 0, 8, 3) };
    QTest::newRow("single ignores descending") << Words { 10, addr(0, 5, 1, true), 4 } << QList<Report> { r(5, 0, 10, 4) };
    // Count 2 matches the two values, which go to ids 4 and 5; the sub-flags 3 reach the batch
    // unchanged.
    QTest::newRow("run, counted, snapshot, sub-flags passed on")
        << Words { 4, addr(0, 5, 2, false, 3), 7, 8 } << QList<Report> { r(5, 3, 4, 7), r(5, 3, 5, 8) };
    // In the multi form the first value follows the address and the others come as id and value
    // pairs: 20 gets 100, 21 gets 101. The last word, 999, would be an id without a value and is
    // dropped.
    QTest::newRow("multi, count from length, odd word ignored")
        << Words { 20, addr(2, 2, 0), 100, 21, 101, 999 } << QList<Report> { r(2, 0, 20, 100), r(2, 0, 21, 101) };
    QTest::newRow("multi, counted") << Words { 20, addr(2, 5, 2), 100, 30, 101 }
                                    << QList<Report> { r(5, 0, 20, 100), r(5, 0, 30, 101) };
    QTest::newRow("form 3 read as run") << Words { 10, addr(3, 2, 1), 5 } << QList<Report> { r(2, 0, 10, 5) };
    // This list id is acknowledged without a report, while another unknown one, such as 5 in
    // badSet, is refused with code 11.
    QTest::newRow("foreign list ignored") << Words { 0x23571113u, addr(1, 2, 0), 1, 2 } << QList<Report> {};
    QTest::newRow("meter run only logged") << Words { 3, addr(0, 1, 0), 1, 2 } << QList<Report> {};
    QTest::newRow("meter multi only logged") << Words { 3, addr(2, 1, 0), 1 } << QList<Report> {};
    // With count 0 the length decides, and no words after the address means an empty run:
    // acknowledged, and no batch is emitted.
    QTest::newRow("run of no values") << Words { 3, addr(0, 2, 0) } << QList<Report> {};
}

void TestHandlersParameters::setForms()
{
    QFETCH(Words, words);
    QFETCH(QList<Report>, expected);
    HandlerKit kit;
    QSignalSpy spy(&kit.device->events(), &ConnectionEvents::update_parameters);
    const Answer a = kit.message(CARILLO_ID_SET_APP_PARAMETER, words);
    QVERIFY(!a.nack);
    QVERIFY(a.after.isEmpty());
    // One batch per message, however many values it carries.
    QCOMPARE(spy.size(), expected.isEmpty() ? 0 : 1);
    QList<Report> got;
    // With compare-only checked and left out, target, sub-flags, id and raw value remain, in the
    // order the table's r() uses.
    for (const Report& args : reports(spy)) {
        QCOMPARE(args[0].toBool(), false);  // never compare-only on a mixer
        got.append(Report { args[1].toInt(), args[2].toInt(), args[3].toInt(), args[4].toUInt() });
    }
    QCOMPARE(got, expected);
}

// Values for ids the mixer object's table does not hold are not reported:
// each report crosses to the mixer object's thread as a queued call, so a
// run of thousands of ids past the end of the table would queue as many for
// nothing. Ids are given from the table's end (0: the first id past it).
void TestHandlersParameters::setBeyondTheTable_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("form");  // 0 run, 2 multi
    QTest::addColumn<bool>("descending");
    // Offsets of the ids from the table's end. A run sends only the first id, and the others
    // follow from its direction, but the row lists them all so that the test can match values to
    // ids.
    QTest::addColumn<QVector<int>>("sent");
    QTest::addColumn<QVector<int>>("reported");

    QTest::newRow("run across the end") << 2 << 0 << false << QVector<int> { -2, -1, 0, 1 } << QVector<int> { -2, -1 };
    QVector<int> past;
    for (int i = 0; i < 1000; ++i)
        past << i;
    QTest::newRow("run past the end") << 2 << 0 << false << past << QVector<int> {};
    // The run starts at end + 1 and counts down, so its first two ids lie outside and the last two
    // inside the table. The handler may not give up at the first unknown id.
    QTest::newRow("descending run from past the end")
        << 5 << 0 << true << QVector<int> { 1, 0, -1, -2 } << QVector<int> { -1, -2 };
    // Ids outside the table before and after a valid one must not keep the valid one from being
    // reported.
    QTest::newRow("multi") << 5 << 2 << false << QVector<int> { 3, -1, 70000 } << QVector<int> { -1 };
}

void TestHandlersParameters::setBeyondTheTable()
{
    QFETCH(int, target);
    QFETCH(int, form);
    QFETCH(bool, descending);
    QFETCH(QVector<int>, sent);
    QFETCH(QVector<int>, reported);
    HandlerKit kit;
    // Each target has its own table, so the end is read from the model, and the offsets still hold
    // if a table grows.
    const int end = target == ORV_TARGET_GLOBAL ? kit.model()->globalParameterList().size()
                                                : kit.model()->snapshotParameterList().size();
    Words words;
    if (form == 0) {
        // The values are simply 0, 1, 2 and so on, so a value names the position of its id in the
        // sent list.
        words << quint32(end + sent.first()) << addr(0, quint32(target), 0, descending);
        for (int i = 0; i < sent.size(); ++i)
            words << quint32(i);
    } else {
        // The first pair is split by the address word: id, address, value 0. The rest follow as
        // plain pairs.
        words << quint32(end + sent.first()) << addr(2, quint32(target), 0) << 0u;
        for (int i = 1; i < sent.size(); ++i)
            words << quint32(end + sent[i]) << quint32(i);
    }
    QSignalSpy spy(&kit.device->events(), &ConnectionEvents::update_parameters);
    const Answer a = kit.message(CARILLO_ID_SET_APP_PARAMETER, words);
    QVERIFY(!a.nack);
    QVector<int> got;
    for (const Report& args : reports(spy)) {
        QCOMPARE(args[1].toInt(), target);
        // Turns the reported id back into an offset from the end, to compare it with the row.
        got << args[3].toInt() - end;
        // Each value stays with its id.
        QCOMPARE(args[4].toUInt(), quint32(sent.indexOf(got.last())));
    }
    // Also covers the rows where nothing may be reported: the loop then does not run and the list
    // stays empty.
    QCOMPARE(got, reported);
}

void TestHandlersParameters::badSet_data()
{
    // In these rows 7 stands for a payload length that does not fit the form or count, 10 for an
    // address word that is not accepted, 11 for an id that is unknown or not allowed there, and 12
    // for a value that is not allowed.
    QTest::addColumn<Words>("words");
    QTest::addColumn<quint32>("code");

    QTest::newRow("empty") << Words {} << 7u;
    QTest::newRow("no address word") << Words { 10 } << 7u;
    QTest::newRow("reserved bits") << Words { 10, addr(0, 2, 1) | 1u, 5 } << 10u;
    QTest::newRow("single without value") << Words { 10, addr(0, 2, 1) } << 7u;
    QTest::newRow("run count mismatch") << Words { 10, addr(0, 2, 2), 1 } << 7u;
    // Three values in the multi form need 1 + 2 * 2 = 5 words after the address. The three given
    // make only two values.
    QTest::newRow("multi count mismatch") << Words { 10, addr(2, 2, 3), 1, 2, 3 } << 7u;
    QTest::newRow("multi without value") << Words { 10, addr(2, 2, 0) } << 7u;
    QTest::newRow("unknown list") << Words { 5, addr(1, 2, 0), 1 } << 11u;
    QTest::newRow("list edit of globals") << Words { 1, addr(1, 2, 0), 1 } << 11u;
    QTest::newRow("unknown target") << Words { 1, addr(0, 9, 1), 1 } << 10u;
    QTest::newRow("show count 2") << Words { 3, addr(0, 3, 2), 1, 2 } << 10u;
    QTest::newRow("show id outside the show list") << Words { 100000, addr(0, 3, 1), 1 } << 11u;
    QTest::newRow("unknown info id") << Words { 100000, addr(0, 4, 1), 0 } << 11u;
    QTest::newRow("show checksum count 2") << Words { INFO_CRC, addr(0, 4, 2), 1, 2 } << 10u;
    QTest::newRow("notes checksum count 2") << Words { NOTES_CRC, addr(0, 4, 2), 1, 2 } << 10u;
    QTest::newRow("image run count 2") << Words { IMAGE1_CRC, addr(0, 4, 2), 0, 0 } << 10u;
    // A multiple delete lists image ids, each with the value 0. The 5 belongs to the first id, so
    // the message is refused although its second pair is in order.
    QTest::newRow("multiple delete, non-zero first") << Words { IMAGE1_CRC, addr(2, 4, 2), 5, IMAGE5_CRC, 0 } << 12u;
    // The notes id is a known info id but not an image, so it gets 11 here, while alone with a
    // wrong count it gets 10.
    QTest::newRow("multiple delete, notes id") << Words { IMAGE1_CRC, addr(2, 4, 2), 0, NOTES_CRC, 0 } << 11u;
    // The second pair is checked as well: a valid first pair does not get the message through.
    QTest::newRow("multiple delete, non-zero second") << Words { IMAGE1_CRC, addr(2, 4, 2), 0, IMAGE5_CRC, 3 } << 12u;
}

void TestHandlersParameters::badSet()
{
    QFETCH(Words, words);
    QFETCH(quint32, code);
    HandlerKit kit;
    QSignalSpy parameters(&kit.device->events(), &ConnectionEvents::update_parameters);
    QSignalSpy meters(&kit.device->events(), &ConnectionEvents::update_meter);
    // The placeholders can be replaced only here, after the kit has made the model.
    const Answer a = kit.message(CARILLO_ID_SET_APP_PARAMETER, resolve(words, kit.model()));
    QVERIFY(a.nack);
    QCOMPARE(a.code, code);
    QVERIFY(a.after.isEmpty());
    // A refused message may not report a part of its values, neither as parameters nor as meters.
    QCOMPARE(parameters.size(), 0);
    QCOMPARE(meters.size(), 0);
}

void TestHandlersParameters::showSetReportsAndIgnoresWhileConnecting()
{
    HandlerKit kit;
    QSignalSpy spy(&kit.device->events(), &ConnectionEvents::update_parameters);
    kit.d().machines().parameterMachine->hitWaypoint(PARAMETER_START, nullptr);
    Answer a = kit.message(CARILLO_ID_SET_APP_PARAMETER, { 2, addr(0, 3, 1), 9 });
    QVERIFY(!a.nack);
    QCOMPARE(spy.size(), 1);
    // One report that is not compare-only: target 3, sub-flags 0, id 2, value 9.
    QCOMPARE(reports(spy), (QList<Report> { Report { false, 3, 0, 2, 9u } }));

    // While the connect sequence runs the show is compared whole later.
    StateEvent::drop(kit.d().machines().connectMachine->hitWaypoint(CONNECT_START, nullptr));
    // Makes sure that the connect sequence really runs; otherwise the next message would test the
    // same case as the first.
    QVERIFY(kit.d().machines().connectMachine->isRunning());
    a = kit.message(CARILLO_ID_SET_APP_PARAMETER, { 2, addr(0, 3, 1), 9 });
    QVERIFY(!a.nack);
    QVERIFY(a.after.isEmpty());
    // The count stays at 1: the same message is still acknowledged, but it adds no report during
    // the sequence.
    QCOMPARE(spy.size(), 1);
}

void TestHandlersParameters::infoSetRouting()
{
    HandlerKit kit;
    // The same kind of message takes different ways depending on which machine runs, so the order
    // of the steps below matters: first with the connect sequence running, then with it stopped
    // and a read started.
    OrvDeviceParameterModel* m = kit.model();
    // An image checksum while connecting: answered with SHOW OK.
    StateEvent::drop(kit.d().machines().connectMachine->hitWaypoint(CONNECT_START, nullptr));
    Answer a = kit.message(CARILLO_ID_SET_APP_PARAMETER, { quint32(m->imageCrcId(5)), addr(0, 4, 1), 0x1234 });
    QVERIFY(!a.nack);
    // Exactly one follow-up is expected, so the checksum is answered but no file is requested on
    // top of it.
    QCOMPARE(a.after.size(), 1);
    QCOMPARE(a.after[0].id, quint8(CARILLO_ID_TRIGGER_APP_EVENT));
    QCOMPARE(a.after[0].word(0), quint32(CARILLO_AE_SHOW_OK));
    // The show checksum while connecting is ignored.
    a = kit.message(CARILLO_ID_SET_APP_PARAMETER, { quint32(m->infoCrcId()), addr(0, 4, 1), 0x55 });
    QVERIFY(!a.nack);
    QVERIFY(a.after.isEmpty());
    // Outside the sequence, with a read running, the pull waits behind it.
    StateEvent::drop(kit.d().machines().connectMachine->hitWaypoint(CONNECT_STOP, nullptr));
    QString queued = QStringLiteral("Image2.png");
    // A queued file gives the read machine something to do, so it is running when the checksum
    // arrives.
    Access::readQueue(kit.d()).append(new FileObject(queued, CARILLO_FILE_IMAGE));
    StateEvent::drop(kit.d().machines().readMachine->hitWaypoint(READ_START, nullptr));
    QVERIFY(kit.d().machines().readMachine->isRunning());
    a = kit.message(CARILLO_ID_SET_APP_PARAMETER, { quint32(m->infoCrcId()), addr(0, 4, 1), 0x55 });
    QVERIFY(!a.nack);
    // The pull is only marked as pending, since the read is still running.
    QVERIFY(kit.d().machines().pullMachine->pending);
    // A multiple delete of images is accepted.
    a = kit.message(CARILLO_ID_SET_APP_PARAMETER,
                    { quint32(m->imageCrcId(1)), addr(2, 4, 2), 0, quint32(m->imageCrcId(5)), 0 });
    QVERIFY(!a.nack);
}

// ---- SET APP STRING -------------------------------------------------------------------

void TestHandlersParameters::stringWalk_data()
{
    QTest::addColumn<QString>("name");  // kit's service name
    QTest::addColumn<Words>("words");
    QTest::addColumn<quint32>("code");  // 0: ACK
    QTest::addColumn<QList<Report>>("expected");  // (target, labelId, text)

    const QString mixer = QStringLiteral("Hollins\u2022Test");
    auto r = [](int target, int id, const QString& text) { return Report { target, id, text }; };
    // The ids count up with the texts: 5, 6, 7. An empty text is a value like the others and is
    // reported as an empty string.
    QTest::newRow("three up") << mixer << (Words { 5, addr(0, 2, 3) } + packed({ "A", "BC", "" })) << 0u
                              << QList<Report> { r(2, 5, "A"), r(2, 6, "BC"), r(2, 7, "") };
    QTest::newRow("two down") << mixer << (Words { 5, addr(0, 5, 2, true) } + packed({ "x", "y" })) << 0u
                              << QList<Report> { r(5, 5, "x"), r(5, 4, "y") };
    // The literal is split after \xBC because the c of "che" is a hex digit and would be read as
    // part of the escape.
    QTest::newRow("utf-8 comes back intact") << mixer << (Words { 1, addr(0, 2, 1) } + packed({ "K\xC3\xBC" "che" }))
                                             << 0u << QList<Report> { r(2, 1, QString::fromUtf8("K\xC3\xBC" "che")) };
    QTest::newRow("show name") << mixer << (Words { 0, addr(0, 3, 1) } + packed({ "Gig" })) << 0u
                               << QList<Report> { r(3, 0, "Gig") };
    // The texts are handled in order, so the one before the bad text is still reported. The
    // 64-byte text gets code 12 and the third is not reached.
    QTest::newRow("second of three too long")
        << mixer << (Words { 5, addr(0, 2, 3) } + packed({ "ok", QByteArray(64, 'L'), "z" })) << 12u
        << QList<Report> { r(2, 5, "ok") };
    // Four bytes fill a 32-bit word exactly, so no padding is left that could pass for the
    // terminator.
    QTest::newRow("last without NUL") << mixer << (Words { 5, addr(0, 2, 1) } + packed({ "abcd" }, true)) << 7u
                                      << QList<Report> {};
    // The text is both too long and without a terminator. The length is what counts, so the code
    // is 12 and not 7.
    QTest::newRow("long without NUL") << mixer << (Words { 5, addr(0, 2, 1) } + packed({ QByteArray(68, 'q') }, true))
                                      << 12u << QList<Report> {};
    // The address promises three texts and the payload holds two. Both are reported before the
    // lack of a third gives code 7.
    QTest::newRow("count beyond payload") << mixer << (Words { 5, addr(0, 2, 3) } + packed({ "a", "b" })) << 7u
                                          << QList<Report> { r(2, 5, "a"), r(2, 6, "b") };
    QTest::newRow("no address word") << mixer << Words { 5 } << 7u << QList<Report> {};
    // From here on the address word itself is refused, so not even the first text is reported,
    // although it is well formed.
    QTest::newRow("reserved bits") << mixer << (Words { 5, addr(0, 2, 1) | 2u } + packed({ "a" })) << 10u << QList<Report> {};
    QTest::newRow("multi") << mixer << (Words { 5, addr(2, 2, 1) } + packed({ "a" })) << 10u << QList<Report> {};
    QTest::newRow("list") << mixer << (Words { 1, addr(1, 2, 1) } + packed({ "a" })) << 10u << QList<Report> {};
    // Sub-flags are passed on when parameters are set but refused with code 10 for strings.
    QTest::newRow("sub-flags") << mixer << (Words { 5, addr(0, 2, 1, false, 1) } + packed({ "a" })) << 10u
                               << QList<Report> {};
    QTest::newRow("count 0") << mixer << (Words { 5, addr(0, 2, 0) } + packed({ "a" })) << 10u << QList<Report> {};
    QTest::newRow("info target") << mixer << (Words { 5, addr(0, 4, 1) } + packed({ "a" })) << 10u << QList<Report> {};
    QTest::newRow("show count 2") << mixer << (Words { 0, addr(0, 3, 2) } + packed({ "a", "b" })) << 10u
                                  << QList<Report> {};
}

void TestHandlersParameters::stringWalk()
{
    QFETCH(QString, name);
    QFETCH(Words, words);
    QFETCH(quint32, code);
    QFETCH(QList<Report>, expected);
    HandlerKit kit(name);
    QSignalSpy spy(&kit.device->events(), &ConnectionEvents::update_parameters);
    const Answer a = kit.message(CARILLO_ID_SET_APP_STRING, words);
    // Folds ACK and NACK into one number, so that 0 in the table means acknowledged.
    QCOMPARE(a.nack ? a.code : 0u, code);
    // A message that fails half-way still emits one batch when at least one text came before the
    // error.
    QCOMPARE(spy.size(), expected.isEmpty() ? 0 : 1);
    QList<Report> got;
    // Label reports have no sub-flags entry, so the id is at index 2 and the text at index 3.
    for (const Report& args : reports(spy))
        got.append(Report { args[1].toInt(), args[2].toInt(), args[3].toString() });
    QCOMPARE(got, expected);
}

// ---- GET APP PARAMETER reply ------------------------------------------------------------

void TestHandlersParameters::getReply_data()
{
    QTest::addColumn<Words>("words");
    QTest::addColumn<quint32>("code");
    // The number of update_meter signals expected; unlike parameters, meters arrive as one signal
    // for each value.
    QTest::addColumn<int>("meters");

    QTest::newRow("meter run") << Words { 7, addr(0, 1, 0), floatWord(0.5f), floatWord(-3.f) } << 0u << 2;
    // Counts down from 7, so the second value belongs to meter 6.
    QTest::newRow("meter run descending") << Words { 7, addr(0, 1, 2, true), floatWord(1.f), floatWord(2.f) } << 0u << 2;
    // List 1 is accepted even with no subscription running, but its values go nowhere. List 2 in a
    // later row is refused with code 11.
    QTest::newRow("meter list ignored") << Words { 1, addr(1, 1, 0), floatWord(1.f) } << 0u << 0;
    QTest::newRow("meter multi logged") << Words { 7, addr(2, 1, 0), floatWord(1.f) } << 0u << 0;
    QTest::newRow("info other id ignored") << Words { 3, addr(0, 4, 1), 5 } << 0u << 0;
    QTest::newRow("short") << Words { 7 } << 7u << 0;
    QTest::newRow("reserved bits") << Words { 7, addr(0, 1, 1) | 4u, 0 } << 10u << 0;
    QTest::newRow("multi mismatch") << Words { 7, addr(2, 1, 2), 0 } << 7u << 0;
    QTest::newRow("unknown list") << Words { 2, addr(1, 1, 0), 0 } << 11u << 0;
    // A reply may not carry sub-flags in a run, whereas a SET message passes them on.
    QTest::newRow("run sub-flags") << Words { 7, addr(0, 1, 1, false, 2), 0 } << 10u << 0;
    QTest::newRow("run mismatch") << Words { 7, addr(0, 1, 3), 0, 0 } << 7u << 0;
    QTest::newRow("single without value") << Words { 7, addr(0, 1, 1) } << 7u << 0;
    // A global parameter is accepted in a SET message but refused as the target of this reply.
    QTest::newRow("global target") << Words { 7, addr(0, 2, 1), 0 } << 10u << 0;
    QTest::newRow("show checksum count 2") << Words { INFO_CRC, addr(0, 4, 2), 0, 0 } << 10u << 0;
}

void TestHandlersParameters::getReply()
{
    QFETCH(Words, words);
    QFETCH(quint32, code);
    QFETCH(int, meters);
    HandlerKit kit;
    QSignalSpy spy(&kit.device->events(), &ConnectionEvents::update_meter);
    TestFrame f(CARILLO_ID_GET_APP_PARAMETER, resolve(words, kit.model()), CARILLO_FLAG_REPLY);
    QString error, note;
    CarilloMessage* next = nullptr;
    // The handler is called directly, so its result is the code itself, with 0 for success.
    QCOMPARE(quint32(kit.d().handlers().parameters->handleGetApplicationParameterReply(f.get(), error, &next, note)), code);
    // None of these replies, accepted or refused, may lead to a further request.
    QVERIFY(!next);
    QCOMPARE(spy.size(), meters);
    if (meters == 2) {
        // Bit 23 of the address word is the descending bit, so the expected second id follows from
        // the row: 7 then 8, or 7 then 6.
        const bool down = words[1] & (1u << 23);
        QCOMPARE(spy[0][0].toInt(), 7);
        QCOMPARE(spy[1][0].toInt(), down ? 6 : 8);
        // The value must arrive as a float and not as the raw word that was sent.
        QCOMPARE(spy[0][1].userType(), int(QMetaType::Float));
    }
}

void TestHandlersParameters::showCrcReplyChecksSnapshotEdit_data()
{
    QTest::addColumn<bool>("equal");
    QTest::newRow("same checksum") << true;
    QTest::newRow("other checksum") << false;
}

void TestHandlersParameters::showCrcReplyChecksSnapshotEdit()
{
    QFETCH(bool, equal);
    HandlerKit kit;
    // Declared after the kit, so it is destroyed first; for that reason the last line sets the
    // mixer's current show back to null.
    Show show;
    show.setCrc(0xCAFE0001u);
    kit.mixer->setCurrentShow(&show);
    // Another controller stored a snapshot: LOCK 4 ... UNLOCK 4 asks for the checksum.
    Answer a = kit.message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_LOCK_CHANGES, 4 });
    QVERIFY(Access::snapshotLockHeld(kit.d()));
    QVERIFY(kit.d().session().lockedByController);
    a = kit.message(CARILLO_ID_TRIGGER_SYSTEM_EVENT, { CARILLO_SE_UNLOCK_CHANGES, 4 });
    // UNLOCK brings one follow-up, the request for the show checksum. The controller's lock ends
    // at once, while the result of the edit depends on the reply built below.
    QCOMPARE(a.after.size(), 1);
    QCOMPARE(a.after[0].id, quint8(CARILLO_ID_GET_APP_PARAMETER));
    QCOMPARE(a.after[0].word(0), quint32(kit.model()->infoCrcId()));
    QVERIFY(!kit.d().session().lockedByController);

    // The reply carries either the checksum set on the show above or a different one; nothing else
    // differs between the two rows.
    TestFrame f(CARILLO_ID_GET_APP_PARAMETER,
                { quint32(kit.model()->infoCrcId()), addr(0, 4, 1), equal ? 0xCAFE0001u : 0xBADu },
                CARILLO_FLAG_REPLY);
    QString error, note;
    CarilloMessage* next = nullptr;
    QCOMPARE(int(kit.d().handlers().parameters->handleGetApplicationParameterReply(f.get(), error, &next, note)), 0);
    // Either way the edit is over; a show that differs is read again from
    // the mixer (SHOW READY), not called corrupt with a DISCONNECT.
    QVERIFY(!Access::snapshotLockHeld(kit.d()));
    const ConnectionTestPeer::Frame n = takeNext(next);
    QVERIFY(n.damaged);
    const QList<ConnectionTestPeer::Frame> queued = kit.takeQueued();
    const auto readAgain = std::find_if(queued.cbegin(), queued.cend(), [](const ConnectionTestPeer::Frame& q) {
        return q.id == quint8(CARILLO_ID_TRIGGER_APP_EVENT) && !q.words.isEmpty() && q.words[0] == CARILLO_AE_SHOW_READY;
    });
    // The request to read again must be queued exactly when the checksums differ: its absence is
    // checked for equal ones too.
    QCOMPARE(readAgain != queued.cend(), !equal);
    // Looks at every queued frame. value(0) gives 0 for a frame without words, where an index
    // would be out of range.
    for (const ConnectionTestPeer::Frame& q : queued)
        QVERIFY(q.id != quint8(CARILLO_ID_TRIGGER_SYSTEM_EVENT) || q.words.value(0) != CARILLO_SE_DISCONNECT);
    kit.mixer->setCurrentShow(nullptr);
}

void TestHandlersParameters::replyLengths_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<Words>("words");
    QTest::addColumn<quint32>("code");

    // Plain acknowledgements must be empty. A list reply holds two words, and the first must be 1
    // for created or 0 for destroyed; a 2 is refused with code 10.
    QTest::newRow("SET ack") << int(CARILLO_ID_SET_APP_PARAMETER) << Words {} << 0u;
    QTest::newRow("SET ack with payload") << int(CARILLO_ID_SET_APP_PARAMETER) << Words { 1 } << 7u;
    QTest::newRow("SET STRING ack with payload") << int(CARILLO_ID_SET_APP_STRING) << Words { 1 } << 7u;
    QTest::newRow("SUBSCRIBE ack") << int(CARILLO_ID_SUBSCRIBE_APP_PARAMETER) << Words {} << 0u;
    QTest::newRow("SUBSCRIBE ack with payload") << int(CARILLO_ID_SUBSCRIBE_APP_PARAMETER) << Words { 1 } << 7u;
    QTest::newRow("list created") << int(CARILLO_ID_CREATE_PARAMETER_LIST) << Words { 1, 1 } << 0u;
    QTest::newRow("list destroyed") << int(CARILLO_ID_CREATE_PARAMETER_LIST) << Words { 0, 1 } << 0u;
    QTest::newRow("list reply short") << int(CARILLO_ID_CREATE_PARAMETER_LIST) << Words { 1 } << 7u;
    QTest::newRow("list reply opcode") << int(CARILLO_ID_CREATE_PARAMETER_LIST) << Words { 2, 1 } << 10u;
}

void TestHandlersParameters::replyLengths()
{
    QFETCH(int, id);
    QFETCH(Words, words);
    QFETCH(quint32, code);
    HandlerKit kit;
    TestFrame f(quint8(id), words, CARILLO_FLAG_REPLY);
    QString error, note;
    CarilloMessage* next = nullptr;
    quint8 result = 0;
    // Each reply type has its own handler with the same arguments; the default branch takes the
    // list replies.
    switch (id) {
    case CARILLO_ID_SET_APP_PARAMETER: result = kit.d().handlers().parameters->handleSetApplicationParameterReply(f.get(), error, &next, note); break;
    case CARILLO_ID_SET_APP_STRING: result = kit.d().handlers().parameters->handleSetApplicationStringReply(f.get(), error, &next, note); break;
    case CARILLO_ID_SUBSCRIBE_APP_PARAMETER:
        result = kit.d().handlers().parameters->handleSubscribeApplicationParameterReply(f.get(), error, &next, note);
        break;
    default: result = kit.d().handlers().parameters->handleCreateParameterListReply(f.get(), error, &next, note); break;
    }
    QCOMPARE(quint32(result), code);
    // Ties the text to the code: an error text is present exactly when the reply was refused.
    QCOMPARE(error.isEmpty(), code == 0);
    // The test owns a follow-up message if there is one; deleting a null pointer does nothing.
    delete next;
}

// ---- Meter subscription -----------------------------------------------------------------

void TestHandlersParameters::meterListOfModel12()
{
    HandlerKit kit;
    SubscribeMachine* s = kit.d().machines().subscribeMachine;
    // Before the start the machine ignores waypoints, and its step stays at -1.
    QVERIFY(!s->hitWaypoint(SUBSCRIBE_LIST_CREATED, nullptr));  // stopped: nothing
    QCOMPARE(s->getStep(), -1);
    QVERIFY(!s->hitWaypoint(SUBSCRIBE_START, nullptr));
    QCOMPARE(s->getMeterList().size(), 341);
    const QList<ConnectionTestPeer::Frame> q = kit.takeQueued();
    QCOMPARE(q.size(), 1);
    QCOMPARE(q[0].id, quint8(CARILLO_ID_CREATE_PARAMETER_LIST));
    // A leading 1 and then the 341 meter ids.
    QCOMPARE(q[0].words.size(), 342);
    QCOMPARE(q[0].word(0), 1u);
    // A set drops duplicates, so 341 entries prove that each id was sent only once.
    QSet<quint32> ids(q[0].words.begin() + 1, q[0].words.end());
    QCOMPARE(ids.size(), 341);
    QVERIFY(!ids.contains(0));
    QVERIFY(ids.contains(1) && ids.contains(341));
}

void TestHandlersParameters::subscriptionSequence()
{
    HandlerKit kit;
    SubscribeMachine* s = kit.d().machines().subscribeMachine;
    s->hitWaypoint(SUBSCRIBE_START, nullptr);
    // Takes the first list request out of the queue, so that the later count sees only new frames.
    kit.takeQueued();
    // An acknowledgement that arrives too early may not move the sequence on; the step stays at 0.
    QVERIFY(!s->hitWaypoint(SUBSCRIBE_SUBSCRIBED, nullptr));  // before the list: nothing
    QCOMPARE(s->getStep(), 0);

    // The list acknowledgement through the reply handler brings SUBSCRIBE.
    TestFrame created(CARILLO_ID_CREATE_PARAMETER_LIST, { 1, 1 }, CARILLO_FLAG_REPLY);
    QString error, note;
    CarilloMessage* next = nullptr;
    QCOMPARE(int(kit.d().handlers().parameters->handleCreateParameterListReply(created.get(), error, &next, note)), 0);
    ConnectionTestPeer::Frame n = takeNext(next);
    QCOMPARE(n.id, quint8(CARILLO_ID_SUBSCRIBE_APP_PARAMETER));
    // The second word equals addr(1, 1, 0): form 1 in the top bits and target 1 shifted by 8 give
    // 0x10000100.
    QCOMPARE(n.words, (Words { 1, 0x10000100u, (90u << 16) + 1 }));
    TestFrame subscribed(CARILLO_ID_SUBSCRIBE_APP_PARAMETER, {}, CARILLO_FLAG_REPLY);
    QCOMPARE(int(kit.d().handlers().parameters->handleSubscribeApplicationParameterReply(subscribed.get(), error, &next, note)), 0);
    QVERIFY(!next);
    // Only now, with both acknowledgements in, has the sequence reached step 2 and are list
    // changes free to go out.
    QCOMPARE(s->getStep(), 2);
    QVERIFY(!s->isUpdating());

    // A later change sends the list again, never a second SUBSCRIBE.
    kit.d().link().start();
    kit.d().sendPhase().updateDisplayedMeters();
    QList<ConnectionTestPeer::Frame> q = kit.takeQueued();
    QCOMPARE(q.size(), 1);
    QCOMPARE(q[0].id, quint8(CARILLO_ID_CREATE_PARAMETER_LIST));
    // The same waypoint that brought SUBSCRIBE the first time now gives no event, because the
    // subscription already stands.
    QVERIFY(!s->hitWaypoint(SUBSCRIBE_LIST_CREATED, nullptr));
    QVERIFY(!s->isUpdating());
    kit.d().link().stop();

    s->hitWaypoint(SUBSCRIBE_STOP, nullptr);
    QVERIFY(!s->isRunning());
    // After the stop a late acknowledgement must be ignored, as it was before the start.
    QVERIFY(!s->hitWaypoint(SUBSCRIBE_LIST_CREATED, nullptr));
}

void TestHandlersParameters::fastListChange()
{
    HandlerKit kit;
    SubscribeMachine* s = kit.d().machines().subscribeMachine;
    kit.d().link().start();
    kit.d().session().heldForConnect = false;
    s->hitWaypoint(SUBSCRIBE_START, nullptr);
    // The first list is now on its way and not yet acknowledged, which is the state the changes
    // below must meet.
    QCOMPARE(kit.takeQueued().size(), 1);
    // Two changes while the first list is in flight: nothing sent yet.
    kit.d().sendPhase().updateDisplayedMeters();
    kit.d().sendPhase().updateDisplayedMeters();
    QCOMPARE(kit.takeQueued().size(), 0);
    // The acknowledgement brings SUBSCRIBE first, then exactly one new list.
    StateEvent* e = s->hitWaypoint(SUBSCRIBE_LIST_CREATED, nullptr);
    QVERIFY(e);
    QCOMPARE(decodeFrame(*e->message->getBytes()).id, quint8(CARILLO_ID_SUBSCRIBE_APP_PARAMETER));
    StateEvent::drop(e);
    // The second acknowledgement releases the waiting change. Both calls have merged into this one
    // list, which comes back as an event instead of through the queue.
    e = s->hitWaypoint(SUBSCRIBE_SUBSCRIBED, nullptr);
    QVERIFY(e);
    QCOMPARE(e->text, QStringLiteral("ENQUEUE:  Fast list change!  Setting new meter list..."));
    QCOMPARE(decodeFrame(*e->message->getBytes()).id, quint8(CARILLO_ID_CREATE_PARAMETER_LIST));
    StateEvent::drop(e);
    // The acknowledgement of the new list closes the change: no further event comes, so the second
    // call left nothing behind.
    QVERIFY(!s->hitWaypoint(SUBSCRIBE_LIST_CREATED, nullptr));
    QVERIFY(!s->isUpdating());
    kit.d().link().stop();
}

void TestHandlersParameters::meterListDelivery()
{
    HandlerKit kit;
    SubscribeMachine* s = kit.d().machines().subscribeMachine;
    QSignalSpy spy(&kit.device->events(), &ConnectionEvents::update_meter);
    // No list yet: only a warning.
    Words values { 1, addr(1, 1, 0) };
    // Position i carries i / 10, so the values run from 0.0 to 34.0 and each one shows which place
    // in the list it came from.
    for (int i = 0; i < 341; ++i)
        values.append(floatWord(float(i) / 10.f));
    // The values are acknowledged although they are not used; a NACK would be wrong here, since
    // the message itself is well formed.
    QVERIFY(!kit.message(CARILLO_ID_SET_APP_PARAMETER, values).nack);
    QCOMPARE(spy.size(), 0);

    s->hitWaypoint(SUBSCRIBE_START, nullptr);
    // While the list is being created, reports are dropped.
    QVERIFY(!kit.message(CARILLO_ID_SET_APP_PARAMETER, values).nack);
    QCOMPARE(spy.size(), 0);
    StateEvent::drop(s->hitWaypoint(SUBSCRIBE_LIST_CREATED, nullptr));
    // Both acknowledgements are needed before values are passed on.
    s->hitWaypoint(SUBSCRIBE_SUBSCRIBED, nullptr);

    Words shortOne = values;
    // 340 values for 341 meters: with one left out the places can no longer be relied on, so the
    // whole report is dropped instead of the first 340 being delivered.
    shortOne.removeLast();
    QVERIFY(!kit.message(CARILLO_ID_SET_APP_PARAMETER, shortOne).nack);
    QCOMPARE(spy.size(), 0);
    QVERIFY(!kit.message(CARILLO_ID_SET_APP_PARAMETER, values).nack);
    QCOMPARE(spy.size(), 341);
    const QList<QVariant*>& list = s->getMeterList();
    // First, middle and last place. The id comes from the machine's own list, since the message
    // names only the list and not the meters. Position 17 must give 1.7; an exact comparison works
    // because the same division made the value and its bits were copied unchanged.
    for (int i : { 0, 17, 340 }) {
        QCOMPARE(spy[i][0].toInt(), list[i]->toInt());
        QCOMPARE(spy[i][1].toFloat(), float(i) / 10.f);
    }
}

// Runs with a QCoreApplication but no GUI, so the handlers have an application object and the test
// needs no display.
QTEST_GUILESS_MAIN(TestHandlersParameters)
#include "tst_handlers_parameters.moc"
