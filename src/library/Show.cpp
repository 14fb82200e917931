/*
 * Holds one show in memory and keeps it in step with its folder and with the mixer it is loaded
 * on. Loading reads "Show.meta" and "Show.dat" first and the pictures and notes after them, since
 * the checksums those are compared with come from the show's data. An edit changes the members and
 * then calls stamp(), whose result says whether "Show.dat" took it; after a failure the show is
 * read back from its files once control returns to the event loop. While the mixer is online,
 * local edits turn into requests and the members wait for its report.
 */
#include "Show.h"
#include "LogCategories.h"

#include "DiskRoom.h"
#include "FileChecksum.h"
#include "LibraryFolder.h"
#include "OrvDevice.h"
#include "OrvDeviceInfo.h"
#include "OrvDeviceParameterModel.h"
#include "OrvEnums.h"
#include "Parameter.h"
#include "ShowDeviceLocator.h"
#include "ShowMetaInfo.h"
#include "ShowUserImage.h"
#include "Snapshot.h"
#include "TempFolder.h"
#include "UserImageList.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>
#include <QtDebug>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// Limits the show picture read for its checksum as well as the notes.
constexpr qint64 maxNotesSize = 16 * 1024 * 1024;

// An empty result can mean an empty file, but also one that did not open or is larger than limit;
// a file of exactly limit bytes is still read.
QByteArray readSmallFile(const QString& path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit)
        return {};
    return file.readAll();
}

// Zero stands for a time never set. The seconds are widened to 64 bits before the multiplication,
// since 32 bits would wrap from 4294968 seconds on. The C locale keeps the month names English on
// every system, while the time itself is local.
QString timeText(quint32 seconds)
{
    if (seconds == 0)
        return QStringLiteral("N/A");
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(qint64(seconds) * 1000).toLocalTime();
    return QLocale::c().toString(time, QStringLiteral("MMM d, yyyy h:mm A"));
}

// No device counts as offline, so callers need no null check before they take the local way.
bool isOnlineDevice(OrvDevice* device)
{
    return device && device->isOnline();
}

} // namespace

Show::Show(QObject* parent) : QObject(parent), m_userImages(new UserImageList(this))
{
    // The mixer object's signals carry shows but know the type by name only.
    qRegisterMetaType<Show*>("Show*");
    std::memset(m_records, 0, sizeof m_records);
    // Until "Show.dat" is read each record names the file of its own index: record 7 stands for
    // "Snapshot7.dat".
    for (int i = 0; i < 100; ++i)
        m_records[i].fileNumber = quint32(i);
}

void Show::setCrc(quint32 crc)
{
    // The swap returns the old value in one atomic step, so a reader on another thread sees the
    // old or the new checksum, and the signal goes out only when the value changed.
    if (m_crc.exchange(crc) != crc)
        emit crcChanged();
}

void Show::setDeviceModel(TolvanEnums::CORVANE_model model)
{
    if (m_model.exchange(model) != model)
        emit deviceModelChanged();
}

Show::~Show()
{
    // Deleting a snapshot also takes it off its QObject parent, so those made as children of the
    // show are not deleted a second time by the base destructor.
    qDeleteAll(m_snapshots);
}

quint32 Show::now()
{
    return quint32(QDateTime::currentMSecsSinceEpoch() / 1000);
}

QString Show::libraryFolderPath()
{
    return LibraryFolder::path() + QStringLiteral("/showsVersionFive");
}

QString Show::defaultSnapshotPathForDeviceModel(TolvanEnums::CORVANE_model model)
{
    const QString folder = libraryFolderPath() + QStringLiteral("/Snapshot0/")
        + OrvDeviceInfo::singleton()->stringFromModel(model);
    QDir().mkpath(folder);
    return folder + QStringLiteral("/Snapshot0.dat");
}

QString Show::permanentPathForFileName(const QString& name) const
{
    // Both parts go in with a single arg() call, so a "%2" that happens to be in the folder's path
    // is not replaced.
    return QStringLiteral("%1/%2").arg(m_path, name);
}

