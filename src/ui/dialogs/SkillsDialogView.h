/*
 * Keeps the selection, scene references and spawned rail parts that a skills dialog works on. The
 * selection is a school plus a spell type, held in two fields, with public methods to change it
 * and to refresh the buttons and the card. Parts named by the scene are held through Ref, while
 * the rail's spawned parts are tracked in lists of plain pointers. The text and layout rules are
 * static, so they take their input as arguments and can be called without a dialog.
 */
#pragma once
// The skills dialog: four school tabs (fire, ice, death, talents), a scrolling rail of the
// school's spells drawn on a sword, and the card of the chosen spell where spells and
// talents are learned and upgraded for orbs. The hero ledger sits above it. The chosen
// school and spell stay with the dialog object between openings.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/GameEvents.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/BaseDialogView.h"

namespace gv {

// Declarations are enough here because the header names these types through pointers, references
// and Ref. Code that touches their members has to include their own headers.
class IHelpTriggerService;
class IProgressService;
class IScreenRouter;
class ISocialService;
class SpellDatabaseSO;
class SpriteRegistrySO;
class StatsDisplayView;
class TmvButton;
struct SpellLevelEntry;

class SkillsDialogView : public BaseDialogView {
public:
    // Colour channels run from 0 to 1, with alpha last. The two unlearned tints are both opaque
    // and differ in brightness: 0.38 in red and green for locked against 0.62 for ready.
    static constexpr engine::Color RequirementWarningRed{1.f, 0.f, 0.f, 1.f};
    static constexpr engine::Color UnlearnedLockedTint{0.38f, 0.38f, 0.44f, 1.f};
    static constexpr engine::Color UnlearnedReadyTint{0.62f, 0.62f, 0.68f, 1.f};
    static constexpr engine::Color UnlitPipColor{0.45f, 0.5f, 0.62f, 0.88f};
    static constexpr engine::Color NextLevelBonusColor{0.06f, 0.44f, 0.28f, 1.f};
    // This equals the starting value of _selectedSpellType, whose starting school is Fire, so
    // comparing the type alone cannot tell the two apart. Check the school as well.
    static constexpr int ThrowingMasteryType = 1;

    // Remembers where a label sat and how large it was, so a changed layout can be undone.
    // Anchors, pivot and font settings are not part of it. Restore is const, so one snapshot can
    // be applied repeatedly.
    struct StatRectSnapshot {
        engine::Vec2 AnchoredPosition{};
        engine::Vec2 SizeDelta{};
        // Tells a snapshot that was never filled from one taken of a label at position zero with
        // zero size.
        bool Valid = false;
        static StatRectSnapshot Capture(const engine::Text* label);
        void Restore(engine::Text* label) const;
    };

    // Scene references.
    engine::Ref<StatsDisplayView> statsDisplay;
    engine::Ref<TmvButton> tabFire, tabIce, tabDeath, tabOther;
    // Each school has a big and a small sprite, the pair that SetTabVisual takes. Shared ownership
    // keeps a sprite alive while the dialog holds it, and an empty pointer means none has been
    // assigned.
    std::shared_ptr<engine::Sprite> fireBigSprite, fireSmallSprite, iceBigSprite, iceSmallSprite, deathBigSprite,
        deathSmallSprite, otherBigSprite, otherSmallSprite;
    engine::Ref<engine::ScrollRect> spellRailScrollRect;
    engine::Ref<engine::RectTransform> spellRailContent;
    engine::Ref<engine::RectTransform> swordBladeRect;
    engine::Ref<TmvButton> spellButtonTemplate;
    engine::Ref<engine::Image> selectedSpellIcon;
    engine::Ref<engine::Text> dmgStatText, dmgValueText, manaStatText, manaValueText, orbsCostText, orbsCostValueText,
        reqLvlText, reqLvlValueText;
    engine::Ref<engine::Text> descriptionText;
    engine::Ref<engine::Text> nextLevelBonusText;
    engine::Ref<TmvButton> btnLearnUpgrade, btnBack;

    SkillsDialogView();

    void SelectSchool(MagicSchool school);
    void SelectSpell(int spellType);
    void RefreshSpellButtonStates();
    void RefreshSelectedSpellCard();
    void OnLearnOrUpgradeClicked();
    void RefreshAfterUpgrade();
    void OnReturnedToTop() override;

    MagicSchool SelectedSchool() const { return _selectedSchool; }
    int SelectedSpellType() const { return _selectedSpellType; }
    // These accessors return references to the live lists, not copies. A caller that holds one
    // across a change to the rail sees the changed contents, and iterators into it may no longer
    // be valid.
    const std::vector<TmvButton*>& SpawnedSpellButtons() const { return _spawnedSpellButtons; }
    const std::vector<engine::Image*>& SpawnedUpgradeIndicators() const { return _spawnedUpgradeIndicators; }
    const std::vector<engine::Text*>& SpawnedLevelBadges() const { return _spawnedLevelBadges; }
    const std::vector<std::vector<engine::Image*>>& SpawnedMasteryPips() const { return _spawnedMasteryPips; }
    // Null as long as the reference is unset, so callers must test the result. The same holds for
    // PassiveTitle.
    engine::Text* SelectedLevelBadge() const { return _selectedLevelBadgeText.Get(); }
    engine::Text* PassiveTitle() const { return _passiveTitleText.Get(); }

