#include "PresetDatabase.h"

PresetDatabase* PresetDatabase::factoryPresetDatabase()
{
    static PresetDatabase* const instance = new PresetDatabase(true);
    return instance;
}

PresetDatabase* PresetDatabase::userPresetDatabase()
{
    static PresetDatabase* const instance = new PresetDatabase(false);
    return instance;
}

PresetDatabase::PresetDatabase(bool factory, QObject* parent)
    : QObject(parent)
    , m_factory(factory)
{
}
