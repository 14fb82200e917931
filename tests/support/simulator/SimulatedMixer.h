#pragma once

// SimulatedMixer: the device side of the control protocol on loopback, for
// end-to-end tests of the connection, the connect sequence, file transfers,
// show push and pull and firmware updates. Test code only (library
// tessara_simmixer); it never runs in the application.
//
// It plays a second-generation mixer of model 11 or 12, or (from the
// first-generation tables) one of the recorder-carrying models 5 and 8, behind a QTcpServer on
// 127.0.0.1 (or on Config::listenAddress), on its own thread, and speaks every exchange through the real
// frame codec (carillo_codec.h, CarilloFrame). One application connection
// at a time: a new connection replaces the previous one, as when a controller
// reconnects before the mixer noticed the old socket die.
//
// Usage:
//   SimulatedMixer::Config config;            // model 12, port 0 (any free)
//   SimulatedMixer mixer(config);
//   QVERIFY(mixer.start());
//   connect the application to mixer.address() / mixer.port() ...
//   QVERIFY(mixer.waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT,
//                                                        CARILLO_SE_SYNC_CURRENT_STATE)) >= 0);
//
// Threads: every public member may be called from any thread. Commands
// (console*, send*) are queued to the mixer's thread and run in call order;
// setFailure, clearFailure and powerCycle return once they are in force. The waits spin the caller's event loop while they
// wait, so an application object living on the test thread keeps running;
// every wait is bounded by its time-out. The mixer stops itself after
// Config::maxLifetimeMs; the destructor stops the thread and closes the server.
//
// What the mixer does (the device's side of each exchange):
// - PING: ACK. Keep-alive is the application's business; the mixer never
//   drops a silent client (unless a failure mode says so).
// - CONNECT [0, code]: reply [0], then the mixer's own opening questions, one
//   at a time: GET HARD INFO (message), after its reply GET SYSTEM STATUS 2
//   (message). Once the application has answered that AND the mixer has
//   answered the application's own GET SYSTEM STATUS 2, the mixer sends its
//   CONNECT message [0, 0]. Every CONNECT restarts these questions.
// - GET HARD INFO: [brand << 28 | model << 16 | mac0 << 8 | mac1, mac2..mac5,
//   Config::hardwareComponents...]. GET SOFT INFO: [protocol << 16 | xml,
//   running application id, device version, (component id, version)...].
// - GET SYSTEM STATUS 1 boot code, 2 max message words, 3 name, 4 address,
//   5 lock status, 6 static IP configuration, 7 option-card name (empty),
//   8/9/10 the recorder blocks of 20/356/276 bytes (setRecorderBlock; zeros
//   until set), 18 the 260-byte Wi-Fi
//   record, 19 site survey; others NACK 10. SET SYSTEM STATE 1, 3, 6, 18 are
//   stored and answered [code]; others NACK 10.
// - SYNC CURRENT STATE: reply [6], then the state dump and SYNC OK [7]. The
//   dump holds the global and snapshot parameters (run form, at most
//   Config::dumpValuesPerMessage values per message) and the global and
//   snapshot labels (at most 127 per message). Show and info values are not
//   dumped: the application ignores show values while it connects and would
//   answer info checksums with SHOW OK; it reads them from the show instead.
//   Dump messages ask for an ACK but the mixer does not wait for it.
// - CREATE PARAMETER LIST [1, ids...]: reply [1, 1] (an empty list: [0, 1]).
//   SUBSCRIBE of list 1: ACK without payload; from then on, every
//   Config::meterIntervalMs, a list-form SET APP PARAMETER [1, 0x10000100,
//   one float per listed meter] with the no-ACK flag (0x08).
// - SET APP PARAMETER (run, multi) and SET APP STRING from the application:
//   values stored, ACK without payload. Ids outside the tables are ignored;
//   a target other than 2 to 5 is refused with NACK 10, the list form with
//   NACK 11. An info SET of the show checksum id sets the show checksum.
//   GET APP PARAMETER: [pid, run address count 1, value].
// - Snapshots asked by the application (STORE, NAME, DELETE): reply, then
//   LOCK CHANGES [2, 4], the event as performed, UNLOCK CHANGES [3, 4]. LOAD:
//   reply only. The console forms send the same messages unasked.
// - SET SHOW and WRITE SHOW: reply, LOCK CHANGES [2, 2, time]; PUSH SHOW:
//   reply, LOCK CHANGES [2, 3]. The matching UNLOCK follows the application's
//   SHOW OK (or is dropped by its DISCONNECT). SHOW READY: reply [6, 0], then
//   LOCK [2, 1] and UNLOCK [3, 1]: "Show.zip" (a file the test sets) is ready
//   for download; with Config::showReadyAtOnce: reply [6, 1], UNLOCK [3, 1].
// - GET INFO 5: [5, 1, show checksum, name] for device versions below
//   0x80000, else [5, 1, checksum, time, time, name]; [5, 0] when
//   Config::showInfoAvailable is false.
// - Files: FILE OPEN for reading a name not in files() is refused [0, 1]; ids
//   count from 1. GET INFO [2, id] answers busy (code 2) Config::fileInfoBusyReplies
//   times, then ready [2, id, size, 1, crc]. FILE GET serves min(asked, left)
//   bytes; FILE POST accepts a chunk only at the offset already received ([0]
//   otherwise). A closed upload waits for PROCESS FILES, which answers busy
//   [10, 2, percent] Config::processBusyReplies times, then installs every
//   waiting file: each goes into files(); "Show.zip" becomes the show (its
//   checksum is the CRC-32 that ends its "Show.dat", or the show-edit
//   handler's answer); a state archive (type 5) is checked and applied to the
//   name, static IP configuration, values and labels; firmware (type 1) marks
//   the update installed. Result [10, 1], or [10, 0] when the archive is bad.
// - BEGIN UPDATE, IDENTIFY, ENABLE TUNNEL, TRANSPORT, LOAD SNAPSHOT: answered.
//   A recorder's transport commands are TRANSPORT events (transportCommand
//   finds them in the frame record); its song lists "Songs.dat" and
//   "Music.dat" are files like any other (setFile).
// - A late reply (Failure::LateReply) or a held one (Failure::HeldReply) is
//   dropped when its connection has gone meanwhile, as a real mixer's would
//   be.
// - REBOOT [app]: reply [app], the connection and the server close, and after
//   Config::rebootMs the mixer listens again on the same port running that
//   application (1 updater, 2 main). A reboot into the main application
//   clears the boot code and, after installed firmware, reports
//   Config::updatedDeviceVersion / updatedComponentVersions when set.
// - DISCONNECT [1, code] from the application: reply [1]; meters stop; the
//   mixer leaves closing the socket to the application.
// - Ids 0 -> NACK 9, TEST -> NACK 8, everything else unknown -> NACK 8; a
//   short payload -> NACK 7; a request with a damaged payload -> NACK 6.
//   Replies and NACKs of the application to the mixer's own messages are
//   recorded and otherwise ignored (only the two opening questions wait).
// - Frames are big-endian unless Config::littleEndian asks for flag 0x80.
//
// The show checksum after a show edit: the mixer cannot rebuild the
// application's show data, so each edit (snapshot store, name, delete, show
// parameter or name, image or notes checksum, pushed show) asks the
// ShowEditHandler for the new checksum. Without a handler the checksum stays
// as it was, except for a pushed show (the "Show.dat" trailer) and an info SET
// of the checksum id. Tests that edit shows install a handler or call
// setShowCrc() before the application asks.

