#pragma once
// Keeps a rectangle inside the device's safe area (notches, rounded corners, system
// bars): its anchors follow the safe area as fractions of the screen, per side.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace gv {

class SafeAreaFitter : public engine::Component {
public:
    bool applyTop = true;
    bool applyBottom = true;
    bool applyLeft = true;
    bool applyRight = true;

    struct Anchors {
        engine::Vec2 min, max;
    };
    // Anchors of the safe area on a screen of that size (sides not applied stay at the edge).
    static Anchors ComputeAnchors(engine::Rect safeArea, int screenWidth, int screenHeight, bool left, bool bottom,
                                  bool right, bool top);

    // Unforced, nothing happens while the safe area and the screen size stay the same.
    void Refresh(bool force);

    void OnEnable() override { Refresh(true); }
    void Update() override { Refresh(false); }

private:
    engine::Rect _lastSafeArea{};
    int _lastWidth = 0;
    int _lastHeight = 0;
};

}  // namespace gv
