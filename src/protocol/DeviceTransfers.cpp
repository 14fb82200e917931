/*
 * Builds transfers from disk files or bare names and runs each on a get or post machine of its
 * own. A machine is entered in the hash under a new process id before its start waypoint is hit,
 * so it can already be looked up by that id when the first reply comes. Machines leave one by one
 * through endTransferMachine or together through endAllTransfers. The current and browse slots may
 * point at the same transfer, so releasing from one slot first checks the other. A finished
 * download comes back to writeReceivedFile to reach the disk.
 */
#include "DeviceTransfers.h"
#include "DiskRoom.h"
#include "CarilloSystemRequests.h"
#include "CarilloDevice.h"
#include "LogCategories.h"

#include "FileObject.h"
#include "FileTransferObject.h"
#include "GetMachine.h"
#include "ManifestParser.h"
#include "PostMachine.h"
#include "SpacedPoll.h"
#include "StateEvent.h"
#include "TempFolder.h"
#include "DiskRoom.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

FileTransferObject* readWhole(const QString& path, QString name, carillo_file_type type)
{
    if (path.isEmpty() || name.isEmpty())
        return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    auto* data = new QByteArray(file.readAll());
    // An empty array stands both for an empty file and for a read that gave nothing, and both end
    // as no transfer. The array is freed here because no transfer has been built to take it.
    if (data->isEmpty()) {
        delete data;
        return nullptr;
    }
    return new FileTransferObject(name, type, data);
}

QString firmwareFolder(int model)
{
    // One table for the manifests and the images they name.
    return ManifestParser::firmwareFolderForModel(model);
}

} // namespace

DeviceTransfers::DeviceTransfers(CarilloDevice& connection)
    : c(connection)
    , processPoll(new SpacedPoll(&connection, &ConnectionTimings::processFilesBusyLimitMs, &connection))
{
}

StateEvent* DeviceTransfers::processFiles()
{
    // A fresh request clears the poll first. The repeat after a busy answer enters at
    // processFilesAgain instead, because clearing the poll each time would let a device that stays
    // busy be asked without end.
    processPoll->reset();
    return processFilesAgain();
}

StateEvent* DeviceTransfers::processFilesAgain()
{
    return processPoll->ask(CarilloSystemRequests::processFiles(),
                            QStringLiteral("ENQUEUEing PROCESS FILES message..."));
}

DeviceTransfers::~DeviceTransfers()
{
    // One transfer can sit in both slots, and deleting it twice would be undefined behaviour, so
    // the second delete runs only for a different pointer. An empty slot is harmless, as delete on
    // null does nothing.
    delete currentTransfer;
    if (browseTransfer != currentTransfer)
        delete browseTransfer;
    // A replaced browse transfer that replaceBrowseTransfer hung under its machine is deleted
    // along with that machine.
    qDeleteAll(machines);
}

bool DeviceTransfers::isBareFileName(const QString& name)
{
    // The ".." test matches anywhere, so "a..b" is refused as well as "..", while "show.dat"
    // passes. A zero character is refused because file functions taking C strings would stop
    // reading the name there.
    return !name.isEmpty() && name != QLatin1String(".") && !name.contains(QLatin1Char('/'))
        && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1String("..")) && !name.contains(QChar(0));
}

FileTransferObject* DeviceTransfers::selectFile(QString& name, carillo_file_type type)
{
    if (name.isEmpty())
        return nullptr;
    return new FileTransferObject(name, type);
}

FileTransferObject* DeviceTransfers::selectAndOpenFileFromFullPath(QString& path, carillo_file_type type)
{
    if (path.isEmpty())
        return nullptr;
    // A path ending in a slash has an empty last component, so readWhole returns null for it.
    return readWhole(path, QFileInfo(path).fileName(), type);
}

FileTransferObject* DeviceTransfers::selectAndOpenFile(QString& name, carillo_file_type type)
{
    // Only a file of the private folder itself: a name with a folder part
    // would reach outside it.
    if (!isBareFileName(name))
        return nullptr;
    return readWhole(TempFolder::filePath(name), name, type);
}

FileTransferObject* DeviceTransfers::selectAndOpenFile(QString& name, carillo_file_type type,
                                                       TolvanEnums::CORVANE_model forModel)
{
    const QString folder = firmwareFolder(int(forModel));
    if (folder.isEmpty() || !isBareFileName(name))
        return nullptr;
    // The two-argument form of arg fills both places in one pass, so a percent sign followed by a
    // digit in the folder is not taken for a placeholder.
    return readWhole(QStringLiteral("%1/%2").arg(folder, name), name, type);
}

bool DeviceTransfers::writeFile(FileTransferObject* transfer, PostMachine* machine)
{
    if (!transfer || !transfer->data || !machine)
        return false;
    machine->setFileToPost(transfer);
    c.sendEvent(machine->hitWaypoint(POST_START, nullptr));
    return true;
}

bool DeviceTransfers::readFile(FileTransferObject* transfer, GetMachine* machine)
{
    if (!transfer || !machine)
        return false;
    machine->setFileToGet(transfer);
    c.sendEvent(machine->hitWaypoint(GET_START, nullptr));
    return true;
}

GetMachine* DeviceTransfers::startGetMachine(FileTransferObject* transfer)
{
    const int id = c.session().newProcessId();
    // The machine goes into the hash before it starts. When there is no transfer it is taken out
    // again and released later, so the returned pointer then holds only until control is back in
    // the event loop.
    auto* machine = new GetMachine(&c, id, &c);
    machines.insert(id, machine);
    if (!readFile(transfer, machine))
        endTransferMachine(id, machine);
    return machine;
}

