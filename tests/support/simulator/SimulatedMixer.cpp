/*
 * Keeps a simulated mixer's state in one shared record and gives callers two ways to it. Reads and
 * silent writes go straight to that record under its mutex, while commands pass through post() to
 * the device object, which lives on a thread of its own. The constructor fills the record from the
 * model's parameter tables before that thread exists, start() then creates the device, and stop()
 * shuts it down and checks the recorded frames. State can therefore be prepared before start(),
 * but a command posted while there is no device is dropped. The waits check conditions again and
 * again while they keep the caller's event loop turning.
 */
#include "SimulatedMixer.h"

#include "Brindle16.h"
#include "Brindle32.h"
#include "CarilloAddress.h"
#include "Dunmore.h"
#include "OrvDeviceInfo.h"
#include "OrvParameterAccessors.h"
#include "PackedText.h"
#include "SimulatedMixerDevice.h"
#include "WireReference.h"
#include "carillo_codec.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace {

// Upper limit in milliseconds both for one sleep on the condition and for one round of event
// processing. A larger value lets the caller's own objects stand still for longer between rounds.
constexpr int kPollMs = 5;

// Waits on the shared condition in short slices, spinning the caller's event
// loop between them so that objects living on the calling thread keep going.
bool waitLocked(SimulatedMixerShared* s, const std::function<bool()>& condition, int timeoutMs)
{
    // A negative time-out is raised to 0, because QDeadlineTimer reads -1 as "for ever" and the
    // wait would lose its bound.
    QDeadlineTimer deadline(qMax(0, timeoutMs));
    for (;;) {
        {
            // The condition is evaluated with the mutex held, so it has to read the shared fields
            // directly; calling a member that locks the same mutex would deadlock. The lock ends
            // with this block, because the event handlers run below may call such members
            // themselves.
            QMutexLocker lock(&s->mutex);
            // Checked before the deadline, so a time-out of 0 still tests the condition once.
            if (condition())
                return true;
            if (deadline.hasExpired())
                return false;
            // Sleeps for 5 ms or the time left, whichever is shorter: with 3 ms left it sleeps 3
            // ms. The wait gives up the mutex while it sleeps, which is what lets the mixer's
            // thread change the state.
            s->changed.wait(&s->mutex, QDeadlineTimer(qMin<qint64>(kPollMs, deadline.remainingTime())));
            if (condition())
                return true;
        }
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, kPollMs);
        // Processing events may have used up the time and also made the condition true, so it gets
        // a last look under the lock before the wait reports failure.
        if (deadline.hasExpired()) {
            QMutexLocker lock(&s->mutex);
            return condition();
        }
    }
}

// Builds the test behind fromApp, replyFromApp, toApp and replyToApp. A negative id or subCode
// matches anything. With a subCode of 2 the first payload word must be 2, and a frame without
// payload does not match, since the size is checked before payload[0] is read.
SimulatedMixer::FramePredicate matcher(SimFrame::Direction direction, bool reply, int id, int subCode)
{
    return [=](const SimFrame& f) {
        return f.direction == direction && f.isReply() == reply && !f.damaged && (id < 0 || f.id == id)
            && (subCode < 0 || (f.size() > 0 && f.payload[0] == quint32(subCode)));
    };
}

// Values at their table defaults, labels empty, and the ids of the show
// protocol's info rows, from either generation's tables.
template <typename Table, typename Accessors>
void fillFromTables(SimulatedMixerShared* d, const Table& table, const Accessors& accessors)
{
    // Pairs each protocol target number with its table list. The defaults are appended in table
    // order, so a parameter id is simply the index into params[target].
    const struct {
        int target;
        ParameterTableList list;
    } valueLists[] = { { 2, ParameterTableList::Global }, { 3, ParameterTableList::Show },
                       { 4, ParameterTableList::Info }, { 5, ParameterTableList::Snapshot } };
    for (const auto& l : valueLists) {
        for (const auto& row : table.descriptors(l.list))
            d->params[l.target].append(row.rawDefault);
    }
    // Labels exist for targets 2, 3 and 5 only; target 4, the info list, gets none.
    d->strings[2].resize(table.rowCount(ParameterTableList::GlobalString));
    d->strings[3].resize(table.rowCount(ParameterTableList::ShowString));
    d->strings[5].resize(table.rowCount(ParameterTableList::SnapshotString));
    d->infoCrcId = table.accessor("infoCrc").row();
    d->imageCrcIds[0] = table.accessor("showImageCrc").row();
    // Slot 0 holds the show picture, so user image n sits in slot n but comes from row n - 1 of
    // the accessor: image 1 from row 0, image 64 from row 63.
    for (int n = 1; n <= 64; ++n)
        d->imageCrcIds[n] = accessors[OrvParameterAccessors::imageCrc].row(n - 1);
    d->notesCrcId = table.accessor("notesCrc").row();
    d->showNameId = table.accessor("showName").row();
}

} // namespace

