/*
 * Copies the name and type, so the caller's string may go.
 */
#include "FileObject.h"

FileObject::FileObject(QString& name, carillo_file_type type, QObject* parent)
    : QObject(parent)
    , name(name)
    , type(type)
{
}
