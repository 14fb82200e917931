// The zip format module: ZipFormat on QuaZip. Loaded by ZipFormat::instance()
// the first time an archive is read or written; nothing else of the program
// links QuaZip.

#include "ZipFormat.h"

#include "QuotedName.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>
#include <quazipnewinfo.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <memory>

#include <zlib.h>

#include <cerrno>
#include <cstring>

namespace {

// Files are copied in pieces of this size, so memory use does not grow with the size of an entry.
constexpr qint64 chunkSize = 64 * 1024;

// One checked entry of the directory. Its position in the list equals its position in the archive,
// which extract() relies on to pair the two on its second walk.
struct Entry
{
    QString path;  // cleaned, '/'-separated, relative
    bool isFolder = false;
    // False when the caller's rule skips the entry; it stays in the list all the same, so that
    // later positions do not shift.
    bool unpack = true;
    quint64 size = 0;
};

// The reason behind a zip layer's (minizip) or zlib's error code, in words.
QString reasonOf(int code)
{
    // The writer passes its ZIP_ codes here as well; minizip gives those the same values as the
    // UNZ_ codes of the same meaning.
    switch (code) {
    case UNZ_ERRNO:
        return QStringLiteral("the file cannot be read");
    case UNZ_END_OF_LIST_OF_FILE:
        return QStringLiteral("the directory ends before its last entry");
    case UNZ_PARAMERROR:
        return QStringLiteral("the zip layer was asked for something it cannot do");
    case UNZ_BADZIPFILE:
        return QStringLiteral("its data is damaged or stored in a form this program does not read");
    case UNZ_INTERNALERROR:
        return QStringLiteral("the zip layer failed inside");
    case UNZ_CRCERROR:
        return QStringLiteral("its data does not match its checksum");
    case Z_STREAM_ERROR:
        return QStringLiteral("its compressed data is inconsistent");
    case Z_DATA_ERROR:
        return QStringLiteral("its compressed data is damaged");
    case Z_MEM_ERROR:
        return QStringLiteral("there is not enough memory");
    case Z_BUF_ERROR:
        return QStringLiteral("its compressed data ends too early");
    case Z_VERSION_ERROR:
        return QStringLiteral("the compression library does not match");
    default:
        return QStringLiteral("the zip layer reported an unknown failure");
    }
}

bool isSymbolicLink(const QuaZipFileInfo64& info)
{
    // Unix mode bits in the high half; the type field says link whatever
    // host wrote it.
    return ((info.externalAttr >> 16) & 0170000u) == 0120000u;
}

// The central directory as the zip layer finds it: the last end record
// ("PK\5\6") in the file's final 65,535 bytes, or the zip64 end record its
// locator names; the directory ends where that record begins.
struct DirectorySpan
{
    qint64 start = 0;
    qint64 end = 0;
    quint64 entries = 0;
};

// Returns false when no usable end record is found. The directory's start is counted back from its
// end by its size, and the start offset stored in the record is not consulted: an end record at
// 978 with a directory size of 100 gives the span 878 to 978.
bool findDirectory(QFile& file, DirectorySpan* span)
{
    const qint64 size = file.size();
    const qint64 tailSize = std::min<qint64>(size, 0xffff);
    if (!file.seek(size - tailSize))
        return false;
    const QByteArray tail = file.read(tailSize);
    const int found = tail.lastIndexOf(QByteArray("PK\x05\x06", 4));
    // The fixed part of an end record is 22 bytes; with fewer left, the reads at offsets 10 and 12
    // could pass the end of the buffer.
    if (found < 0 || found + 22 > tail.size())
        return false;
    const auto* end = reinterpret_cast<const uchar*>(tail.constData()) + found;
    qint64 endPosition = size - tailSize + found;
    quint64 directorySize = qFromLittleEndian<quint32>(end + 12);
    span->entries = qFromLittleEndian<quint16>(end + 10);
    // A zip64 locator is 20 bytes and sits directly before the end record. Without one, the 16-bit
    // count and 32-bit size already read stand; with one, the 64-bit fields of the record it names
    // replace them.
    if (endPosition >= 20 && file.seek(endPosition - 20)) {
        const QByteArray locator = file.read(20);
        if (locator.size() == 20 && locator.startsWith(QByteArray("PK\x06\x07", 4))) {
            const quint64 at = qFromLittleEndian<quint64>(reinterpret_cast<const uchar*>(locator.constData()) + 8);
            // Compared while still unsigned: a huge offset would turn negative in the cast to
            // qint64.
            if (at > quint64(size) || !file.seek(qint64(at)))
                return false;
            const QByteArray record = file.read(56);
            if (record.size() < 56 || !record.startsWith(QByteArray("PK\x06\x06", 4)))
                return false;
            const auto* fields = reinterpret_cast<const uchar*>(record.constData());
            endPosition = qint64(at);
            span->entries = qFromLittleEndian<quint64>(fields + 32);
            directorySize = qFromLittleEndian<quint64>(fields + 40);
        }
    }
    // A directory larger than everything before its end would give a negative start.
    if (directorySize > quint64(endPosition))
        return false;
    span->start = endPosition - qint64(directorySize);
    span->end = endPosition;
    return true;
}

// Each directory record's name, extra and comment lengths must end inside
// the directory. The zip layer reads a record whole when it steps onto it,
// opening the archive included, and a record that claims more than the file
// holds costs it thousands of failed reads: such a record is refused from
// the raw bytes first. A directory that cannot be found here, or a record
// without its signature, is left to the zip layer, which refuses it at once.
bool directoryRecordsFit(const QString& zipPath, QString* error)
{
    QFile file(zipPath);
    DirectorySpan span;
    if (!file.open(QIODevice::ReadOnly) || !findDirectory(file, &span))
        return true;
    constexpr qint64 recordSize = 46;
    qint64 position = span.start;
    // Opening reads the first record whatever the count says.
    for (quint64 n = 0; (n == 0 || n < span.entries) && position < span.end; ++n) {
        if (!file.seek(position))
            return true;
        const QByteArray header = file.read(recordSize);
        if (header.size() < 4 || !header.startsWith(QByteArray("PK\x01\x02", 4)))
            return true;
        const auto* fields = reinterpret_cast<const uchar*>(header.constData());
        // The fixed 46 bytes are followed by name, extra field and comment, whose lengths stand at
        // offsets 28, 30 and 32. With the directory ending at 200, a record at 150 with a 4-byte
        // name ends at 200 and fits; a 5-byte name gives 201 and is refused. A header cut short by
        // the end of the file is given a position past the end, so the same test refuses it
        // without reading the missing fields.
        const qint64 next = header.size() < recordSize
            ? span.end + 1
            : position + recordSize + qFromLittleEndian<quint16>(fields + 28) + qFromLittleEndian<quint16>(fields + 30)
                + qFromLittleEndian<quint16>(fields + 32);
        if (position + recordSize > span.end || next > span.end) {
            *error = QStringLiteral("the archive's directory record %1 runs past the directory's end").arg(n + 1);
            return false;
        }
        position = next;
    }
    return true;
}

// Reads the central directory and checks every entry; nothing is written.
bool readEntries(QuaZip& zip, QList<Entry>* entries, QString* error, const ZipLimits& limits)
{
    const int declared = zip.getEntriesCount();
    if (declared < 0) {
        *error = QStringLiteral("the archive's directory cannot be read");
        return false;
    }
    if (declared > limits.maxEntries) {
        *error = QStringLiteral("the archive holds %1 entries, more than %2").arg(declared).arg(limits.maxEntries);
        return false;
    }
    quint64 total = 0;
    // Two entries of one path would silently replace one another.
    QSet<QString> paths;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        // The declared count is only a claim, so the limit is applied again to the entries really
        // met. With a limit of 3, the fourth is refused before it is looked at.
        if (entries->size() >= limits.maxEntries) {
            *error = QStringLiteral("the archive holds more than %1 entries").arg(limits.maxEntries);
            return false;
        }
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info)) {
            *error = QStringLiteral("an entry of the archive cannot be read");
            return false;
        }
        if (isSymbolicLink(info)) {
            *error = QStringLiteral("the entry %1 is a symbolic link").arg(quotedName(info.name));
            return false;
        }
        Entry entry;
        entry.path = ZipFormat::safeEntryPath(info.name);
        // An empty path is the refusal, so the message has to quote the name as it stands in the
        // archive.
        if (entry.path.isEmpty()) {
            *error = QStringLiteral("the entry name %1 is not a plain relative path").arg(quotedName(info.name));
            return false;
        }
        if (paths.contains(entry.path)) {
            *error = QStringLiteral("the archive holds %1 twice").arg(quotedName(entry.path));
            return false;
        }
        paths.insert(entry.path);
        // Folders are recognised by the trailing separator of the stored name, with backslashes
        // counted as separators: "docs\" is a folder, "docs" is a file.
        QString normalised = info.name;
        normalised.replace(QLatin1Char('\\'), QLatin1Char('/'));
        entry.isFolder = normalised.endsWith(QLatin1Char('/'));
        entry.size = info.uncompressedSize;
        // Bit 0 of a zip entry's flags marks it as encrypted.
        if (info.flags & 1) {
            *error = QStringLiteral("the entry %1 is encrypted").arg(quotedName(entry.path));
            return false;
        }
        // The rule is optional; without one every entry is unpacked and only the general limits
        // apply. A negative maxBytes means no limit for that entry, and folders and skipped
        // entries are not measured against it.
        if (limits.ruleFor) {
            const ZipEntryRule rule = limits.ruleFor(entry.path, entry.isFolder);
            entry.unpack = rule.unpack;
            if (rule.unpack && !entry.isFolder && rule.maxBytes >= 0 && info.uncompressedSize > quint64(rule.maxBytes)) {
                *error = QStringLiteral("the entry %1 inflates to %2 bytes, more than %3 may have (%4 bytes)")
                             .arg(quotedName(entry.path))
                             .arg(info.uncompressedSize)
                             .arg(rule.kind)
                             .arg(rule.maxBytes);
                return false;
            }
        }
        if (entry.unpack)
            total += info.uncompressedSize;
        // The single size is tested as well as the sum because the unsigned sum can wrap: 10 plus
        // 2^64 - 5 gives 5, which would pass alone. It also means that a skipped entry, though
        // left out of the sum, is still refused if it alone exceeds the limit.
        if (info.uncompressedSize > quint64(limits.maxTotalBytes) || total > quint64(limits.maxTotalBytes)) {
            *error = QStringLiteral("the archive inflates to more than %1 bytes").arg(limits.maxTotalBytes);
            return false;
        }
        entries->append(entry);
    }
    // The walk ends in the same way after the last entry and on a failed step; only the error code
    // tells the two apart.
    if (zip.getZipError() != UNZ_OK) {
        *error = QStringLiteral("the archive's directory is damaged: %1").arg(reasonOf(zip.getZipError()));
        return false;
    }
    return true;
}

