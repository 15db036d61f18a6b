#pragma once
// Post-processing settings: a profile of effects, applied by a global volume to
// the cameras that have post-processing switched on.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

struct BloomSettings {
    bool active = false;
    float threshold = 1.f;
    float intensity = 0.f;
    float scatter = 0.7f;
    float clamp = 65472.f;
    bool highQualityFiltering = false;
    int maxIterations = 6;
};

enum class TonemappingMode { None, Neutral, ACES };
struct TonemappingSettings {
    bool active = false;
    TonemappingMode mode = TonemappingMode::None;
};

struct VignetteSettings {
    bool active = false;
    Color color = Color::Black();
    float intensity = 0.f;
    float smoothness = 0.2f;
    bool rounded = false;
};

class VolumeProfile {
public:
    std::string name;
    BloomSettings bloom;
    TonemappingSettings tonemapping;
    VignetteSettings vignette;
};

class Volume : public Component {
public:
    bool isGlobal = true;
    float priority = 0.f;
    float weight = 1.f;
    std::shared_ptr<VolumeProfile> sharedProfile;

    // The global volume of highest priority with a profile and weight above zero.
    static Volume* ActiveGlobal();

    ~Volume() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::vector<Volume*> _all;
};

}  // namespace engine
