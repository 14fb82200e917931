/*
 * Converts IPv4 texts to host-order numbers and back; parse does all the checking, and toNumber
 * turns its refusal into the invalid number.
 */
#include "DottedQuad.h"

bool DottedQuad::parse(const QString &text, quint32 *value)
{
    quint32 result = 0;
    int parts = 0;
    int digits = 0;
    quint32 part = 0;
    const int n = text.size();
    // Running one step past the last character lets the end of the text close the last part as a
    // dot would, so an empty text or a trailing dot meets digits == 0 and fails.
    for (int i = 0; i <= n; ++i) {
        if (i == n || text.at(i) == QLatin1Char('.')) {
            if (digits == 0 || part > 255 || ++parts > 4)
                return false;
            result = (result << 8) | part;
            digits = 0;
            part = 0;
            continue;
        }
        const ushort c = text.at(i).unicode();
        if (c < '0' || c > '9' || ++digits > 3)
            return false;
        part = part * 10 + (c - '0');
    }
    if (parts != 4)
        return false;
    if (value)
        *value = result;
    return true;
}

quint32 DottedQuad::toNumber(const QString &text)
{
    quint32 value = invalid;
    return parse(text, &value) ? value : invalid;
}

QString DottedQuad::toText(quint32 value)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(value >> 24)
        .arg((value >> 16) & 0xFFu)
        .arg((value >> 8) & 0xFFu)
        .arg(value & 0xFFu);
}
