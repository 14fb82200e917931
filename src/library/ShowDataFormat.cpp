// The byte layout of "Show.dat" without the show object: parsing and building
// the records. The fuzz target of the show data reader compiles this alone.

#include "FileChecksum.h"
#include "DiskRoom.h"
#include "ParameterUpgrade.h"
#include "ShowData.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <cstring>

namespace {

// The largest "Show.dat" of any model, with room to spare; anything larger
// is not a show data file and is not read into memory.
constexpr qint64 maxDataFileSize = 1024 * 1024;

// There is no bounds check: callers compare the file's size with the whole block before reading
// from it. The offset need not be aligned.
quint32 wordAt(const char* bytes, qint64 offset)
{
    return qFromLittleEndian<quint32>(bytes + offset);
}

// Writing word by word keeps the file independent of the host's byte order and of struct padding.
void appendWord(QByteArray& out, quint32 word)
{
    char buffer[4];
    qToLittleEndian<quint32>(word, buffer);
    out.append(buffer, 4);
}

quint32 majorOf(quint32 version)
{
    return version >= 0x10000 ? version >> 16 : version;
}

// The whole version is compared, not its major. A packed version is at least 0x10000, so only bare
// numbers 0 to 6 can match.
bool isOldestForm(quint32 version, TolvanEnums::CORVANE_model model)
{
    return version < 7
        && (model == TolvanEnums::CORVANE_MODEL_ARDWICK || model == TolvanEnums::CORVANE_MODEL_BEXLEY);
}

} // namespace

SaveResult saveFileAtomically(const QString& path, const QByteArray& bytes)
{
    // QSaveFile writes to a temporary file beside the target and replaces the target on commit.
    // Leaving this function without a commit discards the temporary file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return SaveResult::OpenFailed;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return SaveResult::ShortWrite;
    }
    return DiskRoom::commit(file) ? SaveResult::Ok : SaveResult::CommitFailed;
}

QString ShowData::textOfField(const char* field, int size)
{
    int length = 0;
    // A text that fills the field has no NUL, so the size has to end the search as well.
    while (length < size && field[length] != '\0')
        ++length;
    // A text cut to the field's size may end inside a character: that
    // incomplete sequence is dropped, not shown as a replacement character.
    int lead = length;
    // Steps back over UTF-8 continuation bytes (10xxxxxx), leaving lead just after the byte that
    // starts the last character.
    while (lead > 0 && length - lead < 4 && (uchar(field[lead - 1]) & 0xC0) == 0x80)
        --lead;
    if (lead > 0) {
        const uchar first = uchar(field[lead - 1]);
        // The first byte tells the length of its sequence. If a 64-byte field ends in E2 82, the
        // start byte is at 62 and needs 3 bytes but only 2 are there, so the length becomes 62.
        const int needed = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
        if (first >= 0xC0 && length - (lead - 1) < needed)
            length = lead - 1;
    }
    return QString::fromUtf8(field, length);
}

// The cut counts bytes, so it can split a character, which textOfField then drops. A text of 64
// bytes or more leaves no terminating NUL: read the field through textOfField, not as a C string.
void ShowData::fillField(char* field, const QString& text, int size)
{
    std::memset(field, 0, size_t(size));
    const QByteArray bytes = text.toUtf8();
    std::memcpy(field, bytes.constData(), size_t(qMin(bytes.size(), size)));
}

bool ShowData::readWholeFile(const QString& filePath, QByteArray* bytes, QString* error)
{
    if (!QFileInfo::exists(filePath)) {
        *error = QStringLiteral(" Error: file does not exist.");
        return false;
    }
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral(" Error: could not open dat file.");
        return false;
    }
    // Tested before reading, so a huge file costs no memory; the limit on the read also bounds a
    // file that grows in between.
    if (file.size() > maxDataFileSize) {
        *error = QStringLiteral(" Error: file is too large for a show data file.");
        return false;
    }
    *bytes = file.read(maxDataFileSize + 1);
    // An empty file and a failed read both end here.
    if (bytes->isEmpty()) {
        *error = QStringLiteral(" Error: cannot read file data.");
        return false;
    }
    return true;
}

