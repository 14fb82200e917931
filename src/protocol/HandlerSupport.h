#pragma once

#include "carillo_codec.h"
#include "carillo_vocabulary.h"

#include <QString>

// The error and log texts the message handlers share.
namespace HandlerSupport {

// A frame of a length its message cannot have: the error text (format takes
// the length as %d) and the code answered.
inline quint32 badLength(QString& error, const char* format, const carillo_message* frame)
{
    error = QString::asprintf(format, int(frame->length));
    return CARILLO_ERROR_BAD_LENGTH;
}

// A log line naming the frame's sequence number (format takes it as %u).
inline QString sequenceText(const char* format, const carillo_message* frame)
{
    return QString::asprintf(format, unsigned(frame->sequence));
}

} // namespace HandlerSupport