QString Show::tempPathForFileName(const QString& name) const
{
    return TempFolder::filePath(name);
}

bool Show::writeDatFile()
{
    // A show not (yet) backed by a folder has no file to write.
    if (m_path.isEmpty())
        return false;
    return ShowData::writeToFile(m_path + QStringLiteral("/Show.dat"), this);
}

Show* Show::loadShowFromPath(QObject* parent, const QString& folder, quint32* storedCrc)
{
    if (!QFileInfo(folder).isDir()) {
        qCWarning(lcLibrary, "Show::loadShowFromPath Error: Directory does not exist at %s", qUtf8Printable(folder));
        return nullptr;
    }
    auto* show = new Show(parent);
    show->m_path = folder;
    bool upgraded = false;
    // The data file is not read when the meta file fails. Either failure drops the half-filled
    // show, so the caller gets a whole show or null.
    if (!ShowMetaInfo::readFromFile(show, folder + QStringLiteral("/Show.meta"))
        || !ShowData::readFromFile(folder + QStringLiteral("/Show.dat"), show, true, &upgraded, storedCrc)) {
        delete show;
        return nullptr;
    }
    if (upgraded) {
        // Record 0 is left out, as entry 0 is the model's shared default and has no file in this
        // folder. A snapshot that was rewritten has a new checksum, which must be in its record
        // before "Show.dat" is written below; one whose upgrade() returns false keeps the checksum
        // it had.
        for (quint32 i = 1; i <= show->m_snapshotCount; ++i) {
            Snapshot snapshot;
            snapshot.setPath(show->permanentPathForFileName(
                QStringLiteral("Snapshot%1.dat").arg(show->m_records[i].fileNumber)));
            snapshot.setCrc(show->m_records[i].crc);
            if (snapshot.upgrade(show->getDeviceModel()))
                show->m_records[i].crc = snapshot.getCrc();
        }
        show->writeDatFile();
    }

    show->takeStoredFiles();
    return show;
}

void Show::takeStoredFiles()
{
    const QString imagePath = permanentPathForFileName(QStringLiteral("Show.png"));
    m_hasShowImage = QFileInfo::exists(imagePath);
    // A wrong checksum is only logged, here and for the notes: the picture or text is still used.
    if (m_hasShowImage && fileChecksum(readSmallFile(imagePath, maxNotesSize)) != m_showImageCrc)
        qCWarning(lcLibrary, "Show::loadShowFromPath Show image failed CRC check, but it's not a huge deal. Continuing.");
    // Cleared first because this also runs on a show already in use: without a notes file the
    // earlier text must not stay.
    m_notes.clear();
    const QString notesPath = permanentPathForFileName(QStringLiteral("Notes.txt"));
    if (QFileInfo::exists(notesPath)) {
        const QByteArray notes = readSmallFile(notesPath, maxNotesSize);
        if (fileChecksum(notes) != m_notesCrc)
            qCWarning(lcLibrary, "Show::loadShowFromPath Show notes failed CRC check, but it's not a huge deal. Continuing.");
        // The text ends at the first zero byte, if there is one: the bytes "abc", zero, "def" give
        // "abc".
        const int end = notes.indexOf('\0');
        m_notes = QString::fromUtf8(end < 0 ? notes : notes.left(end));
    }
    for (int i = 0; i < UserImageList::slotCount; ++i) {
        ShowUserImage* image = m_userImages->userImageAtIndex(i);
        // A checksum of 0 marks a free slot. Slots count from 0 and file names from 1, so slot 0
        // belongs to "Image1.png".
        const bool used = m_userImageCrcs[i] != 0;
        image->setCrc(m_userImageCrcs[i]);
        image->setPath(used ? permanentPathForFileName(QStringLiteral("Image%1.png").arg(i + 1)) : QString());
        image->setState(used ? ShowUserImage::Used : ShowUserImage::Empty);
    }
}

