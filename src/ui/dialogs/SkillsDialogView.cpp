/*
 * Runs the skills dialog: a school tab fills a rail of spells, and a card shows the chosen spell
 * with a button to learn or upgrade it. OnShow looks up the services and ends in SelectSchool,
 * which rebuilds the rail; that and each later choice lead to RefreshSpellButtonStates and
 * RefreshSelectedSpellCard, which redraw from spell and progress data. The selected school and
 * spell type are the state these methods share. The four spawned lists match the school's spell
 * list by index, so they are cleared and filled together. Orb, upgrade and language events refresh
 * the existing objects in place.
 */
#include "ui/dialogs/SkillsDialogView.h"

#include <algorithm>
#include <cmath>

#include "core/GameConstants.h"
#include "core/GameEventBus.h"
#include "core/IHelpTriggerService.h"
#include "core/IProgressService.h"
#include "core/IScreenRouter.h"
#include "core/ISocialService.h"
#include "core/NumberText.h"
#include "core/Numeric.h"
#include "core/ServiceLocator.h"
#include "data/SpellDatabaseSO.h"
#include "data/SpriteRegistrySO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "ui/DialogPayloads.h"
#include "ui/NineSliceDialogFrame.h"
#include "ui/UiPolishAnimator.h"
#include "ui/UiVisualGuard.h"
#include "ui/widgets/SpellCooldownDisplayView.h"
#include "ui/widgets/StatsDisplayView.h"
#include "ui/widgets/TmvButton.h"

namespace gv {
namespace {

constexpr engine::Color White{1.f, 1.f, 1.f, 1.f};
// Idle tabs and ribbons keep their art but are dimmed through the tint, while the chosen ones use
// plain white.
constexpr engine::Color TabIdleTint{0.56f, 0.59f, 0.68f, 0.9f};
constexpr engine::Color RibbonIdleTint{0.5f, 0.54f, 0.64f, 0.42f};

// Gives null both for a missing component and for one whose transform is no RectTransform, so
// callers test the result alone.
engine::RectTransform* RectOf(const engine::Component* c) {
    return c == nullptr ? nullptr : dynamic_cast<engine::RectTransform*>(c->GetTransform());
}

// Raycasts are off because these images decorate buttons and must not take their presses. The rect
// is returned unplaced; callers follow with Place or Stretch.
engine::Image* NewImage(const char* name, engine::RectTransform* parent) {
    engine::RectTransform* rt = engine::CreateUiObject(name, parent);
    auto* image = rt->GetGameObject()->AddComponent<engine::Image>();
    image->raycastTarget = false;
    return image;
}

void Place(engine::RectTransform* rt, engine::Vec2 anchor, engine::Vec2 pivot, engine::Vec2 pos, engine::Vec2 size) {
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
}

// Compares plain characters instead of calling std::isspace, which is undefined for the negative
// char values that UTF-8 bytes can have. No byte of a multi-byte character matches, so Trim cannot
// cut one in half.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && IsSpace(s[b])) ++b;
    while (e > b && IsSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Counts the bytes that do not have the form 10xxxxxx, which in UTF-8 marks the continuation of a
// character. A letter stored in two bytes therefore counts as one.
size_t CharCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0u) != 0x80u) ++n;
    return n;
}

// Index in characters of a byte offset.
size_t CharIndex(const std::string& s, size_t byteOffset) { return CharCount(s.substr(0, byteOffset)); }

int RoundedInt(float v) { return SafeRoundToInt(static_cast<double>(v)); }

std::string L(const std::string& key) { return BaseDialogView::ResolveLocalized("", key); }

// Singles out the one talent that is not bought with orbs. It skips the upgrade check, hides its
// cost rows and opens a question instead of upgrading directly.
bool IsThrowingMastery(MagicSchool school, int type) {
    return school == MagicSchool::Passive && type == SkillsDialogView::ThrowingMasteryType;
}

}  // namespace

// ---- snapshots and rules ----

SkillsDialogView::StatRectSnapshot SkillsDialogView::StatRectSnapshot::Capture(const engine::Text* label) {
    StatRectSnapshot s;
    engine::RectTransform* rt = RectOf(label);
    if (rt == nullptr) return s;
    s.AnchoredPosition = rt->anchoredPosition();
    s.SizeDelta = rt->sizeDelta();
    s.Valid = true;
    return s;
}

// A label that was missing at capture leaves the snapshot without its Valid mark, and restoring it
// then does nothing instead of moving the label to zeros.
void SkillsDialogView::StatRectSnapshot::Restore(engine::Text* label) const {
    engine::RectTransform* rt = RectOf(label);
    if (!Valid || rt == nullptr) return;
    rt->SetAnchoredPosition(AnchoredPosition);
    rt->SetSizeDelta(SizeDelta);
}

// Counts up from level 1 and stops at the first gap or after 8, so entries for levels 1, 2 and 4
// give 2. The result is at least 1, even without a database or entries, so callers can use it as a
// count.
int SkillsDialogView::CountSpellMaxLevel(const SpellDatabaseSO* spells, MagicSchool school, int spellType) {
    if (spells == nullptr) return 1;
    const int s = static_cast<int>(school);
    int last = 0;
    for (int level = 1; level <= 8 && spells->GetSpellLevel(s, spellType, level) != nullptr; ++level) last = level;
    return std::max(last, 1);
}

// Splits a text such as "Focus: More mana" into "Focus" and "More mana". When it returns false,
// title is empty and body holds the whole text untrimmed. The title argument must not be the same
// string as text, because it is cleared before text is read.
bool SkillsDialogView::TrySplitLocalizedTitleAndBody(const std::string& text, std::string& title, std::string& body) {
    title.clear();
    body = text;
    const std::string t = Trim(text);
    if (t.empty()) return false;
    size_t best = std::string::npos, bestLength = 0;
    // The earliest separator in the text wins, whatever its place in this list. Its byte length is
    // kept so that the body starts right behind it: in "Focus: More mana" the match is at 5, the
    // length is 2 and the body starts at 7.
    for (const auto& [sep, length] : {std::pair<const char*, size_t>{"\xEF\xBC\x9A", 3}, {": ", 2}, {". ", 2}}) {
        // The search starts at byte 1, because a separator at the very front would leave no title.
        const size_t at = t.find(sep, 1);
        if (at != std::string::npos && (best == std::string::npos || at < best)) best = at, bestLength = length;
    }
    // A separator further in more likely ends a sentence than a title. The limit of 48 counts
    // characters, not bytes, so scripts with multi-byte letters get the same room.
    if (best == std::string::npos || CharIndex(t, best) > 48) return false;
    std::string head = Trim(t.substr(0, best)), rest = Trim(t.substr(best + bestLength));
    if (head.empty() || rest.empty()) return false;
    title = std::move(head);
    body = std::move(rest);
    return true;
}

// Type 1 maps to the first title and type 8 to the last; a type outside that range gets the
// localized "skills" text, which keeps the index inside the array.
std::string SkillsDialogView::ResolvePassiveTitleFallback(int spellType) {
    static const char* const Titles[] = {"Swift Sling",     "Thermal Resonance", "Mana Conduit",  "Arcane Mastery",
                                         "Permafrost",      "Spire Fortify",     "Soul Affinity", "Phantom Sovereign"};
    if (spellType >= 1 && spellType <= 8) return Titles[spellType - 1];
    return L("skills");
}

// Treats the first word as a text key and keeps the rest as written: "dmg +5" becomes the
// localized "dmg" followed by "+5". A single word has no value part and is returned trimmed but
// not looked up.
std::string SkillsDialogView::FormatNextLevelDesc(const std::string& raw) {
    if (raw.empty()) return {};
    const std::string t = Trim(raw);
    const size_t space = t.find(' ');
    if (space == std::string::npos || space == 0 || space >= t.size() - 1) return t;
    return L(t.substr(0, space)) + " " + t.substr(space + 1);
}

