/*
 * Checks the messages CarilloReplies builds against a table: payloads_data() pairs each built
 * reply with the id, the second header number and the payload words expected of it, and payloads()
 * then verifies one row at a time.
 */
#include "CarilloReplies.h"
#include "BuilderTestKit.h"

using namespace buildertest;

class TestCarilloReplies : public QObject
{
    Q_OBJECT

private slots:
    void payloads_data()
    {
        payloadColumns();
        using R = CarilloReplies;
        replyRow("ack", R::ack(CARILLO_ID_SET_APP_PARAMETER, 0x33), 19, 0x33, {});
        // The error code travels as the single payload word, 7 here, where an ack has no payload.
        replyRow("nack", R::nack(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_ERROR_BAD_LENGTH, 0x21), 6, 0x21, { 7 });
        // The cast makes an enum value from 200, which must come through as the same id.
        replyRow("ack to an unknown id", R::ack(carillo_message_id(200), 1), 200, 1, {});
        replyRow("hard info reply", R::getHardwareInfo(0x00010040u, 0xDEADBEEFu, 9), 3, 9,
                 { 0x00010040u, 0xDEADBEEFu });
        replyRow("soft info reply", R::getSoftwareInfo(0x0106, 2, 0x0203, 10), 4, 10, { 0x0106, 2, 0x0203 });
        replyRow("system event reply", R::systemEvent(CARILLO_SE_LOCK_CHANGES, 11), 6, 11, { 2 });
        replyRow("application event reply", R::applicationEvent(CARILLO_AE_NAME_SNAPSHOT, 12), 7, 12, { 5 });
        replyRow("max message words reply", R::getMaxMsgWords(16384, 13), 14, 13, { 2, 16384 });
    }
    void payloads() { verifyPayload(); }
};

QTEST_GUILESS_MAIN(TestCarilloReplies)
#include "tst_carilloreplies.moc"
