/*
 * Turns a device's snapshot parameters into a file and back. Values are stored as packed 32-bit
 * little-endian words and labels as fixed-size fields, and a row's position is its only identity,
 * so the list order used on writing must match the IDs used on recall. Recall reads and checks the
 * whole file before it touches the device, then skips safed rows and rows the user has changed
 * since. Upgrade moves both blocks row by row into the current layout and replaces the file at
 * m_path.
 */
#include "Snapshot.h"
#include "LogCategories.h"

#include "Channel.h"
#include "ChannelLinker.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceInfo.h"
#include "OrvDeviceParameterModel.h"
#include "OrvEnums.h"
#include "Parameter.h"
#include "ParameterUpgrade.h"
#include "ShowData.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <QtDebug>

#include <cstring>

namespace {

const char* const kRead = "Snapshot::readFromFile";
const char* const kCrc = "Snapshot::crcOfSnapshotAtPath";
const char* const kUpgrade = "Snapshot::upgrade";

// Index 3 covers bytes 12 to 15, so the block must hold at least 16 bytes. A null block or an
// index outside it gives 0, which a caller cannot tell from a stored 0. The bound is computed in
// 64 bits so that a large index cannot overflow it.
quint32 wordAt(const QByteArray* block, int index)
{
    if (!block || index < 0 || qint64(index) * 4 + 4 > block->size())
        return 0;
    return qFromLittleEndian<quint32>(block->constData() + 4 * index);
}

// A missing parameter counts as off, so a channel or model without the flag is treated as not
// safed.
bool flagOn(Parameter* flag)
{
    return flag && flag->getValue().toBool();
}

// The parameter's instance is one higher than the index getChannel takes: instance 1 asks for
// index 0. Null means the parameter has no channel to consult, and callers then treat it as not
// safed by channel.
Channel* channelOf(OrvDevice* device, Parameter* parameter)
{
    OrvDeviceChannelModel* channels = device ? device->channelModel() : nullptr;
    if (!channels || !parameter)
        return nullptr;
    return channels->getChannel(OrvEnums::OrvChannel(parameter->getChannel()),
                                parameter->getChannelInstance() - 1, Channel::ALWAYS_LINKED_NO);
}

bool writeReported(const QString& path, const QByteArray& bytes)
{
    if (saveFileAtomically(path, bytes) == SaveResult::Ok)
        return true;
    qCWarning(lcLibrary, "Could not open file to write snapshot data file. Path: %s", qUtf8Printable(path));
    return false;
}

} // namespace

Snapshot::Snapshot(QObject* parent) : QObject(parent) {}

void Snapshot::setName(const QString& name)
{
    // A longer name is ignored whole, not cut: 63 UTF-16 units are accepted, while 64 leave the
    // old name in place and send no signal.
    if (name.size() > 63)
        return;
    m_name = name;
    emit nameChanged();
}

// Success is told by ok, not by the returned bytes: an empty file gives an empty array with ok
// true. The operation text only prefixes the warnings, so that they name the caller.
QByteArray Snapshot::readBounded(const QString& path, const char* operation, bool* ok)
{
    *ok = false;
    if (!QFileInfo::exists(path)) {
        qCWarning(lcLibrary, "%s Error: Snapshot file does not exist at %s", operation, qUtf8Printable(path));
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcLibrary, "%s Error: Could not open file at %s", operation, qUtf8Printable(path));
        return {};
    }
    if (file.size() > maxFileSize) {
        qCWarning(lcLibrary, "%s Error: Incorrect Lengths.", operation);
        return {};
    }
    *ok = true;
    // Passing the limit again bounds the read even if the file grows after the size check.
    return file.read(maxFileSize);
}

