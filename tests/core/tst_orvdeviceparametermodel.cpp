/*
 * Pins down the contract of OrvDeviceParameterModel, using TestParameterModel as a small model
 * with known lists. The static_asserts come first and stop the build if a channel name or label
 * can be written without its key. The run-time tests then cover the lists and lookups by id, the
 * accessors as C++ and QML reach them, the forwarding of QML edits, the order of destruction and
 * the warning for a misplaced row. Accessor tests walk the ids of OrvParameterAccessors side by
 * side with the model's meta-object, so the two must stay in the same order.
 */
#include <QtTest>

#include <QMetaMethod>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>

#include <type_traits>

#include "ModelLabels.h"
#include "OrvParameterAccessors.h"
#include "OrvParameterDictionaryTree.h"
#include "TestParameterModel.h"

namespace {

// Reduces a list to its pids in the same order, so that a failed comparison shows numbers and not
// pointers.
QList<int> pidsOf(const QList<Parameter*>& list)
{
    QList<int> pids;
    for (const Parameter* p : list)
        pids << p->getPid();
    return pids;
}

// The invokable (non-signal, non-slot) methods the base class declares.
QList<QMetaMethod> baseInvokables()
{
    // Starting at methodOffset() leaves out what QObject contributes. The result is in declaration
    // order, which the tests rely on when they index into it.
    const QMetaObject& mo = OrvDeviceParameterModel::staticMetaObject;
    QList<QMetaMethod> methods;
    for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
        const QMetaMethod m = mo.method(i);
        if (m.methodType() == QMetaMethod::Method)
            methods << m;
    }
    return methods;
}

// The order matters: entry i is compared with invokable i of the base class, and the size of this
// list is the index where the accessors begin. An operation added to the class must be added here
// at the same position.
const QStringList namedInvokables{
    "temperature()", "lastSnapshot()", "snapshotDirty()", "rtaEnable()", "rtaInputChannel()",
    "functionGeneratorFader()", "functionGeneratorFrequency()", "functionGeneratorFunction()",
    "functionGeneratorEnable()", "soloLocation()", "lrDefeat()", "showName()"};


// A channel's name is written only through its Channel: every other class
// gets a read-only parameter from the model, and the writable one takes a
// key that no other class can make, copy or brace up.
static_assert(!std::is_default_constructible<ChannelNameKey>::value, "a name key made past the Channel");
static_assert(!std::is_copy_constructible<ChannelNameKey>::value, "a name key kept past the Channel");

// The traits below share one pattern: the primary template says false, and the specialization says
// true only if the expression inside void_t compiles. A forbidden call thus becomes a false value
// to assert on, not a build error.
template <typename Model, typename = void>
struct NameWritable : std::false_type {};
// A const Parameter* fails here because setValue cannot be called on a const object, so the trait
// is true only for a writable result.
template <typename Model>
struct NameWritable<Model, std::void_t<decltype(std::declval<Model&>().inputName(0)->setValue(
                               QVariant(), ParameterEnums::SPECIAL_SETTER::SETTER_USER))>> : std::true_type {};
template <typename Model, typename = void>
struct NameWritableWithBracedKey : std::false_type {};
// The empty braces ask whether a caller can build the key in place without naming its type. This
// needs its own check: in C++17 a class whose default constructor is declared but deleted can
// still be an aggregate, which braces can initialize although is_default_constructible is false.
template <typename Model>
struct NameWritableWithBracedKey<Model, std::void_t<decltype(std::declval<Model&>().inputName({}, 0))>>
    : std::true_type {};
template <typename Model, typename = void>
struct NameByAccessorWithBracedKey : std::false_type {};
// Same question for the generic route, where the accessor is picked by its id and not by its
// method name.
template <typename Model>
struct NameByAccessorWithBracedKey<
    Model, std::void_t<decltype(std::declval<Model&>().channelParameterByAccessor({}, OrvParameterAccessors::inputName, 0))>>
    : std::true_type {};
// The checks see a writable name where there is one.
struct OpenKey {
};
// A counterexample with nothing protected: plain pointers and a key that anyone can brace up. The
// methods need no bodies because they appear only inside decltype.
struct WritableNames {
    Parameter* inputName(int);
    Parameter* inputName(const OpenKey&, int);
    Parameter* channelParameterByAccessor(const OpenKey&, OrvParameterAccessors::Id, int);
};
// These positive checks keep the negative ones honest. If setValue or SETTER_USER were renamed,
// the traits would turn false for every type and the asserts on the real model would pass without
// testing anything; these would then fail.
static_assert(NameWritable<WritableNames>::value, "the check sees no writable name");
static_assert(NameWritableWithBracedKey<WritableNames>::value, "the check sees no key braced up");
static_assert(NameByAccessorWithBracedKey<WritableNames>::value, "the check sees no key braced up");
// Compares the exact type, so it holds independently of how setValue is declared.
static_assert(std::is_same<decltype(std::declval<OrvDeviceParameterModel&>().inputName(0)), const Parameter*>::value,
              "a channel's name handed out writable");
