// The show operations: snapshots, show parameters, the show picture, user
// images and notes, each in its local, internal, remote and finish or cancel
// forms.

#include "Show.h"
#include "LogCategories.h"

#include "Channel.h"
#include "DiskRoom.h"
#include "FileChecksum.h"
#include "OrvDevice.h"
#include "OrvDeviceCompression.h"
#include "OrvDeviceIcons.h"
#include "OrvDeviceParameterModel.h"
#include "Parameter.h"
#include "QuotedName.h"
#include "ShowDeviceLocator.h"
#include "ShowMetaInfo.h"
#include "Snapshot.h"
#include "TolvanUtils.h"
#include "UserImageList.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <QtDebug>

#include <cstdio>
#include <cstring>
#include <utility>

namespace {

constexpr ParameterEnums::SPECIAL_SETTER userSetter = ParameterEnums::SPECIAL_SETTER::SETTER_USER;
// The largest picture or notes file taken into a show.
constexpr qint64 maxShowFileSize = 64 * 1024 * 1024;

// A null device counts as offline, so the result of currentDevice() can be passed unchecked, and a
// true answer also proves the pointer usable in that branch.
bool online(OrvDevice* device)
{
    return device && device->isOnline();
}

// Gives empty bytes for a file that is missing, cannot be opened or exceeds the limit, which
// callers cannot tell from an empty file. The size is tested before anything is read.
QByteArray readBounded(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxShowFileSize)
        return {};
    return file.readAll();
}

// The save file writes beside the target until the commit, so a failed encoding leaves an earlier
// picture at this path whole.
bool savePng(const QImage& image, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Not committed: the save file discards what it holds.
    if (!image.save(&file, "PNG"))
        return false;
    return DiskRoom::commit(file);
}

// Empty bytes stand for both a null image and a failed encoding; placeUserImage() takes them as no
// picture.
QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    if (image.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

// The text ends at the first zero byte: the bytes of "ab", a zero and "cd" give "ab". Without a
// zero the whole is decoded.
QString notesText(const QByteArray& bytes)
{
    const int end = bytes.indexOf('\0');
    return QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
}

// File ids count the show picture as 0 and the user pictures from 1, so id 3 is "Image3.png". The
// slot list and the checksum array start at 0, hence the id - 1 where they are used.
QString imageName(int fileId)
{
    return fileId == 0 ? QStringLiteral("Show.png") : QStringLiteral("Image%1.png").arg(fileId);
}

} // namespace

// ---- Helpers ----------------------------------------------------------------------

void Show::setSnapshotTracking(OrvDevice* device, const QVariant* last, const QVariant* dirty, bool send)
{
    // A null last or dirty leaves that parameter alone; the delete forms use this to move the
    // number of the snapshot recalled last without touching the mark. Without a device or its
    // model nothing happens.
    OrvDeviceParameterModel* model = device ? device->parameterModel() : nullptr;
    if (!model)
        return;
    const auto apply = [send](Parameter* parameter, const QVariant& value) {
        if (!parameter)
            return;
        // The flag picks between setValue() and setLocalValue(). The remote forms choose the local
        // one for a change that was not asked for here, since the mixer knows of it already.
        if (send)
            parameter->setValue(value, userSetter);
        else
            parameter->setLocalValue(value, userSetter);
    };
    if (last)
        apply(model->lastSnapshot(), *last);
    if (dirty)
        apply(model->snapshotDirty(), *dirty);
}

// The name under which a replacement waits beside the file it will replace, such as
// ".staged-Notes.txt". clearInterruptedChange() looks for leftovers by the same prefix, so the two
// have to change together.
QString Show::stagedPath(const QString& name) const
{
    return permanentPathForFileName(QStringLiteral(".staged-") + name);
}

// Tells where the bytes of a staged file can be read: under the final name when m_staged holds
// true (new to the folder), otherwise under the staged name. The answer holds until stampWith()
// takes the entry out and moves or removes the file.
QString Show::stagedFile(const QString& name) const
{
    return m_staged.value(name) ? permanentPathForFileName(name) : stagedPath(name);
}

// First half of a file change. The caller then updates the checksum that names the file and calls
// stampWith() with the same name, which settles the file one way or the other. A false answer
// means nothing was staged; the write-refused mark is set only when the write itself failed.
bool Show::stageFile(const QString& source, const QString& name, bool keepSource)
{
    // A show not (yet) kept in the library has no folder: its files must not
    // land wherever an empty path points.
    if (m_path.isEmpty())
        return false;
    // Through QSaveFile: the temporary folder may sit on another file system,
    // and the file is written whole or not at all. A file of a name the
    // folder does not hold yet (which "Show.dat" names not) is written under
    // it, so that a crash after "Show.dat" cannot lose it; one that replaces
    // a file waits beside it.
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly) || in.size() > maxShowFileSize)
        return false;
    const QByteArray bytes = in.readAll();
    in.close();
    const bool added = !QFileInfo::exists(permanentPathForFileName(name));
    if (saveFileAtomically(added ? permanentPathForFileName(name) : stagedPath(name), bytes) != SaveResult::Ok) {
        qCWarning(lcLibrary, "Show: could not write %s into the show folder", qUtf8Printable(name));
        m_writeRefused = true;
        changeNotStored();
        return false;
    }
    // Entered only after the write succeeded. The value tells stampWith() whether the file already
    // stands under its own name (true) or has to be renamed (false).
    m_staged.insert(name, added);
    if (!keepSource)
        QFile::remove(source);
    return true;
}

// Second half of a file change: writes "Show.dat", then settles the staged files. With "Show.dat"
// written, a new file stays and a replacement is renamed over the earlier one; without it both are
// removed, so the folder still fits the earlier "Show.dat". Checksums and records must be up to
// date before the call. True means that "Show.dat" was written and no rename failed.
bool Show::stampWith(quint32 timestamp, const QStringList& staged)
{
    const bool stored = stamp(timestamp);
    bool placed = stored;
    for (const QString& name : staged) {
        if (!m_staged.contains(name))
            continue;
        // take() reads the value and drops the entry in one go, so a name is settled once and a
        // later call skips it.
        if (m_staged.take(name)) {
            // Written under its own name: it goes when "Show.dat" does not
            // name it.
            if (!stored)
                QFile::remove(permanentPathForFileName(name));
            continue;
        }
        if (!stored) {
            QFile::remove(stagedPath(name));
            continue;
        }
        // A rename within the folder takes no room and replaces the earlier
        // file in one step.
        if (std::rename(QFile::encodeName(stagedPath(name)).constData(),
                        QFile::encodeName(permanentPathForFileName(name)).constData())
            != 0) {
            qCWarning(lcLibrary, "Show: %s could not take its place in the show folder", qUtf8Printable(name));
            QFile::remove(stagedPath(name));
            m_writeRefused = true;
            placed = false;
        }
    }
    return placed;
}

