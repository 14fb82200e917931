#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

#include "OrvEnums.h"
#include "OrvTypes.h"
#include "TolvanEnums.h"

// The constant per-model catalogue of the mixer family, for QML and for
// callers that hold a model number: product names and pictures, which models
// are offered offline, data-format versions, show parameter and meter counts,
// firmware application and component ids and names, and display labels of
// routing sources. The answers come from the model rows (MixerModelTable);
// nothing here tests model numbers.
//
// It holds no state, so it is called from the GUI thread (QML, shows, the
// readout) and from the communications thread (the connection and the
// firmware machines) without a lock. Values outside the known models get
// neutral answers: 0 for counts and versions, -1 for ids, "Unknown" texts.
// Every operation is a slot so that QML (as `_orvdeviceinfo`) can call it.
class OrvDeviceInfo : public QObject
{
    Q_OBJECT

public:
    static OrvDeviceInfo* singleton();

public slots:
    TolvanEnums::CORVANE_model modelFromString(const QString& productName) const;
    QString stringFromModel(TolvanEnums::CORVANE_model model) const;
    bool isSupportedModel(TolvanEnums::CORVANE_model model) const;
    // The supported models in model order, for the offline and demo lists.
    QVariantList offeredModels() const;
    // The key of the model's firmware manifest; empty for none.
    QString manifestNameForModel(TolvanEnums::CORVANE_model model) const;

    int majorXmlVersionForModel(TolvanEnums::CORVANE_model model) const;
    // major << 16 | minor, the TOLVAN_xml_version that stamps shows and snapshots.
    quint32 fullXmlVersionForModel(TolvanEnums::CORVANE_model model) const;

    // "qrc:/..." URLs of the product pictures; empty for a model without one.
    QString imageSmallGrey(TolvanEnums::CORVANE_model model) const;
    QString imageSmallGrey(const QString& productName) const;
    QString imageLargeGrey(TolvanEnums::CORVANE_model model) const;
    QString imageLargeGrey(const QString& productName) const;
    QString imageSmallGreen(TolvanEnums::CORVANE_model model) const;
    QString imageSmallGreen(const QString& productName) const;

    int numberOfShowParametersForModel(TolvanEnums::CORVANE_model model) const;
    int numberOfMetersForModel(TolvanEnums::CORVANE_model model) const;

    // Firmware ids. Component ids count from 1; 0 and -1 both mean the model
    // has no such component.
    int bootAppId(TolvanEnums::CORVANE_model model) const;
    int mainAppId(TolvanEnums::CORVANE_model model) const;
    int firstMiniComponentId(TolvanEnums::CORVANE_model model) const;
    int lastMiniComponentId(TolvanEnums::CORVANE_model model) const;
    int firstMainComponentId(TolvanEnums::CORVANE_model model) const;
    int lastMainComponentId(TolvanEnums::CORVANE_model model) const;
    int firmwareOSComponentId(TolvanEnums::CORVANE_model model) const;
    int firmwareAppComponentId(TolvanEnums::CORVANE_model model) const;
    int firmwareInterfaceComponentId(TolvanEnums::CORVANE_model model) const;
    int firmwareDSPComponentId(TolvanEnums::CORVANE_model model) const;
    int firmwareRecordComponentId(TolvanEnums::CORVANE_model model) const;
    // The last component id; a manifest has one slot more, indexed by id.
    int totalFirmwareComponents(TolvanEnums::CORVANE_model model) const;

    int firmwareFPGAComponentId(TolvanEnums::CORVANE_model model) const;
    int firmwareDanteOSComponentId(TolvanEnums::CORVANE_model model) const;
    int firmwareDanteAppComponentId(TolvanEnums::CORVANE_model model) const;
    int firmwareDanteCapComponentId(TolvanEnums::CORVANE_model model) const;
    int firmwareDanteBuildComponentId(TolvanEnums::CORVANE_model model) const;
    int firmwareVantorComponentId(TolvanEnums::CORVANE_model model) const;
    int firmwareGraphicsComponentId(TolvanEnums::CORVANE_model model) const;
    int firmwareSurfaceComponentId(TolvanEnums::CORVANE_model model) const;
    int firmwareImageComponentId(TolvanEnums::CORVANE_model model) const;

    QString appStringForModel(TolvanEnums::CORVANE_model model, int appid) const;
    QString componentStringForModel(TolvanEnums::CORVANE_model model, int cid) const;
    bool isDanteComponentForModel(TolvanEnums::CORVANE_model model, int cid) const;

    // Hardware components and option cards as the mixer reports them.
    QString hcid2string(int hcid) const;
    QString hcval2string(int hcval) const;

    // Short label of a routing source (kind base plus 0-based index).
    QString stringForRoute(OrvEnums::TOLVAN_routingsrc source, TolvanEnums::CORVANE_model model) const;
    QString stringFromRoute(int source, TolvanEnums::CORVANE_model model) const;

    // Short names of address kinds, for diagnostic displays.
    QString stringForChannelType(OrvEnums::OrvChannel kind) const;
    QString stringForEffectType(OrvEnums::OrvEffect kind) const;
    QString stringForQualifierType(OrvEnums::OrvQualifier kind) const;
    QString stringForParameterType(OrvEnums::OrvParameter kind) const;

private:
    OrvDeviceInfo();
};
