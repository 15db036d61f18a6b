/*
 * Works out the alpha, interactivity and raycast blocking of an object by combining the enabled
 * groups from it upwards, up to the first that ignores its parents.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Visits the enabled groups from go upwards until one ignores its parents.
template <typename F>
void ForGroups(const GameObject* go, F&& f) {
    for (; go; go = go->Parent()) {
        bool stop = false;
        go->ForEachComponent<CanvasGroup>([&](CanvasGroup& g) {
            if (!g.Enabled()) return;
            f(g);
            // Only sets a flag, so other groups on the same object still count before the walk
            // ends.
            stop = stop || g.ignoreParentGroups;
        });
        if (stop) return;
    }
}
}  // namespace

// Groups of 0.5 and 0.4 give 0.2; no group gives 1.
float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float a = 1.f;
    ForGroups(go, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::IsInteractable(const GameObject* go) {
    bool on = true;
    ForGroups(go, [&](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool CanvasGroup::BlocksRaycasts(const GameObject* go) {
    bool on = true;
    ForGroups(go, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

}  // namespace engine
