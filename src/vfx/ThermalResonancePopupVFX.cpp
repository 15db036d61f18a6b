/*
 * Runs pooled popups made of a gradient label, four outline copies, a shadow copy and a quad mesh
 * of steam puffs. Spawn rents an instance and Play resets it, fills in the text, randomises the
 * puffs and triggers the rune decal and light. StepDelta then ages it and UpdateAnimation derives
 * the whole look from age divided by duration, until StopImmediate puts a pooled popup back on the
 * idle list. Time comes either from each popup's Update or from StepAllActive, chosen by one
 * class-wide flag. Three shared lists keep the books: idle pooled, playing pooled, and everything
 * that is playing.
 */
#include "vfx/ThermalResonancePopupVFX.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

#include "core/Numeric.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "vfx/ArcaneRuneDecalVFX.h"
#include "vfx/CombatLightingManager.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {
namespace {

using engine::Color;
using engine::Vec2;
using Popup = ThermalResonancePopupVFX;
using PopupRef = engine::Ref<ThermalResonancePopupVFX>;

// The label runs from fire at its top to ice at its bottom, glyph by glyph.
constexpr Color kGradientTopLeft{1.f, 0.88f, 0.3f, 1.f};
constexpr Color kGradientTopRight{1.f, 0.52f, 0.12f, 1.f};
constexpr Color kGradientBottomLeft{0.28f, 0.94f, 1.f, 1.f};
constexpr Color kGradientBottomRight{0.76f, 0.98f, 1.f, 1.f};
constexpr Color kOutlineColor{0.08f, 0.04f, 0.14f, 0.98f};
constexpr Color kShadowColor{0.04f, 0.02f, 0.08f, 0.92f};
constexpr const char* kTimes = "\xC3\x97";  // the multiplication sign

void EraseRef(std::vector<PopupRef>& list, const Popup* p) {
    list.erase(std::remove_if(list.begin(), list.end(), [p](const PopupRef& r) { return r.Get() == p; }), list.end());
}
// An empty reference means its popup has been destroyed.
void PruneList(std::vector<PopupRef>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const PopupRef& r) { return !r; }), list.end());
}
bool Contains(const std::vector<PopupRef>& list, const Popup* p) {
    return std::any_of(list.begin(), list.end(), [p](const PopupRef& r) { return r.Get() == p; });
}

engine::TextMesh* MakeText(engine::GameObject* parent, const char* name, Vec2 offset, float z, int glyphPx) {
    // An existing child and its text component are reused, and the settings below are applied
    // either way.
    engine::GameObject* child = parent->FindChild(name);
    if (child == nullptr) child = engine::GameObject::Create(name, parent);
    child->GetTransform()->SetLocalPosition({offset.x, offset.y, z});
    auto* text = child->GetComponent<engine::TextMesh>();
    if (text == nullptr) text = child->AddComponent<engine::TextMesh>();
    text->alignment = engine::TextAlignH::Center;
    text->anchor = engine::TextAnchor::MiddleCenter;
    text->bold = true;
    text->fontSize = glyphPx;
    return text;
}

}  // namespace

// Three pieces that meet at their joints: a decelerating pop from 0.35 to 1.38 at t = 0.16, a
// linear settle to 1.0 at t = 0.3, then slow growth to 1.12 at t = 1. Halfway through the pop, at
// t = 0.08, k is 0.5 and the scale is already about 1.12.
float Popup::LabelScale(float t) {
    if (t < 0.16f) {
        const float k = 1.f - t / 0.16f;
        return 0.35f + 1.03f * std::clamp(1.f - k * k, 0.f, 1.f);
    }
    if (t < 0.3f) return 1.38f - 0.38f * std::clamp((t - 0.16f) / 0.14f, 0.f, 1.f);
    return 1.f + 0.12f * std::clamp((t - 0.3f) / 0.7f, 0.f, 1.f);
}

// Fully opaque up to t = 0.62, then a linear fade to 0 at t = 1; t = 0.81 gives 0.5.
float Popup::LabelOpacity(float t) { return t < 0.62f ? 1.f : std::clamp(1.f - (t - 0.62f) / 0.38f, 0.f, 1.f); }

