// The mixer state archive: storing the values and labels of the state dump,
// and the layout of "current_state.bin" for models 10, 11 and 12.

#include "CRC32.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "OrvDeviceInfo.h"
#include "StateArchive.h"

#include <QtEndian>
#include <QtTest>

#include <memory>

namespace {

using Model = TolvanEnums::CORVANE_model;

// Reads a little-endian word whatever the host's byte order. The offset counts bytes, not words,
// and is not checked: four bytes must remain from it on.
quint32 wordAt(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(bytes.constData()) + offset);
}

// Returns a device owned by the caller alone, or null if the factory makes none. Taking it off its
// parent matters: otherwise the parent could delete it first and leave the unique_ptr with a
// dangling pointer.
std::unique_ptr<OrvDevice> mixer(Model model)
{
    std::unique_ptr<OrvDevice> device(OrvDeviceFactory::singleton()->standardDeviceForModel(model, QStringLiteral("Archive")));
    if (device)
        device->setParent(nullptr);
    return device;
}

// A state dump message: [pid, header, words...].
QVector<quint32> run(quint32 pid, const QVector<quint32>& values)
{
    // The two leading words belong to the message, so the first value is word 2: pid 5 with values
    // 100 and 101 becomes 5, 0, 100, 101.
    return QVector<quint32> { pid, 0 } + values;
}

// Builds a label message: eight zero bytes in place of the pid and header words, then the texts,
// each closed by a zero. "Alpha" and "Beta" give 8 + 6 + 5 = 19 bytes, padded to 20.
QByteArray labelRun(const QList<QByteArray>& texts)
{
    QByteArray bytes(8, '\0');
    for (const QByteArray& t : texts)
        bytes += t + '\0';
    // The message length is passed on in words, so the bytes must fill whole words or the last
    // text would be cut.
    while (bytes.size() % 4)
        bytes += '\0';
    return bytes;
}

// Fills an input in which every value can be recognised by place: snapshot i holds 0x10000 + i and
// global i holds 0x20000 + i. A value written into the wrong area or shifted by one then shows at
// once. The device is borrowed and must outlive the input.
StateArchiveInput fullInput(Model model, OrvDevice* device)
{
    StateArchiveInput in;
    in.model = model;
    in.device = device;
    in.name = QStringLiteral("Front of House");
    // Models with a 16-byte block get a static IP block; the others get 260 bytes of a non-zero
    // filler, so that a missing copy cannot pass for zeros.
    in.networkBlock = stateArchiveNetworkBytes(model) == 16 ? staticIpBlock(true, 0xC0A80102u, 0xFFFFFF00u, 0xC0A80101u)
                                                            : QByteArray(260, '\x5A');
    // The parameter functions return the highest id, not a count, hence the + 1 here and the <= in
    // the label loop below.
    in.snapshots.resize(snapshotParametersForModel(model, 0) + 1);
    for (int i = 0; i < in.snapshots.size(); ++i)
        in.snapshots[i] = { 1, quint32(0x10000 + i) };
    in.globals.resize(globalParametersForModel(model, 0) + 1);
    for (int i = 0; i < in.globals.size(); ++i)
        in.globals[i] = { 1, quint32(0x20000 + i) };
    for (int i = 0; i <= snapshotLabelParametersForModel(model, 0); ++i)
        in.snapshotLabels << QStringLiteral("Label %1").arg(i);
    // One empty global label; layout() expects its area to be all zeros.
    in.globalLabels << QString();
    return in;
}

} // namespace

class TestStateArchive : public QObject
{
    Q_OBJECT

private slots:
    void wordCounts_data();
    void wordCounts();
    void layout_data();
    void layout();
    void unreportedValuesTakeDefaults();
    void longTextsAreCut();
    void otherVersionIsRefused();
    void storeValues_data();
    void storeValues();
    void storeLabels_data();
    void storeLabels();
};

