/*
 * Checks that list models keep their rows in step with a changing list of QObjects by small steps
 * instead of resets. A minimal model of letter objects drives the base ObjectListModel through a
 * table of before and after lists; the other tests go through the real show, snapshot and preset
 * lists. Each test attaches a QAbstractItemModelTester, which fails the test on an inconsistent
 * signal sequence, while signal spies count what was emitted. The letter objects belong to the
 * test class and outlive a single test, so their identity and names carry over to the next one.
 */
#include <QAbstractItemModelTester>
#include <QtTest>

#include "Channel.h"
#include "ObjectListModel.h"
#include "OrvDeviceChannelModel.h"
#include "Preset.h"
#include "PresetDatabase.h"
#include "PresetListModel.h"
#include "Show.h"
#include "ShowDatabase.h"
#include "ShowDeviceLocator.h"
#include "ShowListModel.h"
#include "ShowTestKit.h"
#include "Snapshot.h"
#include "SnapshotListModel.h"
#include "TestHome.h"

#include <memory>

namespace {

// Rows of single-letter objects, to drive the row keeping alone.
class LetterModel : public ObjectListModel
{
public:
    explicit LetterModel(QObject* parent = nullptr)
        : ObjectListModel(parent)
    {
    }
    // A row without an object, or a role other than DisplayRole, gives an invalid QVariant.
    QVariant data(const QModelIndex& index, int role) const override
    {
        const QObject* object = objectAt(index.row());
        return object && role == Qt::DisplayRole ? object->objectName() : QVariant();
    }
    // Lets the tests hand over a whole new list; the base class works out the row changes.
    void show(const QList<QObject*>& objects) { setObjects(objects); }
    QString letters() const
    {
        QString out;
        for (int i = 0; i < count(); ++i)
            out += objectAt(i)->objectName();
        return out;
    }

protected:
    // Without this connection a rename would emit no dataChanged, which
    // destroyedObjectLeavesItsRow() counts.
    void watch(QObject* object) override { connect(object, &QObject::objectNameChanged, this, &LetterModel::rowChanged); }
};

// Reads the names through the role UserRole + 2, which the show, snapshot and preset models share;
// UserRole + 1 gives the object itself.
QStringList rowNames(const QAbstractItemModel* model)
{
    QStringList names;
    for (int i = 0; i < model->rowCount(); ++i)
        names << model->index(i, 0).data(Qt::UserRole + 2).toString();
    return names;
}

} // namespace

// The list models of the show and preset views: rows kept in step with
// their library list by moves, inserts and removals (never a reset, so the
// delegates of rows that stay keep their state), rows of destroyed objects
// gone at once, and renames shown in place.
class tst_ListModels : public QObject
{
    Q_OBJECT

private:
    TestHome m_home;
    // Owns the letter objects. Asking twice for a letter gives the same pointer, so a model can
    // recognise a row that stays between two lists.
    std::map<QChar, std::unique_ptr<QObject>> m_letters;

