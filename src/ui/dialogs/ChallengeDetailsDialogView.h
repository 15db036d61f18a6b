#pragma once
// The card of a challenge trial: emblem and title, the player's best wave, the rank
// ladder (the wave that earns each rank and the damage bonus it gives, the earned
// ranks lit), the trial's local leaderboard and Fight.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/BaseDialogView.h"
#include "ui/widgets/TmvButton.h"

namespace gv {

class LevelDatabaseSO;
class SpriteRegistrySO;

struct LeaderboardRowSlot {
    engine::Ref<engine::GameObject> rowRoot;
    engine::Ref<engine::Image> rankMedalImage;
    engine::Ref<engine::Text> rankNumberText;
    engine::Ref<engine::Text> playerNameText;
    engine::Ref<engine::Text> waveScoreText;
};

class ChallengeDetailsDialogView final : public BaseDialogView {
public:
    static constexpr const char* DefaultChallengeId = "ch_f_1";
    static constexpr int RankCount = 4;
    static constexpr std::array<int, RankCount> RankWaves{10, 20, 35, 50};
    static constexpr std::array<float, RankCount> NodeX{-128.f, -43.f, 43.f, 128.f};

    // "f", "i", "d" or "u" (an empty id counts as fire).
    static std::string ResolveChallengeSchoolPrefix(std::string_view levelId);
    static engine::Color SchoolAccent(std::string_view prefix);
    static std::string ResolveChallengeTitleKey(std::string_view levelId, const LevelDatabaseSO* levels);
    // Medal sprite number of a leaderboard position: 4 for the first, 3 for the next two, else 2.
    static int MedalTierForPosition(int position);
    // The damage bonus of a rank in whole percent (3, 5, 8, 10).
    static int RankBonusPercent(int rank);

    enum class NodeState { Earned, Next, Locked };
    static NodeState NodeStateFor(int nodeIndex, int earnedRank);

    engine::Ref<engine::Image> challengeEmblemImage;
    engine::Ref<engine::Text> challengeTitleText;
    engine::Ref<engine::Image> headerDividerImage;
    engine::Ref<engine::Text> yourScoreText;
    std::vector<LeaderboardRowSlot> rowSlots;
    engine::Ref<TmvButton> btnFight;
    engine::Ref<TmvButton> btnBack;
    engine::Ref<engine::RectTransform> rankLadderContainer;

    const std::string& ChallengeId() const { return _challengeId; }
    engine::Image* LadderBadge(int i) const { return _nodeBadges[i].Get(); }
    engine::Text* LadderWave(int i) const { return _nodeWaves[i].Get(); }
    engine::Text* LadderBonus(int i) const { return _nodeBonuses[i].Get(); }

    ChallengeDetailsDialogView() { rowSlots.reserve(10); }
    void Awake() override;

    void EnsureRankLadderUi(const SpriteRegistrySO* sprites);
    void RefreshVisualRankLadder(const std::string& schoolPrefix, int earnedRank, const SpriteRegistrySO* sprites);
    engine::Text* CreateLadderLabel(engine::RectTransform* parent, const std::string& name, engine::Vec2 position,
                                    int fontSize);

protected:
    void OnShow(const std::any& payload) override;

private:
    void ApplyTrackSprite(const SpriteRegistrySO* sprites, bool fallBack);
    void OnFightPressed();

    std::string _challengeId = DefaultChallengeId;
    std::array<engine::Ref<engine::Image>, RankCount> _nodeBadges;
    std::array<engine::Ref<engine::Text>, RankCount> _nodeWaves;
    std::array<engine::Ref<engine::Text>, RankCount> _nodeBonuses;
    engine::Ref<engine::Image> _trackImage;
};

}  // namespace gv