// Builds the whole file in memory before the path is touched. With useDefaults set, the values the
// mixer holds are not consulted.
bool Snapshot::writeToFile(const QString& path, OrvDevice* device, quint32* crc, bool useDefaults)
{
    OrvDeviceParameterModel* model = device ? device->parameterModel() : nullptr;
    if (!model || path.isEmpty())
        return false;
    const QList<Parameter*> parameters = model->snapshotParameterList();
    const QList<const Parameter*> labels = model->snapshotStringParameterList();
    // Row n lands at byte 4n, and recall uses that same n as the parameter ID. Reordering the list
    // would therefore change the meaning of files already saved.
    QByteArray values(parameters.size() * 4, '\0');
    char* out = values.data();
    // A store the mixer made holds the mixer's values: of a change of the
    // user's the mixer has not taken yet, the value it held (heldWord).
    for (Parameter* parameter : parameters) {
        quint32 word = parameter->getBytes(useDefaults);
        if (!useDefaults)
            device->heldWord(parameter, &word);
        qToLittleEndian<quint32>(word, out);
        out += 4;
    }
    QByteArray strings(labels.size() * labelSize, '\0');
    for (int i = 0; i < labels.size(); ++i) {
        QString text = labels.at(i)->getValue().toString();
        if (!useDefaults)
            device->heldText(labels.at(i), &text);
        ShowData::fillField(strings.data() + i * labelSize, text, labelSize);
    }

    const QByteArray file = build(OrvDeviceInfo::singleton()->fullXmlVersionForModel(device->model()), values, strings);
    if (!writeReported(path, file))
        return false;
    // The checksum is taken from bytes 4 to 7 of the built file instead of being computed again.
    // It is handed out only after the write succeeded, so on failure the caller's variable keeps
    // its value.
    if (crc)
        *crc = qFromLittleEndian<quint32>(file.constData() + 4);
    return true;
}

bool Snapshot::saveDefaultSnapshotToPath(const QString& path, OrvDevice* device)
{
    return writeToFile(path, device, nullptr, true);
}

bool Snapshot::snapshotExistsAtPath(const QString& path)
{
    return QFileInfo::exists(path);
}

// Null outputs still run the length and checksum tests, so the answer covers the contents and not
// just the file's presence.
bool Snapshot::isReadable(const QString& path)
{
    return readWhole(path, nullptr, nullptr);
}

bool Snapshot::readFromFile(const QString& path, OrvDevice* device, QByteArray* values, QByteArray* strings)
{
    if (!device) {
        qCWarning(lcLibrary, "%s Error: Device cannot be nil.", kRead);
        return false;
    }
    return readWhole(path, values, strings);
}

// Both outputs are optional and are assigned only after parse returned Ok, so a failed read leaves
// the caller's arrays as they were.
bool Snapshot::readWhole(const QString& path, QByteArray* values, QByteArray* strings)
{
    bool ok = false;
    const QByteArray file = readBounded(path, kRead, &ok);
    if (!ok)
        return false;
    QByteArray valueBlock;
    QByteArray stringBlock;
    quint32 version = 0;
    quint32 stored = 0;
    switch (parse(file, &valueBlock, &stringBlock, &version, &stored)) {
    case ParseResult::ShortFile:
        qCWarning(lcLibrary, "%s Error: Incorrect Lengths.", kRead);
        return false;
    case ParseResult::BadChecksum:
        qCWarning(lcLibrary, "%s Error: Failed CRC check.", kRead);
        return false;
    case ParseResult::Ok:
        break;
    }
    if (values)
        *values = valueBlock;
    if (strings)
        *strings = stringBlock;
    return true;
}

// Reads just the 8-byte header and returns the checksum stored there, without comparing it to the
// contents. A missing, unopenable or shorter file gives 0.
quint32 Snapshot::crcOfSnapshotAtPath(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        qCWarning(lcLibrary, "%s Error: Snapshot file does not exist at %s", kCrc, qUtf8Printable(path));
        return 0;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcLibrary, "%s Error: Could not open file at %s", kCrc, qUtf8Printable(path));
        return 0;
    }
    const QByteArray header = file.read(8);
    return header.size() == 8 ? qFromLittleEndian<quint32>(header.constData() + 4) : 0;
}

