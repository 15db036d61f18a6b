/*
 * Runs the toast overlay: a request merges into a toast with the same key, is swallowed as a quick
 * repeat, becomes visible, waits in a queue or is dropped. Visible toasts are kept oldest first,
 * so index 0 is the one to evict and the stack is laid out from the back. Update ages, fades and
 * slides them and fills freed places from the queue, while finished nodes go to a pool for reuse.
 * Stack offsets use the heights stored in the nodes, so a toast must be laid out before the
 * targets are computed.
 */
#include "ui/GlobalToastService.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Numeric.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "ui/GlobalToast.h"
#include "ui/HybridDualSpaceScaler.h"
#include "ui/SafeAreaFitter.h"

namespace gv {
namespace {

using Config = GlobalToastConfig;

constexpr int PillSize = 96;
constexpr float EdgeMargin = 8.f;
// Longest step one frame may age a toast. After a two-second stall a toast is 0.1 seconds older,
// so it does not vanish unseen.
constexpr float MaxFrameSeconds = 0.1f;
constexpr size_t ThrottlePruneThreshold = 32;

// Art shared by the toasts and kept outside the component, so a rebuilt overlay reuses it until
// ResetStaticState drops it.
struct SharedArt {
    std::shared_ptr<engine::Sprite> pill;
    std::string font;
    bool fontResolved = false;
};

SharedArt& Shared() {
    static SharedArt art;
    return art;
}

// The tolerance scales with the larger value, about 0.0005 at 480. The tiny absolute floor lets
// two zeros compare equal under the strict less-than.
bool ApproximatelyEqual(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) < std::max(1e-6f * scale, 8.f * std::numeric_limits<float>::min());
}

void SetObjectActive(engine::GameObject* go, bool active) {
    if (go != nullptr && go->ActiveSelf() != active) go->SetActive(active);
}

// Rounds to a whole pixel size within 1 to 512, so 20.4 becomes 20 and 0.3 becomes 1.
int FontPixels(float size) { return static_cast<int>(std::clamp(RoundHalfEven(size), 1.f, 512.f)); }

}  // namespace

// ---- pure rules -----------------------------------------------------------

float GlobalToastService::TextMaxWidth(engine::Vec2 usable, const GlobalToastOptions& o) {
    // The width share is held between 0.25 and 0.95, and the pill may be at least 120 wide. At a
    // usable width of 480 and a ratio of 0.8 the limit is 384, which leaves 384 - 44 = 340 for
    // text.
    const float maxWidth = std::max(usable.x * std::clamp(o.MaxWidthRatio, 0.25f, 0.95f), 120.f);
    return std::max(maxWidth - 2.f * Config::PaddingHorizontal, 60.f);
}

// p is the text's size on one line and q its size when wrapped, which is read if p is wider than
// the text limit. In a 480 x 800 area with default options, text 100 wide and 24 high gives a 144
// x 48 pill.
GlobalToastService::NodeSize GlobalToastService::ComputeNodeSize(engine::Vec2 usable, const GlobalToastOptions& o,
                                                                 engine::Vec2 p, engine::Vec2 q) {
    // Must stay the same formula as in TextMaxWidth, since LayoutToast decides on wrapping with
    // that limit and this method repeats the decision.
    const float maxWidth = std::max(usable.x * std::clamp(o.MaxWidthRatio, 0.25f, 0.95f), 120.f);
    const float textMax = TextMaxWidth(usable, o);
    const float lineH = std::max(1.2f * o.FontSize, p.y);
    const float maxHeight = std::max(usable.y * 0.45f, 48.f);
    NodeSize out;
    float w = 0.f, h = 0.f;
    if (p.x <= textMax) {
        w = std::ceil(p.x);
        h = std::ceil(lineH);
    } else {
        out.wrapped = true;
        const float lines = static_cast<float>(std::max(o.MaxLines, 1));
        // Four lines of 24 with gaps of 4 allow 4 * 24 + 3 * 4 = 108. The share of the usable
        // height may lower this, but not below one line.
        const float cap = std::min(lineH * lines + std::max(o.LineSpacing, 0.f) * (lines - 1.f),
                                   std::max(lineH, maxHeight - 2.f * Config::PaddingVertical));
        w = std::min(textMax, std::ceil(q.x));
        h = std::min(std::ceil(q.y), cap);
    }
    // A value below the minimum takes the minimum, even past the maximum.
    out.width = std::max(std::min(w + 2.f * Config::PaddingHorizontal, maxWidth), 40.f);
    out.height = std::max(std::min(h + 2.f * Config::PaddingVertical, maxHeight), 32.f);
    return out;
}

