/*
 * Writes snapshot files from an offline mixer, checks their bytes, and recalls them to see which
 * parameters move. Most tests follow one path: save a file, move parameters away from what it
 * holds, set a recall-safe flag, recall, then compare. The move has to come after the save,
 * because a parameter that already matches the file would prove nothing about the recall. The
 * channel tests share the helpers that disturb a channel and read it back, and the file tests take
 * fresh paths from one temporary folder.
 */
#include <QtTest>

#include "Channel.h"
#include "FileChecksum.h"
#include "MessageCapture.h"
#include "MixerNameParameter.h"
#include "OrvDeviceChannelModel.h"
#include "ShowTestKit.h"
#include "Snapshot.h"
#include "TestHome.h"

// Qt Test passes column values through the meta-type system, so the enum is registered here to
// serve as a data column and in QFETCH.
Q_DECLARE_METATYPE(OrvEnums::OrvChannel)

// Damages a snapshot file's bytes in place; false: the file goes instead.
using SnapshotDamage = bool (*)(QByteArray&);
// The function pointer needs the same registration, since the damage rows carry their edit as a
// column value.
Q_DECLARE_METATYPE(SnapshotDamage)

// Snapshot files and their recall onto an offline mixer object: layout,
// refused files, and the recall-safe flags with linked pairs and routing.
class tst_Snapshot : public QObject
{
    Q_OBJECT

private:
    TestHome m_home;
    // The folder and the files in it are deleted with the test object, after the last test
    // function has run.
    QTemporaryDir m_dir;
    // One test object serves all functions and data rows, so the counter keeps rising and no row
    // meets a file left by an earlier one.
    int m_count = 0;

    // The counter is raised before use, so the first path ends in Snapshot1.dat. Nothing is
    // created here; a caller that needs the file must write it.
    QString freshPath() { return m_dir.filePath(QStringLiteral("Snapshot%1.dat").arg(++m_count)); }

    // The channel's parameters that belong to the snapshot target. Flags of the show target, such
    // as the safe flags, are outside this list, so disturbing a channel leaves them alone.
    static QList<Parameter*> channelParameters(OrvDevice* mixer, OrvEnums::OrvChannel kind, int instance)
    {
        // The instance is zero-based here and in the channel model, while parameters count from 1:
        // instance 2 selects input 3.
        return mixer->parameterModel()->parametersFrom(ORV_TARGET_SNAPSHOT, { kind }, { instance + 1 });
    }

    // Moves every snapshot parameter of the channel (its link excepted) away
    // from its value; the values they took.
    static QVariantList disturb(OrvDevice* mixer, OrvEnums::OrvChannel kind, int instance)
    {
        Channel* channel = mixer->channelModel()->getChannel(kind, instance);
        QVariantList values;
        for (Parameter* p : channelParameters(mixer, kind, instance)) {
            // The link is skipped so that a test can set it by itself and keep control over which
            // sides are paired.
            if (p != channel->linkParameter())
                p->setLocalValue(otherValue(p), ParameterEnums::SPECIAL_SETTER::SETTER_USER);
            // The value is read back after the change, and the link's unchanged value is added
            // too. The list therefore lines up entry by entry with the one from valuesOf.
            values << p->getValue();
        }
        return values;
    }

