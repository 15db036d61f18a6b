/*
 * Fills a screen of trial cards with titles, scores and rank medals, and decides which dialog a
 * card press opens. Start takes the services, then wires, lays out and fills the cards in that
 * order, because the label refresh writes only to labels that the layout step has registered.
 * Afterwards rank events redraw scores and medals, and language events rewrite the texts. Title
 * labels and medals are kept in two maps keyed by level id, so later refreshes reuse them. The
 * text and prerequisite rules are static and take their services as arguments, null included, so
 * they need no live screen.
 */
#include "ui/screens/ChallengesScreen.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/GameConstants.h"
#include "core/GameEnumExtensions.h"
#include "core/GameEventBus.h"
#include "core/ILeaderboardService.h"
#include "core/ILocalizationService.h"
#include "core/IProgressService.h"
#include "core/IScreenRouter.h"
#include "core/ServiceLocator.h"
#include "data/SpriteRegistrySO.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Utf8.h"
#include "engine/ui/RectTransform.h"
#include "services/AppBootstrap.h"
#include "services/ProgressService.h"
#include "ui/BgFullBleedFitter.h"
#include "ui/DialogPayloads.h"
#include "ui/ModalStackManager.h"
#include "ui/UiSpriteResolver.h"
#include "ui/UiVisualGuard.h"
#include "ui/widgets/TmvButton.h"

