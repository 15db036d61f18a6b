/*
 * Drives navigation as a small state machine: GoTo checks and records the request, BeginLoad
 * starts the asynchronous load, and StepLoad, polled from Update, finishes it and announces the
 * new screen. The transition flag ties these together; while it is set, further GoTo calls are
 * refused and dialog requests may be parked instead of opened. A parked dialog is handed over when
 * the arriving scene registers its host, or dropped if the load ends without one. The current
 * screen changes only on completion, so during a load it still names the screen being left.
 */
#include "services/ScreenRouter.h"

#include <algorithm>
#include <utility>

#include "core/DiagLogger.h"
#include "core/EnumNames.h"
#include "core/GameEventBus.h"
#include "core/IAnalyticsService.h"
#include "core/IAudioService.h"
#include "core/ServiceLocator.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "services/LocalizationDatabaseSO.h"

namespace gv {

// Asks the host each time instead of caching, so a dialog still parked for the next scene is not
// reported here.
DialogId ScreenRouter::ActiveDialog() const {
    return _dialogHost == nullptr ? DialogId::None : _dialogHost->TopDialogId();
}

std::string ScreenRouter::ResolveSceneName(ScreenId screenId) const {
    switch (screenId) {
        case ScreenId::BootIntro: return sceneBootIntro;
        case ScreenId::Loading: return sceneResourceLoader;
        case ScreenId::WorldMap: return sceneWorldMap;
        case ScreenId::Challenges: return sceneChallenges;
        case ScreenId::Shop: return sceneShop;
        case ScreenId::Options: return sceneOptions;
        case ScreenId::Combat: return sceneCombat;
        default: return sceneHome;
    }
}

// Compares names with ASCII case ignored, so "07_COMBAT" gives Combat. The table points at the
// name members, so a changed name takes effect at once; if two screens share a scene name, the
// earlier row wins. An unknown name gives Home.
ScreenId ScreenRouter::ResolveScreenIdFromSceneName(const std::string& sceneName) const {
    const std::string wanted = LocalizationDatabaseSO::LowerAscii(sceneName);
    const std::array<std::pair<ScreenId, const std::string*>, 8> table{{
        {ScreenId::BootIntro, &sceneBootIntro},
        {ScreenId::Loading, &sceneResourceLoader},
        {ScreenId::Home, &sceneHome},
        {ScreenId::WorldMap, &sceneWorldMap},
        {ScreenId::Challenges, &sceneChallenges},
        {ScreenId::Shop, &sceneShop},
        {ScreenId::Options, &sceneOptions},
        {ScreenId::Combat, &sceneCombat},
    }};
    for (const auto& [screen, name] : table)
        if (LocalizationDatabaseSO::LowerAscii(*name) == wanted) return screen;
    return ScreenId::Home;
}

// Adjusts only the current screen: no event is published and the previous screen stays as it was.
void ScreenRouter::SyncCurrentScreenFromActiveScene() {
    _currentScreen = ResolveScreenIdFromSceneName(engine::SceneManager::GetActiveScene().Name());
}

void ScreenRouter::GoTo(ScreenId targetScreen, const std::any& payload) {
    if (_isTransitioning) {
        DiagLogger::Warn("ROUTER", "Ignoring GoTo(" + EnumName(targetScreen) +
                                       ") while a scene transition is already running.");
        return;
    }
    const ScreenId from = _currentScreen;
    // Listeners run before any state changes, so they still read Combat as the current screen.
    // Going from Combat to Combat skips both the notice and the stopping of loops.
    if (from == ScreenId::Combat && targetScreen != ScreenId::Combat) {
        _onLeavingCombat.Raise();
        if (auto* audio = ServiceLocator::TryGet<IAudioService>()) audio->StopAllLoops();
    }
    if (_dialogHost != nullptr) _dialogHost->CloseAllDialogs();
    _currentPayload = payload;
    _previousScreen = from;

    ScreenId target = targetScreen;
    std::string sceneName = ResolveSceneName(target);
    if (sceneName.empty()) {
        DiagLogger::Error("ROUTER", "No scene mapped for ScreenId." + EnumName(targetScreen) + ".");
        return;
    }
    // The target itself is replaced, not just the scene name, so the published event and the
    // current screen say Home.
    if (target == ScreenId::Loading && !engine::SceneManager::IsInBuild(sceneName)) {
        DiagLogger::Log("ROUTER", "Optional scene '" + sceneName + "' not in build; routing Loading -> Home.");
        target = ScreenId::Home;
        sceneName = ResolveSceneName(target);
    }
    if (!sceneName.empty() && engine::SceneManager::IsInBuild(sceneName)) {
        BeginLoad(from, target, sceneName);
        return;
    }
    DiagLogger::Warn("ROUTER", "Scene '" + sceneName + "' is not in the build; updating screen state to " +
                                   EnumName(target) + " without loading it.");
    _currentScreen = target;
    PublishScreenChange(from, target);
}

// The flags, the scene handle and the frame number are recorded before the first progress notice
// and the load call, so a GoTo made from a progress handler is already refused.
void ScreenRouter::BeginLoad(ScreenId from, ScreenId target, const std::string& sceneName) {
    _isTransitioning = true;
    _hostIsLeaving = _dialogHost != nullptr;
    _leavingSceneHandle = engine::SceneManager::GetActiveScene().Handle();
    _loadBeganFrame = engine::Time::FrameCount();
    _onLoadProgressChanged.Raise(0.0f);
    _load = engine::SceneManager::LoadSceneAsync(sceneName);
    // No operation means no load. Returning here, before input is suspended, matters because only
    // a finished load or OnDestroy resumes it.
    if (!_load) {
        _isTransitioning = false;
        return;
    }
    // Neither the screen going nor the one coming may take a press meant for the other.
    engine::Input::Suspend();
    _loadFrom = from;
    _loadTarget = target;
    // Stepping at once lets an operation that is already done complete within this same call.
    StepLoad();
}

void ScreenRouter::StepLoad() {
    if (!_load) return;
    if (_load->IsDone()) {
        // Released first, so a nested StepLoad returns early and OnDestroy no longer sees a load
        // to resume input for.
        _load.reset();
        _onLoadProgressChanged.Raise(1.0f);
        _isTransitioning = false;
        _hostIsLeaving = false;
        // The new scene was built at the end of the last frame, under the loading cover,
        // which goes now: this frame is the first to show it. Input takes what the player
        // does once it is drawn.
        engine::Input::Resume();
        _currentScreen = _loadTarget;
        // A host that registered for the new scene would already have emptied this slot, so a
        // request still here has nowhere to open.
        if (_pendingDialog != DialogId::None) {
            DiagLogger::Warn("ROUTER", "Dropping OpenDialog(" + EnumName(_pendingDialog) + "): scene '" +
                                           ResolveSceneName(_loadTarget) + "' registered no dialog host.");
            _pendingDialog = DialogId::None;
            _pendingDialogPayload.reset();
        }
        // Published last, when the transition flag is clear and the current screen is set, so a
        // subscriber may call GoTo from its handler.
        PublishScreenChange(_loadFrom, _loadTarget);
        return;
    }
    // Rescales so that raw progress of 0.9 reads as full: 0.45 is reported as 0.5, and anything
    // above 0.9 is held at 1.
    _onLoadProgressChanged.Raise(std::clamp(_load->Progress() / 0.9f, 0.0f, 1.0f));
}

void ScreenRouter::Update() { StepLoad(); }

void ScreenRouter::OnDestroy() {
    // A router gone mid-load must not leave the game deaf.
    if (_load) engine::Input::Resume();
}

void ScreenRouter::PublishScreenChange(ScreenId from, ScreenId to) {
    if (auto* analytics = ServiceLocator::TryGet<IAnalyticsService>()) analytics->LogScreen(EnumName(to));
    GameEventBus::Publish(ScreenChangedEvent{from, to});
}

// GoTo records the screen being left as the previous one, so repeated calls alternate: after Home
// to Shop, the first goes to Home and the second to Shop. The fallback is used when the previous
// screen is the current one, BootIntro or Loading.
void ScreenRouter::GoBack(ScreenId fallbackScreen) {
    const ScreenId previous = _previousScreen;
    if (previous == _currentScreen || previous == ScreenId::BootIntro || previous == ScreenId::Loading)
        GoTo(fallbackScreen);
    else
        GoTo(previous);
}

void ScreenRouter::StartBattle(const std::string& levelId, GameMode mode, bool resumeFromSnapshot) {
    // Stored before GoTo, so the request is in place even if the load completes inside that call.
    _pendingBattleRequest = BattleLaunchRequest{levelId, mode, resumeFromSnapshot};
    _hasPendingBattleRequest = true;
    DiagLogger::Log("ROUTER", "Starting battle: level=" + levelId + ", mode=" + EnumName(mode) +
                                  ", resume=" + (resumeFromSnapshot ? "True" : "False"));
    GoTo(ScreenId::Combat, _pendingBattleRequest);
}

// Clears only the flag; the request stays stored and a second call returns the same values. Check
// HasPendingBattleRequest first to tell a new request from an old one.
BattleLaunchRequest ScreenRouter::ConsumeBattleLaunchRequest() {
    _hasPendingBattleRequest = false;
    return _pendingBattleRequest;
}

bool ScreenRouter::IsLeavingSceneActive() const {
    return _isTransitioning && engine::SceneManager::GetActiveScene().Handle() == _leavingSceneHandle;
}

void ScreenRouter::RegisterDialogHost(IDialogHost* host) {
    _dialogHost = host;
    // Told by its scene rather than its address: the leaving scene's stack may be switched
    // off and on again during the load, and the next scene's may be made where a gone one was.
    _hostIsLeaving = host != nullptr && IsLeavingSceneActive();
    if (host == nullptr || _hostIsLeaving || _pendingDialog == DialogId::None) return;
    // The slot is emptied before the dialog opens, so a nested registration cannot open it twice.
    const DialogId dialogId = std::exchange(_pendingDialog, DialogId::None);
    const std::any payload = std::exchange(_pendingDialogPayload, std::any{});
    host->OpenDialog(dialogId, payload);
}

void ScreenRouter::OpenDialog(DialogId dialogId, const std::any& payload) {
    // The host registered now belongs to the scene being left: the dialog waits
    // for the next scene's host instead of opening where nobody will see it.
    if (_isTransitioning && (_dialogHost == nullptr || _hostIsLeaving)) {
        if (dialogId == DialogId::None) return;
        // With a load begun in frame 100, a request in frame 100 is parked, while one in frame 101
        // is dropped if the old scene is still active. Once the active scene has changed, requests
        // are parked again until a host registers.
        if (IsLeavingSceneActive() && engine::Time::FrameCount() != _loadBeganFrame) {
            DiagLogger::Warn("ROUTER", "Dropping OpenDialog(" + EnumName(dialogId) +
                                           "): the screen that asked is being left.");
            return;
        }
        if (_pendingDialog != DialogId::None)
            DiagLogger::Warn("ROUTER", "OpenDialog(" + EnumName(dialogId) + ") replaces the pending request for " +
                                           EnumName(_pendingDialog) + ".");
        // There is one slot, so the latest request wins.
        _pendingDialog = dialogId;
        _pendingDialogPayload = payload;
        return;
    }
    if (_dialogHost == nullptr) {
        DiagLogger::Warn("ROUTER", "OpenDialog(" + EnumName(dialogId) +
                                       ") requested but no IDialogHost is registered in active scene.");
        return;
    }
    _dialogHost->OpenDialog(dialogId, payload);
}

void ScreenRouter::CloseTopDialog() {
    if (_dialogHost != nullptr) _dialogHost->CloseTopDialog();
}

// Reaches only dialogs on the registered host; a parked request survives, here and when GoTo
// closes dialogs.
void ScreenRouter::CloseAllDialogs() {
    if (_dialogHost != nullptr) _dialogHost->CloseAllDialogs();
}

}  // namespace gv
