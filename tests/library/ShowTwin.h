#pragma once

// The simulated mixer's side of a show edit, computed on a twin: a copy of
// the show folder given the same edit. Both sides agreeing on the twin's
// checksum means both really hold the same show.

#include "Show.h"
#include "SimulatedMixer.h"
#include "carillo_vocabulary.h"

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
        twin->internalStoreSnapshotAtIndex(edit.snapshot, timestamp);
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
    default:
        return edit.oldCrc;
    }
    return twin->getCrc();
}

// The time stamp the edit takes: a show parameter carries the one of the
// program's last SET SHOW.
inline quint32 timestampOf(const SimulatedMixer& mixer, const ShowEdit& edit)
{
    if (edit.kind == ShowEdit::ShowParameter) {
        const QList<SimFrame> sets
            = mixer.framesMatching(SimulatedMixer::fromApp(CARILLO_ID_TRIGGER_APP_EVENT, CARILLO_AE_SET_SHOW));
        if (!sets.isEmpty())
            return sets.last().word(1);
    }
    return edit.timestamp;
}

} // namespace ShowTwin
