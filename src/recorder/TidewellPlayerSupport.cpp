/*
 * Checks and decodes the data that the two player models share. A downloaded song list passes
 * name, size, parse and validity checks before its contents count; small helpers decode block
 * fields, find songs by name and format the time left.
 */
#include "TidewellPlayerSupport.h"
#include "LogCategories.h"

#include "TempFolder.h"
#include "TolvanUtils.h"

#include <QDebug>
#include <QFile>
#include <QtEndian>

namespace TidewellPlayerSupport {

quint32 word(const QByteArray& block, int offset)
{
    // No bounds check here: the caller must make sure that offset + 4 does not pass the end of the
    // block.
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(block.constData() + offset));
}

bool readSongList(const QString& fileName, const char* expected, SongListFile::Contents* contents)
{
    if (fileName != QLatin1String(expected))
        return false;
    QFile file(TempFolder::filePath(fileName));
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcRecorder, "Failed to open transport file!");
        return false;
    }
    // Checked before readAll(), so an oversized file is never loaded into memory.
    if (file.size() > SongListFile::maxFileBytes) {
        qCWarning(lcRecorder, "Refusing the song list %s of %lld bytes", expected, qint64(file.size()));
        return false;
    }
    const QByteArray data = file.readAll();
    file.close();
    QString error;
    if (!SongListFile::parse(data, contents, &error)) {
        qCWarning(lcRecorder, "Refusing the song list %s: %s", expected, qPrintable(error));
        return false;
    }
    if (!contents->valid) {
        qCDebug(lcRecorder, "Transport File Not Valid!");
        return false;
    }
    return true;
}

int indexOfSong(const QList<QVariant>& songs, const QString& name)
{
    for (int i = 0; i < songs.size(); ++i) {
        if (songs.at(i).toMap().value(QStringLiteral("name")).toString() == name)
            return i;
    }
    return -1;
}

QString timeRemainingText(quint64 maxPosition, quint64 position, int sampleRate)
{
    // Comparing first keeps the unsigned subtraction from wrapping. 480000 - 48000 samples at
    // 48000 give 9 whole seconds.
    return TolvanUtils::timeAsString(maxPosition > position ? (maxPosition - position) / quint64(sampleRate) : 0);
}

} // namespace TidewellPlayerSupport
