// Behaviour of the second-generation parameter models around their tables:
// start values, meters, the re-emitted QML edits, the dictionary tree, the
// named accessors and how QML reaches the accessors.

#include "SecondGenerationTestSupport.h"

#include "Brindle16.h"
#include "Brindle32.h"
#include "BrindleCodeMap.h"
#include "ParameterDescriptor.h"

#include <QMetaObject>
#include <QPointer>
#include <QQmlEngine>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QtTest>



// Builds 16- and 32-channel models through createSecondGenerationModel and compares what they
// expose with fixed expectations and with their tables. Qt Test runs a slot once per row of the
// slot with the same name plus _data; the rows carry the model number and the expected values. The
// tests build their own models, so they do not depend on each other's order. Longer checks sit in
// helper functions, where a failed check is reported to Qt Test but returns from the helper alone.
// The last test goes below the models and compares parameters with the table rows they come from.
class tst_SecondGenerationModels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startValues_data();
    void startValues();
    void meters_data();
    void meters();
    void qmlEditsAreReemitted_data();
    void qmlEditsAreReemitted();
    void namedAccessors_data();
    void namedAccessors();
    void dictionaryTree_data();
    void dictionaryTree();
    void qmlSeesTheBaseClass();
    void modelsAreIndependent();
    void rowsShareOneDescriptor_data();
    void rowsShareOneDescriptor();
};

void tst_SecondGenerationModels::initTestCase()
{
    // QSignalSpy looks up the types of a signal's arguments at run time and cannot record an
    // argument whose type is unknown there.
    qRegisterMetaType<Parameter*>();
}

void tst_SecondGenerationModels::startValues_data()
{
    QTest::addColumn<int>("model");
    for (int model : {9, 10, 11, 12})
        QTest::newRow(QByteArray::number(model)) << model;
}

// Every parameter starts at its default, labels as the empty text (whatever
// text the mixer's own table holds), and each is owned by the program.
void tst_SecondGenerationModels::startValues()
{
    QFETCH(int, model);
    // QCOMPARE and QVERIFY return from the function on failure; the scoped pointer deletes the
    // model on that path too.
    QScopedPointer<OrvDeviceParameterModel> m(createSecondGenerationModel(model));

    for (const QList<Parameter*>& list : {m->snapshotParameterList(), m->globalParameterList(),
                                          m->showParameterList(), m->infoParameterList()}) {
        for (Parameter* p : list) {
            QCOMPARE(p->getValue(), p->getDefaultValue());
            // An object handed to QML by an invokable method, with no parent and no explicit
            // ownership, becomes the JavaScript engine's to collect. The lists keep pointers to
            // their parameters, so a collected one would leave a dangling entry behind.
            QCOMPARE(QQmlEngine::objectOwnership(p), QQmlEngine::CppOwnership);
        }
    }
    for (const QList<Parameter*>& list : {ModelLabels::snapshot(m.data()), ModelLabels::global(m.data()),
                                          m->showStringParameterList()}) {
        for (Parameter* p : list) {
            QCOMPARE(p->getFormat(), TOLVAN_FORMAT_STRING);
            QVERIFY(p->getValue().toString().isEmpty());
            QCOMPARE(QQmlEngine::objectOwnership(p), QQmlEngine::CppOwnership);
        }
    }
    QCOMPARE(m->inputName(0)->getParameter(), int(OrvEnums::ORVPARAMETER_NAME));
    QCOMPARE(m->mainoutName(0)->getChannel(), int(OrvEnums::ORVCHANNEL_MAINOUT));
}

void tst_SecondGenerationModels::meters_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QVector<int>>("types");  // normal, gate, compressor, analyser band

    // The four counts add up to the size of the meter list: 143 + 16 + 32 + 31 = 222 for 16
    // channels, 229 + 32 + 50 + 31 = 342 for 32. The gate count equals the number of inputs.
    QTest::newRow("9") << 9 << QVector<int>{143, 16, 32, 31};
    QTest::newRow("10") << 10 << QVector<int>{229, 32, 50, 31};
    QTest::newRow("11") << 11 << QVector<int>{143, 16, 32, 31};
    QTest::newRow("12") << 12 << QVector<int>{229, 32, 50, 31};
}