// Brings the folder in line with "Show.dat" after a change that was cut short. Checksums decide
// about staged files; after them go files under names "Show.dat" leaves free, and last the copies
// of unfinished saves. The records and checksums must have been read from "Show.dat" before, since
// they are what the files are measured against.
void Show::clearInterruptedChange()
{
    if (m_path.isEmpty())
        return;
    // The checksum "Show.dat" holds for each file it names.
    QHash<QString, quint32> named;
    // Snapshot files belong to the records from 1 on, so a count of 3 covers records 1 to 3. The
    // second bound keeps a count that is too large from reading past the array.
    for (quint32 i = 1; i <= m_snapshotCount && i < quint32(ShowData::recordCount); ++i)
        named.insert(QStringLiteral("Snapshot%1.dat").arg(m_records[i].fileNumber), m_records[i].crc);
    // A checksum of 0 means that there is no such file, for the notes and the pictures alike, so
    // nothing is entered for it.
    if (m_notesCrc)
        named.insert(QStringLiteral("Notes.txt"), m_notesCrc);
    if (m_showImageCrc)
        named.insert(imageName(0), m_showImageCrc);
    for (int id = 1; id <= UserImageList::slotCount; ++id) {
        if (m_userImageCrcs[id - 1])
            named.insert(imageName(id), m_userImageCrcs[id - 1]);
    }
    // A snapshot file's is the one its header holds, of a body that has it.
    const auto checksum = [](const QString& name, const QString& path) {
        const QByteArray bytes = readBounded(path);
        if (!name.startsWith(QLatin1String("Snapshot")))
            return fileChecksum(bytes);
        QByteArray values;
        QByteArray strings;
        quint32 version = 0;
        quint32 stored = 0;
        // A snapshot that does not parse gives 0. The comparison below runs only for a checksum
        // other than 0, so a damaged copy cannot match.
        return Snapshot::parse(bytes, &values, &strings, &version, &stored) == Snapshot::ParseResult::Ok ? stored : 0u;
    };
    // One the folder does not let go (read-only) stays, named by nothing.
    const auto drop = [](const QString& path, const char* why) {
        if (QFile::remove(path))
            qCInfo(lcLibrary, "removed %s, %s", qUtf8Printable(path), why);
        else
            qCWarning(lcLibrary, "could not remove %s, %s", qUtf8Printable(path), why);
    };
    bool placed = false;
    const QString staged = QStringLiteral(".staged-");
    const QStringList files = QDir(m_path).entryList(QDir::Files | QDir::Hidden);
    for (const QString& file : files) {
        if (!file.startsWith(staged))
            continue;
        const QString name = file.mid(staged.size());
        const QString path = permanentPathForFileName(file);
        const quint32 wanted = named.value(name);
        // If the change stopped after "Show.dat" was written, the wanted checksum is that of the
        // staged copy and not of the file in place, and the rename completes it. If it stopped
        // earlier, the wanted checksum is still that of the file in place, and the staged copy is
        // dropped. The rename comes last in the condition, so it runs only when both checksums
        // speak for it.
        if (wanted && checksum(name, path) == wanted && checksum(name, permanentPathForFileName(name)) != wanted
            && std::rename(QFile::encodeName(path).constData(),
                           QFile::encodeName(permanentPathForFileName(name)).constData())
                   == 0) {
            qCInfo(lcLibrary, "%s took its place, as \"Show.dat\" names it", qUtf8Printable(path));
            placed = true;
            continue;
        }
        drop(path, "left by a change cut short");
    }
    // A new snapshot's file is written under its free record's name before
    // "Show.dat" counts it, and a deleted one's stays there when the file
    // outlives "Show.dat"; the same for a user picture's free slot.
    for (int i = int(m_snapshotCount) + 1; i < ShowData::recordCount; ++i) {
        // With 3 snapshots the free records start at 4. The number is checked because a damaged
        // record may hold one unfit for a snapshot file, and a name that a counted record uses as
        // well is left alone.
        const QString name = QStringLiteral("Snapshot%1.dat").arg(m_records[i].fileNumber);
        if (ShowData::isSnapshotFileNumber(m_records[i].fileNumber) && !named.contains(name) && files.contains(name))
            drop(permanentPathForFileName(name), "a snapshot file \"Show.dat\" does not name");
    }
    for (int id = 1; id <= UserImageList::slotCount; ++id) {
        if (!m_userImageCrcs[id - 1] && files.contains(imageName(id)))
            drop(permanentPathForFileName(imageName(id)), "a picture file \"Show.dat\" does not name");
    }
    // A save cut short leaves its copy beside the file it was to replace (a
    // staged file's copy went with the staged files).
    static const QRegularExpression saveCopy(QStringLiteral(
        "^(Show\\.dat|Show\\.meta|Show\\.png|Notes\\.txt|Snapshot[0-9]+\\.dat|Image[0-9]+\\.png)\\.[A-Za-z0-9]{6}$"));
    // Matches one of the show's own file names followed by a dot and six letters or digits, such
    // as "Show.dat.a1B2c3", the form QSaveFile gives its temporary file. Other files in the folder
    // stay.
    for (const QString& file : files) {
        if (saveCopy.match(file).hasMatch())
            drop(permanentPathForFileName(file), "left by a write cut short");
    }
    // Only a rename changes the content of a file that "Show.dat" names; the removals above touch
    // none of those, so without a rename nothing has to be taken again.
    if (placed)
        takeStoredFiles();
}

// A new snapshot is written under the file number its free record carries, so that number has to
// be fit for a snapshot file before anything is stored. The index must lie within the record
// array, which the callers see to. Without a device the refusal is only logged.
bool Show::freeRecordUsable(int index, OrvDevice* device) const
{
    const quint32 fileNumber = m_records[index].fileNumber;
    if (ShowData::isSnapshotFileNumber(fileNumber))
        return true;
    qCWarning(lcLibrary, "Show: the free snapshot record holds the file number %u; nothing is stored", fileNumber);
    if (device)
        emit device->requestRefused(QStringLiteral("storeSnapshotAtIndex"),
                                    QStringLiteral("This show is damaged: a new snapshot cannot be stored in it."));
    return false;
}

// ---- Load -------------------------------------------------------------------------

void Show::loadSnapshotAtIndex(int index)
{
    // Index 0 may be recalled, while storing and deleting start at 1.
    if (index < 0 || index >= snapshotCount())
        return;
    OrvDevice* device = ShowDeviceLocator::currentDevice();
    if (online(device)) {
        // The trigger call needs the pass that the gate hands to the lambda. The lambda captures
        // by reference, so it relies on being run before throughShowGate() returns. This branch
        // only asks the mixer and recalls nothing itself.
        device->throughShowGate<ShowDoor::LoadSnapshot>(QStringLiteral("loadSnapshotAtIndex"), [&](const auto& pass) {
            // Not asked of the mixer either: the window could not follow its recall.
            if (!snapshotReadable(index, device, false))
                return;
            // internalLoadSnapshotAtIndex() reads and clears this flag, so the picture cleanup
            // follows a recall asked for here and not one made by another controller.
            m_cleanAfterLoad = true;
            SnapshotRequest record;
            record.snapshot = index;
            device->triggerLoadSnapshot(pass, record);
        });
        return;
    }
    if (!snapshotReadable(index, device, false))
        return;
    m_cleanAfterLoad = true;
    const QVariant last(index);
    const QVariant dirty(false);
    setSnapshotTracking(device, &last, &dirty, true);
    internalLoadSnapshotAtIndex(index);
}

