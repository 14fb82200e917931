// An archive the user picked for import, unpacked into the work folder:
// whatever the bytes, a refused archive leaves the work folder exactly as it
// was and no unpacking folder behind, and an accepted one replaces the work
// folder with plain files and folders that stay inside it (and no unpacking
// folder once the background removal is done).

#include "FolderRemover.h"
#include "OrvDeviceCompression.h"
#include "ShowFuzzSupport.h"
#include "TempFolder.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>

#include <zlib.h>

namespace {

QByteArray markerBytes()
{
    return QByteArrayLiteral("earlier work");
}

// Takes values off the front of the input; zeros once it runs dry.
class Input
{
public:
    Input(const uint8_t* data, size_t size) : m_p(data), m_n(size) {}
    uint8_t u8() { return m_n ? (--m_n, *m_p++) : 0; }
    uint16_t u16() { return uint16_t(u8() | (u8() << 8)); }
    uint32_t u32() { return uint32_t(u16()) | (uint32_t(u16()) << 16); }
    QByteArray bytes(size_t count)
    {
        count = count < m_n ? count : m_n;
        const QByteArray b(reinterpret_cast<const char*>(m_p), int(count));
        m_p += count;
        m_n -= count;
        return b;
    }

private:
    const uint8_t* m_p;
    size_t m_n;
};

void put16(QByteArray& out, uint32_t v)
{
    out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}

void put32(QByteArray& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

QByteArray rawDeflate(const QByteArray& bytes)
{
    z_stream z {};
    if (deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out(int(deflateBound(&z, uLong(bytes.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.truncate(int(z.total_out));
    deflateEnd(&z);
    return out;
}

// A zip archive whose entries the input describes (names drawn mostly from
// the characters that matter: folders, dots, backslashes, drive colons,
// control characters; the same name twice),
// with sizes, CRCs, modes and the directory's count that may lie, then a few
// bytes overwritten. Random bytes alone almost never make an archive that
// gets past the directory.
QByteArray archiveFrom(Input& in)
{
    static const char alphabet[] = "ab./\\:Cx/..\n\x1b";
    QByteArray local;
    QByteArray central;
    const int count = in.u8() % 8;
    for (int i = 0; i < count; ++i) {
        const uint8_t flags = in.u8();
        QByteArray name;
        const int nameLength = in.u8() % 24;
        for (int c = 0; c < nameLength; ++c)
            name.append(alphabet[in.u8() % (sizeof(alphabet) - 1)]);
        if (flags & 0x08)
            name.append('/');
        const QByteArray data = in.bytes(in.u8());
        const bool deflated = flags & 0x04;
        const QByteArray stored = deflated ? rawDeflate(data) : data;
        uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
        if (flags & 0x10)
            crc ^= in.u32();
        const uint32_t size = (flags & 0x02) ? in.u32() : uint32_t(data.size());
        const uint32_t mode = (flags & 0x01) ? 0120777u : ((flags & 0x08) ? 040755u : 0100644u);
        const uint32_t offset = uint32_t(local.size());
        const uint32_t method = deflated ? 8 : 0;
        put32(local, 0x04034b50); put16(local, 20); put16(local, 0); put16(local, method);
        put16(local, 0); put16(local, 0); put32(local, crc); put32(local, uint32_t(stored.size()));
        put32(local, size); put16(local, uint32_t(name.size())); put16(local, 0);
        local.append(name).append(stored);
        put32(central, 0x02014b50); put16(central, 0x0314); put16(central, 20); put16(central, 0);
        put16(central, method); put16(central, 0); put16(central, 0); put32(central, crc);
        put32(central, uint32_t(stored.size())); put32(central, size); put16(central, uint32_t(name.size()));
        put16(central, 0); put16(central, 0); put16(central, 0); put16(central, 0);
        put32(central, mode << 16); put32(central, offset);
        central.append(name);
    }
    const uint8_t endFlags = in.u8();
    const uint32_t declared = (endFlags & 0x01) ? in.u16() : uint32_t(count);
    QByteArray archive = local + central;
    put32(archive, 0x06054b50); put16(archive, 0); put16(archive, 0); put16(archive, declared);
    put16(archive, declared); put32(archive, uint32_t(central.size())); put32(archive, uint32_t(local.size()));
    put16(archive, 0);
    const int flips = (endFlags >> 1) % 4;
    for (int i = 0; i < flips && !archive.isEmpty(); ++i) {
        const int at = in.u16() % archive.size();
        archive[at] = char(in.u8());
    }
    return archive;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The program's temporary folder goes below a folder of this run alone.
    static QTemporaryDir home;
    static const bool redirected = qputenv("TMPDIR", home.path().toLocal8Bit());
    SHOW_FUZZ_CHECK(redirected && home.isValid());

    const QString work = tempDirectoryPath();
    SHOW_FUZZ_CHECK(!work.isEmpty() && work.startsWith(home.path()));
    QDir(work).removeRecursively();
    QDir().mkpath(work);
    {
        QFile marker(work + QStringLiteral("/marker"));
        SHOW_FUZZ_CHECK(marker.open(QIODevice::WriteOnly));
        marker.write(markerBytes());
    }
    const QString picked = home.filePath(QStringLiteral("picked.orvbackup"));
    {
        QFile file(picked);
        SHOW_FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The first byte chooses: the bytes as they are, or an archive they
        // describe.
        Input in(data, size);
        if (in.u8() & 1)
            file.write(archiveFrom(in));
        else
            file.write(in.bytes(size));
    }

    const QString result = OrvDeviceCompression::unzipImportFile(picked);
    // The earlier work folder is removed in the background.
    SHOW_FUZZ_CHECK(FolderRemover::waitUntilIdle(60000));
    const QDir temp(TempFolder::path());
    SHOW_FUZZ_CHECK(temp.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    == QStringList { QStringLiteral("OrvDevice_tmp") });
    if (result.isEmpty()) {
        SHOW_FUZZ_CHECK(QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                        == QStringList { QStringLiteral("marker") });
        QFile marker(work + QStringLiteral("/marker"));
        SHOW_FUZZ_CHECK(marker.open(QIODevice::ReadOnly) && marker.readAll() == markerBytes());
        return 0;
    }
    SHOW_FUZZ_CHECK(result == work);
    const QString prefix = QDir(work).canonicalPath() + QLatin1Char('/');
    QDirIterator it(work, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        SHOW_FUZZ_CHECK(!info.isSymLink());
        SHOW_FUZZ_CHECK(info.isDir() || info.isFile());
        SHOW_FUZZ_CHECK(info.canonicalFilePath().startsWith(prefix));
        for (const QChar c : info.fileName())
            SHOW_FUZZ_CHECK(c.category() != QChar::Other_Control);
    }
    return 0;
}