#include "DeviceInfo.h"
#include "carillo_vocabulary.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstring>
#include <functional>
#include <memory>

class QThread;
class SimulatedMixerDevice;
struct SimulatedMixerShared;

// One frame on the wire, decoded, as the mixer sent or received it.
struct SimFrame {
    enum Direction { FromApp, ToApp };

    Direction direction = FromApp;
    quint8 sequence = 0;
    quint8 flags = 0;
    quint8 id = 0;
    QVector<quint32> payload;  // host order, without the checksum word
    qint64 timeMs = 0;         // milliseconds since the mixer was constructed
    int connection = 0;        // 1 for the first accepted connection, and so on
    // Sent with a broken checksum on purpose, or received with a payload
    // checksum error (then only sequence, flags and id are known).
    bool damaged = false;

    bool isReply() const { return flags & CARILLO_FLAG_REPLY; }
    bool isDeviceNack() const { return (flags & (CARILLO_FLAG_REPLY | CARILLO_FLAG_NACK)) == (CARILLO_FLAG_REPLY | CARILLO_FLAG_NACK); }
    int size() const { return payload.size(); }
    quint32 word(int i, quint32 fallback = 0) const { return i >= 0 && i < payload.size() ? payload[i] : fallback; }
    QString toString() const;
};

class SimulatedMixer
{
public:
    struct Config {
        quint16 port = 0;                     // 0: any free port (50001 is the mixers' port)
        // Where the server listens; AnyIPv4 for a mixer reached at the
        // addresses a DNS-SD service resolves to (inside a test's own
        // network namespace only).
        QHostAddress listenAddress = QHostAddress(QHostAddress::LocalHost);
        int model = 12;                       // 11 or 12; 5 or 8 (first generation, with a recorder)
        QString userName = QStringLiteral("Simulated");
        QString mac = QStringLiteral("02:00:00:5E:10:01");
        QVector<quint32> hardwareComponents;  // (component id, value) pairs after the two MAC words
        quint32 brand = 1;
        quint16 protocolVersion = 0x0106;
        int xmlVersion = -1;                  // -1: the model's data-format major version
        quint32 appId = 2;                    // running application: 2 main, 1 updater
        quint32 deviceVersion = 0x00090000;
        QMap<quint32, quint32> componentVersions;
        quint32 updatedDeviceVersion = 0;     // after installed firmware and a reboot (0: unchanged)
        QMap<quint32, quint32> updatedComponentVersions;
        quint32 bootCode = 0;
        quint32 maxMessageWords = 256;        // GET SYSTEM STATUS 2 answer
        quint32 ipAddress = 0x7F000001;       // first octet in the most significant byte
        DeviceInfo staticIpConfig;
        QByteArray networkConfig;             // 260-byte Wi-Fi record (zeros when shorter)
        QByteArray siteSurvey;                // 44-byte records
        quint32 showCrc = 0;
        QString showName = QStringLiteral("Simulated Show");
        bool showInfoAvailable = true;
        int dumpValuesPerMessage = 512;
        int meterIntervalMs = 100;
        int fileInfoBusyReplies = 0;
        int processBusyReplies = 0;
        // SHOW READY answered [6, 1] (ready at once): no level-1 lock, only
        // its UNLOCK follows.
        bool showReadyAtOnce = false;
        int rebootMs = 500;
        int maxLifetimeMs = 300000;
        bool littleEndian = false;            // frames written little-endian (flag 0x80)
    };

