#pragma once
// Alpha, interactivity and raycast blocking for a whole subtree. Values multiply
// (alpha) or combine (the switches) with the groups above unless ignoreParentGroups.
#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
public:
    CanvasGroup() { MarkKind(ComponentKind::CanvasGroup); }

    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined values the groups on go and above it give.
    static float EffectiveAlpha(const GameObject* go);
    static bool IsInteractable(const GameObject* go);
    static bool BlocksRaycasts(const GameObject* go);
};

}  // namespace engine