bool Show::revertToStored()
{
    if (m_path.isEmpty())
        return false;
    // Read back as the show was loaded: every member "Show.dat" fills. The
    // reader leaves the show as it is when the file does not read.
    bool upgraded = false;
    if (!ShowData::readFromFile(m_path + QStringLiteral("/Show.dat"), this, true, &upgraded, nullptr))
        return false;
    takeStoredFiles();
    // The signals wait until the files have been taken, so a handler that reads another property
    // gets its stored value too. Nothing here rebuilds the Snapshot objects; for an offline mixer
    // revertUnlessOnline() does that through loadOntoDevice().
    emit nameChanged();
    emit createdChanged();
    emit modifiedChanged();
    emit notesChanged();
    emit showImageChanged();
    emit userImagesChanged();
    emit snapshotCountChanged();
    emit snapshotListChanged();
    return true;
}

bool Show::takeStoredShowAt(const QString& folder)
{
    const QString was = m_path;
    // revertToStored() reads from m_path, so the new folder has to be set before the call and the
    // old one put back when it fails.
    m_path = folder;
    if (revertToStored())
        return true;
    m_path = was;
    return false;
}

void Show::revertUnlessOnline()
{
    // The current mixer is added because it need not be among the connected ones. It can then be
    // listed twice, which the check before the append to offline evens out.
    QList<OrvDevice*> holders = ShowDeviceLocator::connectedDevices();
    holders.append(ShowDeviceLocator::currentDevice());
    QList<OrvDevice*> offline;
    for (OrvDevice* holder : qAsConst(holders)) {
        if (!holder || holder->getCurrentShow() != this)
            continue;
        // One online holder is enough to leave the show alone. Nothing has been changed up to
        // here, as the loop only collects.
        if (isOnlineDevice(holder))
            return;
        if (!offline.contains(holder))
            offline.append(holder);
    }
    // Reverting comes before loading, since loadOntoDevice() copies the show's members into the
    // mixer's parameters.
    if (!revertToStored())
        return;
    // An offline mixer holding the show shows it again as stored: its
    // snapshots, show values and name.
    for (OrvDevice* holder : qAsConst(offline))
        loadOntoDevice(holder);
}

// Writes the default files and then loads them like those of a stored show, so a new show passes
// the same checks and null again means failure.
Show* Show::newShowAtPath(QObject* parent, const QString& folder, TolvanEnums::CORVANE_model model,
                          OrvDeviceParameterModel* parameterModel)
{
    if (!ShowData::writeDefaultShowDataToPath(folder + QStringLiteral("/Show.dat"), model, parameterModel)) {
        qCWarning(lcLibrary, "Show::newShowAtPath Error: Could not generate data file");
        return nullptr;
    }
    if (!ShowMetaInfo::writeDefaultShowMetaInfoToPath(folder + QStringLiteral("/Show.meta"), model)) {
        qCWarning(lcLibrary, "Show::newShowAtPath Error: Could not generate meta file");
        return nullptr;
    }
    return loadShowFromPath(parent, folder, nullptr);
}

QString Show::getDeviceName() const
{
    return OrvDeviceInfo::singleton()->stringFromModel(getDeviceModel());
}

QString Show::getCreatedString() const
{
    return timeText(m_created);
}

QString Show::getModifiedString() const
{
    return timeText(m_modified);
}

QString Show::getXmlVersionString() const
{
    // A number below 0x10000 is a major version alone: 5 gives "5.0". Otherwise the upper 16 bits
    // are the major and the lower 16 the minor version: 0x00050002 gives "5.2".
    if (m_version < 0x10000)
        return QStringLiteral("%1.0").arg(m_version);
    return QStringLiteral("%1.%2").arg(m_version >> 16).arg(m_version & 0xFFFF);
}

