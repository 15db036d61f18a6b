/*
 * Draws and hit-tests the object trees under the root canvases. Enabling a canvas registers an
 * overlay hook that calls DrawAll, which sorts the roots back to front, fits each to the screen
 * and walks its tree into the draw list. RaycastAll uses the same roots and layout step, but
 * collects hits and returns them top-most first. Both walks hand group, mask and sorting state
 * down by value, so one branch can't change its siblings. The roots come from _all, which OnEnable
 * fills and OnDisable and the destructor empty.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/platform/EngineLog.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The function-local static registers the overlay on the first call only, however many canvases
// are enabled later.
void EnsureOverlayHook() {
    static const int token = SceneRenderer::AddScreenOverlay(
        [](DrawList& list, int w, int h) { Canvas::DrawAll(list, w, h); });
    (void)token;
}

// Calls f(T&) for each component of that kind on go, in order.
template <typename T, typename F>
void ForEachOfKind(const GameObject* go, ComponentKind kind, F&& f) {
    if (!go->HasKind(kind)) return;
    for (int i = 0; i < go->ComponentCount(); ++i) {
        Component* c = go->GetComponentAt(i);
        // The kind mark replaces a dynamic_cast, so a component may carry a kind only if it really
        // derives from the matching T.
        if (c->IsKind(kind)) f(*static_cast<T*>(c));
    }
}

// Rounds outward so that partly covered pixels stay inside: an x span of 10.4 to 20.2 becomes 10
// to 21, width 11. The 1e6 limits keep a rect that reaches far past the screen on all sides within
// int range.
PixelRect ToPixels(const Rect& r) {
    const int x0 = static_cast<int>(std::floor(std::max(r.x, -1e6f)));
    const int y0 = static_cast<int>(std::floor(std::max(r.y, -1e6f)));
    const int x1 = static_cast<int>(std::ceil(std::min(r.XMax(), 1e6f)));
    const int y1 = static_cast<int>(std::ceil(std::min(r.YMax(), 1e6f)));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Rects that don't overlap give a zero size, not a negative one: spans 0..10 and 20..30 give x0 =
// 20, x1 = 10 and width 0. Enter relies on this to detect an empty clip.
PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// What a subtree inherits while drawing; clip has a meaning only once clipped is set.
struct WalkState {
    float alpha = 1.f;
    bool blocks = true;
    bool clipped = false;
    PixelRect clip;
};

// Applies the groups and masks of go to the state; false when nothing below can show.
bool Enter(const GameObject* go, WalkState& s) {
    ForEachOfKind<CanvasGroup>(go, ComponentKind::CanvasGroup, [&s](const CanvasGroup& g) {
        if (!g.Enabled()) return;
        // An ignoring group replaces the inherited values instead of combining with them. Under a
        // parent alpha of 0.5, a group of 0.4 gives 0.2, but 0.4 when it ignores its parents.
        if (g.ignoreParentGroups) {
            s.alpha = g.alpha;
            s.blocks = g.blocksRaycasts;
        } else {
            s.alpha *= g.alpha;
            s.blocks = s.blocks && g.blocksRaycasts;
        }
    });
    if (RectMask2D* m = go->FirstOfKind<RectMask2D>(ComponentKind::RectMask2D); m && m->Enabled()) {
        if (RectTransform* rt = RectTransform::Of(go)) {
            const PixelRect r = ToPixels(rt->WorldRect());
            // The first mask on the path sets the clip and deeper ones can only narrow it.
            s.clip = s.clipped ? Intersect(s.clip, r) : r;
            s.clipped = true;
            if (s.clip.width <= 0 || s.clip.height <= 0) return false;
        }
    }
    return true;
}

// A nested canvas that overrides sorting switches the sort key for its subtree.
template <typename F>
void ApplyNestedSorting(const GameObject* go, bool isRoot, F&& set) {
    // The root's layer and order are already set by Populate or Raycast, so overrideSorting has no
    // effect on the root itself.
    if (isRoot) return;
    if (Canvas* c = go->FirstOfKind<Canvas>(ComponentKind::Canvas); c && c->Enabled() && c->overrideSorting)
        set(c->sortingLayerValue(), c->sortingOrder);
}

// Draws an object before its children, so children land on top of it and later siblings on top of
// earlier ones. ctx and s are copies: changes reach this object's graphics and its descendants,
// then vanish. Testing ActiveSelf is enough, because the walk never goes below an inactive object.
void DrawTree(GameObject* go, UiDrawContext ctx, WalkState s, bool isRoot) {
    if (!go->ActiveSelf()) return;
    if (!Enter(go, s)) return;
    ApplyNestedSorting(go, isRoot, [&](int layer, int order) {
        ctx.state.sortingLayerValue = layer;
        ctx.state.sortingOrder = order;
    });
    ctx.alpha = s.alpha;
    // Without a mask a default PixelRect is passed on. A masked object that gets here has a clip
    // with some area, since Enter stopped the others.
    ctx.state.clip = s.clipped ? s.clip : PixelRect{};
    ForEachOfKind<Graphic>(go, ComponentKind::Graphic, [&ctx](Graphic& g) {
        if (g.Enabled() && g.rectTransform()) g.Populate(ctx);
    });
    for (int i = 0; i < go->ChildCount(); ++i) DrawTree(go->GetChild(i), ctx, s, false);
}

struct RaycastKey {
    int layer = 0, order = 0;
};

// Appends hits in draw order (later = on top).
void RaycastTree(GameObject* go, Vec2 p, bool blocks, RaycastKey key, bool isRoot, std::vector<UiRaycastHit>& out,
                 int& depth) {
    if (!go->ActiveSelf()) return;
    ApplyNestedSorting(go, isRoot, [&](int layer, int order) { key = {layer, order}; });
    ForEachOfKind<CanvasGroup>(go, ComponentKind::CanvasGroup, [&blocks](const CanvasGroup& g) {
        if (g.Enabled()) blocks = g.ignoreParentGroups ? g.blocksRaycasts : blocks && g.blocksRaycasts;
    });
    RectTransform* rt = RectTransform::Of(go);
    // A point outside the mask drops the whole subtree, including children whose own rects lie
    // under the point.
    if (RectMask2D* m = go->FirstOfKind<RectMask2D>(ComponentKind::RectMask2D);
        m && m->Enabled() && rt && !rt->ContainsWorldPoint(p))
        return;
    // When blocks is false only this object is passed over. The walk still goes on to the
    // children, since a group further down with ignoreParentGroups can turn blocking on again.
    if (blocks && rt && go->HasKind(ComponentKind::Graphic)) {
        for (int i = 0; i < go->ComponentCount(); ++i) {
            Component* c = go->GetComponentAt(i);
            auto* g = c->IsKind(ComponentKind::Graphic) ? static_cast<Graphic*>(c) : nullptr;
            if (g && g->Enabled() && g->raycastTarget && rt->ContainsWorldPoint(p)) {
                out.push_back({g, go, key.layer, key.order, depth++});
                // One hit per object is enough, even if it carries several graphics.
                break;
            }
        }
    }
    for (int i = 0; i < go->ChildCount(); ++i) RaycastTree(go->GetChild(i), p, blocks, key, false, out, depth);
}

}  // namespace

// Keeps _all free of dangling pointers; erasing is a no-op if OnDisable has already removed the
// canvas.
Canvas::~Canvas() { std::erase(_all, this); }

void Canvas::SetSortingLayerName(std::string_view name) {
    const int value = SortingLayers::ValueOf(name);
    // A negative value marks an unknown name. The canvas then goes to Default even if another
    // layer was set before.
    if (value < 0) {
        EngineLog::Warn("UI", "unknown sorting layer '" + std::string(name) + "'; the canvas stays on Default");
        _sortingLayerName = "Default";
        _sortingLayerValue = SortingLayers::ValueOf("Default");
        return;
    }
    _sortingLayerName = std::string(name);
    _sortingLayerValue = value;
}

RectTransform* Canvas::rectTransform() const { return RectTransform::Of(GetGameObject()); }

// A disabled scaler counts as none, so canvas units equal pixels.
float Canvas::ScaleFactorFor(int w, int h) const {
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    return scaler && scaler->Enabled() ? scaler->ScaleFactorFor(w, h) : 1.f;
}

float Canvas::scaleFactor() const { return ScaleFactorFor(Screen::Width(), Screen::Height()); }

// Values of zero or below are replaced by 1. The scaler's enabled state plays no part here, unlike
// in ScaleFactorFor.
float Canvas::referencePixelsPerUnit() const {
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    return scaler && scaler->referencePixelsPerUnit > 0.f ? scaler->referencePixelsPerUnit : 1.f;
}

// Only a canvas on a parentless object is fitted to the screen; one below a parent keeps its own
// rect and is just laid out again. Without a rect transform or a screen area nothing changes.
void Canvas::UpdateLayout(int w, int h) {
    RectTransform* rt = rectTransform();
    if (rt == nullptr || w <= 0 || h <= 0) return;
    const float s = ScaleFactorFor(w, h);
    // The root is driven: pivot centred on the screen's centre, scaled to pixels.
    if (rt->GetGameObject()->Parent() == nullptr) {
        // Only changed values are set: each setter lays the whole tree out again.
        if (rt->LocalScale() != Vec3{s, s, 1.f}) rt->SetLocalScale({s, s, 1.f});
        if (rt->LocalRotation() != 0.f) rt->SetLocalRotation(0.f);
        if (rt->pivot() != Vec2{0.5f, 0.5f}) rt->SetPivot({0.5f, 0.5f});
        // The size is in canvas units, so that the scale brings it back to the screen size. With
        // the scaler's defaults (480 x 800, Expand), a 960 x 1200 screen gives s = min(2, 1.5) =
        // 1.5 and a size of 640 x 800.
        const Vec2 centre{w * 0.5f, h * 0.5f}, size{w / s, h / s};
        if (rt->anchoredPosition() != centre) rt->SetAnchoredPosition(centre);
        if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
    }
    rt->ForceUpdateRectTransforms();
}

void Canvas::Populate(DrawList& list, int w, int h) {
    GameObject* go = GetGameObject();
    if (go == nullptr || rectTransform() == nullptr) return;
    // Must come before the walk, because masks read world rects that depend on the scale and size
    // set here.
    UpdateLayout(w, h);
    UiDrawContext ctx;
    ctx.list = &list;
    ctx.state.sortingLayerValue = _sortingLayerValue;
    ctx.state.sortingOrder = sortingOrder;
    ctx.canvasScale = ScaleFactorFor(w, h);
    ctx.referencePixelsPerUnit = referencePixelsPerUnit();
    DrawTree(go, ctx, WalkState{}, true);
}

// Tests against the current layout without refreshing it, so the caller runs UpdateLayout first,
// as RaycastAll does.
void Canvas::Raycast(Vec2 p, std::vector<UiRaycastHit>& out, int& depth) const {
    GameObject* go = GetGameObject();
    if (go == nullptr) return;
    RaycastTree(go, p, true, {_sortingLayerValue, sortingOrder}, true, out, depth);
}

bool Canvas::IsRootCanvas() const { return RootCanvasOf(GetGameObject()) == this; }

std::vector<Canvas*> Canvas::SortedCanvases() {
    std::vector<Canvas*> roots;
    SortedCanvases(roots);
    return roots;
}

void Canvas::SortedCanvases(std::vector<Canvas*>& roots) {
    roots.clear();
    for (Canvas* c : _all)
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) roots.push_back(c);
    // Insertion sort: stable like std::stable_sort, which may allocate.
    const auto before = [](const Canvas* a, const Canvas* b) {
        if (a->_sortingLayerValue != b->_sortingLayerValue) return a->_sortingLayerValue < b->_sortingLayerValue;
        return a->sortingOrder < b->sortingOrder;
    };
    // Each root moves left while it sorts strictly before its neighbour. Orders 1, 0, 1 become 0,
    // 1, 1, and the two equal ones keep their order in _all, which is the order they were enabled
    // in.
    for (size_t i = 1; i < roots.size(); ++i)
        for (size_t j = i; j > 0 && before(roots[j], roots[j - 1]); --j) std::swap(roots[j], roots[j - 1]);
}

// Each enabled canvas found on the way up overwrites the last, so the outermost wins. If the outer
// canvas is disabled, an inner one becomes the root.
Canvas* Canvas::RootCanvasOf(const GameObject* go) {
    Canvas* found = nullptr;
    for (; go; go = go->Parent())
        if (Canvas* c = go->FirstOfKind<Canvas>(ComponentKind::Canvas); c && c->Enabled()) found = c;
    return found;
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : SortedCanvases()) c->UpdateLayout(Screen::Width(), Screen::Height());
}

void Canvas::DrawAll(DrawList& list, int w, int h) {
    static std::vector<Canvas*> roots;  // kept: a frame allocates nothing
    SortedCanvases(roots);
    for (Canvas* c : roots) c->Populate(list, w, h);
}

std::vector<UiRaycastHit> Canvas::RaycastAll(Vec2 p) {
    std::vector<UiRaycastHit> out;
    RaycastAll(p, out);
    return out;
}

void Canvas::RaycastAll(Vec2 p, std::vector<UiRaycastHit>& out) {
    out.clear();
    static std::vector<Canvas*> roots;
    SortedCanvases(roots);
    int depth = 0;
    for (Canvas* c : roots) {
        const GraphicRaycaster* raycaster = c->GetComponent<GraphicRaycaster>();
        // Without an enabled raycaster the root and its whole subtree take no hits, nested
        // canvases included.
        if (raycaster == nullptr || !raycaster->Enabled()) continue;
        // Hit tests can run before the frame is drawn, so the layout is brought up to the current
        // screen size first.
        c->UpdateLayout(Screen::Width(), Screen::Height());
        c->Raycast(p, out, depth);
    }
    // Top-most first: the order things are drawn in, reversed.
    std::sort(out.begin(), out.end(), [](const UiRaycastHit& a, const UiRaycastHit& b) {
        if (a.sortingLayerValue != b.sortingLayerValue) return a.sortingLayerValue > b.sortingLayerValue;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        // One counter runs through all canvases, so no two hits share a depth. That makes the
        // order total, and std::sort needs no stability.
        return a.depth > b.depth;
    });
}

void Canvas::OnEnable() {
    EnsureOverlayHook();
    // The check keeps a canvas from being listed, and so drawn, twice.
    if (std::find(_all.begin(), _all.end(), this) == _all.end()) _all.push_back(this);
}

void Canvas::OnDisable() { std::erase(_all, this); }

// The rect transform and scaler have to exist before the closing UpdateLayout, which reads both.
// Thanks to that call the returned canvas already has its screen rect before the first draw.
Canvas* CreateCanvas(const std::string& name, std::string_view sortingLayer, int sortingOrder) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    go->AddComponent<CanvasScaler>();
    go->AddComponent<GraphicRaycaster>();
    Canvas* canvas = go->AddComponent<Canvas>();
    canvas->SetSortingLayerName(sortingLayer);
    canvas->sortingOrder = sortingOrder;
    canvas->UpdateLayout(Screen::Width(), Screen::Height());
    return canvas;
}

}  // namespace engine
