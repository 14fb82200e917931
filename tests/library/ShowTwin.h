#pragma once

// The simulated mixer's side of a show edit, computed on a twin: a copy of
// the show folder given the same edit. Both sides agreeing on the twin's
// checksum means both really hold the same show.

#include "OrvDevice.h"
#include "Show.h"
#include "SimulatedMixer.h"
#include "carillo_vocabulary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace ShowTwin {

using ShowEdit = SimulatedMixer::ShowEdit;

// The checksum the show in folder has after the edit, from a copy of the
// folder (on the GUI thread, where shows live).
inline quint32 crcAfterEdit(const QString& folder, const ShowEdit& edit, quint32 timestamp)
{
    QTemporaryDir copy;
    const QDir from(folder);
    for (const QString& name : from.entryList(QDir::Files))
        QFile::copy(from.filePath(name), copy.filePath(name));
    std::unique_ptr<Show> twin(Show::loadShowFromPath(nullptr, copy.path(), nullptr));
    if (!twin)
        return 0;
    switch (edit.kind) {
    case ShowEdit::StoreSnapshot:
        (void)twin->internalStoreSnapshotAtIndex(edit.snapshot, timestamp);
        break;
    case ShowEdit::DeleteSnapshot:
        twin->internalDeleteSnapshotAtIndex(edit.snapshot, timestamp);
        break;
    case ShowEdit::NameSnapshot:
        twin->internalSetSnapshotNameAtIndex(edit.snapshot, edit.name, timestamp);
        break;
    case ShowEdit::ShowParameter:
        twin->internalSetShowParameterAt(unsigned(edit.pid), edit.value, timestamp);
        break;
    case ShowEdit::ShowName:
        twin->remoteSetName(edit.name, timestamp);
        break;
    case ShowEdit::ShowFile: {
        // The notes, the show picture ("Show.png") or a user image
        // ("Image<n>.png"); a checksum of 0 deletes the file.
        const bool notes = edit.name == QLatin1String("Notes.txt");
        const int image = notes ? -1
            : edit.name == QLatin1String("Show.png")
            ? 0
            : edit.name.mid(5, edit.name.size() - 9).toInt();
        if (edit.value == 0) {
            if (notes)
                twin->remoteRemoveNotes(timestamp);
            else
                twin->remoteRemoveUserImageAt(image, timestamp);
            break;
        }
        QTemporaryDir arrived;
        const QString path = arrived.filePath(edit.name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(edit.bytes) != edit.bytes.size())
            return 0;
        file.close();
        if (notes)
            twin->remoteAddNotesAt(path, timestamp);
        else
            twin->remoteAddUserImageAt(path, image, timestamp);
        break;
    }
    default:
        return edit.oldCrc;
    }
    return twin->getCrc();
}

// The time stamp the edit takes: the program's own show value, name or file
// edit carries the one of its last SET SHOW (a value, a name, a file
// deleted) or WRITE SHOW (a file written); another controller's, its own.
inline quint32 timestampOf(const SimulatedMixer& mixer, const ShowEdit& edit)
{
    if (edit.fromApplication
        && (edit.kind == ShowEdit::ShowParameter || edit.kind == ShowEdit::ShowName || edit.kind == ShowEdit::ShowFile)) {
        const quint32 event
            = edit.kind == ShowEdit::ShowFile && edit.value != 0 ? CARILLO_AE_WRITE_SHOW : CARILLO_AE_SET_SHOW;
        const QList<SimFrame> sets = mixer.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, event));
        if (!sets.isEmpty())
            return sets.last().word(1);
    }
    return edit.timestamp;
}

// The mixer answers each show edit with the checksum of a twin of the
// device's current show given the same edit, as a real mixer's checksum
// follows its show; the old checksum while the device has no show.
inline void follow(SimulatedMixer& mixer, OrvDevice* device)
{
    SimulatedMixer* m = &mixer;
    m->setShowEditHandler([m, device](const ShowEdit& edit) {
        const quint32 timestamp = timestampOf(*m, edit);
        quint32 crc = edit.oldCrc;
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                if (Show* current = device->getCurrentShow())
                    crc = crcAfterEdit(current->getPath(), edit, timestamp);
            },
            Qt::BlockingQueuedConnection);
        return crc;
    });
}

} // namespace ShowTwin