// The puffs are gone by t = 0.8, where c reaches 0, while the outward motion w slows to a stop at
// about t = 0.74. Whitening d follows w up to 0.55 and also thins the alpha from 0.92c towards
// 0.7c. At t = 0.4, c is 0.5, w about 0.79 and d about 0.43, giving an alpha of about 0.41 and a
// size factor of about 1.28.
Popup::SteamLook Popup::SteamAt(float t) {
    const float c = std::clamp(1.f - 1.25f * t, 0.f, 1.f);
    const float k = 1.f - std::min(1.35f * t, 1.f);
    const float w = 1.f - k * k;
    const float d = std::clamp(0.55f * w, 0.f, 1.f);
    return {0.92f * c + (0.7f * c - 0.92f * c) * d, w, d, 0.65f + 0.8f * std::clamp(w, 0.f, 1.f)};
}

void Popup::FormatMultiplier(float multiplier, std::string& out) {
    const float r = RoundHalfEven(multiplier);
    // The tolerance is one millionth of the value, so float noise around a whole number still
    // counts as whole. The tiny floor keeps the strict comparison below true for a multiplier of
    // 0, where the relative part is 0.
    const float tolerance =
        std::max(0.000001f * std::max(std::fabs(multiplier), std::fabs(r)), 8.f * std::numeric_limits<float>::denorm_min());
    char buffer[48];
    if (std::fabs(r - multiplier) < tolerance) {
        std::snprintf(buffer, sizeof(buffer), "%s%.0f!", kTimes, static_cast<double>(r));
    } else {
        char number[32];
        std::snprintf(number, sizeof(number), "%.2f", static_cast<double>(multiplier));
        // Drop trailing zeros and a bare decimal point: "1.50" reads "1.5".
        size_t n = std::char_traits<char>::length(number);
        while (n > 0 && number[n - 1] == '0') --n;
        // The two decimals guarantee a point, which stops the zero trimming before the integer
        // digits: "10.00" ends as "10". A value such as 1.999 prints as "2.00" and so also reads
        // "2".
        if (n > 0 && number[n - 1] == '.') --n;
        number[n] = '\0';
        std::snprintf(buffer, sizeof(buffer), "%s%s!", kTimes, number);
    }
    out.assign(buffer);
}

// --- Pool ---

void Popup::PruneDestroyed() {
    PruneList(_pooledInactive);
    PruneList(_pooledActive);
    PruneList(_activeInstances);
}

Popup* Popup::RentPooled(engine::GameObject* parent) {
    // Destroyed popups must go first: they would count towards the limit, and the code below uses
    // the reference it takes without a null check.
    PruneDestroyed();
    Popup* popup = nullptr;
    if (!_pooledInactive.empty()) {
        popup = _pooledInactive.back().Get();
        _pooledInactive.pop_back();
    } else if (static_cast<int>(_pooledActive.size()) >= MaxPoolSize) {
        // With no idle popup and the pool at its limit, the one rented longest ago is taken over
        // in mid-play. Its finish callback is not called, since the next Play replaces it. Renting
        // appends at the back, which keeps the oldest at the front.
        popup = _pooledActive.front().Get();
        _pooledActive.erase(_pooledActive.begin());
    } else {
        popup = engine::GameObject::Create(PooledObjectName, parent)->AddComponent<Popup>();
        popup->_isPooled = true;
    }
    engine::GameObject* go = popup->GetGameObject();
    // Without a parent argument, a reused popup stays under its present parent.
    if (parent != nullptr && go->Parent() != parent) go->SetParent(parent, false);
    _pooledActive.emplace_back(popup);
    return popup;
}

Popup* Popup::Spawn(Vec2 worldPos, float multiplier, engine::GameObject* parent) {
    Popup* popup = RentPooled(parent);
    popup->Play(worldPos, multiplier);
    return popup;
}