// Why an entry could not be written, in words. A write that the disk cut
// short (a full disk takes part of a write, then nothing) leaves the file
// without a reason of its own ("Unknown error"): the system's, from the call
// that failed, comes first.
QString cannotWrite(const QString& entryPath, const QString& root, const QFileDevice& out, int systemError)
{
    QString why;
    if (systemError != 0)
        why = QString::fromLocal8Bit(std::strerror(systemError));
    else if (out.error() != QFileDevice::NoError && !out.errorString().isEmpty()
             && out.errorString() != QLatin1String("Unknown error"))
        why = out.errorString();
    else
        why = QStringLiteral("the disk took only part of it");
    // Names the folder that holds root, not root itself: root is the temporary work folder, which
    // means nothing to the user.
    return QStringLiteral("%1 cannot be written into %2: %3")
        .arg(quotedName(entryPath), QDir::toNativeSeparators(QFileInfo(root).absolutePath()), why);
}

// Writes one entry below root. The zip must already stand on that entry, since QuaZipFile opens
// the archive's current one, and entry.path must have passed readEntries(), because it is joined
// to root unchecked. A failure may leave a partial file behind, which goes away with the caller's
// work folder. notWritten is set only for failures to create or write, not for damage in the
// archive.
[[nodiscard]] bool extractEntry(QuaZip& zip, const Entry& entry, const QString& root, QString* error, bool* notWritten)
{
    const QString target = root + QLatin1Char('/') + entry.path;
    if (entry.isFolder) {
        if (!QDir().mkpath(target)) {
            *error = QStringLiteral("the folder %1 cannot be created").arg(quotedName(entry.path));
            *notWritten = true;
            return false;
        }
        return true;
    }
    // An archive need not list the folders of its files, or may list them later, so the parents
    // are made here.
    if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
        *error = QStringLiteral("the folder of %1 cannot be created").arg(quotedName(entry.path));
        *notWritten = true;
        return false;
    }
    QuaZipFile in(&zip);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("the entry %1 cannot be opened: %2").arg(quotedName(entry.path), reasonOf(in.getZipError()));
        return false;
    }
    QFile out(target);
    // Successful calls do not reset errno, so an old value would be reported as the reason for
    // this failure.
    errno = 0;
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = cannotWrite(entry.path, root, out, errno);
            *notWritten = true;
        return false;
    }
    quint64 written = 0;
    QByteArray buffer;
    while (true) {
        buffer = in.read(chunkSize);
        // An empty read means the end of the entry or a read error; the checks after the loop tell
        // which.
        if (buffer.isEmpty())
            break;
        written += quint64(buffer.size());
        // minizip stops at the declared size; more than that is a lie.
        if (written > entry.size) {
            *error = QStringLiteral("the entry %1 inflates past its declared size").arg(quotedName(entry.path));
            return false;
        }
        errno = 0;
        if (out.write(buffer) != buffer.size()) {
            *error = cannotWrite(entry.path, root, out, errno);
            *notWritten = true;
            return false;
        }
    }
    // Taken before close(), because getZipError() afterwards reports the result of closing.
    const bool readFailed = in.getZipError() != UNZ_OK;
    in.close();
    // Closing checks the entry's CRC.
    if (readFailed || in.getZipError() != UNZ_OK || written != entry.size) {
        *error = QStringLiteral("the entry %1 is damaged").arg(quotedName(entry.path));
        return false;
    }
    errno = 0;
    // QFile buffers its writes, so a full disk may show only now; checking here keeps a short file
    // from passing as complete.
    if (!out.flush()) {
        *error = cannotWrite(entry.path, root, out, errno);
            *notWritten = true;
        return false;
    }
    out.close();
    return true;
}