// A talent's damage field holds the number for its sentence, so it fills the placeholder. Other
// spells use their custom values, and customData2 counts just when customData1 is present too.
std::string SkillsDialogView::FormatSpellDescription(const SpellLevelEntry* entry, bool talent) {
    if (entry == nullptr || entry->descKey.empty()) return {};
    if (talent) return ResolveLocalized("", entry->descKey, {RoundedInt(entry->damage)});
    if (!entry->hasCustomData1) return ResolveLocalized("", entry->descKey);
    if (entry->hasCustomData2)
        return ResolveLocalized("", entry->descKey, {RoundedInt(entry->customData1), RoundedInt(entry->customData2)});
    return ResolveLocalized("", entry->descKey, {RoundedInt(entry->customData1)});
}

// Labels of up to seven characters stay whole; a longer one is cut to its last word, so "Cost in
// orbs" becomes "orbs". Without a space there is nothing to cut at and the label stays as it is.
std::string SkillsDialogView::ShortenOrbsLabel(const std::string& label) {
    if (CharCount(label) <= 7) return label;
    const size_t space = label.rfind(' ');
    if (space == std::string::npos) return label;
    return label.substr(space + 1);
}

// The blade ends 12 before the right end of the content. Five buttons of 64 with spacing 18 and
// padding 28 on both sides make 28 + 320 + 72 + 28 = 448, and from x 12 the blade is 424 wide. A
// short row still gets 380, or 860 on the talent tab. An empty row counts no gaps.
float SkillsDialogView::ComputeBladeWidth(float left, float right, float spacing, float buttonsWidth, int count,
                                          float bladeX, bool talentTab) {
    const float content = left + buttonsWidth + spacing * static_cast<float>(std::max(count - 1, 0)) + right;
    return std::max(talentTab ? 860.f : 380.f, content - bladeX - 12.f);
}

// The hilt is centred at 24 and at most 42 wide, so it reaches 45; a padding of 56 keeps the first
// button clear of it. With the talent tab's extra 6 the padding is 62.
float SkillsDialogView::RailLeftPadding(bool hiltShown, bool talentTab) {
    return 28.f + (hiltShown ? 28.f : 0.f) + (talentTab ? 6.f : 0.f);
}

// Sets the frame slightly above the middle on a dialog taller than 950 and slightly below it
// otherwise. A height of 0, which OnShow passes when it has no rect, falls in the second case.
engine::Vec2 SkillsDialogView::FrameCenterFor(float dialogHeight) {
    return dialogHeight > 950.f ? engine::Vec2{0.5f, 0.52f} : engine::Vec2{0.5f, 0.45f};
}

// ---- life cycle ----

SkillsDialogView::SkillsDialogView() {
    _spawnedSpellButtons.reserve(8);
    _spawnedUpgradeIndicators.reserve(8);
    _spawnedLevelBadges.reserve(8);
    _spawnedMasteryPips.reserve(8);
}

void SkillsDialogView::Awake() {
    const std::pair<TmvButton*, MagicSchool> tabs[] = {{tabFire.Get(), MagicSchool::Fire},
                                                       {tabIce.Get(), MagicSchool::Ice},
                                                       {tabDeath.Get(), MagicSchool::Death},
                                                       {tabOther.Get(), MagicSchool::Passive}};
    // The school is copied into the lambda under a new name, because C++17 does not let a lambda
    // capture a structured binding directly.
    for (const auto& [tab, school] : tabs)
        if (tab != nullptr) tab->SetOnClick([this, s = school] { SelectSchool(s); });
    if (TmvButton* learn = btnLearnUpgrade.Get()) learn->SetOnClick([this] { OnLearnOrUpgradeClicked(); });
    if (TmvButton* back = btnBack.Get()) back->SetOnClick([this] { CloseSelf(); });
    if (TmvButton* tmpl = spellButtonTemplate.Get()) tmpl->GetGameObject()->SetActive(false);
}

// The handlers are tied to this object, so each one added here needs its counterpart in OnDisable;
// otherwise events would still reach a dialog that is hidden or gone.
void SkillsDialogView::OnEnable() {
    GameEventBus::Subscribe(MakeHandler(this, &SkillsDialogView::OnOrbsChanged));
    GameEventBus::Subscribe(MakeHandler(this, &SkillsDialogView::OnSpellUpgraded));
    GameEventBus::Subscribe(MakeHandler(this, &SkillsDialogView::OnLanguageChanged));
}

void SkillsDialogView::OnDisable() {
    GameEventBus::Unsubscribe(MakeHandler(this, &SkillsDialogView::OnOrbsChanged));
    GameEventBus::Unsubscribe(MakeHandler(this, &SkillsDialogView::OnSpellUpgraded));
    GameEventBus::Unsubscribe(MakeHandler(this, &SkillsDialogView::OnLanguageChanged));
}

void SkillsDialogView::OnOrbsChanged(const OrbsChangedEvent&) { RefreshAfterUpgrade(); }
void SkillsDialogView::OnSpellUpgraded(const SpellUpgradedEvent&) { RefreshAfterUpgrade(); }
void SkillsDialogView::OnLanguageChanged(const LanguageChangedEvent&) { RefreshSelectedSpellCard(); }

// Repeated on each show, so a service registered since the last visit is picked up. A service may
// be absent, and the methods that call one check its pointer first.
void SkillsDialogView::LookUpServices() {
    _progress = ServiceLocator::TryGet<IProgressService>();
    _help = ServiceLocator::TryGet<IHelpTriggerService>();
    _social = ServiceLocator::TryGet<ISocialService>();
    _router = ServiceLocator::TryGet<IScreenRouter>();
    _spells = ServiceLocator::TryGet<SpellDatabaseSO>();
    _sprites = ServiceLocator::TryGet<SpriteRegistrySO>();
}

// The steps depend on each other: sprites and ribbons need the services, tab heights must be read
// before the chosen tab starts to rise, and SelectSchool comes after the ribbons exist because it
// tints them.
void SkillsDialogView::OnShow(const std::any&) {
    LookUpServices();
    FillMissingTabSprites();
    CaptureTabHeights();
    if (_sprites != nullptr) {
        AttachBookmarkRibbon(tabFire.Get(), "ui_tab_ribbon_pyro");
        AttachBookmarkRibbon(tabIce.Get(), "ui_tab_ribbon_cryo");
        AttachBookmarkRibbon(tabDeath.Get(), "ui_tab_ribbon_spirit");
        AttachBookmarkRibbon(tabOther.Get(), "ui_tab_ribbon_talent");
    }
    if (StatsDisplayView* stats = statsDisplay.Get()) {
        stats->SetPlusButtonVisible(true);
        stats->Refresh();
    }
    if (TmvButton* back = btnBack.Get()) back->SetText(L("back"));
    const engine::RectTransform* own = RectOf(this);
    AnchorFrameAt(FrameCenterFor(own != nullptr ? own->Size().y : 0.f));
    // The school is kept between visits, so the dialog reopens on the last tab, with a rail
    // rebuilt from the current levels.
    SelectSchool(_selectedSchool);
    if (_help != nullptr && _router != nullptr) {
        const int topic = _help->PollNextSkillsTopic();
        // The help card marks the topic once it is up; a request that never opens
        // leaves it due for the next visit.
        if (topic > 0) {
            HelpTopicPayload payload;
            payload.TopicId = topic;
            payload.PauseCombat = false;
            _router->OpenDialog(DialogId::HelpTopic, payload);
        }
    }
}