QString SimFrame::toString() const
{
    // Payload words are printed in hex without a prefix, so the words 1 and 0x10000100 appear as
    // [1 10000100]. The id and sequence are decimal, and the flags are hex padded to two digits.
    QStringList words;
    for (quint32 w : payload)
        words << QString::number(w, 16);
    return QStringLiteral("%1 #%2 seq=%3 flags=%4 id=%5 (%6) [%7]%8")
        .arg(direction == FromApp ? QStringLiteral("app->mixer") : QStringLiteral("mixer->app"))
        .arg(connection)
        .arg(sequence)
        .arg(flags, 2, 16, QLatin1Char('0'))
        .arg(id)
        .arg(QLatin1String(CARILLO_MSG_id_string(id)))
        .arg(words.join(QLatin1Char(' ')))
        .arg(damaged ? QStringLiteral(" damaged") : QString());
}

SimulatedMixer::SimulatedMixer()
    : SimulatedMixer(Config())
{
}

SimulatedMixer::SimulatedMixer(const Config& config)
    : d(new SimulatedMixerShared)
{
    // Started first because frame times count from the construction of the mixer, not from
    // start().
    d->clock.start();
    d->config = config;
    const bool firstGeneration = d->config.model == 5 || d->config.model == 8;
    // The model is corrected before anything is derived from it: the format version, the tables
    // and the meter count below all have to belong to the same model.
    if (!firstGeneration && d->config.model != 11 && d->config.model != 12) {
        qWarning("SimulatedMixer: model %d is not simulated, playing model 12", d->config.model);
        d->config.model = 12;
    }
    const auto model = TolvanEnums::CORVANE_model(d->config.model);
    if (d->config.xmlVersion < 0)
        d->config.xmlVersion = OrvDeviceInfo::singleton()->majorXmlVersionForModel(model);

    // State sized and filled from the model's parameter tables: every value
    // at its table default, every label empty.
    if (firstGeneration)
        fillFromTables(d.get(), Dunmore::table(), Dunmore::accessors());
    else if (d->config.model == 11)
        fillFromTables(d.get(), Brindle16::table(), Brindle16::accessors());
    else
        fillFromTables(d.get(), Brindle32::table(), Brindle32::accessors());
    d->meters.resize(OrvDeviceInfo::singleton()->numberOfMetersForModel(model));

    // The table defaults of the file checksums are replaced by 0, the value that stands for a
    // deleted file, so the mixer begins without pictures or notes. There are 65 slots, hence the
    // inclusive bound, and ids outside the info list are skipped.
    for (int i = 0; i <= 64; ++i) {
        const int id = d->imageCrcIds[i];
        if (id >= 0 && id < d->params[4].size())
            d->params[4][id] = 0;
    }
    if (d->notesCrcId >= 0 && d->notesCrcId < d->params[4].size())
        d->params[4][d->notesCrcId] = 0;
    // The show checksum has no field of its own: it is the info parameter at infoCrcId.
    // setShowCrc() and a setParameter() on target 4 with that id therefore change the same value.
    if (d->infoCrcId >= 0 && d->infoCrcId < d->params[4].size())
        d->params[4][d->infoCrcId] = d->config.showCrc;
    if (d->showNameId >= 0 && d->showNameId < d->strings[3].size())
        d->strings[3][d->showNameId] = d->config.showName;

    // These values get their own fields beside the configuration, and the accessors report the
    // fields. No lock is needed here, as no second thread exists yet.
    d->userName = d->config.userName;
    d->staticIp = d->config.staticIpConfig;
    // Cuts first and pads second, so the record has exactly 260 bytes: 100 given bytes gain 160
    // zeros, while 300 are cut to 260 and gain none.
    d->networkConfig = d->config.networkConfig.left(260);
    d->networkConfig.append(QByteArray(260 - d->networkConfig.size(), '\0'));
    d->bootCode = d->config.bootCode;
    d->appId = d->config.appId;
    d->deviceVersion = d->config.deviceVersion;
    d->components = d->config.componentVersions;
    d->showInfoAvailable = d->config.showInfoAvailable;
}

