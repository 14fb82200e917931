#pragma once

#include <QFunctionPointer>
#include <QString>

// The program's modules: libraries loaded the first time their part is used
// (the local player's media framework, the zip format), so the program
// starts without them and without what they link. A module is looked for
// beside the program, then in the build's module folder.
namespace RuntimeModule {

// The module's entry point of that name, the module kept loaded for the
// rest of the process; null when it cannot be loaded (the reasons logged).
QFunctionPointer entryPoint(const QString& module, const char* symbol);

} // namespace RuntimeModule