// A dialog on top may have changed the orbs or the levels, so the figures are read again. The rail
// is not rebuilt, which keeps its buttons and its scroll position.
void SkillsDialogView::OnReturnedToTop() {
    if (StatsDisplayView* stats = statsDisplay.Get()) stats->Refresh();
    RefreshSpellButtonStates();
    RefreshSelectedSpellCard();
}

// The frame's layout is applied last, after its root has moved to the new anchor.
void SkillsDialogView::AnchorFrameAt(engine::Vec2 center) {
    NineSliceDialogFrame* frame = dialogFrame.Get();
    if (frame == nullptr) return;
    engine::RectTransform* rect = frame->FrameRoot();
    if (rect == nullptr) return;
    rect->SetAnchors(center, center);
    rect->SetAnchoredPosition({0.f, 0.f});
    frame->ApplyFrameLayout();
}

void SkillsDialogView::Update() {
    // Unscaled time keeps the tabs and dots moving while the game's time scale is 0. The upper
    // bound stops a jump after a stall: a frame of half a second counts as 0.05.
    const float dt = std::min(std::max(engine::Time::UnscaledDeltaTime(), 0.f), 0.05f);
    if (_capturedTabBaseY) {
        const std::pair<TmvButton*, MagicSchool> tabs[] = {{tabFire.Get(), MagicSchool::Fire},
                                                           {tabIce.Get(), MagicSchool::Ice},
                                                           {tabDeath.Get(), MagicSchool::Death},
                                                           {tabOther.Get(), MagicSchool::Passive}};
        for (size_t i = 0; i < 4; ++i) {
            engine::RectTransform* rt = RectOf(tabs[i].first);
            if (rt == nullptr) continue;
            // The target is worked out from the stored base height, not from where the tab is now,
            // so switching tabs during the glide cannot add up to a drift.
            const float target = _tabBaseY[i] + (tabs[i].second == _selectedSchool ? 8.f : 0.f);
            const engine::Vec2 p = rt->anchoredPosition();
            rt->SetAnchoredPosition({p.x, UiPolishAnimator::GlideValue(p.y, target, dt, 16.f)});
        }
    }
    if (!_spawnedUpgradeIndicators.empty()) {
        // One phase drives every dot, so they pulse in step and a dot that appears later joins the
        // same rhythm.
        _indicatorPulsePhase += dt * 3.6f;
        const float alpha = UiPolishAnimator::EvaluateShimmerAlpha(_indicatorPulsePhase, 0.58f, 1.f);
        const float scale = UiPolishAnimator::EvaluateBreathingScale(_indicatorPulsePhase, 0.14f);
        for (engine::Image* dot : _spawnedUpgradeIndicators) {
            if (dot == nullptr || !dot->GetGameObject()->ActiveSelf()) continue;
            dot->color = dot->color.WithAlpha(alpha);
            dot->GetTransform()->SetLocalScale({scale, scale, 1.f});
        }
    }
}

// ---- tabs ----

void SkillsDialogView::FillMissingTabSprites() {
    if (_sprites == nullptr) return;
    const std::pair<std::shared_ptr<engine::Sprite>*, const char*> slots[] = {
        {&fireBigSprite, "ic_skills_fire_big"},   {&fireSmallSprite, "ic_skills_fire_small"},
        {&iceBigSprite, "ic_skills_ice_big"},     {&iceSmallSprite, "ic_skills_ice_small"},
        {&deathBigSprite, "ic_skills_death_big"}, {&deathSmallSprite, "ic_skills_death_small"},
        {&otherBigSprite, "ic_skills_other_big"}, {&otherSmallSprite, "ic_skills_other_small"}};
    // Just the empty slots are filled, so a sprite assigned beforehand wins, and a later show
    // retries those still missing.
    for (const auto& [slot, key] : slots)
        if (!*slot) *slot = UiVisualGuard::TryResolveSprite(_sprites, {key});
}

// Runs once per view. Update later lifts the chosen tab by 8, and a second capture would take the
// lifted height as the base, so the tab would climb with each visit.
void SkillsDialogView::CaptureTabHeights() {
    if (_capturedTabBaseY) return;
    TmvButton* tabs[] = {tabFire.Get(), tabIce.Get(), tabDeath.Get(), tabOther.Get()};
    for (size_t i = 0; i < 4; ++i) {
        engine::RectTransform* rt = RectOf(tabs[i]);
        _tabBaseY[i] = rt != nullptr ? rt->anchoredPosition().y : 0.f;
    }
    _capturedTabBaseY = true;
}

void SkillsDialogView::AttachBookmarkRibbon(TmvButton* tab, const char* key) {
    if (tab == nullptr || _sprites == nullptr) return;
    auto sprite = UiVisualGuard::TryResolveSprite(_sprites, {key});
    if (!sprite) return;
    engine::Image* ribbon = nullptr;
    // The ribbon is found again by name on later shows, so reopening the dialog does not stack up
    // copies.
    if (engine::GameObject* found = tab->GetGameObject()->FindChild("BookmarkRibbon"))
        ribbon = found->GetComponent<engine::Image>();
    if (ribbon == nullptr) {
        ribbon = NewImage("BookmarkRibbon", RectOf(tab));
        ribbon->GetGameObject()->SetAsFirstSibling();
        // At 118 high and 8 below centre, the ribbon reaches 51 above and 67 below the middle of a
        // tab that ends at 46, so it shows mostly underneath.
        Place(ribbon->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, -8.f}, {96.f, 118.f});
    }
    ribbon->sprite = std::move(sprite);
    UiVisualGuard::EnforceAspectSafe(ribbon, false, false);
}

void SkillsDialogView::UpdateTabVisuals() {
    SetTabVisual(tabFire.Get(), MagicSchool::Fire, fireBigSprite, fireSmallSprite);
    SetTabVisual(tabIce.Get(), MagicSchool::Ice, iceBigSprite, iceSmallSprite);
    SetTabVisual(tabDeath.Get(), MagicSchool::Death, deathBigSprite, deathSmallSprite);
    SetTabVisual(tabOther.Get(), MagicSchool::Passive, otherBigSprite, otherSmallSprite);
}

// Without a sprite for the state, the tab keeps the art it has and the scale alone marks the
// choice: a tab of 92 is drawn at about 99 when chosen and about 77 when idle.
void SkillsDialogView::SetTabVisual(TmvButton* tab, MagicSchool school, const std::shared_ptr<engine::Sprite>& big,
                                    const std::shared_ptr<engine::Sprite>& small) {
    if (tab == nullptr) return;
    const bool selected = school == _selectedSchool;
    if (const auto& sprite = selected ? big : small) {
        // The same sprite serves as normal and pressed image, as a tab has no separate art for
        // being held.
        tab->SetButtonSprites(sprite, sprite, selected ? White : TabIdleTint);
        UiVisualGuard::EnforceAspectSafe(tab->BackgroundImage(), false, false);
    }
    const float s = selected ? 1.08f : 0.84f;
    tab->GetTransform()->SetLocalScale({s, s, 1.f});
    if (engine::GameObject* ribbon = tab->GetGameObject()->FindChild("BookmarkRibbon"))
        if (auto* image = ribbon->GetComponent<engine::Image>()) image->color = selected ? White : RibbonIdleTint;
}

// The school is stored first because the tab visuals and the rail both read it. The spell type is
// left alone: RebuildSpellRail keeps it if the new school has that type and otherwise takes the
// school's first spell.
void SkillsDialogView::SelectSchool(MagicSchool school) {
    _selectedSchool = school;
    if (NineSliceDialogFrame* frame = dialogFrame.Get()) frame->SetSchoolColor(static_cast<int>(school));
    UpdateTabVisuals();
    RebuildSpellRail();
}

