#pragma once
// The one persistent overlay behind GlobalToast: a screen-space canvas kept across
// scene loads with the visible toasts (oldest first), a priority queue of waiting
// ones, a pool of toast nodes, the repeat throttle for unkeyed texts and the per-frame
// fade, hold and stack glide on unscaled time (at most 0.1 s a frame).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Multicast.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/GlobalToastConfig.h"

namespace gv {

class SafeAreaFitter;

class GlobalToastService final : public engine::Component {
public:
    static constexpr const char* OverlayObjectName = "GlobalToastOverlayCanvas";

    struct PendingToast {
        std::string Message;
        GlobalToastOptions Options;
        int32_t AccumulatedDelta = 0;
        int64_t Sequence = 0;
    };

    struct ActiveToast {
        engine::Ref<engine::GameObject> Root;
        engine::Ref<engine::RectTransform> Rect;
        engine::Ref<engine::CanvasGroup> Group;
        engine::Ref<engine::Image> Background;
        engine::Ref<engine::Text> Label;
        std::string Message;
        GlobalToastOptions Options;
        int32_t AccumulatedDelta = 0;
        float Elapsed = 0.f;
        float CurrentOffsetY = 0.f;
        float TargetOffsetY = 0.f;
        bool InUse = false;
    };

    // Layout of one toast node for a measured text.
    struct NodeSize {
        float width = 0.f, height = 0.f;
        bool wrapped = false;
    };
    // lineHeight is max(1.2 x font size, the unwrapped text height); wrappedSize the
    // text measured at the widest text width (used only when the line is too long).
    static NodeSize ComputeNodeSize(engine::Vec2 usableArea, const GlobalToastOptions& options, engine::Vec2 oneLineSize,
                                    engine::Vec2 wrappedSize);
    // The widest a toast's text may be in that area.
    static float TextMaxWidth(engine::Vec2 usableArea, const GlobalToastOptions& options);
    // Where a toast of height h sits at a stack offset: its anchored y, kept 8 units inside.
    static float ClampedOffsetY(float usableHeight, float toastHeight, float anchorY, float offsetY, float stackOffsetY);
    static int32_t SafeAdd(int32_t a, int32_t b);
    static void NormalizeOptions(GlobalToastOptions& options);

    static GlobalToastService* ActiveInstance() { return _instance.Get(); }
    static GlobalToastService* EnsureInstance();
    // Process start and tests: forgets the instance, the pill sprite and the font.
    static void ResetStaticState();
    static std::shared_ptr<engine::Sprite> GetOrCreateRoundedPillSprite();
    static float PillAlpha(int x, int y);

    GlobalToastScenePolicy ScenePolicy = GlobalToastConfig::DefaultScenePolicy;
    int MaxVisibleCount = GlobalToastConfig::MaxVisibleToasts;
    float ThrottleWindowSeconds = GlobalToastConfig::DefaultThrottleSeconds;

    void ShowInternal(const std::string& message, GlobalToastOptions options);
    void HideAllInternal();
    void ClearByKeyInternal(const std::string& mergeKey);

    // Inspection (tests, the demo).
    const std::vector<std::unique_ptr<ActiveToast>>& ActiveToasts() const { return _activeToasts; }
    const std::vector<PendingToast>& PendingToasts() const { return _pendingQueue; }
    int PoolCount() const { return static_cast<int>(_pool.size()); }
    engine::RectTransform* SafeAreaRect() const { return _safeAreaRect.Get(); }
    engine::Vec2 GetUsableAreaSize();
    void HandleActiveSceneChanged();

    GlobalToastService();
    ~GlobalToastService() override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void InitializeIfNeeded();
    void BuildOverlayHierarchy();
    void MergeIntoActiveToast(ActiveToast& toast, const std::string& message, const GlobalToastOptions& incoming);
    void MergeIntoPendingToast(PendingToast& pending, const std::string& message, const GlobalToastOptions& incoming);
    void RefreshMatchingActiveMessage(const std::string& message);
    void PruneThrottleHistory(float now);
    void EnqueuePendingToast(const std::string& message, const GlobalToastOptions& options);
    void PromoteQueuedToasts();
    void SpawnActiveToast(const std::string& message, const GlobalToastOptions& options, int32_t accumulatedDelta);
    void RecomputeStackTargets(bool snapImmediately);
    void ApplyToastPosition(ActiveToast& toast, float stackOffsetY);
    void LayoutToast(ActiveToast& toast);
    void RemoveActiveAt(size_t index);
    void ReturnToPool(std::unique_ptr<ActiveToast> toast);
    std::unique_ptr<ActiveToast> AcquireFromPool();
    std::unique_ptr<ActiveToast> CreateToastNode();
    void CheckScreenDimensionResize();
    void SetAlpha(ActiveToast& toast, float alpha);
    int Cap() const { return MaxVisibleCount < 1 ? 1 : MaxVisibleCount; }
    static float Now();
    static const std::string& ResolveProjectFont();

    std::vector<std::unique_ptr<ActiveToast>> _activeToasts;
    std::vector<PendingToast> _pendingQueue;
    std::vector<std::unique_ptr<ActiveToast>> _pool;
    std::unordered_map<std::string, float> _lastShownUnkeyedTime;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::RectTransform> _safeAreaRect;
    engine::Ref<SafeAreaFitter> _safeAreaFitter;
    float _lastCanvasWidth = -1.f;
    float _lastCanvasHeight = -1.f;
    int64_t _nextSequence = 0;
    bool _initialized = false;
    bool _discarded = false;
    engine::SubscriptionToken _sceneToken = 0;

    static inline engine::Ref<GlobalToastService> _instance;
};

}  // namespace gv