void Popup::StepAllActive(float dt) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0.f)) return;
    // Walk a copy, newest first: a completion callback may stop, restart or rent popups while the
    // walk runs. A popup (re)started during the walk waits for the next step, as one appended to
    // the live list would; a popup stopped during it is skipped. A nested walk (a callback that
    // steps the pool) uses its own list; the outer one reuses its capacity and allocates nothing.
    static int depth = 0;
    std::vector<WalkEntry> nested;
    std::vector<WalkEntry>& walk = depth == 0 ? _stepScratch : nested;
    walk.clear();
    for (const PopupRef& ref : _activeInstances)
        walk.push_back({ref, ref ? ref->_playSerial : 0u});
    ++depth;
    bool sawDestroyed = false;
    for (auto it = walk.rbegin(); it != walk.rend(); ++it) {
        Popup* popup = it->Instance.Get();
        if (popup == nullptr) {
            sawDestroyed = true;
            continue;
        }
        // Each Play raises the serial, so a popup recorded with 4 and restarted by a callback now
        // holds 5 and is passed over. Stopping does not change the serial; StepDelta itself
        // returns for an inactive popup.
        if (popup->_playSerial == it->PlaySerial) popup->StepDelta(dt);
    }
    --depth;
    walk.clear();
    if (sawDestroyed) PruneList(_activeInstances);
}

void Popup::ReleaseAllPooled() {
    PruneList(_pooledActive);
    // StopImmediate removes the popup from this list, so the walk goes backwards and rechecks the
    // index in case more than one entry has gone. Finish callbacks are not run, and popups outside
    // the pool are left alone.
    for (int i = static_cast<int>(_pooledActive.size()) - 1; i >= 0; --i) {
        if (i >= static_cast<int>(_pooledActive.size())) continue;
        if (Popup* p = _pooledActive[static_cast<size_t>(i)].Get()) p->StopImmediate();
    }
    PruneDestroyed();
}

int Popup::PooledActiveCount() {
    PruneDestroyed();
    return static_cast<int>(_pooledActive.size());
}
int Popup::PooledInactiveCount() {
    PruneDestroyed();
    return static_cast<int>(_pooledInactive.size());
}
// Counts every playing popup, including ones that did not come from the pool.
int Popup::ActiveCount() {
    PruneDestroyed();
    return static_cast<int>(_activeInstances.size());
}
// Only the bookkeeping is cleared; the popup objects are neither stopped nor destroyed.
void Popup::ResetForTests() {
    _pooledInactive.clear();
    _pooledActive.clear();
    _activeInstances.clear();
    _useExternalSimulationStep = false;
}

// --- Instance ---

void Popup::Awake() { EnsureInitialized(); }

void Popup::Update() {
    // With external stepping on, the popup must not advance here as well, or it would age twice.
    if (_isActive && !_useExternalSimulationStep) StepDelta(engine::Time::DeltaTime());
}

void Popup::OnDestroy() {
    EraseRef(_pooledInactive, this);
    EraseRef(_pooledActive, this);
    EraseRef(_activeInstances, this);
    VfxMeshUtility::TearDownMeshRig(_steam);
}

