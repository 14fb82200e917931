#include "ImportExportPresenter.h"

ImportExportPresenter* ImportExportPresenter::singleton()
{
    static ImportExportPresenter* const instance = new ImportExportPresenter;
    return instance;
}

ImportExportPresenter::ImportExportPresenter(QObject* parent)
    : QObject(parent)
{
}