static_assert(!NameWritable<OrvDeviceParameterModel>::value, "a channel's name written past its Channel");
// A derived class can hide the base accessor with one of its own that returns a plain pointer, so
// the test model is checked as well as the base.
static_assert(!NameWritable<TestParameterModel>::value, "a model's own name accessor hands out a writable name");
static_assert(!NameWritableWithBracedKey<OrvDeviceParameterModel>::value, "a name key made past the Channel");
static_assert(!NameByAccessorWithBracedKey<OrvDeviceParameterModel>::value, "a name key made past the Channel");
// The labels (the channels' names among them) are handed out read only too:
// the line one call away from a channel's name,
//     snapshotStringParameterFromID(channel->nameParameter()->getPid())->setValue(...)
// does not compile, nor its twins (the global labels, the lists), and their
// writable forms take a key that only what stands for the mixer or a whole
// state makes (the mixer object, a snapshot's recall, the mixer list's
// offline copy), never copied, kept or braced up.
static_assert(!std::is_default_constructible<MixerStateKey>::value, "a label key made past the mixer");
static_assert(!std::is_copy_constructible<MixerStateKey>::value, "a label key kept");
constexpr auto byUser = ParameterEnums::SPECIAL_SETTER::SETTER_USER;
template <typename Model, typename = void>
struct NameWritableById : std::false_type {};
// Goes the whole way a caller would: from a read-only name parameter to its pid, which is readable
// through const, and from the pid back to a parameter. The last step must not give write access
// back.
template <typename Model>
struct NameWritableById<Model, std::void_t<decltype(std::declval<Model&>()
                                                      .snapshotStringParameterFromID(std::declval<const Parameter*>()->getPid())
                                                      ->setValue(QVariant(), byUser))>> : std::true_type {};
template <typename Model, typename = void>
struct GlobalLabelWritableById : std::false_type {};
template <typename Model>
struct GlobalLabelWritableById<
    Model, std::void_t<decltype(std::declval<Model&>().globalStringParameterFromID(0)->setValue(QVariant(), byUser))>>
    : std::true_type {};
template <typename Model, typename = void>
struct LabelsWritable : std::false_type {};
// The elements decide, not the list: a list of const Parameter* may be copied and changed freely,
// but its first() still refuses setValue.
template <typename Model>
struct LabelsWritable<Model, std::void_t<decltype(std::declval<Model&>().snapshotStringParameterList().first()->setValue(
                                 QVariant(), byUser))>> : std::true_type {};
template <typename Model, typename = void>
struct GlobalLabelsWritable : std::false_type {};
template <typename Model>
struct GlobalLabelsWritable<Model, std::void_t<decltype(std::declval<Model&>().globalStringParameterList().first()->setValue(
                                       QVariant(), byUser))>> : std::true_type {};
template <typename Model, typename = void>
struct LabelWithBracedKey : std::false_type {};
// Passes two arguments, so it can match only an overload that takes a key before the id.
template <typename Model>
struct LabelWithBracedKey<Model, std::void_t<decltype(std::declval<Model&>().snapshotStringParameterFromID({}, 0))>>
    : std::true_type {};
template <typename Model, typename = void>
struct LabelsWithBracedKey : std::false_type {};
template <typename Model>
struct LabelsWithBracedKey<Model, std::void_t<decltype(std::declval<Model&>().globalStringParameterList({}))>>
    : std::true_type {};
// The checks see writable labels where there are: the model's old form.
struct WritableLabels {
    // The unkeyed and the keyed forms stand side by side, as overloads, so that each label trait
    // below has a case in which it must be true.
    Parameter* snapshotStringParameterFromID(int) const;
    Parameter* globalStringParameterFromID(int) const;
    QList<Parameter*> snapshotStringParameterList() const;
    QList<Parameter*> globalStringParameterList() const;
    Parameter* snapshotStringParameterFromID(const OpenKey&, int) const;
    QList<Parameter*> globalStringParameterList(const OpenKey&) const;
};
static_assert(NameWritableById<WritableLabels>::value, "the check sees no label written by id");
static_assert(GlobalLabelWritableById<WritableLabels>::value, "the check sees no label written by id");
static_assert(LabelsWritable<WritableLabels>::value, "the check sees no label written from its list");
static_assert(GlobalLabelsWritable<WritableLabels>::value, "the check sees no label written from its list");
static_assert(LabelWithBracedKey<WritableLabels>::value, "the check sees no key braced up");
static_assert(LabelsWithBracedKey<WritableLabels>::value, "the check sees no key braced up");
static_assert(!NameWritableById<OrvDeviceParameterModel>::value, "a channel's name written one call past its Channel");
static_assert(!GlobalLabelWritableById<OrvDeviceParameterModel>::value, "a global label handed out writable");
static_assert(!LabelsWritable<OrvDeviceParameterModel>::value, "the snapshot labels handed out writable");
static_assert(!GlobalLabelsWritable<OrvDeviceParameterModel>::value, "the global labels handed out writable");
static_assert(!LabelWithBracedKey<OrvDeviceParameterModel>::value, "a label key made past the mixer");
static_assert(!LabelsWithBracedKey<OrvDeviceParameterModel>::value, "a label key made past the mixer");

