#include "TidewellMusicInterface.h"

#include "OrvDevice.h"

TidewellMusicInterface::TidewellMusicInterface(OrvDevice *device)
    : QObject(device)
    , m_device(device)
{
}

void TidewellMusicInterface::connectivityChanged()
{
    m_statusBlock.clear();
    m_statusValid = false;
    emit statusChanged();
}

void TidewellMusicInterface::handleStatusMessage(void *block)
{
    if (!block)
        return;
    m_statusBlock = QByteArray(static_cast<const char *>(block), statusBlockBytes);
    m_statusValid = true;
    emit statusChanged();
}

void TidewellMusicInterface::handleTransportFile(QString fileName)
{
    m_lastTransportFile = fileName;
    emit transportFileReceived(fileName);
}