void Popup::EnsureInitialized() {
    // Both Awake and Play come through here, and only the first call builds. The font size and
    // sorting settings are read at that moment, so later changes to them do not reach the finished
    // children.
    if (_initialized) return;
    _initialized = true;
    engine::GameObject* go = GetGameObject();
    const int glyphPx = VfxMeshUtility::WorldTextGlyphPixels(fontSize);
    engine::TextMesh* label = MakeText(go, "ComicLabel", {0.f, 0.f}, 0.f, glyphPx);
    label->color = Color::White();
    label->enableVertexGradient = true;
    label->gradientTopLeft = kGradientTopLeft;
    label->gradientTopRight = kGradientTopRight;
    label->gradientBottomLeft = kGradientBottomLeft;
    label->gradientBottomRight = kGradientBottomRight;
    // The layers are steam at sortingOrder, outlines and shadow one above, and the label on top:
    // 45, 46 and 47 with the defaults.
    VfxMeshUtility::ConfigureSorting(label, sortingLayerName, sortingOrder + 2);
    _label = label;
    for (size_t i = 0; i < ComicOutlineOffsets.size(); ++i) {
        // The fifth offset is the drop shadow; the first four are the outline corners.
        // UpdateAnimation relies on the same index.
        const bool shadow = i == 4;
        char name[24];
        if (shadow) {
            std::snprintf(name, sizeof(name), "ComicShadow");
        } else {
            std::snprintf(name, sizeof(name), "ComicOutline_%d", static_cast<int>(i));
        }
        // The copies are children of the label, so they follow its drift and scale, and
        // UpdateAnimation only has to set their colour.
        engine::TextMesh* t = MakeText(label->GetGameObject(), name, ComicOutlineOffsets[i], 0.02f, glyphPx);
        t->fontName = label->fontName;
        t->color = shadow ? kShadowColor : kOutlineColor;
        VfxMeshUtility::ConfigureSorting(t, sortingLayerName, sortingOrder + 1);
        _outlineLabels[i] = t;
    }
    engine::GameObject* steam = go->FindChild("SteamRingBurst");
    if (steam == nullptr) steam = engine::GameObject::Create("SteamRingBurst", go);
    steam->GetTransform()->SetLocalPosition({0.f, 0.f, 0.f});
    VfxMeshUtility::SetUpQuadMeshRig(*steam,
                                     {"ThermalResonanceSteamMesh", SteamParticleCount, nullptr,
                                      VfxMeshUtility::GetFallbackSoftCircleTexture(), sortingLayerName, sortingOrder},
                                     _steam);
    // Everything is built hidden, and Play switches the labels on.
    SetLabelsEnabled(false);
}

void Popup::SetLabelsEnabled(bool enabled) {
    if (engine::TextMesh* l = _label.Get()) l->SetEnabled(enabled);
    for (auto& ref : _outlineLabels)
        if (engine::TextMesh* t = ref.Get()) t->SetEnabled(enabled);
}

void Popup::Play(Vec2 worldPos, float multiplier, Completed onComplete) {
    EnsureInitialized();
    // Tells a StepAllActive walk in progress that this is a new run, to be left for the next step.
    ++_playSerial;
    _age = 0.f;
    _isActive = true;
    _onComplete = std::move(onComplete);
    GetTransform()->SetPosition({worldPos.x, worldPos.y, 0.f});
    GetGameObject()->SetActive(true);
    // A restart while playing must not add a second entry, or the popup would be stepped twice per
    // walk.
    if (!Contains(_activeInstances, this)) _activeInstances.emplace_back(this);
    if (_isPooled && !Contains(_pooledActive, this)) {
        // Replayed directly (a completion callback playing it again): playing, so not idle.
        EraseRef(_pooledInactive, this);
        _pooledActive.emplace_back(this);
    }

    if (engine::TextMesh* label = _label.Get()) {
        // The outlines copy the finished label text, so all six texts stay identical.
        FormatMultiplier(multiplier, label->text);
        for (auto& ref : _outlineLabels)
            if (engine::TextMesh* t = ref.Get()) t->text = label->text;
    }
    SetLabelsEnabled(true);

    for (int i = 0; i < SteamParticleCount; ++i) {
        const size_t k = static_cast<size_t>(i);
        // Sixteen puffs stand 22.5 degrees apart, and puff 4 points straight up before the jitter.
        // The jitter of 0.18 radians is about 10.3 degrees, less than half the gap, so neighbours
        // never swap places.
        const float a = static_cast<float>(i) / SteamParticleCount * 2.f * std::numbers::pi_v<float> +
                        engine::Random::Range(-0.18f, 0.18f);
        _steamDir[k] = {std::cos(a), std::sin(a)};
        _steamSpeed[k] = engine::Random::Range(42.f, 92.f);
        _steamSize[k] = engine::Random::Range(14.f, 26.f);
        _steamWarm[k] = i % 2 == 0;
    }
    if (engine::MeshRenderer* r = _steam.Renderer.Get()) r->SetEnabled(true);

    // The rune gets the popup's parent rather than the popup itself, which is deactivated on its
    // return to the pool.
    ArcaneRuneDecalVFX::Spawn(ArcaneRuneDecalVFX::RunePreset::ThermalResonance, worldPos, 48.f, 0.55f, 1,
                              GetGameObject()->Parent());
    // Without an active lighting manager the popup plays on with no light or trauma.
    if (CombatLightingManager* lights = CombatLightingManager::Active()) {
        lights->AcquireLight(worldPos, {1.f, 0.78f, 0.65f, 1.f}, 140.f, 1.65f, 0.28f, 0.25f);
        lights->AddTrauma(0.18f);
    }
    // Draws the opening pose at once; a reused popup would otherwise show the end of its last run
    // until the next step.
    UpdateAnimation(0.f);
}