// Writes entries one after another to a device it does not own. The device has to outlive this
// object.
class QuaZipWriter final : public ZipWriter
{
public:
    explicit QuaZipWriter(QIODevice* device)
        : m_zip(device)
    {
        // QuaZip would otherwise close the device along with the archive, but the caller still has
        // to commit or cancel its file after finish().
        m_zip.setAutoClose(false);
        // Stores entry names as UTF-8, so names outside the local code page survive.
        m_zip.setUtf8Enabled(true);
    }
    bool open(QString* error)
    {
        if (m_zip.open(QuaZip::mdCreate))
            return true;
        *error = QStringLiteral("Error creating zip in file! (%1)").arg(reasonOf(m_zip.getZipError()));
        return false;
    }
    bool isOpen() const override { return m_zip.isOpen(); }
    bool addFile(const QString& filePath, const QString& entryName, int level, QString* error) override
    {
        QFile in(filePath);
        if (!in.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("Error adding \"%1\" to the zip: %2").arg(filePath, in.errorString());
            return false;
        }
        // Takes the entry's modification time from the file on disk.
        QuaZipNewInfo info(entryName, filePath);
        QuaZipFile out(&m_zip);
        if (!out.open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED, level)) {
            *error = QStringLiteral("Error starting the zip entry \"%1\" (%2)").arg(entryName, reasonOf(out.getZipError()));
            return false;
        }
        QByteArray buffer;
        while (!(buffer = in.read(chunkSize)).isEmpty()) {
            if (out.write(buffer) != buffer.size()) {
                *error = QStringLiteral("Error writing the zip entry \"%1\" (%2)").arg(entryName, reasonOf(out.getZipError()));
                out.close();
                return false;
            }
        }
        // The loop ends on an empty read, which a read error gives too; without this test a
        // half-read file would become a valid but shortened entry.
        if (in.error() != QFileDevice::NoError) {
            *error = QStringLiteral("Error reading \"%1\": %2").arg(filePath, in.errorString());
            out.close();
            return false;
        }
        out.close();
        // Closing writes out the rest of the compressed data and the entry's checksum, so an entry
        // counts as added only after this check.
        if (out.getZipError() != ZIP_OK) {
            *error = QStringLiteral("Error finishing the zip entry \"%1\" (%2)").arg(entryName, reasonOf(out.getZipError()));
            return false;
        }
        return true;
    }
    bool finish(QString* error) override
    {
        // Closing writes the central directory, without which the entries cannot be found again.
        m_zip.close();
        if (m_zip.getZipError() == ZIP_OK)
            return true;
        *error = QStringLiteral("Error closing the zip (%1)").arg(reasonOf(m_zip.getZipError()));
        return false;
    }