void SkillsDialogView::SelectSpell(int spellType) {
    _selectedSpellType = spellType;
    RefreshSpellButtonStates();
    RefreshSelectedSpellCard();
}

// ---- rail ----

void SkillsDialogView::RebuildSpellRail() {
    // Destroying a button takes its dot, level text and pips along, since they are its children.
    // Their lists hold plain pointers and must be emptied in the same go.
    for (TmvButton* b : _spawnedSpellButtons)
        if (b != nullptr) engine::Destroy(b->GetGameObject());
    _spawnedSpellButtons.clear();
    _spawnedUpgradeIndicators.clear();
    _spawnedLevelBadges.clear();
    _spawnedMasteryPips.clear();
    // Without spell data the method ends with an empty rail, and the card keeps what it last
    // showed.
    if (_spells == nullptr) return;
    const int school = static_cast<int>(_selectedSchool);
    const auto spells = _spells->GetSchoolSpells(school);
    if (spells.empty()) return;
    if (std::none_of(spells.begin(), spells.end(), [&](const auto& s) { return s->spellType == _selectedSpellType; }))
        _selectedSpellType = spells.front()->spellType;

    const bool talentTab = _selectedSchool == MagicSchool::Passive;
    const bool hiltShown = ArrangeSwordHilt(talentTab);
    engine::RectTransform* content = spellRailContent.Get();
    engine::HorizontalLayoutGroup* group = content != nullptr ? content->GetGameObject()->GetComponent<engine::HorizontalLayoutGroup>() : nullptr;
    // Set before LayOutBlade and the content width below, which both read this padding.
    if (group != nullptr) group->padding.left = RailLeftPadding(hiltShown, talentTab);

    float buttonsWidth = 0.f;
    // Without a template or content no button is made, but the blade and the card are still
    // brought up to date.
    if (spellButtonTemplate.Get() != nullptr && content != nullptr) {
        const engine::Color accent = UiVisualGuard::GetSchoolAccentColor(_selectedSchool);
        for (const auto& meta : spells) {
            TmvButton* button = CloneSpellButton(school, meta->spellType);
            const int type = meta->spellType;
            // The handler keeps its own copy of the type, because meta refers to a list that ends
            // with this call while the button lives on.
            button->SetOnClick([this, type] {
                _selectedSpellType = type;
                RefreshSpellButtonStates();
                RefreshSelectedSpellCard();
            });
            if (_sprites != nullptr)
                if (auto icon = UiVisualGuard::TryResolveSprite(_sprites, {meta->iconSpriteKey})) button->SetSprites(icon, icon);
            UiVisualGuard::EnforceAspectSafe(button->BackgroundImage(), false, false);
            // Talents and ultimates are drawn at 128, twice the side of an ordinary spell. The sum
            // of these sizes feeds both the blade and the content width.
            const float size = (talentTab || meta->isUltimate) ? 128.f : 64.f;
            engine::RectTransform* rt = RectOf(button);
            rt->SetSizeDelta({size, size});
            UiVisualGuard::EnforceUniformScale(rt, false, false);
            buttonsWidth += size;
            engine::Image* bloom = button->SelectionBloomImage();
            if (bloom == nullptr)
                if (engine::GameObject* child = button->GetGameObject()->FindChild("SelectionBloom"))
                    bloom = child->GetComponent<engine::Image>();
            if (bloom != nullptr) {
                // The glow extends past the button by 17 percent on each side: about 86 for a
                // button of 64 and 172 for one of 128.
                if (engine::RectTransform* brt = bloom->rectTransform()) brt->SetSizeDelta({size * 1.34f, size * 1.34f});
                bloom->sprite = UiVisualGuard::GetOrCreateSoftGlowSprite();
                bloom->color = accent.WithAlpha(0.84f);
                UiVisualGuard::EnforceAspectSafe(bloom, false, false);
            }
            engine::Image* dot = CreateUpgradeIndicatorDot(button);
            engine::Text* pill = CreateSpellLevelBadge(button);
            // One pip stands for one level, with at least 1 and at most 6, so a spell with eight
            // levels still gets a row of six.
            std::vector<engine::Image*> pips =
                CreateMasteryPipRow(button, std::clamp(CountSpellMaxLevel(_spells, _selectedSchool, type), 1, 6));
            if (meta->isUltimate) CreateUltimateSigilTag(button, type);
            // Each button adds one entry to all four lists. RefreshSpellButtonStates uses a single
            // index for them, so skipping one would pair a button with another spell's marks.
            _spawnedSpellButtons.push_back(button);
            _spawnedUpgradeIndicators.push_back(dot);
            _spawnedLevelBadges.push_back(pill);
            _spawnedMasteryPips.push_back(std::move(pips));
        }
    }
    const int count = static_cast<int>(_spawnedSpellButtons.size());
    LayOutBlade(hiltShown, talentTab, buttonsWidth, count);
    // The content is as wide as its row of buttons, so the rail scrolls over all of them.
    if (content != nullptr && group != nullptr) {
        // Five buttons of 64 with 18 between them and 28 at both ends need 448, which is 16 more
        // than the rail's 432, so the rail can scroll by that much.
        const float width = group->padding.left + buttonsWidth +
                            group->spacing * static_cast<float>(std::max(count - 1, 0)) + group->padding.right;
        content->SetSizeDelta({width, content->sizeDelta().y});
    }
    if (group != nullptr) group->SetLayoutNow();
    // The position is a share of the scrollable width, so it is reset to the left end after the
    // new width and layout are in place.
    if (engine::ScrollRect* rail = spellRailScrollRect.Get()) rail->SetHorizontalNormalizedPosition(0.f);
    RefreshSpellButtonStates();
    RefreshSelectedSpellCard();
}

// Returns whether a hilt is on show, which decides the row's left padding and where the blade
// starts. Art of an unsuitable shape hides the hilt.
bool SkillsDialogView::ArrangeSwordHilt(bool /*talentTab*/) {
    engine::RectTransform* content = spellRailContent.Get();
    if (content == nullptr) return false;
    engine::GameObject* hilt = content->GetGameObject()->FindChild("SwordHilt");
    if (hilt == nullptr) return false;
    engine::Image* image = hilt->GetComponent<engine::Image>();
    std::shared_ptr<engine::Sprite> sprite = image != nullptr ? image->sprite : nullptr;
    // With a catalog present its answer replaces the current art even when it is empty, and an
    // empty answer hides the hilt.
    if (_sprites != nullptr) sprite = UiVisualGuard::TryResolveSprite(_sprites, {"sword"});
    bool shown = false;
    if (image != nullptr && sprite) {
        image->sprite = sprite;
        UiVisualGuard::EnforceAspectSafe(image, false, false);
        const float w = sprite->rect().width, h = sprite->rect().height;
        const float aspect = w / std::max(h, 1.f);
        // Art of 128 x 128 counts as compact and is shown at 42 x 42. Art of 60 x 100 is tall,
        // about 1.67, and is shown at 40 x 64. Art of 200 x 200 is neither, so the hilt stays
        // hidden.
        const bool compact = w <= 160.f && h <= 160.f && aspect >= 0.85f && aspect <= 1.18f;
        const bool tall = h / std::max(w, 1.f) > 1.3f;
        auto* rt = dynamic_cast<engine::RectTransform*>(hilt->GetTransform());
        if (rt != nullptr) {
            rt->SetAnchoredPosition({24.f, 0.f});
            rt->SetSizeDelta(compact ? engine::Vec2{42.f, 42.f} : engine::Vec2{40.f, 64.f});
        }
        image->color = White;
        shown = compact || tall;
    }
    hilt->SetActive(shown);
    return shown;
}