void Popup::StepDelta(float dt) {
    if (!_isActive || !(dt > 0.f)) return;
    _age += dt;
    // The lower bound of 0.1 s avoids a division by zero and keeps t finite for a zero or negative
    // duration setting.
    const float t = _age / std::max(totalDurationSeconds, 0.1f);
    if (t >= 1.f) {
        // The callback is moved out first and runs last, when the popup is already stopped and, if
        // pooled, back on the idle list. It may therefore play the same popup again; Play then
        // takes it off the idle list.
        Completed done = std::move(_onComplete);
        _onComplete = nullptr;
        StopImmediate();
        if (done) done(this);
        return;
    }
    UpdateAnimation(std::max(t, 0.f));
}

void Popup::UpdateAnimation(float t) {
    const float k = LabelScale(t);
    const float o = LabelOpacity(t);
    if (engine::TextMesh* label = _label.Get()) {
        engine::Transform* lt = label->GetTransform();
        // The drift slows as it rises: at t = 0.5 the fraction is 0.75, which is 42 of the default
        // 56 px.
        lt->SetLocalPosition({0.f, DriftFraction(t) * driftUpPx, 0.f});
        lt->SetLocalScale({k, k, 1.f});
        label->color = Color::White().WithAlpha(o);
    }
    for (size_t i = 0; i < _outlineLabels.size(); ++i) {
        engine::TextMesh* text = _outlineLabels[i].Get();
        if (text == nullptr) continue;
        const bool shadow = i == 4;
        text->color = (shadow ? kShadowColor : kOutlineColor).WithAlpha(o * (shadow ? 0.9f : 0.98f));
    }
    // Without a built mesh only the labels animate.
    if (!_steam.IsBuilt()) return;
    const SteamLook look = SteamAt(t);
    auto& positions = _steam.Mesh->Vertices();
    auto& colors = _steam.Mesh->Colors();
    for (int i = 0; i < SteamParticleCount; ++i) {
        const size_t idx = static_cast<size_t>(i);
        Color base = _steamWarm[idx] ? Color{1.f, 0.62f, 0.2f, 1.f} : Color{0.32f, 0.94f, 1.f, 1.f};
        // Each channel moves towards white by the whitening share: the warm green of 0.62 ends
        // near 0.83 at the full 0.55.
        base = {base.r + (1.f - base.r) * look.Whitening, base.g + (1.f - base.g) * look.Whitening,
                base.b + (1.f - base.b) * look.Whitening, look.Alpha};
        // The steam mesh sits under the popup, so its quads are relative to the popup's centre.
        const Vec2 p = _steamDir[idx] * (_steamSpeed[idx] * 0.65f * look.Spread);
        // A puff ends 0.65 times its speed from the centre, so between about 27 and 60 units out.
        // The drawn size is halved here: a puff of size 20 starts with 0.65 * 20 * 0.5 = 6.5.
        VfxMeshUtility::WriteQuad(positions, colors, i, p.x, p.y, look.SizeFactor * _steamSize[idx] * 0.5f,
                                  VfxMeshUtility::ToColor32(base));
    }
}

// Ends the run without calling the finish callback; StepDelta does that itself on a natural end. A
// popup outside the pool is only hidden, and its object stays active.
void Popup::StopImmediate() {
    _isActive = false;
    EraseRef(_activeInstances, this);
    SetLabelsEnabled(false);
    if (engine::MeshRenderer* r = _steam.Renderer.Get()) r->SetEnabled(false);
    if (_isPooled) {
        EraseRef(_pooledActive, this);
        // Stopping twice must not list the popup twice, or two renters would receive the same
        // instance.
        if (!Contains(_pooledInactive, this)) _pooledInactive.emplace_back(this);
        GetGameObject()->SetActive(false);
    }
}

}  // namespace gv
