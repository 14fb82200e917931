// The mixer's word against a change of the user's it has not taken, in the
// window, under the renderer the environment names (the suite runs this
// program once with QT_QUICK_BACKEND=software and once with
// QT_QUICK_BACKEND=opengl), through the program's own start-up on a model-12
// mixer connected to the simulated mixer:
// - a change the mixer refuses for good (another controller holds the show)
//   is taken back: the control shows what the mixer holds, and the window
//   says why, once per refused request; so is one given up after its
//   resends, once the connection has started again;
// - a snapshot the mixer stores (or replaces) while the user's change of one
//   of its values waits (queued in the program, or on the wire and not
//   answered) holds the mixer's value in the library's copy too: the show
//   checksums agree, the mixer stays connected, nothing is called corrupt,
//   no second show comes, and the user's change then reaches the mixer and
//   stays in the window;
// - after a snapshot edit whose show checksums still differ for a reason the
//   program cannot see, the mixer's show read again takes the place of its
//   copy in the library: one show of that name, its files the mixer's, the
//   mixer connected, nothing said.

#include "DialogPress.h"
#include "StartupHarness.h"
#include "GuiDriver.h"
#include "SimulatedMixerSession.h"

#include "BinaryJson.h"
#include "GenericDialogController.h"
#include "OrvDeviceCompression.h"
#include "OrvDeviceFactory.h"
#include "OrvDeviceReadoutViewModel.h"
#include "OrvDeviceParameterModel.h"
#include "OrvDevicePresenter.h"
#include "Show.h"
#include "ShowDatabase.h"
#include "ShowDeviceLocator.h"
#include "Snapshot.h"
#include "Taper.h"
#include "TaperDistributor.h"
#include "TestTimeout.h"
#include "carillo_vocabulary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>

#include <memory>

namespace {

const QString askedRenderer = qEnvironmentVariable("QT_QUICK_BACKEND");

QString rendererName()
{
    return askedRenderer.isEmpty() ? QStringLiteral("default") : askedRenderer;
}

// The mixer's own copy of its show: each store it performs applied to a
// copy of the library's show with the values the mixer holds. Its checksum
// is what the mixer reports; its snapshot files are what the library's
// must equal.
struct MixerShow {
    QTemporaryDir folder;
    std::unique_ptr<Show> show;
    std::unique_ptr<OrvDevice> device;  // holds the mixer's values for a store
};

} // namespace

class TestMixerWord : public QObject, protected SimulatedMixerGuiTest
{
    Q_OBJECT

public:
    explicit TestMixerWord(StartupHarness* harness)
        : SimulatedMixerGuiTest(harness)
    {
    }

private:
    std::unique_ptr<MixerShow> twin;

    GenericDialogController* dialog() const { return GenericDialogController::singleton(); }

