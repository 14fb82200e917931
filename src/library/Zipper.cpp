/*
 * Gives the program one front for writing, checking and unpacking zip archives, while a ZipFormat
 * found at run time does the format work. The static calls fetch that format and forward to it. A
 * writing object joins two parts: a save file that holds the bytes, and a ZipWriter that formats
 * entries into it. Entries are added between construction and close(), and one failed step makes
 * close() discard the whole file.
 */
#include "Zipper.h"
#include "DiskRoom.h"
#include "RuntimeModule.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSaveFile>

// Defined where the format is compiled into the program itself (the
// fuzzers do, to instrument it); otherwise it comes from the module.
extern "C" ZipFormat* tessara_zip_format() __attribute__((weak));

namespace {

using Entry = ZipFormat* (*)();

ZipFormat* loadFormat()
{
    // A weak symbol without a definition has a null address, so this test asks whether the format
    // was linked in.
    if (tessara_zip_format)
        return tessara_zip_format();
    const auto entry = reinterpret_cast<Entry>(RuntimeModule::entryPoint(QStringLiteral("tessara_zip"), ZipFormat::entryPoint));
    return entry ? entry() : nullptr;
}

const QString noModule = QStringLiteral("the zip module cannot be loaded");

} // namespace

// A failed load is remembered too: the static then holds null, and later calls get null without
// another attempt.
ZipFormat* ZipFormat::instance()
{
    // Loaded once, by whichever thread asks first.
    static ZipFormat* const format = loadFormat();
    return format;
}

bool Zipper::opens(const QString& zipPath)
{
    ZipFormat* format = ZipFormat::instance();
    return format && format->opens(zipPath);
}

bool Zipper::checkEntries(const QString& zipPath, QStringList* names, QString* error, const Limits& limits)
{
    ZipFormat* format = ZipFormat::instance();
    if (!format) {
        if (error)
            *error = noModule;
        return false;
    }
    return format->checkEntries(zipPath, names, error, limits);
}

bool Zipper::extract(const QString& zipPath, const QString& destination, QString* error, const Limits& limits,
                     const Progress& progress, bool* notWritten)
{
    // Cleared before the module is looked for, so a missing module does not count as a disk
    // failure.
    if (notWritten)
        *notWritten = false;
    ZipFormat* format = ZipFormat::instance();
    if (!format) {
        if (error)
            *error = noModule;
        return false;
    }
    return format->extract(zipPath, destination, error, limits, progress, notWritten);
}

// Failure is reported through state, not thrown: m_ok stays false, m_error holds the reason and
// isOpen() is false. The level is clamped, so 0 becomes 1 and 12 becomes 9.
Zipper::Zipper(const QString& path, int level)
    : m_file(new QSaveFile(path))
    , m_level(qBound(1, level, 9))
{
    ZipFormat* format = ZipFormat::instance();
    if (!format) {
        m_error = noModule;
        return;
    }
    if (!m_file->open(QIODevice::WriteOnly)) {
        m_folderRefused = DiskRoom::refuses(*m_file);
        m_error = QStringLiteral("Error creating zip in file! %1").arg(m_file->errorString());
        return;
    }
    m_zip.reset(format->writer(m_file.get(), &m_error));
    if (!m_zip) {
        m_file->cancelWriting();
        return;
    }
    m_ok = true;
}

Zipper::~Zipper()
{
    // An archive never closed is given up: nothing is written.
    if (m_zip && m_zip->isOpen()) {
        // Clearing m_ok first sends close() down its cancel branch, so an older file of that name
        // survives.
        m_ok = false;
        static_cast<void>(close());
    }
}

bool Zipper::isOpen() const
{
    return m_zip && m_zip->isOpen();
}

// Keeps the first reason: once m_ok is false, later messages are dropped, and nothing sets it back
// to true.
void Zipper::fail(const QString& message)
{
    if (m_ok)
        m_error = message;
    m_ok = false;
    // Read as the step fails: a later seek of the archive's writer clears it.
    if (m_file && DiskRoom::refuses(*m_file))
        m_folderRefused = true;
}

bool Zipper::addFile(const QString& filePath, const QString& entryName)
{
    QString error;
    if (m_zip->addFile(filePath, entryName, m_level, &error))
        return true;
    fail(error);
    return false;
}

bool Zipper::add(const QString& path, const QString& entryName)
{
    if (!isOpen()) {
        fail(QStringLiteral("Error adding to a zip that is not open"));
        return false;
    }
    const QFileInfo info(path);
    const QString name = entryName.isEmpty() ? info.fileName() : entryName;
    if (!info.isDir())
        return addFile(path, name);
    const QDir root(path);
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files.append(it.next());
    // Sorting makes the entry order independent of the order in which the file system lists files.
    files.sort();
    for (const QString& file : qAsConst(files)) {
        // For the folder /x/docs, the file /x/docs/a/b.txt becomes "docs/a/b.txt". Only files are
        // listed, so empty folders leave no entry.
        if (!addFile(file, name + QLatin1Char('/') + root.relativeFilePath(file)))
            return false;
    }
    return true;
}

bool Zipper::close()
{
    if (!m_zip) {
        if (m_file)
            m_file->cancelWriting();
        return false;
    }
    QString error;
    // Runs even after a failed entry, because the writer must let go of the file before it is
    // cancelled or committed.
    if (!m_zip->finish(&error))
        fail(error);
    m_zip.reset();
    // Not committed: the save file discards what it holds. Whether its
    // folder refused it is read first, before the cancel words the error.
    if (!m_ok) {
        m_folderRefused = m_folderRefused || DiskRoom::refuses(*m_file);
        m_file->cancelWriting();
        return false;
    }
    if (!DiskRoom::commit(*m_file, &m_folderRefused)) {
        fail(QStringLiteral("Error saving the zip: %1").arg(m_file->errorString()));
        return false;
    }
    return true;
}
