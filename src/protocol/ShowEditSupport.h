#pragma once

// Small helpers the show-edit machines share.

#include "CarilloParameterRequests.h"
#include "CarilloShowRequests.h"
#include "CarilloSystemRequests.h"
#include "OrvDevice.h"
#include "OrvDeviceParameterModel.h"
#include "PullMachine.h"
#include "StateEvent.h"

namespace ShowEditSupport {

// The snapshot and time stamp of a snapshot edit (from the mixer's own
// message or from the program's request); zeros without one.
inline void readSnapshotEdit(const WaypointInput* input, quint32* snapshot, quint32* timestamp)
{
    const SnapshotEdit* edit = inputAs<SnapshotEdit>(input);
    *snapshot = edit ? edit->snapshot : 0u;
    *timestamp = edit ? edit->timestamp : 0u;
}

inline const char* collisionText()
{
    return "Another user is trying to modify the show right now - please try again later!";
}

// GET APP PARAMETER of the whole show's checksum; null without a parameter
// model.
inline StateEvent* showCrcQuestion(OrvDevice* mixer)
{
    OrvDeviceParameterModel* parameters = mixer ? mixer->parameterModel() : nullptr;
    if (!parameters)
        return nullptr;
    return new StateEvent(
        CarilloParameterRequests::singleGet(quint32(parameters->infoCrcId()), ORV_TARGET_INFO),
        QStringLiteral("ENQUEUEing GET SHOW CRC message..."));
}

// SHOW OK when the mixer's show checksum equals the current show's, else
// DISCONNECT code 6 (the next connect compares the shows again). A mixer
// whose show this computer could not store (showNotStored) and whose object
// holds no show has nothing here to differ from: SHOW OK. A difference the
// library folder caused by refusing the edit is the pull machine's to
// answer (the mixer stays connected): SHOW OK too.
inline StateEvent* compareShowCrc(OrvDevice* mixer, quint32 deviceCrc, PullMachine* pull)
{
    const OrvDevice::ShowSummary show = mixer ? mixer->currentShowSummary() : OrvDevice::ShowSummary();
    if ((show.present && show.crc == deviceCrc) || (!show.present && pull->showNotStored())
        || (show.present && pull->editRefusedByFolder()))
        return new StateEvent(CarilloShowRequests::showOk(), QStringLiteral("ENQUEUEing SHOW OK message..."));
    return new StateEvent(CarilloSystemRequests::disconnect(CARILLO_DISCONNECT_SHOW_LOADED),
                          QStringLiteral("ENQUEUEing DISCONNECT message..."));
}

// The info id of a file's checksum: -1 the notes, 0 the show picture, 1 to
// 64 the user images; -1 for any other id or without a parameter model.
inline int fileCrcId(OrvDevice* mixer, int fileId)
{
    OrvDeviceParameterModel* parameters = mixer ? mixer->parameterModel() : nullptr;
    if (!parameters || fileId < -1 || fileId > 64)
        return -1;
    if (fileId == -1)
        return parameters->notesCrcId();
    return fileId == 0 ? parameters->imageCrcId() : parameters->imageCrcId(fileId);
}

// The file id of a checksum's info id (see fileCrcId); -2 for none.
inline int fileIdForCrcId(OrvDevice* mixer, int pid)
{
    OrvDeviceParameterModel* parameters = mixer ? mixer->parameterModel() : nullptr;
    if (!parameters)
        return -2;
    if (pid == parameters->notesCrcId())
        return -1;
    if (pid == parameters->imageCrcId())
        return 0;
    const int first = parameters->imageCrcId(1);
    if (pid >= first && pid <= parameters->imageCrcId(64))
        return pid - first + 1;
    return -2;
}

inline QString fileNameForId(int fileId)
{
    if (fileId < 0)
        return QStringLiteral("Notes.txt");
    return fileId == 0 ? QStringLiteral("Show.png") : QStringLiteral("Image%1.png").arg(fileId);
}

} // namespace ShowEditSupport
