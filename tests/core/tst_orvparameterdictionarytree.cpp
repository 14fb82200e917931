/*
 * Checks the lookup of parameters by key, both in a tree built from a fixture model and through
 * the model's own query. Each row of query_data gives a target, seven key lists and the pids
 * expected back; query() builds a new tree from a new TestParameterModel, compares the pids in
 * order and then requires the model to return the same pointers. The other two tests look up with
 * no keys at all, once against the model's own lists and once before a build, after it and after a
 * build from null. No state passes from one row or test to the next.
 */
#include <QtTest>

#include "OrvParameterDictionaryTree.h"
#include "TestParameterModel.h"

using E = OrvEnums;
typedef QList<E::OrvChannel> Kinds;
typedef QList<E::OrvEffect> Sections;
typedef QList<E::OrvQualifier> Qualifiers;
typedef QList<E::OrvParameter> ParameterKinds;
typedef QList<int> Ints;

// addColumn and QFETCH store values by metatype, so these lists of enums have to be declared. Ints
// needs no entry because Qt handles a QList of a built-in type by itself.
Q_DECLARE_METATYPE(Kinds)
Q_DECLARE_METATYPE(Sections)
Q_DECLARE_METATYPE(Qualifiers)
Q_DECLARE_METATYPE(ParameterKinds)

class tst_OrvParameterDictionaryTree : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a test with the slot of the same name plus _data and calls the test once per
    // row. Renaming one of a pair without the other leaves QFETCH without its columns.
    void query_data();
    void query();
    void allEmptyGivesTheModelsList_data();
    void allEmptyGivesTheModelsList();
    void emptyTree();
};

