/*
 * Builds the FileObject without a parent, so the destructor must release it along with the bytes,
 * which may be null.
 */
#include "FileTransferObject.h"

#include "FileObject.h"

FileTransferObject::FileTransferObject(QString& name, carillo_file_type type, QByteArray* data, QObject* parent)
    : QObject(parent)
    , file(new FileObject(name, type))
    , data(data)
{
}

FileTransferObject::FileTransferObject(QString& name, carillo_file_type type, QObject* parent)
    : FileTransferObject(name, type, nullptr, parent)
{
}

FileTransferObject::~FileTransferObject()
{
    if (file)
        file->deleteLater();
    delete data;
}
