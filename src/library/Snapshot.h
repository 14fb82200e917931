#pragma once

#include "TolvanEnums.h"

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>

class OrvDevice;
class Parameter;

// One stored scene of a show (an entry of its snapshot list) and the owner of
// the operations on snapshot files "Snapshot%1.dat": a header of six
// little-endian words (data-format version, CRC-32 of the body, value-block
// word offset 6, value count V, string-block word offset, string-block length
// in words), the raw word of every snapshot parameter and the 64-byte text of
// every snapshot label.
//
// Recall is local: it changes the mixer object's parameters with
// SETTER_RECALL, respecting the show's recall-safe flags, and sends nothing.
// A file whose blocks are shorter than its header says, or whose checksum
// does not match, is not recalled. Writes go through QSaveFile.
class Snapshot : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ getName WRITE setName NOTIFY nameChanged)

public:
    static constexpr int headerSize = 24;
    static constexpr int labelSize = 64;

    explicit Snapshot(QObject* parent = nullptr);

    QString getName() const { return m_name; }
    // A name longer than 63 characters is ignored.
    void setName(const QString& name);
    QString getPath() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }
    quint32 getCrc() const { return m_crc; }
    void setCrc(quint32 crc) { m_crc = crc; }
    void setFileNumber(quint32 fileNumber) { m_fileNumber = fileNumber; }
    QSet<int> getImageIndexes() const { return m_imageIndexes; }
    // Whether its file reads whole as it stands now (read again at each
    // asking): not missing, not cut short, its checksum holds. The one
    // answer for a recall, a Load and which pictures are unused; a file that
    // does not read names pictures nobody knows.
    bool isReadable() const { return isReadable(m_path); }
    static bool isReadable(const QString& path);

    // Writes the device's current state to the path; when written, renews
    // the image indexes and the CRC (a refused write leaves both as the
    // file still holds them).
    [[nodiscard]] bool save(OrvDevice* device);
    // Renews the image indexes from a snapshot file.
    void grabImageIndexes(const QString& path, OrvDevice* device);
    // Rewrites the file in the model's current data-format version; false
    // for a file of another version (no row-mapping tables are carried).
    bool upgrade(TolvanEnums::CORVANE_model model);

    static bool writeToFile(const QString& path, OrvDevice* device, quint32* crc, bool useDefaults);
    static bool saveDefaultSnapshotToPath(const QString& path, OrvDevice* device);
    static bool snapshotExistsAtPath(const QString& path);
    // Fills the caller's arrays with the value and string blocks; false (with
    // the reason logged) for a missing, short or damaged file.
    static bool readFromFile(const QString& path, OrvDevice* device, QByteArray* values, QByteArray* strings);
    // The CRC stored in the file's header (not computed); 0 when unreadable.
    static quint32 crcOfSnapshotAtPath(const QString& path);
    // False when nothing was applied (the file did not read).
    static bool recallSnapshotAtPath(const QString& path, OrvDevice* device);
    static bool isChannelSafed(OrvDevice* device, Parameter* parameter, const QByteArray* values);
    static bool isRoutingSafed(OrvDevice* device, Parameter* parameter);
    // The blocks mapped to the current version; empty when there is no
    // mapping for the saved version.
    static QByteArray upgradeValueData(const QByteArray* values, quint32 savedMajorVersion,
                                       TolvanEnums::CORVANE_model model);
    static QByteArray upgradeStringData(const QByteArray* strings, quint32 savedMajorVersion,
                                        TolvanEnums::CORVANE_model model);

    // The layout without the mixer object (the fuzz target reads with it).
    enum class ParseResult { Ok, ShortFile, BadChecksum };
    // Splits a whole file into its blocks after checking every header word
    // against the file's size; the version and the stored CRC are reported.
    static ParseResult parse(const QByteArray& file, QByteArray* values, QByteArray* strings, quint32* version,
                             quint32* storedCrc);
    // A whole file from its blocks.
    static QByteArray build(quint32 version, const QByteArray& values, const QByteArray& strings);
    // The largest snapshot file read into memory.
    static constexpr qint64 maxFileSize = 4 * 1024 * 1024;

signals:
    void nameChanged();

private:
    static QByteArray readBounded(const QString& path, const char* operation, bool* ok);
    // The blocks of a file that reads whole; false (the reason logged) else.
    static bool readWhole(const QString& path, QByteArray* values, QByteArray* strings);

    QString m_path;
    QSet<int> m_imageIndexes;
    QString m_name;
    quint32 m_fileNumber = 0;
    quint32 m_crc = 0;
};
