#pragma once
// A screen-space canvas: its rect covers the screen (in canvas units, the screen
// size over the scaler's factor), its graphics draw over every camera in hierarchy
// order, sorted against other canvases by sorting layer, then order. A canvas below
// another one belongs to it, unless it overrides the sorting for its subtree.
// Pointers hit a root canvas only when it carries a GraphicRaycaster.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"

namespace engine {

class GameObject;
class Graphic;
class RectTransform;

struct UiRaycastHit {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
    int sortingLayerValue = 0;
    int sortingOrder = 0;
    int depth = 0;  // draw order over all canvases: higher is on top
};

class Canvas : public Component {
public:
    Canvas() { MarkKind(ComponentKind::Canvas); }
    ~Canvas() override;

    int sortingOrder = 0;
    // A nested canvas with this set draws its subtree at its own layer and order.
    bool overrideSorting = false;
    const std::string& sortingLayerName() const { return _sortingLayerName; }
    // An unknown name warns and keeps "Default".
    void SetSortingLayerName(std::string_view name);
    int sortingLayerValue() const { return _sortingLayerValue; }

    RectTransform* rectTransform() const;
    // Screen pixels per canvas unit (the CanvasScaler's factor; 1 without one).
    float ScaleFactorFor(int screenWidth, int screenHeight) const;
    float scaleFactor() const;
    float referencePixelsPerUnit() const;

    // Fits the root rect to the screen and lays the tree out.
    void UpdateLayout(int screenWidth, int screenHeight);
    // Appends this canvas's graphics (screen pixels, origin bottom-left).
    void Populate(DrawList& list, int screenWidth, int screenHeight);
    // Appends the raycast targets under the point in draw order; depth counts on from `depth`.
    void Raycast(Vec2 screenPoint, std::vector<UiRaycastHit>& out, int& depth) const;
    bool IsRootCanvas() const;

    // Enabled root canvases, back to front.
    static std::vector<Canvas*> SortedCanvases();
    static void SortedCanvases(std::vector<Canvas*>& out);  // into a kept buffer (cleared first)
    static Canvas* RootCanvasOf(const GameObject* go);
    // Lays out every canvas at the current screen size.
    static void ForceUpdateCanvases();
    static void DrawAll(DrawList& list, int screenWidth, int screenHeight);
    // Hits of every canvas, top-most first.
    static std::vector<UiRaycastHit> RaycastAll(Vec2 screenPoint);
    static void RaycastAll(Vec2 screenPoint, std::vector<UiRaycastHit>& out);  // cleared first

    void OnEnable() override;
    void OnDisable() override;

private:
    std::string _sortingLayerName = "Default";
    int _sortingLayerValue = 0;
    static inline std::vector<Canvas*> _all;
};

// A root canvas object with a rect transform, the 480 x 800 expand scaler and a raycaster.
Canvas* CreateCanvas(const std::string& name, std::string_view sortingLayer = "Default", int sortingOrder = 0);

}  // namespace engine