    // The twin made from the show the mixer object holds (the mixer's), and
    // the mixer's snapshot edits followed on it (a store with the values the
    // mixer holds), each stamped stampSkew seconds after the time the mixer
    // reports: a difference the program cannot see. After each edit the twin
    // is the show the mixer hands out ("Show.zip").
    bool followEditsOnTwin(quint32 stampSkew = 0)
    {
        Show* current = mixer->getCurrentShow();
        if (!current || current->getCrc() != simulator->showCrc())
            return false;
        twin = std::make_unique<MixerShow>();
        const QDir from(current->getPath());
        for (const QString& name : from.entryList(QDir::Files))
            QFile::copy(from.filePath(name), twin->folder.filePath(name));
        twin->show.reset(Show::loadShowFromPath(nullptr, twin->folder.path(), nullptr));
        twin->device.reset(OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_model(12),
                                                                                  QStringLiteral("Twin")));
        if (!twin->show || twin->show->getCrc() != current->getCrc())
            return false;
        SimulatedMixer* m = simulator.get();
        MixerShow* copy = twin.get();
        m->setShowEditHandler([m, copy, stampSkew](const SimulatedMixer::ShowEdit& edit) {
            const bool store = edit.kind == SimulatedMixer::ShowEdit::StoreSnapshot;
            if (!store && edit.kind != SimulatedMixer::ShowEdit::NameSnapshot
                && edit.kind != SimulatedMixer::ShowEdit::DeleteSnapshot)
                return edit.oldCrc;
            // What the mixer holds as it stores, read on its own thread.
            QVector<quint32> values;
            QStringList labels;
            for (int pid = 0; store && pid < m->parameterCount(ORV_TARGET_SNAPSHOT); ++pid)
                values << m->parameter(ORV_TARGET_SNAPSHOT, pid);
            for (int id = 0; store && id < m->stringCount(ORV_TARGET_SNAPSHOT); ++id)
                labels << m->string(ORV_TARGET_SNAPSHOT, id);
            quint32 crc = edit.oldCrc;
            QByteArray archive;
            QMetaObject::invokeMethod(
                qApp,
                [&] {
                    const quint32 at = edit.timestamp + stampSkew;
                    if (store) {
                        OrvDeviceParameterModel* model = copy->device->parameterModel();
                        const QList<Parameter*> list = model->snapshotParameterList();
                        for (int pid = 0; pid < list.size() && pid < values.size(); ++pid)
                            list.at(pid)->externalBytesReceived(false, list.at(pid)->getFormat(), values.at(pid),
                                                                ParameterEnums::SPECIAL_SETTER::SETTER_DEVICE);
                        // The labels as the mixer reports them.
                        const int labelCount = qMin(model->snapshotStringParameterList().size(), labels.size());
                        for (int id = 0; id < labelCount; ++id)
                            copy->device->update_string_parameter(false, ORV_TARGET_SNAPSHOT, id, labels.at(id));
                        OrvDevice* device = copy->device.get();
                        ShowDeviceLocator::install([device] { return device; }, [] { return QList<OrvDevice*>(); });
                        (void)copy->show->internalStoreSnapshotAtIndex(edit.snapshot, at);
                        MixerManager::singleton()->installShowDeviceLocator();
                    } else if (edit.kind == SimulatedMixer::ShowEdit::NameSnapshot) {
                        copy->show->internalSetSnapshotNameAtIndex(edit.snapshot, edit.name, at);
                    } else {
                        copy->show->internalDeleteSnapshotAtIndex(edit.snapshot, at);
                    }
                    crc = copy->show->getCrc();
                    archive = packed(*copy);
                },
                Qt::BlockingQueuedConnection);
            m->setFile(QStringLiteral("Show.zip"), archive);
            return crc;
        });
        return true;
    }

    // The files of the twin's show a pull brings: "Show.dat" and its
    // snapshots (the fixture's show has no pictures or notes).
    static QStringList archiveFiles(const MixerShow& copy)
    {
        QStringList names { QStringLiteral("Show.dat") };
        for (quint32 i = 1; i <= copy.show->storedSnapshotCount(); ++i)
            names << QStringLiteral("Snapshot%1.dat").arg(copy.show->snapshotRecord(int(i)).fileNumber);
        return names;
    }
    static QByteArray packed(const MixerShow& copy)
    {
        QStringList files;
        for (const QString& name : archiveFiles(copy))
            files << copy.folder.filePath(name);
        const QString path = copy.folder.filePath(QStringLiteral("packed.zip"));
        QString error;
        if (!OrvDeviceCompression::writeTransferArchive(files, path, OrvDeviceCompression::transferArchiveLevel, &error))
            return {};
        const QByteArray bytes = bytesOf(path);
        QFile::remove(path);
        return bytes;
    }

    QString snapshotPath(const Show* show, int index) const
    {
        return show->permanentPathForFileName(
            QStringLiteral("Snapshot%1.dat").arg(show->snapshotRecord(index).fileNumber));
    }
    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The value (or label) a snapshot file holds for p; empty when unreadable.
    QVariant storedValue(const QString& path, const Parameter* p) const
    {
        QByteArray values;
        QByteArray labels;
        if (!Snapshot::readFromFile(path, twin->device.get(), &values, &labels))
            return {};
        if (p->getFormat() == TOLVAN_FORMAT_STRING) {
            const int at = p->getPid() * Snapshot::labelSize;
            if (labels.size() < at + Snapshot::labelSize)
                return {};
            return QString::fromUtf8(labels.mid(at, Snapshot::labelSize).constData());
        }
        if (values.size() < 4 * (p->getPid() + 1))
            return {};
        return qFromLittleEndian<quint32>(values.constData() + 4 * p->getPid());
    }

    // The show folders the library's index names, in its order.
    static QStringList indexEntries()
    {
        QJsonObject index;
        if (!BinaryJson::toObject(bytesOf(ShowDatabase::singleton()->getPath() + QStringLiteral("/showdatabase")), &index))
            return {};
        QStringList names;
        for (const QJsonValue& name : index.value(QStringLiteral("showarray")).toArray())
            names << name.toString();
        return names;
    }

    // A snapshot edit of the mixer's is over: the program answered its
    // unlock, compared the checksums and freed its show lock.
    bool snapshotEditOver(int mark)
    {
        return simulator->waitForFrame(SimulatedMixer::replyFromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_UNLOCK_CHANGES),
                                       TestTimeout::bound(), mark)
                >= 0
            && QTest::qWaitFor([&] { return mixer->showLockLevel() == 0 && settled(); }, TestTimeout::bound());
    }

    // The drawn state of control: a fader's cap position, a button's
    // selection, a name as the strip shows it.
    QVariant drawn(const QString& control, QQuickItem* item) const
    {
        if (control == QLatin1String("mute"))
            return item->property("selected");
        if (control == QLatin1String("name"))
            return item->property("text");
        return item->y();
    }