// Fixture rows (target 5): 0 input 1 fader, 1 input 2 fader, 2 input 1 PEQ
// high gain, 3 input 1 PEQ low gain, 4 aux 1 fader, 5 input 1 aux send 2
// fader, 6 unmapped (-1 everywhere), 7 input 2 aux send 1 fader.
void tst_OrvParameterDictionaryTree::query_data()
{
    // An empty key list puts no limit on its key. A filled one admits parameters whose key equals
    // one of its entries, and all filled lists must be met together. The values in a row must
    // follow the order and exact types of these columns, hence the int() casts on the target
    // enumerators.
    QTest::addColumn<int>("target");
    QTest::addColumn<Kinds>("kinds");
    QTest::addColumn<Ints>("channelInstances");
    QTest::addColumn<Sections>("sections");
    QTest::addColumn<Ints>("sectionInstances");
    QTest::addColumn<Qualifiers>("qualifiers");
    QTest::addColumn<Ints>("qualifierInstances");
    QTest::addColumn<ParameterKinds>("parameterKinds");
    QTest::addColumn<Ints>("pids");

    const int S = ORV_TARGET_SNAPSHOT;
    // Pid 5 belongs here as well: its channel is input 1, while the 2 of "aux send 2" is its
    // section instance.
    QTest::newRow("one channel") << S << Kinds{E::ORVCHANNEL_INPUT} << Ints{1} << Sections{}
                                 << Ints{} << Qualifiers{} << Ints{} << ParameterKinds{}
                                 << Ints{0, 2, 3, 5};
    // 0 is an ordinary instance number, not a wildcard. Only an empty list leaves the key open.
    QTest::newRow("instance 0 finds no input") << S << Kinds{E::ORVCHANNEL_INPUT} << Ints{0}
                                               << Sections{} << Ints{} << Qualifiers{} << Ints{}
                                               << ParameterKinds{} << Ints{};
    // Input 2 matches pids 1 and 7, input 1 matches 0, 2, 3 and 5. Joining the matches key by key
    // would give 1, 7, 0, 2, 3, 5 and then input 1 again; the expected list is merged, sorted and
    // free of duplicates.
    QTest::newRow("repeated and descending keys keep id order")
        << S << Kinds{E::ORVCHANNEL_INPUT, E::ORVCHANNEL_INPUT} << Ints{2, 1, 1} << Sections{}
        << Ints{} << Qualifiers{} << Ints{} << ParameterKinds{} << Ints{0, 1, 2, 3, 5, 7};
    QTest::newRow("one parameter kind") << S << Kinds{} << Ints{} << Sections{} << Ints{}
                                        << Qualifiers{} << Ints{}
                                        << ParameterKinds{E::ORVPARAMETER_FADER}
                                        << Ints{0, 1, 4, 5, 7};
    QTest::newRow("section and qualifier") << S << Kinds{} << Ints{} << Sections{E::ORVEFFECT_PEQ}
                                           << Ints{} << Qualifiers{E::ORVQUALIFIER_LOW} << Ints{}
                                           << ParameterKinds{} << Ints{3};
    // Instance 2 selects pid 5 and leaves out pid 7, which is aux send 1.
    QTest::newRow("section instance") << S << Kinds{} << Ints{} << Sections{E::ORVEFFECT_AUXSEND}
                                      << Ints{2} << Qualifiers{} << Ints{} << ParameterKinds{}
                                      << Ints{5};
    QTest::newRow("qualifier instance") << S << Kinds{} << Ints{} << Sections{} << Ints{}
                                        << Qualifiers{} << Ints{1} << ParameterKinds{}
                                        << Ints{2, 3};
    // With every list filled one parameter is left. Pid 3 fails on the qualifier alone, being low
    // where high is asked for.
    QTest::newRow("all seven keys") << S << Kinds{E::ORVCHANNEL_INPUT} << Ints{1}
                                    << Sections{E::ORVEFFECT_PEQ} << Ints{1}
                                    << Qualifiers{E::ORVQUALIFIER_HIGH} << Ints{1}
                                    << ParameterKinds{E::ORVPARAMETER_GAIN} << Ints{2};
    // The invalid kind is looked up like any other key, so it finds the unmapped row and does not
    // act as "no filter".
    QTest::newRow("unmapped kind found by -1") << S << Kinds{E::ORVCHANNEL_INVALID} << Ints{}
                                               << Sections{} << Ints{} << Qualifiers{} << Ints{}
                                               << ParameterKinds{} << Ints{6};
    QTest::newRow("unmapped parameter found by -1")
        << S << Kinds{} << Ints{} << Sections{} << Ints{} << Qualifiers{} << Ints{}
        << ParameterKinds{E::ORVPARAMETER_INVALID} << Ints{6};
    QTest::newRow("no parameter carries the keys")
        << S << Kinds{E::ORVCHANNEL_MATRIX} << Ints{} << Sections{} << Ints{} << Qualifiers{}
        << Ints{} << ParameterKinds{} << Ints{};
    // Pids are numbered per target: 1 and 2 here are not the snapshot parameters 1 and 2 of the
    // rows above.
    QTest::newRow("global target") << int(ORV_TARGET_GLOBAL) << Kinds{} << Ints{} << Sections{}
                                   << Ints{} << Qualifiers{} << Ints{}
                                   << ParameterKinds{E::ORVPARAMETER_SOLO} << Ints{1, 2};
    QTest::newRow("show target") << int(ORV_TARGET_SHOW) << Kinds{E::ORVCHANNEL_MAINOUT} << Ints{}
                                 << Sections{} << Ints{} << Qualifiers{} << Ints{}
                                 << ParameterKinds{} << Ints{2};
    QTest::newRow("info target") << int(ORV_TARGET_INFO) << Kinds{} << Ints{} << Sections{}
                                 << Ints{} << Qualifiers{} << Ints{}
                                 << ParameterKinds{E::ORVPARAMETER_IMAGECRC} << Ints{3};
    // With all keys open an indexed target would return its whole list, so the empty result shows
    // that this target is left out.
    QTest::newRow("meter target is not indexed")
        << int(ORV_TARGET_METER) << Kinds{} << Ints{} << Sections{} << Ints{} << Qualifiers{}
        << Ints{} << ParameterKinds{} << Ints{};
    // 0 and 6 have no list of their own. The lookup must answer with an empty list for such a
    // number instead of using it as an index.
    QTest::newRow("target 0") << 0 << Kinds{} << Ints{} << Sections{} << Ints{} << Qualifiers{}
                              << Ints{} << ParameterKinds{} << Ints{};
    QTest::newRow("target 6") << 6 << Kinds{} << Ints{} << Sections{} << Ints{} << Qualifiers{}
                              << Ints{} << ParameterKinds{} << Ints{};
}

