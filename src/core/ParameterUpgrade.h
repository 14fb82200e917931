#pragma once

#include "OrvTypes.h"
#include "TolvanEnums.h"

#include <QList>
#include <QString>

class OrvDevice;

// Upgrade of stored parameter data (show files, snapshots, the archived mixer
// state) from an older data-format version of a model's parameter tables to
// the current one.
//
// The walks follow per-version row-mapping tables. This program carries no
// such tables: every walk answers "no mapping" (null, -1, 0xFFFFFFFF), so
// data of the current version loads as it is and the readers refuse data of
// any other version (isUpgradeAvailable) instead of mapping it wrongly.
//
// Kinds are the Orv_target values 2 global, 3 show, 4 info, 5 snapshot; rows
// count from 0. Everything here except voidValueFromPid depends only on its
// arguments and may be called from any thread.

// One archived raw value: set when the mixer reported it.
struct current_state_initializer
{
    quint8 initialized = 0;
    carillo_parameter_value value = 0;
};

// One entry of a row-mapping table: the row that held the parameter in the
// older version (-1 when it did not exist there) and the raw word to use then.
struct pid_initializer
{
    qint32 oldRow;
    quint32 defaultValue;
};

// The entry for a row of the current version in the older version, or null
// when there is nothing to map (no tables for the model, the version is not
// one of its older versions, or the kind is not 2 to 5).
const pid_initializer* initializerFromPID(int row, unsigned char kind, TolvanEnums::CORVANE_model model,
                                          TOLVAN_xml_version savedMajorVersion);
// The old label row of a label row of the current version; -1 for a new
// label and for every case without tables. Kinds: 5 snapshot labels, 2 global
// labels.
int labelInitializerFromPID(int labelRow, unsigned char kind, TolvanEnums::CORVANE_model model,
                            TOLVAN_xml_version savedMajorVersion);

// Whether stored data of the model at that major version can be brought to
// the current version: true for the current version itself (nothing to do),
// false for every other version, as no mapping tables are carried.
bool isUpgradeAvailable(TolvanEnums::CORVANE_model model, TOLVAN_xml_version savedMajorVersion);
// The message with which data of an older (or unknown) version is refused.
QString upgradeRefusalMessage(TolvanEnums::CORVANE_model model, quint32 savedVersion);

// The saved word converted to the meaning of the current version; only the
// delay-to-distance rows of model 1 at version 5 change.
carillo_parameter_value updateValue(carillo_parameter_value word, int savedRow, Orv_target target,
                                    TolvanEnums::CORVANE_model model, TOLVAN_xml_version savedMajorVersion);

// Default raw word of the device's parameter at that row of target 2 to 5;
// 0xFFFFFFFF for another target or a row outside the list.
quint32 voidValueFromPid(OrvDevice* device, int row, Orv_target target);

// Current-version raw word of a snapshot (global) row from archived values of
// the older version; 0xFFFFFFFF when there is no mapping. Each decision is
// logged at debug level. `initializers` holds `initializerCount` entries; an
// old row outside them counts as not initialised.
quint32 updateSnapshotPID(OrvDevice* device, int row, const current_state_initializer* initializers,
                          int initializerCount, TolvanEnums::CORVANE_model model,
                          TOLVAN_xml_version savedMajorVersion);
quint32 updateGlobalPID(OrvDevice* device, int row, const current_state_initializer* initializers,
                        int initializerCount, TolvanEnums::CORVANE_model model,
                        TOLVAN_xml_version savedMajorVersion);

// Writes the archived label of the mapped old label row into the slot (64
// bytes for snapshot labels, 256 for global labels), cut to the slot, or
// leaves the slot untouched for a new label.
void updateSnapshotLID(int labelRow, const QList<QString>* labels, TolvanEnums::CORVANE_model model,
                       TOLVAN_xml_version savedMajorVersion, unsigned char* slot);
void updateGlobalLID(int labelRow, const QList<QString>* labels, TolvanEnums::CORVANE_model model,
                     TOLVAN_xml_version savedMajorVersion, unsigned char* slot);

// The LAST row index of a kind at a data-format major version (row count
// less one); version 0 stands for the current version. 0 for every model,
// version or kind without a count.
int globalParametersForModel(TolvanEnums::CORVANE_model model, TOLVAN_xml_version majorVersion);
int showParametersForModel(TolvanEnums::CORVANE_model model, TOLVAN_xml_version majorVersion);
int infoParametersForModel(TolvanEnums::CORVANE_model model, TOLVAN_xml_version majorVersion);
int snapshotParametersForModel(TolvanEnums::CORVANE_model model, TOLVAN_xml_version majorVersion);
int globalLabelParametersForModel(TolvanEnums::CORVANE_model model, TOLVAN_xml_version majorVersion);
int snapshotLabelParametersForModel(TolvanEnums::CORVANE_model model, TOLVAN_xml_version majorVersion);
