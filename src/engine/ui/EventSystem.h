#pragma once
// Turns touches and the mouse into UI events: each frame it raycasts every pointer
// to the top-most target and sends enter/exit, down/up, click (a release over the
// pressed object), and drags (a drag cancels the click); the wheel scrolls what is
// under the mouse. It also keeps the selected object, which receives keyboard input.
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/ui/EventData.h"

namespace engine {

class EventSystem : public Component {
public:
    ~EventSystem() override;

    // Pixels a pressed pointer moves before a drag starts.
    float pixelDragThreshold = 10.f;

    static EventSystem* Current() { return _current; }

    GameObject* currentSelectedGameObject() const { return _selected.Get(); }
    void SetSelectedGameObject(GameObject* go);

    // Whether a finger (or the mouse) is over a raycast target right now.
    bool IsPointerOverGameObject(int fingerId) const;
    bool IsPointerOverGameObject() const;  // the mouse
    // Top-most raycast target under a screen point, or null.
    static GameObject* RaycastTop(Vec2 screenPoint);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ProcessPress(PointerEventData& p, GameObject* hit);
    void ProcessMove(PointerEventData& p, GameObject* hit);
    void ProcessRelease(PointerEventData& p, GameObject* hit);
    void HandleEnterExit(PointerEventData& p, GameObject* hit);
    void ProcessMouse();
    void ProcessTouches();

    std::map<int, PointerEventData> _pointers;
    std::vector<Touch> _touches;
    Ref<GameObject> _selected;
    bool _selecting = false;
    static inline EventSystem* _current = nullptr;
};

}  // namespace engine
