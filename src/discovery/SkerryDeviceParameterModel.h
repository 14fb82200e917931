#pragma once

#include <QList>
#include <QObject>

class Parameter;

// The parameters of one speaker box; for now only the user list, whose
// changes a full connection sends to the box. The concrete model fills it.
class SkerryDeviceParameterModel : public QObject
{
    Q_OBJECT

public:
    explicit SkerryDeviceParameterModel(QObject* parent = nullptr);

    QList<Parameter*> userParameterList() const { return m_userParameters; }

protected:
    QList<Parameter*> m_userParameters;
};
