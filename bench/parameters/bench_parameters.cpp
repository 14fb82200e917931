/*
 * Times four basic operations on parameters: setting a value, reading a synced size, picking out
 * one channel's rows and finding a row by id. The first two work on a lone Parameter that has no
 * model. The other two each build a SyntheticModel before the timed loop, so its construction is
 * not measured.
 */
#include <QtTest>

#include "OrvDeviceParameterModel.h"

// A model the size of the largest mixer's snapshot list (5258 rows), with
// 32 inputs of 100 rows each and the rest spread over other kinds.
class SyntheticModel : public OrvDeviceParameterModel
{
public:
    SyntheticModel() : OrvDeviceParameterModel(nullptr)
    {
        // A virtual call made in a constructor runs this class's own override, so the synthetic
        // rows are in the list before the tree is built.
        createParameters();
        buildDictionaryTree();
    }

    void createParameters() override
    {
        // The id equals the row index. Input rows come in blocks of 100: rows 600 to 699 give 600
        // / 100 + 1 = 7, channel 7. From row 3200 on, the channel cycles through 1 to 16.
        for (int i = 0; i < 5258; ++i) {
            const bool input = i < 3200;
            appendParameter(m_snapshotParameters,
                            new Parameter(this, unsigned(i), TOLVAN_FORMAT_FLOAT, ORV_TARGET_SNAPSHOT,
                                          input ? OrvEnums::ORVCHANNEL_INPUT : OrvEnums::ORVCHANNEL_AUX,
                                          quint16(input ? i / 100 + 1 : i % 16 + 1),
                                          OrvEnums::ORVEFFECT_PEQ, 1, OrvEnums::ORVQUALIFIER_HIGH, 1,
                                          i % 147, 0xFFFFFFFFu, 0xC2F00000u, 0x41200000u, 0u, false));
        }
    }

    Parameter* temperature() override { return nullptr; }
    Parameter* lastSnapshot() override { return nullptr; }
    Parameter* snapshotDirty() override { return nullptr; }
    Parameter* rtaEnable() override { return nullptr; }
    Parameter* rtaInputChannel() override { return nullptr; }
    Parameter* functionGeneratorFader() override { return nullptr; }
    Parameter* functionGeneratorFrequency() override { return nullptr; }
    Parameter* functionGeneratorFunction() override { return nullptr; }
    Parameter* functionGeneratorEnable() override { return nullptr; }
    Parameter* soloLocation() override { return nullptr; }
    Parameter* lrDefeat() override { return nullptr; }
    int infoCrcId() override { return 1; }
    int imageCrcId() override { return 3; }
    int imageCrcId(int n) override { return 110 + n; }
    int notesCrcId() override { return 11; }
    Parameter* imageCrc() override { return nullptr; }
    Parameter* notesCrc() override { return nullptr; }
    int showNameId() override { return 1; }
    Parameter* showName() override { return nullptr; }
};

class bench_Parameters : public QObject
{
    Q_OBJECT

private slots:
    void setValue()
    {
        Parameter p(nullptr, 0, TOLVAN_FORMAT_FLOAT, ORV_TARGET_SNAPSHOT, 1, 1, 0, 0, 0, 0, 6, 0,
                    0xC2F00000u, 0x41200000u, 0u, false);
        // The value climbs by 0.25 to 5.25, then drops to -5, so no call repeats the value set
        // just before it.
        double v = 0;
        QBENCHMARK {
            v = v > 5 ? -5 : v + 0.25;
            p.setValue(v, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        }
    }

    void syncedBytes()
    {
        Parameter p(nullptr, 0, TOLVAN_FORMAT_UINT, ORV_TARGET_SNAPSHOT, 1, 1, 0, 0, 0, 0, 6, 0, 0u,
                    0xFFFFFFFFu, 0u, false);
        // Summing the results and checking them afterwards keeps the calls from being optimised
        // away.
        quint32 sum = 0;
        QBENCHMARK {
            sum += p.syncedBytes();
        }
        QVERIFY(sum == 0);
    }

    void parametersFromOneChannel()
    {
        SyntheticModel model;
        // AUX rows also use channel 7, so the count is 100 only if the kind is matched as well.
        int found = 0;
        QBENCHMARK {
            found = model.parametersFrom(ORV_TARGET_SNAPSHOT, {OrvEnums::ORVCHANNEL_INPUT}, {7}).size();
        }
        QCOMPARE(found, 100);
    }

    void lookupById()
    {
        SyntheticModel model;
        Parameter* p = nullptr;
        // Ids run from 0 to 5257 and wrap, which spreads the lookups over the whole list.
        int id = 0;
        QBENCHMARK {
            p = model.snapshotParameterFromID(id);
            id = (id + 1) % 5258;
        }
        QVERIFY(p);
    }
};

QTEST_GUILESS_MAIN(bench_Parameters)
#include "bench_parameters.moc"