SimulatedMixer::~SimulatedMixer()
{
    // Does nothing if stop() has been called already, so the recorded frames are not checked twice
    // for one run.
    stop();
}

bool SimulatedMixer::start()
{
    // A second call does not bind again, it only reports whether the server is listening. After a
    // failed start the thread still exists, so stop() has to come before another attempt.
    if (thread)
        return isListening();
    thread = new QThread;
    thread->setObjectName(QStringLiteral("SimulatedMixer"));
    // The device is created here but moved before the thread runs, so its events are delivered on
    // the mixer's thread. Once moved, it may only be reached through post() or a queued call, and
    // it is deleted there when the thread finishes.
    device = new SimulatedMixerDevice(d.get());
    device->moveToThread(thread);
    QObject::connect(thread, &QThread::finished, device, &QObject::deleteLater);
    thread->start();
    bool ok = false;
    SimulatedMixerDevice* dev = device;
    // The device has to open its server on the thread it lives on, as Qt ties sockets to their
    // thread. The blocking call also keeps ok, a local of this function, alive until the lambda
    // has written it.
    QMetaObject::invokeMethod(dev, [dev, &ok] { ok = dev->start(); }, Qt::BlockingQueuedConnection);
    return ok;
}

void SimulatedMixer::stop()
{
    if (!thread)
        return;
    SimulatedMixerDevice* dev = device;
    // Shutdown runs before quit() because it needs the thread's event loop to be delivered. Being
    // queued behind earlier commands, it lets those run first.
    QMetaObject::invokeMethod(dev, [dev] { dev->shutdown(); }, Qt::BlockingQueuedConnection);
    thread->quit();
    if (!thread->wait(5000))
        qWarning("SimulatedMixer: thread did not stop in time");
    delete thread;
    // Clearing both pointers makes later commands and a second stop() do nothing, and allows
    // start() to build a new thread and device.
    thread = nullptr;
    device = nullptr;
    // Done last, when the device has shut down and the frame record is complete.
    WireReference::check(frames());
}

