/*
 * Creates the shared reset notifier on first use and never deletes it.
 */
#include "RecordingEnums.h"

RecordingEnums::RecordingEnums(QObject* parent)
    : QObject(parent)
{
}

RecorderResets* RecorderResets::singleton()
{
    static RecorderResets* const instance = new RecorderResets;
    return instance;
}
