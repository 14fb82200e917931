/*
 * Carries archived words and labels of an older data format over to rows of the current one, and
 * decides whether stored data can be read at all. The public update functions only pick the kind,
 * the slot size and the log text; updatePid and updateLid do the work. Both first ask the row
 * mapping for the old row, then take the archived entry there. Without a usable entry, a word
 * falls back to a default or 0xFFFFFFFF, while a label slot stays untouched.
 */
#include "ParameterUpgrade.h"
#include "LogCategories.h"

#include "OrvDevice.h"
#include "OrvDeviceInfo.h"
#include "OrvDeviceParameterModel.h"
#include "Parameter.h"

#include <QtDebug>

#include <cstring>

namespace {

// Matches seven rows, 81 apart: 1486, 1567 and so on up to 1972 = 1486 + 6 * 81.
bool isDelayRow(int row)
{
    return row >= 1486 && row <= 1972 && (row - 1486) % 81 == 0;
}

// Copies the bits without converting the number: 0x3F800000 becomes 1.0, not 1065353216.0. Going
// through memcpy avoids the aliasing rules a pointer cast would break.
float floatOf(quint32 word)
{
    float value;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

quint32 wordOf(float value)
{
    quint32 word;
    std::memcpy(&word, &value, sizeof word);
    return word;
}

quint32 updatePid(OrvDevice* device, int row, const current_state_initializer* initializers,
                  int initializerCount, TolvanEnums::CORVANE_model model, TOLVAN_xml_version savedMajorVersion,
                  Orv_target target, const char* kindText)
{
    const pid_initializer* entry = initializerFromPID(row, quint8(target), model, savedMajorVersion);
    if (!entry)
        return 0xFFFFFFFFu;
    if (entry->oldRow < 0) {
        qCDebug(lcCore, "\t%s %d = default = 0x%08X", kindText, row, entry->defaultValue);
        return entry->defaultValue;
    }
    // Negative old rows have already returned, so only the upper bound needs checking before the
    // array is indexed. A null array, a row past its end and an entry never set all lead to the
    // mapping's default.
    const bool known = initializers && entry->oldRow < initializerCount && initializers[entry->oldRow].initialized;
    if (known) {
        const quint32 word = initializers[entry->oldRow].value;
        // The test uses the old row, since the word still has the meaning of the saved version and
        // updateValue expects the saved row. Other words pass through bit for bit.
        if (target == ORV_TARGET_SNAPSHOT && savedMajorVersion == 5 && isDelayRow(entry->oldRow)) {
            const float before = floatOf(word);
            const float after = floatOf(updateValue(word, entry->oldRow, ORV_TARGET_SNAPSHOT,
                                                    TolvanEnums::CORVANE_MODEL_ARDWICK, 5));
            qCDebug(lcCore, "\t%s %d = %f -> %f (delay to distance conversion)", kindText, row, double(before),
                   double(after));
            return wordOf(after);
        }
        qCDebug(lcCore, "\t%s %d = 0x%08X", kindText, row, word);
        return word;
    }
    qCDebug(lcCore, "\t%s %d = uninitialized = default = 0x%08X", kindText, row, voidValueFromPid(device, row, target));
    return entry->defaultValue;
}

void updateLid(int labelRow, const QList<QString>* labels, TolvanEnums::CORVANE_model model,
               TOLVAN_xml_version savedMajorVersion, unsigned char* slot, int slotSize, unsigned char kind,
               const char* kindText)
{
    const int oldRow = labelInitializerFromPID(labelRow, kind, model, savedMajorVersion);
    // Returning before any write is what keeps the slot's contents when there is no old label to
    // copy.
    if (oldRow < 0 || !labels || oldRow >= labels->size() || !slot) {
        qCDebug(lcCore, "\t%s %d = default", kindText, labelRow);
        return;
    }
    const QString& label = labels->at(oldRow);
    qCDebug(lcCore, "\t%s %d = %s", kindText, labelRow, label.toLocal8Bit().constData());
    const QByteArray bytes = label.toUtf8();
    // The limit counts UTF-8 bytes, not characters: 70 bytes for a 64-byte slot lose the last 6.
    // No terminating zero is added, and bytes beyond a shorter label keep their earlier contents.
    std::memcpy(slot, bytes.constData(), size_t(qMin(bytes.size(), slotSize)));
}

} // namespace

bool isUpgradeAvailable(TolvanEnums::CORVANE_model model, TOLVAN_xml_version savedMajorVersion)
{
    const int current = OrvDeviceInfo::singleton()->majorXmlVersionForModel(model);
    // A current version of 0 always gives false, even when the saved version is 0 too and the two
    // would compare equal.
    return current != 0 && savedMajorVersion == TOLVAN_xml_version(current);
}

QString upgradeRefusalMessage(TolvanEnums::CORVANE_model model, quint32 savedVersion)
{
    const quint32 current = OrvDeviceInfo::singleton()->fullXmlVersionForModel(model);
    // Accepts a full version, with the major number in the upper 16 bits, or a bare major number:
    // 0x00050002 reads as 5.2, and 5 as 5.0.
    const quint32 major = savedVersion >= 0x10000 ? savedVersion >> 16 : savedVersion;
    const quint32 minor = savedVersion >= 0x10000 ? savedVersion & 0xFFFF : 0;
    return QStringLiteral("Stored data of format version %1.%2 cannot be read: this program reads only "
                          "format version %3.%4 of the %5.")
        .arg(major)
        .arg(minor)
        .arg(current >> 16)
        .arg(current & 0xFFFF)
        .arg(OrvDeviceInfo::singleton()->stringFromModel(model));
}

quint32 voidValueFromPid(OrvDevice* device, int row, Orv_target target)
{
    OrvDeviceParameterModel* model = device ? device->parameterModel() : nullptr;
    if (!model)
        return 0xFFFFFFFFu;
    QList<Parameter*> list;
    switch (target) {
    case ORV_TARGET_GLOBAL: list = model->globalParameterList(); break;
    case ORV_TARGET_SHOW: list = model->showParameterList(); break;
    case ORV_TARGET_INFO: list = model->infoParameterList(); break;
    case ORV_TARGET_SNAPSHOT: list = model->snapshotParameterList(); break;
    default: return 0xFFFFFFFFu;
    }
    // The row is used directly as the list position, so the model's lists must keep the row order
    // of the tables.
    if (row < 0 || row >= list.size())
        return 0xFFFFFFFFu;
    return list.at(row)->getBytes(true);
}

quint32 updateSnapshotPID(OrvDevice* device, int row, const current_state_initializer* initializers,
                          int initializerCount, TolvanEnums::CORVANE_model model,
                          TOLVAN_xml_version savedMajorVersion)
{
    return updatePid(device, row, initializers, initializerCount, model, savedMajorVersion, ORV_TARGET_SNAPSHOT,
                     "SNAPSHOT");
}

quint32 updateGlobalPID(OrvDevice* device, int row, const current_state_initializer* initializers,
                        int initializerCount, TolvanEnums::CORVANE_model model,
                        TOLVAN_xml_version savedMajorVersion)
{
    return updatePid(device, row, initializers, initializerCount, model, savedMajorVersion, ORV_TARGET_GLOBAL,
                     "GLOBAL");
}

void updateSnapshotLID(int labelRow, const QList<QString>* labels, TolvanEnums::CORVANE_model model,
                       TOLVAN_xml_version savedMajorVersion, unsigned char* slot)
{
    updateLid(labelRow, labels, model, savedMajorVersion, slot, 64, ORV_TARGET_SNAPSHOT, "SNAPSHOT LABEL");
}

void updateGlobalLID(int labelRow, const QList<QString>* labels, TolvanEnums::CORVANE_model model,
                     TOLVAN_xml_version savedMajorVersion, unsigned char* slot)
{
    // Every model except CORVANE_MODEL_CALDER looks up its global labels under the generic model,
    // whereas snapshot labels are looked up under the model passed in.
    const bool calder = model == TolvanEnums::CORVANE_MODEL_CALDER;
    updateLid(labelRow, labels, calder ? model : TolvanEnums::CORVANE_MODEL_GENERIC, savedMajorVersion, slot, 256,
              ORV_TARGET_GLOBAL, "GLOBAL LABEL");
}