void SimulatedMixer::post(std::function<void(SimulatedMixerDevice*)> command, bool wait)
{
    // Without a device the command is lost, not kept for a later start(). A failure rule set
    // before start() has no effect, releaseHeld() returns 0 and waitForCommands() runs into its
    // time-out.
    if (!device)
        return;
    SimulatedMixerDevice* dev = device;
    // On the mixer's own thread, where the show-edit handler runs, the command is executed at
    // once. A blocking queued call to the same thread would deadlock. Such a command also runs
    // ahead of those still in the queue.
    if (QThread::currentThread() == thread) {
        command(dev);
        return;
    }
    QMetaObject::invokeMethod(dev, [dev, command] { command(dev); },
                              wait ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
}

QHostAddress SimulatedMixer::address() const
{
    const QHostAddress& listen = d->config.listenAddress;
    // A wildcard address says where to listen but is no destination to connect to, so loopback is
    // given instead.
    if (listen == QHostAddress(QHostAddress::AnyIPv4) || listen == QHostAddress(QHostAddress::Any))
        return QHostAddress(QHostAddress::LocalHost);
    return listen;
}

quint16 SimulatedMixer::port() const
{
    QMutexLocker lock(&d->mutex);
    return d->port;
}

bool SimulatedMixer::isListening() const
{
    QMutexLocker lock(&d->mutex);
    return d->listening;
}

bool SimulatedMixer::isClientConnected() const
{
    QMutexLocker lock(&d->mutex);
    return d->clientConnected;
}

int SimulatedMixer::connectionCount() const
{
    QMutexLocker lock(&d->mutex);
    return d->connections;
}

// ---- State --------------------------------------------------------------------------

int SimulatedMixer::parameterCount(int target) const
{
    QMutexLocker lock(&d->mutex);
    return target >= 2 && target <= 5 ? d->params[target].size() : 0;
}

int SimulatedMixer::stringCount(int target) const
{
    QMutexLocker lock(&d->mutex);
    return target >= 2 && target <= 5 ? d->strings[target].size() : 0;
}

quint32 SimulatedMixer::parameter(int target, int pid) const
{
    QMutexLocker lock(&d->mutex);
    // The target is tested first because it indexes the arrays. The 0 returned for an unknown id
    // looks the same as a stored 0; parameterCount() tells the two apart.
    if (target < 2 || target > 5 || pid < 0 || pid >= d->params[target].size())
        return 0;
    return d->params[target][pid];
}

QString SimulatedMixer::string(int target, int pid) const
{
    QMutexLocker lock(&d->mutex);
    if (target < 2 || target > 5 || pid < 0 || pid >= d->strings[target].size())
        return QString();
    return d->strings[target][pid];
}

void SimulatedMixer::setParameter(int target, int pid, quint32 value)
{
    QMutexLocker lock(&d->mutex);
    if (target >= 2 && target <= 5 && pid >= 0 && pid < d->params[target].size())
        d->params[target][pid] = value;
}

void SimulatedMixer::setString(int target, int pid, const QString& text)
{
    QMutexLocker lock(&d->mutex);
    if (target >= 2 && target <= 5 && pid >= 0 && pid < d->strings[target].size())
        d->strings[target][pid] = text;
}

quint32 SimulatedMixer::showCrc() const
{
    // Takes no lock here, since parameter() locks the mutex itself and infoCrcId() reads without
    // it.
    return parameter(4, infoCrcId());
}

void SimulatedMixer::setShowCrc(quint32 crc)
{
    setParameter(4, infoCrcId(), crc);
}

void SimulatedMixer::setShowEditHandler(ShowEditHandler handler)
{
    QMutexLocker lock(&d->mutex);
    d->showEditHandler = std::move(handler);
}

void SimulatedMixer::setMeterLevel(int meterId, float level)
{
    QMutexLocker lock(&d->mutex);
    if (meterId >= 0 && meterId < d->meters.size())
        d->meters[meterId] = level;
}

int SimulatedMixer::meterCount() const
{
    QMutexLocker lock(&d->mutex);
    return d->meters.size();
}

QVector<quint32> SimulatedMixer::meterList() const
{
    QMutexLocker lock(&d->mutex);
    return d->meterList;
}

void SimulatedMixer::setFile(const QString& name, const QByteArray& bytes)
{
    QMutexLocker lock(&d->mutex);
    d->files.insert(name, bytes);
}

void SimulatedMixer::removeFile(const QString& name)
{
    QMutexLocker lock(&d->mutex);
    d->files.remove(name);
}

QByteArray SimulatedMixer::file(const QString& name) const
{
    QMutexLocker lock(&d->mutex);
    return d->files.value(name);
}

bool SimulatedMixer::hasFile(const QString& name) const
{
    QMutexLocker lock(&d->mutex);
    return d->files.contains(name);
}

QStringList SimulatedMixer::processedFiles() const
{
    QMutexLocker lock(&d->mutex);
    return d->processed;
}

QString SimulatedMixer::userName() const
{
    QMutexLocker lock(&d->mutex);
    return d->userName;
}

DeviceInfo SimulatedMixer::staticIpConfig() const
{
    QMutexLocker lock(&d->mutex);
    return d->staticIp;
}

QByteArray SimulatedMixer::networkConfig() const
{
    QMutexLocker lock(&d->mutex);
    return d->networkConfig;
}

quint32 SimulatedMixer::bootCode() const
{
    QMutexLocker lock(&d->mutex);
    return d->bootCode;
}

quint32 SimulatedMixer::runningAppId() const
{
    QMutexLocker lock(&d->mutex);
    return d->appId;
}

quint32 SimulatedMixer::deviceVersion() const
{
    QMutexLocker lock(&d->mutex);
    return d->deviceVersion;
}

bool SimulatedMixer::updateBegun() const
{
    QMutexLocker lock(&d->mutex);
    return d->updateBegun;
}

void SimulatedMixer::setLockStatus(quint32 status)
{
    QMutexLocker lock(&d->mutex);
    d->lockStatus = status;
}

void SimulatedMixer::setShowInfoAvailable(bool available)
{
    QMutexLocker lock(&d->mutex);
    d->showInfoAvailable = available;
}

int SimulatedMixer::infoCrcId() const
{
    return d->infoCrcId;  // fixed at construction
}

int SimulatedMixer::imageCrcId(int n) const
{
    // The -1 for an n out of range can be passed on: parameter() answers 0 for it and
    // setParameter() ignores it.
    return n >= 0 && n <= 64 ? d->imageCrcIds[n] : -1;
}

int SimulatedMixer::notesCrcId() const
{
    return d->notesCrcId;
}

int SimulatedMixer::showNameId() const
{
    return d->showNameId;
}

// ---- Commands -----------------------------------------------------------------------

void SimulatedMixer::consoleSetParameter(int target, int pid, quint32 value)
{
    post([=](SimulatedMixerDevice* dev) { dev->consoleSetParameter(target, pid, value); });
}

void SimulatedMixer::consoleSetString(int target, int pid, const QString& text)
{
    post([=](SimulatedMixerDevice* dev) { dev->consoleSetString(target, pid, text); });
}

bool SimulatedMixer::waitForCommands(int timeoutMs)
{
    // The flag is shared with the queued lambda, because after a time-out this function returns
    // while the marker may still be waiting to run. A local variable would be gone by then.
    auto done = std::make_shared<QAtomicInt>(0);
    // Queued calls run in the order posted, so once this marker has run, the commands posted
    // before it from this thread have run too.
    post([done](SimulatedMixerDevice*) { done->storeRelease(1); });
    return waitUntil([done] { return done->loadAcquire() == 1; }, timeoutMs);
}

void SimulatedMixer::consoleSetParameters(int target, const QVector<QPair<int, quint32>>& values)
{
    // Captured by value, like the arguments of the other queued commands: post() returns before
    // the command runs, and the caller's vector may be gone by then.
    post([=](SimulatedMixerDevice* dev) { dev->consoleSetParameters(target, values); });
}

void SimulatedMixer::consoleLoadSnapshot(int index, const QVector<quint32>& values, const QStringList& labels)
{
    post([=](SimulatedMixerDevice* dev) { dev->consoleRecallSnapshot(index, values, labels); });
}

void SimulatedMixer::consoleLoadSnapshot(int index)
{
    post([=](SimulatedMixerDevice* dev) { dev->consoleSnapshot(CARILLO_AE_LOAD_SNAPSHOT, index, QString(), 0); });
}

void SimulatedMixer::consoleStoreSnapshot(int index, quint32 time)
{
    post([=](SimulatedMixerDevice* dev) { dev->consoleSnapshot(CARILLO_AE_STORE_SNAPSHOT, index, QString(), time); });
}

void SimulatedMixer::consoleNameSnapshot(int index, const QString& name, quint32 time)
{
    post([=](SimulatedMixerDevice* dev) { dev->consoleSnapshot(CARILLO_AE_NAME_SNAPSHOT, index, name, time); });
}

void SimulatedMixer::consoleDeleteSnapshot(int index, quint32 time)
{
    post([=](SimulatedMixerDevice* dev) { dev->consoleSnapshot(CARILLO_AE_DELETE_SNAPSHOT, index, QString(), time); });
}

void SimulatedMixer::consoleSetShowFile(int fileId, const QByteArray& bytes, quint32 time)
{
    // The three show file commands share one device call. Its boolean marks a removal, for which
    // the bytes stay empty.
    post([=](SimulatedMixerDevice* dev) { dev->consoleShowFiles({ fileId }, bytes, false, time); });
}

void SimulatedMixer::consoleRemoveShowFile(int fileId, quint32 time)
{
    post([=](SimulatedMixerDevice* dev) { dev->consoleShowFiles({ fileId }, QByteArray(), true, time); });
}

void SimulatedMixer::consoleRemoveUserImages(const QList<int>& imageIds, quint32 time)
{
    post([=](SimulatedMixerDevice* dev) { dev->consoleShowFiles(imageIds, QByteArray(), true, time); });
}

void SimulatedMixer::sendLockChanges(int level, quint32 time)
{
    post([=](SimulatedMixerDevice* dev) { dev->sendLockChanges(level, time); });
}

void SimulatedMixer::sendUnlockChanges(int level)
{
    post([=](SimulatedMixerDevice* dev) { dev->sendUnlockChanges(level); });
}

void SimulatedMixer::sendDisconnect(quint32 code)
{
    post([=](SimulatedMixerDevice* dev) { dev->sendDisconnect(code); });
}

void SimulatedMixer::sendMessage(quint8 id, const QVector<quint32>& payload, quint8 flags)
{
    post([=](SimulatedMixerDevice* dev) { dev->sendMessage(id, payload, flags); });
}

void SimulatedMixer::sendRaw(const QByteArray& bytes)
{
    post([=](SimulatedMixerDevice* dev) { dev->sendRaw(bytes); });
}

void SimulatedMixer::setFailure(const FailureRule& failure)
{
    post([=](SimulatedMixerDevice* dev) { dev->setFailure(failure); }, true);
}

void SimulatedMixer::clearFailure()
{
    post([](SimulatedMixerDevice* dev) { dev->clearFailure(); }, true);
}

int SimulatedMixer::releaseHeld()
{
    int handled = 0;
    // Capturing a local by reference is only allowed because this post waits; queued without
    // waiting, the command would write to a variable that no longer exists.
    post([&handled](SimulatedMixerDevice* dev) { handled = dev->releaseHeld(); }, true);
    return handled;
}

void SimulatedMixer::powerCycle(int offMs)
{
    post([=](SimulatedMixerDevice* dev) { dev->powerCycle(offMs); }, true);
}

void SimulatedMixer::holdConnects(int heldMs)
{
    post([=](SimulatedMixerDevice* dev) { dev->holdConnects(heldMs); }, true);
}

// ---- Frame record -------------------------------------------------------------------

QList<SimFrame> SimulatedMixer::frames() const
{
    QMutexLocker lock(&d->mutex);
    return d->frames;
}

int SimulatedMixer::frameCount() const
{
    QMutexLocker lock(&d->mutex);
    return d->frames.size();
}

int SimulatedMixer::waitForFrame(const FramePredicate& match, int timeoutMs, int from) const
{
    int found = -1;
    // Keeps its place between checks, so a frame already rejected is not tested again when the
    // wait wakes up. The predicate runs with the mutex held and should look only at the frame it
    // is given.
    int next = qMax(0, from);
    waitLocked(d.get(), [&] {
        for (; next < d->frames.size(); ++next) {
            if (match(d->frames[next])) {
                found = next;
                return true;
            }
        }
        return false;
    }, timeoutMs);
    return found;
}

QList<SimFrame> SimulatedMixer::framesMatching(const FramePredicate& match, int from) const
{
    // Held for the whole search, so the predicate must not call members that lock. The result
    // holds copies and stays valid while new frames are recorded.
    QMutexLocker lock(&d->mutex);
    QList<SimFrame> result;
    for (int i = qMax(0, from); i < d->frames.size(); ++i) {
        if (match(d->frames[i]))
            result.append(d->frames[i]);
    }
    return result;
}

QList<quint32> SimulatedMixer::valuesSet(int target, int pid, int from) const
{
    QList<quint32> out;
    for (const SimFrame& f : framesMatching(fromApp(CARILLO_ID_SET_APP_PARAMETER), from)) {
        // A SET needs at least an id, an address and one value; anything shorter carries no value
        // to report.
        if (f.size() < 3)
            continue;
        const CarilloAddress address = CarilloAddress::decode(f.word(1));
        if (int(address.target) != target)
            continue;
        if (address.effectiveForm() == CarilloAddress::RUN && !address.descending) {
            // In the run form, word 0 is the first id and the values follow the address for
            // consecutive ids. With the payload [10, address, a, b, c] the size is 5, so ids 10 to
            // 12 are covered, and id 11 is found in word 2 + 11 - 10 = 3, which is b.
            const int first = int(f.word(0));
            if (pid >= first && pid < first + f.size() - 2)
                out << f.word(2 + pid - first);
            continue;
        }
        if (int(f.word(0)) == pid)
            out << f.word(2);
        // The multi form continues after the first value with pairs of id and value, starting at
        // word 3. An id that occurs twice gives two entries, and a last id without its value is
        // ignored.
        for (int i = 3; i + 1 < f.size(); i += 2) {
            if (int(f.word(i)) == pid)
                out << f.word(i + 1);
        }
    }
    return out;
}

bool SimulatedMixer::waitForClient(int timeoutMs) const
{
    // Reads the field directly instead of calling isClientConnected(), which would lock the mutex
    // that waitLocked() already holds.
    return waitLocked(d.get(), [this] { return d->clientConnected; }, timeoutMs);
}

bool SimulatedMixer::waitForNoClient(int timeoutMs) const
{
    return waitLocked(d.get(), [this] { return !d->clientConnected; }, timeoutMs);
}

// Unlike waitLocked(), this holds no lock while it calls the condition, so the condition may use
// the mixer's public members. It is tested before the deadline, so a time-out of 0 still gives it
// one chance.
bool SimulatedMixer::waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(qMax(0, timeoutMs));
    for (;;) {
        if (condition())
            return true;
        if (deadline.hasExpired())
            return false;
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, kPollMs);
        // processEvents() returns at once when nothing is pending; without this pause the loop
        // would keep a processor busy.
        QThread::msleep(1);
    }
}