void SkillsDialogView::LayOutBlade(bool hiltShown, bool talentTab, float buttonsWidth, int count) {
    engine::RectTransform* blade = swordBladeRect.Get();
    if (blade == nullptr) return;
    // First among the children, the blade is drawn behind the hilt and the spell buttons.
    blade->GetGameObject()->SetAsFirstSibling();
    engine::RectTransform* content = spellRailContent.Get();
    const engine::HorizontalLayoutGroup* group =
        content != nullptr ? content->GetGameObject()->GetComponent<engine::HorizontalLayoutGroup>() : nullptr;
    // Without a layout group these values match the template's spacing and right padding and the
    // left padding of a rail with no hilt.
    const float spacing = group != nullptr ? group->spacing : 18.f;
    const float left = group != nullptr ? group->padding.left : 28.f;
    const float right = group != nullptr ? group->padding.right : 28.f;
    // With a hilt the blade starts at x 24, the hilt's centre, so the hilt covers its end.
    const float bladeX = hiltShown ? 24.f : 12.f;
    blade->SetAnchoredPosition({bladeX, 0.f});
    const float width = ComputeBladeWidth(left, right, spacing, buttonsWidth, count, bladeX, talentTab);
    engine::Image* image = blade->GetGameObject()->GetComponent<engine::Image>();
    if (image == nullptr) {
        blade->SetSizeDelta({width, 12.f});
        return;
    }
    const engine::Color accent = UiVisualGuard::GetSchoolAccentColor(_selectedSchool);
    auto art = UiVisualGuard::TryResolveSprite(_sprites, {"sword_blade"});
    // Art is used if it is at least 2.2 times as wide as high, because it is stretched into a long
    // strip: 120 x 40 passes and 64 x 64 does not. The height of at least 1 avoids a division by
    // zero.
    if (art && art->rect().width / std::max(art->rect().height, 1.f) >= 2.2f) {
        blade->SetSizeDelta({width, 20.f});
        if (UiVisualGuard::HasBorder(art.get())) {
            UiVisualGuard::EnforceSlicedPanel(image, art);
        } else {
            image->sprite = art;
            image->type = engine::Image::Type::Simple;
        }
        // Mixes 28 percent of the school's accent into white, so the art is tinted but stays
        // bright: an accent channel of 0.5 gives 0.86.
        image->color = {1.f + (accent.r - 1.f) * 0.28f, 1.f + (accent.g - 1.f) * 0.28f, 1.f + (accent.b - 1.f) * 0.28f,
                        1.f + (accent.a - 1.f) * 0.28f};
    } else {
        // The plain plaque is thinner and mostly transparent, so a block of accent colour does not
        // compete with the buttons on it.
        blade->SetSizeDelta({width, 12.f});
        UiVisualGuard::EnforceSlicedPanel(image, UiVisualGuard::GetOrCreateRoundedPlaqueSprite());
        image->color = accent.WithAlpha(0.42f);
    }
}

// Needs the template, which RebuildSpellRail checks before calling. The click handler, icon and
// final size are set there as well; a spell whose icon is not found keeps the background copied
// here.
TmvButton* SkillsDialogView::CloneSpellButton(int school, int spellType) {
    // The engine has no generic object copy: the template's parts that spell buttons use
    // (size, background art, selection bloom, label) are copied onto a fresh button.
    TmvButton* tmpl = spellButtonTemplate.Get();
    engine::RectTransform* rt = engine::CreateUiObject(
        "SpellBtn_" + std::to_string(school) + "_" + std::to_string(spellType), spellRailContent.Get());
    if (engine::RectTransform* source = RectOf(tmpl)) {
        rt->SetAnchors(source->anchorMin(), source->anchorMax());
        rt->SetPivot(source->pivot());
        rt->SetSizeDelta(source->sizeDelta());
    }
    engine::GameObject* go = rt->GetGameObject();
    // Held inactive until the background, bloom and sprites are assigned, as in the dialog's
    // template.
    go->SetActive(false);
    auto* background = go->AddComponent<engine::Image>();
    if (engine::Image* src = tmpl->BackgroundImage()) {
        background->sprite = src->sprite;
        background->color = src->color;
        background->type = src->type;
        background->preserveAspect = src->preserveAspect;
    }
    engine::Image* bloom = nullptr;
    const engine::Image* srcBloom = tmpl->SelectionBloomImage();
    if (srcBloom == nullptr)
        if (engine::GameObject* child = tmpl->GetGameObject()->FindChild("SelectionBloom"))
            srcBloom = child->GetComponent<engine::Image>();
    if (srcBloom != nullptr) {
        bloom = NewImage("SelectionBloom", rt);
        // Placed first so that the dot, pips and tags added later are drawn over the glow.
        bloom->GetGameObject()->SetAsFirstSibling();
        bloom->sprite = srcBloom->sprite;
        bloom->color = srcBloom->color;
    }
    auto* button = go->AddComponent<TmvButton>();
    button->backgroundImage = background;
    button->selectionBloomImage = bloom;
    button->normalSprite = tmpl->normalSprite;
    button->pressedSprite = tmpl->pressedSprite;
    button->layoutStyle = TmvButton::ButtonLayoutStyle::GraphicOnly;
    button->clickSfxId = tmpl->clickSfxId;
    go->SetActive(true);
    return button;
}

// Takes font and material from the description text, so labels made at run time match the rest of
// the card; without that text the engine's defaults stay. Size and position are left to the
// caller.
engine::Text* SkillsDialogView::NewLabel(const char* name, engine::RectTransform* parent, int size) {
    engine::RectTransform* rt = engine::CreateUiObject(name, parent);
    auto* text = rt->GetGameObject()->AddComponent<engine::Text>();
    if (const engine::Text* desc = descriptionText.Get()) {
        text->fontName = desc->fontName;
        text->material = desc->material;
    }
    text->fontSize = size;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->wrap = false;
    text->raycastTarget = false;
    return text;
}

engine::Image* SkillsDialogView::CreateUpgradeIndicatorDot(TmvButton* button) {
    engine::Image* dot = NewImage("UpgradeReadyDot", RectOf(button));
    // Anchor and pivot share the top right corner, so the offset of 2 lets the dot stick out by
    // that much. It starts hidden and RefreshSpellButtonStates decides when it shows.
    Place(dot->rectTransform(), {1.f, 1.f}, {1.f, 1.f}, {2.f, 2.f}, {18.f, 18.f});
    dot->sprite = UiVisualGuard::GetOrCreateSoftGlowSprite();
    dot->color = UiVisualGuard::PaletteWarmGold;
    UiVisualGuard::EnforceAspectSafe(dot, false, false);
    dot->GetGameObject()->SetActive(false);
    return dot;
}

engine::Text* SkillsDialogView::CreateSpellLevelBadge(TmvButton* button) {
    engine::Text* pill = NewLabel("LevelPill", RectOf(button), 14);
    // Hangs from 18 to 36 below the button, which leaves room for the pips that lie between 3.5
    // and 12.5 below it.
    Place(pill->rectTransform(), {0.5f, 0.f}, {0.5f, 1.f}, {0.f, -18.f}, {68.f, 18.f});
    pill->GetGameObject()->SetActive(false);
    return pill;
}