void tst_OrvParameterDictionaryTree::query()
{
    QFETCH(int, target);
    QFETCH(Kinds, kinds);
    QFETCH(Ints, channelInstances);
    QFETCH(Sections, sections);
    QFETCH(Ints, sectionInstances);
    QFETCH(Qualifiers, qualifiers);
    QFETCH(Ints, qualifierInstances);
    QFETCH(ParameterKinds, parameterKinds);
    QFETCH(Ints, pids);

    TestParameterModel model;
    OrvParameterDictionaryTree tree;
    tree.buildTreesFromParameterModel(&model);

    const QList<Parameter*> found =
        tree.parametersFrom(Orv_target(target), kinds, channelInstances, sections,
                            sectionInstances, qualifiers, qualifierInstances, parameterKinds);
    Ints foundPids;
    // Pids repeat between targets, so a result from the wrong target could still show the right
    // numbers. The target is therefore checked for each parameter found.
    for (const Parameter* p : found) {
        QCOMPARE(p->getTarget(), target);
        foundPids << p->getPid();
    }
    QCOMPARE(foundPids, pids);

    // The model answers the same through its own index.
    QCOMPARE(model.parametersFrom(Orv_target(target), kinds, channelInstances, sections,
                                  sectionInstances, qualifiers, qualifierInstances,
                                  parameterKinds),
             found);
}

void tst_OrvParameterDictionaryTree::allEmptyGivesTheModelsList_data()
{
    QTest::addColumn<int>("target");
    QTest::newRow("global") << int(ORV_TARGET_GLOBAL);
    QTest::newRow("show") << int(ORV_TARGET_SHOW);
    QTest::newRow("info") << int(ORV_TARGET_INFO);
    QTest::newRow("snapshot") << int(ORV_TARGET_SNAPSHOT);
}

void tst_OrvParameterDictionaryTree::allEmptyGivesTheModelsList()
{
    QFETCH(int, target);
    TestParameterModel model;
    // Snapshot is the final fallback. A row added for another target needs its own branch here, or
    // it would be compared with the snapshot list.
    const QList<Parameter*> expected = target == ORV_TARGET_GLOBAL ? model.globalParameterList()
        : target == ORV_TARGET_SHOW                                ? model.showParameterList()
        : target == ORV_TARGET_INFO                                ? model.infoParameterList()
                                                                   : model.snapshotParameterList();
    // Compares pointers and their order, so the result must hold the model's own objects in the
    // model's own sequence.
    QCOMPARE(model.parametersFrom(Orv_target(target), {}, {}, {}, {}, {}, {}, {}), expected);
}

void tst_OrvParameterDictionaryTree::emptyTree()
{
    OrvParameterDictionaryTree tree;
    // A lookup is allowed before the first build and finds nothing.
    QVERIFY(tree.parametersFrom(ORV_TARGET_SNAPSHOT, {}, {}, {}, {}, {}, {}, {}).isEmpty());

    TestParameterModel model;
    tree.buildTreesFromParameterModel(&model);
    QCOMPARE(tree.parametersFrom(ORV_TARGET_SNAPSHOT, {}, {}, {}, {}, {}, {}, {}).size(), 8);
    // Building from null must drop the eight parameters of the earlier build. Keeping them would
    // leave pointers to a model the tree no longer follows.
    tree.buildTreesFromParameterModel(nullptr);
    QVERIFY(tree.parametersFrom(ORV_TARGET_SNAPSHOT, {}, {}, {}, {}, {}, {}, {}).isEmpty());
}

QTEST_GUILESS_MAIN(tst_OrvParameterDictionaryTree)
#include "tst_orvparameterdictionarytree.moc"
