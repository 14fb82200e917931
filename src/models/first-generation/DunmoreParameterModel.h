#ifndef DUNMOREPARAMETERMODEL_H
#define DUNMOREPARAMETERMODEL_H

#include "OrvDeviceParameterModel.h"

// Parameter model of the 32-channel rack mixers (Calder, Jessop). Interim
// form: every list at its full length, the device-wide and solo rows
// described, the rest placeholders until the complete tables land.
class DunmoreParameterModel : public OrvDeviceParameterModel
{
    Q_OBJECT

public:
    explicit DunmoreParameterModel(QObject *parent);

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
    Parameter *matrixSolo(int matrix) override;
    Parameter *monitorLr_defeat(int monitor) override;

    using OrvDeviceParameterModel::imageCrc;

private:
    // Element base + index of the global list; null outside the block.
    Parameter *globalInBlock(int base, int count, int index) const;
};

#endif // DUNMOREPARAMETERMODEL_H
