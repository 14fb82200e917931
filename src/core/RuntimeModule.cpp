/*
 * Tries each candidate folder in turn and returns the first entry point that resolves, so the
 * order of the list decides which copy of a module wins.
 */
#include "RuntimeModule.h"
#include "LogCategories.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QList>
#include <QMutex>
#include <QStringList>

QFunctionPointer RuntimeModule::entryPoint(const QString& module, const char* symbol)
{
    // The program's folder is known only once an application object exists; without one, only the
    // build's folder, if defined, is tried.
    QStringList folders;
    if (QCoreApplication::instance())
        folders << QCoreApplication::applicationDirPath();
#ifdef TESSARA_MODULE_DIR
    folders << QStringLiteral(TESSARA_MODULE_DIR);
#endif
    // A module stays loaded for the rest of the process: its library
    // objects are kept past the static destructors, never unloaded.
    static QMutex mutex;
    static auto* const loaded = new QList<QLibrary*>;
    QStringList errors;
    for (const QString& folder : qAsConst(folders)) {
        auto* library = new QLibrary(QDir(folder).filePath(module));
        if (QFunctionPointer entry = library->resolve(symbol)) {
            // The lock covers just the shared list; loading happens outside it.
            const QMutexLocker lock(&mutex);
            *loaded << library;
            return entry;
        }
        errors << library->errorString();
        delete library;
    }
    qCWarning(lcCore, "module %s not loaded: %s", qPrintable(module), qPrintable(errors.join(QStringLiteral("; "))));
    return nullptr;
}