// The part of a recall that the local and the remote form share. Both callers have set the
// tracking parameters by now. Without a snapshot object it returns before the first signal, so a
// start is not announced without its end.
void Show::internalLoadSnapshotAtIndex(int index)
{
    Snapshot* snapshot = snapshotAtIndex(index);
    if (!snapshot)
        return;
    emit snapshotLoadDidStart();
    // With no mixer there is nothing to recall into, yet both signals are sent and the cleanup
    // still runs.
    if (OrvDevice* device = ShowDeviceLocator::currentDevice())
        Snapshot::recallSnapshotAtPath(snapshot->getPath(), device);
    emit snapshotLoadDidEnd();
    if (m_cleanAfterLoad) {
        UserImageList::deleteUnReferencedUserImages(this);
        m_cleanAfterLoad = false;
    }
}

void Show::remoteLoadSnapshotAtIndex(int index)
{
    if (index < 0 || index >= snapshotCount())
        return;
    // Recalled on the mixer by another controller: the window cannot show
    // what it holds, so it does not call the mix that snapshot's.
    OrvDevice* device = ShowDeviceLocator::currentDevice();
    if (!snapshotReadable(index, device, true)) {
        // The flag is normally cleared in internalLoadSnapshotAtIndex(), which is not reached
        // here. Left set, it would make a later recall by another controller clean up pictures.
        m_cleanAfterLoad = false;
        return;
    }
    const QVariant last(index);
    const QVariant dirty(false);
    setSnapshotTracking(device, &last, &dirty, false);
    internalLoadSnapshotAtIndex(index);
}

// Names a snapshot for a message: index 3 gives "snapshot 3" followed by its quoted name, or the
// number alone when the name is empty. It starts in lower case so that it fits inside a sentence;
// callers that open a sentence with it raise the first letter.
QString Show::snapshotTitle(int index) const
{
    // A show on no mixer has no list: its records name the snapshots.
    const Snapshot* snapshot = snapshotAtIndex(index);
    const QString name = snapshot                                     ? snapshot->getName()
                         : index >= 1 && index < ShowData::recordCount ? ShowData::textOfField(m_records[index].name)
                                                                       : QString();
    return name.isEmpty() ? QStringLiteral("snapshot %1").arg(index)
                          : QStringLiteral("snapshot %1 %2").arg(index).arg(quotedName(name));
}

// Also answers true when there is no snapshot object or no device, so false means that a damaged
// file was found and the user has been told. Callers need not send a message of their own.
bool Show::snapshotReadable(int index, OrvDevice* device, bool recalledOnMixer) const
{
    const Snapshot* snapshot = snapshotAtIndex(index);
    if (!snapshot || !device || snapshot->isReadable())
        return true;
    const QString show = m_name.isEmpty() ? QStringLiteral("this Show") : QStringLiteral("the Show %1").arg(quotedName(m_name));
    QString text = recalledOnMixer
        ? QStringLiteral("The %1 recalled %2 of %3, whose file on this computer is damaged or cut short: the window "
                         "does not show its values. The file is kept as it is.")
              .arg(device->modelName(), snapshotTitle(index), show)
        : QStringLiteral("%1 of %2 cannot be recalled: its file is damaged or cut short. Nothing was changed, and "
                         "the file is kept as it is.")
              .arg(snapshotTitle(index), show);
    // The second text opens with snapshotTitle(), which starts in lower case.
    text[0] = text.at(0).toUpper();
    emit device->requestRefused(QStringLiteral("loadSnapshotAtIndex"), text);
    return false;
}

// Goes by the files, so it works for a show without a snapshot list too: the path then comes from
// the file number in the record. Index 0 is not examined.
QStringList Show::unreadableSnapshotTitles() const
{
    QStringList titles;
    for (int i = 1; i <= int(m_snapshotCount) && i < ShowData::recordCount; ++i) {
        const Snapshot* snapshot = snapshotAtIndex(i);
        const QString path = snapshot ? snapshot->getPath()
                                      : permanentPathForFileName(QStringLiteral("Snapshot%1.dat").arg(m_records[i].fileNumber));
        if (!Snapshot::isReadable(path))
            titles << snapshotTitle(i);
    }
    return titles;
}

// True means that the show must not be sent: a single unreadable snapshot holds back the whole
// show, and the message names each one found. The device must not be null, as it is used as soon
// as there is a title.
bool Show::uploadRefused(OrvDevice* device) const
{
    const QStringList titles = unreadableSnapshotTitles();
    if (titles.isEmpty())
        return false;
    const QString show = m_name.isEmpty() ? QStringLiteral("The Show") : QStringLiteral("The Show %1").arg(quotedName(m_name));
    QString damaged = titles.size() == 1
        ? QStringLiteral("its %1 cannot be recalled: its file is damaged or cut short. Nothing was sent to the %2, and "
                         "the file is kept as it is.")
              .arg(titles.first(), device->modelName())
        : QStringLiteral("its %1 cannot be recalled: their files are damaged or cut short. Nothing was sent to the "
                         "%2, and the files are kept as they are.")
              .arg(titles.join(QStringLiteral(", ")), device->modelName());
    damaged[0] = damaged.at(0).toUpper();
    emit device->requestRefused(QStringLiteral("pushShowToDevice"),
                                QStringLiteral("%1 was not loaded. %2").arg(show, damaged));
    return true;
}

// Unlike uploadRefused() this only informs, because the show is loaded already. Without a device
// the files are not examined at all.
void Show::sayUnreadableSnapshots(OrvDevice* device) const
{
    const QStringList titles = device ? unreadableSnapshotTitles() : QStringList();
    if (titles.isEmpty())
        return;
    const QString show = m_name.isEmpty() ? QStringLiteral("The Show") : QStringLiteral("The Show %1").arg(quotedName(m_name));
    const QString text = titles.size() == 1
        ? QStringLiteral("%1 is loaded, but its %2 cannot be recalled: its file is damaged or cut short. The file is "
                         "kept as it is.")
              .arg(show, titles.first())
        : QStringLiteral("%1 is loaded, but its %2 cannot be recalled: their files are damaged or cut short. The "
                         "files are kept as they are.")
              .arg(show, titles.join(QStringLiteral(", ")));
    emit device->requestRefused(QStringLiteral("loadOntoDevice"), text);
}

// ---- Store ------------------------------------------------------------------------

void Show::storeNewSnapshot()
{
    // The count is also the first free index: with 3 stored snapshots the next one goes to index
    // 4, which internalStoreSnapshotAtIndex() recognises as m_snapshotCount + 1.
    storeSnapshotAtIndex(snapshotCount());
}