    // Rules, table-checked by the tests.
    static int CountSpellMaxLevel(const SpellDatabaseSO* spells, MagicSchool school, int spellType);
    // The result comes back in two ways: the bool reports whether a split was made, and title and
    // body are written through the references.
    static bool TrySplitLocalizedTitleAndBody(const std::string& text, std::string& title, std::string& body);
    static std::string ResolvePassiveTitleFallback(int spellType);
    static std::string FormatNextLevelDesc(const std::string& raw);
    static std::string FormatSpellDescription(const SpellLevelEntry* entry, bool talent);
    // The orbs label cut to its last word when longer than 7 characters and holding a space.
    static std::string ShortenOrbsLabel(const std::string& label);
    // Width of the blade under `buttonsWidth` of buttons.
    static float ComputeBladeWidth(float left, float right, float spacing, float buttonsWidth, int count, float bladeX,
                                   bool talentTab);
    static float RailLeftPadding(bool hiltShown, bool talentTab);
    static engine::Vec2 FrameCenterFor(float dialogHeight);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    void OnShow(const std::any& payload) override;

private:
    void LookUpServices();
    void FillMissingTabSprites();
    void CaptureTabHeights();
    void AttachBookmarkRibbon(TmvButton* tab, const char* key);
    void UpdateTabVisuals();
    void SetTabVisual(TmvButton* tab, MagicSchool school, const std::shared_ptr<engine::Sprite>& big,
                      const std::shared_ptr<engine::Sprite>& small);
    void AnchorFrameAt(engine::Vec2 center);
    void RebuildSpellRail();
    bool ArrangeSwordHilt(bool talentTab);
    void LayOutBlade(bool hiltShown, bool talentTab, float buttonsWidth, int count);
    TmvButton* CloneSpellButton(int school, int spellType);
    engine::Image* CreateUpgradeIndicatorDot(TmvButton* button);
    engine::Text* CreateSpellLevelBadge(TmvButton* button);
    std::vector<engine::Image*> CreateMasteryPipRow(TmvButton* button, int count);
    void CreateUltimateSigilTag(TmvButton* button, int spellType);
    engine::Text* NewLabel(const char* name, engine::RectTransform* parent, int size);

    void CaptureDefaultCardLayout();
    void ApplyStatPair(engine::Text* label, engine::Text* value, bool visible, const std::string& labelText,
                       const std::string& valueText, engine::Color color, int labelMax, int valueMax);
    void EnsurePassiveTitleHeader();
    void ConfigurePassiveTitleRect(float left, float rightMargin, float top, float bottom, bool allowWrap, int maxFont);
    void ApplyHeaderRowLayout(bool talent, bool costVisible, bool reqVisible);
    // Label and value share one centre height and one box height, which keeps the pair on a common
    // row while their x positions and widths are set separately.
    static void PlaceStatPairRow(engine::Text* label, engine::Text* value, float labelX, float labelWidth, float valueX,
                                 float valueWidth, float centreY, float height);

    void OnOrbsChanged(const OrbsChangedEvent& e);
    void OnSpellUpgraded(const SpellUpgradedEvent& e);
    void OnLanguageChanged(const LanguageChangedEvent& e);

    // Plain pointers that own nothing and start as null. The spell database and sprite registry
    // are const, so the dialog can read them but not change them through these fields.
    IProgressService* _progress = nullptr;
    IHelpTriggerService* _help = nullptr;
    ISocialService* _social = nullptr;
    IScreenRouter* _router = nullptr;
    const SpellDatabaseSO* _spells = nullptr;
    const SpriteRegistrySO* _sprites = nullptr;

    // These pointers do not keep their objects alive. Whoever destroys the spawned buttons must
    // clear the lists in the same step, or the accessors above would hand out dangling pointers.
    std::vector<TmvButton*> _spawnedSpellButtons;
    std::vector<engine::Image*> _spawnedUpgradeIndicators;
    std::vector<engine::Text*> _spawnedLevelBadges;
    std::vector<std::vector<engine::Image*>> _spawnedMasteryPips;
    // The array starts as four zeros, and zero is also a possible height, so the flag beside it is
    // what says whether real values have been captured.
    std::array<float, 4> _tabBaseY{};
    bool _capturedTabBaseY = false;
    // These initial values apply once, when the dialog object is constructed. Showing it again
    // does not run them.
    MagicSchool _selectedSchool = MagicSchool::Fire;
    int _selectedSpellType = 1;
    float _indicatorPulsePhase = 0.f;

    engine::Ref<engine::Text> _selectedLevelBadgeText;
    engine::Ref<engine::Text> _passiveTitleText;
    // Guards the default positions below. Capturing again after the card has been rearranged would
    // record the changed layout as the default.
    bool _capturedDefaultCardLayout = false;
    engine::Vec2 _selectedIconBasePos{};
    StatRectSnapshot _orbsLabelDefaultRect, _orbsValueDefaultRect, _reqLabelDefaultRect, _reqValueDefaultRect;
};

}  // namespace gv
