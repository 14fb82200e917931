// Duplicating a show: the file work (a full show is some 130 files) runs on
// a worker thread for the shows view while the dialog shows its progress, so
// the window keeps drawing and the mixer keeps its connection; the copy is
// named, moved into place and listed on the GUI thread. A duplicate that is
// not made is said in the window, with the library folder when that is what
// refused a write.

#include "ShowDatabase.h"
#include "LogCategories.h"

#include "DiskRoom.h"
#include "GenericDialogController.h"
#include "OrvDevice.h"
#include "ProgressBarController.h"
#include "Show.h"
#include "ShowDeviceLocator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrent>

#include <functional>
#include <memory>

namespace {

// The files of the show folder, sub-folders included; no links. Relative
// paths.
QStringList filesOf(const QString& root, const QString& relative = QString())
{
    QStringList files;
    const QDir dir(relative.isEmpty() ? root : root + QLatin1Char('/') + relative);
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink())
            continue;
        const QString path = relative.isEmpty() ? entry.fileName() : relative + QLatin1Char('/') + entry.fileName();
        if (entry.isDir())
            files << filesOf(root, path);
        else
            files << path;
    }
    return files;
}

// The outcome of copying a show folder: whether every file was copied, and
// whether a failure was the library folder's refusal (from the failed
// write's own error).
struct FolderCopy
{
    bool copied = false;
    bool folderRefused = false;
};

// Touches nothing but the two folders, so it runs on a worker thread too;
// progress (the share of files copied), when given, is called after each
// file.
FolderCopy copyShowFolder(const QString& from, const QString& to, const std::function<void(double)>& progress = {})
{
    FolderCopy result;
    if (!QFileInfo(from).isDir())
        return result;
    const QStringList files = filesOf(from);
    for (int i = 0; i < files.size(); ++i) {
        const QString target = to + QLatin1Char('/') + files.at(i);
        if (!DiskRoom::makePath(QFileInfo(target).absolutePath(), &result.folderRefused)
            || !DiskRoom::copyFile(from + QLatin1Char('/') + files.at(i), target, &result.folderRefused))
            return result;
        if (progress)
            progress(double(i + 1) / files.size());
    }
    result.copied = true;
    result.folderRefused = false;
    return result;
}

QString copyName(const Show* show)
{
    return show->getName().isEmpty() ? QStringLiteral("Unnamed Copy") : show->getName() + QStringLiteral(" Copy");
}

} // namespace

void ShowDatabase::duplicateShow(Show* show)
{
    if (indexOf(show) < 0)
        return;
    const QString work = duplicateWorkFolder();
    if (work.isEmpty())
        return;
    const FolderCopy copy = copyShowFolder(show->getPath(), work);
    finishDuplicate(work, copyName(show), copy.copied, copy.folderRefused);
}

void ShowDatabase::duplicateShowInBackground(Show* show)
{
    if (indexOf(show) < 0)
        return;
    const QString work = duplicateWorkFolder();
    if (work.isEmpty()) {
        emit showDuplicated(nullptr);
        return;
    }
    const QString source = show->getPath();
    const QString name = copyName(show);

    GenericDialogController* dialog = GenericDialogController::singleton();
    dialog->reset(false);
    dialog->setTitleText(QStringLiteral("Duplicating Show"));
    dialog->setMessageText(name);
    dialog->setShowProgressBar(true);
    // No buttons, so a toast: it stays until the copy is done.
    dialog->setToastTimeSeconds(3600);
    ProgressBarController::singleton()->reset();
    dialog->show();

    auto* watcher = new QFutureWatcher<FolderCopy>(this);
    connect(watcher, &QFutureWatcher<FolderCopy>::finished, this, [this, watcher, work, name] {
        const FolderCopy copy = watcher->result();
        watcher->deleteLater();
        emit showDuplicated(finishDuplicate(work, name, copy.copied, copy.folderRefused));
        // Unless another question took the dialog meanwhile.
        GenericDialogController* dialog = GenericDialogController::singleton();
        if (dialog->getTitleText() == QLatin1String("Duplicating Show"))
            dialog->hide();
    });
    watcher->setFuture(QtConcurrent::run([source, work] {
        return copyShowFolder(source, work, [](double done) {
            ProgressBarController::singleton()->post([done](ProgressBarController* bar) { bar->setProgress(done); });
        });
    }));
}

QString ShowDatabase::duplicateWorkFolder()
{
    bool folderRefused = false;
    const QString work = newWorkFolder(&folderRefused);
    if (work.isEmpty())
        sayNotDuplicated(folderRefused);
    return work;
}

Show* ShowDatabase::finishDuplicate(const QString& workFolder, const QString& name, bool copied, bool folderRefused)
{
    if (!copied) {
        qCWarning(lcLibrary, "Show Database: the show could not be copied");
        QDir(workFolder).removeRecursively();
        sayNotDuplicated(folderRefused);
        return nullptr;
    }
    // Named while it is still under its work name.
    {
        std::unique_ptr<Show> copy(Show::loadShowFromPath(nullptr, workFolder, nullptr));
        if (!copy) {
            QDir(workFolder).removeRecursively();
            sayNotDuplicated(false);
            return nullptr;
        }
        copy->setName(name);
    }
    const QString folder = moveIntoPlace(workFolder, &folderRefused);
    if (folder.isEmpty()) {
        sayNotDuplicated(folderRefused);
        return nullptr;
    }
    Show* copy = Show::loadShowFromPath(this, folder, nullptr);
    if (!copy) {
        QDir(folder).removeRecursively();
        sayNotDuplicated(false);
        return nullptr;
    }
    appendShow(copy);
    // A copy the next start would not list is not kept.
    if (!saveMetaFile(&folderRefused)) {
        withdrawAddedShows({ copy }, true);
        sayNotDuplicated(folderRefused);
        return nullptr;
    }
    return copy;
}

void ShowDatabase::sayNotDuplicated(bool folderRefused) const
{
    // Said as every refused library request is: to the current mixer, whose
    // refusals the window shows.
    OrvDevice* device = ShowDeviceLocator::currentDevice();
    if (!device)
        return;
    const QString why = folderRefused ? QLatin1Char(' ') + DiskRoom::libraryFolderText(m_path) : QString();
    emit device->requestRefused(QStringLiteral("duplicateShow"), QStringLiteral("The Show could not be duplicated.") + why);
}