// name(snapshot), every snapshot label from label 2 on, is a name accessor
// too: the names of every channel through one index.
static_assert(std::is_same<decltype(std::declval<OrvDeviceParameterModel&>().name(0)), const Parameter*>::value,
              "name(snapshot) hands out the channels' names writable");

// The same holds for every one of the twelve name accessors.
#define ORV_ACCESSOR1(Result, name, a)
// The .def file is a list of macro calls. The two ordinary kinds expand to nothing here, so only
// the name accessors produce an assert. All three macros must be defined before the include and
// undefined after it, since the list is expanded again further down with a different body.
#define ORV_ACCESSOR2(Result, name, a, b)
#define ORV_NAME_ACCESSOR1(Result, name, a)                                                                      \
    static_assert(std::is_same<decltype(std::declval<OrvDeviceParameterModel&>().name(0)), const Result*>::value, \
                  #name " hands out a writable name");
#include "OrvParameterAccessors.def"
#undef ORV_ACCESSOR1
#undef ORV_ACCESSOR2
#undef ORV_NAME_ACCESSOR1

} // namespace

// Qt Test runs the private slots in the order declared and feeds a test from the slot of the same
// name ending in _data. Tests that need a model build their own, so an edit or an added row in one
// test cannot affect another.
class tst_OrvDeviceParameterModel : public QObject
{
    Q_OBJECT

private slots:
    void listsHoldPidAtPosition_data();
    void listsHoldPidAtPosition();
    void lookupById_data();
    void lookupById();
    void elementsAreOwnedByTheProgram();
    void accessorList();
    void accessorsInMetaObject();
    void accessorSample_data();
    void accessorSample();
    void baseAccessorsReturnNull();
    void overridesReachedThroughMetaObjectAndQml();
    void channelNamesOutOfQmlReach_data();
    void channelNamesOutOfQmlReach();
    void parametersFromShortForm();
    void parametersFromBeforeIndexIsBuilt();
    void qmlEditsAreForwarded();
    void destroyOrder();
    void misplacedRowIsLogged();
};

// The sizes describe the lists of TestParameterModel. They are repeated in lookupById_data and
// destroyOrder, so a row added to the test model has to be counted in all three places.
void tst_OrvDeviceParameterModel::listsHoldPidAtPosition_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("size");

    QTest::newRow("global") << "global" << int(ORV_TARGET_GLOBAL) << 4;
    QTest::newRow("info") << "info" << int(ORV_TARGET_INFO) << 12;
    QTest::newRow("show") << "show" << int(ORV_TARGET_SHOW) << 3;
    QTest::newRow("snapshot") << "snapshot" << int(ORV_TARGET_SNAPSHOT) << 8;
    // A string list has the same target as its value list and also counts its pids from 0. Target
    // and pid together therefore do not identify a parameter: pid 0 of the global target exists
    // once as a value and once as a label.
    QTest::newRow("global-string") << "global-string" << int(ORV_TARGET_GLOBAL) << 2;
    QTest::newRow("show-string") << "show-string" << int(ORV_TARGET_SHOW) << 2;
    QTest::newRow("snapshot-string") << "snapshot-string" << int(ORV_TARGET_SNAPSHOT) << 3;
    QTest::newRow("meter") << "meter" << int(ORV_TARGET_METER) << 4;
}

void tst_OrvDeviceParameterModel::listsHoldPidAtPosition()
{
    QFETCH(QString, list);
    QFETCH(int, target);
    QFETCH(int, size);

    // The lists are brought to one element type so that a single loop can check them. The meters
    // have their own pointer type and are copied one by one; the final else also takes any list
    // name not spelled out above it.
    TestParameterModel model;
    QList<Parameter*> elements;
    if (list == "global") elements = model.globalParameterList();
    else if (list == "info") elements = model.infoParameterList();
    else if (list == "show") elements = model.showParameterList();
    else if (list == "snapshot") elements = model.snapshotParameterList();
    else if (list == "global-string") elements = ModelLabels::global(&model);
    else if (list == "show-string") elements = model.showStringParameterList();
    else if (list == "snapshot-string") elements = ModelLabels::snapshot(&model);
    else
        for (MeterParameter* m : model.meterParameterList())
            elements << m;

    // The size is checked first because the loop would pass on an empty list without checking
    // anything.
    QCOMPARE(elements.size(), size);
    for (int i = 0; i < elements.size(); ++i) {
        QVERIFY(elements.at(i));
        // The rule behind the lookups: position i holds pid i, without gaps or duplicates.
        QCOMPARE(elements.at(i)->getPid(), i);
        QCOMPARE(elements.at(i)->getTarget(), target);
        // The model is the QObject parent of the elements, so deleting it deletes them.
        QCOMPARE(elements.at(i)->parent(), &model);
    }
    // Counts the show values only. The two show strings are not included, otherwise this would be
    // 5.
    QCOMPARE(model.numberOfShowParameters(), 3);
}

