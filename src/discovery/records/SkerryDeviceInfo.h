#pragma once

#include "TolvanEnums.h"

#include <QObject>
#include <QString>

// The constant catalogue of the speaker models: model texts, pictures, the
// data-format version and the application ids the connect sequence reads.
class SkerryDeviceInfo : public QObject
{
    Q_OBJECT

public:
    static SkerryDeviceInfo* singleton();

    explicit SkerryDeviceInfo(QObject* parent = nullptr);

public slots:
    // Exact, case-sensitive match of the nine model texts; 0 otherwise.
    TolvanEnums::BRASK_model modelFromString(const QString& text) const;
    QString stringFromModel(TolvanEnums::BRASK_model model) const;
    int xmlVersion() const { return 18; }
    QString image(const QString& model) const;
    QString image(TolvanEnums::BRASK_model model) const;
    int bootAppId() const { return 1; }
    int mainAppId() const { return 2; }
};