private:
    QuaZip m_zip;
};

class QuaZipFormat final : public ZipFormat
{
public:
    bool opens(const QString& zipPath) override
    {
        // A zip archive whose directory is damaged: refused by the readers.
        QString damaged;
        if (!directoryRecordsFit(zipPath, &damaged))
            return true;
        QuaZip zip(zipPath);
        if (!zip.open(QuaZip::mdUnzip))
            return false;
        zip.close();
        return true;
    }

    bool checkEntries(const QString& zipPath, QStringList* names, QString* error, const ZipLimits& limits) override
    {
        QString message;
        // Callers may pass no error; the local string lets the helpers write a reason without
        // testing for null.
        QString* reason = error ? error : &message;
        if (!directoryRecordsFit(zipPath, reason))
            return false;
        QuaZip zip(zipPath);
        if (!zip.open(QuaZip::mdUnzip)) {
            *reason = QStringLiteral("Error loading zip file!");
            return false;
        }
        QList<Entry> entries;
        const bool ok = readEntries(zip, &entries, reason, limits);
        zip.close();
        // The caller's list is replaced only on success; after a refusal it keeps what it held.
        if (ok && names) {
            names->clear();
            for (const Entry& entry : entries)
                names->append(entry.path);
        }
        return ok;
    }

    // Works in stages: check the destination, check every entry, unpack into a work folder, then
    // swap that folder into place. Returns before the swap leave the destination alone, and the
    // work folder deletes itself. notWritten is only ever set to true here; Zipper::extract()
    // clears it beforehand.
    bool extract(const QString& zipPath, const QString& destination, QString* error, const ZipLimits& limits,
                 const Progress& progress, bool* notWritten) override
    {
        bool unwritten = false;
        bool* diskFailed = notWritten ? notWritten : &unwritten;
        QString message;
        QString* reason = error ? error : &message;
        const QFileInfo destinationInfo(destination);
        // Hidden files count as content: the folder is removed before the final rename, and
        // anything in it would be lost.
        if (destinationInfo.exists()
            && (!destinationInfo.isDir() || !QDir(destination).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))) {
            *reason = QStringLiteral("the destination \"%1\" is not an empty folder").arg(destination);
            return false;
        }
        if (!directoryRecordsFit(zipPath, reason))
            return false;
        QuaZip zip(zipPath);
        if (!zip.open(QuaZip::mdUnzip)) {
            *reason = QStringLiteral("Error loading zip file!");
            return false;
        }
        QList<Entry> entries;
        if (!readEntries(zip, &entries, reason, limits)) {
            zip.close();
            return false;
        }