// Replaces a snapshot or adds one at the end; -1 stands for the end. With a mixer online it only
// sends the request, and the file is written when the store is carried out through
// remoteStoreSnapshotAtIndex(). Otherwise it stores first, then sets the tracking parameters, then
// cleans up pictures.
void Show::storeSnapshotAtIndex(int index)
{
    if (index == -1)
        index = snapshotCount();
    // With snapshotCount() at 4, the indexes 1 to 3 replace, 4 adds while the show has room, and 0
    // or 5 is refused.
    const bool replaces = index >= 1 && index < snapshotCount();
    const bool adds = index == snapshotCount() && index >= 1 && storedSnapshotCount() < quint32(maxSnapshotCount());
    if (!replaces && !adds) {
        qCWarning(lcLibrary, "tried to store a snapshot at: %d", index);
        return;
    }
    OrvDevice* device = ShowDeviceLocator::currentDevice();
    if (online(device)) {
        device->throughShowGate<ShowDoor::StoreSnapshot>(QStringLiteral("storeSnapshotAtIndex"), [&](const auto& pass) {
            // Refused before the mixer is asked or the recalled snapshot is marked.
            if (adds && !freeRecordUsable(index, device))
                return;
            // Besides asking for the cleanup in finishStoreSnapshot(), the flag tells
            // remoteStoreSnapshotAtIndex() that the store was asked for here, so that it sends the
            // tracking values as well.
            m_cleanAfterStore = true;
            const quint32 timestamp = now();
            if (!device->lockVolatileShowOperations())
                return;
            SnapshotRequest record;
            record.snapshot = index;
            record.timestamp = timestamp;
            device->triggerStoreSnapshot(pass, record);
        });
        return;
    }
    if (adds && !freeRecordUsable(index, device))
        return;
    m_cleanAfterStore = true;
    const quint32 timestamp = now();
    // Marked once the folder took it: a refused store leaves the snapshot
    // recalled last and its mark as they were, and no picture goes.
    if (!internalStoreSnapshotAtIndex(index, timestamp)) {
        m_cleanAfterStore = false;
        return;
    }
    const QVariant last(index);
    const QVariant dirty(false);
    setSnapshotTracking(device, &last, &dirty, true);
    if (m_cleanAfterStore) {
        UserImageList::deleteUnReferencedUserImages(this);
        m_cleanAfterStore = false;
    }
}

// Writes the snapshot file first and "Show.dat" through stampWith() after it, and is true only
// when both are stored. One past m_snapshotCount adds, a lower index replaces. The tracking
// parameters are left to the callers, which set them on success.
bool Show::internalStoreSnapshotAtIndex(int index, unsigned timestamp)
{
    OrvDevice* device = ShowDeviceLocator::currentDevice();
    if (index < 1 || index > int(m_snapshotCount) + 1 || index >= ShowData::recordCount)
        return false;
    // A new snapshot's file is written under its free record's name (which
    // "Show.dat" names not yet) and goes again when "Show.dat" is not
    // written; a replaced one waits beside the earlier file until it is.
    if (index == int(m_snapshotCount) + 1) {
        if (m_snapshotCount >= ShowData::maxSnapshotCount)
            return false;
        if (!freeRecordUsable(index, device))
            return false;
        const quint32 fileNumber = m_records[index].fileNumber;
        const QString name = QStringLiteral("Snapshot%1.dat").arg(fileNumber);
        auto* snapshot = new Snapshot(this);
        snapshot->setPath(permanentPathForFileName(name));
        snapshot->setFileNumber(fileNumber);
        if (!snapshot->save(device)) {
            qCWarning(lcLibrary, "Show: the new snapshot could not be written; the show is unchanged");
            delete snapshot;
            m_writeRefused = true;
            snapshotNotStored(device);
            return false;
        }
        // save() has written the file under its final name without stageFile(), so the entry is
        // made here. With true, stampWith() leaves the file in place, or removes it when
        // "Show.dat" could not be written.
        m_staged.insert(name, true);
        ++m_snapshotCount;
        m_records[index].crc = snapshot->getCrc();
        // Without a list (not loaded on a mixer) the record alone carries it.
        if (!m_snapshots.isEmpty() && m_snapshots.size() == index)
            m_snapshots.append(snapshot);
        else
            delete snapshot;
        // Count, checksum and list agree by now, so a receiver that reads the show while handling
        // the signals finds the new snapshot.
        emit snapshotCountChanged();
        emit snapshotListChanged();
        return stampWith(timestamp, { name });
    }
    const QString name = QStringLiteral("Snapshot%1.dat").arg(m_records[index].fileNumber);
    Snapshot* snapshot = snapshotAtIndex(index);
    // Stands in for the list's object when the show has no list, so that both cases go through the
    // same save.
    Snapshot file;
    Snapshot* written = snapshot ? snapshot : &file;
    const QString path = written->getPath();
    // The path is pointed at the staged name for the save alone and set back right after it,
    // whether the save worked or not. Otherwise the snapshot would go on naming a file that is
    // renamed or removed below.
    written->setPath(stagedPath(name));
    const bool saved = written->save(device);
    written->setPath(snapshot ? path : permanentPathForFileName(name));
    // The earlier file stays whole.
    if (!saved) {
        QFile::remove(stagedPath(name));
        m_writeRefused = true;
        snapshotNotStored(device);
        return false;
    }
    m_staged.insert(name, false);
    // Taken after the save and before stampWith(), so that "Show.dat" names the new file and not
    // the earlier one.
    m_records[index].crc = written->getCrc();
    return stampWith(timestamp, { name });
}

void Show::snapshotNotStored(OrvDevice* device) const
{
    // Said in the window: the log alone leaves the user believing the
    // snapshot is kept. The mixer's own show is checked against the mixer
    // next, which says it once, as a dialog.
    if (device && !(online(device) && device->getCurrentShow() == this))
        emit device->requestRefused(QStringLiteral("storeSnapshotAtIndex"),
                                    QStringLiteral("The snapshot could not be stored. ")
                                        + DiskRoom::libraryFolderText(QFileInfo(m_path).absolutePath()));
}

// Ends a store that was asked of the mixer. The cleanup waits until here, and the flag makes it
// run once; a store by another controller finds the flag unset and removes no picture.
void Show::finishStoreSnapshot()
{
    if (m_cleanAfterStore) {
        UserImageList::deleteUnReferencedUserImages(this);
        m_cleanAfterStore = false;
    }
}

void Show::remoteStoreSnapshotAtIndex(int index, quint32 timestamp)
{
    // The same bounds as in storeSnapshotAtIndex(), with -1 not accepted: an existing index from 1
    // on, or the first free one while there is room.
    const bool valid = index >= 1 && (index < snapshotCount()
                                      || (index == snapshotCount() && storedSnapshotCount() < quint32(maxSnapshotCount())));
    if (!valid) {
        qCWarning(lcLibrary, "remote tried to store a snapshot at %d", index);
        return;
    }
    // The mixer stored it; marked here (and, asked here, on the mixer) once
    // the folder took it too. A refusal sends no mark and takes no picture
    // away: the mixer's show is not stored here, said by the connection.
    if (!internalStoreSnapshotAtIndex(index, timestamp)) {
        m_cleanAfterStore = false;
        return;
    }
    const QVariant last(index);
    const QVariant dirty(false);
    // The flag stays set after this call, because finishStoreSnapshot() still needs it for the
    // cleanup.
    setSnapshotTracking(ShowDeviceLocator::currentDevice(), &last, &dirty, m_cleanAfterStore);
}

// ---- Delete -----------------------------------------------------------------------