    // Uses the same query as disturb, so the two lists can be compared directly.
    static QVariantList valuesOf(OrvDevice* mixer, OrvEnums::OrvChannel kind, int instance)
    {
        QVariantList values;
        for (Parameter* p : channelParameters(mixer, kind, instance))
            values << p->getValue();
        return values;
    }

private slots:
    void fileLayout_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("values");
        QTest::addColumn<int>("labels");
        // Expected size: 24 header bytes, 4 * 5258 = 21032 bytes of values and 64 * 76 = 4864
        // bytes of labels, 25920 in total.
        QTest::newRow("model 12") << int(TolvanEnums::CORVANE_MODEL_HOLLINS) << 5258 << 76;
        // The same sum for this model gives 24 + 12928 + 3712 = 16664 bytes.
        QTest::newRow("model 11") << int(TolvanEnums::CORVANE_MODEL_GARROW) << 3232 << 58;
    }
    void fileLayout()
    {
        QFETCH(int, model);
        QFETCH(int, values);
        QFETCH(int, labels);
        DevicePtr mixer = offlineMixer(TolvanEnums::CORVANE_model(model));
        // A label in the first string parameter gives the string block a known start to look for.
        reportLabel(mixer.get(), mixer->parameterModel()->snapshotStringParameterFromID(0), QStringLiteral("Kick drum"));
        const QString path = freshPath();
        quint32 crc = 0;
        QVERIFY(Snapshot::writeToFile(path, mixer.get(), &crc, false));
        const QByteArray bytes = fileBytes(path);
        // A value takes one 32-bit word and a label a fixed 64 bytes, so the size follows from the
        // two counts alone.
        QCOMPARE(bytes.size(), 24 + 4 * values + 64 * labels);
        // Word 0 is the format version, the one the upgrade test overwrites.
        QCOMPARE(wordOf(bytes, 0), 0x10000u);
        // The checksum covers what follows the 24-byte header. A changed header word leaves it
        // valid, so damage there has to be caught by the length checks.
        QCOMPARE(wordOf(bytes, 4), fileChecksum(bytes.constData() + 24, bytes.size() - 24));
        QCOMPARE(wordOf(bytes, 4), crc);
        // Offsets and lengths in the header count 32-bit words: the values start at word 6, which
        // is byte 24.
        QCOMPARE(wordOf(bytes, 8), 6u);
        QCOMPARE(wordOf(bytes, 12), quint32(values));
        // The string block follows the values without a gap. With 5258 values it starts at word
        // 5264, byte 21056.
        QCOMPARE(wordOf(bytes, 16), quint32(6 + values));
        // A 64-byte label is 16 words, so 76 labels give 1216 here.
        QCOMPARE(wordOf(bytes, 20), quint32(16 * labels));
        // Short labels are filled up with zero bytes to their 64-byte slot.
        QCOMPARE(bytes.mid(24 + 4 * values, 64), QByteArray("Kick drum").leftJustified(64, '\0'));
        // The checksum read back through the path must agree with the one handed out while
        // writing.
        QCOMPARE(Snapshot::crcOfSnapshotAtPath(path), crc);
    }

    void defaultSnapshotHoldsDefaultsAndCurrentLabels()
    {
        DevicePtr mixer = offlineMixer(TolvanEnums::CORVANE_MODEL_HOLLINS);
        Parameter* fader = mixer->parameterModel()->inputFader(0);
        // The fader is moved before saving, so a file that took the current value instead of the
        // default would fail the comparison below.
        fader->setLocalValue(otherValue(fader), ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        // Labels are treated differently from values: the current name goes into the default file.
        reportLabel(mixer.get(), mixer->parameterModel()->snapshotStringParameterFromID(3), QStringLiteral("Vox"));
        const QString path = freshPath();
        QVERIFY(Snapshot::saveDefaultSnapshotToPath(path, mixer.get()));
        QByteArray values;
        QByteArray strings;
        QVERIFY(Snapshot::readFromFile(path, mixer.get(), &values, &strings));
        // The value block is indexed by parameter id, with four bytes per entry.
        QCOMPARE(wordOf(values, 4 * fader->getPid()), fader->getBytes(true));
        // Label 3 starts at byte 3 * 64 = 192 of the string block. The comparison covers the three
        // letters and leaves out the padding.
        QCOMPARE(strings.mid(3 * 64, 3), QByteArray("Vox"));
    }

    void damagedFilesChangeNothing_data()
    {
        // Each damage changes the written bytes; false: the file is removed.
        QTest::addColumn<SnapshotDamage>("damage");
        QTest::addColumn<QString>("message");
        const QString crc = QStringLiteral("Snapshot::readFromFile Error: Failed CRC check.");
        const QString lengths = QStringLiteral("Snapshot::readFromFile Error: Incorrect Lengths.");
        // Byte 100 lies 76 bytes into the body, in value word 19. Flipping one bit keeps the
        // length right, so the checksum has to catch it.
        QTest::newRow("a body byte") << SnapshotDamage([](QByteArray& b) { b[100] = char(b.at(100) ^ 1); return true; })
                                     << crc;
        // Here the body is intact and the stored checksum is off by one, which must be refused
        // just the same.
        QTest::newRow("the stored checksum")
            << SnapshotDamage([](QByteArray& b) { putWord(b, 4, wordOf(b, 4) + 1); return true; }) << crc;
        // The shortened body no longer matches its checksum either, yet the length message is the
        // one expected.
        QTest::newRow("cut inside the strings") << SnapshotDamage([](QByteArray& b) { b.chop(10); return true; })
                                                << lengths;
        // Twenty bytes are less than the 24-byte header, so its last word is missing.
        QTest::newRow("cut inside the header") << SnapshotDamage([](QByteArray& b) { b.truncate(20); return true; })
                                               << lengths;
        // The count becomes 2^32 - 1 words. Multiplied by 4 in 32 bits it would wrap around, so
        // the bounds check has to hold for such counts. The checksum still matches, as it leaves
        // out the header.
        QTest::newRow("header promises 2^32 words")
            << SnapshotDamage([](QByteArray& b) { putWord(b, 12, 0xFFFFFFFFu); return true; }) << lengths;
        // Moves the start of the strings to word 0x7FFFFFFF, far past the end of the file, while
        // their length stays right.
        QTest::newRow("string block beyond the end")
            << SnapshotDamage([](QByteArray& b) { putWord(b, 16, 0x7FFFFFFFu); return true; }) << lengths;
        // The expected text stops before the path, which differs from row to row; the test looks
        // for it as a part of the message.
        QTest::newRow("missing file") << SnapshotDamage([](QByteArray&) { return false; })
                                      << QStringLiteral("Snapshot::readFromFile Error: Snapshot file does not exist at ");
    }
    void damagedFilesChangeNothing()
    {
        QFETCH(SnapshotDamage, damage);
        QFETCH(QString, message);
        DevicePtr mixer = offlineMixer(TolvanEnums::CORVANE_MODEL_HOLLINS);
        const QString path = freshPath();
        QVERIFY(Snapshot::saveDefaultSnapshotToPath(path, mixer.get()));
        QByteArray bytes = fileBytes(path);
        // The callback edits the copy in memory, so the file changes when the bytes are written
        // back. The missing-file row returns false and takes the other branch.
        if (damage(bytes))
            QVERIFY(writeBytes(path, bytes));
        else
            QVERIFY(QFile::remove(path));

        Parameter* fader = mixer->parameterModel()->inputFader(0);
        const QVariant moved = otherValue(fader);
        // The file holds defaults, so the fader must stand elsewhere for a wrongly applied recall
        // to show.
        fader->setLocalValue(moved, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        // The spy starts after the move above, which would otherwise be counted as a change.
        QSignalSpy changes(fader, &Parameter::valueChanged);
        // Has to be in place before the read, whose error message it collects.
        MessageCapture capture;
        QByteArray values;
        QByteArray strings;
        QVERIFY(!Snapshot::readFromFile(path, mixer.get(), &values, &strings));
        QVERIFY2(capture.contains(message), qPrintable(capture.messages().join('\n')));
        // Reading and recalling are separate entry points, and both must refuse the file. The
        // recall's result shows in the fader: same value and no change signal.
        Snapshot::recallSnapshotAtPath(path, mixer.get());
        QCOMPARE(fader->getValue(), moved);
        QCOMPARE(changes.count(), 0);
    }

    void recallAppliesTheFileWithTheRecallSetter()
    {
        DevicePtr mixer = offlineMixer(TolvanEnums::CORVANE_MODEL_HOLLINS);
        const QString path = freshPath();
        QVERIFY(Snapshot::saveDefaultSnapshotToPath(path, mixer.get()));
        Parameter* fader = mixer->parameterModel()->inputFader(4);
        fader->setLocalValue(otherValue(fader), ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        // Both spies are created after the user change, so they record the recall alone.
        QSignalSpy sent(fader, &Parameter::valueReadyToBeSent);
        QSignalSpy bySetter(fader, &Parameter::valueChangedByObject);
        Snapshot::recallSnapshotAtPath(path, mixer.get());
        QCOMPARE(fader->getValue(), fader->getDefaultValue());
        // A recalled value is not queued for sending, unlike what a user's change is for; the
        // recall must leave this signal silent.
        QCOMPARE(sent.count(), 0);
        QCOMPARE(bySetter.count(), 1);
        // The signal's first argument names the setter, which lets receivers tell a recall from a
        // user's change.
        QCOMPARE(bySetter.at(0).at(0).value<ParameterEnums::SPECIAL_SETTER>(),
                 ParameterEnums::SPECIAL_SETTER::SETTER_RECALL);
    }

    // Pairs a channel with the id of its safe flag. The ids run on from kind to kind: inputs take
    // 1 to 32, so tablet input 2 is 32 + 2 = 34, and aux 8 is 49 + 8 = 57. Row names count from 1,
    // the instance column from 0.
    void safeFlagKeepsTheChannel_data()
    {
        QTest::addColumn<OrvEnums::OrvChannel>("kind");
        QTest::addColumn<int>("instance");
        QTest::addColumn<int>("safePid");
        QTest::newRow("input 3") << OrvEnums::ORVCHANNEL_INPUT << 2 << 3;
        QTest::newRow("input 32") << OrvEnums::ORVCHANNEL_INPUT << 31 << 32;
        QTest::newRow("tablet input 2") << OrvEnums::ORVCHANNEL_IPADIN << 1 << 34;
        QTest::newRow("fx send 1") << OrvEnums::ORVCHANNEL_FXSEND << 0 << 35;
        QTest::newRow("fx return 4") << OrvEnums::ORVCHANNEL_FXRETURN << 3 << 42;
        // Shares the numbering of the effect returns: return 4 has id 42, so number 2 has id 40.
        QTest::newRow("fx 2 (the fx return's flag)") << OrvEnums::ORVCHANNEL_FX << 1 << 40;
        QTest::newRow("subgroup 6") << OrvEnums::ORVCHANNEL_SUBGROUP << 5 << 48;
        QTest::newRow("main out") << OrvEnums::ORVCHANNEL_MAINOUT << 0 << 49;
        QTest::newRow("aux 8") << OrvEnums::ORVCHANNEL_AUX << 7 << 57;
        QTest::newRow("vca 1") << OrvEnums::ORVCHANNEL_VCA << 0 << 58;
    }
    void safeFlagKeepsTheChannel()
    {
        QFETCH(OrvEnums::OrvChannel, kind);
        QFETCH(int, instance);
        QFETCH(int, safePid);
        DevicePtr mixer = offlineMixer(TolvanEnums::CORVANE_MODEL_HOLLINS);
        const QString path = freshPath();
        QVERIFY(Snapshot::saveDefaultSnapshotToPath(path, mixer.get()));

        Channel* channel = mixer->channelModel()->getChannel(kind, instance);
        Parameter* safe = channel->safeParameter();
        QVERIFY(safe);
        // The flag belongs to the show and not to the snapshot, so disturbing the channel's
        // snapshot parameters does not touch it.
        QCOMPARE(safe->getTarget(), int(ORV_TARGET_SHOW));
        QCOMPARE(safe->getPid(), safePid);
        // The flag is still off at this point; the values to be kept are recorded before it is
        // set.
        const QVariantList kept = disturb(mixer.get(), kind, instance);
        // With no snapshot parameters there is nothing to keep or bring back, so this row ends
        // after checking which flag the channel uses.
        if (kind == OrvEnums::ORVCHANNEL_FX) {
            // The effect rows of this family sit on the effect returns.
            QVERIFY(kept.isEmpty());
            return;
        }
        // An empty list would make the comparisons below pass without testing anything.
        QVERIFY(!kept.isEmpty());
        // A neighbour of another kind follows the file.
        Parameter* control = mixer->parameterModel()->inputFader(kind == OrvEnums::ORVCHANNEL_INPUT ? 0 : 7);
        // Input rows use input 1 as the control, which differs from the safed inputs 3 and 32; the
        // other rows use input 8. Its return to the default proves that the recall took place.
        control->setLocalValue(otherValue(control), ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        safe->setLocalValue(true, ParameterEnums::SPECIAL_SETTER::SETTER_USER);

        Snapshot::recallSnapshotAtPath(path, mixer.get());
        QCOMPARE(valuesOf(mixer.get(), kind, instance), kept);
        QCOMPARE(control->getValue(), control->getDefaultValue());

        // Without the flag the same file brings the channel back.
        safe->setLocalValue(false, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        Snapshot::recallSnapshotAtPath(path, mixer.get());
        // The file was saved with defaults, so the whole channel must now stand at them, undoing
        // the disturbance.
        for (Parameter* p : channelParameters(mixer.get(), kind, instance))
            QCOMPARE(p->getValue(), p->getDefaultValue());
    }

    void safeFlagKeepsTheChannelName()
    {
        DevicePtr mixer = offlineMixer(TolvanEnums::CORVANE_MODEL_HOLLINS);
        const QString path = freshPath();
        QVERIFY(Snapshot::saveDefaultSnapshotToPath(path, mixer.get()));
        QList<Parameter*> names = mixer->parameterModel()->parametersFrom(
            ORV_TARGET_SNAPSHOT, { OrvEnums::ORVCHANNEL_INPUT }, { 3 });
        QList<const Parameter*> labels;
        // Gathers the name parameters of inputs 1 to 4, so the safed input is checked next to
        // unprotected ones.
        for (const Parameter* p : mixer->parameterModel()->snapshotStringParameterList()) {
            if (p->getChannel() == OrvEnums::ORVCHANNEL_INPUT && p->getChannelInstance() <= 4)
                labels << p;
        }
        QVERIFY(labels.size() >= 2);
        for (const Parameter* label : labels)
            reportLabel(mixer.get(), label, QStringLiteral("Name %1").arg(label->getChannelInstance()));
        // The accessor counts from 0 and the label's channel instance from 1, so index 2 protects
        // the name of input 3.
        mixer->parameterModel()->inputSafe(2)->setLocalValue(true, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        Snapshot::recallSnapshotAtPath(path, mixer.get());
        for (const Parameter* label : labels) {
            // The names were reported after the file was saved, so the file holds empty ones. An
            // empty name shows that the recall reached that input.
            if (label->getChannelInstance() == 3)
                QCOMPARE(label->getValue().toString(), QStringLiteral("Name 3"));
            else
                QCOMPARE(label->getValue().toString(), QString());
        }
    }

    void linkedInTheSnapshotKeepsBothSides_data()
    {
        QTest::addColumn<int>("safedInstance");
        // Zero-based instances: 3 is input 4, the right side of the pair, and 2 is input 3, the
        // left side.
        QTest::newRow("right side safed") << 3;
        QTest::newRow("left side safed") << 2;
    }
    void linkedInTheSnapshotKeepsBothSides()
    {
        QFETCH(int, safedInstance);
        DevicePtr mixer = offlineMixer(TolvanEnums::CORVANE_MODEL_HOLLINS);
        OrvDeviceParameterModel* model = mixer->parameterModel();
        const QString path = freshPath();
        // Inputs 3 and 4 linked in the snapshot; the mix otherwise defaults.
        model->inputStlink(2)->setLocalValue(true, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        // The current state is written here, because a default file would not contain the link.
        QVERIFY(Snapshot::writeToFile(path, mixer.get(), nullptr, false));
        // The link is taken off again, so the pair exists in the file and not on the mixer when
        // the recall starts.
        model->inputStlink(2)->setLocalValue(false, ParameterEnums::SPECIAL_SETTER::SETTER_USER);

        const QVariantList left = disturb(mixer.get(), OrvEnums::ORVCHANNEL_INPUT, 2);
        const QVariantList right = disturb(mixer.get(), OrvEnums::ORVCHANNEL_INPUT, 3);
        // Input 5 is outside the pair and unprotected; it serves as the control.
        const QVariantList other = disturb(mixer.get(), OrvEnums::ORVCHANNEL_INPUT, 4);
        // One side is flagged, and the link found in the file has to extend the protection to its
        // partner.
        model->inputSafe(safedInstance)->setLocalValue(true, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        Snapshot::recallSnapshotAtPath(path, mixer.get());
        // The compared lists include the link parameter, so the link must stay off although the
        // file has it on.
        QCOMPARE(valuesOf(mixer.get(), OrvEnums::ORVCHANNEL_INPUT, 2), left);
        QCOMPARE(valuesOf(mixer.get(), OrvEnums::ORVCHANNEL_INPUT, 3), right);
        // One differing entry is enough to show that the recall went ahead for input 5.
        QVERIFY(valuesOf(mixer.get(), OrvEnums::ORVCHANNEL_INPUT, 4) != other);
    }

    void linkedNowButNotInTheSnapshot()
    {
        DevicePtr mixer = offlineMixer(TolvanEnums::CORVANE_MODEL_HOLLINS);
        OrvDeviceParameterModel* model = mixer->parameterModel();
        const QString path = freshPath();
        QVERIFY(Snapshot::saveDefaultSnapshotToPath(path, mixer.get())); // nothing linked
        // Auxes 1 and 2 linked now, only aux 2 safed: both sides keep their
        // values, the link included.
        model->auxStlink(0)->setLocalValue(true, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        const QVariantList left = disturb(mixer.get(), OrvEnums::ORVCHANNEL_AUX, 0);
        const QVariantList right = disturb(mixer.get(), OrvEnums::ORVCHANNEL_AUX, 1);
        // Index 1 is the right aux. The left one is kept through the current link, as the file
        // holds no link.
        model->auxSafe(1)->setLocalValue(true, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        Snapshot::recallSnapshotAtPath(path, mixer.get());
        QCOMPARE(valuesOf(mixer.get(), OrvEnums::ORVCHANNEL_AUX, 0), left);
        QCOMPARE(valuesOf(mixer.get(), OrvEnums::ORVCHANNEL_AUX, 1), right);
        // The file would switch the link off, so finding it on shows that it was protected along
        // with the two sides.
        QVERIFY(model->auxStlink(0)->getValue().toBool());
        // The sends the inputs direct at the pair follow the left aux.
        for (int input = 0; input < 32; ++input)
            QCOMPARE(model->inputAuxsendFader(input, 1)->getValue(), model->inputAuxsendFader(input, 0)->getValue());
    }

    // One row for each routing accessor under test, looked up by name. The indexes are zero-based:
    // 31 stands for input 32.
    void routingSafeKeepsEveryRoutingSource_data()
    {
        QTest::addColumn<QString>("accessor");
        QTest::addColumn<int>("index");
        QTest::newRow("input A source") << "inputRoutinga" << 0;
        QTest::newRow("input B source") << "inputRoutingb" << 31;
        QTest::newRow("tablet input A source") << "ipadinRoutinga" << 1;
        QTest::newRow("xlr output source") << "xlrRouting" << 9;
        QTest::newRow("headphone output source") << "headphoneRouting" << 1;
        QTest::newRow("usb output source") << "ipad_usbRouting" << 31;
    }
    void routingSafeKeepsEveryRoutingSource()
    {
        QFETCH(QString, accessor);
        QFETCH(int, index);
        DevicePtr mixer = offlineMixer(TolvanEnums::CORVANE_MODEL_HOLLINS);
        OrvDeviceParameterModel* model = mixer->parameterModel();
        const QString path = freshPath();
        QVERIFY(Snapshot::saveDefaultSnapshotToPath(path, mixer.get()));
        Parameter* routing = nullptr;
        // The accessor is called by its name, so it must be known to the meta-object system with
        // this signature. A renamed one fails here at run time instead of at compile time.
        QVERIFY(QMetaObject::invokeMethod(model, accessor.toLatin1().constData(), Q_RETURN_ARG(Parameter*, routing),
                                          Q_ARG(int, index)));
        QVERIFY(routing);
        // Confirms that the source is part of the snapshot; otherwise the recall would leave it
        // alone even without the flag.
        QCOMPARE(routing->getTarget(), int(ORV_TARGET_SNAPSHOT));
        routing->setLocalValue(otherValue(routing), ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        const QVariant kept = routing->getValue();
        Parameter* fader = model->inputFader(0);
        // The fader is not a routing source, so it must follow the file while the flag holds the
        // routing back.
        fader->setLocalValue(otherValue(fader), ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        Parameter* safe = model->routingSafe(0);
        // One flag with id 64 covers the sources of all rows, apart from the channels' own flags.
        QCOMPARE(safe->getPid(), 64);
        safe->setLocalValue(true, ParameterEnums::SPECIAL_SETTER::SETTER_USER);

        Snapshot::recallSnapshotAtPath(path, mixer.get());
        QCOMPARE(routing->getValue(), kept);
        QCOMPARE(fader->getValue(), fader->getDefaultValue());

        // The second recall shows that the flag held the source back, and not a file lacking its
        // value.
        safe->setLocalValue(false, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        Snapshot::recallSnapshotAtPath(path, mixer.get());
        QCOMPARE(routing->getValue(), routing->getDefaultValue());
    }

    void namesLongerThan63CharactersAreIgnored()
    {
        Snapshot snapshot;
        QSignalSpy spy(&snapshot, &Snapshot::nameChanged);
        // The overlong name comes first, on a fresh object: it must be dropped whole, not cut to
        // 63 characters, and without a signal.
        snapshot.setName(QString(64, QLatin1Char('n')));
        QVERIFY(snapshot.getName().isEmpty());
        QCOMPARE(spy.count(), 0);
        snapshot.setName(QString(63, QLatin1Char('n')));
        QCOMPARE(snapshot.getName().size(), 63);
        QCOMPARE(spy.count(), 1);
    }

    void imageIndexesFollowThePictures()
    {
        DevicePtr mixer = offlineMixer(TolvanEnums::CORVANE_MODEL_HOLLINS);
        OrvDeviceParameterModel* model = mixer->parameterModel();
        // A picture parameter holds the image index plus one: 3 stands for index 2 and 1003 for
        // index 1002.
        model->inputThumb(0)->setLocalValue(3, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        model->inputThumb(1)->setLocalValue(1003, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        // Zero means no picture and must not turn up as index -1.
        model->auxThumb(0)->setLocalValue(0, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        Snapshot snapshot;
        snapshot.setPath(freshPath());
        // Saving also fills in the image indexes and the checksum, which the next lines read from
        // the object.
        QVERIFY(snapshot.save(mixer.get()));
        QCOMPARE(snapshot.getImageIndexes(), QSet<int>({ 2, 1002 }));
        QCOMPARE(snapshot.getCrc(), Snapshot::crcOfSnapshotAtPath(snapshot.getPath()));
        // A new object starts without indexes, so what it reports must come from the file.
        Snapshot reread;
        reread.grabImageIndexes(snapshot.getPath(), mixer.get());
        QCOMPARE(reread.getImageIndexes(), QSet<int>({ 2, 1002 }));
    }

    // A refused write leaves what the file still holds: its checksum and
    // the pictures it names (which the show keeps for it).
    void writeFailureKeepsTheCrcAndThePictures()
    {
        DevicePtr mixer = offlineMixer(TolvanEnums::CORVANE_MODEL_HOLLINS);
        OrvDeviceParameterModel* model = mixer->parameterModel();
        model->inputThumb(0)->setLocalValue(3, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        Snapshot snapshot;
        snapshot.setPath(freshPath());
        QVERIFY(snapshot.save(mixer.get()));
        const quint32 crc = snapshot.getCrc();
        QCOMPARE(snapshot.getImageIndexes(), QSet<int>({ 2 }));
        // Value 5 would give index 4. If a save updated the set before a successful write, that
        // index would show up below.
        model->inputThumb(0)->setLocalValue(5, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        // The folder does not exist, so the file cannot be opened for writing.
        snapshot.setPath(m_dir.filePath(QStringLiteral("no/such/folder/Snapshot1.dat")));
        MessageCapture capture;
        QVERIFY(!snapshot.save(mixer.get()));
        QCOMPARE(snapshot.getCrc(), crc);
        QCOMPARE(snapshot.getImageIndexes(), QSet<int>({ 2 }));
        QVERIFY(capture.contains(QStringLiteral("Could not open file to write snapshot data file. Path:")));
    }

    void upgradeRefusesOtherVersions_data()
    {
        QTest::addColumn<quint32>("version");
        QTest::addColumn<bool>("upgrades");
        // The version is the first header word, outside the checksummed part, so changing it
        // leaves the file otherwise valid.
        QTest::newRow("current version is rewritten") << 0x10000u << true;
        QTest::newRow("an older version is refused") << 0u << false;
    }
    void upgradeRefusesOtherVersions()
    {
        QFETCH(quint32, version);
        QFETCH(bool, upgrades);
        DevicePtr mixer = offlineMixer(TolvanEnums::CORVANE_MODEL_HOLLINS);
        const QString path = freshPath();
        QVERIFY(Snapshot::saveDefaultSnapshotToPath(path, mixer.get()));
        QByteArray bytes = fileBytes(path);
        putWord(bytes, 0, version);
        QVERIFY(writeBytes(path, bytes));
        Snapshot snapshot;
        snapshot.setPath(path);
        MessageCapture capture;
        // A refused upgrade has to report false as well as leave the file alone.
        QCOMPARE(snapshot.upgrade(TolvanEnums::CORVANE_MODEL_HOLLINS), upgrades);
        QByteArray after = fileBytes(path);
        if (upgrades) {
            // In this row the word already has this value, so the rewritten file must match the
            // old one byte for byte.
            putWord(bytes, 0, 0x10000u);
            QCOMPARE(after, bytes);
            QCOMPARE(snapshot.getCrc(), wordOf(bytes, 4));
        } else {
            // The refused file keeps its bytes, the old version word included.
            QCOMPARE(after, bytes);
            QVERIFY(capture.contains(QStringLiteral("cannot be read")));
        }
    }
};

// Runs with a core application and no window system. The moc include after it is needed because a
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_Snapshot)
#include "tst_snapshot.moc"
