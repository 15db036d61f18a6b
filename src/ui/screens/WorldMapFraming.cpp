// Where the map opens: on the next land, slid when that would hide a land's marker under one of
// the screen's buttons, so that no badge is covered the moment the player arrives.
#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"
#include "ui/screens/WorldMapScreen.h"
#include "ui/widgets/TmvButton.h"

namespace gv {

namespace {

bool Overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

engine::Vec2 WorldMapScreen::FrameClearOfButtons(engine::Vec2 target, const std::vector<engine::Vec2>& markers,
                                                 float markerSize, const std::vector<engine::Rect>& buttons,
                                                 engine::Vec2 viewport, float scale, engine::Vec2 mapSize) {
    const engine::Vec2 view = viewport / scale;
    const engine::Vec2 highest{std::max(0.f, mapSize.x - view.x), std::max(0.f, mapSize.y - view.y)};
    const auto clamp = [&](engine::Vec2 low) {
        return engine::Vec2{std::clamp(low.x, 0.f, highest.x), std::clamp(low.y, 0.f, highest.y)};
    };
    const engine::Vec2 centred = clamp(target - view * 0.5f);
    const auto clear = [&](engine::Vec2 low) {
        const float half = markerSize * scale * 0.5f;
        for (const engine::Vec2& m : markers) {
            const engine::Vec2 at = (m - low) * scale;
            const engine::Rect footprint{at.x - half, at.y - half, 2.f * half, 2.f * half};
            for (const engine::Rect& button : buttons)
                if (Overlaps(footprint, button)) return false;
        }
        return true;
    };
    if (clear(centred) || markerSize <= 0.f) return centred;

    // Slides of up to a quarter of the view each way, nearest first.
    const int reachX = static_cast<int>(std::ceil(0.25f * view.x / markerSize));
    const int reachY = static_cast<int>(std::ceil(0.25f * view.y / markerSize));
    engine::Vec2 best = centred;
    float bestDistance = -1.f;
    for (int j = -reachY; j <= reachY; ++j)
        for (int i = -reachX; i <= reachX; ++i) {
            const engine::Vec2 low = clamp(centred + engine::Vec2{float(i), float(j)} * markerSize);
            const engine::Vec2 seen = target - low;
            if (seen.x < markerSize || seen.y < markerSize || seen.x > view.x - markerSize || seen.y > view.y - markerSize)
                continue;
            const float distance = (low - centred).SqrLength();
            if ((bestDistance < 0.f || distance < bestDistance) && clear(low)) {
                best = low;
                bestDistance = distance;
            }
        }
    return best;
}

std::vector<engine::Vec2> WorldMapScreen::MarkerCentres() const {
    std::vector<engine::Vec2> centres;
    for (const auto& badge : _badgeRenderers)
        if (badge) centres.emplace_back(badge->GetTransform()->Position().x, badge->GetTransform()->Position().y);
    for (const AvailableNodeVisual& node : _availableNodes)
        if (node.NodeRoot)
            centres.emplace_back(node.NodeRoot->GetTransform()->Position().x, node.NodeRoot->GetTransform()->Position().y);
    return centres;
}

std::vector<engine::Rect> WorldMapScreen::ButtonRectsInViewport() const {
    std::vector<engine::Rect> rects;
    if (engine::Screen::Height() <= 0) return rects;
    const float toViewport = ComputeViewportSize(engine::Screen::Width(), engine::Screen::Height()).y /
                             static_cast<float>(engine::Screen::Height());
    for (TmvButton* button : {btnSkills.Get(), btnMenuHome.Get(), btnChangeMode.Get()}) {
        if (button == nullptr || !button->GetGameObject()->ActiveInHierarchy()) continue;
        const engine::Rect r = engine::RectTransform::Of(button->GetGameObject())->WorldRect();
        rects.push_back({r.x * toViewport, r.y * toViewport, r.width * toViewport, r.height * toViewport});
    }
    return rects;
}

}  // namespace gv