std::vector<engine::Image*> SkillsDialogView::CreateMasteryPipRow(TmvButton* button, int count) {
    std::vector<engine::Image*> pips;
    pips.reserve(static_cast<size_t>(count));
    auto gem = UiVisualGuard::TryResolveSprite(_sprites, {"ui_mastery_pip_gem"});
    auto sprite = gem ? gem : SpellCooldownDisplayView::GetOrCreateSolidDiscSprite();
    for (int i = 0; i < count; ++i) {
        const std::string name = "MasteryPip_" + std::to_string(i);
        engine::Image* pip = NewImage(name.c_str(), RectOf(button));
        // Centres the row on the button: three pips land at -11.5, 0 and 11.5, and a single one at
        // 0. Each is 9 wide, so 2.5 stays free between neighbours.
        const float x = 11.5f * static_cast<float>(i) - 5.75f * static_cast<float>(count - 1);
        Place(pip->rectTransform(), {0.5f, 0.f}, {0.5f, 0.5f}, {x, -8.f}, {9.f, 9.f});
        pip->sprite = sprite;
        UiVisualGuard::EnforceAspectSafe(pip, false, false);
        pips.push_back(pip);
    }
    return pips;
}

// Puts a small disc on the button's upper left corner with the ultimate's gesture on it, drawn as
// a sprite if one is found and as a single character otherwise.
void SkillsDialogView::CreateUltimateSigilTag(TmvButton* button, int spellType) {
    engine::Image* pillImage = NewImage("UltimateSigilPill", RectOf(button));
    Place(pillImage->rectTransform(), {0.f, 1.f}, {0.5f, 0.5f}, {10.f, -10.f}, {24.f, 24.f});
    pillImage->sprite = SpellCooldownDisplayView::GetOrCreateSolidDiscSprite();
    pillImage->color = UiVisualGuard::PaletteSlateDark;
    UiVisualGuard::EnforceAspectSafe(pillImage, false, false);
    std::shared_ptr<engine::Sprite> gesture;
    if (_sprites != nullptr) {
        // Types 11 and 12 have their own gesture and the rest share the third. The characters
        // further down follow the same split, so a new ultimate type has to be added in both
        // places.
        const char* key = spellType == 11   ? "gesture_icon_circle"
                          : spellType == 12 ? "gesture_icon_chevron"
                                            : "gesture_icon_infinity";
        gesture = UiVisualGuard::TryResolveSprite(_sprites, {key});
    }
    if (gesture) {
        engine::Image* icon = NewImage("SigilIcon", pillImage->rectTransform());
        icon->rectTransform()->Stretch(3.f, 3.f, 3.f, 3.f);
        icon->sprite = std::move(gesture);
        icon->color = White;
        UiVisualGuard::EnforceAspectSafe(icon, false, false);
        return;
    }
    engine::Text* glyph = NewLabel("SigilGlyph", pillImage->rectTransform(), 15);
    glyph->rectTransform()->Stretch();
    glyph->text = spellType == 11 ? "O" : spellType == 12 ? "^" : "8";
    glyph->color = UiVisualGuard::PaletteWarmGold;
}

// Updates the buttons in place and relies on the spell list having the order in which
// RebuildSpellRail created them.
void SkillsDialogView::RefreshSpellButtonStates() {
    if (_spells == nullptr || _progress == nullptr) return;
    const int school = static_cast<int>(_selectedSchool);
    const auto spells = _spells->GetSchoolSpells(school);
    const engine::Color accent = UiVisualGuard::GetSchoolAccentColor(_selectedSchool);
    const size_t n = std::min(_spawnedSpellButtons.size(), spells.size());
    for (size_t i = 0; i < n; ++i) {
        const int type = spells[i]->spellType;
        const int level = _progress->GetSpellLevel(_selectedSchool, type);
        // A null next level means that the spell is at its maximum: no dot, "MAX" in place of the
        // level, and gold pips.
        const auto next = _spells->GetSpellLevel(school, type, level + 1);
        bool canUpgrade = next != nullptr, locked = false;
        // The throwing talent skips this check, so its dot shows as long as another level exists,
        // whatever the orbs or hero level, and it does not count as locked.
        if (next != nullptr && !IsThrowingMastery(_selectedSchool, type)) {
            std::string failKey;
            canUpgrade = _progress->CanUpgradeSpell(_selectedSchool, type, failKey);
            locked = _progress->HeroLevel() < next->reqHeroLevel;
        }
        TmvButton* button = _spawnedSpellButtons[i];
        // A learned spell is drawn in full colour. An unlearned one has a tint for a hero level
        // that is too low and another for one that is high enough; a lack of orbs does not change
        // the tint.
        button->SetNormalTint(level >= 1 ? White : (locked ? UnlearnedLockedTint : UnlearnedReadyTint));
        button->SetSelectedHighlight(type == _selectedSpellType);
        if (engine::Image* dot = _spawnedUpgradeIndicators[i]) dot->GetGameObject()->SetActive(canUpgrade);
        if (engine::Text* pill = _spawnedLevelBadges[i]) {
            pill->GetGameObject()->SetActive(level >= 1);
            if (level >= 1) {
                pill->text = next != nullptr ? FormatLevelTag(level) : "MAX";
                pill->color = next != nullptr ? GameConstants::ColorWhite : UiVisualGuard::PaletteWarmGold;
            }
        }
        const std::vector<engine::Image*>& pips = _spawnedMasteryPips[i];
        for (size_t j = 0; j < pips.size(); ++j) {
            if (pips[j] == nullptr) continue;
            // At level 2 the pips with index 0 and 1 are lit. A level beyond the number of pips
            // lights the whole row.
            const bool lit = static_cast<int>(j) < level;
            pips[j]->color = !lit ? UnlitPipColor : (next != nullptr ? accent : UiVisualGuard::PaletteWarmGold);
        }
    }
}

// ---- card ----

void SkillsDialogView::CaptureDefaultCardLayout() {
    // Done once, at the first refresh, before ApplyHeaderRowLayout can move the rows for a talent.
    // A later capture could store the moved places as the defaults.
    if (_capturedDefaultCardLayout) return;
    _capturedDefaultCardLayout = true;
    if (engine::RectTransform* icon = RectOf(selectedSpellIcon.Get())) _selectedIconBasePos = icon->anchoredPosition();
    _orbsLabelDefaultRect = StatRectSnapshot::Capture(orbsCostText.Get());
    _orbsValueDefaultRect = StatRectSnapshot::Capture(orbsCostValueText.Get());
    _reqLabelDefaultRect = StatRectSnapshot::Capture(reqLvlText.Get());
    _reqValueDefaultRect = StatRectSnapshot::Capture(reqLvlValueText.Get());
}