// The picture indexes are gathered first but stored, with the checksum, only once the file is
// written. A failed save thus leaves both members describing the earlier state.
bool Snapshot::save(OrvDevice* device)
{
    QSet<int> indexes;
    OrvDeviceParameterModel* model = device ? device->parameterModel() : nullptr;
    if (model) {
        for (Parameter* parameter : model->snapshotParameterList()) {
            if (parameter->getParameter() != OrvEnums::ORVPARAMETER_THUMB)
                continue;
            const int value = parameter->getValue().toInt();
            // Thumb values count from 1, and 0 means no picture: a value of 5 records index 4.
            if (value > 0)
                indexes.insert(value - 1);
        }
    }
    quint32 crc = 0;
    if (!writeToFile(m_path, device, &crc, false))
        return false;
    m_imageIndexes = indexes;
    m_crc = crc;
    return true;
}

// Rebuilds the set from a stored file, where save uses the live parameters. It is cleared first,
// so a failed read leaves it empty.
void Snapshot::grabImageIndexes(const QString& path, OrvDevice* device)
{
    m_imageIndexes.clear();
    QByteArray values;
    if (!readFromFile(path, device, &values, nullptr))
        return;
    const QList<Parameter*> parameters = device->parameterModel()->snapshotParameterList();
    for (int pid = 0; pid < parameters.size(); ++pid) {
        if (parameters.at(pid)->getParameter() != OrvEnums::ORVPARAMETER_THUMB)
            continue;
        // The signed cast makes a word with its top bit set negative, so it is dropped just like
        // 0. Rows past the end of the block read as 0 and add nothing either.
        const qint32 word = qint32(wordAt(&values, pid));
        if (word > 0)
            m_imageIndexes.insert(word - 1);
    }
}

// Applies values first, then labels. True means the file was read and worked through, even if
// single rows were skipped on the way.
bool Snapshot::recallSnapshotAtPath(const QString& path, OrvDevice* device)
{
    QByteArray values;
    QByteArray strings;
    // A short or damaged file is not applied: half a scene, or a scene with
    // changed bytes, on a live mixer is worse than the scene it replaces.
    if (!readFromFile(path, device, &values, &strings))
        return false;
    OrvDeviceParameterModel* model = device->parameterModel();
    if (!model)
        return false;

    const int valueCount = int(values.size() / 4);
    const int parameterCount = model->snapshotParameterList().size();
    // What the mixer took from its recall is noted whether the window takes
    // it or keeps a newer change of the user's.
    device->beginRecall();
    // Stops at the shorter side: 100 stored values against 120 parameters leave the last 20 as
    // they are. Safed rows are skipped before noteRecalled, so they are neither noted nor applied.
    for (int pid = 0; pid < parameterCount && pid < valueCount; ++pid) {
        Parameter* parameter = model->snapshotParameterFromID(pid);
        if (!parameter || isChannelSafed(device, parameter, &values) || isRoutingSafed(device, parameter))
            continue;
        device->noteRecalled(ChangeStamp::keyOf(parameter->getTarget(), parameter->getPid(), false), wordAt(&values, pid));
        // A value the user changed after the mixer's recall reached the
        // mixer after it too.
        if (device->changedHereSinceReport(parameter))
            continue;
        parameter->externalBytesReceived(false, parameter->getFormat(), wordAt(&values, pid),
                                         ParameterEnums::SPECIAL_SETTER::SETTER_RECALL);
    }

    // A recall sets the whole state, the labels (the channels' names among
    // them) too.
    const QList<Parameter*> labels = model->snapshotStringParameterList(MixerStateKey());
    const int storedLabels = int(strings.size() / labelSize);
    for (int id = 0; id < labels.size() && id < storedLabels; ++id) {
        Parameter* label = labels.at(id);
        // The value block is passed for a label too, because the link flags that isChannelSafed
        // looks up are stored there.
        if (!label || isChannelSafed(device, label, &values))
            continue;
        const QString text = ShowData::textOfField(strings.constData() + id * labelSize, labelSize);
        device->noteRecalled(ChangeStamp::keyOf(label->getTarget(), label->getPid(), true), text);
        if (device->changedHereSinceReport(label))
            continue;
        label->setLocalValue(text, ParameterEnums::SPECIAL_SETTER::SETTER_RECALL);
    }
    return true;
}

