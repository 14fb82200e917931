#pragma once

#include <QString>

// A name from outside (an archive entry, a file or folder name) as it goes
// into a message or the log: in double quotes, with every control character,
// line separator, quote and backslash escaped, so a crafted name can neither
// break a line nor carry a terminal sequence.
QString quotedName(const QString& name);
