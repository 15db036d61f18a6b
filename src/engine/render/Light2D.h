#pragma once
// 2D lights. The global light sets the ambient level of the light buffer; point
// lights add to it; lit sorting layers are multiplied by the buffer.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

class Light2D : public Component {
public:
    enum class LightType { Global, Point };

    LightType lightType = LightType::Point;
    Color color = Color::White();
    float intensity = 1.f;
    float pointLightInnerRadius = 0.f;
    float pointLightOuterRadius = 1.f;
    float falloffIntensity = 0.5f;  // 0 soft, 1 sharp edge
    int blendStyleIndex = 0;
    float pointLightInnerAngle = 360.f;
    float pointLightOuterAngle = 360.f;

    static const std::vector<Light2D*>& AllLights() { return _all; }

    ~Light2D() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::vector<Light2D*> _all;
};

}  // namespace engine
