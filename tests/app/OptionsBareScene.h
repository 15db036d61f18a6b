#pragma once
// An options scene without volume sliders: only the buttons given, in a plain column,
// so the screen has to make the sliders and switch chips itself.
#include <initializer_list>
#include <utility>

#include "app/ScreenSceneKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "ui/screens/OptionsScreen.h"
#include "ui/widgets/TmvButton.h"

namespace gv::test {

inline constexpr const char* OptionsBareSceneName = "06_OptionsBare";

// Which scene buttons the bare scene has, besides Back.
struct OptionsBareButtons {
    bool music = true, effects = false, vibration = false, shake = false, language = true, signOut = false,
         exit = true;
};

inline void BuildOptionsBareScene(const OptionsBareButtons& has) {
    using namespace scenekit;
    engine::RectTransform* canvas = CreateScreenCanvas("OptionsBareCanvas");
    engine::RectTransform* root = engine::CreateUiObject(OptionsBareSceneName, canvas);
    root->Stretch();
    root->GetGameObject()->SetActive(false);
    Backdrop(root, "Background", {0.04f, 0.05f, 0.1f, 1.f}, {0.1f, 0.1f, 0.22f, 1.f});
    auto* screen = root->GetGameObject()->AddComponent<OptionsScreen>();
    float y = -80.f;
    auto button = [&](bool wanted, const char* name, engine::Ref<TmvButton>& slot) {
        if (!wanted) return;
        slot = AddButton(Box(root, name, {0.5f, 1.f}, {0.f, y}, {240.f, 48.f}), "", 18);
        y -= 60.f;
    };
    button(has.music, "MusicButton", screen->btnMusic);
    button(has.effects, "SfxButton", screen->btnSfx);
    button(has.vibration, "VibrationButton", screen->btnVibration);
    button(has.shake, "ScreenShakeButton", screen->btnScreenShake);
    button(has.language, "LanguageButton", screen->btnLanguage);
    button(has.signOut, "CreditsButton", screen->btnCredits);
    button(has.exit, "ExitButton", screen->btnExit);
    screen->btnBack = AddButton(Box(root, "BackButton", {0.5f, 0.f}, {0.f, 60.f}, {256.f, 64.f}), "", 26);
    AddModalStack(canvas);
    root->GetGameObject()->SetActive(true);
}

}  // namespace gv::test