void tst_OrvDeviceParameterModel::lookupById_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("found");

    const struct {
        const char* name;
        int size;
    } lists[] = {{"global", 4}, {"show", 3}, {"snapshot", 8}, {"global-string", 2},
                 {"snapshot-string", 3}};
    for (const auto& l : lists) {
        // Probes both edges of the valid range and values far outside it. For "show" with size 3
        // the ids are -100, -1, 0, 2, 3, 4 and 1073741824, of which only 0 and 2 are to be found.
        for (int id : {-100, -1, 0, l.size - 1, l.size, l.size + 1, 1 << 30})
            QTest::addRow("%s %d", l.name, id) << l.name << id << (id >= 0 && id < l.size);
    }
}

void tst_OrvDeviceParameterModel::lookupById()
{
    QFETCH(QString, list);
    QFETCH(int, id);
    QFETCH(bool, found);

    TestParameterModel model;
    // Const because the two string lookups hand out read-only parameters; the value lookups
    // convert to it.
    const Parameter* p = nullptr;
    Orv_target target = ORV_TARGET_GLOBAL;
    bool isString = false;
    if (list == "global") {
        p = model.globalParameterFromID(id);
    } else if (list == "show") {
        p = model.showParameterFromID(id);
        target = ORV_TARGET_SHOW;
    } else if (list == "snapshot") {
        p = model.snapshotParameterFromID(id);
        target = ORV_TARGET_SNAPSHOT;
    } else if (list == "global-string") {
        p = model.globalStringParameterFromID(id);
        isString = true;
    } else {
        p = model.snapshotStringParameterFromID(id);
        target = ORV_TARGET_SNAPSHOT;
        isString = true;
    }

    // An id out of range has to answer null, negative ids included, and the details are read only
    // when there is an object.
    QCOMPARE(p != nullptr, found);
    if (found) {
        QCOMPARE(p->getPid(), id);
        QCOMPARE(p->getTarget(), int(target));
        // Target and pid can be equal in a value list and its string list, so the format is what
        // proves that the lookup searched the right one.
        QCOMPARE(p->getFormat() == TOLVAN_FORMAT_STRING, isString);
    }
}

// QML's garbage collector may delete objects that belong to the JavaScript side. The model keeps
// pointers to its parameters, so they have to stay under C++ ownership even after a script has
// held them.
void tst_OrvDeviceParameterModel::elementsAreOwnedByTheProgram()
{
    TestParameterModel model;
    for (Parameter* p : ModelLabels::snapshot(&model) + model.infoParameterList())
        QCOMPARE(QQmlEngine::objectOwnership(p), QQmlEngine::CppOwnership);
    for (MeterParameter* m : model.meterParameterList())
        QCOMPARE(QQmlEngine::objectOwnership(m), QQmlEngine::CppOwnership);
}

void tst_OrvDeviceParameterModel::accessorList()
{
    // The totals and the first and last name fix the list at both ends. Adding or removing an
    // accessor means changing 572, and the last index 571 with it.
    QCOMPARE(int(OrvParameterAccessors::AccessorCount), 572);
    QCOMPARE(QByteArray(OrvParameterAccessors::accessorName(0)), QByteArray("mutegroupEnable"));
    QCOMPARE(QByteArray(OrvParameterAccessors::accessorName(OrvParameterAccessors::inputFader)),
             QByteArray("inputFader"));
    QCOMPARE(QByteArray(OrvParameterAccessors::accessorName(571)), QByteArray("recordbusFader"));
    // The first id on either side of the valid range gives a null name, not a read outside the
    // table.
    QVERIFY(!OrvParameterAccessors::accessorName(-1));
    QVERIFY(!OrvParameterAccessors::accessorName(572));
    QCOMPARE(OrvParameterAccessors::accessorArgumentCount(OrvParameterAccessors::inputAuxsendFader), 2);
    QCOMPARE(OrvParameterAccessors::accessorArgumentCount(OrvParameterAccessors::rtaMeterBand), 1);
    QVERIFY(OrvParameterAccessors::accessorReturnsMeter(OrvParameterAccessors::rtaMeterBand));
    QVERIFY(!OrvParameterAccessors::accessorReturnsMeter(OrvParameterAccessors::inputFader));

    int twoArguments = 0, meters = 0;
    QSet<QByteArray> names;
    for (int i = 0; i < OrvParameterAccessors::AccessorCount; ++i) {
        names.insert(OrvParameterAccessors::accessorName(i));
        // The comparison gives a bool, which adds 1 for a match and 0 otherwise.
        twoArguments += OrvParameterAccessors::accessorArgumentCount(i) == 2;
        meters += OrvParameterAccessors::accessorReturnsMeter(i);
    }
    // A set drops duplicates, so 572 names left means that no two ids share one.
    QCOMPARE(names.size(), 572);
    QCOMPARE(twoArguments, 89);
    QCOMPARE(meters, 35);
}

