#pragma once
// Maps screens to scenes, loads one scene at a time and forwards dialog
// requests to the active scene's dialog host.
#include <any>
#include <array>
#include <memory>
#include <string>

#include "core/BattleLaunchRequest.h"
#include "core/IDialogHost.h"
#include "core/IScreenRouter.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/Multicast.h"

namespace gv {

class ScreenRouter final : public engine::Component, public IScreenRouter {
public:
    std::string sceneBootIntro = "00_BootIntro";
    std::string sceneResourceLoader = "01_ResourceLoader";
    std::string sceneHome = "02_Home";
    std::string sceneWorldMap = "03_WorldMap";
    std::string sceneChallenges = "04_Challenges";
    std::string sceneShop = "05_Shop";
    std::string sceneOptions = "06_Options";
    std::string sceneCombat = "07_Combat";

    ScreenId CurrentScreen() const override { return _currentScreen; }
    DialogId ActiveDialog() const override;
    void GoTo(ScreenId targetScreen, const std::any& payload = {}) override;
    void StartBattle(const std::string& levelId, GameMode mode, bool resumeFromSnapshot) override;
    void OpenDialog(DialogId dialogId, const std::any& payload = {}) override;
    void CloseTopDialog() override;
    void CloseAllDialogs() override;

    ScreenId PreviousScreen() const { return _previousScreen; }
    const std::any& CurrentPayload() const { return _currentPayload; }
    bool IsTransitioning() const { return _isTransitioning; }
    bool HasPendingBattleRequest() const { return _hasPendingBattleRequest; }
    const BattleLaunchRequest& PendingBattleRequest() const { return _pendingBattleRequest; }

    engine::SubscriptionToken SubscribeLoadProgressChanged(std::function<void(float)> handler) {
        return _onLoadProgressChanged.Subscribe(std::move(handler));
    }
    void UnsubscribeLoadProgressChanged(engine::SubscriptionToken token) { _onLoadProgressChanged.Unsubscribe(token); }
    engine::SubscriptionToken SubscribeLeavingCombat(std::function<void()> handler) {
        return _onLeavingCombat.Subscribe(std::move(handler));
    }
    void UnsubscribeLeavingCombat(engine::SubscriptionToken token) { _onLeavingCombat.Unsubscribe(token); }

    // A dialog asked for while a scene loads waits here and opens on the next host: one
    // handed over in the frame the load began (a button that leaves with a dialog for the
    // next screen), or one the arriving scene asks for before its stack is up. The screen
    // being left may not ask in between: that request is dropped.
    void RegisterDialogHost(IDialogHost* host);
    bool HasPendingDialogRequest() const { return _pendingDialog != DialogId::None; }
    DialogId PendingDialogRequest() const { return _pendingDialog; }
    // Only the registered host can clear itself.
    void UnregisterDialogHost(IDialogHost* host) {
        if (_dialogHost != host) return;
        _dialogHost = nullptr;
        _hostIsLeaving = false;
    }
    IDialogHost* DialogHost() const { return _dialogHost; }

    void SyncCurrentScreenFromActiveScene();
    BattleLaunchRequest ConsumeBattleLaunchRequest();
    void GoBack(ScreenId fallbackScreen);
    // Home's scene for every value not in the table.
    std::string ResolveSceneName(ScreenId screenId) const;
    ScreenId ResolveScreenIdFromSceneName(const std::string& sceneName) const;

    void Update() override;
    void OnDestroy() override;

private:
    void BeginLoad(ScreenId from, ScreenId target, const std::string& sceneName);
    void StepLoad();
    void PublishScreenChange(ScreenId from, ScreenId to);
    bool IsLeavingSceneActive() const;

    IDialogHost* _dialogHost = nullptr;
    bool _hostIsLeaving = false;  // the host belongs to the scene a load is leaving
    DialogId _pendingDialog = DialogId::None;
    std::any _pendingDialogPayload;
    ScreenId _currentScreen = ScreenId::BootIntro;
    ScreenId _previousScreen = ScreenId::Home;
    std::any _currentPayload;
    BattleLaunchRequest _pendingBattleRequest;
    bool _hasPendingBattleRequest = false;
    bool _isTransitioning = false;
    std::shared_ptr<engine::AsyncOperation> _load;
    ScreenId _loadFrom = ScreenId::BootIntro;
    ScreenId _loadTarget = ScreenId::BootIntro;
    int _leavingSceneHandle = 0;
    int64_t _loadBeganFrame = -1;
    engine::Multicast<float> _onLoadProgressChanged;
    engine::Multicast<> _onLeavingCombat;
};

}  // namespace gv