    // The mixer's failures on demand: one at a time, chosen with setFailure.
    enum class Failure {
        None,
        NoReply,             // matching requests get no answer at all (count times)
        Nack,                // matching requests get a NACK with code (count times)
        BadHeaderChecksum,   // matching frames the mixer sends carry a broken header checksum
        BadPayloadChecksum,  // ... a broken payload checksum (frames with a payload only)
        LateReply,           // matching requests are handled delayMs late (reply after the time-out; below)
        HeldReply,           // matching requests wait, unhandled, until releaseHeld (below)
        DropAfterFrames,     // the connection is aborted on receiving the after-th frame
        DropInStateDump,     // the connection is aborted after after dump messages (at least one)
        DropInFile,          // the connection is aborted on the file chunk after the after-th
        Silence,             // nothing is sent at all; the socket stays open
        SecondController,    // another controller holds the show (below)
        PowerCycle,          // the mixer goes away now and comes back after delayMs
        ProcessFilesFailure, // PROCESS FILES answers [10, 0] (count times)
        // File faults: each acts on its own message, whatever messageId and
        // subCode say, count times.
        RefuseFileOpen,      // FILE OPEN answered [0, code] (refused)
        WrongFileCrc,        // GET INFO of a file to read reports a wrong CRC-32
        CorruptFileData,     // FILE GET serves the chunk with its first byte flipped (frame intact)
        WrongFileOffset,     // FILE GET reports its data at offset + code (4 when code is 0)
        FileDataBeyondEnd,   // FILE GET reports 4 more bytes than the file holds from the offset
        ShortFileData,       // FILE GET serves code bytes fewer than asked (100 when 0; at least one), honestly reported
        RejectFilePost       // FILE POST with data answered [0] (not accepted)
    };
    // Matching: messageId -1 matches every id, subCode -1 every payload word 0.
    // For NoReply, Nack and LateReply they select the application's requests;
    // for the checksum modes the frames the mixer sends (replies included).
    // count: times the failure acts before it clears itself; -1 for ever.
    //
    // LateReply with delayMaxMs above delayMs: each matching request gets a
    // delay of its own, drawn between the two from seed (the same seed gives
    // the same delays in the same order). Late requests are handled in the
    // order received, none before the one before it.
    //
    // HeldReply: each matching request waits, unhandled and unanswered, for
    // as long as the test wants: releaseHeld handles it. A test holds a
    // request this way to make sure of what happens while it is unanswered,
    // however slow the machine. Held requests stay held when the rule is
    // changed or cleared.
    //
    // SecondController: from the moment it is set another controller holds
    // the show: LOCK CHANGES [2, 2] goes to the application, lock status reads
    // 2, and every show edit the application asks for (SHOW READY, PUSH SHOW,
    // WRITE SHOW, SET SHOW, STORE, NAME, DELETE SNAPSHOT) is refused with NACK
    // 3. After delayMs (0: until clearFailure) the other controller's change
    // lands: the show checksum becomes code (or the old one with all bits
    // flipped when code is 0), UNLOCK CHANGES [3, 2] and an unasked info SET of
    // the show checksum are sent, and the failure clears.
    struct FailureRule {
        Failure mode = Failure::None;
        int messageId = -1;
        int subCode = -1;
        quint32 code = 0;
        int count = 1;
        int after = 0;
        int delayMs = 0;
        int delayMaxMs = 0;
        quint32 seed = 0;