// Redraws the whole card from the selected school and type, hiding the parts that do not apply. It
// moves no selection, so events can call it at any time; without spell data or progress the card
// stays as it is.
void SkillsDialogView::RefreshSelectedSpellCard() {
    if (_spells == nullptr || _progress == nullptr) return;
    CaptureDefaultCardLayout();
    const int school = static_cast<int>(_selectedSchool);
    const int type = _selectedSpellType;
    const bool talent = _selectedSchool == MagicSchool::Passive;
    const bool talentOne = IsThrowingMastery(_selectedSchool, type);
    const auto meta = _spells->GetBaseSpell(school, type);
    const int level = _progress->GetSpellLevel(_selectedSchool, type);
    const auto current = _spells->GetSpellLevel(school, type, level);
    const auto next = _spells->GetSpellLevel(school, type, level + 1);
    // A spell with no entry for its current level shows the figures of the next one, so the player
    // sees what learning brings. The pointer stays valid because current and next hold their
    // entries until the method ends.
    const SpellLevelEntry* shown = current ? current.get() : next.get();

    engine::Image* icon = selectedSpellIcon.Get();
    if (meta && icon != nullptr && _sprites != nullptr) {
        auto sprite = UiVisualGuard::TryResolveSprite(_sprites, {meta->iconSpriteKey});
        icon->sprite = sprite;
        // With no sprite found the image is switched off, as an image without art would be drawn
        // as a plain block.
        icon->SetEnabled(sprite != nullptr);
        const bool big = talent || meta->isUltimate;
        if (engine::RectTransform* rt = icon->rectTransform()) {
            rt->SetSizeDelta(big ? engine::Vec2{72.f, 72.f} : engine::Vec2{64.f, 64.f});
            // Added to the stored base position instead of the present one, so repeated refreshes
            // do not push the icon upwards.
            rt->SetAnchoredPosition(_selectedIconBasePos + engine::Vec2{0.f, big ? 2.f : 0.f});
        }
        UiVisualGuard::EnforceAspectSafe(icon, false, false);
        engine::Text* badge = _selectedLevelBadgeText.Get();
        // The badge is made on first use as a child of the icon and reused afterwards.
        if (badge == nullptr) {
            badge = NewLabel("SelectedSkillLevelBadge", icon->rectTransform(), 14);
            Place(badge->rectTransform(), {0.5f, 0.f}, {0.5f, 1.f}, {0.f, -1.f}, {88.f, 17.f});
            _selectedLevelBadgeText = badge;
        }
        badge->GetGameObject()->SetActive(level >= 1);
        if (level >= 1) {
            badge->text = next ? FormatLevelTag(level) : "MAX";
            badge->color = next ? GameConstants::ColorNavy : UiVisualGuard::PaletteWarmGold;
        }
    }

    const engine::Color navy = GameConstants::ColorNavy;
    // Talents hide this row because their damage value is already the number inside the
    // description. A negative value hides it as well, while 0 is shown.
    ApplyStatPair(dmgStatText.Get(), dmgValueText.Get(), !talent && shown != nullptr && shown->damage >= 0.f, L("dmg"),
                  shown != nullptr ? FormatStatFloat(shown->damage) : "", navy, 19, 20);
    ApplyStatPair(manaStatText.Get(), manaValueText.Get(), !talent && shown != nullptr && shown->manaCost >= 0.f,
                  L("mana"), shown != nullptr ? FormatStatFloat(shown->manaCost) : "", navy, 19, 20);

    // The cost row goes away at the maximum level and for the throwing talent. The hero level row
    // also needs a requirement above 0, so it does not appear without the cost row.
    const bool costVisible = next != nullptr && !talentOne;
    const bool reqVisible = costVisible && next->reqHeroLevel > 0;
    const bool tight = costVisible && reqVisible && talent;
    // Fractional maxima round down to whole font sizes in this engine.
    const int labelMax = tight ? 17 : 19, valueMax = tight ? 18 : 20;
    if (next != nullptr) {
        // The row turns red when the hero has fewer orbs than the price; having exactly the price
        // keeps it navy. The hero level row below compares in the same way.
        ApplyStatPair(orbsCostText.Get(), orbsCostValueText.Get(), costVisible, ShortenOrbsLabel(L("orbs")),
                      std::to_string(next->orbsCost),
                      _progress->Orbs() < next->orbsCost ? RequirementWarningRed : navy, labelMax, valueMax);
        ApplyStatPair(reqLvlText.Get(), reqLvlValueText.Get(), reqVisible, L("req_lvl"),
                      std::to_string(next->reqHeroLevel),
                      _progress->HeroLevel() < next->reqHeroLevel ? RequirementWarningRed : navy, labelMax, valueMax);
    } else {
        ApplyStatPair(orbsCostText.Get(), orbsCostValueText.Get(), false, "", "", navy, labelMax, valueMax);
        ApplyStatPair(reqLvlText.Get(), reqLvlValueText.Get(), false, "", "", navy, labelMax, valueMax);
    }

    std::string description = FormatSpellDescription(shown, talent);
    std::string title;
    if (talent) {
        std::string head, body;
        // A talent's text holds title and body together. If it cannot be split, the title comes
        // from the fixed list and the whole text stays as the description.
        if (TrySplitLocalizedTitleAndBody(description, head, body)) {
            title = head;
            description = body;
        } else {
            title = ResolvePassiveTitleFallback(type);
        }
    }
    // Must come before the header is filled and before ApplyHeaderRowLayout, which sizes it.
    EnsurePassiveTitleHeader();
    if (engine::Text* header = _passiveTitleText.Get()) {
        header->GetGameObject()->SetActive(talent);
        if (talent) {
            header->text = title;
            header->color = navy;
        }
    }
    ApplyHeaderRowLayout(talent, costVisible, reqVisible);
    if (engine::Text* desc = descriptionText.Get(); desc != nullptr && shown != nullptr) {
        desc->color = navy;
        desc->text = description;
    }

    // Shown for a spell that has a current entry and a further level. The lines come from the
    // current entry, which describes what the next step adds.
    if (engine::Text* bonus = nextLevelBonusText.Get()) {
        const bool visible =
            current != nullptr && next != nullptr && (!current->nextLvlDesc1.empty() || !current->nextLvlDesc2.empty());
        bonus->GetGameObject()->SetActive(visible);
        if (visible) {
            bonus->color = NextLevelBonusColor;
            std::string text = FormatNextLevelDesc(current->nextLvlDesc1);
            if (!current->nextLvlDesc2.empty()) text += "\n" + FormatNextLevelDesc(current->nextLvlDesc2);
            bonus->text = text;
        }
    }

    if (TmvButton* learn = btnLearnUpgrade.Get()) {
        learn->GetGameObject()->SetActive(next != nullptr);
        if (next != nullptr) {
            if (talentOne) {
                // The throwing talent can be pressed whatever the orbs, since the press opens a
                // question.
                learn->SetInteractable(true);
                learn->SetCtaBreathingEnabled(true);
                learn->SetText(L("like_on_fb"));
            } else {
                std::string failKey;
                const bool canUpgrade = _progress->CanUpgradeSpell(_selectedSchool, type, failKey);
                // The button stays usable when orbs are the reason for the refusal, because the
                // press then opens the dialog about missing orbs. Other reasons disable it, and it
                // breathes just when the upgrade is possible.
                learn->SetInteractable(canUpgrade || failKey == "not_enough_orbs");
                learn->SetCtaBreathingEnabled(canUpgrade);
                learn->SetText(L(level >= 1 ? "upgrade" : "learn"));
            }
        }
    }
}

// Shows or hides a label and its value as one row. With a value text the label gets just a colon;
// without one both go into the label, as in "Orbs: 5". Hidden texts keep their old content, so
// they must be filled again when they reappear.
void SkillsDialogView::ApplyStatPair(engine::Text* label, engine::Text* value, bool visible, const std::string& labelText,
                                     const std::string& valueText, engine::Color color, int labelMax, int valueMax) {
    if (label != nullptr) {
        label->GetGameObject()->SetActive(visible);
        if (visible) {
            label->color = color;
            label->alignment = engine::TextAnchor::MiddleLeft;
            label->wrap = false;
            label->resizeTextForBestFit = true;
            label->resizeTextMinSize = 13;
            label->resizeTextMaxSize = labelMax;
            label->margins.right = 4.f;
            label->text = value != nullptr ? labelText + ":" : labelText + ": " + valueText;
        }
    }
    if (value != nullptr) {
        value->GetGameObject()->SetActive(visible);
        if (visible) {
            value->color = color;
            value->alignment = engine::TextAnchor::MiddleRight;
            value->wrap = false;
            value->resizeTextForBestFit = true;
            value->resizeTextMinSize = 14;
            value->resizeTextMaxSize = valueMax;
            value->margins.left = 2.f;
            value->text = valueText;
        }
    }
}

