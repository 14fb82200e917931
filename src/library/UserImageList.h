#pragma once

#include <QObject>

// The user pictures of a show; for now only its type for QML.
class UserImageList : public QObject
{
    Q_OBJECT

public:
    explicit UserImageList(QObject* parent = nullptr);
};