// The 12 invokable named operations, then the 572 accessors in list order,
// all visible to QML through the base's meta-object.
void tst_OrvDeviceParameterModel::accessorsInMetaObject()
{
    const QList<QMetaMethod> methods = baseInvokables();
    // The twelve accessors of channel names are kept from QML.
    QCOMPARE(methods.size(), 584 - 12);

    // Compared by position, so moving a declaration in the class fails here even if the set of
    // methods is unchanged.
    for (int i = 0; i < namedInvokables.size(); ++i) {
        QCOMPARE(QString::fromLatin1(methods.at(i).methodSignature()), namedInvokables.at(i));
        QCOMPARE(QByteArray(methods.at(i).typeName()), QByteArray("Parameter*"));
    }

    const QMetaObject& meta = OrvDeviceParameterModel::staticMetaObject;
    // Two counters run side by side: id goes over the whole accessor list, while at moves on only
    // for accessors that QML can see. Each skipped name widens the gap between them, so at cannot
    // be computed from id. It starts at 12, behind the named operations.
    int at = namedInvokables.size();
    for (int id = 0; id < OrvParameterAccessors::AccessorCount; ++id) {
        if (!OrvParameterAccessors::accessorIsInvokable(id)) {
            QCOMPARE(meta.indexOfMethod(QByteArray(OrvParameterAccessors::accessorName(id)) + "(int)"), -1);
            continue;
        }
        // The increment belongs after the skip above; advancing for a hidden name too would pair
        // every later accessor with the wrong method.
        const QMetaMethod m = methods.at(at++);
        QCOMPARE(m.name(), QByteArray(OrvParameterAccessors::accessorName(id)));
        QCOMPARE(m.parameterCount(), OrvParameterAccessors::accessorArgumentCount(id));
        for (int a = 0; a < m.parameterCount(); ++a)
            QCOMPARE(m.parameterType(a), int(QMetaType::Int));
        QCOMPARE(QByteArray(m.typeName()),
                 QByteArray(OrvParameterAccessors::accessorReturnsMeter(id) ? "MeterParameter*"
                                                                            : "Parameter*"));
        // A pointer type that the meta-type system does not know would be reported as UnknownType,
        // although its name still matched above.
        QVERIFY(m.returnType() != QMetaType::UnknownType);
    }

    // Not invokable: the info and id operations and createParameters.
    const QMetaObject& mo = OrvDeviceParameterModel::staticMetaObject;
    // A signature includes its argument types, so imageCrc() is absent here while the accessor
    // imageCrc(int) is invokable.
    for (const char* sig : {"infoCrcId()", "imageCrcId()", "imageCrcId(int)", "notesCrcId()",
                            "imageCrc()", "notesCrc()", "showNameId()", "createParameters()"})
        QCOMPARE(mo.indexOfMethod(sig), -1);
}

// Signatures are in Qt's normalized form, without argument names and without a space after the
// comma. The argument names are those written in the class declaration, so renaming an argument
// there breaks a row here.
void tst_OrvDeviceParameterModel::accessorSample_data()
{
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QStringList>("argumentNames");
    QTest::addColumn<QString>("result");

    QTest::newRow("first") << "mutegroupEnable(int)" << QStringList{"mutegroup"} << "Parameter*";
    QTest::newRow("input fader") << "inputFader(int)" << QStringList{"input"} << "Parameter*";
    QTest::newRow("send") << "inputAuxsendFader(int,int)" << QStringList{"input", "auxsend"}
                          << "Parameter*";
    QTest::newRow("underscore kept") << "slotFollow_selected_userbank(int)" << QStringList{"slot"}
                                     << "Parameter*";
    QTest::newRow("old userbank") << "slotOld_userbankAssign(int,int)"
                                  << QStringList{"slot", "old_userbank"} << "Parameter*";
    QTest::newRow("info overload") << "imageCrc(int)" << QStringList{"image"} << "Parameter*";
    QTest::newRow("fx generic") << "fxGenericParamValue(int,int)" << QStringList{"fx", "param"}
                                << "Parameter*";
    QTest::newRow("matrix left") << "mainoutMatrix_lPan(int,int)"
                                 << QStringList{"mainout", "matrix_l"} << "Parameter*";
    QTest::newRow("rta band") << "rtaMeterBand(int)" << QStringList{"band"} << "MeterParameter*";
    QTest::newRow("gain reduction") << "mainoutMeterCompGainreduce_r(int)"
                                    << QStringList{"mainout"} << "MeterParameter*";
    QTest::newRow("global label") << "slotName(int)" << QStringList{"slot"} << "Parameter*";
    QTest::newRow("transport string") << "transportMusic_track(int)" << QStringList{"transport"}
                                      << "Parameter*";
    QTest::newRow("last") << "recordbusFader(int)" << QStringList{"recordbus"} << "Parameter*";
}