namespace gv {

namespace {

// compare clamps the length to what s holds, so a string shorter than the prefix simply differs
// and an empty one does not throw.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }
bool EndsWith(const std::string& s, const std::string& suffix) {
    // The size test has to come first: the subtraction is unsigned and would wrap for a short
    // string, and compare throws when the start lies past the end.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Culture-invariant: only an ASCII first letter changes.
std::string UpperFirst(std::string s) {
    // toupper is undefined for negative values, which the bytes of a UTF-8 text can be where char
    // is signed, hence the cast through unsigned char.
    if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

// With no localisation service the key itself becomes the text, so the caller still has something
// to show.
std::string Get(ILocalizationService* localization, const std::string& key) {
    return localization != nullptr ? localization->Get(key) : key;
}

const char* RankEnumName(int rank) {
    switch (rank) {
        case 1: return "R1_Disciple";
        case 2: return "R2_Adept";
        case 3: return "R3_Wizzard";
        case 4: return "R4_Archimage";
        default: return "RNO";
    }
}

// Gives the middle part of the medal sprite key. "ch_i_2" yields "i", while "ch_u" and ids with no
// known prefix fall through to "u"; an empty id counts as "f".
std::string SchoolPrefix(const std::string& id) {
    if (id.empty() || StartsWith(id, "ch_f")) return "f";
    if (StartsWith(id, "ch_i")) return "i";
    if (StartsWith(id, "ch_d")) return "d";
    return "u";
}

// The first n code points of a UTF-8 text, and its length in code points.
size_t CodePointCount(const std::string& s) {
    size_t n = 0;
    // Continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter such as "é"
    // counts once.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
// Cuts just before the lead byte of the code point after the n-th, so a multi-byte character is
// not split. For "aéb" and n = 2 the cut falls at byte 3 and leaves "aé".
std::string FirstCodePoints(const std::string& s, size_t n) {
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (count == n) return s.substr(0, i);
            ++count;
        }
    }
    // Reached when the text has n code points or fewer, so it is returned whole.
    return s;
}

// The limit is exclusive: a name of exactly limit code points is already cut. With 23 and 19, a
// name of 22 stays whole and one of 23 becomes 19 plus three dots, again 22 long. Keep must stay
// at least three below limit, or the result could outgrow the names left whole.
std::string Shorten(const std::string& name, size_t limit, size_t keep) {
    if (name.empty()) return {};
    if (CodePointCount(name) < limit) return name;
    return FirstCodePoints(name, keep) + "...";
}

// Holds a score to one line: the font shrinks between the two sizes first, and what still does not
// fit ends in an ellipsis. The label must not be null.
void ConfigureScoreLabel(engine::Text* label, int minSize, int maxSize) {
    label->wrap = false;
    label->overflow = engine::TextOverflow::Ellipsis;
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = minSize;
    label->resizeTextMaxSize = maxSize;
}

// An object whose transform is not a RectTransform is left as it is.
void PlaceRect(engine::GameObject* go, engine::Vec2 position, engine::Vec2 size) {
    if (auto* rt = dynamic_cast<engine::RectTransform*>(go->GetTransform())) {
        rt->SetAnchoredPosition(position);
        rt->SetSizeDelta(size);
    }
}

}  // namespace

// ---- rules ---------------------------------------------------------------------

std::string ChallengesScreen::ResolveTrialCardTitleKey(const std::string& levelId) {
    static const std::pair<const char*, const char*> keys[] = {
        {"ch_f_1", "S_fire"}, {"ch_f_2", "S_fire_adv"},   {"ch_i_1", "S_ice"},     {"ch_i_2", "S_ice_adv"},
        {"ch_d_1", "S_death"}, {"ch_d_2", "S_death_adv"}, {"ch_u", "S_ultimate"},
    };
    for (const auto& [id, key] : keys)
        if (levelId == id) return key;
    // An unknown id comes back unchanged and then serves as its own lookup key.
    return levelId;
}

// Puts the school on a line of its own, as the school cards are narrow: "Trial of Fire" becomes
// "Trial of" and "Fire". The wider "ch_u" card keeps its text unbroken, and so does a text that
// does not start with the English prefix.
std::string ChallengesScreen::FormatTrialCardTitle(const std::string& levelId, const std::string& text) {
    if (text.empty()) return {};
    static const std::string prefix = "Trial of ";
    if (levelId != "ch_u" && StartsWith(text, prefix)) return "Trial of\n" + text.substr(prefix.size());
    return text;
}

std::string ChallengesScreen::FormatCardScoreName(const std::string& name) { return Shorten(name, 23, 19); }
// Tighter than the card limit: 15 characters stay whole, while 16 or more keep the first 12 and
// the dots.
std::string ChallengesScreen::FormatHeaderName(const std::string& name) { return Shorten(name, 16, 12); }

std::string ChallengesScreen::ValidateChallengePrerequisites(IProgressService* progress, const std::string& id) {
    if (progress == nullptr) return {};
    // The concrete service answers with its own rule; the checks below serve other implementations
    // of the interface.
    if (auto* game = dynamic_cast<ProgressService*>(progress)) return game->GetChallengePrerequisiteFailureKey(id);
    // Looks at the first spell slot alone; a level of 0 or less counts as not learned.
    auto noSpell = [progress](MagicSchool school) {
        return progress->GetSpellLevel(school, static_cast<int>(SpellSlotType::Spell1)) <= 0;
    };
    if ((id == "ch_f_1" || id == "ch_f_2") && noSpell(MagicSchool::Fire)) return "sorry_need_to_have_at_least_one_spell_fire";
    if ((id == "ch_i_1" || id == "ch_i_2") && noSpell(MagicSchool::Ice)) return "sorry_need_to_have_at_least_one_spell_ice";
    if ((id == "ch_d_1" || id == "ch_d_2") && noSpell(MagicSchool::Death))
        return "sorry_need_to_have_at_least_one_spell_death";
    // The ultimate trial asks about all three schools, and one locked school is enough to refuse
    // it.
    if (id == "ch_u" && (!progress->IsSchoolUnlocked(MagicSchool::Fire) || !progress->IsSchoolUnlocked(MagicSchool::Ice) ||
                         !progress->IsSchoolUnlocked(MagicSchool::Death)))
        return "sorry_need_to_have_at_least_one_spell_all";
    return {};
}

std::string ChallengesScreen::ResolveTrialsHeaderTitle(ILocalizationService* localization) {
    const std::string t = localization != nullptr ? localization->Get("challenges") : "Arcane Trials";
    // A lookup that returns the key itself is treated like an empty one, as a missing translation,
    // and falls back to the English title.
    if (t.empty() || t == "challenges") return "Arcane Trials";
    return UpperFirst(t);
}

// Compares ranks as numbers, so the higher value wins: ranks 1 and 3 give 3. No leaderboard gives
// 0, which AppendRankLine prints as no rank.
int ChallengesScreen::GetBestRank(const ILeaderboardService* leaderboard, const std::string& a, const std::string& b) {
    if (leaderboard == nullptr) return 0;
    return std::max(static_cast<int>(leaderboard->GetRank(a)), static_cast<int>(leaderboard->GetRank(b)));
}

// Adds one line to text and ends it with a newline, so calls can follow each other directly. The
// name and its bonus come from the rank alone.
void ChallengesScreen::AppendRankLine(std::string& text, ILocalizationService* localization,
                                      const std::string& elementKey, int rank) {
    const std::string name = UpperFirst(Get(localization, elementKey));
    // Rank 0 has no title or bonus to look up, so it gets dashes and leaves early.
    if (rank == 0) {
        text += name + ": " + (localization != nullptr ? localization->Get("dashes_") : "--") + " (+0%)\n";
        return;
    }
    const RankType r = static_cast<RankType>(rank);
    const std::string key = GetTitleKey(r);
    const std::string title = localization != nullptr && !key.empty() ? localization->Get(key) : RankEnumName(rank);
    // Rounded rather than truncated, because a multiplier such as 1.15f is stored slightly below
    // 1.15 and a plain cast could turn 15% into 14%.
    const int bonus = static_cast<int>(std::nearbyint((GetDamageMultiplier(r) - 1.f) * 100.f));
    text += name + ": " + title + " (+" + std::to_string(bonus) + "%)\n";
}

// Puts a heading and four rank lines into one string for the info dialog. A school has two trials
// and shows the better rank of the pair; the ultimate trial has one and is read directly. The
// newline left by the last line is trimmed, as the dialog text should not end in blank space.
std::string ChallengesScreen::BuildRankSummary(ILocalizationService* localization,
                                               const ILeaderboardService* leaderboard) {
    std::string text;
    const std::string h = localization != nullptr ? localization->Get("challenges") : "Challenges";
    if (!h.empty()) text += UpperFirst(h) + "\n\n";
    AppendRankLine(text, localization, "fire", GetBestRank(leaderboard, "ch_f_1", "ch_f_2"));
    AppendRankLine(text, localization, "ice", GetBestRank(leaderboard, "ch_i_1", "ch_i_2"));
    AppendRankLine(text, localization, "death", GetBestRank(leaderboard, "ch_d_1", "ch_d_2"));
    AppendRankLine(text, localization, "all",
                   leaderboard != nullptr ? static_cast<int>(leaderboard->GetRank("ch_u")) : 0);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

// ---- lifecycle -----------------------------------------------------------------

void ChallengesScreen::Awake() { AppBootstrap::EnsureBootstrapped(); }

void ChallengesScreen::Start() {
    // A service may be absent, so the methods that use these pointers test them first.
    ServiceLocator::TryGet(_progress);
    ServiceLocator::TryGet(_leaderboard);
    ServiceLocator::TryGet(_localization);
    ServiceLocator::TryGet(_router);
    _sprites = ServiceLocator::TryGet<SpriteRegistrySO>();
    if (engine::Text* title = playerNameHeader.Get()) {
        title->bold = true;
        title->fontSize = 28;
        title->alignment = engine::TextAnchor::MiddleCenter;
        title->color = GameConstants::ColorGold;
        title->text = ResolveTrialsHeaderTitle(_localization);
    }
    WireButtons();
    // Has to run before RefreshLocalizedLabels, which walks the label map filled here; labels
    // created by this step have no text until then.
    ApplyModernObeliskCardLayout();
    // Sees only the images that exist by now. Medals are built later, in RefreshAllCardScores, and
    // so get their aspect treatment in RefreshCardRankMedal.
    EnforceScreenAspectSafety();
    RefreshLocalizedLabels();
    RefreshAllCardScores();
}

// Keep these in step with OnDisable: a handler holds this screen's pointer, so each one added here
// has to be removed there. An event that comes before Start finds no leaderboard and no registered
// card labels, and Start does the full fill later.
void ChallengesScreen::OnEnable() {
    GameEventBus::Subscribe(MakeHandler(this, &ChallengesScreen::OnRankUpdated));
    GameEventBus::Subscribe(MakeHandler(this, &ChallengesScreen::OnLanguageChanged));
}

void ChallengesScreen::OnDisable() {
    GameEventBus::Unsubscribe(MakeHandler(this, &ChallengesScreen::OnRankUpdated));
    GameEventBus::Unsubscribe(MakeHandler(this, &ChallengesScreen::OnLanguageChanged));
}

// The event's content is not read; the cards are redrawn whichever level changed.
void ChallengesScreen::OnRankUpdated(const RankUpdatedEvent&) { RefreshAllCardScores(); }
void ChallengesScreen::OnLanguageChanged(const LanguageChangedEvent&) { RefreshLocalizedLabels(); }

// Uses find rather than operator[], so asking for an unknown id adds no empty entry. A null result
// tells RefreshCardRankMedal to find or build the medal.
engine::Image* ChallengesScreen::RankMedal(const std::string& levelId) const {
    auto it = _cardRankMedals.find(levelId);
    return it != _cardRankMedals.end() ? it->second.Get() : nullptr;
}

engine::Text* ChallengesScreen::TitleLabel(const std::string& levelId) const {
    auto it = _cardTitleLabels.find(levelId);
    return it != _cardTitleLabels.end() ? it->second.Get() : nullptr;
}

void ChallengesScreen::WireButtons() {
    if (TmvButton* b = btnBack.Get()) b->SetOnClick([this] {
            if (_router != nullptr) _router->GoTo(ScreenId::Home);
        });
    if (TmvButton* b = btnLeaderboardInfo.Get()) b->SetOnClick([this] { OnLeaderboardInfoClicked(); });
    for (const auto& slot : challengeCards) {
        // The id is copied into the handler, so the handler does not depend on the slot staying
        // where it is in the vector.
        if (TmvButton* b = slot.cardButton.Get()) b->SetOnClick([this, id = slot.levelId] { OnChallengeCardClicked(id); });
    }
}

// Places each card and its two score labels, then makes sure the card has a registered title
// label. A slot without a button is skipped whole, its score labels included.
void ChallengesScreen::ApplyModernObeliskCardLayout() {
    for (const auto& slot : challengeCards) {
        TmvButton* button = slot.cardButton.Get();
        if (button == nullptr) continue;
        const bool u = slot.levelId == "ch_u";
        const bool first = EndsWith(slot.levelId, "_1");
        engine::GameObject* go = button->GetGameObject();
        // Ids ending in "_1" go left at x = -136, their partners right at 136, and the ultimate
        // card sits in the middle and is wider. The y offset is the same for all, so the rows come
        // from the cards' own anchors or parents.
        PlaceRect(go, {u ? 0.f : first ? -136.f : 136.f, -4.f}, u ? engine::Vec2{268.f, 88.f} : engine::Vec2{172.f, 90.f});
        go->GetTransform()->SetLocalScale({1.f, 1.f, 1.f});
        UiVisualGuard::EnforceSlicedPanel(button->BackgroundImage());
        const float w = u ? 276.f : 168.f;
        if (engine::Text* top = slot.topScoreText.Get()) PlaceRect(top->GetGameObject(), {0.f, -57.f}, {w, 24.f});
        if (engine::Text* sub = slot.playerSubScoreText.Get()) PlaceRect(sub->GetGameObject(), {0.f, -79.f}, {w, 22.f});

        // A registered label already has its layout and style, so a repeated call only places the
        // card again.
        if (TitleLabel(slot.levelId) != nullptr) continue;
        engine::Text* label = nullptr;
        // A title child that the scene already has is reused: only its margins change and its own
        // font and colours stay.
        if (engine::GameObject* child = go->FindChild("TrialCardTitle")) label = child->GetComponent<engine::Text>();
        if (label != nullptr) {
            if (auto* rt = dynamic_cast<engine::RectTransform*>(label->GetTransform())) {
                rt->SetOffsetMin({22.f, 14.f});
                rt->SetOffsetMax({-22.f, -14.f});
            }
        } else {
            engine::RectTransform* rt = engine::CreateUiObject("TrialCardTitle", go);
            rt->Stretch(22.f, 14.f, 22.f, 14.f);
            label = rt->GetGameObject()->AddComponent<engine::Text>();
            if (engine::Text* header = playerNameHeader.Get()) label->fontName = header->fontName;
            label->alignment = engine::TextAnchor::MiddleCenter;
            label->wrap = true;
            label->resizeTextForBestFit = true;
            label->resizeTextMinSize = 12;
            label->resizeTextMaxSize = u ? 22 : 17;
            label->color = GameConstants::ColorGold;
            // The title covers most of the card, so it must not take the presses meant for the
            // button under it.
            label->raycastTarget = false;
        }
        _cardTitleLabels[slot.levelId] = label;
    }
}

// Sorts the screen's images by their sprite: one with a border is drawn sliced, a small one
// without keeps its proportions, and the rest stay untouched.
void ChallengesScreen::EnforceScreenAspectSafety() {
    if (TmvButton* info = btnLeaderboardInfo.Get()) UiVisualGuard::EnforceAspectSafe(info->BackgroundImage(), false, false);
    for (engine::Image* image : GetGameObject()->GetComponentsInChildren<engine::Image>(true)) {
        // A background with its own fitter is sized by that component and is left alone here.
        if (!image->sprite || image->GetGameObject()->GetComponent<BgFullBleedFitter>() != nullptr) continue;
        const engine::Rect r = image->sprite->rect();
        if (!UiVisualGuard::HasBorder(image->sprite.get())) {
            // Up to 160 by 160 counts as an icon. A 64 by 64 sprite passes, a 200 by 40 picture
            // does not, and a 1 by 1 fill is left out because it is meant to stretch.
            if (r.width <= 160.f && r.height <= 160.f && (r.width > 1.f || r.height > 1.f))
                UiVisualGuard::EnforceAspectSafe(image, false, false);
        } else {
            UiVisualGuard::EnforceSlicedPanel(image);
        }
    }
}

void ChallengesScreen::RefreshLocalizedLabels() {
    if (engine::Text* title = playerNameHeader.Get()) title->text = ResolveTrialsHeaderTitle(_localization);
    if (TmvButton* back = btnBack.Get()) back->SetText(_localization != nullptr ? _localization->Get("back") : "Back");
    for (const auto& [id, ref] : _cardTitleLabels) {
        engine::Text* label = ref.Get();
        if (label == nullptr) continue;
        const std::string key = ResolveTrialCardTitleKey(id);
        // FormatTrialCardTitle looks for "Trial of " with a plain space and adds the break itself,
        // so it needs the text on one line.
        label->text = FormatTrialCardTitle(id, _localization != nullptr ? _localization->GetSingleLine(key) : key);
    }
}

void ChallengesScreen::RefreshAllCardScores() {
    // Without a leaderboard the cards keep what they show.
    if (_leaderboard == nullptr) return;
    for (const auto& slot : challengeCards) {
        if (slot.levelId.empty()) continue;
        const auto rows = _leaderboard->GetTopEntries(slot.levelId);
        const int best = _leaderboard->GetBestWave(slot.levelId);
        // Decides the second line: when the local player holds the first row, the score is already
        // on the card.
        bool playerLeads = false;
        if (engine::Text* top = slot.topScoreText.Get()) {
            ConfigureScoreLabel(top, 11, 16);
            if (!rows.empty()) {
                top->text = FormatCardScoreName(rows[0].PlayerName) + " " + std::to_string(rows[0].WaveScore);
                top->color = rows[0].IsLocalPlayer ? GameConstants::ColorWhite : GameConstants::ColorGold;
                // An earlier refresh with no rows may have hidden the label, so it is switched on
                // again.
                top->GetGameObject()->SetActive(true);
                playerLeads = rows[0].IsLocalPlayer;
            } else {
                top->GetGameObject()->SetActive(false);
            }
        }
        if (engine::Text* sub = slot.playerSubScoreText.Get()) {
            ConfigureScoreLabel(sub, 11, 15);
            // With a best wave of 12 and a rival in the first row this shows "You 12". A best of 0
            // means there is nothing to show.
            const bool show = !playerLeads && best > 0;
            if (show) {
                sub->text = "You " + std::to_string(best);
                sub->color = SubScoreTealColor;
            }
            sub->GetGameObject()->SetActive(show);
        }
        RefreshCardRankMedal(slot);
    }
}

// Finds or builds the card's medal once, then shows the sprite for the current rank. The medal
// object stays when there is no rank; only its image is switched off.
void ChallengesScreen::RefreshCardRankMedal(const ChallengeCardSlot& slot) {
    TmvButton* button = slot.cardButton.Get();
    if (button == nullptr || _leaderboard == nullptr || _sprites == nullptr) return;
    engine::Image* medal = RankMedal(slot.levelId);
    if (medal == nullptr) {
        engine::GameObject* go = button->GetGameObject();
        // A medal already in the scene keeps its own placement; only a new one gets the layout
        // below.
        if (engine::GameObject* child = go->FindChild("EarnedRankMedal")) medal = child->GetComponent<engine::Image>();
        if (medal == nullptr) {
            engine::RectTransform* rt = engine::CreateUiObject("EarnedRankMedal", go);
            // Anchor and pivot sit on the middle of the card's right edge, so the offset of -10
            // leaves that margin whatever the card's width.
            rt->SetAnchors({1.f, 0.5f}, {1.f, 0.5f});
            rt->SetPivot({1.f, 0.5f});
            rt->SetAnchoredPosition({-10.f, 0.f});
            rt->SetSizeDelta({38.f, 38.f});
            medal = rt->GetGameObject()->AddComponent<engine::Image>();
            medal->preserveAspect = true;
            medal->raycastTarget = false;
        }
        _cardRankMedals[slot.levelId] = medal;
    }
    const int rank = static_cast<int>(_leaderboard->GetRank(slot.levelId));
    if (rank != 0) {
        // For "ch_i_2" and rank 3 the key is "rang_i_3".
        const std::string key = "rang_" + SchoolPrefix(slot.levelId) + "_" + std::to_string(rank);
        auto sprite = UiSpriteResolver::Resolve(_sprites->GetSprite(key));
        medal->sprite = sprite;
        // If no sprite is found the image is switched off, so that no medal without a picture is
        // drawn.
        medal->SetEnabled(sprite != nullptr);
        UiVisualGuard::EnforceAspectSafe(medal, false, false);
    } else {
        medal->SetEnabled(false);
    }
}

// The router comes first and the screen's own stack is used only without one. With neither,
// nothing opens.
void ChallengesScreen::OpenDialog(DialogId id, const std::any& payload) {
    if (_router != nullptr) {
        _router->OpenDialog(id, payload);
        return;
    }
    if (ModalStackManager* stack = modalStack.Get()) stack->OpenDialog(id, payload);
}

void ChallengesScreen::OnChallengeCardClicked(const std::string& levelId) {
    if (levelId.empty()) return;
    // Checked at the press and not stored, so a spell learned since the last visit counts at once.
    const std::string reason = ValidateChallengePrerequisites(_progress, levelId);
    if (reason.empty()) {
        OpenDialog(DialogId::ChallengeDetails, ChallengeDetailsPayload{levelId});
        return;
    }
    OkDialogPayload payload;
    // A key goes in here, for the dialog to look up, whereas OnLeaderboardInfoClicked passes
    // finished text in Message.
    payload.MessageKey = reason;
    payload.OkButtonKey = "ok";
    OpenDialog(DialogId::Ok, payload);
}

void ChallengesScreen::OnLeaderboardInfoClicked() {
    // Brings the cards up to date first, so that they agree with the summary shown over them.
    RefreshAllCardScores();
    OkDialogPayload payload;
    payload.Message = BuildRankSummary(_localization, _leaderboard);
    payload.OkButtonKey = "ok";
    OpenDialog(DialogId::Ok, payload);
}

}  // namespace gv