void Show::deleteSnapshotAtIndex(int index)
{
    // Index 0 cannot be deleted. With a mixer online the lines below only send the request;
    // otherwise the snapshot goes at once and the number of the one recalled last is corrected
    // afterwards.
    if (index < 1 || index >= snapshotCount())
        return;
    OrvDevice* device = ShowDeviceLocator::currentDevice();
    if (online(device)) {
        device->throughShowGate<ShowDoor::DeleteSnapshot>(QStringLiteral("deleteSnapshotAtIndex"), [&](const auto& pass) {
            m_cleanAfterDelete = true;
            const quint32 timestamp = now();
            if (!device->lockVolatileShowOperations())
                return;
            SnapshotRequest record;
            record.snapshot = index;
            record.timestamp = timestamp;
            device->triggerDeleteSnapshot(pass, record);
        });
        return;
    }
    m_cleanAfterDelete = true;
    const quint32 timestamp = now();
    internalDeleteSnapshotAtIndex(index, timestamp);
    if (m_cleanAfterDelete) {
        UserImageList::deleteUnReferencedUserImages(this);
        m_cleanAfterDelete = false;
    }
    Parameter* lastParameter = device && device->parameterModel() ? device->parameterModel()->lastSnapshot() : nullptr;
    // Without a parameter the value is -1. An index of at least 1 neither equals it nor lies below
    // it, so no tracking is attempted.
    const int last = lastParameter ? lastParameter->getValue().toInt() : -1;
    if (index == last) {
        // The snapshot recalled last is gone, so -1 stands for none, and the current mix is marked
        // as changed.
        const QVariant none(-1);
        const QVariant dirty(true);
        setSnapshotTracking(device, &none, &dirty, true);
    } else if (index < last) {
        // The snapshots behind the deleted one moved down by one: with 5 recalled last, deleting 2
        // makes it 4. It is still the same snapshot, so the mark is left alone.
        const QVariant lower(last - 1);
        setSnapshotTracking(device, &lower, nullptr, true);
    }
}

// Closes the gap in the records and the list, writes "Show.dat" and then removes the file. The
// tracking parameters still hold the old number afterwards, so the callers correct it.
void Show::internalDeleteSnapshotAtIndex(int index, unsigned timestamp)
{
    if (index < 1 || index > int(m_snapshotCount))
        return;
    // Null for a show without a snapshot list; the record then supplies the file name.
    Snapshot* snapshot = index < m_snapshots.size() ? m_snapshots.takeAt(index) : nullptr;
    const quint32 fileNumber = m_records[index].fileNumber;
    const int oldCount = int(m_snapshotCount);
    // With 4 snapshots and index 2, records 3 and 4 move to 2 and 3, and record 4 becomes the free
    // one. The highest record read is number oldCount.
    for (int i = index; i < oldCount; ++i)
        m_records[i] = m_records[i + 1];
    std::memset(m_records[oldCount].name, 0, sizeof m_records[oldCount].name);
    // The freed record takes over the file number of the deleted snapshot. The shift has
    // overwritten it at its old place, so without this line the number would be lost and another
    // would stand in two records. The next new snapshot is written under it.
    m_records[oldCount].fileNumber = fileNumber;
    m_records[oldCount].crc = 0;
    --m_snapshotCount;
    // "Show.dat" stops naming the file before the file goes; a "Show.dat"
    // that could not be written still names it.
    const bool stamped = stamp(timestamp);
    emit snapshotCountChanged();
    emit snapshotListChanged();
    if (stamped)
        QFile::remove(snapshot ? snapshot->getPath()
                               : permanentPathForFileName(QStringLiteral("Snapshot%1.dat").arg(fileNumber)));
    // Deleted last, because its path is read just above.
    delete snapshot;
}

// The counterpart of finishStoreSnapshot(): cleans up pictures once after a delete that was asked
// for here.
void Show::finishDeleteSnapshot()
{
    if (m_cleanAfterDelete) {
        UserImageList::deleteUnReferencedUserImages(this);
        m_cleanAfterDelete = false;
    }
}

void Show::remoteDeleteSnapshotAtIndex(int index, quint32 timestamp)
{
    if (index < 1 || index >= snapshotCount()) {
        qCWarning(lcLibrary, "Error: Remote tried to delete a snapshot at %d but that is larger than the count!", index);
        return;
    }
    internalDeleteSnapshotAtIndex(index, timestamp);
    OrvDevice* device = ShowDeviceLocator::currentDevice();
    Parameter* lastParameter = device && device->parameterModel() ? device->parameterModel()->lastSnapshot() : nullptr;
    // Read after the delete, but still the number from before it, since the delete does not touch
    // the parameter. The comparisons below therefore work with the old numbering.
    const int last = lastParameter ? lastParameter->getValue().toInt() : -1;
    if (index == last) {
        const QVariant none(-1);
        const QVariant dirty(false);
        // The flag doubles as the send argument: after a delete asked for here the corrected
        // number goes out through setValue(), after one by another controller it is set locally.
        setSnapshotTracking(device, &none, &dirty, m_cleanAfterDelete);
    } else if (index < last) {
        const QVariant lower(last - 1);
        setSnapshotTracking(device, &lower, nullptr, m_cleanAfterDelete);
    }
}

// ---- Rename -----------------------------------------------------------------------

void Show::setSnapshotNameAtIndex(int index, QString name)
{
    // Index 0 can be renamed as well; its name is kept in record 0.
    if (index < 0 || index >= snapshotCount()) {
        qCWarning(lcLibrary, "Error: Tried to set a snapshot name at index %d but that is larger than the count!", index);
        return;
    }
    const quint32 timestamp = now();
    OrvDevice* device = ShowDeviceLocator::currentDevice();
    if (online(device)) {
        device->throughShowGate<ShowDoor::NameSnapshot>(QStringLiteral("setSnapshotNameAtIndex"), [&](const auto& pass) {
            SnapshotRequest record;
            record.snapshot = index;
            record.name = name;
            record.timestamp = timestamp;
            device->triggerNameSnapshot(pass, record);
        });
        return;
    }
    internalSetSnapshotNameAtIndex(index, name, timestamp);
}

// Sets the name in the record, which belongs to the stored show, and in the snapshot object when
// there is one, then stamps the show. The bound is that of the record array; whether the snapshot
// exists is checked by the callers.
void Show::internalSetSnapshotNameAtIndex(int index, QString name, unsigned timestamp)
{
    if (index < 0 || index >= ShowData::recordCount)
        return;
    ShowData::fillField(m_records[index].name, name);
    if (Snapshot* snapshot = snapshotAtIndex(index))
        snapshot->setName(name);
    stamp(timestamp);
}

void Show::remoteSetSnapshotNameAtIndex(int index, QString name, quint32 timestamp)
{
    if (index < 0 || index >= snapshotCount()) {
        qCWarning(lcLibrary, "Error: Remote tried to set a snapshot name at index %d but that is larger than the count!", index);
        return;
    }
    internalSetSnapshotNameAtIndex(index, name, timestamp);
}

// ---- Show picture -----------------------------------------------------------------

void Show::addShowImageAtPath(QString path)
{
    QImage image(path);
    // Not a picture: the show keeps its own (an empty picture would remove it).
    if (image.isNull()) {
        qCWarning(lcLibrary, "addShowImageAtPath(): no picture could be read at %s", qUtf8Printable(path));
        return;
    }
    setShowImage(&image);
}