// ---- Recorder -----------------------------------------------------------------------

int SimulatedMixer::recorderBlockBytes(quint32 code)
{
    // The sizes are whole numbers of 32-bit words (5, 89 and 69), and 0 marks a code that has no
    // recorder block. The callers use that 0 to turn such codes away.
    switch (code) {
    case CARILLO_STATUS_TRANSPORT: return 20;
    case CARILLO_STATUS_MULTITRACK: return 356;
    case CARILLO_STATUS_MUSIC: return 276;
    default: return 0;
    }
}

void SimulatedMixer::setRecorderBlock(quint32 code, const QByteArray& bytes)
{
    const int size = recorderBlockBytes(code);
    if (size == 0)
        return;
    // Brings the block to its exact size: 3 bytes given for the 20-byte transport block are
    // followed by 17 zeros, and longer input is cut.
    QByteArray block = bytes.left(size);
    block.append(QByteArray(size - block.size(), '\0'));
    QMutexLocker lock(&d->mutex);
    d->recorderBlocks.insert(code, block);
}

QByteArray SimulatedMixer::recorderBlock(quint32 code) const
{
    QMutexLocker lock(&d->mutex);
    // A block that was never set reads as zeros of its full size, while a code without a block
    // gives an empty array.
    return d->recorderBlocks.value(code, QByteArray(recorderBlockBytes(code), '\0'));
}

