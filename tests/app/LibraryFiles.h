#pragma once
// The one rule over the library's files, as a start reads them: every file
// of a show's folder is one its "Show.dat" names (with "Show.meta"), every
// checksum "Show.dat" holds is that of its file, and the show loads.

#include "FileChecksum.h"
#include "Show.h"
#include "ShowData.h"
#include "ShowDatabase.h"
#include "Snapshot.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringList>

#include <memory>

// What breaks the rule in the listed shows, or "".
inline QString libraryDisagreements(ShowDatabase* library)
{
    QStringList faults;
    for (int i = 0; i < library->getShowCount(); ++i) {
        Show* show = library->showAtIndex(i);
        const QString folder = show ? show->getPath() : QString();
        if (folder.isEmpty())
            continue;
        QByteArray bytes;
        QString error;
        ShowDataContents contents;
        if (!ShowData::readWholeFile(folder + QStringLiteral("/Show.dat"), &bytes, &error)
            || !ShowData::parse(bytes, show->getDeviceModel(), &contents, &error)
            || contents.computedCrc != contents.storedCrc) {
            faults << folder + QStringLiteral(": Show.dat does not read ") + error;
            continue;
        }
        // Each named file with the checksum "Show.dat" holds for it (none
        // for the two the show is made of).
        QMap<QString, quint32> named { { QStringLiteral("Show.dat"), 0 }, { QStringLiteral("Show.meta"), 0 } };
        for (quint32 n = 1; n <= contents.postamble.snapshotCount && n < 100; ++n) {
            const ShowSnapshotRecord& record = contents.postamble.records[n];
            named.insert(QStringLiteral("Snapshot%1.dat").arg(record.fileNumber), record.crc);
        }
        if (contents.expansion.notesCrc)
            named.insert(QStringLiteral("Notes.txt"), contents.expansion.notesCrc);
        if (contents.preamble.imageCrc)
            named.insert(QStringLiteral("Show.png"), contents.preamble.imageCrc);
        for (int n = 1; n <= 64; ++n) {
            if (contents.postamble.userImageCrcs[n - 1])
                named.insert(QStringLiteral("Image%1.png").arg(n), contents.postamble.userImageCrcs[n - 1]);
        }
        const QStringList held = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        for (const QString& file : held) {
            if (!named.contains(file))
                faults << QStringLiteral("%1/%2 is named by no Show.dat").arg(folder, file);
        }
        for (auto it = named.cbegin(); it != named.cend(); ++it) {
            const QString path = folder + QLatin1Char('/') + it.key();
            if (!held.contains(it.key())) {
                faults << path + QStringLiteral(" is named but missing");
                continue;
            }
            if (!it.value())
                continue;
            QFile file(path);
            const quint32 crc = it.key().startsWith(QLatin1String("Snapshot"))
                                    ? Snapshot::crcOfSnapshotAtPath(path)
                                    : (file.open(QIODevice::ReadOnly) ? fileChecksum(file.readAll()) : 0u);
            if (crc != it.value())
                faults << QStringLiteral("%1 has checksum %2, Show.dat %3").arg(path).arg(crc).arg(it.value());
        }
        std::unique_ptr<Show> read(Show::loadShowFromPath(nullptr, folder, nullptr));
        if (!read)
            faults << folder + QStringLiteral(" does not load");
    }
    return faults.join(QStringLiteral("; "));
}