bool Show::stamp(quint32 timestamp)
{
    // Both times are set before the write so that the file carries them. Callers must have changed
    // their own members by now for the same reason, and should remove files only after a true
    // result.
    m_modified = timestamp;
    if (m_created == 0) {
        m_created = timestamp;
        emit createdChanged();
    }
    emit modifiedChanged();
    if (writeDatFile())
        return true;
    // A show kept in no folder wrote nothing, and nothing was refused.
    if (!m_path.isEmpty())
        m_writeRefused = true;
    changeNotStored();
    return false;
}

void Show::changeNotStored()
{
    // A show not kept in the library has no file to write.
    if (m_path.isEmpty())
        return;
    OrvDevice* device = ShowDeviceLocator::currentDevice();
    if (!device)
        return;
    QList<OrvDevice*> holders = ShowDeviceLocator::connectedDevices();
    holders.append(device);
    for (OrvDevice* holder : qAsConst(holders)) {
        // The mixer's own show is checked against the mixer next, which says
        // it once (as a dialog) and takes the show back to its files.
        if (holder && holder->getCurrentShow() == this && isOnlineDevice(holder))
            return;
    }
    // Said once for the edit, however many writes it made. Once the edit is
    // over the show goes back to its files, on an offline mixer too, so the
    // window shows what the library holds.
    if (m_notStoredSaid)
        return;
    // Set before the signal goes out, so a further failed write in the same turn returns above.
    // Removing three pictures stamps the show three times, yet three failures give one message and
    // one revert.
    m_notStoredSaid = true;
    // A zero timer runs once control is back in the event loop, after the edit's remaining steps.
    // With the show as its context it does not fire when the show is deleted first. The flag is
    // cleared before the revert, so a failure from then on is reported anew.
    QTimer::singleShot(0, this, [this] {
        m_notStoredSaid = false;
        revertUnlessOnline();
    });
    // absolutePath() of the show's folder is the folder above it, so the text is about the
    // library's folder and not the single show.
    emit device->requestRefused(QStringLiteral("storeShow"), QStringLiteral("The change could not be stored. ")
                                                                 + DiskRoom::libraryFolderText(QFileInfo(m_path).absolutePath()));
}

bool Show::acceptedByMixer(const QString& request)
{
    OrvDevice* device = ShowDeviceLocator::currentDevice();
    // Without an online mixer the answer is true and nobody is asked.
    return !isOnlineDevice(device) || device->acceptsShowRequest(request);
}