void tst_SecondGenerationModels::meters()
{
    QFETCH(int, model);
    QFETCH(QVector<int>, types);
    QScopedPointer<OrvDeviceParameterModel> m(createSecondGenerationModel(model));

    // One counter per meter type. A meter's channel field holds its type, 0 to 3, in the order of
    // the types column, and serves as the index here.
    QVector<int> counted(4, 0);
    const QList<MeterParameter*> meters = m->meterParameterList();
    for (MeterParameter* meter : meters) {
        QCOMPARE(meter->getTarget(), int(ORV_TARGET_METER));
        QCOMPARE(meter->getValue().toFloat(), -300.0f);
        // Has to stay ahead of the increment: QVector checks an index only in debug builds, and
        // this line returns before a bad one is used.
        QVERIFY(meter->getChannel() >= 0 && meter->getChannel() < 4);
        ++counted[meter->getChannel()];
    }
    QCOMPARE(counted, types);

    // The analyser bands are one run; the gate gain reductions are inputs only.
    for (int band = 0; band < 31; ++band)
        QCOMPARE(m->rtaMeterBand(band), meters.at(3 + band));
    const int inputs = isThirtyTwoChannel(model) ? 32 : 16;
    for (int input = 0; input < inputs; ++input)
        QCOMPARE(m->inputMeterGateGainreduce(input)->getChannel(), int(OrvEnums::METERTYPE_GATE_GR));
    QVERIFY(!m->matrixMeterOut(0));
}

void tst_SecondGenerationModels::qmlEditsAreReemitted_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("pid");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("snapshot fader") << 12 << "snapshot" << 9 << QVariant(-10.0f);
    // On the 16-channel models the first effects processor's type is row 1825, so 1826 is its
    // first generic value.
    QTest::newRow("snapshot fx value") << 11 << "snapshot" << 1826 << QVariant(77u);
    QTest::newRow("global temperature") << 10 << "global" << 7 << QVariant(30.0f);
    QTest::newRow("show safe") << 9 << "show" << 1 << QVariant(true);
    QTest::newRow("info checksum") << 12 << "info" << 111 << QVariant(1234u);
    QTest::newRow("snapshot label") << 12 << "snapshot-string" << 1 << QVariant(QString("Kick"));
    QTest::newRow("global label") << 11 << "global-string" << 0 << QVariant(QString("x"));
    QTest::newRow("show name") << 11 << "show-string" << 1 << QVariant(QString("Matinee"));
}

void tst_SecondGenerationModels::qmlEditsAreReemitted()
{
    QFETCH(int, model);
    QFETCH(QString, list);
    QFETCH(int, pid);
    QFETCH(QVariant, value);
    QScopedPointer<OrvDeviceParameterModel> m(createSecondGenerationModel(model));
    // A failed check inside the helper returns from the helper alone. Nothing follows here, but
    // code added after this call would have to ask currentTestFailed first.
    checkQmlEditReemitted(m.data(), list, pid, value);
}

void tst_SecondGenerationModels::namedAccessors_data()
{
    QTest::addColumn<int>("model");
    // Of the positions checked here, this one depends on the channel count. The 32-channel table
    // has 18 more solo rows (16 inputs, 2 auxes) and 2 more talkback aux assigns ahead of it: 84 +
    // 18 + 2 = 104.
    QTest::addColumn<int>("lrDefeatPid");
    QTest::newRow("9") << 9 << 84;
    QTest::newRow("10") << 10 << 104;
    QTest::newRow("11") << 11 << 84;
    QTest::newRow("12") << 12 << 104;
}

