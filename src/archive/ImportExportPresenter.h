#pragma once

#include <QObject>

// The import and export view model; for now only the object published to QML.
class ImportExportPresenter : public QObject
{
    Q_OBJECT

public:
    static ImportExportPresenter* singleton();

    explicit ImportExportPresenter(QObject* parent = nullptr);
};