PostMachine* DeviceTransfers::startPostMachine(FileTransferObject* transfer)
{
    const int id = c.session().newProcessId();
    auto* machine = new PostMachine(&c, id, &c);
    machines.insert(id, machine);
    if (!writeFile(transfer, machine))
        endTransferMachine(id, machine);
    return machine;
}

void DeviceTransfers::endTransferMachine(int processId, QObject* machine)
{
    // The entry goes only if the id still belongs to this very machine, so a late end cannot drop
    // another one. The release is deferred because the call may come from within the machine
    // itself.
    auto it = machines.find(processId);
    if (it != machines.end() && it.value() == machine)
        machines.erase(it);
    if (machine)
        machine->deleteLater();
}

void DeviceTransfers::endAllTransfers()
{
    processPoll->reset();
    // The list is copied and the hash emptied before the loop, so a lookup by process id during
    // the loop finds nothing and the loop does not depend on the hash.
    const QList<QObject*> running = machines.values();
    machines.clear();
    for (QObject* machine : running) {
        if (auto* get = qobject_cast<GetMachine*>(machine)) {
            if (FileTransferObject* transfer = get->getFileToGet()) {
                // A download that had not reached Closed is marked failed, so that whoever holds
                // the transfer can tell it from a complete one. Uploads get no such mark.
                if (get->getStep() != GetMachine::Step::Closed)
                    transfer->failed = true;
            }
        }
        machine->deleteLater();
    }
}

void DeviceTransfers::replaceCurrentTransfer(FileTransferObject* transfer)
{
    FileTransferObject* old = currentTransfer;
    // The slot takes the new transfer before the old one is released, and setting the same
    // transfer again releases nothing. Null empties the slot.
    currentTransfer = transfer;
    if (old && old != transfer && old != browseTransfer)
        old->deleteLater();
}

void DeviceTransfers::replaceBrowseTransfer(FileTransferObject* transfer)
{
    FileTransferObject* old = browseTransfer;
    browseTransfer = transfer;
    if (!old || old == transfer || old == currentTransfer)
        return;
    // A download still running keeps its transfer until it ends, so two song
    // lists asked for back to back both arrive.
    for (QObject* machine : qAsConst(machines)) {
        auto* get = qobject_cast<GetMachine*>(machine);
        if (get && get->isRunning() && get->getFileToGet() == old) {
            // As a child of the machine the old transfer lives exactly as long as the download
            // that fills it, and no slot has to remember it.
            old->setParent(get);
            return;
        }
    }
    old->deleteLater();
}

bool DeviceTransfers::postNextFileFrom(QList<FileObject*>* files)
{
    if (!files || files->isEmpty())
        return false;
    // The entry leaves the list before its file is opened, so a file that cannot be read is used
    // up too, and a further call goes on with the next one.
    FileObject* file = files->takeFirst();
    FileTransferObject* transfer = selectAndOpenFile(file->name, file->type, TolvanEnums::CORVANE_model(c.identity().model));
    file->deleteLater();
    if (!transfer)
        return false;
    replaceCurrentTransfer(transfer);
    startPostMachine(transfer);
    return true;
}

bool DeviceTransfers::getNextFileFrom(QList<QObject*>* files)
{
    if (!files || files->isEmpty())
        return false;
    QObject* object = files->takeFirst();
    auto* file = qobject_cast<FileObject*>(object);
    if (!file || file->name.isEmpty()) {
        // An entry without a usable name also empties the current slot, so that getCurrentTransfer
        // does not go on returning the file before it.
        replaceCurrentTransfer(nullptr);
        object->deleteLater();
        return false;
    }
    replaceCurrentTransfer(new FileTransferObject(file->name, file->type));
    file->deleteLater();
    startGetMachine(currentTransfer);
    return true;
}

bool DeviceTransfers::browse(QString fileName)
{
    if (fileName.isEmpty())
        return false;
    for (QObject* machine : qAsConst(machines)) {
        auto* get = qobject_cast<GetMachine*>(machine);
        // Downloads of every kind count here, not just those in the browse slot. A machine that
        // has stopped running but is still in the hash does not block a new request.
        if (get && get->isRunning() && get->getFileToGet() && get->getFileToGet()->file->name == fileName)
            return false;
    }
    replaceBrowseTransfer(new FileTransferObject(fileName, CARILLO_FILE_BROWSE));
    startGetMachine(browseTransfer);
    return true;
}

bool DeviceTransfers::writeReceivedFile(FileTransferObject* transfer)
{
    if (!transfer || !transfer->data)
        return false;
    const QString name = transfer->file->name;
    // Only under its bare name inside the private folder: a name with a
    // folder part would write elsewhere.
    if (!isBareFileName(name)) {
        qCWarning(lcProtocol, "Refusing to write a received file named %s", qPrintable(name));
        return false;
    }
    const QString path = TempFolder::filePath(name);
    if (path.isEmpty()) {
        transfer->notWritten = true;
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcProtocol, "Cannot write the received file %s: %s", qPrintable(path), qPrintable(file.errorString()));
        transfer->notWritten = true;
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit. A short write
    // returns before the commit, so a file already stored under this name stays as it was.
    if (file.write(*transfer->data) != transfer->data->size() || !DiskRoom::commit(file)) {
        qCWarning(lcProtocol, "Cannot write the received file %s: %s", qPrintable(path), qPrintable(file.errorString()));
        transfer->notWritten = true;
        return false;
    }
    return true;
}

