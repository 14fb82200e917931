#include "LabelText.h"

QByteArray LabelText::cutUtf8(const QByteArray& utf8, int maxBytes)
{
    if (maxBytes < 0)
        maxBytes = 0;
    if (utf8.size() <= maxBytes)
        return utf8;
    int cut = maxBytes;
    // Step back over continuation bytes so that no character is split.
    while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80)
        --cut;
    return utf8.left(cut);
}

QString LabelText::cut(const QString& text, int maxBytes)
{
    return QString::fromUtf8(cutUtf8(text.toUtf8(), maxBytes));
}

bool LabelText::isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}