// Creates the talent title beside the icon, in the icon's parent, the first time it is needed. A
// child that already has the name and a text is adopted instead of adding a second one. The new
// title starts hidden.
void SkillsDialogView::EnsurePassiveTitleHeader() {
    if (_passiveTitleText.Get() != nullptr) return;
    engine::Image* icon = selectedSpellIcon.Get();
    if (icon == nullptr) return;
    engine::GameObject* parent = icon->GetGameObject()->Parent();
    if (parent == nullptr) return;
    if (engine::GameObject* found = parent->FindChild("PassiveTalentTitle")) {
        if (auto* text = found->GetComponent<engine::Text>()) {
            _passiveTitleText = text;
            return;
        }
    }
    auto* parentRect = dynamic_cast<engine::RectTransform*>(parent->GetTransform());
    if (parentRect == nullptr) return;
    engine::Text* title = NewLabel("PassiveTalentTitle", parentRect, 20);
    engine::RectTransform* rt = title->rectTransform();
    rt->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    rt->SetPivot({0.f, 1.f});
    rt->SetOffsetMin({114.f, -50.f});
    rt->SetOffsetMax({-36.f, -24.f});
    title->bold = true;
    title->resizeTextForBestFit = true;
    title->resizeTextMinSize = 13;
    title->resizeTextMaxSize = 20;
    title->overflow = engine::TextOverflow::Ellipsis;
    title->alignment = engine::TextAnchor::MiddleLeft;
    title->GetGameObject()->SetActive(false);
    _passiveTitleText = title;
}

// Top and bottom are offsets from the parent's upper edge and therefore negative, while
// rightMargin is given as a positive distance. In the card of 424, left 114 and margin 36 leave
// 274 for the title.
void SkillsDialogView::ConfigurePassiveTitleRect(float left, float rightMargin, float top, float bottom, bool allowWrap,
                                                 int maxFont) {
    engine::Text* title = _passiveTitleText.Get();
    if (title == nullptr) return;
    engine::RectTransform* rt = title->rectTransform();
    rt->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    rt->SetPivot({0.f, 1.f});
    rt->SetOffsetMin({left, bottom});
    rt->SetOffsetMax({-rightMargin, top});
    title->wrap = allowWrap;
    title->resizeTextForBestFit = true;
    title->resizeTextMinSize = 13;
    title->resizeTextMaxSize = maxFont;
    // A title that may wrap can run over its box, while a single line is cut with an ellipsis once
    // it has shrunk to its minimum of 13.
    title->overflow = allowWrap ? engine::TextOverflow::Overflow : engine::TextOverflow::Ellipsis;
}

void SkillsDialogView::PlaceStatPairRow(engine::Text* label, engine::Text* value, float labelX, float labelWidth,
                                        float valueX, float valueWidth, float centreY, float height) {
    if (engine::RectTransform* rt = RectOf(label)) {
        rt->SetAnchoredPosition({labelX, centreY});
        rt->SetSizeDelta({labelWidth, height});
    }
    if (engine::RectTransform* rt = RectOf(value)) {
        rt->SetAnchoredPosition({valueX, centreY});
        rt->SetSizeDelta({valueWidth, height});
    }
}

// Talents hide the damage and mana rows, so the title takes that space and the cost rows move up
// beneath it. Any other school puts the rows back where CaptureDefaultCardLayout found them, or
// they would stay in the talent places.
void SkillsDialogView::ApplyHeaderRowLayout(bool talent, bool costVisible, bool reqVisible) {
    if (!talent) {
        _orbsLabelDefaultRect.Restore(orbsCostText.Get());
        _orbsValueDefaultRect.Restore(orbsCostValueText.Get());
        _reqLabelDefaultRect.Restore(reqLvlText.Get());
        _reqValueDefaultRect.Restore(reqLvlValueText.Get());
        return;
    }
    if (costVisible && reqVisible) {
        // With both rows the title covers 24 to 50, the cost row 53 to 76 and the level row 79 to
        // 102, which ends above the description at 124.
        ConfigurePassiveTitleRect(114.f, 36.f, -24.f, -50.f, false, 20);
        PlaceStatPairRow(orbsCostText.Get(), orbsCostValueText.Get(), 114.f, 176.f, 290.f, 58.f, -64.5f, 23.f);
        PlaceStatPairRow(reqLvlText.Get(), reqLvlValueText.Get(), 114.f, 176.f, 290.f, 58.f, -90.5f, 23.f);
    } else if (costVisible) {
        // With a single row there is room to spare, so the title starts 4 lower and the row, 60 to
        // 84, keeps its full height of 24.
        ConfigurePassiveTitleRect(114.f, 36.f, -28.f, -54.f, false, 20);
        PlaceStatPairRow(orbsCostText.Get(), orbsCostValueText.Get(), 114.f, 176.f, 290.f, 58.f, -72.f, 24.f);
    } else if (reqVisible) {
        ConfigurePassiveTitleRect(114.f, 36.f, -28.f, -54.f, false, 20);
        PlaceStatPairRow(reqLvlText.Get(), reqLvlValueText.Get(), 114.f, 176.f, 290.f, 58.f, -72.f, 24.f);
    } else {
        // With no rows the title gets a box 48 high and may wrap onto a second line.
        ConfigurePassiveTitleRect(114.f, 36.f, -36.f, -84.f, true, 21);
    }
}

// ---- learn and upgrade ----

void SkillsDialogView::OnLearnOrUpgradeClicked() {
    // Handles one press in two ways: the throwing talent asks for confirmation first, and any
    // other spell is upgraded at once.
    if (_progress == nullptr) return;
    const MagicSchool school = _selectedSchool;
    const int type = _selectedSpellType;
    if (IsThrowingMastery(school, type)) {
        if (_router == nullptr) return;
        OkCancelDialogPayload payload;
        payload.Message = L("s_other_s1");
        payload.OkButtonKey = "learn";
        payload.CancelButtonKey = "cancel";
        // The callbacks may run after this dialog has been destroyed, so they hold a Ref and test
        // it on each use instead of capturing this.
        engine::Ref<SkillsDialogView> self(this);
        payload.OnOk = [self] {
            SkillsDialogView* view = self.Get();
            if (view == nullptr) return;
            if (view->_social != nullptr) {
                // The card is refreshed whatever result the service reports, so it shows the level
                // that progress holds afterwards.
                view->_social->UnlockThrowingMasteryViaSocial([self](bool) {
                    if (SkillsDialogView* v = self.Get()) v->RefreshAfterUpgrade();
                });
            } else if (view->_progress != nullptr) {
                // The first talent is never bought: the progress rules raise it without cost.
                view->_progress->TryUpgradeSpell(MagicSchool::Passive, ThrowingMasteryType);
            }
        };
        _router->OpenDialog(DialogId::OkCancel, payload);
        return;
    }
    // Progress decides whether the upgrade goes through, so the press is not judged by the
    // button's state, which may be older.
    if (_progress->TryUpgradeSpell(school, type)) {
        RefreshAfterUpgrade();
        return;
    }
    std::string failKey;
    // A failed attempt returns no reason, so it is asked for separately. Missing orbs open their
    // dialog, and other reasons leave the screen as it is.
    _progress->CanUpgradeSpell(school, type, failKey);
    if (failKey == "not_enough_orbs" && _router != nullptr) _router->OpenDialog(DialogId::NotEnoughOrbs);
}

// Brings the ledger, the rail marks and the card in line with progress while keeping the buttons,
// the selection and the scroll position. Both the orb and upgrade events and the press itself end
// here, so it may run more than once for one upgrade.
void SkillsDialogView::RefreshAfterUpgrade() {
    if (StatsDisplayView* stats = statsDisplay.Get()) stats->Refresh();
    RefreshSpellButtonStates();
    RefreshSelectedSpellCard();
}

}  // namespace gv