void tst_OrvDeviceParameterModel::accessorSample()
{
    QFETCH(QString, signature);
    QFETCH(QStringList, argumentNames);
    QFETCH(QString, result);

    const QMetaObject& mo = OrvDeviceParameterModel::staticMetaObject;
    const int index = mo.indexOfMethod(signature.toLatin1().constData());
    QVERIFY2(index >= 0, qPrintable(signature));
    const QMetaMethod m = mo.method(index);
    // indexOfMethod also finds signals and slots, so the kind is checked separately.
    QCOMPARE(m.methodType(), QMetaMethod::Method);
    QStringList names;
    for (const QByteArray& n : m.parameterNames())
        names << QString::fromLatin1(n);
    QCOMPARE(names, argumentNames);
    QCOMPARE(QString::fromLatin1(m.typeName()), result);
}

// Calls every accessor with index 0 and counts the answers. QML-visible ones go through the
// meta-object; the channel names, which are not in it, are called directly from the second
// expansion of the list.
void tst_OrvDeviceParameterModel::baseAccessorsReturnNull()
{
    TestParameterModel model;
    const QList<QMetaMethod> methods = baseInvokables();
    int nonNull = 0;
    int at = namedInvokables.size();
    for (int id = 0; id < OrvParameterAccessors::AccessorCount; ++id) {
        if (!OrvParameterAccessors::accessorIsInvokable(id)) {
            // A channel's name is not reached by its id without the key.
            QVERIFY(!model.parameterByAccessor(OrvParameterAccessors::Id(id), 0));
            continue;
        }
        const QMetaMethod m = methods.at(at++);
        QObject* answer = reinterpret_cast<QObject*>(quintptr(1));
        bool ok;
        // The return slot must have the declared pointer type, hence the two branches. It starts
        // as the non-null value 1, which is never dereferenced: a call that failed to write its
        // result would be counted as an answer and spoil the total, where a null start would hide
        // it.
        if (OrvParameterAccessors::accessorReturnsMeter(id)) {
            MeterParameter* r = reinterpret_cast<MeterParameter*>(quintptr(1));
            // Two arguments are passed whatever the accessor takes. Qt rejects a call with too few
            // arguments but ignores a surplus one, so a one-argument accessor gets the first 0.
            ok = m.invoke(&model, Qt::DirectConnection, QReturnArgument<MeterParameter*>("MeterParameter*", r),
                          Q_ARG(int, 0), Q_ARG(int, 0));
            answer = r;
        } else {
            Parameter* r = reinterpret_cast<Parameter*>(quintptr(1));
            ok = m.invoke(&model, Qt::DirectConnection, QReturnArgument<Parameter*>("Parameter*", r),
                          Q_ARG(int, 0), Q_ARG(int, 0));
            answer = r;
        }
        QVERIFY2(ok, m.methodSignature().constData());
        if (answer)
            ++nonNull;
    }
// Must be a separate expansion with its own bodies: here the name macro makes a statement, while
// at file scope it made an assert.
#define ORV_ACCESSOR1(Result, name, a)
#define ORV_ACCESSOR2(Result, name, a, b)
#define ORV_NAME_ACCESSOR1(Result, name, a) \
    if (model.name(0))                      \
        ++nonNull;
#include "OrvParameterAccessors.def"
#undef ORV_ACCESSOR1
#undef ORV_ACCESSOR2
#undef ORV_NAME_ACCESSOR1
    // Only the two accessors the test model overrides answer.
    QCOMPARE(nonNull, 2);
}

