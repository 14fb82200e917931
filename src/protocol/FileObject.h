#pragma once

#include "carillo_vocabulary.h"

#include <QObject>
#include <QString>

// One file that travels between the application and a device: its bare name
// (the same on the device, in the temporary folder and in FILE OPEN) and its
// file type. The file operations of the connection grow around it.
class FileObject : public QObject
{
    Q_OBJECT

public:
    FileObject(QString& name, carillo_file_type type, QObject* parent = nullptr);

    QString name;
    carillo_file_type type;
};