        // A busy link: every request handled and answered between minMs
        // and maxMs late, for ever (LateReply).
        static FailureRule lateAnswers(int minMs, int maxMs, quint32 seed)
        {
            FailureRule rule;
            rule.mode = Failure::LateReply;
            rule.count = -1;
            rule.delayMs = minMs;
            rule.delayMaxMs = maxMs;
            rule.seed = seed;
            return rule;
        }
    };

    // One show edit whose resulting show checksum the mixer needs.
    struct ShowEdit {
        enum Kind { StoreSnapshot, NameSnapshot, DeleteSnapshot, ShowParameter, ShowName, ShowFile, PushedShow };
        Kind kind = StoreSnapshot;
        bool fromApplication = true;  // false for the console forms
        quint32 oldCrc = 0;
        int snapshot = 0;
        int pid = -1;                 // show parameter or info checksum id
        quint32 value = 0;            // parameter value or file checksum (0: file deleted)
        QString name;                 // snapshot or show name; file name for ShowFile
        QByteArray bytes;             // the pushed "Show.zip" or the file
        quint32 timestamp = 0;
    };
    // Returns the new show checksum. Runs on the mixer's thread, outside the
    // mixer's lock: it may read the mixer's state and call other threads, but
    // the mixer answers nothing until it returns.
    using ShowEditHandler = std::function<quint32(const ShowEdit&)>;
    using FramePredicate = std::function<bool(const SimFrame&)>;

    SimulatedMixer();
    explicit SimulatedMixer(const Config& config);
    ~SimulatedMixer();
    SimulatedMixer(const SimulatedMixer&) = delete;
    SimulatedMixer& operator=(const SimulatedMixer&) = delete;

    // Starts the thread and listens; false when the port cannot be bound.
    bool start();
    // Closes the connection and the server and ends the thread (also done by
    // the destructor and after maxLifetimeMs).
    void stop();
    // An address to reach the mixer at (loopback when it listens on every
    // address).
    QHostAddress address() const;
    quint16 port() const;
    bool isListening() const;
    bool isClientConnected() const;
    int connectionCount() const;  // connections accepted so far

