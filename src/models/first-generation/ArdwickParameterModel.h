#pragma once

#include "FirstGenerationTable.h"
#include "OrvDeviceParameterModel.h"

#include <vector>

// Parameter model of the first-generation 16-channel mixers
// (model values 1 to 3) and of every model the device factory gives no other
// parameter model; the show library also builds one to make the default show
// of model value 3. Complete when the constructor returns:
// every list filled from the family's tables (Ardwick) and the dictionary tree
// built. Declares no meta-object of its own, so QML sees an
// OrvDeviceParameterModel.
//
// Every accessor computes its row from the same block definitions that
// build the tables (first row + stride * a + step * b) and reads one list
// element: no search, no copy. Controls the mixer lacks, and arguments
// outside a control's instance range, give null.
class ArdwickParameterModel : public OrvDeviceParameterModel
{
public:
    explicit ArdwickParameterModel(QObject* parent);

    Parameter* temperature() override;
    Parameter* lastSnapshot() override;
    Parameter* snapshotDirty() override;
    Parameter* rtaEnable() override;
    Parameter* rtaInputChannel() override;
    Parameter* functionGeneratorFader() override;
    Parameter* functionGeneratorFrequency() override;
    Parameter* functionGeneratorFunction() override;
    Parameter* functionGeneratorEnable() override;
    Parameter* soloLocation() override;
    Parameter* lrDefeat() override;
    int infoCrcId() override;
    int imageCrcId() override;
    int imageCrcId(int n) override;
    int notesCrcId() override;
    Parameter* imageCrc() override;
    Parameter* notesCrc() override;
    int showNameId() override;
    Parameter* showName() override;

    void createParameters() override;

#define ORV_ACCESSOR1(Result, name, a) Result* name(int a) override;
#define ORV_ACCESSOR2(Result, name, a, b) Result* name(int a, int b) override;
#define ORV_NAME_ACCESSOR1(Result, name, a) \
    using OrvDeviceParameterModel::name; \
    Result* name(const ChannelNameKey& key, int a) override;
#include "OrvParameterAccessors.def"
#undef ORV_ACCESSOR1
#undef ORV_ACCESSOR2
#undef ORV_NAME_ACCESSOR1

private:
    Parameter* element(const FirstGenerationAccessor& accessor, int a, int b) const;
    template <typename Row>
    void fill(QList<Parameter*>& list, const std::vector<Row>& rows, Orv_target target);
};
