/*
 * Builds the three medallions once and afterwards restyles them in place. Initialize lays out the
 * capsule and has CreateSlot make the slots; ApplyState stores the active school and the three
 * availability flags, and Redraw turns them into a look per slot that UpdateSlot writes to the
 * images and the button. Taps run the other way: a slot's button raises OnSchoolTapped with its
 * school, and the bar does not change its own active school in response. A state given before
 * Initialize is kept and drawn once the bar is built.
 */
#include "ui/widgets/CombatSchoolMedallionBar.h"

#include <string>
#include <vector>

#include "core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "ui/UiVisualGuard.h"
#include "ui/widgets/SpellCooldownDisplayView.h"

namespace gv {
namespace {

// Blends alpha along with the colour and does not clamp t. With t = 0.35 a channel going from 1 to
// 0 ends at 0.65.
engine::Color LerpColor(engine::Color a, engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Raycasts are off so that glow, icon, rim and backing do not take the pointer from the disc,
// which is the image the button relies on.
engine::Image* NewImage(const char* name, engine::RectTransform* parent) {
    engine::RectTransform* rt = engine::CreateUiObject(name, parent);
    rt->SetLocalScale({1.f, 1.f, 1.f});
    auto* image = rt->GetGameObject()->AddComponent<engine::Image>();
    image->raycastTarget = false;
    return image;
}

const char* SchoolName(MagicSchool school) {
    switch (school) {
        case MagicSchool::Fire: return "Fire";
        case MagicSchool::Ice: return "Ice";
        case MagicSchool::Death: return "Death";
        default: return "None";
    }
}

}  // namespace

// Active is tested before available. An active school that is not available therefore still gets
// the large 1.12 scale, but no glow and no presses.
CombatSchoolMedallionBar::SlotLook CombatSchoolMedallionBar::ComputeSlotLook(MagicSchool school, bool isActive,
                                                                             bool isAvailable) {
    const engine::Color accent = UiVisualGuard::GetSchoolAccentColor(school);
    SlotLook look;
    if (isActive) {
        look.scale = 1.12f;
        look.interactable = isAvailable;
        look.glowEnabled = isAvailable;
        look.glow = accent.WithAlpha(0.72f);
        // About a third of the way from gold to the school's accent, so the rim still reads as
        // gold.
        look.rim = LerpColor(UiVisualGuard::PaletteWarmGold, accent, 0.35f);
        look.icon = {1.f, 1.f, 1.f, 1.f};
        look.disc = UiVisualGuard::PaletteSlateBg;
    } else if (isAvailable) {
        look.scale = 0.9f;
        look.interactable = true;
        look.rim = UiVisualGuard::PaletteWarmGold.WithAlpha(0.65f);
        look.icon = {0.84f, 0.87f, 0.94f, 0.85f};
        look.disc = {0.065f, 0.095f, 0.165f, 0.84f};
    } else {
        look.scale = 0.78f;
        look.interactable = false;
        look.rim = {0.58f, 0.62f, 0.72f, 0.62f};
        look.icon = {0.64f, 0.68f, 0.78f, 0.78f};
        look.disc = {0.065f, 0.095f, 0.165f, 0.65f};
    }
    return look;
}

void CombatSchoolMedallionBar::Initialize(const SpriteRegistrySO* sprites) {
    // A second call changes nothing, even with another registry: the icons stay those resolved the
    // first time.
    if (_built) return;
    _built = true;
    engine::GameObject* go = GetGameObject();
    // Graphics on the bar's own object must not catch taps that land between the medallions.
    for (int i = 0; i < go->ComponentCount(); ++i)
        if (auto* g = dynamic_cast<engine::Graphic*>(go->GetComponentAt(i))) g->raycastTarget = false;
    auto* rt = dynamic_cast<engine::RectTransform*>(GetTransform());
    // Without a RectTransform no slot is created; their School stays None, and Redraw passes over
    // them.
    if (rt != nullptr) {
        rt->SetAnchors(BarAnchor, BarAnchor);
        rt->SetPivot({0.5f, 0.5f});
        rt->SetAnchoredPosition(BarAnchoredPosition);
        rt->SetSizeDelta(BarSize);
        rt->SetLocalScale({1.f, 1.f, 1.f});
        // A backing already present under this name is kept with its own art and layout.
        if (go->FindChild("CapsuleBacking") == nullptr) {
            engine::Image* backing = NewImage("CapsuleBacking", rt);
            backing->GetGameObject()->SetAsFirstSibling();
            backing->rectTransform()->Stretch(-8.f, -2.f, -8.f, -2.f);
            auto art = UiVisualGuard::TryResolveSprite(sprites, {"ui_ledger_pill_9slice"});
            // Art without a border cannot be sliced and would distort when stretched over the wide
            // capsule, so the generated plaque takes its place. The art keeps its own colours
            // under a nearly white tint, while the plaque gets its dark colour here.
            if (art && UiVisualGuard::HasBorder(art.get())) {
                UiVisualGuard::EnforceSlicedPanel(backing, art);
                // 3.6 is a lower limit; a higher multiplier already on the image stays.
                backing->pixelsPerUnitMultiplier = std::max(backing->pixelsPerUnitMultiplier, 3.6f);
                backing->color = {1.f, 1.f, 1.f, 0.92f};
            } else {
                UiVisualGuard::EnforceSlicedPanel(backing, UiVisualGuard::GetOrCreateRoundedPlaqueSprite());
                backing->color = {0.055f, 0.082f, 0.145f, 0.8f};
            }
        }
        // The indices must follow Fire, Ice, Death, because Redraw pairs slot i with entry i of
        // its availability array. Centres at -42, 0 and 42 with medallions 30 wide leave gaps of
        // 12 at scale 1, and the outer edges at 57 stay inside the bar's half width of 74.
        CreateSlot(0, MagicSchool::Fire, -MedallionSpacing, sprites, {"ic_skills_fire_small", "ic_skills_fire_big"});
        CreateSlot(1, MagicSchool::Ice, 0.f, sprites, {"ic_skills_ice_small", "ic_skills_ice_big"});
        CreateSlot(2, MagicSchool::Death, MedallionSpacing, sprites, {"ic_skills_death_small", "ic_skills_death_big"});
    }
    // Draws the default state, or the one an earlier ApplyState left behind.
    Redraw();
}

// The root object carries both the disc and the button, so scaling the root in UpdateSlot resizes
// the whole medallion with its children.
void CombatSchoolMedallionBar::CreateSlot(int index, MagicSchool school, float offsetX, const SpriteRegistrySO* sprites,
                                          std::initializer_list<const char*> iconKeys) {
    MedallionSlot& slot = _slots[static_cast<size_t>(index)];
    slot.School = school;
    auto* parent = dynamic_cast<engine::RectTransform*>(GetTransform());
    engine::RectTransform* root = engine::CreateUiObject(std::string("Medallion_") + SchoolName(school), parent);
    root->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    root->SetPivot({0.5f, 0.5f});
    root->SetAnchoredPosition({offsetX, 0.f});
    root->SetSizeDelta({MedallionSize, MedallionSize});
    root->SetLocalScale({1.f, 1.f, 1.f});
    slot.Root = root;

    auto* disc = root->GetGameObject()->AddComponent<engine::Image>();
    disc->sprite = SpellCooldownDisplayView::GetOrCreateSolidDiscSprite();
    UiVisualGuard::EnforceAspectSafe(disc, false, false);
    disc->color = UiVisualGuard::PaletteSlateDark;
    slot.DiscBg = disc;

    engine::Image* glow = NewImage("ActiveGlow", root);
    // Larger than the 30 unit medallion, so that a halo shows around it.
    glow->rectTransform()->SetSizeDelta({42.f, 42.f});
    glow->sprite = UiVisualGuard::GetOrCreateSoftGlowSprite();
    UiVisualGuard::EnforceAspectSafe(glow, false, false);
    glow->color = UiVisualGuard::GetSchoolAccentColor(school).WithAlpha(0.65f);
    slot.GlowRing = glow;

    engine::Image* icon = NewImage("SchoolIcon", root);
    icon->rectTransform()->Stretch(4.f, 4.f, 4.f, 4.f);
    std::vector<std::string> keys(iconKeys.begin(), iconKeys.end());
    icon->sprite = UiVisualGuard::TryResolveSprite(sprites, keys);
    UiVisualGuard::EnforceAspectSafe(icon, false, false);
    slot.IconImage = icon;

    engine::Image* rim = NewImage("GoldRim", root);
    rim->rectTransform()->Stretch();
    rim->sprite = UiVisualGuard::GetOrCreateRingSprite();
    UiVisualGuard::EnforceAspectSafe(rim, false, false);
    rim->color = UiVisualGuard::PaletteWarmGold;
    slot.GoldRim = rim;

    auto* button = root->GetGameObject()->AddComponent<engine::Button>();
    button->targetGraphic = disc;
    // The button applies no tint of its own, which leaves the disc colour to UpdateSlot.
    button->transition = engine::Selectable::Transition::None;
    // The handler keeps a plain pointer to the bar; the button sits on a child of the bar's
    // object.
    button->onClick.Subscribe([this, school] { OnSchoolTapped.Raise(school); });
    slot.Button = button;
}

void CombatSchoolMedallionBar::ApplyState(MagicSchool activeSchool, bool fireAvailable, bool iceAvailable,
                                          bool deathAvailable) {
    _activeSchool = activeSchool;
    _fireAvailable = fireAvailable;
    _iceAvailable = iceAvailable;
    _deathAvailable = deathAvailable;
    if (_built) Redraw();
}

void CombatSchoolMedallionBar::Redraw() {
    // Same order as the slots made in Initialize.
    const bool available[3] = {_fireAvailable, _iceAvailable, _deathAvailable};
    for (size_t i = 0; i < _slots.size(); ++i)
        if (_slots[i].School != MagicSchool::None)
            UpdateSlot(_slots[i], _slots[i].School == _activeSchool, available[i]);
}

void CombatSchoolMedallionBar::UpdateSlot(MedallionSlot& slot, bool isActive, bool isAvailable) {
    const SlotLook look = ComputeSlotLook(slot.School, isActive, isAvailable);
    if (engine::RectTransform* root = slot.Root.Get()) root->SetLocalScale({look.scale, look.scale, 1.f});
    if (engine::Button* button = slot.Button.Get()) button->SetInteractable(look.interactable);
    if (engine::Image* glow = slot.GlowRing.Get()) {
        glow->SetEnabled(look.glowEnabled);
        // ComputeSlotLook fills in the glow colour just for the active school, so it is not copied
        // while the glow is off.
        if (look.glowEnabled) glow->color = look.glow;
    }
    if (engine::Image* rim = slot.GoldRim.Get()) rim->color = look.rim;
    if (engine::Image* icon = slot.IconImage.Get()) {
        UiVisualGuard::EnforceAspectSafe(icon, false, false);
        icon->color = look.icon;
    }
    if (engine::Image* disc = slot.DiscBg.Get()) {
        disc->color = look.disc;
        // A medallion that cannot be pressed also stops being a raycast target, so its disc does
        // not hold back the pointer.
        disc->raycastTarget = look.interactable;
    }
}

// Raising onClick directly goes around the button's own input handling, so the interactable test
// has to be made here. An index outside 0 to 2, or a slot without a button, is ignored.
void CombatSchoolMedallionBar::TapSlot(int index) {
    if (index < 0 || index >= static_cast<int>(_slots.size())) return;
    engine::Button* button = _slots[static_cast<size_t>(index)].Button.Get();
    if (button == nullptr || !button->IsInteractable()) return;
    button->onClick.Raise();
}

}  // namespace gv
