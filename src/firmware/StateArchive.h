#pragma once

#include "OrvTypes.h"
#include "ParameterUpgrade.h"
#include "TolvanEnums.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVector>

class OrvDevice;

// The mixer state archive ("current_state.bin"): the parameter values and
// labels a mixer reports during the synchronisation before a firmware update,
// written as one file that the mixer restores itself from after the update.
//
// Layout, little-endian: a header [data-format version, 0, N, CRC-32 of the
// payload] and N payload words: the mixer name (64 bytes), the network block
// (16-byte static IP block, or the 260-byte Wi-Fi record on models 9 and 10),
// the snapshot, global and (zero) info values, 64-byte snapshot labels,
// 256-byte global labels, zeros to the end. N counts a 65-word network block
// on models 9 to 12, so models 11 and 12 end in 244 spare zero bytes.

// Stores the values of one parameter run (a SET APP PARAMETER message):
// payload word 0 is the first id, word 1 the run header, the i-th value word
// i + 2; ids run up from pid or down. Target 5 fills snapshotInitializers,
// target 2 globalInitializers (each sized for the model at version); ids
// beyond the model's table and values beyond payloadWords are dropped.
void saveCurrentStatePID(quint32 pid, TolvanEnums::CORVANE_model model, TOLVAN_xml_version version,
                         Orv_target target, current_state_initializer* globalInitializers,
                         current_state_initializer* snapshotInitializers, bool increment, quint16 count,
                         const quint32* payload, quint32 payloadWords);
// Stores the labels of one string run (a SET APP STRING message): texts from
// payload byte 8, each ended by a zero byte, at most 64 (snapshot) or 256
// (global) bytes with the zero. A text too long or running past payloadWords
// ends the run; ids beyond the table are skipped without taking a text.
void saveCurrentStatePID(quint32 pid, TolvanEnums::CORVANE_model model, TOLVAN_xml_version version,
                         Orv_target target, QList<QString>* labels, bool increment, quint16 count,
                         const char* payload, quint16 payloadWords);

// What the archive is built from.
struct StateArchiveInput {
    TolvanEnums::CORVANE_model model = TolvanEnums::CORVANE_model(0);
    // The mixer's data-format major version; 0 when it is the application's.
    TOLVAN_xml_version version = 0;
    OrvDevice* device = nullptr;  // defaults of values never reported
    QString name;
    QByteArray networkBlock;      // 16 bytes (static IP) or 260 (Wi-Fi record)
    QVector<current_state_initializer> snapshots;
    QVector<current_state_initializer> globals;
    QList<QString> snapshotLabels;
    QList<QString> globalLabels;
};

// Payload words N of the model's archive; 0 for a model without one.
quint32 stateArchiveWords(TolvanEnums::CORVANE_model model);
// The network block of a model: 16 for the static IP block, 260 for the
// Wi-Fi record, 0 for none.
int stateArchiveNetworkBytes(TolvanEnums::CORVANE_model model);
// The 16-byte static IP block: fixed-address flag, three zero bytes, address,
// mask and gateway little-endian.
QByteArray staticIpBlock(bool isStatic, quint32 address, quint32 mask, quint32 gateway);

// Writes payload sections 3 to 7 translated from the mixer's version into
// buffer (of bufferSize bytes) from *offset on, and advances *offset; false
// when they do not fit.
bool updateFromModel(OrvDevice* device, TolvanEnums::CORVANE_model model, TOLVAN_xml_version version,
                     const QVector<current_state_initializer>& snapshotInitializers,
                     const QVector<current_state_initializer>& globalInitializers,
                     const QList<QString>* snapshotLabels, const QList<QString>* globalLabels, quint8* buffer,
                     quint32 bufferSize, quint32* offset);

// The whole file (header and payload); empty when the model has no archive,
// the mixer's version cannot be translated or the layout does not fit.
QByteArray buildStateArchive(const StateArchiveInput& input);
