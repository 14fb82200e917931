#pragma once

#include "TolvanEnums.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

class OrvDeviceParameterModel;
class Show;

// Outcome of writing one whole file through QSaveFile: the old file stays
// intact unless the result is Ok.
enum class SaveResult { Ok, OpenFailed, ShortWrite, CommitFailed };
SaveResult saveFileAtomically(const QString& path, const QByteArray& bytes);

// One entry of the snapshot table of "Show.dat" (72 bytes on disk).
struct ShowSnapshotRecord
{
    char name[64];
    quint32 fileNumber;
    quint32 crc;
};

// In-memory images of the records of "Show.dat", in file order.
struct ShowMetaHdrPreamble_tag
{
    quint32 firstWord;
    quint32 version;
    char name[64];
    quint32 imageCrc;
};

struct ShowMetaHdrExpansion_tag
{
    quint32 notesCrc;
    quint32 created;
    quint32 modified;
};

struct ShowMetaHdrPostamble_tag
{
    quint32 snapshotCount;
    ShowSnapshotRecord records[100];
    quint32 secondWord;
    quint32 userImageCrcs[64];
    quint32 trailer;  // receives the trailer CRC when the file is written
};

// Everything a "Show.dat" holds, as parsed from its bytes.
struct ShowDataContents
{
    ShowMetaHdrPreamble_tag preamble;
    bool hasExpansion = true;  // false for the oldest form
    ShowMetaHdrExpansion_tag expansion;
    QList<quint32> parameterWords;
    ShowMetaHdrPostamble_tag postamble;
    quint32 storedCrc = 0;    // the trailer as found in the file
    quint32 computedCrc = 0;  // CRC-32 of the bytes the trailer covers
};

// "Show.dat": a record of little-endian words closed by a CRC-32 that is the
// show's identity. Stateless; every failure is logged as a warning and
// reported by the result.
//
// Every write goes through QSaveFile: a failed write (full disk, crash)
// leaves the previous file intact and returns false. Readers check every
// length against the file's size before they read, and refuse a snapshot
// count above 99.
class ShowData
{
public:
    static constexpr int preambleSize = 76;
    static constexpr int recordCount = 100;
    static constexpr quint32 maxSnapshotCount = 99;
    // The file numbers a show's snapshots can have ("Snapshot1.dat" to
    // "Snapshot99.dat"); any other number read from a file is damage.
    static constexpr bool isSnapshotFileNumber(quint32 number) { return number >= 1 && number <= maxSnapshotCount; }

    // Builds the whole file from the show and writes it; the show's CRC
    // becomes the new trailer (also when the write fails).
    static bool writeToFile(const QString& filePath, Show* show);
    // Writes the records in file order to folderPath + "/Show.dat"; the
    // trailer CRC is stored in the postamble's last word. A null expansion
    // writes the oldest form.
    static bool writeToFile(const QString& folderPath, ShowMetaHdrPreamble_tag* preamble,
                            QByteArray* showParameterWords, ShowMetaHdrExpansion_tag* expansion,
                            ShowMetaHdrPostamble_tag* postamble);
    // The data file of a new, empty show of the model with the parameter
    // defaults as its show-parameter words.
    static bool writeDefaultShowDataToPath(const QString& filePath, TolvanEnums::CORVANE_model model,
                                           OrvDeviceParameterModel* parameterModel);
    // Reads the file into the show, whose model must be set. Data of another
    // data-format version is refused (no row-mapping tables are carried).
    static bool readFromFile(const QString& filePath, Show* show, bool upgrade, bool* upgraded,
                             quint32* storedCrc);
    // Brings the show's words and the preamble to the model's current
    // version; false (with a warning) when there is no mapping for the
    // preamble's version.
    static bool upgradeToLatestVersion(Show* show, ShowMetaHdrPreamble_tag* preamble,
                                       ShowMetaHdrExpansion_tag* expansion);
    // The show name of a data file; empty on any failure.
    static QString getShowNameFromFile(const QString& filePath);

    // Parses the bytes of a data file of the model; on failure `error` holds
    // the message (without the operation's name). No CRC test here.
    static bool parse(const QByteArray& bytes, TolvanEnums::CORVANE_model model, ShowDataContents* contents,
                      QString* error);
    // The bytes of a data file with its trailer (which is also stored in
    // postamble->trailer); a null expansion builds the oldest form.
    static QByteArray build(const ShowMetaHdrPreamble_tag& preamble, const QByteArray& showParameterWords,
                            const ShowMetaHdrExpansion_tag* expansion, ShowMetaHdrPostamble_tag* postamble);
    // Size of a current-form file with n show-parameter words.
    static constexpr qint64 fileSize(int n) { return 7556 + 4 * qint64(n); }
    // The text of a 64-byte field: up to the first NUL, as UTF-8.
    static QString textOfField(const char* field, int size = 64);
    // The text as UTF-8 cut to 64 bytes, NUL-filled.
    static void fillField(char* field, const QString& text, int size = 64);
    // Reads a whole file after the existence, open and size checks; the
    // message of the failed check otherwise.
    static bool readWholeFile(const QString& filePath, QByteArray* bytes, QString* error);

private:
    ShowData() = delete;
};
