#pragma once

#include "ZipFormat.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QSaveFile;

// The program's one way into zip archives (QuaZip underneath, in a module
// loaded on first use: ZipFormat), so that every archive is written and read
// by the same rules.
//
// Writing: the archive is a new file written through QSaveFile; close()
// reports whether every entry went in and the file was committed, so an
// archive that could not be completed is never taken for a finished one and
// an older file of that name stays intact until then. Entries are deflated
// at level 9 unless the writer asks for another.
//
// Reading: extract() checks every entry before it writes anything (no
// absolute path, no drive letter, no "..", backslashes taken as separators,
// no control character in a name, no two entries of one path, no symbolic
// link, at most 20,000 entries and 4 GiB uncompressed), unpacks
// into a fresh folder beside the destination, verifies each entry's size and
// CRC while it inflates, and moves the result into place only when every
// entry succeeded. A refused archive leaves the destination untouched.
class Zipper
{
public:
    using Limits = ZipLimits;
    // Told the number of entries unpacked so far and the total before each
    // entry; returning false stops the unpacking (the archive is then
    // refused like any other).
    using Progress = std::function<bool(int done, int total)>;

    static constexpr int bestLevel = 9;

    // Starts a new archive at path (an existing file is replaced at close()),
    // its entries deflated at level (1 fastest to 9 smallest).
    explicit Zipper(const QString& path, int level = bestLevel);
    ~Zipper();
    Zipper(const Zipper&) = delete;
    Zipper& operator=(const Zipper&) = delete;

    bool isOpen() const;
    // Adds a file under its bare name (or entryName), or a folder with every
    // file below it under the folder's name, "/", and its path below.
    [[nodiscard]] bool add(const QString& path, const QString& entryName = QString());
    // Finishes the archive; false when any step failed (the file is then not
    // written).
    [[nodiscard]] bool close();
    QString errorString() const { return m_error; }
    // Whether the archive failed because its folder refused the file (full,
    // read-only), from the archive file's own error.
    bool refusedByFolder() const { return m_folderRefused; }

    // Unpacks the archive into destination, which must not exist yet or be
    // an empty folder. False (with the reason in error) when the archive is
    // refused or any entry fails; destination is then left as it was.
    // notWritten, when given, tells a failure of this computer's disk (a
    // file or folder of the unpacking not written) from the archive's own.
    [[nodiscard]] static bool extract(const QString& zipPath, const QString& destination, QString* error,
                        const Limits& limits = Limits(), const Progress& progress = Progress(),
                        bool* notWritten = nullptr);
    // The entry names after the checks, in archive order; false when the
    // archive is refused (the reason in error). Reads only the directory.
    static bool checkEntries(const QString& zipPath, QStringList* names, QString* error,
                             const Limits& limits = Limits());
    // Whether the file opens as a zip archive at all (its entries unread).
    static bool opens(const QString& zipPath);
    // The cleaned relative path of an entry name, empty when it is refused.
    static QString safeEntryPath(const QString& name) { return ZipFormat::safeEntryPath(name); }

private:
    [[nodiscard]] bool addFile(const QString& filePath, const QString& entryName);
    void fail(const QString& message);

    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<ZipWriter> m_zip;
    int m_level = bestLevel;
    QString m_error;
    bool m_ok = false;
    bool m_folderRefused = false;
};
