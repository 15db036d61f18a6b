/*
 * Fills the challenge card each time it is shown and builds its rank ladder in code. OnShow takes
 * the level id from the payload, derives a school prefix from it, and uses that prefix to pick the
 * emblem, glow, medals and ladder art. Scores, rank and rows come from the leaderboard service,
 * and a missing service leaves zeros and hidden rows. The ladder nodes are created once and then
 * only recoloured, so EnsureRankLadderUi has to run before RefreshVisualRankLadder. The stored id
 * is also what Fight starts.
 */
#include "ui/dialogs/ChallengeDetailsDialogView.h"

#include "core/GameConstants.h"
#include "core/GameEnumExtensions.h"
#include "core/ILeaderboardService.h"
#include "core/Numeric.h"
#include "core/ServiceLocator.h"
#include "data/LevelDatabaseSO.h"
#include "data/LevelEntry.h"
#include "data/SpriteRegistrySO.h"
#include "engine/core/GameObject.h"
#include "ui/BattleStartGate.h"
#include "ui/DialogPayloads.h"
#include "ui/NineSliceDialogFrame.h"
#include "ui/widgets/SpellCooldownDisplayView.h"
#include "ui/UiVisualGuard.h"

namespace gv {
namespace {

// Tints for rank art that is not earned yet. The next rank is brighter and more opaque than the
// locked ones, so the coming goal stands out.
constexpr engine::Color NextBadge{0.75f, 0.75f, 0.82f, 0.85f};
constexpr engine::Color LockedBadge{0.42f, 0.44f, 0.52f, 0.65f};
// Used when a rank has no art: the plain disc takes this one colour for both the next and the
// locked state.
constexpr engine::Color DiscUnearned{0.28f, 0.3f, 0.38f, 0.85f};
constexpr engine::Color WaveUnearned{0.76f, 0.78f, 0.86f, 0.85f};
constexpr engine::Color BonusEarned{0.28f, 0.92f, 0.56f, 1.f};
constexpr engine::Color BonusUnearned{0.68f, 0.72f, 0.8f, 0.8f};

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

std::string RankSpriteName(const std::string& prefix, int n) { return "rang_" + prefix + "_" + std::to_string(n); }

}  // namespace

// Matches on the leading characters, so "ch_i_2" gives "i". An id that fits none of the three
// schools, "ch_u" included, ends up as "u". The result becomes part of sprite names, so a new
// prefix needs matching art.
std::string ChallengeDetailsDialogView::ResolveChallengeSchoolPrefix(std::string_view levelId) {
    if (levelId.empty() || StartsWith(levelId, "ch_f")) return "f";
    if (StartsWith(levelId, "ch_i")) return "i";
    if (StartsWith(levelId, "ch_d")) return "d";
    return "u";
}

// The summary card takes its glow colour from here too, so a change shows on both cards. An
// unknown prefix gets the same gold as "u".
engine::Color ChallengeDetailsDialogView::SchoolAccent(std::string_view prefix) {
    if (prefix == "f") return UiVisualGuard::PalettePyro;
    if (prefix == "i") return UiVisualGuard::PaletteCryo;
    if (prefix == "d") return UiVisualGuard::PaletteSpirit;
    return UiVisualGuard::PaletteWarmGold;
}

// Looks in three places in turn: the fixed table by exact id, then the level's own name key, then
// the id itself. The result is therefore empty only for an empty id, and a null database just
// skips the second step.
std::string ChallengeDetailsDialogView::ResolveChallengeTitleKey(std::string_view levelId, const LevelDatabaseSO* levels) {
    static constexpr std::pair<std::string_view, const char*> Titles[] = {
        {"ch_f_1", "S_fire"}, {"ch_f_2", "S_fire_adv"},   {"ch_i_1", "S_ice"},     {"ch_i_2", "S_ice_adv"},
        {"ch_d_1", "S_death"}, {"ch_d_2", "S_death_adv"}, {"ch_u", "S_ultimate"},
    };
    for (const auto& [id, key] : Titles)
        if (id == levelId) return key;
    if (levels != nullptr)
        if (auto entry = levels->Get(levelId); entry && !entry->nameKey.empty()) return entry->nameKey;
    return std::string(levelId);
}

// Tier 1 is never returned, and a position outside 1 to 3, even zero or below, gets tier 2.
int ChallengeDetailsDialogView::MedalTierForPosition(int position) {
    if (position == 1) return 4;
    return position == 2 || position == 3 ? 3 : 2;
}

int ChallengeDetailsDialogView::RankBonusPercent(int rank) {
    // Rounding is needed because float arithmetic can land just under the whole number: a
    // multiplier of 1.03f gives about 2.999997, which a bare cast would cut to 2.
    const float bonus = (GetDamageMultiplier(static_cast<RankType>(rank)) - 1.f) * 100.f;
    return static_cast<int>(RoundHalfEven(bonus));
}

// Node indexes start at 0 while ranks start at 1, so the node whose index equals the earned rank
// is the next one. With rank 2, nodes 0 and 1 are Earned, 2 is Next and 3 is Locked. With rank 4
// there is no Next node.
ChallengeDetailsDialogView::NodeState ChallengeDetailsDialogView::NodeStateFor(int nodeIndex, int earnedRank) {
    if (nodeIndex < earnedRank) return NodeState::Earned;
    return nodeIndex == earnedRank ? NodeState::Next : NodeState::Locked;
}

void ChallengeDetailsDialogView::Awake() {
    if (TmvButton* fight = btnFight.Get()) {
        fight->SetOnClick([this] { OnFightPressed(); });
        fight->SetCtaBreathingEnabled(true);
    }
    if (TmvButton* back = btnBack.Get()) {
        back->SetFlipX(false);
        back->SetOnClick([this] { CloseSelf(); });
    }
}

void ChallengeDetailsDialogView::OnShow(const std::any& payload) {
    // The pointer form of any_cast yields null instead of throwing when the payload is empty or of
    // another type, and the card then shows the default challenge.
    const auto* details = std::any_cast<ChallengeDetailsPayload>(&payload);
    _challengeId = details != nullptr ? details->ChallengeLevelId : DefaultChallengeId;
    const auto* board = ServiceLocator::TryGet<ILeaderboardService>();
    const auto* levels = ServiceLocator::TryGet<LevelDatabaseSO>();
    const auto* sprites = ServiceLocator::TryGet<SpriteRegistrySO>();
    const std::string prefix = ResolveChallengeSchoolPrefix(_challengeId);

    if (engine::Image* emblem = challengeEmblemImage.Get(); emblem != nullptr && sprites != nullptr) {
        emblem->sprite = UiVisualGuard::TryResolveSprite(sprites, {"icon_ch_" + prefix + "_descr"});
        // An emblem without art is switched off, and a later show with art switches it on again.
        emblem->SetEnabled(emblem->sprite != nullptr);
        UiVisualGuard::EnforceAspectSafe(emblem, false, false);
    }
    if (NineSliceDialogFrame* frame = DialogFrame()) frame->SetAmbientGlowColor(SchoolAccent(prefix).WithAlpha(0.18f));
    if (engine::Text* title = challengeTitleText.Get()) {
        title->color = GameConstants::ColorNavy;
        title->text = ResolveLocalized("", ResolveChallengeTitleKey(_challengeId, levels));
    }
    if (engine::Image* rule = headerDividerImage.Get()) rule->color = GameConstants::ColorNavy;
    const int bestWave = board != nullptr ? board->GetBestWave(_challengeId) : 0;
    if (engine::Text* score = yourScoreText.Get()) {
        score->color = GameConstants::ColorNavy;
        score->text = ResolveLocalized("", "your_score") + " " + std::to_string(bestWave);
    }
    // Without a leaderboard the rank is 0, which makes the first node Next and the rest Locked.
    const int earned = board != nullptr ? static_cast<int>(board->GetRank(_challengeId)) : 0;
    // The nodes have to exist before the refresh, which silently skips missing ones.
    EnsureRankLadderUi(sprites);
    RefreshVisualRankLadder(prefix, earned, sprites);

    const std::vector<LeaderboardRow> rows = board != nullptr ? board->GetTopEntries(_challengeId) : std::vector<LeaderboardRow>{};
    // The loop runs over the slots, not the rows: surplus slots are hidden and surplus rows are
    // not shown. With 10 slots and 4 rows, slots 4 to 9 go inactive.
    for (size_t k = 0; k < rowSlots.size(); ++k) {
        LeaderboardRowSlot& slot = rowSlots[k];
        const bool active = k < rows.size();
        if (engine::GameObject* root = slot.rowRoot.Get()) root->SetActive(active);
        if (!active) continue;
        const LeaderboardRow& row = rows[k];
        // White picks the local player's row out of the gold ones.
        const engine::Color colour = row.IsLocalPlayer ? GameConstants::ColorWhite : GameConstants::ColorGold;
        if (engine::Image* medal = slot.rankMedalImage.Get(); medal != nullptr && sprites != nullptr) {
            medal->sprite = UiVisualGuard::TryResolveSprite(sprites, {RankSpriteName(prefix, MedalTierForPosition(row.RankPosition))});
            medal->SetEnabled(medal->sprite != nullptr);
            UiVisualGuard::EnforceAspectSafe(medal, false, false);
        }
        if (engine::Text* position = slot.rankNumberText.Get()) {
            position->color = colour;
            position->text = std::to_string(row.RankPosition) + ".";
        }
        if (engine::Text* name = slot.playerNameText.Get()) {
            name->color = colour;
            // The name stays on one line: it may shrink from size 21 to 15, and the ellipsis deals
            // with what still does not fit.
            name->wrap = false;
            name->overflow = engine::TextOverflow::Ellipsis;
            name->resizeTextForBestFit = true;
            name->resizeTextMinSize = 15;
            name->resizeTextMaxSize = 21;
            name->text = row.PlayerName;
        }
        if (engine::Text* wave = slot.waveScoreText.Get()) {
            wave->color = colour;
            wave->text = std::to_string(row.WaveScore);
        }
    }
    if (TmvButton* fight = btnFight.Get()) fight->SetText(ResolveLocalized("", "fight"));
    if (TmvButton* back = btnBack.Get()) back->SetText(ResolveLocalized("", "back"));
}

// Tries two sprites in turn and accepts only one with a border, since the track is stretched as a
// sliced panel. The fallBack flag decides what happens when neither fits: true puts a dark rounded
// plaque in place, false leaves the present look alone.
void ChallengeDetailsDialogView::ApplyTrackSprite(const SpriteRegistrySO* sprites, bool fallBack) {
    engine::Image* track = _trackImage.Get();
    if (track == nullptr) return;
    auto art = UiVisualGuard::TryResolveSprite(sprites, {"ui_ledger_pill_9slice"});
    if (!UiVisualGuard::HasBorder(art.get())) art = UiVisualGuard::TryResolveSprite(sprites, {"ui_rank_ladder_track_9slice"});
    if (UiVisualGuard::HasBorder(art.get())) {
        UiVisualGuard::EnforceSlicedPanel(track, art);
        track->color = engine::Color::White();
    } else if (fallBack) {
        UiVisualGuard::EnforceSlicedPanel(track, UiVisualGuard::GetOrCreateRoundedPlaqueSprite());
        track->color = {0.09f, 0.12f, 0.22f, 0.9f};
    }
    track->raycastTarget = false;
}

// Can be called on every show. The first badge stands for the whole set, because the loop below
// creates all nodes in one go. If neither a container nor a score text with a parent is there,
// nothing is built and the refresh has no nodes to fill.
void ChallengeDetailsDialogView::EnsureRankLadderUi(const SpriteRegistrySO* sprites) {
    if (rankLadderContainer != nullptr && _nodeBadges[0] != nullptr) return;
    engine::RectTransform* parent = rankLadderContainer.Get();
    if (parent == nullptr && yourScoreText != nullptr)
        parent = engine::RectTransform::Of(yourScoreText->GetGameObject()->Parent());
    if (parent == nullptr) return;
    if (rankLadderContainer == nullptr) {
        // A track already present under that name is reused with its own layout; the size and
        // position below apply only to a newly created one.
        engine::GameObject* found = parent->GetGameObject()->FindChild("RankLadderTrack");
        engine::RectTransform* track = found != nullptr ? engine::RectTransform::Of(found) : nullptr;
        if (track == nullptr) {
            track = engine::CreateUiObject("RankLadderTrack", parent);
            track->SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
            track->SetPivot({0.5f, 0.f});
            track->SetAnchoredPosition({0.f, 6.f});
            track->SetSizeDelta({368.f, 52.f});
        }
        rankLadderContainer = track;
    }
    engine::GameObject* trackObject = rankLadderContainer->GetGameObject();
    _trackImage = trackObject->GetComponent<engine::Image>();
    if (_trackImage == nullptr) _trackImage = trackObject->AddComponent<engine::Image>();
    ApplyTrackSprite(sprites, true);
    // Reached with badges present when only the container reference was empty; building again
    // would duplicate the nodes.
    if (_nodeBadges[0] != nullptr) return;
    for (int n = 1; n <= RankCount; ++n) {
        engine::RectTransform* node = engine::CreateUiObject("TierNode_" + std::to_string(n), rankLadderContainer.Get());
        node->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        node->SetPivot({0.5f, 0.5f});
        // Nodes are 80 wide around the NodeX centres, so the first spans -168 to -88 and the
        // second -83 to -3. All four fit in the 368 wide track, which reaches from -184 to 184.
        // Wider nodes would overlap.
        node->SetAnchoredPosition({NodeX[n - 1], 0.f});
        node->SetSizeDelta({80.f, 38.f});
        engine::RectTransform* badgeRect = engine::CreateUiObject("Badge", node);
        badgeRect->SetAnchors({0.f, 0.5f}, {0.f, 0.5f});
        badgeRect->SetPivot({0.f, 0.5f});
        badgeRect->SetAnchoredPosition({2.f, 0.f});
        badgeRect->SetSizeDelta({26.f, 26.f});
        auto* badge = badgeRect->GetGameObject()->AddComponent<engine::Image>();
        badge->preserveAspect = true;
        badge->raycastTarget = false;
        _nodeBadges[n - 1] = badge;
        // Labels start at 31, just past the badge that ends at 2 + 26 = 28, and their width of 48
        // takes them to 79 in the 80 wide node. The wave sits above the middle and the bonus below
        // it.
        _nodeWaves[n - 1] = CreateLadderLabel(node, "Wave", {31.f, 7.f}, 12);
        _nodeBonuses[n - 1] = CreateLadderLabel(node, "Bonus", {31.f, -8.f}, 12);
    }
}

engine::Text* ChallengeDetailsDialogView::CreateLadderLabel(engine::RectTransform* parent, const std::string& name,
                                                            engine::Vec2 position, int fontSize) {
    engine::RectTransform* rt = engine::CreateUiObject(name, parent);
    rt->SetAnchors({0.f, 0.5f}, {0.f, 0.5f});
    rt->SetPivot({0.f, 0.5f});
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta({48.f, 16.f});
    auto* label = rt->GetGameObject()->AddComponent<engine::Text>();
    // The label borrows its font from the title, or from the score text if there is no title, to
    // match the rest of the card. With neither, it keeps the component's default.
    const engine::Text* fontFrom = challengeTitleText != nullptr ? challengeTitleText.Get() : yourScoreText.Get();
    if (fontFrom != nullptr) label->fontName = fontFrom->fontName;
    label->fontSize = fontSize;
    label->alignment = engine::TextAnchor::MiddleLeft;
    label->wrap = false;
    label->raycastTarget = false;
    return label;
}

void ChallengeDetailsDialogView::RefreshVisualRankLadder(const std::string& schoolPrefix, int earnedRank,
                                                         const SpriteRegistrySO* sprites) {
    // Passing false keeps the plaque that EnsureRankLadderUi may have set, while still picking up
    // proper track art if it can be resolved now.
    ApplyTrackSprite(sprites, false);
    for (int i = 0; i < RankCount; ++i) {
        const NodeState state = NodeStateFor(i, earnedRank);
        const bool earned = state == NodeState::Earned;
        if (engine::Image* badge = _nodeBadges[i].Get()) {
            // Rank art carries its own colours, so an earned badge is tinted white and the others
            // are dimmed. The disc has no school colour of its own and takes the accent when
            // earned.
            if (auto art = UiVisualGuard::TryResolveSprite(sprites, {RankSpriteName(schoolPrefix, i + 1)})) {
                badge->sprite = art;
                badge->color = earned ? engine::Color::White() : state == NodeState::Next ? NextBadge : LockedBadge;
            } else {
                badge->sprite = SpellCooldownDisplayView::GetOrCreateSolidDiscSprite();
                badge->color = earned ? SchoolAccent(schoolPrefix) : DiscUnearned;
            }
            UiVisualGuard::EnforceAspectSafe(badge, false, false);
        }
        if (engine::Text* wave = _nodeWaves[i].Get()) {
            wave->text = "W" + std::to_string(RankWaves[i]);
            wave->color = earned ? UiVisualGuard::PaletteWarmGold : WaveUnearned;
        }
        if (engine::Text* bonus = _nodeBonuses[i].Get()) {
            // Node i stands for rank i + 1, both here and in the sprite name above.
            bonus->text = "+" + std::to_string(RankBonusPercent(i + 1)) + "%";
            bonus->color = earned ? BonusEarned : BonusUnearned;
        }
    }
}

void ChallengeDetailsDialogView::OnFightPressed() {
    CloseAllModals();
    BattleStartGate::TryStartBattle(_challengeId, GameMode::Normal);
}

}  // namespace gv
