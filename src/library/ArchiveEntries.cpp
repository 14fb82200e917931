/*
 * Decides from a name or path alone whether an archive entry is unpacked and how many bytes it may
 * hold. For an import, importEntry splits the path, checks its depth and passes the last part to
 * showFile or presetFile. A flat transfer archive goes to showFile directly. importLimits and
 * transferLimits hand these decisions out as the ruleFor callback of a ZipLimits. Names are
 * matched with exact case, and whatever matches nothing ends in skipped().
 */
#include "ArchiveEntries.h"

#include <QRegularExpression>
#include <QStringList>

namespace ArchiveEntries {

namespace {

ZipEntryRule rule(qint64 maxBytes, const char* kind)
{
    return ZipEntryRule { true, maxBytes, QString::fromLatin1(kind) };
}

ZipEntryRule skipped()
{
    return ZipEntryRule { false, -1, QString() };
}

bool isSnapshotFile(const QString& name)
{
    // Leading zeros are refused, so each number has one spelling: "Snapshot0.dat" and
    // "Snapshot12.dat" match, "Snapshot012.dat" does not. The number has at most ten digits.
    static const QRegularExpression pattern(QStringLiteral("^Snapshot(0|[1-9][0-9]{0,9})\\.dat$"));
    return pattern.match(name).hasMatch();
}

bool isUserImageFile(const QString& name)
{
    // Accepts 1 to 64 without leading zeros: "Image64.png" matches, "Image0.png" and "Image65.png"
    // do not.
    static const QRegularExpression pattern(QStringLiteral("^Image([1-9]|[1-5][0-9]|6[0-4])\\.png$"));
    return pattern.match(name).hasMatch();
}

bool isDescription(const QString& name)
{
    return name == QLatin1String("meta_descr") || name == QLatin1String("meta_descr.json")
        || name == QLatin1String("meta.xml");
}

} // namespace

ZipEntryRule showFile(const QString& name)
{
    if (name == QLatin1String("Show.dat"))
        return rule(maxShowDataBytes, "a show data file");
    if (name == QLatin1String("Show.meta"))
        return rule(maxShowMetaBytes, "a show's description");
    if (isSnapshotFile(name))
        return rule(maxSnapshotBytes, "a snapshot file");
    if (name == QLatin1String("Notes.txt"))
        return rule(maxNotesBytes, "a show's notes");
    if (name == QLatin1String("Show.png") || name == QLatin1String("Show.jpg") || name == QLatin1String("Show.jpeg"))
        return rule(maxShowPictureBytes, "a show picture");
    if (isUserImageFile(name))
        return rule(maxShowPictureBytes, "a user image");
    return skipped();
}

bool isShowFile(const QString& name)
{
    // Narrower than showFile: "Show.jpg" and "Show.jpeg" get a rule there but are no show file
    // here.
    return name == QLatin1String("Show.dat") || name == QLatin1String("Show.meta") || isSnapshotFile(name)
        || name == QLatin1String("Notes.txt") || name == QLatin1String("Show.png") || isUserImageFile(name);
}

ZipEntryRule presetFile(const QString& name)
{
    if (name == QLatin1String("meta"))
        return rule(maxPresetMetaBytes, "a preset's description");
    if (name == QLatin1String("data"))
        return rule(maxPresetDataBytes, "a preset's values");
    // isPresetFile also accepts "meta" and "data", so their own tests must come first; otherwise
    // "meta" would get the 32 MiB picture bound instead of 64 KiB.
    if (isPresetFile(name) || name == QLatin1String("image.jpeg"))
        return rule(maxPresetPictureBytes, "a preset picture");
    return skipped();
}

bool isPresetFile(const QString& name)
{
    static const QStringList names = { QStringLiteral("meta"),          QStringLiteral("data"),
                                       QStringLiteral("image.png"),     QStringLiteral("image.jpg"),
                                       QStringLiteral("channelImage.png"), QStringLiteral("channelImage.jpg") };
    return names.contains(name);
}

ZipEntryRule importEntry(const QString& path, bool isFolder)
{
    // Empty parts are kept, so even an empty path gives one part and first() is valid. The number
    // of parts is the entry's depth: "shows/A/Show.dat" has three.
    const QStringList parts = path.split(QLatin1Char('/'));
    const QString& top = parts.first();
    if (top == QLatin1String("shows")) {
        // "shows", a show's folder, a file of a show.
        if (parts.size() <= 2)
            return isFolder ? rule(-1, "a folder") : skipped();
        // A folder inside a show's folder is skipped, and so is anything deeper.
        if (parts.size() == 3 && !isFolder)
            return showFile(parts.at(2));
        return skipped();
    }
    if (top == QLatin1String("presets")) {
        // "presets", a type's folder, a preset's folder or an earlier
        // version's preset file, a file of a preset.
        if (parts.size() <= 2)
            return isFolder ? rule(-1, "a folder") : skipped();
        if (parts.size() == 3) {
            if (isFolder)
                return rule(-1, "a folder");
            // At this depth a file is taken only by its ending: "presets/T/a.xml" gets the older
            // preset bound, "presets/T/data" is skipped.
            return parts.at(2).endsWith(QLatin1String(".xml")) ? rule(maxOlderPresetBytes, "an older preset file")
                                                               : skipped();
        }
        if (parts.size() == 4 && !isFolder)
            return presetFile(parts.at(3));
        return skipped();
    }
    // Description files count only at the archive's root; "x/meta.xml" is skipped.
    if (parts.size() == 1 && !isFolder && isDescription(top))
        return rule(maxDescriptionBytes, "an archive's description");
    return skipped();
}

ZipLimits importLimits()
{
    ZipLimits limits;
    limits.ruleFor = importEntry;
    return limits;
}

ZipLimits transferLimits()
{
    ZipLimits limits;
    limits.ruleFor = [](const QString& path, bool isFolder) {
        // The archive is flat, so "Show.dat" gets its 1 MiB rule while "A/Show.dat" is skipped.
        return isFolder || path.contains(QLatin1Char('/')) ? skipped() : showFile(path);
    };
    return limits;
}

} // namespace ArchiveEntries
