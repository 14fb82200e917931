// Building transfers from files on disk and starting their machines.
//
// So far only what the connect sequence needs to restore an archived state:
// a file from the private temporary folder, and the start of its upload.

#include "CarilloDevice.h"

#include "FileTransferObject.h"
#include "PostMachine.h"
#include "StateEvent.h"
#include "TempFolder.h"

#include <QFile>

FileTransferObject* CarilloDevice::selectAndOpenFile(QString& name, carillo_file_type type)
{
    if (name.isEmpty())
        return nullptr;
    const QString path = TempFolder::filePath(name);
    if (path.isEmpty())
        return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    auto* data = new QByteArray(file.readAll());
    if (data->isEmpty()) {
        delete data;
        return nullptr;
    }
    return new FileTransferObject(name, type, data);
}

bool CarilloDevice::writeFile(FileTransferObject* transfer, PostMachine* machine)
{
    if (!transfer || !transfer->data || !machine)
        return false;
    machine->setFileToPost(transfer);
    sendEvent(machine->hitWaypoint(POST_START, nullptr));
    return true;
}
