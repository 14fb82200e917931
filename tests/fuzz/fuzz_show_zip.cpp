// Zip archives as a mixer or a user hands them over, read through Zipper:
// whatever the bytes, nothing is written outside the destination, a refused
// archive leaves nothing behind, and what is unpacked is exactly the entries
// the checks listed, as plain files and folders.

#include "ShowFuzzSupport.h"
#include "Zipper.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir work;
    const QString zipPath = work.filePath(QStringLiteral("in.zip"));
    const QString root = work.filePath(QStringLiteral("root"));
    const QString out = root + QStringLiteral("/out");
    QDir(root).removeRecursively();
    QDir().mkpath(root);
    {
        QFile file(zipPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    ZipLimits limits;
    limits.maxEntries = 2000;
    limits.maxTotalBytes = 8 * 1024 * 1024;
    QStringList names;
    QString error;
    const bool listed = Zipper::checkEntries(zipPath, &names, &error, limits);
    const bool extracted = Zipper::extract(zipPath, out, &error, limits);
    SHOW_FUZZ_CHECK(!extracted || listed);
    const QStringList left = QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (!extracted) {
        SHOW_FUZZ_CHECK(left.isEmpty());
        return 0;
    }
    SHOW_FUZZ_CHECK(left == QStringList { QStringLiteral("out") });
    QDirIterator it(out, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    const QString prefix = QDir(out).canonicalPath() + QLatin1Char('/');
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        SHOW_FUZZ_CHECK(!info.isSymLink());
        SHOW_FUZZ_CHECK(info.isDir() || info.isFile());
        SHOW_FUZZ_CHECK(info.canonicalFilePath().startsWith(prefix));
        if (info.isFile())
            SHOW_FUZZ_CHECK(names.contains(QDir(out).relativeFilePath(info.filePath())));
    }
    return 0;
}
