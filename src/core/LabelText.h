#pragma once

#include <QByteArray>
#include <QString>

// Names and labels as a mixer holds them: a label slot keeps 63 bytes of
// UTF-8 (64 with its NUL). The connection cuts what it sends by this rule and
// the mixer object cuts what it shows by the same, so both agree.
namespace LabelText {

constexpr int maxBytes = 63;

// UTF-8 bytes cut to at most maxBytes without splitting a character.
QByteArray cutUtf8(const QByteArray& utf8, int maxBytes);
// The text as a label slot keeps it.
QString cut(const QString& text, int maxBytes = LabelText::maxBytes);
// Empty or only white space: no name a mixer can show.
bool isBlank(const QString& text);

} // namespace LabelText
