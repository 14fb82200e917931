// Duplicating a show for the shows view: the file work (a full show is some
// 130 files) runs on a worker thread while the dialog shows its progress,
// so the window keeps drawing and the mixer keeps its connection; the copy is
// named, moved into place and listed on the GUI thread.

#include "ShowDatabase.h"
#include "LogCategories.h"

#include "GenericDialogController.h"
#include "ProgressBarController.h"
#include "Show.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrent>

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

// Runs on a worker thread: touches nothing but the two folders, reports
// progress by posting to the progress bar.
bool copyShowFolder(const QString& from, const QString& to)
{
    if (!QFileInfo(from).isDir())
        return false;
    const QStringList files = filesOf(from);
    for (int i = 0; i < files.size(); ++i) {
        const QString target = to + QLatin1Char('/') + files.at(i);
        if (!QDir().mkpath(QFileInfo(target).absolutePath())
            || !QFile::copy(from + QLatin1Char('/') + files.at(i), target))
            return false;
        const double done = double(i + 1) / files.size();
        ProgressBarController::singleton()->post([done](ProgressBarController* bar) { bar->setProgress(done); });
    }
    return true;
}

} // namespace

void ShowDatabase::duplicateShowInBackground(Show* show)
{
    if (indexOf(show) < 0)
        return;
    const QString work = newWorkFolder();
    if (work.isEmpty()) {
        emit showDuplicated(nullptr);
        return;
    }
    const QString source = show->getPath();
    const QString name = show->getName().isEmpty() ? QStringLiteral("Unnamed Copy")
                                                   : show->getName() + QStringLiteral(" Copy");

    GenericDialogController* dialog = GenericDialogController::singleton();
    dialog->reset(false);
    dialog->setTitleText(QStringLiteral("Duplicating Show"));
    dialog->setMessageText(name);
    dialog->setShowProgressBar(true);
    // No buttons, so a toast: it stays until the copy is done.
    dialog->setToastTimeSeconds(3600);
    ProgressBarController::singleton()->reset();
    dialog->show();

    auto* watcher = new QFutureWatcher<bool>(this);
    connect(watcher, &QFutureWatcher<bool>::finished, this, [this, watcher, work, name] {
        finishDuplicate(work, name, watcher->result());
        watcher->deleteLater();
        // Unless another question took the dialog meanwhile.
        GenericDialogController* dialog = GenericDialogController::singleton();
        if (dialog->getTitleText() == QLatin1String("Duplicating Show"))
            dialog->hide();
    });
    watcher->setFuture(QtConcurrent::run([source, work] { return copyShowFolder(source, work); }));
}

void ShowDatabase::finishDuplicate(const QString& workFolder, const QString& name, bool copied)
{
    if (!copied) {
        qCWarning(lcLibrary, "Show Database: the show could not be copied");
        QDir(workFolder).removeRecursively();
        emit showDuplicated(nullptr);
        return;
    }
    // Named while it is still under its work name.
    {
        std::unique_ptr<Show> copy(Show::loadShowFromPath(nullptr, workFolder, nullptr));
        if (!copy) {
            QDir(workFolder).removeRecursively();
            emit showDuplicated(nullptr);
            return;
        }
        copy->setName(name);
    }
    const QString folder = moveIntoPlace(workFolder);
    if (folder.isEmpty()) {
        emit showDuplicated(nullptr);
        return;
    }
    Show* copy = Show::loadShowFromPath(this, folder, nullptr);
    if (copy) {
        appendShow(copy);
        // A copy the next start would not list is not kept.
        if (!saveMetaFile()) {
            withdrawAddedShows({ copy }, true);
            copy = nullptr;
        }
    } else {
        QDir(folder).removeRecursively();
    }
    emit showDuplicated(copy);
}
