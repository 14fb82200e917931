/*
 * Moves a show between its Show object and the bytes of "Show.dat". Writing gathers the show's
 * fields into the record structs, has build lay them out and close them with a checksum, and hands
 * the bytes to saveFileAtomically. Reading goes through readWholeFile and parse into a
 * ShowDataContents, which is copied into the show only after the checksum and version checks. The
 * show's device model must be set before either direction, since it decides how many parameter
 * words there are and which version is current. In both directions the show takes its CRC from the
 * file's trailer.
 */
#include "ShowData.h"
#include "LogCategories.h"

#include "OrvDeviceInfo.h"
#include "OrvDeviceParameterModel.h"
#include "Parameter.h"
#include "ParameterUpgrade.h"
#include "Show.h"
#include "UserImageList.h"

#include <QtEndian>
#include <QtDebug>

#include <cstring>

namespace {

// The messages of readWholeFile and parse begin with a space, so they are joined to these names
// without a separator, as in "ShowData::readFromFile Error: file does not exist."
const char* const kRead = "ShowData::readFromFile";
const char* const kName = "ShowData::getShowNameFromFile";

bool reportWrite(SaveResult result, const QString& path)
{
    // There is no default case, so a compiler that warns about unhandled enum values points here
    // when SaveResult grows.
    switch (result) {
    case SaveResult::Ok:
        return true;
    case SaveResult::OpenFailed:
        qCWarning(lcLibrary, "ERROR! Could not open file to write show data file at path %s", qUtf8Printable(path));
        return false;
    case SaveResult::ShortWrite:
        qCWarning(lcLibrary, "Show data file write length did not match data length");
        return false;
    case SaveResult::CommitFailed:
        qCWarning(lcLibrary, "ERROR! Could not save show data file at path %s; the previous file is kept",
                 qUtf8Printable(path));
        return false;
    }
    return false;
}

} // namespace

bool ShowData::writeToFile(const QString& filePath, Show* show)
{
    if (!show)
        return false;
    const TolvanEnums::CORVANE_model model = show->getDeviceModel();
    const int n = OrvDeviceInfo::singleton()->numberOfShowParametersForModel(model);
    // A surplus of words is accepted and only the first n are written; with too few, the loop
    // below would read past the end of the list.
    if (show->m_showParameterWords.size() < n) {
        qCWarning(lcLibrary, "Show data file not written: the show holds %d show-parameter words, %d needed",
                 show->m_showParameterWords.size(), n);
        return false;
    }
    // parse refuses a count above 99, so a file written with one could not be read back.
    if (show->m_snapshotCount > maxSnapshotCount) {
        qCWarning(lcLibrary, "Show data file not written: snapshot count %u is above %u", show->m_snapshotCount,
                 maxSnapshotCount);
        return false;
    }

    ShowMetaHdrPreamble_tag preamble;
    preamble.firstWord = show->m_firstPreambleWord;
    // The file is stamped with the model's current version, not with the show's m_version.
    preamble.version = OrvDeviceInfo::singleton()->fullXmlVersionForModel(model);
    fillField(preamble.name, show->m_name);
    preamble.imageCrc = show->m_showImageCrc;

    // Word i takes bytes 4 * i to 4 * i + 3 here. Word 3 starts at byte 12, which is byte 76 + 12
    // = 88 of the file.
    QByteArray words(4 * n, '\0');
    for (int i = 0; i < n; ++i)
        qToLittleEndian<quint32>(show->m_showParameterWords.at(i), words.data() + 4 * i);

    const ShowMetaHdrExpansion_tag expansion { show->m_notesCrc, show->m_created, show->m_modified };

    ShowMetaHdrPostamble_tag postamble;
    // Zeroing first gives record 0 and the unused names and checksums fixed bytes, so the same
    // show yields the same file and the same CRC.
    std::memset(&postamble, 0, sizeof postamble);
    postamble.snapshotCount = show->m_snapshotCount;
    // Snapshot records count from 1. File numbers are written for all 99 of them, names and
    // checksums only up to the snapshot count: with a count of 2, records 3 to 99 carry just their
    // number.
    for (int i = 1; i < recordCount; ++i) {
        ShowSnapshotRecord& record = postamble.records[i];
        record.fileNumber = show->m_records[i].fileNumber;
        if (quint32(i) <= show->m_snapshotCount) {
            // Going through textOfField drops whatever follows the first NUL, so leftover bytes of
            // a longer name do not change the CRC.
            fillField(record.name, textOfField(show->m_records[i].name));
            record.crc = show->m_records[i].crc;
        }
    }
    postamble.secondWord = show->m_secondPostambleWord;
    for (int i = 0; i < 64; ++i)
        postamble.userImageCrcs[i] = show->m_userImageCrcs[i];

    const QByteArray bytes = build(preamble, words, &expansion, &postamble);
    // The show's checksum is its stored file's: an edit the folder did not
    // take leaves it as it was, so the mixer's show no longer matches.
    if (!reportWrite(saveFileAtomically(filePath, bytes), filePath))
        return false;
    show->setCrc(postamble.trailer);
    return true;
}

// The caller answers for the contents: the snapshot count and the number of words are not checked
// here, and the words must already be little-endian. The version must suit the form, because parse
// tells from version and model whether an expansion is there. The trailer in postamble is updated
// even when the save fails.
bool ShowData::writeToFile(const QString& folderPath, ShowMetaHdrPreamble_tag* preamble,
                           QByteArray* showParameterWords, ShowMetaHdrExpansion_tag* expansion,
                           ShowMetaHdrPostamble_tag* postamble)
{
    if (!preamble || !showParameterWords || !postamble)
        return false;
    const QString path = folderPath + QStringLiteral("/Show.dat");
    const QByteArray bytes = build(*preamble, *showParameterWords, expansion, postamble);
    return reportWrite(saveFileAtomically(path, bytes), path);
}