    // ---- State (thread-safe) ------------------------------------------------
    // Targets: 2 global, 3 show, 4 info, 5 snapshot; labels: 2, 3, 5.
    int parameterCount(int target) const;
    int stringCount(int target) const;
    quint32 parameter(int target, int pid) const;   // 0 outside the table
    QString string(int target, int pid) const;
    void setParameter(int target, int pid, quint32 value);  // silently, nothing is sent
    void setString(int target, int pid, const QString& text);
    quint32 showCrc() const;
    void setShowCrc(quint32 crc);
    void setShowEditHandler(ShowEditHandler handler);
    void setMeterLevel(int meterId, float level);
    int meterCount() const;
    QVector<quint32> meterList() const;             // the application's list 1
    void setFile(const QString& name, const QByteArray& bytes);
    void removeFile(const QString& name);
    QByteArray file(const QString& name) const;
    bool hasFile(const QString& name) const;
    QStringList processedFiles() const;             // installed by PROCESS FILES, in order
    QString userName() const;
    DeviceInfo staticIpConfig() const;
    QByteArray networkConfig() const;
    quint32 bootCode() const;
    quint32 runningAppId() const;
    quint32 deviceVersion() const;
    bool updateBegun() const;                       // BEGIN UPDATE received since the last reboot
    void setLockStatus(quint32 status);             // GET SYSTEM STATUS 5 answer
    void setShowInfoAvailable(bool available);      // false: GET INFO 5 answers [5, 0]

    // Ids of the model's tables the show protocol uses.
    int infoCrcId() const;
    int imageCrcId(int n) const;  // 0: the show picture, 1 to 64 user images
    int notesCrcId() const;
    int showNameId() const;

    // ---- Recorder (models 5 and 8) ------------------------------------------
    // The recording module's blocks by status code: 8 the transport block (20
    // bytes), 9 the multitrack status (356), 10 the music player status (276);
    // cut or padded with zeros to that size. GET SYSTEM STATUS of the code
    // answers the block as set (silently); sendRecorderBlock also sends it
    // unasked, as SET SYSTEM STATE [code, block].
    static int recorderBlockBytes(quint32 code);  // 0 for other codes
    void setRecorderBlock(quint32 code, const QByteArray& bytes);
    QByteArray recorderBlock(quint32 code) const;
    void sendRecorderBlock(quint32 code, const QByteArray& bytes);

    // ---- Console and raw sends (queued to the mixer's thread) ---------------
    // A change made on the mixer: stored and sent as SET APP PARAMETER / SET
    // APP STRING. A show value (target 3) is framed like a show edit: LOCK
    // CHANGES [2, 2, time], the SET, and UNLOCK [3, 2] after the SHOW OK.
    void consoleSetParameter(int target, int pid, quint32 value);
    void consoleSetString(int target, int pid, const QString& text);
    // Another controller's burst: the values stored and sent in multi-form
    // SETs as large as the message size allows, in the order given.
    void consoleSetParameters(int target, const QVector<QPair<int, quint32>>& values);
    // time 0: the current Unix time.
    void consoleLoadSnapshot(int index);
    // A recall as the mixer performs it: the snapshot's values (target 5, by
    // id) and labels are taken silently, in turn with the commands before it,
    // then LOAD SNAPSHOT is sent. The mixer keeps no snapshot contents of its
    // own; the test hands in what it stored.
    void consoleLoadSnapshot(int index, const QVector<quint32>& values, const QStringList& labels);
    void consoleStoreSnapshot(int index, quint32 time = 0);
    void consoleNameSnapshot(int index, const QString& name, quint32 time = 0);
    void consoleDeleteSnapshot(int index, quint32 time = 0);
    // Another controller's show files. A changed file (file id -1 the notes,
    // 0 the show picture, 1 to 64 user images) is stored and reported as LOCK
    // CHANGES [2, 2, time] and an info SET of its checksum (its CRC-32); a
    // deleted one (consoleRemoveShowFile) with checksum 0; several deleted
    // user images as one multi-form info SET of 0s. The UNLOCK [3, 2] follows
    // the application's SHOW OK. Each asks the show-edit handler for the new
    // show checksum.
    void consoleSetShowFile(int fileId, const QByteArray& bytes, quint32 time = 0);
    void consoleRemoveShowFile(int fileId, quint32 time = 0);
    void consoleRemoveUserImages(const QList<int>& imageIds, quint32 time = 0);
    void sendLockChanges(int level, quint32 time = 0);  // time 0: two-word form
    void sendUnlockChanges(int level);
    void sendDisconnect(quint32 code);
    // Any frame as a device message (sequence from the mixer's counter).
    void sendMessage(quint8 id, const QVector<quint32>& payload, quint8 flags = 0);
    // Bytes straight onto the socket (recorded as nothing).
    void sendRaw(const QByteArray& bytes);