// Not a pure query: it can unlink a live pair. For a linkable channel, the partner's safe flag
// counts as well when the pair is linked in the snapshot or is still linked on the device. With
// own off and partner on, a linked pair is safed, while two unlinked channels leave this one
// unsafed.
bool Snapshot::isChannelSafed(OrvDevice* device, Parameter* parameter, const QByteArray* values)
{
    Channel* channel = channelOf(device, parameter);
    if (!channel)
        return false;
    const bool own = flagOn(channel->safeParameter());
    if (!channel->isLinkable())
        return own;

    Channel* partner = channel->linkChannel();
    Parameter* link = channel->linkParameter();
    Parameter* partnerLink = partner ? partner->linkParameter() : nullptr;
    // The link parameter's pid serves as its row in the value block. One side is enough: 0 here
    // and 1 at the partner still counts as linked.
    const bool linkedInSnapshot = (link && wordAt(values, link->getPid()) != 0)
        || (partnerLink && wordAt(values, partnerLink->getPid()) != 0);
    // Worked out before the unlinking below, so it reflects the flags while the pair was still
    // joined.
    const bool either = own || (partner && flagOn(partner->safeParameter()));
    if (channel->isLinked() && !linkedInSnapshot) {
        if (ChannelLinker* linker = device->channelLinker())
            linker->unlinkChannelSpecial(channel);
        return either;
    }
    if (linkedInSnapshot)
        return either;
    return own;
}

// Parameters are matched by pointer, so the argument must be the model's own instance.
bool Snapshot::isRoutingSafed(OrvDevice* device, Parameter* parameter)
{
    OrvDeviceParameterModel* model = device ? device->parameterModel() : nullptr;
    if (!model || !parameter)
        return false;
    // When this flag is on it decides alone: the channel's A and B input sources and its output
    // source are kept, and the model-specific flag below is not consulted.
    if (flagOn(model->routingSafe(0))) {
        Channel* channel = channelOf(device, parameter);
        return channel
            && (parameter == channel->inputRoutingASourceParameter()
                || parameter == channel->inputRoutingBSourceParameter()
                || parameter == channel->outputRoutingSourceParameter());
    }
    // Reached only with the general flag off. On this model it keeps seven fixed routings,
    // whichever channel they belong to.
    if (device->model() == TolvanEnums::CORVANE_MODEL_CALDER && flagOn(model->orvcs_routingSafe(0))) {
        return parameter == model->talkbackRouting(0) || parameter == model->ipadinRoutinga(2)
            || parameter == model->ipadinRoutinga(3) || parameter == model->danteRouting(28)
            || parameter == model->danteRouting(29) || parameter == model->danteRouting(30)
            || parameter == model->danteRouting(31);
    }
    return false;
}