        // A fresh folder beside the destination, so the final move is a rename.
        const QString parent = destinationInfo.absolutePath();
        if (!QDir().mkpath(parent)) {
            *reason = QStringLiteral("the folder \"%1\" cannot be created").arg(parent);
            *diskFailed = true;
            zip.close();
            return false;
        }
        QTemporaryDir staging(parent + QStringLiteral("/.unzip-XXXXXX"));
        if (!staging.isValid()) {
            *reason = QStringLiteral("no work folder can be made in \"%1\"").arg(parent);
            *diskFailed = true;
            zip.close();
            return false;
        }
        int index = 0;
        // The second walk visits the entries in the same order as readEntries(), so index pairs
        // each with its checked record. Skipped entries still advance it and are still reported:
        // for three entries, progress gets 0, 1 and 2, each with a total of 3.
        for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile(), ++index) {
            if (progress && !progress(index, entries.size())) {
                *reason = QStringLiteral("the unpacking was stopped");
                zip.close();
                return false;
            }
            if (index < entries.size() && !entries.at(index).unpack)
                continue;
            // More entries than were checked means that this one was never checked, so it is
            // refused rather than unpacked.
            if (index >= entries.size() || !extractEntry(zip, entries.at(index), staging.path(), reason, diskFailed)) {
                if (index >= entries.size())
                    *reason = QStringLiteral("the archive changed while it was read");
                zip.close();
                return false;
            }
        }
        zip.close();
        // Catches the opposite case, a walk that ended early, before an incomplete folder can be
        // moved into place.
        if (index != entries.size()) {
            *reason = QStringLiteral("the archive changed while it was read");
            return false;
        }
        // The destination was found empty above; it has to go because QDir::rename() does not
        // replace an existing folder.
        if (destinationInfo.exists())
            QDir(destination).removeRecursively();
        if (!QDir().rename(staging.path(), destination)) {
            *reason = QStringLiteral("the unpacked archive cannot be moved to \"%1\"").arg(destination);
            *diskFailed = true;
            return false;
        }
        // The work folder now lives under the destination's name, so there is nothing left to
        // clean up at its old path.
        staging.setAutoRemove(false);
        return true;
    }

    // Ownership passes to the caller, which Zipper keeps in a unique_ptr. When opening fails the
    // writer is destroyed here, and the caller gets null with the reason in error.
    ZipWriter* writer(QIODevice* device, QString* error) override
    {
        auto writer = std::make_unique<QuaZipWriter>(device);
        return writer->open(error) ? writer.release() : nullptr;
    }
};

} // namespace

// C linkage keeps the exported name unmangled, so it can be looked up as a plain string. The
// object is static and belongs to the module: callers must not delete it.
extern "C" Q_DECL_EXPORT ZipFormat* tessara_zip_format()
{
    static QuaZipFormat format;
    return &format;
}