// The counts cover the payload without the 16-byte head. For model 11 the whole file is 16 + 4 *
// 4568 = 18288 bytes.
void TestStateArchive::wordCounts_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<quint32>("words");
    QTest::newRow("9") << 9 << 4568u;
    QTest::newRow("10") << 10 << 6902u;
    QTest::newRow("11") << 11 << 4568u;
    QTest::newRow("12") << 12 << 6902u;
}

void TestStateArchive::wordCounts()
{
    QFETCH(int, model);
    QFETCH(quint32, words);
    QCOMPARE(stateArchiveWords(Model(model)), words);
}

void TestStateArchive::layout_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("networkBytes");
    QTest::newRow("model 11, static IP block") << 11 << 16;
    QTest::newRow("model 12, static IP block") << 12 << 16;
    // Model 10 has the same word count as model 12 despite its longer network block; the spare
    // words at the end take up the difference.
    QTest::newRow("model 10, Wi-Fi record") << 10 << 260;
}

// Walks the payload area by area, with "at" as the byte offset of the next one. The order is name,
// network block, snapshots, globals, info, snapshot labels, global label, spare words.
void TestStateArchive::layout()
{
    QFETCH(int, model);
    QFETCH(int, networkBytes);
    const Model m = Model(model);
    auto device = mixer(m);
    QVERIFY(device);
    const StateArchiveInput in = fullInput(m, device.get());
    const QByteArray file = buildStateArchive(in);
    const quint32 words = stateArchiveWords(m);
    // The head is four words: a fixed version word, a zero, the payload length in words and the
    // checksum.
    QCOMPARE(file.size(), int(16 + 4 * words));
    QCOMPARE(wordAt(file, 0), 0x00010000u);
    QCOMPARE(wordAt(file, 4), 0u);
    QCOMPARE(wordAt(file, 8), words);
    const QByteArray payload = file.mid(16);
    // The checksum covers the payload alone, so a change to the head does not alter it.
    QCOMPARE(wordAt(file, 12), quint32(CRC32_bytes(payload.constData(), quint32(payload.size()))));

    // The name slot is 64 bytes wide, so the network block starts at 64 whatever the name's
    // length.
    QCOMPARE(payload.left(15), QByteArray("Front of House\0", 15));
    QCOMPARE(payload.mid(64, networkBytes), in.networkBlock);
    if (networkBytes == 16) {
        // In a static IP block the first byte is the flag passed to staticIpBlock(), and the first
        // address follows four bytes in, at 68.
        QCOMPARE(uchar(payload.at(64)), uchar(1));
        QCOMPARE(wordAt(payload, 68), 0xC0A80102u);
    }
    int at = 64 + networkBytes;
    QCOMPARE(wordAt(payload, at), 0x10000u);  // the first snapshot value
    const int snapshots = in.snapshots.size();
    const int globals = in.globals.size();
    // Checking the last value as well as the first proves that the values lie one word apart with
    // no gap.
    QCOMPARE(wordAt(payload, at + 4 * (snapshots - 1)), quint32(0x10000 + snapshots - 1));
    at += 4 * snapshots;
    QCOMPARE(wordAt(payload, at), 0x20000u);
    at += 4 * globals;
    // The info parameters are not part of the input; their area is reserved and stays zero.
    const int info = infoParametersForModel(m, 0) + 1;
    QCOMPARE(payload.mid(at, 4 * info), QByteArray(4 * info, '\0'));
    at += 4 * info;
    QCOMPARE(payload.mid(at, 8), QByteArray("Label 0\0", 8));
    QCOMPARE(payload.mid(at + 64, 8), QByteArray("Label 1\0", 8));
    // After the labels, 256 + 244 = 500 bytes remain with a 16-byte network block, and 256 with
    // one of 260 bytes.
    at += 64 * in.snapshotLabels.size();
    // One zero global label area, then the spare words to the counted end.
    QCOMPARE(payload.size() - at, 256 + (260 - networkBytes));
    QCOMPARE(payload.mid(at), QByteArray(payload.size() - at, '\0'));
}