void tst_OrvDeviceParameterModel::overridesReachedThroughMetaObjectAndQml()
{
    TestParameterModel model;
    // Calls go through the base type to show that the accessors are virtual. Index 1 reaches the
    // override, index 5 is past what the test model has and gives null, and inputMute is not
    // overridden and falls back to the base's null.
    OrvDeviceParameterModel* base = &model;
    QCOMPARE(base->inputFader(1), model.snapshotParameterFromID(1));
    QCOMPARE(base->inputFader(5), nullptr);
    QCOMPARE(base->inputMute(0), nullptr);

    Parameter* viaMeta = nullptr;
    QVERIFY(QMetaObject::invokeMethod(&model, "inputFader", Q_RETURN_ARG(Parameter*, viaMeta),
                                      Q_ARG(int, 0)));
    QCOMPARE(viaMeta, model.snapshotParameterFromID(0));

    // Declared after the model, so it is destroyed first and never holds a context property whose
    // object is gone.
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("model", &model);
    // QVERIFY cannot be used in this lambda, because on failure it returns without a value. qFail
    // records the failure and lets the evaluation go on.
    auto eval = [&](const char* expression) {
        QQmlExpression e(engine.rootContext(), nullptr, QString::fromLatin1(expression));
        const QVariant v = e.evaluate();
        // A member QML cannot reach fails here, not as a quiet undefined.
        if (e.hasError())
            QTest::qFail(qPrintable(e.error().toString()), __FILE__, __LINE__);
        return v;
    };
    // The strict comparison tells null from undefined, so the checks that expect true prove that
    // QML really received a null pointer.
    QCOMPARE(eval("model.inputFader(1) === null").toBool(), false);
    // Accessors count from 0 and channel instances from 1, so inputFader(1) belongs to instance 2.
    QCOMPARE(eval("model.inputFader(1).getChannelInstance()").toInt(), 2);
    QCOMPARE(eval("model.inputAuxsendFader(0, 1) === null").toBool(), true);
    QCOMPARE(eval("model.rtaMeterBand(0).getChannel()").toInt(), int(OrvEnums::METERTYPE_RTA_BAND));
    QCOMPARE(eval("model.rtaEnable() === null").toBool(), false);
    QCOMPARE(eval("model.functionGeneratorEnable() === null").toBool(), true);
    // The accessor with an index is the base's and gives null, while imageCrc() without one, which
    // only C++ can call, gives the info parameter at position 3.
    QCOMPARE(eval("model.imageCrc(3) === null").toBool(), true);
    QCOMPARE(model.imageCrcId(1), 111);
    QCOMPARE(model.imageCrc(), model.infoParameterList().at(3));
}

// A channel's name is given only through its channel: QML finds no
// accessor of a name parameter on the model (C++ still reads them), while
// the other string accessors stay.
void tst_OrvDeviceParameterModel::channelNamesOutOfQmlReach_data()
{
    QTest::addColumn<QString>("accessor");
    QTest::addColumn<bool>("reached");
    for (const char* name : {"inputName", "ipadinName", "fxsendName", "fxreturnName", "subgroupName", "mainoutName",
                             "auxName", "vcaName", "mutegroupName", "userbankName", "matrixName"})
        QTest::newRow(name) << QString::fromLatin1(name) << false;
    QTest::newRow("snapshot label") << QStringLiteral("name") << false;
    QTest::newRow("slot name") << QStringLiteral("slotName") << true;
    QTest::newRow("input fader") << QStringLiteral("inputFader") << true;
}

void tst_OrvDeviceParameterModel::channelNamesOutOfQmlReach()
{
    QFETCH(QString, accessor);
    QFETCH(bool, reached);
    TestParameterModel model;
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("model", &model);
    // typeof does not throw for a missing member but yields "undefined", so an evaluation error
    // here means something other than a hidden accessor.
    QQmlExpression e(engine.rootContext(), nullptr, QStringLiteral("typeof model.%1").arg(accessor));
    const QString type = e.evaluate().toString();
    QVERIFY2(!e.hasError(), qPrintable(e.error().toString()));
    QCOMPARE(type, reached ? QStringLiteral("function") : QStringLiteral("undefined"));
    // Checked in the meta-object as well, since that is what decides whether QML sees the method.
    const QByteArray signature = accessor.toLatin1() + "(int)";
    QCOMPARE(OrvDeviceParameterModel::staticMetaObject.indexOfMethod(signature.constData()) >= 0, reached);
}

void tst_OrvDeviceParameterModel::parametersFromShortForm()
{
    TestParameterModel model;
    const QList<Parameter*> input1 =
        model.parametersFrom(ORV_TARGET_SNAPSHOT, {OrvEnums::ORVCHANNEL_INPUT}, {1});
    // Pid 1 is left out because it is the fader of instance 2, as inputFader(1) shows above; pid 0
    // is the fader of instance 1.
    QCOMPARE(pidsOf(input1), (QList<int>{0, 2, 3, 5}));
    // Empty lists for the remaining filters mean no restriction, so the long form must return the
    // same parameters in the same order as the short one.
    const QList<Parameter*> full =
        model.parametersFrom(ORV_TARGET_SNAPSHOT, {OrvEnums::ORVCHANNEL_INPUT}, {1}, {}, {}, {}, {},
                             {});
    QCOMPARE(full, input1);
    QVERIFY(model.parametersFrom(ORV_TARGET_METER, {}, {}).isEmpty());
    // With no filter at all the whole list comes back in pid order.
    QCOMPARE(model.parametersFrom(ORV_TARGET_SNAPSHOT, {}, {}), model.snapshotParameterList());
}

