#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;

// What the reader of an archive makes of one entry.
struct ZipEntryRule
{
    // False: the entry is checked like any other but not written out.
    bool unpack = true;
    // The most bytes the entry may inflate to; negative: only the archive's
    // total bounds it.
    qint64 maxBytes = -1;
    // What the entry is, for the refusal ("a show picture").
    QString kind;
};

// What an archive may hold before it is refused unread.
struct ZipLimits
{
    int maxEntries = 20000;
    qint64 maxTotalBytes = qint64(4) * 1024 * 1024 * 1024;
    // The rule for each entry by its cleaned path and whether it is a folder;
    // unset, every entry is unpacked and bounded by the total alone. An
    // entry's declared size is checked against its bound before anything is
    // written, and no entry inflates past its declared size.
    std::function<ZipEntryRule(const QString& path, bool isFolder)> ruleFor;
};

// An archive being written into a device: entries added, then finished.
class ZipWriter
{
public:
    virtual ~ZipWriter() = default;
    virtual bool isOpen() const = 0;
    // Adds the file as entryName, deflated at level; false with the reason.
    [[nodiscard]] virtual bool addFile(const QString& filePath, const QString& entryName, int level, QString* error) = 0;
    // Writes the archive's directory; false with the reason.
    virtual bool finish(QString* error) = 0;
};

// The zip format behind Zipper: the implementation (QuaZip) lives in a
// module of its own, loaded the first time an archive is read or written,
// so the program starts without it. Every entry name the module reads goes
// through safeEntryPath().
class ZipFormat
{
public:
    using Progress = std::function<bool(int done, int total)>;

    virtual ~ZipFormat() = default;
    virtual bool opens(const QString& zipPath) = 0;
    virtual bool checkEntries(const QString& zipPath, QStringList* names, QString* error, const ZipLimits& limits) = 0;
    // notWritten, when given, is set when the failure was this computer's:
    // a file or folder of the unpacking that could not be written.
    [[nodiscard]] virtual bool extract(const QString& zipPath, const QString& destination, QString* error, const ZipLimits& limits,
                         const Progress& progress, bool* notWritten) = 0;
    // A writer into the open device, or null (the reason in error).
    virtual ZipWriter* writer(QIODevice* device, QString* error) = 0;

    // The module's format, loaded on first use; null when it cannot be
    // loaded (RuntimeModule, the reason logged).
    static ZipFormat* instance();
    // The name of the module's one entry point: ZipFormat* ().
    static constexpr const char* entryPoint = "tessara_zip_format";

    // The cleaned relative path of an entry name, empty when it is refused.
    static QString safeEntryPath(const QString& name)
    {
        QString path = name;
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (path.isEmpty() || path.startsWith(QLatin1Char('/')))
            return {};
        // No control character (NUL, newline, escape and the like) becomes part
        // of a file name in the libraries or the work folder.
        for (const QChar c : qAsConst(path)) {
            if (c.category() == QChar::Other_Control)
                return {};
        }
        static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
        if (drive.match(path).hasMatch())
            return {};
        QStringList parts;
        for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            if (part == QLatin1String(".."))
                return {};
            if (part != QLatin1String("."))
                parts.append(part);
        }
        return parts.join(QLatin1Char('/'));
    }
};
