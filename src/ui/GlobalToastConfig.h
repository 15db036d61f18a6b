/*
 * Gives callers and the overlay service one set of defaults, so a toast made without options and
 * one whose invalid options were replaced look alike. The options record travels with a request
 * through the queue to the visible toast, and a merge by key changes parts of it on the way. With
 * the default times a toast lives 0.16 + 2.2 + 0.24 = 2.6 seconds.
 */
#pragma once
// Constants of the global toast overlay, its queue and scene policies, and the options
// every toast carries.
#include <cstdint>
#include <string>

#include "engine/core/MathTypes.h"

namespace gv {

// Consulted when the visible stack is full and the toast is not Immediate.
enum class GlobalToastQueuePolicy { Enqueue = 0, ReplaceOldest = 1, DropNewest = 2 };
enum class GlobalToastScenePolicy { ClearNonPersistent = 0, ClearAll = 1, KeepAll = 2 };

struct GlobalToastConfig {
    static constexpr int OverlaySortingOrder = 2000;
    static constexpr int MaxVisibleToasts = 3;
    // On a full queue a newcomer replaces the oldest entry of the lowest priority, unless its own
    // priority is lower still.
    static constexpr int MaxQueuedToasts = 16;
    static constexpr int MaxPoolSize = 8;
    static constexpr float DefaultHoldSeconds = 2.2f;
    static constexpr float DefaultFadeInSeconds = 0.16f;
    static constexpr float DefaultFadeOutSeconds = 0.24f;
    static constexpr float DefaultThrottleSeconds = 0.25f;
    static constexpr float DefaultMaxWidthRatio = 0.8f;
    static constexpr int DefaultMaxLines = 4;
    static constexpr float DefaultFontSize = 20.f;
    static constexpr float DefaultLineSpacing = 4.f;
    static constexpr float PaddingHorizontal = 22.f;
    static constexpr float PaddingVertical = 12.f;
    static constexpr float StackSpacing = 10.f;
    static constexpr float RiseInOffsetY = 14.f;
    static constexpr float CornerRadiusRefPx = 12.f;
    static constexpr engine::Vec2 DefaultAnchor{0.5f, 0.22f};
    static constexpr engine::Vec2 DefaultOffset{0.f, 0.f};
    static constexpr engine::Color DefaultBackgroundColor{0.f, 0.f, 0.f, 0.85f};
    static constexpr engine::Color DefaultTextColor{1.f, 1.f, 1.f, 1.f};
    static constexpr GlobalToastScenePolicy DefaultScenePolicy = GlobalToastScenePolicy::ClearNonPersistent;
};

// A toast's options; records are copied by value, so each toast owns its own.
struct GlobalToastOptions {
    float HoldSeconds = GlobalToastConfig::DefaultHoldSeconds;
    float FadeInSeconds = GlobalToastConfig::DefaultFadeInSeconds;
    float FadeOutSeconds = GlobalToastConfig::DefaultFadeOutSeconds;
    engine::Vec2 Anchor = GlobalToastConfig::DefaultAnchor;  // normalised point of the usable area
    engine::Vec2 Offset = GlobalToastConfig::DefaultOffset;
    float MaxWidthRatio = GlobalToastConfig::DefaultMaxWidthRatio;
    int32_t MaxLines = GlobalToastConfig::DefaultMaxLines;
    float FontSize = GlobalToastConfig::DefaultFontSize;
    // Extra gap between lines; 4 at font size 20 gives a line factor of 1 + 4 / 24, about 1.17.
    float LineSpacing = GlobalToastConfig::DefaultLineSpacing;
    engine::Color BackgroundColor = GlobalToastConfig::DefaultBackgroundColor;
    engine::Color TextColor = GlobalToastConfig::DefaultTextColor;
    std::string MergeKey;  // empty: none
    int32_t Priority = 0;  // higher goes first
    GlobalToastQueuePolicy QueuePolicy = GlobalToastQueuePolicy::Enqueue;
    // Skips the repeat throttle, and on a full stack takes the oldest toast's place whatever
    // QueuePolicy says.
    bool Immediate = false;
    bool PersistAcrossScenes = false;
    bool HasNumericDelta = false;
    // Starting amount; later numeric requests with the same key are added to a total kept outside
    // the options.
    int32_t NumericDelta = 0;
    std::string NumericFormat;  // composite format with a "{0}" placeholder

    GlobalToastOptions Clone() const { return *this; }
};

}  // namespace gv