void SimulatedMixer::sendRecorderBlock(quint32 code, const QByteArray& bytes)
{
    if (recorderBlockBytes(code) == 0)
        return;
    // Stores the block first and reads it back, so the message carries the cut or padded form. The
    // stored block changes at once, but the message waits in the queue, so a status request
    // handled in between already sees the new bytes.
    setRecorderBlock(code, bytes);
    const QByteArray block = recorderBlock(code);
    QVector<quint32> words { code };
    words += PackedText::packData(block.constData(), block.size());
    sendMessage(CARILLO_ID_SET_SYSTEM_STATE, words);
}

SimulatedMixer::FramePredicate SimulatedMixer::transportCommand(int command)
{
    return [command](const SimFrame& f) {
        // The command is word 1, behind the event code in word 0, so the frame needs two words
        // even when a negative command accepts them all.
        return f.direction == SimFrame::FromApp && !f.damaged && !f.isReply() && f.id == CARILLO_ID_TRIGGER_APP_EVENT
            && f.size() >= 2 && f.word(0) == CARILLO_AE_TRANSPORT && (command < 0 || f.word(1) == quint32(command));
    };
}

SimulatedMixer::FramePredicate SimulatedMixer::fromApp(int id, int subCode)
{
    return matcher(SimFrame::FromApp, false, id, subCode);
}

SimulatedMixer::FramePredicate SimulatedMixer::replyFromApp(int id, int subCode)
{
    return matcher(SimFrame::FromApp, true, id, subCode);
}

SimulatedMixer::FramePredicate SimulatedMixer::toApp(int id, int subCode)
{
    return matcher(SimFrame::ToApp, false, id, subCode);
}

SimulatedMixer::FramePredicate SimulatedMixer::replyToApp(int id, int subCode)
{
    return matcher(SimFrame::ToApp, true, id, subCode);
}
