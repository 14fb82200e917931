#pragma once

#include <QString>
#include <QtGlobal>

// IPv4 address texts of the network settings, as numbers in host order (the
// first part of the quad in the most significant byte: 192.168.0.20 is
// 0xC0A80014).
//
// Parsing is strict dotted decimal: exactly four parts of one to three
// decimal digits, each 0..255, and nothing else (no blanks, signs, short
// forms, hexadecimal or octal). A leading zero is read as decimal, so
// "192.168.001.010" is 192.168.1.10, as the address fields show it.
class DottedQuad
{
public:
    // The number stored for a text that is no address.
    static constexpr quint32 invalid = 0xFFFFFFFFu;

    // True when text is an address; its number then goes to *value.
    static bool parse(const QString &text, quint32 *value = nullptr);
    // The address number of text, or invalid when it is none.
    static quint32 toNumber(const QString &text);
    // The four bytes in decimal, most significant first ("0.0.0.0" for 0).
    static QString toText(quint32 value);

    DottedQuad() = delete;
};