void Show::setShowImageToIconAtIndex(int index)
{
    QString resource = OrvDeviceIcons::singleton()->iconAtIndex(index);
    // Makes a resource path out of a resource URL: "qrc:/icons/a.png" becomes ":/icons/a.png", the
    // form in which Qt opens resources as files.
    resource.remove(QStringLiteral("qrc"));
    // No such icon: nothing changes (an empty picture would remove the
    // show's picture).
    if (resource.isEmpty())
        return;
    QImage image = TolvanUtils::imageOfSize128(resource);
    if (image.isNull())
        return;
    // InvertRgb flips the colours and leaves the alpha channel as it is, so the icon keeps its
    // transparent parts.
    image.invertPixels(QImage::InvertRgb);
    setShowImage(&image);
}

// A null or empty picture removes the show's own. Otherwise the picture is written to a temporary
// file, staged in the folder and named in "Show.dat". For a library show the change is finished at
// once; for the mixer's own show the upload is requested, and the change stays open until
// finishSetImage() or cancelSetImage().
void Show::setShowImage(QImage* image)
{
    if (!image || image->isNull()) {
        removeShowImage();
        return;
    }
    // One side of exactly 128 is enough: 128 by 90 is taken, while 100 by 90 changes nothing and
    // gives no message.
    if (image->height() != 128 && image->width() != 128)
        return;
    const QString temp = tempPathForFileName(QStringLiteral("Show.png"));
    // False when the picture could not be written (nothing changed).
    const auto stage = [&] {
        // Marks the show picture (id 0) as the one being set, which finishSetImage() and
        // cancelSetImage() go by; -1 means that none is.
        m_newUserImageIndex = 0;
        if (!savePng(*image, temp)) {
            qCWarning(lcLibrary, "Show: could not write the show picture to %s", qUtf8Printable(temp));
            m_newUserImageIndex = -1;
            return false;
        }
        // The picture is staged in the folder before "Show.dat" names it; the
        // temporary file stays for the mixer's upload.
        m_showImageCrc = fileChecksum(readBounded(temp));
        if (stageFile(temp, QStringLiteral("Show.png"), true) && stampWith(now(), { QStringLiteral("Show.png") }))
            m_hasShowImage = true;
        // True also when the folder did not take the picture, as for a show kept in no folder.
        // finishSetImage() goes by what the folder holds then.
        return true;
    };
    OrvDevice* device = ShowDeviceLocator::currentDevice();
    // Only the mixer's own show asks the mixer; another is the library's.
    if (!online(device) || device->getCurrentShow() != this) {
        if (stage())
            finishSetImage();
        return;
    }
    device->throughShowGate<ShowDoor::WriteShowImage>(QStringLiteral("setShowImage"), [&](const auto& pass) {
        if (!device->lockVolatileShowOperations()) {
            qCWarning(lcLibrary, "Cannot set show image, volatile show operations are locked");
            return;
        }
        if (!stage()) {
            // No request goes out on this path, so the lock taken above has to be given back here.
            device->unlockShowOperations();
            return;
        }
        ShowFileRequest record;
        record.path = temp;
        record.fileId = 0;
        // Read after stage() and not before, because stamping the show is part of that step.
        record.timestamp = m_modified;
        device->triggerWriteShowImage(pass, record);
    });
}

void Show::removeShowImage()
{
    if (!acceptedByMixer(QStringLiteral("removeShowImage")))
        return;
    OrvDevice* device = ShowDeviceLocator::currentDevice();
    if (!online(device)) {
        internalRemoveUserImageAt(0, now());
        return;
    }
    // To the mixer the show picture is removed like a user picture, under file id 0.
    removeUserImages({ QVariant(0) });
}

// Ends the change that m_newUserImageIndex names: called directly when no mixer takes part,
// otherwise once the upload is done. With no change open the index is -1 and nothing happens.
void Show::finishSetImage()
{
    const int id = m_newUserImageIndex;
    if (id < 0 || id > UserImageList::slotCount)
        return;
    // The picture took its place with "Show.dat" (or did not): the show
    // shows what its folder holds. A show kept in no folder keeps it where
    // it was written.
    if (!m_path.isEmpty())
        QFile::remove(tempPathForFileName(imageName(id)));
    // Whether the file is in the folder decides here, not the result of the earlier steps.
    const bool stored = QFileInfo::exists(permanentPathForFileName(imageName(id)));
    if (id == 0) {
        m_hasShowImage = stored;
        m_newUserImageIndex = -1;
        emit showImageChanged();
        return;
    }
    ShowUserImage* image = m_userImages->userImageAtIndex(id - 1);
    if (image->getState() != ShowUserImage::Uploading) {
        qCWarning(lcLibrary, "%s", qUtf8Printable(QStringLiteral("Tried to finish add user image to slot:%i that's in wrong state:%1").arg(id)));
        return;
    }
    // When the folder has no such file, the slot becomes empty again instead of listing a path
    // with nothing behind it.
    image->setPath(stored ? permanentPathForFileName(imageName(id)) : QString());
    image->setState(stored ? ShowUserImage::Used : ShowUserImage::Empty);
    m_newUserImageIndex = -1;
    emit userImagesChanged();
    // The channel's picture names the slot once the show lists it: a strip
    // asks for the path when the index changes.
    if (Parameter* parameter = std::exchange(m_newUserImageParameter, nullptr); parameter && stored)
        parameter->setValue(id, userSetter);
}

// Takes back the picture whose upload is open. For a user picture the slot, the channel's
// reference and the checksum are reset before "Show.dat" is written, so that the stored show no
// longer mentions it when the file is removed.
void Show::cancelSetImage()
{
    const int id = m_newUserImageIndex;
    if (id < 0 || id > UserImageList::slotCount) {
        qCWarning(lcLibrary, "%s", qUtf8Printable(QStringLiteral("Tried to cancel add user image when newUserImageIndex is out of range:%1").arg(id)));
        return;
    }
    if (id == 0) {
        QFile::remove(tempPathForFileName(QStringLiteral("Show.png")));
        m_newUserImageIndex = -1;
        return;
    }
    ShowUserImage* image = m_userImages->userImageAtIndex(id - 1);
    if (image->getState() != ShowUserImage::Uploading) {
        qCWarning(lcLibrary, "%s", qUtf8Printable(QStringLiteral("Tried to cancel add user image to slot:%i that's in the wrong state:%1").arg(id)));
        return;
    }
    QFile::remove(tempPathForFileName(imageName(id)));
    // Forgotten first, so that the channel waiting for this picture is not given the slot later.
    m_newUserImageParameter = nullptr;
    image->setState(ShowUserImage::Empty);
    image->setPath(QString());
    for (Parameter* parameter : qAsConst(m_pictureParameters)) {
        if (parameter->getValue().toInt() == id) {
            // User pictures are numbered from 1, so 0 names no slot.
            parameter->setValue(0, userSetter);
            break;
        }
    }
    m_userImageCrcs[id - 1] = 0;
    // "Show.dat" stops naming the picture before its file goes.
    if (stamp(now()))
        QFile::remove(permanentPathForFileName(imageName(id)));
    m_newUserImageIndex = -1;
    emit userImagesChanged();
}

// ---- User images ------------------------------------------------------------------