    // Turns a text into a list of objects, one entry per character: "aba" gives three entries, of
    // which the first and last are the same pointer.
    QList<QObject*> objects(const QString& letters)
    {
        QList<QObject*> out;
        for (const QChar c : letters) {
            // operator[] adds an empty slot for a new letter, and a slot emptied by reset() looks
            // the same, so a destroyed letter is made afresh when next asked for.
            std::unique_ptr<QObject>& slot = m_letters[c];
            if (!slot) {
                slot.reset(new QObject);
                slot->setObjectName(QString(c));
            }
            out << slot.get();
        }
        return out;
    }

private slots:
    void rowsFollowTheList_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // The exact number of rowsMoved signals the update may emit, so a correct result reached
        // by needless moves fails too.
        QTest::addColumn<int>("moves");
        QTest::newRow("from empty") << "" << "abc" << 0;
        QTest::newRow("to empty") << "abc" << "" << 0;
        QTest::newRow("append") << "ab" << "abc" << 0;
        QTest::newRow("insert in the middle") << "abc" << "axbyc" << 0;
        QTest::newRow("remove in the middle") << "abcde" << "ace" << 0;
        QTest::newRow("swap") << "ab" << "ba" << 1;
        QTest::newRow("last to first") << "abcd" << "dabc" << 1;
        // Three moves are enough for four rows: abcd, dabc, dcab, dcba; "a" ends up last by
        // itself.
        QTest::newRow("reverse") << "abcd" << "dcba" << 3;
        // Without a, c and e the rows are b, d, f. Moving f to the front is the one move; x and y
        // are inserted.
        QTest::newRow("all at once") << "abcdef" << "fxbdy" << 1;
        // The second "b" and the null are dropped, which leaves "ba": one move and an unchanged
        // count.
        QTest::newRow("repeats and nulls left out") << "ab" << "ba?b" << 1;
    }
    void rowsFollowTheList()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, moves);
        LetterModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The first list goes in before the spies exist, so the counts below cover the second
        // update alone.
        model.show(objects(before));
        QCOMPARE(model.letters(), before);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy counts(&model, &ObjectListModel::countChanged);
        // "?" stands for a null entry.
        QList<QObject*> wanted;
        QString expected;
        for (const QChar c : after) {
            // Shared letters come back as the pointers already in the model, so they must be kept
            // or moved, not removed and inserted again.
            wanted << (c == '?' ? nullptr : objects(QString(c)).first());
            // The first occurrence decides the place of a repeated letter.
            if (c != '?' && !expected.contains(c))
                expected += c;
        }
        model.show(wanted);
        QCOMPARE(model.letters(), expected);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(moved.count(), moves);
        // One countChanged for the whole update, however many inserts and removals it takes: "abc"
        // to "axbyc" emits one, and a swap emits none.
        QCOMPARE(counts.count(), before.size() == expected.size() ? 0 : 1);
    }

    void destroyedObjectLeavesItsRow()
    {
        LetterModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.show(objects("abc"));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // The new name stays on the shared object, so from here on the letter "c" yields an object
        // named "C".
        objects("c").first()->setObjectName("C");
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toModelIndex().row(), 2);
        // Destroys the object while the model still lists it. No event loop runs before the next
        // check, so the row must go during destruction.
        m_letters['b'].reset();
        QCOMPARE(model.letters(), QStringLiteral("aC"));
        QCOMPARE(model.count(), 2);
        // A later list without it changes nothing more.
        model.show(objects("a") + QList<QObject*> { objects("c") });
        QCOMPARE(model.letters(), QStringLiteral("aC"));
    }

    void showListFollowsTheLibrary()
    {
        auto mixer = offlineMixer(TolvanEnums::CORVANE_MODEL_HOLLINS);
        ShowDatabase* library = ShowDatabase::singleton();
        QAbstractItemModel* model = library->showListModel();
        QVERIFY(qobject_cast<ShowListModel*>(model));
        QCOMPARE(library->showListModel(), model);
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        const int start = model->rowCount();
        // The library is a singleton and may already hold shows, so later rows and counts are
        // taken relative to this one.
        QCOMPARE(start, library->getShowCount());

        Show* first = library->createNewShowFromDevice(mixer.get(), true);
        first->setName("First");
        Show* second = library->createNewShowFromDevice(mixer.get(), true);
        second->setName("Second");
        // The copy is added at the end, not next to its source, and gets the name "First Copy".
        library->duplicateShow(first);
        QCOMPARE(model->rowCount(), start + 3);
        QCOMPARE(rowNames(model).mid(start), (QStringList { "First", "Second", "First Copy" }));
        QCOMPARE(model->index(start, 0).data(Qt::UserRole + 1).value<QObject*>(), first);

        // A rename shows in its row.
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        // The spy was set up after the shows were created and named, so this rename accounts for
        // the one signal.
        second->setName("Encore");
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toModelIndex().row(), start + 1);

        library->deleteShow(first);
        QCOMPARE(rowNames(model).mid(start), (QStringList { "Encore", "First Copy" }));
        QCOMPARE(resets.count(), 0);
    }

    void snapshotListFollowsTheShow()
    {
        auto mixer = offlineMixer(TolvanEnums::CORVANE_MODEL_HOLLINS);
        OrvDevice* device = mixer.get();
        // The lambdas hold a raw pointer to the mixer's device, so they are usable while the mixer
        // lives; uninstall() at the end removes them before it goes out of scope.
        ShowDeviceLocator::install([device] { return device; }, [device] { return QList<OrvDevice*>({ device }); });
        QTemporaryDir dir;
        // Declared after the mixer and the folder, the show is destroyed before both of them.
        std::unique_ptr<Show> show(Show::newShowAtPath(nullptr, dir.path(), TolvanEnums::CORVANE_MODEL_HOLLINS,
                                                       device->parameterModel()));
        QVERIFY(show);
        show->loadOntoDevice(device);
        QAbstractItemModel* model = show->snapshotListModel();
        QCOMPARE(show->snapshotListModel(), model);
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        QCOMPARE(rowNames(model), QStringList { "Default" });

        show->storeNewSnapshot();
        show->storeNewSnapshot();
        show->storeNewSnapshot();
        show->setSnapshotNameAtIndex(1, "Verse");
        show->setSnapshotNameAtIndex(2, "Chorus");
        show->setSnapshotNameAtIndex(3, "Bridge");
        QCOMPARE(rowNames(model), (QStringList { "Default", "Verse", "Chorus", "Bridge" }));
        // A persistent index follows its row through moves and removals. Had the row been removed
        // and inserted again, the index would have become invalid.
        QPersistentModelIndex bridge(model->index(3, 0));
        show->deleteSnapshotAtIndex(2);
        QCOMPARE(rowNames(model), (QStringList { "Default", "Verse", "Bridge" }));
        // The row of a snapshot that stays is the same row, moved up.
        QCOMPARE(bridge.row(), 2);
        // Unloading leaves the list with the single "Default" row, again by row removals and
        // without a reset.
        show->unloadFromDevice(device);
        QCOMPARE(rowNames(model), QStringList { "Default" });
        QCOMPARE(resets.count(), 0);
        ShowDeviceLocator::uninstall();
    }

    void presetListReadsTheLibraryAndDropsDeletedPresets()
    {
        auto mixer = offlineMixer(TolvanEnums::CORVANE_MODEL_HOLLINS);
        Channel* input = mixer->channelModel()->input(0);
        PresetDatabase* user = PresetDatabase::userPresetDatabase();
        auto* model = qobject_cast<PresetListModel*>(user->presetListModel(Preset::PresetTypeGate));
        QVERIFY(model);
        QCOMPARE(user->presetListModel(Preset::PresetTypeGate), model);
        // There is one model per preset type, and asking again for the same type returns the same
        // object.
        QVERIFY(user->presetListModel(Preset::PresetTypeCompressor) != model);
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model->count(), 0);

        QVERIFY(user->createAndAddNewPreset(Preset::PresetTypeGate, input, "Snare"));
        QVERIFY(user->createAndAddNewPreset(Preset::PresetTypeGate, input, "Kick"));
        // The library announces nothing: the list is read on reload.
        QCOMPARE(model->count(), 0);
        model->reload();
        // The reloaded order is not the order of creation, as "Snare" was created first.
        QCOMPARE(rowNames(model), (QStringList { "Kick", "Snare" }));

        Preset* kick = model->presetAt(0);
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        // Once reload() has listed a preset, its rename shows without another reload.
        kick->setName("Kick In");
        QCOMPARE(changed.count(), 1);
        QCOMPARE(rowNames(model), (QStringList { "Kick In", "Snare" }));
        // Row 1 is "Snare". Its row leaves at once, although a newly created preset has to wait
        // for reload().
        user->removeAndDeletePreset(model->presetAt(1));
        QCOMPARE(rowNames(model), QStringList { "Kick In" });

        // Factory lists come the same way, and a type outside the library
        // has no rows.
        QAbstractItemModel* factory = PresetDatabase::factoryPresetDatabase()->presetListModel(Preset::PresetTypeFX);
        QCOMPARE(factory->rowCount(), PresetDatabase::factoryPresetDatabase()->numberOfPresetsForType(Preset::PresetTypeFX));
        QCOMPARE(PresetDatabase::factoryPresetDatabase()->presetListModel(42)->rowCount(), 0);
    }
};

// Runs with a QCoreApplication, so the tests here must do without windows and other GUI classes
// that need a QGuiApplication.
QTEST_GUILESS_MAIN(tst_ListModels)
#include "tst_listmodels.moc"
