#pragma once

#include <QByteArray>
#include <QString>

// The description an archive carries, from its "meta_descr" (Qt binary JSON
// object, key "description") or from the earlier version's "meta.xml" (the
// text after the user-description key, up to its closing tag). Empty for
// anything unreadable.
namespace ImportDescription {

// Larger description files are not read at all.
constexpr qint64 maxFileSize = 1 << 20;

QString fromBinary(const QByteArray& bytes);
QString fromOlderXml(const QByteArray& bytes);
// Reads the folder's "meta_descr", else its "meta.xml".
QString fromFolder(const QString& folder);

} // namespace ImportDescription