unsigned Show::crcForImageAtIndex(int fileId) const
{
    if (fileId == 0)
        return m_showImageCrc;
    if (fileId >= 1 && fileId <= UserImageList::slotCount)
        return m_userImages->crcForImageAtIndex(fileId - 1);
    qCWarning(lcLibrary, "Attempted to get an image crc that is out of range: %d", fileId);
    // An id out of range gets all bits set, because 0 already means that there is no picture.
    return 0xFFFFFFFFu;
}

bool Show::hasRoomForAnotherUserImage() const
{
    return m_userImages->hasRoomForAnotherUserImage();
}

// Brings a picked file of whatever format Qt can read into one form: it is converted to ARGB32 and
// written as a temporary PNG, which placeUserImage() reads and deletes. The picked file itself is
// not changed. The channel may be null; the picture is then added without being given to a
// channel.
void Show::addUserImageAtPath(QString path, Channel* channel)
{
    if (path.startsWith(QLatin1String("file://")))
        path = QUrl(path).toLocalFile();
    QFile file(path);
    // Opened only to log the reason when the file cannot be read; a failed QImage is merely null.
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcLibrary, "addUserImageAtPath(): Failed to open file at %s %s", qUtf8Printable(path),
                 qUtf8Printable(file.errorString()));
        return;
    }
    file.close();
    // An unreadable picture, or one that cannot be written, stops here: the
    // temporary file may still hold an earlier pick.
    const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) {
        qCWarning(lcLibrary, "addUserImageAtPath(): no picture could be read at %s", qUtf8Printable(path));
        return;
    }
    const QString temp = tempPathForFileName(QStringLiteral("temp_user_image.png"));
    if (!savePng(image, temp)) {
        qCWarning(lcLibrary, "addUserImageAtPath(): could not write %s", qUtf8Printable(temp));
        return;
    }
    addUserImage(temp, channel);
}

// Both cases share placeUserImage() and differ in the step that follows once the picture is
// stored. Offline the change is finished on the spot; online the mixer is asked, and the slot
// stays in the Uploading state until finishSetImage() or cancelSetImage().
void Show::addUserImage(QString path, Channel* channel)
{
    OrvDevice* device = ShowDeviceLocator::currentDevice();
    if (!online(device)) {
        placeUserImage(path, channel, [this](int) {
            finishSetImage();
            return true;
        });
        return;
    }
    device->throughShowGate<ShowDoor::WriteShowImage>(QStringLiteral("addUserImage"), [&](const auto& pass) {
        placeUserImage(path, channel, [&](int n) {
            if (!device->lockVolatileShowOperations()) {
                qCWarning(lcLibrary, "Cannot add user image. Volatile show operations are locked.");
                // cancelSetImage() expects the index to be set and the slot to be Uploading, which
                // placeUserImage() has seen to before it calls this lambda.
                cancelSetImage();
                return false;
            }
            ShowFileRequest record;
            record.fileId = n;
            record.timestamp = m_modified;
            device->triggerWriteShowImage(pass, record);
            return true;
        });
    });
}

// Reads the picture, looks for the same one in the show, chooses a slot, stores the file and then
// calls handOver with the file id, counted from 1. Whatever fails before that call leaves the
// slots as they were. The file at path is used up, also when the picture is refused later.
void Show::placeUserImage(const QString& path, Channel* channel, const std::function<bool(int)>& handOver)
{
    OrvDevice* device = ShowDeviceLocator::currentDevice();
    Parameter* parameter = channel ? channel->imageIndexParameter() : nullptr;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcLibrary, "addUserImage(): Failed to open file at %s %s", qUtf8Printable(path), qUtf8Printable(file.errorString()));
        return;
    }
    const QByteArray bytes = file.size() <= maxShowFileSize ? file.readAll() : QByteArray();
    file.close();
    QFile::remove(path);
    // Encoded anew, so that the checksum and the byte comparison below work on one form of the
    // picture, whatever format or encoder it came from.
    const QByteArray png = pngBytes(QImage::fromData(bytes));
    if (png.isEmpty()) {
        qCWarning(lcLibrary, "addUserImage(): no picture could be read at %s", qUtf8Printable(path));
        return;
    }
    const quint32 crc = fileChecksum(png);

    // A picture the show holds already is given as it is: nothing is
    // written, and no slot is taken twice.
    for (int i = 0; i < UserImageList::slotCount; ++i) {
        ShowUserImage* held = m_userImages->userImageAtIndex(i);
        // The cheap checks come first, and a file is read only when the checksums agree. The bytes
        // are then compared as well, since two different pictures can share a checksum.
        if (held && held->getState() == ShowUserImage::Used && held->getCrc() == crc && readBounded(held->getPath()) == png) {
            if (parameter)
                parameter->setValue(i + 1, userSetter);
            return;
        }
    }

    const int value = parameter ? parameter->getValue().toInt() : 0;
    ShowUserImage* slot = nullptr;
    // The channel's own slot is preferred if the list lets it be replaced: a value of 3 means slot
    // 2, counted from 0. Otherwise the first empty one is taken. With all slots in use neither is
    // tried.
    if (m_userImages->numberOfImages() < UserImageList::slotCount) {
        if (value >= 1 && value <= UserImageList::slotCount) {
            ShowUserImage* own = m_userImages->userImageAtIndex(value - 1);
            if (m_userImages->userImageIsCandidateForReplacement(own))
                slot = own;
        }
        if (!slot)
            slot = m_userImages->firstEmptyUserImage();
    }
    // No slot is taken from another picture: the channel keeps its own.
    if (!slot) {
        if (device)
            emit device->requestRefused(QStringLiteral("addUserImage"),
                                        QStringLiteral("Picture Not Changed: This show holds %1 pictures already.")
                                            .arg(UserImageList::slotCount));
        return;
    }
    const int n = m_userImages->indexOfUserImage(slot) + 1;

    // The picture is in the folder and "Show.dat" names it before the
    // channel (or the mixer) is given it: one the folder refuses changes
    // nothing.
    const QString temp = tempPathForFileName(imageName(n));
    QFile::remove(temp);
    // Both checksums have to carry the new value before stampWith() writes "Show.dat", so the
    // earlier ones are kept to be put back if a step fails.
    const quint32 slotCrc = slot->getCrc();
    const quint32 namedCrc = m_userImageCrcs[n - 1];
    slot->setCrc(crc);
    m_userImageCrcs[n - 1] = crc;
    // Each step runs only if the one before it worked: temporary file, copy in the show's folder,
    // "Show.dat". The temporary file is kept by stageFile(), as the upload still needs it.
    const bool stored = saveFileAtomically(temp, png) == SaveResult::Ok && stageFile(temp, imageName(n), true)
                        && stampWith(now(), { imageName(n) });
    if (!stored) {
        qCWarning(lcLibrary, "addUserImage(): the picture could not be stored in the show; nothing changes");
        slot->setCrc(slotCrc);
        m_userImageCrcs[n - 1] = namedCrc;
        QFile::remove(temp);
        // Nothing reached the mixer, so its show is the stored one still:
        // the refusal is said here, as for an offline mixer.
        if (online(device) && device->getCurrentShow() == this && !m_path.isEmpty()) {
            takeWriteRefused();
            emit device->requestRefused(QStringLiteral("addUserImage"),
                                        QStringLiteral("The change could not be stored. ")
                                            + DiskRoom::libraryFolderText(QFileInfo(m_path).absolutePath()));
        }
        return;
    }
    // Index, parameter and state are set before handOver(), because finishSetImage() and
    // cancelSetImage(), which it may call at once, depend on them.
    m_newUserImageIndex = n;
    m_newUserImageParameter = parameter;
    slot->setState(ShowUserImage::Uploading);

    // False comes after cancelSetImage(), which has already announced the change.
    if (!handOver(n))
        return;
    emit userImagesChanged();
}