// Offsets run from the anchor to the pill's centre. For a usable height of 800, a pill of 48 and
// an anchor at 0.22, the lower limit is 24 - 176 + 8 = -144 and the upper one 624 - 24 - 8 = 592.
float GlobalToastService::ClampedOffsetY(float usableHeight, float h, float anchorY, float offsetY, float stackOffsetY) {
    const float lower = h / 2.f - usableHeight * anchorY + EdgeMargin;
    const float upper = usableHeight * (1.f - anchorY) - h / 2.f - EdgeMargin;
    const float y = offsetY + stackOffsetY;
    // A pill too tall for the area makes the limits cross. std::clamp is undefined for crossed
    // limits, so the offset is then used as it is.
    return lower <= upper ? std::clamp(y, lower, upper) : y;
}

// Adds in 64 bits and stops at the int32 limits, so a growing total stays at 2147483647 instead of
// overflowing, which is undefined for signed numbers.
int32_t GlobalToastService::SafeAdd(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + static_cast<int64_t>(b);
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void GlobalToastService::NormalizeOptions(GlobalToastOptions& o) {
    // The tests are negated comparisons so that NaN, for which both > and >= are false, is
    // replaced too. A zero hold takes the default, while a zero fade is valid and means none.
    if (!(o.HoldSeconds > 0.f)) o.HoldSeconds = Config::DefaultHoldSeconds;
    if (!(o.FadeInSeconds >= 0.f)) o.FadeInSeconds = 0.f;
    if (!(o.FadeOutSeconds >= 0.f)) o.FadeOutSeconds = 0.f;
    if (!(o.MaxWidthRatio > 0.f)) o.MaxWidthRatio = Config::DefaultMaxWidthRatio;
    if (o.MaxLines <= 0) o.MaxLines = Config::DefaultMaxLines;
    if (!(o.FontSize > 0.f)) o.FontSize = Config::DefaultFontSize;
}

// Measures how far the pixel's centre lies outside the inner 48 x 48 square and compares that with
// a radius of 24; the 0.5 gives a soft edge one pixel wide. Pixel (0, 0) is about 33.2 away and
// clear, while (0, 48) is 23.5 away and solid.
float GlobalToastService::PillAlpha(int x, int y) {
    const float half = static_cast<float>(PillSize) / 2.f;
    const float dx = std::max(std::fabs(static_cast<float>(x) + 0.5f - half) - 24.f, 0.f);
    const float dy = std::max(std::fabs(static_cast<float>(y) + 0.5f - half) - 24.f, 0.f);
    return std::clamp(0.5f - (std::sqrt(dx * dx + dy * dy) - 24.f), 0.f, 1.f);
}

std::shared_ptr<engine::Sprite> GlobalToastService::GetOrCreateRoundedPillSprite() {
    auto& pill = Shared().pill;
    if (pill) return pill;
    // The colour bytes stay white and the loop writes just the alpha, so the background colour can
    // tint the pill.
    std::vector<uint8_t> rgba(static_cast<size_t>(PillSize * PillSize) * 4u, 255);
    for (int y = 0; y < PillSize; ++y)
        for (int x = 0; x < PillSize; ++x)
            rgba[static_cast<size_t>(y * PillSize + x) * 4u + 3u] =
                static_cast<uint8_t>(std::clamp(RoundHalfEven(PillAlpha(x, y) * 255.f), 0.f, 255.f));
    auto texture = engine::Texture::FromPixels(PillSize, PillSize, rgba, "GlobalToast_RoundedPill_Runtime");
    texture->filterMode = engine::FilterMode::Bilinear;
    texture->wrapMode = engine::TextureWrapMode::Clamp;
    // The 24-pixel borders match the corner radius, so slicing stretches the flat middle and not
    // the round corners.
    pill = engine::Sprite::Create(texture, {0.f, 0.f, static_cast<float>(PillSize), static_cast<float>(PillSize)},
                                  {0.5f, 0.5f}, 2.f, {24.f, 24.f, 24.f, 24.f});
    pill->name = "GlobalToast_RoundedPillSprite";
    return pill;
}

// The project's own faces when installed, else the default family (named by "").
const std::string& GlobalToastService::ResolveProjectFont() {
    SharedArt& art = Shared();
    if (!art.fontResolved) {
        art.font.clear();
        for (const char* name : {"TMV_Font_Regular", "TMV_Font_Bold"}) {
            if (engine::Font::Find(name)) {
                art.font = name;
                break;
            }
        }
        // If neither a project face nor a default font is found, the search stays open and runs
        // again at the next call, so a font loaded later is picked up.
        art.fontResolved = !art.font.empty() || engine::Font::Default() != nullptr;
    }
    return art.font;
}

// ---- instance ---------------------------------------------------------------

GlobalToastService::GlobalToastService() {
    _activeToasts.reserve(5);
    _pendingQueue.reserve(Config::MaxQueuedToasts);
    _pool.reserve(Config::MaxPoolSize);
}

GlobalToastService::~GlobalToastService() = default;

// Forgets the instance without destroying it and drops the shared art, so the next use finds or
// builds both anew.
void GlobalToastService::ResetStaticState() {
    _instance = nullptr;
    Shared() = SharedArt{};
}

GlobalToastService* GlobalToastService::EnsureInstance() {
    if (engine::Application::Current() == nullptr) return nullptr;
    if (_instance == nullptr) {
        // An existing overlay is taken over first, as a second one would show a stack of its own.
        if (auto* existing = engine::FindObjectOfType<GlobalToastService>(true)) {
            _instance = existing;
        } else {
            engine::GameObject* go = engine::GameObject::Create(OverlayObjectName);
            // Keeps the overlay alive through scene loads; which toasts survive is up to the scene
            // policy.
            engine::DontDestroyOnLoad(go);
            go->AddComponent<engine::RectTransform>();
            _instance = go->AddComponent<GlobalToastService>();
        }
    }
    GlobalToastService* service = _instance.Get();
    // Whether or not Awake has run, the overlay is built before the caller gets it. On a built
    // overlay this returns at once.
    if (service != nullptr) service->InitializeIfNeeded();
    return service;
}

void GlobalToastService::Awake() {
    // A second overlay gives way to the live one. The flag keeps it from building or updating
    // itself until its object is gone.
    if (GlobalToastService* live = _instance.Get(); live != nullptr && live != this) {
        _discarded = true;
        engine::Destroy(GetGameObject());
        return;
    }
    _instance = this;
    if (GetGameObject()->Parent() == nullptr) engine::DontDestroyOnLoad(GetGameObject());
    InitializeIfNeeded();
}

void GlobalToastService::OnDestroy() {
    // The subscribed callback holds a bare this, so it must be removed before the component goes.
    // A token of 0 means no subscription.
    if (_sceneToken != 0) engine::SceneManager::UnsubscribeActiveSceneChanged(_sceneToken);
    _sceneToken = 0;
    // A dying duplicate leaves the pointer alone, so the live overlay stays registered.
    if (_instance == this) _instance = nullptr;
}

void GlobalToastService::InitializeIfNeeded() {
    if (_initialized || _discarded) return;
    // Set before building, so a call that comes back here during the build does nothing.
    _initialized = true;
    BuildOverlayHierarchy();
    if (_sceneToken != 0) engine::SceneManager::UnsubscribeActiveSceneChanged(_sceneToken);
    _sceneToken = engine::SceneManager::SubscribeActiveSceneChanged(
        [this](const engine::Scene&, const engine::Scene&) { HandleActiveSceneChanged(); });
}

void GlobalToastService::BuildOverlayHierarchy() {
    engine::GameObject* go = GetGameObject();
    if (engine::RectTransform::Of(go) == nullptr) go->AddComponent<engine::RectTransform>();
    // Toasts never take input: the overlay canvas gets no pointer hit tester.
    if (auto* raycaster = go->GetComponent<engine::GraphicRaycaster>()) {
        raycaster->SetEnabled(false);
        engine::Destroy(raycaster);
    }
    engine::Canvas* canvas = go->GetComponent<engine::Canvas>();
    // Components and the container are looked up before they are created, so the method also works
    // on an object that was set up beforehand.
    if (canvas == nullptr) {
        if (go->GetComponent<engine::CanvasScaler>() == nullptr) go->AddComponent<engine::CanvasScaler>();
        canvas = go->AddComponent<engine::Canvas>();
    }
    canvas->overrideSorting = true;
    canvas->SetSortingLayerName("Dialog");
    canvas->sortingOrder = Config::OverlaySortingOrder;
    _canvas = canvas;
    auto* scaler = go->GetComponent<HybridDualSpaceScaler>();
    if (scaler == nullptr) scaler = go->AddComponent<HybridDualSpaceScaler>();
    if (scaler->canvasScaler == nullptr) scaler->canvasScaler = go->GetComponent<engine::CanvasScaler>();
    scaler->ApplyScalerSettings();
    auto* group = go->GetComponent<engine::CanvasGroup>();
    if (group == nullptr) group = go->AddComponent<engine::CanvasGroup>();
    group->alpha = 1.f;
    group->interactable = false;
    group->blocksRaycasts = false;
    // Keeps a group higher up from fading or blocking the toasts.
    group->ignoreParentGroups = true;
    engine::GameObject* existing = go->FindChild("SafeAreaContainer");
    engine::RectTransform* container = existing ? engine::RectTransform::Of(existing) : engine::CreateUiObject("SafeAreaContainer", go);
    container->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    container->SetOffsetMin({0.f, 0.f});
    container->SetOffsetMax({0.f, 0.f});
    container->SetPivot({0.5f, 0.5f});
    _safeAreaRect = container;
    auto* fitter = container->GetGameObject()->GetComponent<SafeAreaFitter>();
    if (fitter == nullptr) fitter = container->GetGameObject()->AddComponent<SafeAreaFitter>();
    _safeAreaFitter = fitter;
    fitter->Refresh(true);
    // Lays out once now, so that the container has a size when the first toast is measured, which
    // can be in the same call.
    canvas->UpdateLayout(engine::Screen::Width(), engine::Screen::Height());
}

// Unscaled time keeps the throttle running while game time is paused or slowed.
float GlobalToastService::Now() { return engine::Time::UnscaledTime(); }

engine::Vec2 GlobalToastService::GetUsableAreaSize() {
    // The fitter and canvas are brought up to date before the container is read, so a toast shown
    // right after a resize is measured against the new size. A size of 1 or less on either axis
    // counts as not laid out yet and gives 480 x 800.
    if (SafeAreaFitter* fitter = _safeAreaFitter.Get()) fitter->Refresh(false);
    if (engine::Canvas* canvas = _canvas.Get()) canvas->UpdateLayout(engine::Screen::Width(), engine::Screen::Height());
    if (const engine::RectTransform* container = _safeAreaRect.Get()) {
        const engine::Vec2 size = container->Size();
        if (size.x > 1.f && size.y > 1.f) return size;
    }
    return {480.f, 800.f};
}

// ---- requests ---------------------------------------------------------------

void GlobalToastService::ShowInternal(const std::string& message, GlobalToastOptions options) {
    InitializeIfNeeded();
    if (GlobalToast::IsBlank(message)) return;
    NormalizeOptions(options);
    const float now = Now();
    options.MergeKey = GlobalToast::Trim(options.MergeKey);
    if (!options.MergeKey.empty()) {
        for (auto& toast : _activeToasts) {
            if (toast->Options.MergeKey == options.MergeKey) {
                MergeIntoActiveToast(*toast, message, options);
                return;
            }
        }
        for (PendingToast& pending : _pendingQueue) {
            if (pending.Options.MergeKey == options.MergeKey) {
                MergeIntoPendingToast(pending, message, options);
                return;
            }
        }
    } else if (ThrottleWindowSeconds > 0.f && !options.Immediate) {
        auto seen = _lastShownUnkeyedTime.find(message);
        if (seen != _lastShownUnkeyedTime.end() && now - seen->second < ThrottleWindowSeconds) {
            RefreshMatchingActiveMessage(message);
            // Each repeat restarts the window. With a window of 0.25, a message sent every 0.1
            // seconds stays swallowed until there is a pause of at least 0.25.
            seen->second = now;
            return;
        }
        _lastShownUnkeyedTime[message] = now;
        PruneThrottleHistory(now);
    }
    if (static_cast<int>(_activeToasts.size()) >= Cap()) {
        if (options.Immediate) {
            // RemoveActiveAt does not promote from the queue, so the freed place is still there
            // for the new toast.
            RemoveActiveAt(0);
        } else if (options.QueuePolicy == GlobalToastQueuePolicy::DropNewest) {
            return;
        } else if (options.QueuePolicy == GlobalToastQueuePolicy::ReplaceOldest) {
            RemoveActiveAt(0);
        } else {
            EnqueuePendingToast(message, options);
            return;
        }
    }
    const int32_t delta = options.HasNumericDelta ? options.NumericDelta : 0;
    SpawnActiveToast(message, options, delta);
}

// Updates a visible toast in place. A total of 5 that receives 3 becomes 8 and is formatted again,
// using the incoming format, else the stored one, else a plain plus. Colours, anchor, font and
// priority stay those of the first request.
void GlobalToastService::MergeIntoActiveToast(ActiveToast& toast, const std::string& message,
                                              const GlobalToastOptions& incoming) {
    if (incoming.HasNumericDelta) {
        toast.AccumulatedDelta = SafeAdd(toast.AccumulatedDelta, incoming.NumericDelta);
        const std::string format = !incoming.NumericFormat.empty()        ? incoming.NumericFormat
                                   : !toast.Options.NumericFormat.empty() ? toast.Options.NumericFormat
                                                                          : std::string("+{0}");
        toast.Options.NumericFormat = format;
        toast.Options.HasNumericDelta = true;
        toast.Message = GlobalToast::FormatDelta(format, toast.AccumulatedDelta);
    } else {
        toast.Message = message;
    }
    toast.Options.HoldSeconds = incoming.HoldSeconds;
    toast.Options.FadeOutSeconds = incoming.FadeOutSeconds;
    toast.Options.PersistAcrossScenes = toast.Options.PersistAcrossScenes || incoming.PersistAcrossScenes;
    // Skips the fade-in and starts the full hold again, even if the toast was already fading out.
    toast.Elapsed = toast.Options.FadeInSeconds;
    SetAlpha(toast, 1.f);
    // New text can change the pill's height, so the layout comes before the targets. The other
    // toasts then glide to their places.
    LayoutToast(toast);
    RecomputeStackTargets(false);
}

// Applies the merge to a toast still waiting, which has no node to lay out. The higher priority
// wins, so a merge can move the toast forward in the queue but not back.
void GlobalToastService::MergeIntoPendingToast(PendingToast& pending, const std::string& message,
                                               const GlobalToastOptions& incoming) {
    if (incoming.HasNumericDelta) {
        pending.AccumulatedDelta = SafeAdd(pending.AccumulatedDelta, incoming.NumericDelta);
        const std::string format = !incoming.NumericFormat.empty()          ? incoming.NumericFormat
                                   : !pending.Options.NumericFormat.empty() ? pending.Options.NumericFormat
                                                                            : std::string("+{0}");
        pending.Options.NumericFormat = format;
        pending.Options.HasNumericDelta = true;
        pending.Message = GlobalToast::FormatDelta(format, pending.AccumulatedDelta);
    } else {
        pending.Message = message;
    }
    pending.Options.HoldSeconds = incoming.HoldSeconds;
    pending.Options.Priority = std::max(pending.Options.Priority, incoming.Priority);
    pending.Options.PersistAcrossScenes = pending.Options.PersistAcrossScenes || incoming.PersistAcrossScenes;
}

// Searches from the newest toast and restarts the hold of the first unkeyed one with this text.
// Nothing happens if the message is still queued or already gone.
void GlobalToastService::RefreshMatchingActiveMessage(const std::string& message) {
    for (auto it = _activeToasts.rbegin(); it != _activeToasts.rend(); ++it) {
        ActiveToast& toast = **it;
        if (toast.Options.MergeKey.empty() && toast.Message == message) {
            toast.Elapsed = toast.Options.FadeInSeconds;
            SetAlpha(toast, 1.f);
            return;
        }
    }
}

// Works once more than 32 messages are remembered. With a window of 0.25, entries older than max(4
// * 0.25, 1) = 1 second go; by then they no longer throttle anything.
void GlobalToastService::PruneThrottleHistory(float now) {
    if (_lastShownUnkeyedTime.size() <= ThrottlePruneThreshold) return;
    const float maxAge = std::max(4.f * ThrottleWindowSeconds, 1.f);
    std::erase_if(_lastShownUnkeyedTime, [&](const auto& entry) { return now - entry.second > maxAge; });
}

void GlobalToastService::EnqueuePendingToast(const std::string& message, const GlobalToastOptions& options) {
    if (static_cast<int>(_pendingQueue.size()) >= Config::MaxQueuedToasts) {
        size_t lowest = 0;
        // The strict comparison keeps the first of equals, and entries are appended in order, so
        // this finds the oldest entry of the lowest priority.
        for (size_t i = 1; i < _pendingQueue.size(); ++i)
            if (_pendingQueue[i].Options.Priority < _pendingQueue[lowest].Options.Priority) lowest = i;
        // An equal priority is enough to push that entry out; with a lower one the newcomer is
        // dropped instead.
        if (options.Priority < _pendingQueue[lowest].Options.Priority) return;
        _pendingQueue.erase(_pendingQueue.begin() + static_cast<std::ptrdiff_t>(lowest));
    }
    _pendingQueue.push_back({message, options, options.HasNumericDelta ? options.NumericDelta : 0, ++_nextSequence});
}

// Fills free places by highest priority, then lowest sequence number. Of priorities 0, 5 and 5
// numbered 1, 2 and 3, number 2 goes first. Each pass takes one entry out, so the loop ends even
// if no toast can be spawned.
void GlobalToastService::PromoteQueuedToasts() {
    while (static_cast<int>(_activeToasts.size()) < Cap() && !_pendingQueue.empty()) {
        size_t best = 0;
        for (size_t i = 1; i < _pendingQueue.size(); ++i) {
            const PendingToast& p = _pendingQueue[i];
            const PendingToast& b = _pendingQueue[best];
            if (p.Options.Priority > b.Options.Priority ||
                (p.Options.Priority == b.Options.Priority && p.Sequence < b.Sequence))
                best = i;
        }
        // Moved into a local, because the erase shifts the queue and SpawnActiveToast takes
        // references.
        PendingToast next = std::move(_pendingQueue[best]);
        _pendingQueue.erase(_pendingQueue.begin() + static_cast<std::ptrdiff_t>(best));
        SpawnActiveToast(next.Message, next.Options, next.AccumulatedDelta);
    }
}

// Does not check the cap itself: callers make sure of a free place first.
void GlobalToastService::SpawnActiveToast(const std::string& message, const GlobalToastOptions& options,
                                          int32_t accumulatedDelta) {
    std::unique_ptr<ActiveToast> toast = AcquireFromPool();
    if (!toast) return;
    toast->Message = message;
    toast->Options = options;
    toast->AccumulatedDelta = accumulatedDelta;
    // ReturnToPool leaves the old age in the record, so the clock must restart here.
    toast->Elapsed = 0.f;
    toast->InUse = true;
    engine::GameObject* root = toast->Root.Get();
    SetObjectActive(root, true);
    // Drawn after its siblings, so the newest toast lies on top where pills overlap.
    root->SetAsLastSibling();
    SetAlpha(*toast, options.FadeInSeconds > 0.f ? 0.f : 1.f);
    LayoutToast(*toast);
    // The reference stays valid after the move below, because the unique_ptr hands over the same
    // heap object.
    ActiveToast& placed = *toast;
    _activeToasts.push_back(std::move(toast));
    RecomputeStackTargets(false);
    // The new toast starts at its own place instead of gliding there. With a fade-in it begins 14
    // lower, which matches what Update computes at alpha 0.
    placed.CurrentOffsetY = placed.TargetOffsetY;
    ApplyToastPosition(placed, placed.Options.FadeInSeconds > 0.f ? placed.CurrentOffsetY - Config::RiseInOffsetY
                                                                  : placed.CurrentOffsetY);
}

// Stacks upward from the newest toast at offset 0 to the oldest. Three pills of 48 get 0, 24 + 10
// + 24 = 58 and 116. Without snapping it sets just the targets, and Update moves the pills.
void GlobalToastService::RecomputeStackTargets(bool snapImmediately) {
    float cursor = 0.f;
    bool newest = true;
    for (auto it = _activeToasts.rbegin(); it != _activeToasts.rend(); ++it) {
        ActiveToast& toast = **it;
        const engine::RectTransform* rt = toast.Rect.Get();
        const float h = rt ? rt->sizeDelta().y : 0.f;
        if (newest) {
            toast.TargetOffsetY = 0.f;
            cursor = h / 2.f;
            newest = false;
        } else {
            toast.TargetOffsetY = cursor + h / 2.f;
            cursor += h;
        }
        cursor += Config::StackSpacing;
        if (snapImmediately) {
            toast.CurrentOffsetY = toast.TargetOffsetY;
            ApplyToastPosition(toast, toast.CurrentOffsetY);
        }
    }
}

// Clamps the position on screen but leaves CurrentOffsetY as it is, so the clamp does not disturb
// the glide.
void GlobalToastService::ApplyToastPosition(ActiveToast& toast, float stackOffsetY) {
    engine::RectTransform* rt = toast.Rect.Get();
    if (rt == nullptr) return;
    const float usableHeight = GetUsableAreaSize().y;
    const float y = ClampedOffsetY(usableHeight, rt->sizeDelta().y, toast.Options.Anchor.y, toast.Options.Offset.y, stackOffsetY);
    rt->SetAnchoredPosition({toast.Options.Offset.x, y});
}

// Fills the label, measures it and sizes the pill to fit. It runs again on the same toast after a
// merge or a resize, so it sets everything afresh.
void GlobalToastService::LayoutToast(ActiveToast& toast) {
    engine::Text* label = toast.Label.Get();
    engine::Image* background = toast.Background.Get();
    engine::RectTransform* rt = toast.Rect.Get();
    if (label == nullptr || background == nullptr || rt == nullptr) return;
    const GlobalToastOptions& o = toast.Options;
    const engine::Vec2 usable = GetUsableAreaSize();
    background->color = o.BackgroundColor;
    background->raycastTarget = false;
    label->fontName = ResolveProjectFont();
    label->color = o.TextColor;
    label->fontSize = FontPixels(o.FontSize);
    // The extra gap between lines, as a share of a line (1.2 x the font size).
    label->lineSpacing = std::max(1.f + o.LineSpacing / (1.2f * o.FontSize), 0.5f);
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    label->text = toast.Message;
    // Wrapping left on by an earlier layout must be off here, or the one-line width could come out
    // too small.
    label->wrap = false;
    label->overflow = engine::TextOverflow::Overflow;
    label->resizeTextForBestFit = false;
    const engine::Vec2 oneLine = label->PreferredSize(0.f);
    engine::Vec2 wrapped{};
    const float textMax = TextMaxWidth(usable, o);
    // Text too wide for one line is measured again at the limit; what then exceeds the pill's
    // height ends in an ellipsis.
    if (oneLine.x > textMax) {
        label->wrap = true;
        label->overflow = engine::TextOverflow::Ellipsis;
        wrapped = label->PreferredSize(textMax);
    }
    const NodeSize size = ComputeNodeSize(usable, o, oneLine, wrapped);
    // With both anchors at one point the size delta is the pill's actual size, which
    // RecomputeStackTargets and ApplyToastPosition read back.
    rt->SetAnchors(o.Anchor, o.Anchor);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({size.width, size.height});
    rt->SetLocalScale({1.f, 1.f, 1.f});
    if (engine::RectTransform* labelRect = label->rectTransform())
        labelRect->Stretch(Config::PaddingHorizontal, Config::PaddingVertical, Config::PaddingHorizontal, Config::PaddingVertical);
}

// ---- removal and the pool ---------------------------------------------------

void GlobalToastService::RemoveActiveAt(size_t index) {
    // An index past the end does nothing. Restacking and promoting are left to the caller, which
    // can remove several toasts and do both once.
    if (index >= _activeToasts.size()) return;
    std::unique_ptr<ActiveToast> toast = std::move(_activeToasts[index]);
    _activeToasts.erase(_activeToasts.begin() + static_cast<std::ptrdiff_t>(index));
    ReturnToPool(std::move(toast));
}

// Takes ownership; a record whose node is gone is simply freed.
void GlobalToastService::ReturnToPool(std::unique_ptr<ActiveToast> toast) {
    if (!toast || toast->Root == nullptr) return;
    toast->InUse = false;
    toast->Message.clear();
    toast->Options = GlobalToastOptions{};
    toast->AccumulatedDelta = 0;
    SetAlpha(*toast, 0.f);
    SetObjectActive(toast->Root.Get(), false);
    // Once 8 spare nodes are kept, a further one is destroyed and its record freed on return.
    if (static_cast<int>(_pool.size()) < Config::MaxPoolSize) {
        _pool.push_back(std::move(toast));
    } else {
        engine::Destroy(toast->Root.Get());
    }
}

// Reuses the node returned last and throws away records whose object is gone or about to go. An
// empty pool leads to a new node.
std::unique_ptr<GlobalToastService::ActiveToast> GlobalToastService::AcquireFromPool() {
    while (!_pool.empty()) {
        std::unique_ptr<ActiveToast> toast = std::move(_pool.back());
        _pool.pop_back();
        if (toast && toast->Root != nullptr && !toast->Root->IsDestroyRequested()) return toast;
    }
    return CreateToastNode();
}

std::unique_ptr<GlobalToastService::ActiveToast> GlobalToastService::CreateToastNode() {
    engine::GameObject* parent = _safeAreaRect ? _safeAreaRect->GetGameObject() : GetGameObject();
    engine::RectTransform* rt = engine::CreateUiObject("ToastPill", parent);
    engine::GameObject* go = rt->GetGameObject();
    auto toast = std::make_unique<ActiveToast>();
    toast->Root = go;
    toast->Rect = rt;
    auto* group = go->AddComponent<engine::CanvasGroup>();
    group->interactable = false;
    group->blocksRaycasts = false;
    group->alpha = 0.f;
    toast->Group = group;
    auto* image = go->AddComponent<engine::Image>();
    image->sprite = GetOrCreateRoundedPillSprite();
    image->type = engine::Image::Type::Sliced;
    image->pixelsPerUnitMultiplier = 1.f;
    image->color = Config::DefaultBackgroundColor;
    image->raycastTarget = false;
    toast->Background = image;
    engine::RectTransform* textRect = engine::CreateUiObject("MessageText", rt);
    auto* label = textRect->GetGameObject()->AddComponent<engine::Text>();
    label->fontName = ResolveProjectFont();
    label->color = Config::DefaultTextColor;
    label->fontSize = FontPixels(Config::DefaultFontSize);
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    toast->Label = label;
    // Starts hidden like a pooled node, so SpawnActiveToast can treat both alike.
    go->SetActive(false);
    return toast;
}

void GlobalToastService::SetAlpha(ActiveToast& toast, float alpha) {
    if (engine::CanvasGroup* group = toast.Group.Get()) group->alpha = alpha;
}

void GlobalToastService::HideAllInternal() {
    _pendingQueue.clear();
    // Forgetting the throttle times lets a message that was just hidden be shown again at once.
    _lastShownUnkeyedTime.clear();
    while (!_activeToasts.empty()) RemoveActiveAt(_activeToasts.size() - 1);
}

void GlobalToastService::ClearByKeyInternal(const std::string& mergeKey) {
    const std::string key = GlobalToast::Trim(mergeKey);
    if (key.empty()) return;
    bool removed = false;
    // Goes backwards, so erasing an entry does not shift those still to be visited.
    for (size_t i = _activeToasts.size(); i-- > 0;) {
        if (_activeToasts[i]->Options.MergeKey == key) {
            RemoveActiveAt(i);
            removed = true;
        }
    }
    // Waiting toasts with the key must go before the promotion below, or one could take the freed
    // place.
    std::erase_if(_pendingQueue, [&](const PendingToast& p) { return p.Options.MergeKey == key; });
    if (removed) {
        RecomputeStackTargets(false);
        PromoteQueuedToasts();
    }
}

void GlobalToastService::HandleActiveSceneChanged() {
    switch (ScenePolicy) {
        case GlobalToastScenePolicy::KeepAll: return;
        case GlobalToastScenePolicy::ClearAll: HideAllInternal(); return;
        default: break;
    }
    for (size_t i = _activeToasts.size(); i-- > 0;)
        if (!_activeToasts[i]->Options.PersistAcrossScenes) RemoveActiveAt(i);
    // Filtered before the promotion, so a waiting toast that should not outlive the old scene does
    // not appear in the new one.
    std::erase_if(_pendingQueue, [](const PendingToast& p) { return !p.Options.PersistAcrossScenes; });
    RecomputeStackTargets(false);
    PromoteQueuedToasts();
}

// ---- per frame --------------------------------------------------------------

void GlobalToastService::CheckScreenDimensionResize() {
    const engine::RectTransform* container = _safeAreaRect.Get();
    if (container == nullptr) return;
    // Called for its refresh. The container's own size is compared below, not the fallback this
    // may return.
    GetUsableAreaSize();
    const engine::Vec2 size = container->Size();
    if (ApproximatelyEqual(size.x, _lastCanvasWidth) && ApproximatelyEqual(size.y, _lastCanvasHeight)) return;
    _lastCanvasWidth = size.x;
    _lastCanvasHeight = size.y;
    if (_activeToasts.empty()) return;
    for (auto& toast : _activeToasts) LayoutToast(*toast);
    // Snaps instead of gliding, since the old offsets belong to the old layout.
    RecomputeStackTargets(true);
}

void GlobalToastService::Update() {
    if (!_initialized || _discarded) return;
    CheckScreenDimensionResize();
    if (_activeToasts.empty()) {
        if (!_pendingQueue.empty()) PromoteQueuedToasts();
        return;
    }
    float dt = engine::Time::UnscaledDeltaTime();
    // std::clamp would let NaN through, so it is tested first and counts as a longest step.
    dt = std::isnan(dt) ? MaxFrameSeconds : std::clamp(dt, 0.f, MaxFrameSeconds);
    // Share of the remaining distance closed in this frame: about 0.27 at 60 frames a second, and
    // all of it from 0.0625 seconds up.
    const float glide = std::clamp(dt * 16.f, 0.f, 1.f);
    bool removed = false;
    for (size_t i = _activeToasts.size(); i-- > 0;) {
        ActiveToast& toast = *_activeToasts[i];
        const GlobalToastOptions& o = toast.Options;
        toast.Elapsed += dt;
        if (toast.Elapsed >= o.FadeInSeconds + o.HoldSeconds + o.FadeOutSeconds) {
            // After this call the record is reset in the pool or freed, so toast and o must not be
            // used again in this pass.
            RemoveActiveAt(i);
            removed = true;
            continue;
        }
        float alpha = 1.f, rise = 0.f;
        if (o.FadeInSeconds > 0.f && toast.Elapsed < o.FadeInSeconds) {
            const float t = std::clamp(toast.Elapsed / o.FadeInSeconds, 0.f, 1.f);
            // Eases out: halfway through the fade alpha is 1 - 0.25 = 0.75, and the pill sits 14 *
            // 0.25 = 3.5 below its place.
            alpha = 1.f - (1.f - t) * (1.f - t);
            rise = -Config::RiseInOffsetY * (1.f - alpha);
        } else if (toast.Elapsed >= o.FadeInSeconds + o.HoldSeconds) {
            // Without a fade-out the alpha drops straight to 0, which also avoids dividing by
            // zero.
            alpha = o.FadeOutSeconds <= 0.f
                        ? 0.f
                        : 1.f - std::clamp((toast.Elapsed - o.FadeInSeconds - o.HoldSeconds) / o.FadeOutSeconds, 0.f, 1.f);
        }
        SetAlpha(toast, alpha);
        toast.CurrentOffsetY += (toast.TargetOffsetY - toast.CurrentOffsetY) * glide;
        // The rise is added for display and kept out of CurrentOffsetY, so it does not feed into
        // the glide.
        ApplyToastPosition(toast, toast.CurrentOffsetY + rise);
    }
    // Done after the loop, so promoted toasts are not aged in the frame they appear.
    if (removed) {
        RecomputeStackTargets(false);
        PromoteQueuedToasts();
    }
}

}  // namespace gv