void TestStateArchive::unreportedValuesTakeDefaults()
{
    const Model m = TolvanEnums::CORVANE_MODEL_GARROW;
    auto device = mixer(m);
    StateArchiveInput in = fullInput(m, device.get());
    const int pid = 7;
    // The value 0x10007 stays in place and just the flag is cleared, so the test shows that the
    // flag decides, not the value.
    in.snapshots[pid].initialized = 0;
    const QByteArray payload = buildStateArchive(in).mid(16);
    // 80 is the 64-byte name plus the 16-byte network block; pid 7 therefore lies at 80 + 28 =
    // 108.
    QCOMPARE(wordAt(payload, 80 + 4 * pid), voidValueFromPid(device.get(), pid, ORV_TARGET_SNAPSHOT));
    // Both sides of the comparison above come from the same function, so it would accept any
    // default. This line rules out all ones.
    QVERIFY(wordAt(payload, 80 + 4 * pid) != 0xFFFFFFFFu);
    // Labels never reported are zeros.
    in.snapshotLabels.clear();
    const QByteArray bare = buildStateArchive(in).mid(16);
    // The labels follow the three value areas, one word per value; the final + 1 turns the highest
    // info id into a count.
    const int labels = 80 + 4 * (in.snapshots.size() + in.globals.size() + infoParametersForModel(m, 0) + 1);
    QCOMPARE(bare.mid(labels, 64), QByteArray(64, '\0'));
}

// A name or label too long for its slot keeps its first characters and the
// closing zero, cut between characters.
void TestStateArchive::longTextsAreCut()
{
    const Model m = TolvanEnums::CORVANE_MODEL_GARROW;
    auto device = mixer(m);
    StateArchiveInput in = fullInput(m, device.get());
    // The slot holds 63 bytes of text and a zero. The 62 letters leave one byte, but the next
    // character needs two in UTF-8, so it is dropped whole and two zeros remain.
    in.name = QString(62, QLatin1Char('a')) + QStringLiteral("\u00e9\u00e9");  // 66 bytes
    const QByteArray payload = buildStateArchive(in).mid(16);
    QCOMPARE(payload.left(64), QByteArray(62, 'a') + QByteArray(2, '\0'));
}

// Without row mapping between data-format versions nothing is written: an
// archive of unmapped values would overwrite the mixer with garbage.
void TestStateArchive::otherVersionIsRefused()
{
    const Model m = TolvanEnums::CORVANE_MODEL_GARROW;
    auto device = mixer(m);
    StateArchiveInput in = fullInput(m, device.get());
    // fullInput() leaves the version at its default, which the other tests rely on.
    in.version = 2;
    QVERIFY(buildStateArchive(in).isEmpty());
}

// "count" is what the message claims to hold, "words" its real length with the two leading words.
// In the last row 50 values are claimed but 4 words leave room for two, so ids 20 and 21 are
// stored.
void TestStateArchive::storeValues_data()
{
    QTest::addColumn<quint32>("pid");
    QTest::addColumn<bool>("increment");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("words");
    QTest::addColumn<QList<int>>("stored");
    // Eight values counting down from 5 reach 0 with the sixth; the last two must be dropped,
    // since an unsigned id would otherwise wrap round to a huge one.
    QTest::newRow("downwards past 0") << 5u << false << 8 << 10 << QList<int> { 5, 4, 3, 2, 1, 0 };
    QTest::newRow("upwards") << 10u << true << 3 << 5 << QList<int> { 10, 11, 12 };
    QTest::newRow("beyond the table") << 3230u << true << 4 << 6 << QList<int> { 3230, 3231 };
    QTest::newRow("count beyond the payload") << 20u << true << 50 << 4 << QList<int> { 20, 21 };
}

