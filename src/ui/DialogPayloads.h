#pragma once
// The payload records dialogs are opened with. Plain records: the opener fills one
// and passes it by value in the untyped payload (std::any); the dialog reads it with
// std::any_cast<const OkDialogPayload>(&payload) and keeps what it needs.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/FormatArg.h"

namespace gv {

struct OkDialogPayload {
    std::string Message;  // shown as is when not empty
    std::string MessageKey;
    std::vector<FormatArg> FormatArgs;
    std::string OkButtonKey = "ok";
    std::function<void()> OnOk;
};

struct OkCancelDialogPayload {
    std::string Message;
    std::string MessageKey;
    std::vector<FormatArg> FormatArgs;
    std::string OkButtonKey = "ok";
    std::string CancelButtonKey = "cancel";
    std::function<void()> OnOk;
    std::function<void()> OnCancel;
};

struct LocationDetailsPayload {
    std::string LevelId;
    GameMode Mode = GameMode::Normal;
};

struct ChallengeDetailsPayload {
    std::string ChallengeLevelId;
};

struct HelpTopicPayload {
    int32_t TopicId = 0;
    bool PauseCombat = true;
    std::function<void()> OnDismiss;
};

struct LockedLevelPayload {
    std::string LevelId;
    int32_t OrbPrice = 0;
    std::function<void()> OnUnlocked;
};

}  // namespace gv