    // Waits until every command queued before it has run on the mixer's
    // thread (what it sent is on the socket), spinning the caller's event
    // loop; false after timeoutMs.
    bool waitForCommands(int timeoutMs = 5000);

    // ---- Failures -----------------------------------------------------------
    void setFailure(const FailureRule& failure);
    void clearFailure();
    // Handles the requests a HeldReply holds, in the order received (one
    // whose connection has gone is dropped); returns once they are handled,
    // with how many were.
    int releaseHeld();
    // The mixer goes away (connection and server closed) and listens again
    // after offMs; its state stays.
    void powerCycle(int offMs);
    // The mixer leaves connection attempts unanswered for heldMs (-1: until
    // called again; 0: no longer, from now): its queue of connections is
    // full, so a controller's connect stays pending (not refused) and TCP
    // sends its handshake again by itself, 1 s after the first and then at
    // growing intervals; the first one after the hold is accepted. The
    // connection in use goes on. Called again while it holds, the hold ends
    // after the new heldMs instead. Set it while nothing connects (the
    // server listens anew for it); IPv4 listen addresses only.
    void holdConnects(int heldMs);

    // ---- Frame record -------------------------------------------------------
    QList<SimFrame> frames() const;
    int frameCount() const;
    // Index of the first frame at or after from that matches, waiting up to
    // timeoutMs; -1 when none came. Spins the caller's event loop meanwhile.
    int waitForFrame(const FramePredicate& match, int timeoutMs = 5000, int from = 0) const;
    // The matching frames at or after from.
    QList<SimFrame> framesMatching(const FramePredicate& match, int from = 0) const;
    // The values the program's SETs gave one parameter (target, pid), in
    // the order sent (single, multi and run forms), from frame from on.
    QList<quint32> valuesSet(int target, int pid, int from = 0) const;
    bool waitForClient(int timeoutMs = 5000) const;
    bool waitForNoClient(int timeoutMs = 5000) const;
    // Waits until condition holds (checked every few milliseconds, event loop
    // spinning); false after timeoutMs.
    static bool waitUntil(const std::function<bool()>& condition, int timeoutMs);
    // The word a float parameter holds on the wire.
    static quint32 floatWord(float value)
    {
        quint32 word;
        std::memcpy(&word, &value, sizeof word);
        return word;
    }

    // Ready-made predicates; damaged frames never match them.
    // Requests (not replies) from the application; subCode matches word 0.
    static FramePredicate fromApp(int id, int subCode = -1);
    // Replies (ACK, NACK, data) from the application.
    static FramePredicate replyFromApp(int id, int subCode = -1);
    // Device messages (not replies) the mixer sent.
    static FramePredicate toApp(int id, int subCode = -1);
    // Replies the mixer sent (NACKs included).
    static FramePredicate replyToApp(int id, int subCode = -1);
    // The application's TRIGGER APP EVENT TRANSPORT requests, [11, command,
    // value] or [11, command, text...]; command -1 matches every command.
    static FramePredicate transportCommand(int command = -1);

private:
    std::unique_ptr<SimulatedMixerShared> d;
    QThread* thread = nullptr;
    SimulatedMixerDevice* device = nullptr;

    void post(std::function<void(SimulatedMixerDevice*)> command, bool wait = false);
};
