#include "TidewellMultitrackInterface.h"

#include "OrvDevice.h"

TidewellMultitrackInterface::TidewellMultitrackInterface(OrvDevice *device)
    : QObject(device)
    , m_device(device)
{
}

void TidewellMultitrackInterface::handleTransportMessage(void *block)
{
    if (!block)
        return;
    m_transportBlock = QByteArray(static_cast<const char *>(block), transportBlockBytes);
    emit transportStateChanged();
}

void TidewellMultitrackInterface::connectivityChanged()
{
    m_transportBlock.clear();
    m_statusBlock.clear();
    m_statusValid = false;
    emit transportStateChanged();
    emit statusChanged();
}

void TidewellMultitrackInterface::handleStatusMessage(void *block)
{
    if (!block)
        return;
    m_statusBlock = QByteArray(static_cast<const char *>(block), statusBlockBytes);
    m_statusValid = true;
    emit statusChanged();
}

void TidewellMultitrackInterface::handleTransportFile(QString fileName)
{
    m_lastTransportFile = fileName;
    emit transportFileReceived(fileName);
}
