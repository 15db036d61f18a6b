#pragma once
// What the per-frame walks need to find components without asking each one its class:
// - a kind mark that a component class sets on itself when it is made, so a walk tests a bit
//   and converts statically;
// - a version of the object tree that moves on with every change a walk could see (objects
//   made, destroyed, moved or switched; components added, removed, enabled or disabled), so
//   the lists a walk produced are kept, in hierarchy order, until something changes.
#include <cstdint>
#include <vector>

namespace engine {

class Component;

enum class ComponentKind : uint8_t {
    Renderer = 1u << 0,
    Graphic = 1u << 1,
    Canvas = 1u << 2,
    CanvasGroup = 1u << 3,
    RectMask2D = 1u << 4,
    RectTransform = 1u << 5,
};

class ComponentLists {
public:
    static uint64_t Version() { return s_version; }
    // Called by the engine wherever the tree or a switch changes.
    static void Touch() { ++s_version; }

private:
    static inline uint64_t s_version = 1;
};

// A walk's result kept until the tree changes.
template <class T>
struct KeptList {
    uint64_t version = 0;
    std::vector<T*> items;

    bool Current() const { return version == ComponentLists::Version(); }
    void MarkCurrent() { version = ComponentLists::Version(); }
};
using KeptComponentList = KeptList<Component>;

}  // namespace engine
