#ifndef ARDWICKPARAMETERMODEL_H
#define ARDWICKPARAMETERMODEL_H

#include "OrvDeviceParameterModel.h"

// Parameter model of the first-generation tablet mixers (Ardwick, Bexley and
// every model without a table of its own). Interim form: every list at its
// full length, the device-wide and solo rows described, the rest placeholders
// until the complete tables land.
class ArdwickParameterModel : public OrvDeviceParameterModel
{
    Q_OBJECT

public:
    explicit ArdwickParameterModel(QObject *parent);

    void createParameters() override;

    Parameter *temperature() override;
    Parameter *lastSnapshot() override;
    Parameter *snapshotDirty() override;
    Parameter *rtaEnable() override;
    Parameter *rtaInputChannel() override;
    Parameter *functionGeneratorFader() override;
    Parameter *functionGeneratorFrequency() override;
    Parameter *functionGeneratorFunction() override;
    Parameter *functionGeneratorEnable() override;
    Parameter *soloLocation() override;
    Parameter *lrDefeat() override;
    int infoCrcId() override;
    int imageCrcId() override;
    int imageCrcId(int n) override;
    int notesCrcId() override;
    Parameter *imageCrc() override;
    Parameter *notesCrc() override;
    int showNameId() override;
    Parameter *showName() override;

    Parameter *inputSolo(int input) override;
    Parameter *ipadinSolo(int ipadin) override;
    Parameter *fxsendSolo(int fxsend) override;
    Parameter *fxreturnSolo(int fxreturn) override;
    Parameter *subgroupSolo(int subgroup) override;
    Parameter *auxSolo(int aux) override;
    Parameter *vcaSolo(int vca) override;
    Parameter *monitorLr_defeat(int monitor) override;

    using OrvDeviceParameterModel::imageCrc;

private:
    // Element base + index of the global list; null outside the block.
    Parameter *globalInBlock(int base, int count, int index) const;
};

#endif // ARDWICKPARAMETERMODEL_H
