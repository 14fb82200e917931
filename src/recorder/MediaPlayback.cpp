#include "MediaPlayback.h"
#include "LogCategories.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QStringList>

namespace {

using Create = MediaPlayback* (*)(MediaPlayback::Listener*);

Create entry()
{
    static Create create = [] {
        QStringList folders;
        if (QCoreApplication::instance())
            folders << QCoreApplication::applicationDirPath();
#ifdef TESSARA_MODULE_DIR
        folders << QStringLiteral(TESSARA_MODULE_DIR);
#endif
        // Kept loaded for the rest of the process.
        static QLibrary library;
        QStringList errors;
        for (const QString& folder : folders) {
            library.setFileName(QDir(folder).filePath(QStringLiteral("tessara_media_playback")));
            if (auto function = reinterpret_cast<Create>(library.resolve(MediaPlayback::entryPoint)))
                return function;
            errors << library.errorString();
        }
        qCWarning(lcRecorder, "no media playback module: %s", qPrintable(errors.join(QStringLiteral("; "))));
        return Create(nullptr);
    }();
    return create;
}

} // namespace

MediaPlayback* MediaPlayback::create(Listener* listener)
{
    const Create function = entry();
    return function ? function(listener) : nullptr;
}