// Walks the file front to back, checking the size before each block. On failure contents may be
// partly filled and must not be used. Success says nothing about the checksum: the caller compares
// storedCrc with computedCrc.
bool ShowData::parse(const QByteArray& bytes, TolvanEnums::CORVANE_model model, ShowDataContents* contents,
                     QString* error)
{
    const char* data = bytes.constData();
    const qint64 size = bytes.size();
    if (size < preambleSize) {
        *error = QStringLiteral(" Error: Insufficient file data for preamble.");
        return false;
    }
    ShowMetaHdrPreamble_tag& preamble = contents->preamble;
    preamble.firstWord = wordAt(data, 0);
    preamble.version = wordAt(data, 4);
    std::memcpy(preamble.name, data + 8, 64);
    preamble.imageCrc = wordAt(data, 72);

    // The number of words depends on the file's own version, so it is known only once the preamble
    // has been read.
    const qint64 n = qint64(showParametersForModel(model, majorOf(preamble.version))) + 1;
    if (size < preambleSize + 4 * n) {
        *error = QStringLiteral(" Error: Insufficient file data for show parameters.");
        return false;
    }
    contents->parameterWords.clear();
    contents->parameterWords.reserve(int(n));
    for (qint64 i = 0; i < n; ++i)
        contents->parameterWords.append(wordAt(data, preambleSize + 4 * i));
    qint64 offset = preambleSize + 4 * n;

    contents->hasExpansion = !isOldestForm(preamble.version, model);
    if (contents->hasExpansion) {
        // This one check covers all the reads that follow. With 10 words the current form needs
        // 7556 + 40 = 7596 bytes, and the oldest form 12 fewer, 7584.
        if (size < fileSize(int(n))) {
            *error = QStringLiteral(" Error: Insufficient file data for expansion & postamble.");
            return false;
        }
        contents->expansion.notesCrc = wordAt(data, offset);
        contents->expansion.created = wordAt(data, offset + 4);
        contents->expansion.modified = wordAt(data, offset + 8);
        offset += 12;
    } else {
        // The oldest form: no expansion; 64 user-image checksums, then the
        // trailer, as its length counts them.
        if (size < fileSize(int(n)) - 12) {
            *error = QStringLiteral(" Error: Insufficient file data for postamble.");
            return false;
        }
        // The fields the oldest form lacks are zeroed, so readFromFile can copy them without
        // asking for the form.
        contents->expansion = ShowMetaHdrExpansion_tag { 0, 0, 0 };
    }

    ShowMetaHdrPostamble_tag& postamble = contents->postamble;
    postamble.snapshotCount = wordAt(data, offset);
    if (postamble.snapshotCount > maxSnapshotCount) {
        *error = QStringLiteral(" Error: Snapshot count %1 is above %2.").arg(postamble.snapshotCount).arg(maxSnapshotCount);
        return false;
    }
    offset += 4;
    // All 100 records are present whatever the count, 7200 bytes in total, which keeps the later
    // offsets fixed.
    for (int i = 0; i < recordCount; ++i) {
        ShowSnapshotRecord& record = postamble.records[i];
        std::memcpy(record.name, data + offset, 64);
        record.fileNumber = wordAt(data, offset + 64);
        record.crc = wordAt(data, offset + 68);
        offset += 72;
        // A stored snapshot's number names its file.
        if (i >= 1 && quint32(i) <= postamble.snapshotCount && !isSnapshotFileNumber(record.fileNumber)) {
            *error = QStringLiteral(" Error: Snapshot %1 has the file number %2, outside 1 to %3.")
                         .arg(i)
                         .arg(record.fileNumber)
                         .arg(maxSnapshotCount);
            return false;
        }
    }
    postamble.secondWord = wordAt(data, offset);
    offset += 4;
    for (int i = 0; i < 64; ++i)
        postamble.userImageCrcs[i] = wordAt(data, offset + 4 * i);
    offset += 256;
    postamble.trailer = wordAt(data, offset);
    contents->storedCrc = postamble.trailer;
    // The checksum leaves out the first word and the last 4 bytes of the file. In a file of
    // exactly the expected size those last bytes are the trailer; with extra bytes at the end the
    // range would take in the trailer itself.
    contents->computedCrc = fileChecksum(data + 4, size - 8);
    return true;
}

// The field order must match parse. postamble must not be null, and showParameterWords must hold
// whole little-endian words, since its bytes are copied as they are.
QByteArray ShowData::build(const ShowMetaHdrPreamble_tag& preamble, const QByteArray& showParameterWords,
                           const ShowMetaHdrExpansion_tag* expansion, ShowMetaHdrPostamble_tag* postamble)
{
    QByteArray out;
    out.reserve(int(fileSize(showParameterWords.size() / 4)));
    appendWord(out, preamble.firstWord);
    appendWord(out, preamble.version);
    out.append(preamble.name, 64);
    appendWord(out, preamble.imageCrc);
    out.append(showParameterWords);
    if (expansion) {
        appendWord(out, expansion->notesCrc);
        appendWord(out, expansion->created);
        appendWord(out, expansion->modified);
    }
    appendWord(out, postamble->snapshotCount);
    for (const ShowSnapshotRecord& record : postamble->records) {
        out.append(record.name, 64);
        appendWord(out, record.fileNumber);
        appendWord(out, record.crc);
    }
    appendWord(out, postamble->secondWord);
    for (quint32 crc : postamble->userImageCrcs)
        appendWord(out, crc);
    // The trailer is not appended yet, so this is the range parse checks: for a 7596-byte file,
    // out holds 7592 bytes here and 7588 are covered, the same as 7596 - 8. A change to the first
    // word alone leaves the CRC as it was.
    postamble->trailer = fileChecksum(out.constData() + 4, out.size() - 4);
    appendWord(out, postamble->trailer);
    return out;
}
