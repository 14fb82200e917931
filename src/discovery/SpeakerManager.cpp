#include "SpeakerManager.h"

SpeakerManager* SpeakerManager::singleton()
{
    static SpeakerManager* const instance = new SpeakerManager;
    return instance;
}

SpeakerManager::SpeakerManager(QObject* parent)
    : QObject(parent)
{
}

void SpeakerManager::startSpeaking() {}
void SpeakerManager::stopSpeaking() {}
void SpeakerManager::addDetectedSpeakerFromRecord(BonjourRecord) {}
void SpeakerManager::updateDetectedSpeakerFromRecord(BonjourRecord) {}
void SpeakerManager::removeDetectedSpeakerFromRecord(BonjourRecord) {}