void Show::setName(QString name)
{
    // Taken once, so each mixer holding the show is sent the same time.
    const quint32 timestamp = now();
    // A mixer that holds this show decides: the show follows its answer. While
    // such a mixer is busy with another show operation the edit is dropped,
    // as every other local form does, since a local rename would make the
    // show differ from the mixer's.
    bool requested = false;
    bool held = false;
    for (OrvDevice* device : ShowDeviceLocator::connectedDevices()) {
        if (!isOnlineDevice(device) || device->getCurrentShow() != this)
            continue;
        // Set before the gate and the lock are tried: when either turns the request down, this
        // alone keeps the local rename below from running.
        held = true;
        device->throughShowGate<ShowDoor::NameShow>(QStringLiteral("setName"), [&](const auto& pass) {
            if (!device->lockVolatileShowOperations())
                return;
            // The mixer object's name parameter takes the new name at once, while m_name stays as
            // it is until remoteSetName() brings it.
            if (Parameter* showName = device->parameterModel() ? device->parameterModel()->showName() : nullptr)
                showName->setLocalValue(name, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
            ShowValueRequest request;
            request.name = name;
            request.timestamp = timestamp;
            device->triggerNameShow(pass, request);
            requested = true;
        });
    }
    if (requested || held)
        return;
    m_name = name;
    emit nameChanged();
    stamp(timestamp);
}

void Show::remoteSetName(QString name, uint timestamp)
{
    m_name = name;
    emit nameChanged();
    // The time passed in is used instead of now(), as the two copies of the show would otherwise
    // carry different modified times.
    stamp(timestamp);
}

void Show::setShowParameter(Parameter* parameter, QVariant value)
{
    if (parameter)
        setShowParameterAt(unsigned(parameter->getPid()), value);
}

void Show::setShowParameterAt(unsigned id, const QVariant& value)
{
    // Only the current mixer is asked, unlike setName(), which goes through all connected ones.
    // Online, neither the word nor the file changes here; remoteSetShowParameterAt() does that
    // later with the time stamp it is given.
    OrvDevice* device = ShowDeviceLocator::currentDevice();
    const quint32 timestamp = now();
    if (!isOnlineDevice(device)) {
        internalSetShowParameterAt(id, value, timestamp);
        return;
    }
    device->throughShowGate<ShowDoor::SetShowParameter>(QStringLiteral("setShowParameter"), [&](const auto& pass) {
        if (!device->lockVolatileShowOperations())
            return;
        ShowValueRequest request;
        request.pid = int(id);
        request.value = value.toUInt();
        request.timestamp = timestamp;
        device->triggerSetShowParameter(pass, request);
    });
}

// As id is unsigned, a pid of -1 arrives as 4294967295 and fails the upper bound too. With 10
// words the ids 0 to 9 pass.
void Show::internalSetShowParameterAt(unsigned id, const QVariant& value, unsigned timestamp)
{
    // Ids outside the show's words are refused: the words are the file's.
    if (id >= unsigned(m_showParameterWords.size())) {
        qCWarning(lcLibrary, "Show::internalSetShowParameterAt Error: no show parameter %u", id);
        return;
    }
    // A value that does not convert to a number is stored as 0. The word and the file are written
    // even when no mixer or no matching parameter exists.
    m_showParameterWords[int(id)] = value.toUInt();
    OrvDevice* device = ShowDeviceLocator::currentDevice();
    if (Parameter* parameter = device && device->parameterModel()
            ? device->parameterModel()->showParameterFromID(int(id))
            : nullptr)
        parameter->setLocalValue(value, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
    stamp(timestamp);
}

void Show::remoteSetShowParameterAt(quint32 id, QVariant value, quint32 timestamp)
{
    internalSetShowParameterAt(id, value, timestamp);
}

QList<QObject*> Show::getCurrentSnapshotsAsObjects() const
{
    QList<QObject*> result;
    result.reserve(m_snapshots.size());
    for (Snapshot* snapshot : m_snapshots)
        result.append(snapshot);
    return result;
}

Snapshot* Show::snapshotAtIndex(int index) const
{
    // This is the place in the list, not the file number. After buildSnapshotList() 0 is the
    // shared default and a stored snapshot has the index of its record. An index outside the list
    // gives null.
    return index >= 0 && index < m_snapshots.size() ? m_snapshots.at(index) : nullptr;
}

QString Show::getShowImage() const
{
    const QString path = permanentPathForFileName(QStringLiteral("Show.png"));
    // Looks in the folder each time instead of trusting m_hasShowImage, so a picture file that has
    // gone gives an empty path.
    return QFileInfo::exists(path) ? path : QString();
}

int Show::userImageCount() const
{
    return m_userImages ? m_userImages->numberOfImages() : 0;
}

void Show::clearSnapshots()
{
    const bool had = !m_snapshots.isEmpty();
    // The objects die at once, so pointers taken from snapshotAtIndex() must not be kept across
    // this call. The signals follow when the list is already empty.
    qDeleteAll(m_snapshots);
    m_snapshots.clear();
    if (had) {
        emit snapshotListChanged();
        emit snapshotCountChanged();
    }
}

void Show::loadOntoDevice(OrvDevice* device)
{
    if (!device || !device->isCompatible(getDeviceModel())) {
        qCWarning(lcLibrary, "Attempting to load a Show that is for a device that doesn't match the current device");
        return;
    }
    device->setCurrentShow(this);
    m_writeRefused = false;
    // The show is taken as it is: it is the mixer's own (pulled, found by its
    // checksum, reloaded) or the one a mixer object hands on, and dropping
    // pictures here would make it differ from the mixer's show without the
    // mixer knowing. Pictures nothing shows go with the user's own snapshot
    // and picture edits, and before a push.
    buildSnapshotList(device, false);
    sayUnreadableSnapshots(device);

    OrvDeviceParameterModel* model = device->parameterModel();
    if (model) {
        const int count = model->numberOfShowParameters();
        // Bounded by the mixer's count and by the stored words: with 12 parameters and 10 words
        // the last two keep what they had.
        for (int i = 0; i < count && i < m_showParameterWords.size(); ++i) {
            Parameter* parameter = model->showParameterFromID(i);
            parameter->externalBytesReceived(false, parameter->getFormat(), m_showParameterWords.at(i),
                                             ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        }
        if (Parameter* showName = model->showName())
            showName->setValue(m_name, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        for (Parameter* parameter : model->snapshotParameterList()) {
            if (parameter->getParameter() != OrvEnums::ORVPARAMETER_THUMB)
                continue;
            // Remembered so that unloadFromDevice() can disconnect it.
            m_pictureParameters.append(parameter);
            // revertUnlessOnline() loads a show onto a mixer that already has it, without an
            // unload between; the unique connection keeps the slot from running twice for one
            // change.
            connect(parameter, &Parameter::valueChangedFromQml, this, &Show::thumbParameterValueChanged,
                    Qt::UniqueConnection);
        }
    }
    device->setPushedShow(nullptr);
    m_stateWillSync = false;
}

void Show::loadSnapshotsAndImages(OrvDevice* device)
{
    // Unlike loadOntoDevice() this leaves the mixer's current show and its parameters as they are.
    buildSnapshotList(device, true);
}

void Show::buildSnapshotList(OrvDevice* device, bool dropUnreferencedImages)
{
    clearSnapshots();
    const QString defaultPath = defaultSnapshotPathForDeviceModel(getDeviceModel());
    if (!QFileInfo::exists(defaultPath)) {
        // The default file lies in a folder of its model, so it is made only from a mixer of
        // exactly that model. When it cannot be made the list stays empty, without the stored
        // snapshots too, because entry 0 has to be the default.
        if (!device || device->model() != getDeviceModel())
            return;
        if (!Snapshot::saveDefaultSnapshotToPath(defaultPath, device))
            return;
    }
    auto* fallback = new Snapshot(this);
    fallback->setName(QStringLiteral("Default"));
    fallback->setPath(defaultPath);
    fallback->setFileNumber(0);
    fallback->setCrc(Snapshot::crcOfSnapshotAtPath(defaultPath));
    m_snapshots.append(fallback);

    // Records 1 to 99 are the usable ones, so a larger stored count ends at 99. The file comes
    // from the record's number and not its place: record 2 with file number 7 reads
    // "Snapshot7.dat".
    for (quint32 i = 1; i <= m_snapshotCount && i < 100; ++i) {
        const ShowSnapshotRecord& record = m_records[i];
        auto* snapshot = new Snapshot(this);
        snapshot->setPath(permanentPathForFileName(QStringLiteral("Snapshot%1.dat").arg(record.fileNumber)));
        snapshot->setName(ShowData::textOfField(record.name));
        snapshot->setFileNumber(record.fileNumber);
        snapshot->setCrc(record.crc);
        if (device)
            snapshot->grabImageIndexes(snapshot->getPath(), device);
        m_snapshots.append(snapshot);
    }

    // Has to wait until the list is complete, since a picture shown by a snapshot not yet listed
    // would count as unused.
    if (dropUnreferencedImages)
        internalRemoveUserImages(UserImageList::getUnReferencedUserImages(this));
    emit snapshotCountChanged();
    emit snapshotListChanged();
}

void Show::unloadFromDevice(OrvDevice* device)
{
    if (device)
        device->setCurrentShow(nullptr);
    for (Parameter* parameter : qAsConst(m_pictureParameters))
        disconnect(parameter, &Parameter::valueChangedFromQml, this, &Show::thumbParameterValueChanged);
    m_pictureParameters.clear();
    // Entry 0, the shared default, stays. Each snapshot leaves the list before it is deleted, so
    // the list holds no dead pointer. The records and the stored count are untouched, and a later
    // load builds the list from them again.
    while (m_snapshots.size() > 1)
        delete m_snapshots.takeLast();
    emit snapshotListChanged();
    emit snapshotCountChanged();
}

void Show::thumbParameterValueChanged()
{
    auto* parameter = qobject_cast<Parameter*>(sender());
    if (m_stateWillSync || !parameter)
        return;
    // Only a change from a picture to none can leave one unused here: 3 to 0 cleans up, while 3 to
    // 5 and 0 to 0 do not. During a sync the check above skips this, so values passing through 0
    // delete nothing.
    if (parameter->getPreviousValue().toInt() >= 1 && parameter->getValue().toInt() < 1)
        UserImageList::deleteUnReferencedUserImages(this);
}

void Show::currentStateWillSync(bool isSyncing)
{
    m_stateWillSync = isSyncing;
}

void Show::internalRemoveUserImages(const QList<QVariant>& fileIds)
{
    if (fileIds.isEmpty() || !acceptedByMixer(QStringLiteral("removeUserImages")))
        return;
    const quint32 timestamp = now();
    // Each id is stamped and written on its own, all with the same time.
    for (const QVariant& id : fileIds)
        internalRemoveUserImageAt(id.toInt(), timestamp);
    emit userImagesChanged();
}

void Show::internalRemoveUserImageAt(int fileId, quint32 timestamp)
{
    // Ids from 1 up are user pictures, one above their slot: id 5 clears slot 4 and removes
    // "Image5.png". Id 0 is the show picture, and others are only logged.
    if (fileId >= 1 && fileId <= UserImageList::slotCount) {
        ShowUserImage* image = m_userImages->userImageAtIndex(fileId - 1);
        image->setPath(QString());
        image->setState(ShowUserImage::Empty);
        image->setCrc(0);
        m_userImageCrcs[fileId - 1] = 0;
        // "Show.dat" stops naming the picture before the file goes (and
        // while it cannot be written, still names it).
        if (stamp(timestamp))
            QFile::remove(permanentPathForFileName(QStringLiteral("Image%1.png").arg(fileId)));
        emit userImagesChanged();
    } else if (fileId == 0) {
        m_hasShowImage = false;
        m_showImageCrc = 0;
        // When the stamp fails "Show.png" stays, so takeStoredFiles() finds it again on the
        // revert.
        if (stamp(timestamp))
            QFile::remove(permanentPathForFileName(QStringLiteral("Show.png")));
        emit showImageChanged();
    } else {
        qCWarning(lcLibrary, "%s", qUtf8Printable(QStringLiteral("Tried to remove user image from index out of range:%1").arg(fileId)));
    }
}

void Show::removeUserImages(const QList<QVariant>& fileIds)
{
    if (fileIds.isEmpty())
        return;
    const quint32 timestamp = now();
    OrvDevice* device = ShowDeviceLocator::currentDevice();
    if (!isOnlineDevice(device)) {
        internalRemoveUserImages(fileIds);
        return;
    }
    device->throughShowGate<ShowDoor::DeleteShowImage>(QStringLiteral("removeUserImages"), [&](const auto& pass) {
        // With the lock only the request goes out and the pictures stay until the mixer reports
        // them removed. Without it they are removed here although the mixer was not asked, so the
        // two copies differ; the message below expects the connection to end over it.
        if (device->lockVolatileShowOperations()) {
            ShowFileRequest request;
            for (const QVariant& id : fileIds)
                request.fileIds.append(id.toInt());
            request.timestamp = timestamp;
            device->triggerDeleteShowImage(pass, request);
            return;
        }
        qCWarning(lcLibrary, "Cannot delete user images caused by snapshot change because volatile show operations are locked. "
                 "Deleting the channel images locally anyways, this will cause a disconnect.");
        internalRemoveUserImages(fileIds);
    });
}
