#pragma once
// A deferred world change (an entity to add or remove, a hit to apply), queued while
// the entity lists are stepped and applied at a flush point of the tick.
#include <cstdint>
#include <memory>

#include "core/Enums.h"

namespace gv {

class BaseModel;

class PostAction {
public:
    PostActionType ActionType = PostActionType::None;
    std::shared_ptr<BaseModel> Subject;
    std::shared_ptr<BaseModel> Secondary;
    std::shared_ptr<void> Payload;
    int32_t IntArg = 0;
    float FloatArg = 0.f;
    bool BoolArg = false;

    void Reset() {
        ActionType = PostActionType::None;
        Subject.reset();
        Secondary.reset();
        Payload.reset();
        IntArg = 0;
        FloatArg = 0.f;
        BoolArg = false;
    }
};

}  // namespace gv
