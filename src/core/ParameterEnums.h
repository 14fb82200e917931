#pragma once

#include <QObject>

// Who made a value change; travels with every change so that listeners can
// tell, for example, a linker copy from a user edit.
class ParameterEnums : public QObject
{
    Q_OBJECT

public:
    enum class SPECIAL_SETTER {
        SETTER_RECALL = 0,   // snapshot recalled from a file
        SETTER_DEVICE = 1,   // reported by the mixer
        SETTER_LINKER = 2,   // copied between the sides of a stereo link
        SETTER_FX_SYNC = 3,  // kept in step between an effect and its typed view
        SETTER_USER = 4      // the user, show and preset operations, meters
    };
    Q_ENUM(SPECIAL_SETTER)
};
