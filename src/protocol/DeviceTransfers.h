#pragma once

#include "TolvanEnums.h"
#include "carillo_vocabulary.h"

#include <QHash>
#include <QList>
#include <QString>

class CarilloDevice;
class FileObject;
class FileTransferObject;
class GetMachine;
class PostMachine;
class QObject;
class SpacedPoll;
class StateEvent;

// The file transfers of one connection: building a transfer from a file on
// disk (a full path, the private temporary folder, a model's firmware
// resource folder) or without data for a download, the GetMachine or
// PostMachine of each running transfer kept by process id, and the current
// and browse transfer slots, and PROCESS FILES with its busy answers. Owned by
// the connection; communications thread.
class DeviceTransfers
{
public:
    explicit DeviceTransfers(CarilloDevice& connection);
    ~DeviceTransfers();

    // A transfer without data, for a download; null for an empty name.
    FileTransferObject* selectFile(QString& name, carillo_file_type type);
    // A transfer carrying the whole file at path, named after the path's last
    // component; null when the path is empty or the file missing,
    // unreadable or empty.
    FileTransferObject* selectAndOpenFileFromFullPath(QString& path, carillo_file_type type);
    // The same for a file of the private temporary folder; a name with a
    // folder part (a separator or "..") gives none.
    FileTransferObject* selectAndOpenFile(QString& name, carillo_file_type type);
    // The same for a file of the firmware resource folder of a model; none
    // for a model without one.
    FileTransferObject* selectAndOpenFile(QString& name, carillo_file_type type, TolvanEnums::CORVANE_model forModel);
    // Hands an upload with data to its machine and starts it; false without
    // data.
    bool writeFile(FileTransferObject* transfer, PostMachine* machine);
    // Hands a download to its machine and starts it; false for null.
    bool readFile(FileTransferObject* transfer, GetMachine* machine);
    // Uploads the first file of the list from the connection's model's
    // firmware folder (the file object is taken off and released).
    bool postNextFileFrom(QList<FileObject*>* files);
    // Downloads the first file of the list (FileObjects).
    bool getNextFileFrom(QList<QObject*>* files);
    // Downloads a file into the browse slot; false for an empty name or one
    // whose download runs already.
    bool browse(QString fileName);
    // A new machine with a new process id, kept by it and started on the
    // transfer; it ends at once without a transfer.
    GetMachine* startGetMachine(FileTransferObject* transfer);
    PostMachine* startPostMachine(FileTransferObject* transfer);
    // Takes a machine out of the running ones and releases it later.
    void endTransferMachine(int processId, QObject* machine);
    // Ends every transfer machine and the PROCESS FILES poll (the connection
    // went away or starts afresh).
    void endAllTransfers();
    // The current and the browse transfer slots; the transfer a slot held
    // before is released unless the other slot holds it.
    void replaceCurrentTransfer(FileTransferObject* transfer);
    void replaceBrowseTransfer(FileTransferObject* transfer);
    FileTransferObject* getCurrentTransfer() const { return currentTransfer; }
    FileTransferObject* getBrowseTransfer() const { return browseTransfer; }
    int transferMachineCount() const { return machines.size(); }
    QObject* transferMachine(int processId) const { return machines.value(processId, nullptr); }
    // Writes a checked download into the private folder under its bare name
    // (whole or not at all).
    [[nodiscard]] bool writeReceivedFile(FileTransferObject* transfer);
    // True for a name without a folder part: no separator, no "..".
    static bool isBareFileName(const QString& name);

    // PROCESS FILES as a machine step; processFilesAgain asks again after a
    // busy answer, spaced and bounded by processFilesPoll.
    StateEvent* processFiles();
    StateEvent* processFilesAgain();
    SpacedPoll* processFilesPoll() const { return processPoll; }

private:
    CarilloDevice& c;
    QHash<int, QObject*> machines;
    FileTransferObject* currentTransfer = nullptr;
    FileTransferObject* browseTransfer = nullptr;
    SpacedPoll* processPoll = nullptr;

    Q_DISABLE_COPY(DeviceTransfers)
};