bool ShowData::writeDefaultShowDataToPath(const QString& filePath, TolvanEnums::CORVANE_model model,
                                          OrvDeviceParameterModel* parameterModel)
{
    const int n = OrvDeviceInfo::singleton()->numberOfShowParametersForModel(model);
    Show show;
    // writeToFile asks the show for its model, so this has to be set before the call below.
    show.setDeviceModel(model);
    for (int i = 0; i < n; ++i) {
        // A null parameter model takes the same path as a missing parameter. Nothing is written
        // until every word has been found.
        Parameter* parameter = parameterModel ? parameterModel->showParameterFromID(i) : nullptr;
        if (!parameter) {
            qCWarning(lcLibrary, "ShowData::writeDefaultShowDataToPath Error: no show parameter %d for model %d", i,
                     int(model));
            return false;
        }
        show.m_showParameterWords.append(parameter->getBytes(true));
    }
    return writeToFile(filePath, &show);
}

bool ShowData::readFromFile(const QString& filePath, Show* show, bool upgrade, bool* upgraded, quint32* storedCrc)
{
    if (upgraded)
        *upgraded = false;
    if (!show)
        return false;
    QByteArray bytes;
    QString error;
    ShowDataContents contents;
    const TolvanEnums::CORVANE_model model = show->getDeviceModel();
    if (!readWholeFile(filePath, &bytes, &error) || !parse(bytes, model, &contents, &error)) {
        qCWarning(lcLibrary, "%s%s", kRead, qUtf8Printable(error));
        return false;
    }
    // Set before the checksum and version tests, so the caller gets the trailer even when one of
    // them refuses the file. It stays untouched when the file cannot be read or parsed.
    if (storedCrc)
        *storedCrc = contents.storedCrc;

    // Everything is checked before the show is touched: a show read back
    // (revertToStored) stays as it was when its file does not read.
    if (contents.computedCrc != contents.storedCrc) {
        qCWarning(lcLibrary, "%s Error: CRC Mismatch", kRead);
        qCWarning(lcLibrary, " Wanted: %u", contents.storedCrc);
        qCWarning(lcLibrary, "    Got: %u", contents.computedCrc);
        return false;
    }
    const quint32 version = contents.preamble.version;
    const quint32 current = OrvDeviceInfo::singleton()->fullXmlVersionForModel(model);
    // Versions come packed with the major in the upper 16 bits or as a bare major: 0x00070002 and
    // 7 both give 7. Only majors are compared, so a differing lower half needs no upgrade.
    const quint32 fileMajor = version >= 0x10000 ? version >> 16 : version;
    if (upgrade && fileMajor != (current >> 16)) {
        if (version > current)
            return false;
        if (!upgradeToLatestVersion(show, &contents.preamble,
                                    contents.hasExpansion ? nullptr : &contents.expansion))
            return false;
        if (upgraded)
            *upgraded = true;
    }

    show->m_showParameterWords = contents.parameterWords;
    show->m_firstPreambleWord = contents.preamble.firstWord;
    show->m_version = contents.preamble.version;
    show->m_name = textOfField(contents.preamble.name);
    show->m_showImageCrc = contents.preamble.imageCrc;
    show->m_notesCrc = contents.expansion.notesCrc;
    show->m_created = contents.expansion.created;
    show->m_modified = contents.expansion.modified;
    show->m_snapshotCount = contents.postamble.snapshotCount;
    show->m_secondPostambleWord = contents.postamble.secondWord;
    // The CRC stays that of the file on disk, even if the upgrade has changed the version held in
    // memory.
    show->setCrc(contents.storedCrc);
    for (int i = 0; i < 64; ++i)
        show->m_userImageCrcs[i] = contents.postamble.userImageCrcs[i];
    // Record 0 is skipped, as in writing. Records beyond the snapshot count are copied too, which
    // keeps their file numbers for the next write.
    for (int i = 1; i < recordCount; ++i)
        show->m_records[i] = contents.postamble.records[i];
    return true;
}

bool ShowData::upgradeToLatestVersion(Show* show, ShowMetaHdrPreamble_tag* preamble,
                                      ShowMetaHdrExpansion_tag* expansion)
{
    Q_UNUSED(expansion)
    if (!show || !preamble)
        return false;
    const TolvanEnums::CORVANE_model model = show->getDeviceModel();
    const quint32 fileMajor = preamble->version >= 0x10000 ? preamble->version >> 16 : preamble->version;
    // Data of the current major needs no mapping; any other would need the
    // row-mapping tables, which are not carried: refuse rather than guess.
    if (!isUpgradeAvailable(model, fileMajor)) {
        qCWarning(lcLibrary, "ShowData::upgradeToLatestVersion %s", qUtf8Printable(upgradeRefusalMessage(model, preamble->version)));
        return false;
    }
    // Only the version word is replaced; the parameter words and the show stay as they are.
    preamble->version = OrvDeviceInfo::singleton()->fullXmlVersionForModel(model);
    return true;
}

// Neither the checksum nor the version is tested, so a name can still be found in a file that
// readFromFile refuses.
QString ShowData::getShowNameFromFile(const QString& filePath)
{
    QByteArray bytes;
    QString error;
    if (!readWholeFile(filePath, &bytes, &error)) {
        qCWarning(lcLibrary, "%s%s", kName, qUtf8Printable(error));
        return {};
    }
    if (bytes.size() < preambleSize) {
        qCWarning(lcLibrary, "%s Error: Insufficient file data for preamble.", kName);
        return {};
    }
    // The name field follows the two leading words, 4 bytes each.
    return textOfField(bytes.constData() + 8);
}
