// The song list rows of the recording page: what each row shows, and that a
// list announced again with the same songs updates rows in place instead of
// rebuilding the list.

#include "SongListModel.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The duration key is added when the text is not empty, so song("New", 0) tests an entry with no
// duration at all, not one with an empty string.
QJsonObject song(const QString& name, int channels = 2, const QString& duration = QString(), bool invalid = false)
{
    QJsonObject entry { { "name", name }, { "channels", channels }, { "invalid", invalid } };
    if (!duration.isEmpty())
        entry.insert("duration", duration);
    return entry;
}

// As the players write it: {"songs": [...]}, indented.
QString songsText(const QList<QJsonObject>& songs)
{
    QJsonArray list;
    for (const QJsonObject& s : songs)
        list.append(s);
    // toJson() without an argument indents its output. sameSongsUpdateRowsInPlace() depends on
    // that when it feeds the same songs back in compact form.
    return QString::fromUtf8(QJsonDocument(QJsonObject { { "songs", list } }).toJson());
}

// Finds the role number by searching roleNames() for its name. QHash::key() gives 0 for a name
// that is not there, which is Qt::DisplayRole, so a misspelt role reads the display text instead
// of failing at once.
QString role(const SongListModel& model, int row, const char* name)
{
    const QHash<int, QByteArray> roles = model.roleNames();
    return model.data(model.index(row), roles.key(name)).toString();
}

} // namespace

class tst_SongListModel : public QObject
{
    Q_OBJECT

private slots:
    void rowShowsNameChannelsAndDuration_data()
    {
        QTest::addColumn<QJsonObject>("entry");
        QTest::addColumn<QString>("channels");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<bool>("invalid");
        QTest::newRow("mono") << song("Voice", 1, "00:42") << "mono" << "00:42" << false;
        QTest::newRow("stereo") << song("Mix", 2, "03:10") << "stereo" << "03:10" << false;
        QTest::newRow("eight tracks") << song("Band", 8, "1:02:03") << "8 Ch" << "1:02:03" << false;
        QTest::newRow("no channels yet, no duration yet") << song("New", 0) << "" << "" << false;
        // This entry has no "channels" and no "invalid" key. It must read like 0 channels and a
        // valid song.
        QTest::newRow("channels missing") << QJsonObject { { "name", "Bare" } } << "" << "" << false;
        // An invalid song keeps its channel text but hides its duration, even though the entry
        // carries "02:00".
        QTest::newRow("invalid: no duration shown") << song("Odd", 33, "02:00", true) << "33 Ch" << "" << true;
    }
    void rowShowsNameChannelsAndDuration()
    {
        QFETCH(QJsonObject, entry);
        QFETCH(QString, channels);
        QFETCH(QString, duration);
        QFETCH(bool, invalid);
        SongListModel model;
        // The tester checks the model's structure as its signals arrive and reports a fault as a
        // test failure. It is declared after the model, so it is destroyed first.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setSongs(songsText({ entry }));
        QCOMPARE(model.count(), 1);
        QCOMPARE(role(model, 0, "name"), entry.value("name").toString());
        QCOMPARE(role(model, 0, "channelsText"), channels);
        QCOMPARE(role(model, 0, "duration"), duration);
        QCOMPARE(model.isInvalid(0), invalid);
        QCOMPARE(model.nameAt(0), entry.value("name").toString());
    }

    // A status block announces the list again: with the same songs only the
    // changed row is updated, and the songs count as unchanged.
    void sameSongsUpdateRowsInPlace()
    {
        SongListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setSongs(songsText({ song("Opening"), song("Encore") }));
        // The spies start after the first setSongs(), so the signals of the initial fill are not
        // counted.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy names(&model, &SongListModel::namesChanged);

        // The names and their order stay the same and row 1 gains a duration. That must give one
        // dataChanged and neither a reset nor namesChanged.
        model.setSongs(songsText({ song("Opening"), song("Encore", 2, "04:30") }));
        QCOMPARE(resets.count(), 0);
        QCOMPARE(names.count(), 0);
        QCOMPARE(changes.count(), 1);
        // Argument 0 of dataChanged is the top left index of the changed range.
        QCOMPARE(changes.first().at(0).toModelIndex().row(), 1);
        QCOMPARE(role(model, 1, "duration"), QStringLiteral("04:30"));

        // The same text in another layout changes nothing.
        model.setSongs(QString::fromUtf8(QJsonDocument::fromJson(model.songs().toUtf8()).toJson(QJsonDocument::Compact)));
        // The spy keeps adding up, so a count still at 1 means the second call emitted nothing.
        QCOMPARE(changes.count(), 1);
        QCOMPARE(resets.count(), 0);
    }

    void songsAddedAtTheEndAreInserted()
    {
        SongListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setSongs(songsText({ song("Opening") }));
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy names(&model, &SongListModel::namesChanged);
        model.setSongs(songsText({ song("Opening"), song("Take_1"), song("Take_2") }));
        QCOMPARE(resets.count(), 0);
        QCOMPARE(inserts.count(), 1);
        // Arguments 1 and 2 of rowsInserted are the first and last new row. Both takes arrive in
        // one insertion covering rows 1 to 2, and namesChanged comes once for the whole call.
        QCOMPARE(inserts.first().at(1).toInt(), 1);
        QCOMPARE(inserts.first().at(2).toInt(), 2);
        QCOMPARE(names.count(), 1);
        QCOMPARE(model.count(), 3);
    }

    void otherSongsRebuildTheList_data()
    {
        QTest::addColumn<QString>("next");
        QTest::newRow("removed") << songsText({ song("Encore") });
        // The first song and the row count stay the same here, yet one changed name is enough for
        // a rebuild.
        QTest::newRow("renamed") << songsText({ song("Opening"), song("Finale") });
        QTest::newRow("reordered") << songsText({ song("Encore"), song("Opening") });
        QTest::newRow("emptied") << songsText({});
        // Cut off JSON does not parse and must leave the model empty, not keep the old rows.
        QTest::newRow("not a list") << QStringLiteral("{\"songs\": ");
    }
    void otherSongsRebuildTheList()
    {
        QFETCH(QString, next);
        SongListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setSongs(songsText({ song("Opening"), song("Encore") }));
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy names(&model, &SongListModel::namesChanged);
        QSignalSpy counts(&model, &SongListModel::countChanged);
        model.setSongs(next);
        QCOMPARE(resets.count(), 1);
        QCOMPARE(names.count(), 1);
        // countChanged is expected once per rebuild, also for the renamed and reordered rows,
        // where the count stays at 2.
        QCOMPARE(counts.count(), 1);
        // The expected rows come from the same text. Text that does not parse gives a null
        // document and so an empty array, which lets the broken row share these checks.
        const QJsonArray expected = QJsonDocument::fromJson(next.toUtf8()).object().value("songs").toArray();
        QCOMPARE(model.count(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(model.nameAt(i), expected.at(i).toObject().value("name").toString());
        // The lists here hold two songs at most, so row 5 is past the end and -1 is before the
        // start. Both must give a default value.
        QCOMPARE(model.nameAt(5), QString());
        QVERIFY(!model.isInvalid(-1));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_SongListModel)
#include "tst_songlistmodel.moc"