private slots:
    void initTestCase()
    {
        SimulatedMixer::Config config;
        QVERIFY(startOnModel12(config));
        QVERIFY(GuiDriver::waitAtRest(strip(QStringLiteral("1"))));
    }

    // Another controller holds the show: the mixer refuses the user's change
    // for good (NACK 3), or asks for it again until the program gives up
    // (NACK 10, six times). The control shows what the mixer holds, a
    // refusal is said once for each refused request, and the next change
    // goes out and is taken.
    void aRefusedChangeIsTakenBack_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("code");
        QTest::newRow("fader") << "fader" << 3;
        QTest::newRow("mute") << "mute" << 3;
        QTest::newRow("name") << "name" << 3;
        QTest::newRow("send level") << "send level" << 3;
        QTest::newRow("mute, given up after its resends") << "mute" << 10;
    }
    void aRefusedChangeIsTakenBack()
    {
        QFETCH(QString, control);
        QFETCH(int, code);
        const bool name = control == QLatin1String("name");
        const bool send = control == QLatin1String("send level");
        const QString row = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'))
                                .remove(QLatin1Char(','));
        Channel* channel = input(name ? 2 : send ? 3 : control == QLatin1String("mute") ? 1 : 0);
        // A send level is the strip's fader with an aux's mix shown.
        if (send)
            mixer->presenter()->setMasterChannel(mixer->channelModel()->aux(0));
        const auto restoreMix = qScopeGuard([this] { mixer->presenter()->setMasterChannel(mixer->channelModel()->mainout()); });
        // A name is given only through the channel's gate; a value through its parameter.
        Parameter* value = name ? nullptr
            : send              ? channel->sendFaderParameterForMasterChannel(mixer->channelModel()->aux(0))
            : control == QLatin1String("mute") ? channel->muteParameter()
                                               : channel->faderParameter();
        const Parameter* p = name ? channel->nameParameter() : value;
        QVERIFY(p);
        QQuickItem* line = strip(channel->property("shortName").toString());
        QVERIFY(line);
        QVERIFY(GuiDriver::waitAtRest(line));

        // What the mixer holds, shown in the window.
        if (name) {
            simulator->consoleSetString(p->getTarget(), p->getPid(), QStringLiteral("Kick"));
            QTRY_COMPARE_WITH_TIMEOUT(p->getValue().toString(), QStringLiteral("Kick"), TestTimeout::bound());
        } else {
            const quint32 held = p->getFormat() == TOLVAN_FORMAT_BOOL ? 0u : SimulatedMixer::floatWord(0.0f);
            simulator->consoleSetParameter(p->getTarget(), p->getPid(), held);
            QTRY_COMPARE_WITH_TIMEOUT(p->getBytes(), held, TestTimeout::bound());
        }
        waitUntilWireDrained();
        QQuickItem* item = name ? gui.waitFor(QStringLiteral("stripName"), line)
            : control == QLatin1String("mute") ? gui.waitFor(QStringLiteral("muteButton"), line)
                                               : gui.waitFor(QStringLiteral("faderCap"), gui.waitFor(QStringLiteral("fader"), line));
        QVERIFY(item);
        QVERIFY(GuiDriver::waitAtRest(item));
        const QVariant shownBefore = drawn(control, item);
        const QVariant mixerValue = name ? QVariant(p->getValue().toString()) : QVariant(p->getBytes());

        SimulatedMixer::FailureRule refuse;
        refuse.mode = SimulatedMixer::Failure::Nack;
        refuse.messageId = name ? CARILLO_ID_SET_APP_STRING : CARILLO_ID_SET_APP_PARAMETER;
        refuse.subCode = p->getPid();
        refuse.code = quint32(code);
        refuse.count = code == 3 ? -1 : 1 + DeviceLink::maxResends;
        simulator->setFailure(refuse);
        // A failed row leaves the mixer taking changes again.
        const auto takesChanges = qScopeGuard([this] { simulator->clearFailure(); });
        QSignalSpy refusals(mixer, &OrvDevice::requestRefused);
        const int from = simulator->frameCount();
        const int connections = simulator->connectionCount();

        // The user's change, in the window.
        if (name) {
            window()->requestActivate();
            QVERIFY(QTest::qWaitForWindowActive(window()));
            QVERIFY(gui.click(gui.waitFor(QStringLiteral("nameBox"), line)));
            QQuickItem* popover = gui.waitFor(QStringLiteral("channelPopover"));
            QVERIFY(popover);
            QVERIFY(GuiDriver::waitShown(popover));
            QQuickItem* field = gui.waitFor(QStringLiteral("channelNameField"), popover);
            QVERIFY(field);
            gui.typeInto(field, QStringLiteral("Vox"));
            QTRY_COMPARE(field->hasActiveFocus(), false);
            popover->setProperty("shown", false);
            QVERIFY(GuiDriver::waitShown(popover, false));
        } else if (control == QLatin1String("mute")) {
            QVERIFY(gui.click(item));
        } else {
            QPoint at = gui.at(item, item->width() / 2, item->height() / 2);
            QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, at);
            for (int i = 0; i < 3; ++i) {
                at += QPoint(0, 30);
                QTest::mouseMove(window(), at);
                GuiDriver::waitFrame(window());
            }
            QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, at);
        }
        const auto refused = [id = refuse.messageId](const SimFrame& f) { return f.isDeviceNack() && f.id == id; };
        QVERIFY(simulator->waitForFrame(refused, TestTimeout::bound(), from) >= 0);

        if (code == 3) {
            // Every request of the change refused, and the window back at
            // the mixer's value, drawn so.
            waitUntilWireDrained();
            QTRY_COMPARE_WITH_TIMEOUT(name ? QVariant(p->getValue().toString()) : QVariant(p->getBytes()), mixerValue,
                                      TestTimeout::bound());
            QTRY_COMPARE_WITH_TIMEOUT(drawn(control, item), shownBefore, TestTimeout::bound());
            QCOMPARE(name ? QVariant(simulator->string(p->getTarget(), p->getPid()))
                          : QVariant(simulator->parameter(p->getTarget(), p->getPid())),
                     mixerValue);
            // Said once for each refused request of the user's change; the
            // snapshot's tracking refused with it says nothing.
            int nacks = 0;
            const QList<SimFrame> frames = simulator->frames();
            for (int i = from; i < frames.size(); ++i) {
                if (!refused(frames.at(i)))
                    continue;
                for (int j = i - 1; j >= from; --j) {
                    const SimFrame& f = frames.at(j);
                    if (f.direction == SimFrame::FromApp && !f.isReply() && f.id == frames.at(i).id
                        && f.sequence == frames.at(i).sequence) {
                        nacks += carries(f, p) ? 1 : 0;
                        break;
                    }
                }
            }
            QVERIFY(nacks > 0);
            QTRY_COMPARE_WITH_TIMEOUT(refusals.count(), nacks, TestTimeout::bound());
            if (control != QLatin1String("fader") && !send)
                QCOMPARE(nacks, 1);
            // Each names the change, the channel's, and the mixer.
            const QString named = QStringLiteral("input %1 ").arg(p->getChannelInstance());
            const QString why = QStringLiteral(": another controller holds the show.");
            for (const QList<QVariant>& refusal : qAsConst(refusals)) {
                const QString said = refusal.at(1).toString();
                QVERIFY2(said.startsWith(QStringLiteral("The Hollins \"Simulated\" did not take the change"))
                             && said.contains(named) && said.endsWith(why),
                         qPrintable(said));
            }
            QQuickItem* notice = gui.find(QStringLiteral("notice"), nullptr, false);
            QVERIFY(notice);
            QTRY_VERIFY_WITH_TIMEOUT(notice->isVisible(), TestTimeout::bound());
            QCOMPARE(gui.textOf(QStringLiteral("noticeText")), refusals.last().at(1).toString());
            QCOMPARE(simulator->connectionCount(), connections);
            // The navigation bar's readout names the channel as the mixer
            // does.
            if (name)
                QTRY_COMPARE(mixer->readoutViewModel()->getChannelNames().value(1), QStringLiteral("Kick"));
        } else {
            // Given up: the connection starts again and reads the mixer
            // afresh, saying so.
            QTRY_VERIFY_WITH_TIMEOUT(dialog()->isShown(), TestTimeout::bound());
            QVERIFY(dialog()->getMessageText().contains(QStringLiteral("did not accept a request after 6 attempts")));
            gui.screenshot(QStringLiteral("mixerword-%1-%2-said").arg(rendererName(), row));
            QVERIFY(pressWhenReadable(dialog(), dialog()->getEscapeButton()));
            QTRY_VERIFY_WITH_TIMEOUT(simulator->connectionCount() > connections, TestTimeout::bound());
            QVERIFY(QTest::qWaitFor([this] { return mixer->isOnline() && mixer->isSynchronised() && settled(); },
                                    TestTimeout::bound()));
            QTRY_COMPARE_WITH_TIMEOUT(QVariant(p->getBytes()), mixerValue, TestTimeout::bound());
            QCOMPARE(QVariant(simulator->parameter(p->getTarget(), p->getPid())), mixerValue);
            QTRY_COMPARE_WITH_TIMEOUT(drawn(control, item), shownBefore, TestTimeout::bound());
            QCOMPARE(refusals.count(), 0);
        }
        gui.screenshot(QStringLiteral("mixerword-%1-%2-taken-back").arg(rendererName(), row));
        QVERIFY(!mixer->hasPendingReports());

        // The mixer takes changes again: the next one goes out and stays.
        simulator->clearFailure();
        if (name)
            QVERIFY(channel->giveName(QStringLiteral("Bass")));
        else
            value->setValueFromQml(value->getFormat() == TOLVAN_FORMAT_BOOL ? QVariant(true) : QVariant(-12.0f));
        if (name)
            QTRY_COMPARE_WITH_TIMEOUT(simulator->string(p->getTarget(), p->getPid()), QStringLiteral("Bass"),
                                      TestTimeout::bound());
        else
            waitUntilMixerHolds(p);
        waitUntilWireDrained();
        QTRY_VERIFY_WITH_TIMEOUT(drawn(control, item) != shownBefore, TestTimeout::bound());
    }

    // The mixer stores a snapshot (a new one, or the first replaced) while
    // the user's change of a fader waits for the mixer: queued in the
    // program behind a request the mixer answers late, or itself on the
    // wire and answered late. The mixer stored the value it held; so does
    // the library's copy.
    void aStoreWhileAChangeWaitsHoldsTheMixersValue_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::addColumn<bool>("onTheWire");
        QTest::newRow("store, the change queued") << false << false;
        QTest::newRow("store, the change on the wire") << false << true;
        QTest::newRow("replace, the change queued") << true << false;
        QTest::newRow("replace, the change on the wire") << true << true;
    }
    void aStoreWhileAChangeWaitsHoldsTheMixersValue()
    {
        QFETCH(bool, replace);
        QFETCH(bool, onTheWire);
        const QString row = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'))
                                .remove(QLatin1Char(','));
        QVERIFY(followEditsOnTwin());
        Show* show = mixer->getCurrentShow();
        QVERIFY(show);
        // A snapshot to replace, stored with nothing waiting.
        if (replace && show->storedSnapshotCount() == 0) {
            const int mark = simulator->frameCount();
            simulator->consoleStoreSnapshot(1);
            QVERIFY(snapshotEditOver(mark));
            QTRY_COMPARE_WITH_TIMEOUT(show->getCrc(), simulator->showCrc(), TestTimeout::bound());
        }
        const int index = replace ? 1 : int(show->storedSnapshotCount()) + 1;
        const int shows = ShowDatabase::singleton()->getShowCount();

        Channel* channel = input(4);
        Parameter* fader = channel->faderParameter();
        // Held back by a name's SET, which goes first and is answered late.
        Channel* holderChannel = input(5);
        const Parameter* holder = holderChannel->nameParameter();
        QVERIFY(holder);
        simulator->consoleSetParameter(fader->getTarget(), fader->getPid(), SimulatedMixer::floatWord(0.0f));
        QTRY_COMPARE_WITH_TIMEOUT(fader->getValue().toFloat(), 0.0f, TestTimeout::bound());
        waitUntilWireDrained();
        const quint32 mixerHeld = fader->getBytes();

        SimulatedMixer::FailureRule late;
        late.mode = SimulatedMixer::Failure::LateReply;
        late.messageId = onTheWire ? CARILLO_ID_SET_APP_PARAMETER : CARILLO_ID_SET_APP_STRING;
        late.subCode = onTheWire ? fader->getPid() : holder->getPid();
        late.delayMs = 1500;
        simulator->setFailure(late);
        const auto answersAtOnce = qScopeGuard([this] {
            simulator->clearFailure();
            simulator->setShowEditHandler({});
        });
        const int from = simulator->frameCount();
        const int connections = simulator->connectionCount();
        if (!onTheWire)
            QVERIFY(holderChannel->giveName(holder->getValue().toString() == QLatin1String("Held") ? QStringLiteral("Held 2")
                                                                                                  : QStringLiteral("Held")));
        const QString holderUsers = holder->getValue().toString();
        fader->setValueFromQml(-30.0f);
        const quint32 users = fader->getBytes();
        // The late request is at the mixer; the user's change is it, or
        // waits behind it.
        QVERIFY(simulator->waitForFrame(SimulatedMixer::fromApp(quint8(late.messageId), late.subCode),
                                        TestTimeout::bound(), from) >= 0);
        const int mark = simulator->frameCount();
        simulator->consoleStoreSnapshot(index);
        QVERIFY(snapshotEditOver(mark));
        // The mixer stored its own value; the user's reaches it after.
        QTRY_COMPARE_WITH_TIMEOUT(simulator->parameter(fader->getTarget(), fader->getPid()), users, TestTimeout::bound());
        simulator->clearFailure();
        waitUntilWireDrained();

        // The library's copy is the mixer's: the snapshot holds the mixer's
        // value and the checksums agree.
        QCOMPARE(mixer->getCurrentShow(), show);
        QTRY_COMPARE_WITH_TIMEOUT(show->getCrc(), simulator->showCrc(), TestTimeout::bound());
        QCOMPARE(show->getCrc(), twin->show->getCrc());
        QCOMPARE(storedValue(snapshotPath(show, index), fader), QVariant(mixerHeld));
        QCOMPARE(bytesOf(snapshotPath(show, index)), bytesOf(snapshotPath(twin->show.get(), index)));
        // Still connected, nothing called corrupt, no second show.
        QVERIFY(mixer->isOnline());
        QCOMPARE(simulator->connectionCount(), connections);
        QVERIFY(simulator->framesMatching(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_DISCONNECT), from)
                    .isEmpty());
        QVERIFY(!dialog()->isShown());
        QCOMPARE(ShowDatabase::singleton()->getShowCount(), shows);
        // The user's changes stay in the window (the fader drawn so) and on
        // the mixer.
        QCOMPARE(fader->getBytes(), users);
        QCOMPARE(holder->getValue().toString(), holderUsers);
        QCOMPARE(simulator->string(holder->getTarget(), holder->getPid()), holderUsers);
        QQuickItem* faderItem = gui.waitFor(QStringLiteral("fader"), strip(QStringLiteral("5")));
        QVERIFY(faderItem);
        QQuickItem* cap = gui.waitFor(QStringLiteral("faderCap"), faderItem);
        QVERIFY(cap);
        const qreal travel = faderItem->property("travel").toDouble();
        const qreal expected = (1 - TaperDistributor::singleton()->channelStripFaderTaper()->percentFromValue(-30.0f)) * travel;
        QTRY_VERIFY(qAbs(cap->y() - expected) < 0.5);
        gui.screenshot(QStringLiteral("mixerword-%1-%2").arg(rendererName(), row));
        simulator->setShowEditHandler({});
    }

    // After a snapshot edit of the mixer's (a store, a store over a
    // snapshot, a rename, a delete) the show checksums still differ for a
    // reason the program cannot see (the mixer stamps its show a second
    // later than it says): the mixer's show is read again and takes the
    // place of its copy in the library - the same show, listed once in the
    // same place, its files the mixer's, the old folder gone - the mixer
    // stays connected and nothing is said. The next edit then agrees.
    void aShowReadAgainTakesItsOwnPlace_data()
    {
        QTest::addColumn<int>("edit");
        QTest::addColumn<bool>("existing");  // the edit is of snapshot 1
        QTest::newRow("store") << int(SimulatedMixer::ShowEdit::StoreSnapshot) << false;
        QTest::newRow("replace") << int(SimulatedMixer::ShowEdit::StoreSnapshot) << true;
        QTest::newRow("rename") << int(SimulatedMixer::ShowEdit::NameSnapshot) << true;
        QTest::newRow("delete") << int(SimulatedMixer::ShowEdit::DeleteSnapshot) << true;
    }
    void aShowReadAgainTakesItsOwnPlace()
    {
        QFETCH(int, edit);
        QFETCH(bool, existing);
        ShowDatabase* library = ShowDatabase::singleton();
        Show* show = mixer->getCurrentShow();
        QVERIFY(show);
        const auto plain = qScopeGuard([this] { simulator->setShowEditHandler({}); });
        if (existing && show->storedSnapshotCount() == 0) {
            QVERIFY(followEditsOnTwin());
            const int mark = simulator->frameCount();
            simulator->consoleStoreSnapshot(1);
            QVERIFY(snapshotEditOver(mark));
            QTRY_COMPARE_WITH_TIMEOUT(show->getCrc(), simulator->showCrc(), TestTimeout::bound());
        }
        QVERIFY(followEditsOnTwin(1));
        const int index = existing ? 1 : int(show->storedSnapshotCount()) + 1;
        const QString name = show->getName();
        const QString oldFolder = show->getPath();
        const int shows = library->getShowCount();
        const int place = library->indexOf(show);
        const int from = simulator->frameCount();
        const int connections = simulator->connectionCount();
        if (edit == SimulatedMixer::ShowEdit::StoreSnapshot)
            simulator->consoleStoreSnapshot(index);
        else if (edit == SimulatedMixer::ShowEdit::NameSnapshot)
            simulator->consoleNameSnapshot(index, QStringLiteral("Read again"));
        else
            simulator->consoleDeleteSnapshot(index);

        // Read again, and taken in.
        QVERIFY(simulator->waitForFrame(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_SHOW_READY),
                                        TestTimeout::bound(), from)
                >= 0);
        QVERIFY(QTest::qWaitFor(
            [this] {
                return mixer->getCurrentShow() && mixer->getCurrentShow()->getCrc() == simulator->showCrc()
                    && !mixer->isAllShowOperationsLocked() && mixer->showLockLevel() == 0 && settled();
            },
            TestTimeout::bound()));
        QCOMPARE(mixer->getCurrentShow(), show);
        QCOMPARE(library->getShowCount(), shows);
        QCOMPARE(library->indexOf(show), place);
        int named = 0;
        for (int i = 0; i < library->getShowCount(); ++i)
            named += library->showAtIndex(i)->getName() == name;
        QCOMPARE(named, 1);
        // Its files are the mixer's, and the index names them in its place.
        QDir folder(show->getPath());
        QStringList files = folder.entryList(QDir::Files);
        files.removeAll(QStringLiteral("Show.meta"));
        QStringList expected = archiveFiles(*twin);
        files.sort();
        expected.sort();
        QCOMPARE(files, expected);
        for (const QString& file : qAsConst(expected))
            QVERIFY2(bytesOf(folder.filePath(file)) == bytesOf(twin->folder.filePath(file)), qPrintable(file));
        QCOMPARE(show->storedSnapshotCount(), twin->show->storedSnapshotCount());
        if (edit == SimulatedMixer::ShowEdit::NameSnapshot)
            QCOMPARE(show->snapshotAtIndex(index)->getName(), QStringLiteral("Read again"));
        QCOMPARE(indexEntries().value(place), folder.dirName());
        if (show->getPath() != oldFolder) {
            QVERIFY(!QFileInfo::exists(oldFolder));
            QVERIFY(!indexEntries().contains(QFileInfo(oldFolder).fileName()));
        }
        // Connected all along, nothing said.
        QVERIFY(mixer->isOnline());
        QCOMPARE(simulator->connectionCount(), connections);
        QVERIFY(simulator->framesMatching(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_SYSTEM_EVENT, CARILLO_SE_DISCONNECT), from)
                    .isEmpty());
        QVERIFY2(!dialog()->isShown(), qPrintable(dialog()->getMessageText()));
        gui.screenshot(QStringLiteral("mixerword-%1-read-again-%2").arg(rendererName(), QString::fromLatin1(QTest::currentDataTag())));

        // The next edit is of the show read: the checksums agree.
        QVERIFY(followEditsOnTwin());
        const int next = simulator->frameCount();
        simulator->consoleStoreSnapshot(int(show->storedSnapshotCount()) + 1);
        QVERIFY(snapshotEditOver(next));
        QTRY_COMPARE_WITH_TIMEOUT(show->getCrc(), simulator->showCrc(), TestTimeout::bound());
        QVERIFY(simulator->framesMatching(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_SHOW_READY), next)
                    .isEmpty());
        QCOMPARE(library->getShowCount(), shows);
        QVERIFY(!dialog()->isShown());
    }

    void cleanupTestCase()
    {
        QVERIFY(releaseAndWaitClosed());
    }
};

STARTUP_TEST_MAIN(TestMixerWord)
#include "gui_mixerword.moc"