void tst_SecondGenerationModels::namedAccessors()
{
    QFETCH(int, model);
    QFETCH(int, lrDefeatPid);
    QScopedPointer<OrvDeviceParameterModel> m(createSecondGenerationModel(model));
    const QList<Parameter*> global = m->globalParameterList();
    const QList<Parameter*> info = m->infoParameterList();

    // The positions up to 22 hold for both channel counts, because the solo rows, whose number
    // depends on the channels, come after them.
    QCOMPARE(m->soloLocation(), global.at(2));
    QCOMPARE(m->temperature(), global.at(7));
    QCOMPARE(m->lastSnapshot(), global.at(8));
    QCOMPARE(m->snapshotDirty(), global.at(9));
    QCOMPARE(m->functionGeneratorEnable(), global.at(17));
    QCOMPARE(m->functionGeneratorFader(), global.at(18));
    QCOMPARE(m->functionGeneratorFunction(), global.at(19));
    QCOMPARE(m->functionGeneratorFrequency(), global.at(20));
    QCOMPARE(m->rtaEnable(), global.at(21));
    QCOMPARE(m->rtaInputChannel(), global.at(22));
    QCOMPARE(m->lrDefeat(), global.at(lrDefeatPid));
    QCOMPARE(m->lrDefeat(), m->monitorLr_defeat(0));

    QCOMPARE(m->infoCrcId(), 1);
    QCOMPARE(info.at(m->infoCrcId())->getParameter(), int(OrvEnums::ORVPARAMETER_CRC));
    QCOMPARE(m->imageCrcId(), 3);
    QCOMPARE(m->imageCrc(), info.at(3));
    QCOMPARE(m->notesCrcId(), 11);
    QCOMPARE(m->notesCrc(), info.at(11));
    // The ids count images from 1 while imageCrc counts from 0: image n has id 110 + n, so
    // imageCrcId(64) is 174 and belongs to imageCrc(63).
    QCOMPARE(m->imageCrcId(1), 111);
    QCOMPARE(m->imageCrcId(64), 174);
    QCOMPARE(m->imageCrc(0), info.at(m->imageCrcId(1)));
    QCOMPARE(m->imageCrc(63), info.at(m->imageCrcId(64)));
    // Images count from 1: there is no image 0 or 65, and their ids must not
    // land on a snapshot checksum or past the list.
    QCOMPARE(m->imageCrcId(0), -1);
    // By the same sum, 110 + 0 would be the checksum row of the last snapshot, and 110 + 65 = 175
    // is one past the end of the 175-row list.
    QCOMPARE(m->imageCrcId(65), -1);

    QCOMPARE(m->showNameId(), 1);
    QCOMPARE(m->showName(), m->showStringParameterList().at(1));
    QCOMPARE(m->showName()->getTarget(), int(ORV_TARGET_SHOW));
}

void tst_SecondGenerationModels::dictionaryTree_data()
{
    QTest::addColumn<int>("model");
    QTest::newRow("11") << 11;
    QTest::newRow("12") << 12;
}

