/*
 * Checks the show requests built by CarilloShowRequests against a table of expected ids and
 * payload words, one row per request, with verifyPayload() comparing the row at hand.
 */
#include "CarilloShowRequests.h"
#include "BuilderTestKit.h"

using namespace buildertest;

class TestCarilloShowRequests : public QObject
{
    Q_OBJECT

private slots:
    void payloads_data()
    {
        payloadColumns();
        const quint32 value = 0x1234u;
        // Text ends with a zero word here: "Show" fills one word of four characters, so the rows
        // with text expect show0 followed by show1.
        const quint32 show0 = word("Show"), show1 = 0;

        using R = CarilloShowRequests;
        requestRow("load snapshot", R::loadSnapshot(12), 7, { 1, 12 });
        requestRow("store snapshot", R::storeSnapshot(3, 0x5F000000u), 7, { 2, 3, 0x5F000000u });
        requestRow("delete snapshot", R::deleteSnapshot(4, 77), 7, { 3, 4, 77 });
        requestRow("name snapshot", R::nameSnapshot(5, "Show", 9), 7, { 5, 5, 9, show0, show1 });
        requestRow("show ready", R::showReady(), 7, { 6 });
        requestRow("push show", R::pushShow(), 7, { 7 });
        requestRow("write show", R::writeShowAtTime(1000), 7, { 8, 1000 });
        requestRow("set show", R::setShowAtTime(1001), 7, { 9, 1001 });
        requestRow("show ok", R::showOk(), 7, { 10 });
        // The value is passed by pointer because it is optional: null leaves the word out, so the
        // next row expects { 11, 5 } and not a zero.
        requestRow("transport with value", R::transportCommand(67, &value), 7, { 11, 67, value });
        requestRow("transport without value", R::transportCommand(5, nullptr), 7, { 11, 5 });
        requestRow("transport with text", R::transportCommand(1000, QString("Show")), 7, { 11, 1000, show0, show1 });
        requestRow("get show info", R::getShowInfo(), 9, { 5 });
    }
    void payloads() { verifyPayload(); }
};

QTEST_GUILESS_MAIN(TestCarilloShowRequests)
#include "tst_carilloshowrequests.moc"