// Produces exactly last + 1 words in the current layout. An empty array means refusal, and upgrade
// relies on that.
QByteArray Snapshot::upgradeValueData(const QByteArray* values, quint32 savedMajorVersion,
                                      TolvanEnums::CORVANE_model model)
{
    const int current = OrvDeviceInfo::singleton()->majorXmlVersionForModel(model);
    const int last = snapshotParametersForModel(model, TOLVAN_xml_version(current));
    QByteArray out;
    if (!values)
        return out;
    // With last at 99 the block needs 400 bytes: 399 give an empty result, and anything beyond 400
    // is cut off.
    if (savedMajorVersion == quint32(current)) {
        // Same version: the rows are the same; missing rows cannot be made up.
        return values->size() >= (last + 1) * 4 ? values->left((last + 1) * 4) : QByteArray();
    }
    out.reserve((last + 1) * 4);
    for (int row = 0; row <= last; ++row) {
        // The entry tells where this row stood in the saved version. One row without an entry
        // refuses the whole conversion, since a gap would shift every later row.
        const pid_initializer* entry = initializerFromPID(row, ORV_TARGET_SNAPSHOT, model, savedMajorVersion);
        if (!entry)
            return {};
        // A negative oldRow marks a row with no predecessor, which takes its default. Otherwise
        // the old word is fetched and converted: an oldRow of 7 reads bytes 28 to 31, whatever the
        // new row number is.
        const quint32 word = entry->oldRow < 0
            ? entry->defaultValue
            : updateValue(wordAt(values, entry->oldRow), entry->oldRow, ORV_TARGET_SNAPSHOT, model, savedMajorVersion);
        char buffer[4];
        qToLittleEndian<quint32>(word, buffer);
        out.append(buffer, 4);
    }
    return out;
}

QByteArray Snapshot::upgradeStringData(const QByteArray* strings, quint32 savedMajorVersion,
                                       TolvanEnums::CORVANE_model model)
{
    const int current = OrvDeviceInfo::singleton()->majorXmlVersionForModel(model);
    const int last = snapshotLabelParametersForModel(model, TOLVAN_xml_version(current));
    if (!strings)
        return {};
    if (savedMajorVersion == quint32(current))
        return strings->size() >= (last + 1) * labelSize ? strings->left((last + 1) * labelSize) : QByteArray();
    // Tested explicitly because the loop below never refuses: a label without an old row is simply
    // left blank.
    if (!isUpgradeAvailable(model, savedMajorVersion))
        return {};
    // The zero fill is what a label keeps when it has no old row or when that row is not wholly
    // inside the stored block. An oldRow of 2 needs three full fields.
    QByteArray out((last + 1) * labelSize, '\0');
    for (int id = 0; id <= last; ++id) {
        const int oldRow = labelInitializerFromPID(id, ORV_TARGET_SNAPSHOT, model, savedMajorVersion);
        if (oldRow >= 0 && qint64(oldRow + 1) * labelSize <= strings->size())
            std::memcpy(out.data() + id * labelSize, strings->constData() + oldRow * labelSize, labelSize);
    }
    return out;
}

// Both blocks are converted in memory before anything is written, so a refusal leaves the file on
// disk unchanged.
bool Snapshot::upgrade(TolvanEnums::CORVANE_model model)
{
    bool ok = false;
    const QByteArray file = readBounded(m_path, kUpgrade, &ok);
    if (!ok)
        return false;
    QByteArray values;
    QByteArray strings;
    quint32 version = 0;
    quint32 stored = 0;
    if (parse(file, &values, &strings, &version, &stored) == ParseResult::ShortFile) {
        qCWarning(lcLibrary, "%s Error: Incorrect Lengths.", kUpgrade);
        return false;
    }
    // The stored version comes in two forms. From 0x10000 up, the major number sits in the upper
    // 16 bits; a smaller number is the major itself. Both 0x00050002 and plain 5 give 5.
    const quint32 savedMajor = version >= 0x10000 ? version >> 16 : version;
    const QByteArray newValues = upgradeValueData(&values, savedMajor, model);
    const QByteArray newStrings = upgradeStringData(&strings, savedMajor, model);
    if (newValues.isEmpty() || newStrings.isEmpty()) {
        qCWarning(lcLibrary, "%s %s", kUpgrade, qUtf8Printable(upgradeRefusalMessage(model, version)));
        return false;
    }
    // Stamped with the model's current full version, so a later upgrade takes the same-version
    // path.
    const QByteArray rewritten = build(OrvDeviceInfo::singleton()->fullXmlVersionForModel(model), newValues, newStrings);
    m_crc = qFromLittleEndian<quint32>(rewritten.constData() + 4);
    return writeReported(m_path, rewritten);
}