void Show::remoteAddUserImageAt(QString path, int fileId, quint32 timestamp)
{
    if (fileId < 0 || fileId > UserImageList::slotCount) {
        qCWarning(lcLibrary, "%s", qUtf8Printable(QStringLiteral("Remote tried to add user image to index out of range:%1").arg(fileId)));
        return;
    }
    if (!QFileInfo::exists(path)) {
        qCWarning(lcLibrary, "%s", qUtf8Printable(QStringLiteral("Remote tried to add image that doesn't exist (path=%1)").arg(path)));
        return;
    }
    const QString name = imageName(fileId);
    if (!stageFile(path, name))
        return;
    // Read from the staged place and before stampWith(): "Show.dat" has to name the new checksum,
    // and a replaced file still lies under its staged name until then.
    const quint32 crc = fileChecksum(readBounded(stagedFile(name)));
    if (fileId == 0) {
        m_showImageCrc = crc;
        if (stampWith(timestamp, { name }))
            m_hasShowImage = true;
        emit showImageChanged();
        return;
    }
    ShowUserImage* image = m_userImages->userImageAtIndex(fileId - 1);
    m_userImageCrcs[fileId - 1] = crc;
    image->setCrc(crc);
    // The slot becomes Used only when "Show.dat" is written and the file is in place. The signal
    // follows in either case.
    if (stampWith(timestamp, { name })) {
        image->setPath(permanentPathForFileName(name));
        image->setState(ShowUserImage::Used);
    }
    emit userImagesChanged();
}

void Show::remoteRemoveUserImageAt(int fileId, quint32 timestamp)
{
    internalRemoveUserImageAt(fileId, timestamp);
}

// ---- Notes ------------------------------------------------------------------------

void Show::setNotes(QString notes)
{
    const QByteArray bytes = notes.toUtf8();
    const quint32 crc = fileChecksum(bytes);
    // Unchanged text is told by its checksum alone, so saving the same notes again neither stamps
    // the show nor asks the mixer.
    if (crc == m_notesCrc)
        return;
    if (notes.isEmpty()) {
        removeNotes();
        return;
    }
    const QString temp = tempPathForFileName(QStringLiteral("Notes.txt"));
    // False when the notes could not be written (nothing changed).
    const auto stage = [&] {
        // Only this first write makes stage() fail. A show without a folder cannot stage the
        // notes, but still goes on with the temporary file.
        if (saveFileAtomically(temp, bytes) != SaveResult::Ok)
            return false;
        // Staged in the folder before "Show.dat" names them; the temporary
        // file stays for the mixer's upload.
        m_notesCrc = crc;
        if (stageFile(temp, QStringLiteral("Notes.txt"), true))
            stampWith(now(), { QStringLiteral("Notes.txt") });
        return true;
    };
    OrvDevice* device = ShowDeviceLocator::currentDevice();
    if (online(device)) {
        device->throughShowGate<ShowDoor::WriteShowNotes>(QStringLiteral("setNotes"), [&](const auto& pass) {
            if (!device->lockVolatileShowOperations())
                return;
            if (!stage()) {
                // Gives back the lock taken above, since no request follows that would end the
                // operation.
                device->unlockShowOperations();
                return;
            }
            ShowFileRequest record;
            record.path = temp;
            // The notes go by file id -1, as the ids from 0 up belong to pictures; removeNotes()
            // uses the same id.
            record.fileId = -1;
            record.timestamp = m_modified;
            device->triggerWriteShowNotes(pass, record);
        });
        return;
    }
    if (stage())
        finishSetNotes();
}

void Show::finishSetNotes()
{
    // The notes took their place with "Show.dat" (or did not): the show
    // shows what its folder holds. A show kept in no folder keeps them where
    // they were written.
    if (m_path.isEmpty())
        return;
    QFile::remove(tempPathForFileName(QStringLiteral("Notes.txt")));
    m_notes = notesText(readBounded(permanentPathForFileName(QStringLiteral("Notes.txt"))));
    emit notesChanged();
}

void Show::cancelSetNotes()
{
    QFile::remove(tempPathForFileName(QStringLiteral("Notes.txt")));
}

// Offline the notes are removed at once. Online this only sends the request and leaves the local
// notes and their file alone.
void Show::removeNotes()
{
    const quint32 timestamp = now();
    OrvDevice* device = ShowDeviceLocator::currentDevice();
    if (!online(device)) {
        internalRemoveNotes(timestamp);
        return;
    }
    device->throughShowGate<ShowDoor::DeleteShowNotes>(QStringLiteral("removeNotes"), [&](const auto& pass) {
        if (!device->lockVolatileShowOperations())
            return;
        ShowFileRequest record;
        record.fileIds = { -1 };
        record.timestamp = timestamp;
        device->triggerDeleteShowNotes(pass, record);
    });
}

void Show::internalRemoveNotes(unsigned timestamp)
{
    m_notes.clear();
    // Set to 0 before stamp(), as that is how "Show.dat" says that there are no notes.
    m_notesCrc = 0;
    // "Show.dat" stops naming the notes before the file goes (and while it
    // cannot be written, still names them).
    if (stamp(timestamp))
        QFile::remove(permanentPathForFileName(QStringLiteral("Notes.txt")));
    emit notesChanged();
}

void Show::remoteAddNotesAt(QString path, quint32 timestamp)
{
    if (!stageFile(path, QStringLiteral("Notes.txt")))
        return;
    // Read through stagedFile() and before stampWith(), because notes that replace earlier ones
    // still wait under their staged name.
    const QByteArray bytes = readBounded(stagedFile(QStringLiteral("Notes.txt")));
    m_notes = notesText(bytes);
    m_notesCrc = fileChecksum(bytes);
    stampWith(timestamp, { QStringLiteral("Notes.txt") });
    emit notesChanged();
}

void Show::remoteRemoveNotes(quint32 timestamp)
{
    internalRemoveNotes(timestamp);
}

// ---- Transfer archive -------------------------------------------------------------

QString Show::zipShow(bool includeMeta)
{
    return OrvDeviceCompression::zipSingleShow(this, includeMeta);
}

// Gives back the destination path, or an empty string when unpacking or writing the meta file
// fails. The model comes from the given mixer; without one the generic model is written.
QString Show::unzipShowAtPath(const QString& zipPath, const QString& destinationPath, OrvDevice* device)
{
    if (OrvDeviceCompression::unzipSingleShow(zipPath, destinationPath).isEmpty())
        return {};
    const TolvanEnums::CORVANE_model model = device ? device->model() : TolvanEnums::CORVANE_MODEL_GENERIC;
    // Written after the unpacking, so it replaces a "Show.meta" already in that folder.
    if (!ShowMetaInfo::writeDefaultShowMetaInfoToPath(destinationPath + QStringLiteral("/Show.meta"), model))
        return {};
    return destinationPath;
}
