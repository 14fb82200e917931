#pragma once

#include <QtGlobal>

// The address word, word 1 of the parameter and string messages:
//   bits 0-3   reserved, 0
//   bits 8-15  target (Orv_target: 1 meter, 2 global, 3 show, 4 info, 5 snapshot)
//   bits 16-22 count (0: as many as the payload holds)
//   bit  23    descending (run form: ids count down from word 0)
//   bits 24-27 sub-flags
//   bits 28-31 form (0 run, 1 list, 2 multi; other values read as run)
struct CarilloAddress {
    enum Form : quint8 { RUN = 0, LIST = 1, MULTI = 2 };

    quint8 reserved = 0;
    quint8 target = 0;
    quint8 count = 0;
    bool descending = false;
    quint8 subFlags = 0;
    quint8 form = RUN;  // the raw 4-bit field

    static CarilloAddress decode(quint32 word)
    {
        CarilloAddress a;
        a.reserved = quint8(word & 0xFu);
        a.target = quint8((word >> 8) & 0xFFu);
        a.count = quint8((word >> 16) & 0x7Fu);
        a.descending = ((word >> 23) & 1u) != 0;
        a.subFlags = quint8((word >> 24) & 0xFu);
        a.form = quint8(word >> 28);
        return a;
    }

    // The form as the handlers take it: anything but list and multi is run.
    Form effectiveForm() const { return form == LIST ? LIST : form == MULTI ? MULTI : RUN; }

    // The word the application builds: only form, count and target are set.
    // A count above 127 does not fit its 7 bits and is sent as 0.
    static quint32 word(Form form, quint8 target, quint32 count)
    {
        const quint32 c = count > 0x7Fu ? 0u : count;
        return (quint32(form) << 28) | (c << 16) | (quint32(target) << 8);
    }
};
