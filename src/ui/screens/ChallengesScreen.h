#pragma once
// "Arcane Trials": the seven challenge trials as cards (two per school and the
// ultimate trial), each with its title, the best leaderboard row, the player's own
// best wave when a rival leads and the medal of the player's rank. A card opens the
// trial's details when its prerequisites are met, else an Ok dialog naming the gap.
#include <any>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Enums.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace gv {

class IProgressService;
class ILeaderboardService;
class ILocalizationService;
class IScreenRouter;
class ModalStackManager;
class SpriteRegistrySO;
class TmvButton;
struct LanguageChangedEvent;
struct RankUpdatedEvent;

struct ChallengeCardSlot {
    std::string levelId;
    engine::Ref<TmvButton> cardButton;
    engine::Ref<engine::Text> topScoreText;
    engine::Ref<engine::Text> playerSubScoreText;
};

class ChallengesScreen : public engine::Component {
public:
    static constexpr engine::Color SubScoreTealColor{0.2f, 0.596f, 0.62f, 1.f};

    engine::Ref<engine::Text> playerNameHeader;
    std::vector<ChallengeCardSlot> challengeCards;
    engine::Ref<TmvButton> btnBack;
    engine::Ref<TmvButton> btnLeaderboardInfo;
    engine::Ref<ModalStackManager> modalStack;

    ChallengesScreen() { challengeCards.reserve(7); }

    // ---- rules (pure) ----
    static std::string ResolveTrialCardTitleKey(const std::string& levelId);
    static std::string FormatTrialCardTitle(const std::string& levelId, const std::string& text);
    static std::string FormatCardScoreName(const std::string& name);
    static std::string FormatHeaderName(const std::string& name);
    // "" when the trial may be played, else the localisation key of what is missing.
    static std::string ValidateChallengePrerequisites(IProgressService* progress, const std::string& levelId);
    static std::string ResolveTrialsHeaderTitle(ILocalizationService* localization);
    static int GetBestRank(const ILeaderboardService* leaderboard, const std::string& a, const std::string& b);
    static void AppendRankLine(std::string& text, ILocalizationService* localization, const std::string& elementKey,
                               int rank);
    static std::string BuildRankSummary(ILocalizationService* localization, const ILeaderboardService* leaderboard);

    engine::Image* RankMedal(const std::string& levelId) const;
    engine::Text* TitleLabel(const std::string& levelId) const;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void WireButtons();
    void ApplyModernObeliskCardLayout();
    void EnforceScreenAspectSafety();
    void RefreshLocalizedLabels();
    void RefreshAllCardScores();
    void RefreshCardRankMedal(const ChallengeCardSlot& slot);
    void OnChallengeCardClicked(const std::string& levelId);
    void OnLeaderboardInfoClicked();
    void OpenDialog(DialogId id, const std::any& payload);
    void OnRankUpdated(const RankUpdatedEvent& e);
    void OnLanguageChanged(const LanguageChangedEvent& e);

    IProgressService* _progress = nullptr;
    ILeaderboardService* _leaderboard = nullptr;
    ILocalizationService* _localization = nullptr;
    IScreenRouter* _router = nullptr;
    const SpriteRegistrySO* _sprites = nullptr;
    std::unordered_map<std::string, engine::Ref<engine::Image>> _cardRankMedals;
    std::unordered_map<std::string, engine::Ref<engine::Text>> _cardTitleLabels;
};

}  // namespace gv
