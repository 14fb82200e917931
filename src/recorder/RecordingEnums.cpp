#include "RecordingEnums.h"

RecordingEnums::RecordingEnums(QObject* parent)
    : QObject(parent)
{
}
