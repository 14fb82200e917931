#include "Show.h"

Show::Show(QObject *parent)
    : QObject(parent)
{
    // The mixer object's signals carry shows but know the type by name only.
    qRegisterMetaType<Show *>("Show*");
}

void Show::setCrc(quint32 crc)
{
    if (m_crc.exchange(crc) != crc)
        emit crcChanged();
}

void Show::setDeviceModel(TolvanEnums::CORVANE_model model)
{
    if (m_deviceModel.exchange(model) != model)
        emit deviceModelChanged();
}