void TestStateArchive::storeValues()
{
    QFETCH(quint32, pid);
    QFETCH(bool, increment);
    QFETCH(int, count);
    QFETCH(int, words);
    QFETCH(QList<int>, stored);
    const Model m = TolvanEnums::CORVANE_MODEL_GARROW;
    QVector<current_state_initializer> snapshots(snapshotParametersForModel(m, 0) + 1);
    QVector<current_state_initializer> globals(globalParametersForModel(m, 0) + 1);
    QVector<quint32> values;
    for (int i = 0; i < count; ++i)
        values << quint32(100 + i);
    // Cut to the row's length, so that the stated count and the data really present can disagree.
    const QVector<quint32> payload = run(pid, values).mid(0, words);
    saveCurrentStatePID(pid, m, 0, ORV_TARGET_SNAPSHOT, globals.data(), snapshots.data(), increment, quint16(count),
                        payload.constData(), quint32(payload.size()));
    QList<int> got;
    for (int i = 0; i < snapshots.size(); ++i) {
        if (snapshots[i].initialized)
            got << i;
    }
    // The rows list ids in order of arrival, while the scan above finds them in ascending order.
    std::sort(stored.begin(), stored.end());
    QCOMPARE(got, stored);
    // The first value of the run, 100, belongs to the starting pid: the lowest id when counting
    // up, the highest when counting down.
    const int first = increment ? stored.first() : stored.last();
    QCOMPARE(snapshots[first].value, 100u);
    // A run aimed at the snapshots must leave the global table untouched, although both are passed
    // in.
    for (const current_state_initializer& g : globals)
        QVERIFY(!g.initialized);
}

void TestStateArchive::storeLabels_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<quint32>("pid");
    QTest::addColumn<QList<QByteArray>>("texts");
    QTest::addColumn<int>("wordsShort");
    QTest::addColumn<QStringList>("expected");  // the list after the run, from pid on
    // 64 characters and the closing zero make 65 bytes, one too many for a 64-byte label. The run
    // ends there, so "Four" is not stored either.
    QTest::newRow("third label too long") << 5 << 0u
                                          << QList<QByteArray> { "One", "Two", QByteArray(64, 'x'), "Four" } << 0
                                          << QStringList { "One", "Two", "", "" };
    // The run starts at 56, so "C" would fall on 58; the two labels before it are kept.
    QTest::newRow("id above the bound skipped") << 5 << 56u << QList<QByteArray> { "A", "B", "C" } << 0
                                                << QStringList { "A", "B" };
    // One word less leaves 16 of the 20 bytes: "Alpha" ends at byte 14, but "Beta" is cut before
    // its zero and must not be stored in part.
    QTest::newRow("text past the message end") << 5 << 0u << QList<QByteArray> { "Alpha", "Beta" } << 1
                                               << QStringList { "Alpha", "" };
    // Global labels have a larger slot: 255 bytes and the zero fill 256 exactly.
    QTest::newRow("global label up to 255 bytes") << 2 << 0u << QList<QByteArray> { QByteArray(255, 'g') } << 0
                                                  << QStringList { QString(255, QLatin1Char('g')) };
}

void TestStateArchive::storeLabels()
{
    QFETCH(int, target);
    QFETCH(quint32, pid);
    QFETCH(QList<QByteArray>, texts);
    QFETCH(int, wordsShort);
    QFETCH(QStringList, expected);
    const Model m = TolvanEnums::CORVANE_MODEL_GARROW;
    // The two targets have different highest ids, and the list passed in must reach up to the one
    // that applies.
    const int bound = target == 5 ? snapshotLabelParametersForModel(m, 0) : globalLabelParametersForModel(m, 0);
    QList<QString> labels;
    for (int i = 0; i <= bound; ++i)
        labels << QString();
    const QByteArray bytes = labelRun(texts);
    saveCurrentStatePID(pid, m, 0, Orv_target(target), &labels, true, quint16(texts.size()), bytes.constData(),
                        quint16(bytes.size() / 4 - wordsShort));
    // Compares from the starting pid on, so the expected lists need not repeat the blank labels
    // before it.
    QCOMPARE(labels.mid(int(pid), expected.size()), expected);
}

QTEST_GUILESS_MAIN(TestStateArchive)
#include "tst_state_archive.moc"
