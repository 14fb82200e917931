#pragma once

#include "SkerryDeviceParameterModel.h"

#include <QMap>
#include <QString>
#include <QVector>
#include <QtGlobal>

// One row of the speaker tables, as the box's tables lay it out.
struct Nylespeaker1_parameter_descriptor {
    qint32 channel;
    qint32 channelInstance;
    qint32 section;
    qint32 sectionInstance;
    qint32 qualifier;
    qint32 qualifierInstance;
    qint32 parameter;
    qint32 linkedRow;
    qint32 destinationLinkRow;
    quint16 format;
    quint32 min;
    quint32 max;
    quint32 defaultValue;
};

// Targets of the speaker's parameters on the wire.
enum NYLE_target { NYLE_TARGET_METER = 1, NYLE_TARGET_STATUS = 3, NYLE_TARGET_USER = 4 };

// The speaker's tables: 32 status rows, 89 user rows and the types of the 36
// meters. Expanded once from their block definitions.
const QVector<Nylespeaker1_parameter_descriptor>& gNylespeaker1StatusParameterTable();
const QVector<Nylespeaker1_parameter_descriptor>& gNylespeaker1UserParameterTable();
const QVector<int>& g_Nylespeaker1MeterTypeTable();

// A look-up index kept for the model's shape; nothing fills or reads it.
struct SkerryParameterDictionaryTree {
    QMap<QString, int> byName;
    QMap<int, QString> byId;
};

// The speaker model the factory builds: the status, user and meter lists
// filled from the speaker tables; the other lists stay empty.
class SkerryParameterModel : public SkerryDeviceParameterModel
{
    Q_OBJECT

public:
    explicit SkerryParameterModel(QObject* parent = nullptr);

    void createParameters() override;
    Parameter* createParameter(int row, NYLE_target target, const Nylespeaker1_parameter_descriptor& descriptor);
    // The speaker's parameter code as the parameter kind: 0 to 128, else -1.
    static int parameterTypeFrom(int code);

private:
    SkerryParameterDictionaryTree m_dictionary;
};
