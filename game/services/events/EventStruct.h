#pragma once
// One registration of the event dispatcher. The target is not retained.

#include "services/events/EDataSaveType.h"
#include "engine/base/Ref.h"

struct EventStruct {
    EDataSaveType type;
    eng::SEL_CallFunc handler;
    eng::Ref* target;
};
