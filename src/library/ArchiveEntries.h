#pragma once

#include "ZipFormat.h"

#include <QString>

// What a show folder and a preset folder are made of, and how large each of
// their files may be. Archives are unpacked by these rules (a file past its
// bound refuses the archive before anything is written; an entry that is no
// part of a show, a preset or the archive's description is not unpacked),
// and only these files are taken from an archive into the libraries. The
// bounds are the ones the files' readers apply, so nothing is unpacked that
// would not be read. Qt Core only.
namespace ArchiveEntries {

constexpr qint64 kib = 1024;
constexpr qint64 mib = 1024 * kib;

constexpr qint64 maxShowDataBytes = 1 * mib;      // "Show.dat"
constexpr qint64 maxShowMetaBytes = 1 * mib;      // "Show.meta"
constexpr qint64 maxSnapshotBytes = 4 * mib;      // "Snapshot%1.dat"
constexpr qint64 maxNotesBytes = 16 * mib;        // "Notes.txt"
// The show picture and the user images are small pictures, 128 pixels on a
// side as the program makes them.
constexpr qint64 maxShowPictureBytes = 4 * mib;
constexpr qint64 maxPresetMetaBytes = 64 * kib;   // "meta"
constexpr qint64 maxPresetDataBytes = 4 * mib;    // "data"
// A preset's pictures are taken in as the user picked them.
constexpr qint64 maxPresetPictureBytes = 32 * mib;
constexpr qint64 maxOlderPresetBytes = 32 * mib;  // an earlier version's preset file
constexpr qint64 maxDescriptionBytes = 1 * mib;   // "meta_descr", its text twin, "meta.xml"

// A file of a show folder by its name: the show's own files, and the other
// show pictures an archive's rows may show; any other name is not unpacked.
ZipEntryRule showFile(const QString& name);
// Whether a library show is made of a file of that name (exact case).
bool isShowFile(const QString& name);

// The same for a preset folder.
ZipEntryRule presetFile(const QString& name);
bool isPresetFile(const QString& name);

// An entry of an archive picked for import, by its cleaned path: the
// description files, the "shows" and "presets" folders and what lies in
// them in the layout of an export.
ZipEntryRule importEntry(const QString& path, bool isFolder);
ZipLimits importLimits();

// An entry of the flat transfer archive of one show ("Show.zip").
ZipLimits transferLimits();

} // namespace ArchiveEntries