void tst_OrvDeviceParameterModel::parametersFromBeforeIndexIsBuilt()
{
    // A model whose constructor has not built its index yet answers nothing.
    class Unindexed : public TestParameterModel
    {
    public:
        // Puts the model in the state it has before its index exists. The pointer is cleared after
        // the delete so that the query finds null and not a freed tree.
        Unindexed() { delete m_dictionaryTree; m_dictionaryTree = nullptr; }
    } model;
    // The same query returns the full snapshot list once the index is there.
    QVERIFY(model.parametersFrom(ORV_TARGET_SNAPSHOT, {}, {}).isEmpty());
}

void tst_OrvDeviceParameterModel::qmlEditsAreForwarded()
{
    TestParameterModel model;
    // The signal carries the parameter that was edited, so one connection to the model is enough
    // to follow edits in its lists.
    QSignalSpy spy(&model, &OrvDeviceParameterModel::parameterValueChangedFromQml);
    QSignalSpy unused(&model, &OrvDeviceParameterModel::parameterValueChanged);

    Parameter* label = ModelLabels::snapshot(&model).at(2);
    label->setValueFromQml(QStringLiteral("Vox"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<Parameter*>(), label);

    Parameter* info = model.infoParameterList().at(5);
    // Writing through the property system counts as an edit from QML, because that is the way a
    // QML assignment arrives.
    info->setProperty("value", 12);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).value<Parameter*>(), info);

    // Not from QML: not forwarded.
    model.snapshotParameterList().at(0)->setValue(3.0, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
    model.globalParameterList().at(1)->externalBytesReceived(
        false, TOLVAN_FORMAT_BOOL, 1, ParameterEnums::SPECIAL_SETTER::SETTER_DEVICE);
    // Meters are not connected, whoever writes them.
    model.meterParameterList().at(0)->setValueFromQml(-10.0f);
    model.meterParameterList().at(1)->setValue(-20.0f, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
    // Still 2: neither the user and device writes from C++ nor the two meter writes added a
    // signal.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(unused.count(), 0);
}

// Fixes the order in which the model's destructor deletes its parameters: list by list, and within
// a list from the front.
void tst_OrvDeviceParameterModel::destroyOrder()
{
    auto* model = new TestParameterModel;
    QStringList order;
    auto watch = [&](const QList<Parameter*>& list, const QString& name) {
        for (Parameter* p : list) {
            // The tag is built in advance and captured by value, because destroyed() is emitted
            // from the QObject destructor, when the Parameter part is already gone and getPid()
            // can no longer be called.
            const QString tag = QStringLiteral("%1:%2").arg(name).arg(p->getPid());
            QObject::connect(p, &QObject::destroyed, [&order, tag] { order << tag; });
        }
    };
    watch(model->snapshotParameterList(), "snapshot");
    watch(model->globalParameterList(), "global");
    watch(model->showParameterList(), "show");
    watch(model->infoParameterList(), "info");
    watch(ModelLabels::snapshot(model), "snapshot-string");
    watch(ModelLabels::global(model), "global-string");
    watch(model->showStringParameterList(), "show-string");
    QList<Parameter*> meters;
    for (MeterParameter* m : model->meterParameterList())
        meters << m;
    watch(meters, "meter");

    // Has to happen while order is still in scope, since the connected lambdas write to it by
    // reference.
    delete model;

    // The lists in the order they must go, 38 entries in all, from "snapshot:0" to "meter:3".
    QStringList expected;
    const struct {
        const char* name;
        int size;
    } lists[] = {{"snapshot", 8},        {"global", 4},        {"show", 3},
                 {"info", 12},           {"snapshot-string", 3}, {"global-string", 2},
                 {"show-string", 2},     {"meter", 4}};
    for (const auto& l : lists)
        for (int i = 0; i < l.size; ++i)
            expected << QStringLiteral("%1:%2").arg(l.name).arg(i);
    QCOMPARE(order, expected);
}

void tst_OrvDeviceParameterModel::misplacedRowIsLogged()
{
    TestParameterModel model;
    // The snapshot list holds pids 0 to 7, so this row lands at position 8 with pid 42 and breaks
    // the rule that position equals pid. The model is its parent and deletes it.
    model.appendSnapshotForTest(new Parameter(&model, 42, TOLVAN_FORMAT_INT, ORV_TARGET_SNAPSHOT,
                                              0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, false));
    // Has to be set up before the rebuild. Qt Test fails the test if the message does not arrive,
    // so this is the actual check, and the text must match exactly.
    QTest::ignoreMessage(QtWarningMsg,
                         "OrvDeviceParameterModel: snapshot list holds pid 42 of target 5 at 8");
    model.rebuildIndexForTest();
}

// Creates a QCoreApplication without a GUI, which is enough for the QML engine used above. The
// include that follows brings in the moc output, needed because the Q_OBJECT class is defined in a
// source file and not in a header.
QTEST_GUILESS_MAIN(tst_OrvDeviceParameterModel)
#include "tst_orvdeviceparametermodel.moc"