// The tree indexes the numeric lists by address; string and meter lists are
// reached by id only.
void tst_SecondGenerationModels::dictionaryTree()
{
    QFETCH(int, model);
    QScopedPointer<OrvDeviceParameterModel> m(createSecondGenerationModel(model));

    // The arguments after the target are, in order, channel kinds and instances, effects and
    // instances, qualifiers and instances, and parameters. Instances count from 1 here and from 0
    // in the accessors, so {2} is inputFader(1). ORVEFFECT_NULL keeps to the fader that sits in no
    // section.
    QCOMPARE(m->parametersFrom(ORV_TARGET_SNAPSHOT, {OrvEnums::ORVCHANNEL_INPUT}, {2},
                               {OrvEnums::ORVEFFECT_NULL}, {}, {}, {}, {OrvEnums::ORVPARAMETER_FADER}),
             QList<Parameter*>{m->inputFader(1)});
    // An empty list puts no limit on its field. Leaving the effect open brings in the send faders:
    // 1 + 6 + 4 = 11 on model 11, 1 + 8 + 4 = 13 on model 12.
    QCOMPARE(m->parametersFrom(ORV_TARGET_SNAPSHOT, {OrvEnums::ORVCHANNEL_INPUT}, {2}, {}, {}, {}, {},
                               {OrvEnums::ORVPARAMETER_FADER})
                 .size(),
             1 + (isThirtyTwoChannel(model) ? 8 : 6) + 4);  // its own, aux-send and FX-send faders
    QCOMPARE(m->parametersFrom(ORV_TARGET_SNAPSHOT, {OrvEnums::ORVCHANNEL_AUX}, {1}, {OrvEnums::ORVEFFECT_GEQ},
                               {}, {OrvEnums::ORVQUALIFIER_BAND}, {31}, {}),
             QList<Parameter*>{m->auxGeqBandGain(0, 30)});
    QCOMPARE(m->parametersFrom(ORV_TARGET_GLOBAL, {OrvEnums::ORVCHANNEL_INPUT}, {1}),
             QList<Parameter*>{m->inputSolo(0)});
    QCOMPARE(m->parametersFrom(ORV_TARGET_SHOW, {OrvEnums::ORVCHANNEL_ROUTING}, {}),
             QList<Parameter*>{m->routingSafe(0)});
    QCOMPARE(m->parametersFrom(ORV_TARGET_INFO, {}, {}, {}, {}, {}, {}, {OrvEnums::ORVPARAMETER_NOTESCRC}),
             QList<Parameter*>{m->notesCrc()});

    // Names are in the snapshot-string list, which the tree does not index.
    QVERIFY(m->parametersFrom(ORV_TARGET_SNAPSHOT, {}, {}, {}, {}, {}, {}, {OrvEnums::ORVPARAMETER_NAME})
                .isEmpty());
    QVERIFY(m->parametersFrom(ORV_TARGET_METER, {}, {}).isEmpty());
}

// The models declare no meta-object of their own: QML sees the base class,
// and its invokable accessors reach the models' rows.
void tst_SecondGenerationModels::qmlSeesTheBaseClass()
{
    for (int model : {11, 12}) {
        QScopedPointer<OrvDeviceParameterModel> m(createSecondGenerationModel(model));
        checkQmlSeesTheBaseClass(m.data());
        // A failed check ends only the helper, so the loop has to ask before it goes on with this
        // model.
        if (QTest::currentTestFailed())
            return;

        // The start value is no row's address and is never dereferenced. If the call left it
        // untouched, the comparison with the row would fail.
        Parameter* generator = reinterpret_cast<Parameter*>(1);
        QVERIFY(QMetaObject::invokeMethod(m.data(), "functionGeneratorEnable", Q_RETURN_ARG(Parameter*, generator)));
        QCOMPARE(generator, m->globalParameterList().at(17));

        Parameter* matrix = reinterpret_cast<Parameter*>(1);
        QVERIFY(QMetaObject::invokeMethod(m.data(), "matrixFader", Q_RETURN_ARG(Parameter*, matrix),
                                          Q_ARG(int, 0)));
        // The call has to succeed and yet yield null. Had matrix started at null, a result that
        // was never written would pass unnoticed.
        QVERIFY(!matrix);
    }
}

// The tables are shared; the parameters are not.
void tst_SecondGenerationModels::modelsAreIndependent()
{
    QScopedPointer<OrvDeviceParameterModel> a(createSecondGenerationModel(12));
    QScopedPointer<OrvDeviceParameterModel> b(createSecondGenerationModel(10));
    checkModelsAreIndependent(a, b);
}

void tst_SecondGenerationModels::rowsShareOneDescriptor_data()
{
    QTest::addColumn<int>("model");
    QTest::newRow("16 channels") << 11;
    QTest::newRow("32 channels") << 12;
}

// Each parameter reads its row's values through a shared descriptor: the
// values must be the row's, and the parameters of rows with equal values
// (the same control on every channel, in every model) must share one.
void tst_SecondGenerationModels::rowsShareOneDescriptor()
{
    QFETCH(int, model);
    QScopedPointer<OrvDeviceParameterModel> a(createSecondGenerationModel(model));
    QScopedPointer<OrvDeviceParameterModel> b(createSecondGenerationModel(model));
    const BrindleTable& table = isThirtyTwoChannel(model) ? Brindle32::table() : Brindle16::table();

    const struct {
        BrindleList list;
        Orv_target target;
        QList<Parameter*> (OrvDeviceParameterModel::*parameters)() const;
    } lists[] = {
        {BrindleList::Snapshot, ORV_TARGET_SNAPSHOT, &OrvDeviceParameterModel::snapshotParameterList},
        {BrindleList::Global, ORV_TARGET_GLOBAL, &OrvDeviceParameterModel::globalParameterList},
        {BrindleList::Show, ORV_TARGET_SHOW, &OrvDeviceParameterModel::showParameterList},
        {BrindleList::Info, ORV_TARGET_INFO, &OrvDeviceParameterModel::infoParameterList},
    };
    QHash<const ParameterDescriptor*, int> users;
    int parameters = 0;
    for (const auto& l : lists) {
        const std::vector<BrindleParameterDescriptor>& rows = table.descriptors(l.list);
        const QList<Parameter*> ofA = (a.data()->*l.parameters)();
        const QList<Parameter*> ofB = (b.data()->*l.parameters)();
        // Ends the test before a row is read beyond the table when the lengths differ.
        QCOMPARE(ofA.size(), int(rows.size()));
        for (int i = 0; i < ofA.size(); ++i) {
            const BrindleParameterDescriptor& r = rows[size_t(i)];
            const ParameterDescriptor* d = ofA.at(i)->descriptor();
            // The code maps translate the row's codes first, as the descriptor holds OrvEnums
            // kinds. These values include no pid, instance or link, which is why inputFader(0) and
            // inputFader(1) can share one descriptor.
            const ParameterDescriptor::Row expected{TOLVAN_format(r.format),
                                                    int(l.target),
                                                    BrindleCodeMap::channelKind(r.channel),
                                                    BrindleCodeMap::sectionKind(r.section),
                                                    BrindleCodeMap::qualifier(r.qualifier),
                                                    BrindleCodeMap::parameterKind(r.parameter),
                                                    r.rawMinimum,
                                                    r.rawMaximum,
                                                    r.rawDefault,
                                                    false};
            if (!(d->row() == expected))
                QFAIL(qPrintable(QStringLiteral("row %1 of list %2: the descriptor is not the row's")
                                     .arg(i)
                                     .arg(int(l.list))));
            QCOMPARE(ofA.at(i)->getBytes(true), r.rawDefault);
            QCOMPARE(ofB.at(i)->descriptor(), d);
            // Asking again for equal values must give back the stored object; a new one would have
            // another address.
            QCOMPARE(ParameterDescriptor::shared(expected), d);
            ++users[d];
            // Ends at 3232 + 88 + 47 + 175 = 3542 for 16 channels, the sum of the four list sizes,
            // so the final check there allows at most 708 descriptors.
            ++parameters;
        }
    }
    // Distinct descriptors hold distinct values.
    const QList<const ParameterDescriptor*> distinct = users.keys();
    for (int i = 0; i < distinct.size(); ++i) {
        for (int j = i + 1; j < distinct.size(); ++j)
            QVERIFY(!(distinct.at(i)->row() == distinct.at(j)->row()));
    }
    // The same control on two channels shares its descriptor.
    QCOMPARE(a->inputFader(0)->descriptor(), a->inputFader(1)->descriptor());
    // The channel kind is part of the descriptor's values, so faders of different kinds stay apart
    // even with equal ranges.
    QVERIFY(a->inputFader(0)->descriptor() != a->auxFader(0)->descriptor());
    // Some defaults rise with the instance, so not every run shares one;
    // most do (the 16-channel table: about 400 descriptors for 3500 rows).
    QVERIFY2(distinct.size() * 5 < parameters,
             qPrintable(QStringLiteral("%1 descriptors for %2 parameters").arg(distinct.size()).arg(parameters)));
}

// Starts a QCoreApplication, which needs no display. The moc include below is needed because the
// Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_SecondGenerationModels)
#include "tst_SecondGenerationModels.moc"
