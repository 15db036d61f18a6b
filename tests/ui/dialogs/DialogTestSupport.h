#pragma once
// A booted game (real catalogs, localisation and services, saves in a scratch folder)
// with a full-screen modal stack that makes every dialog from its template.
#include <any>
#include <string>

#include "../UiTestSupport.h"
#include "core/IProgressService.h"
#include "core/IScreenRouter.h"
#include "core/ServiceLocator.h"
#include "data/LevelDatabaseSO.h"
#include "data/LevelEntry.h"
#include "engine/core/Input.h"
#include "engine/platform/Resources.h"
#include "engine/ui/EventData.h"
#include "services/ScreenRouter.h"
#include "ui/ModalStackManager.h"
#include "ui/NineSliceDialogFrame.h"
#include "ui/dialogs/DialogTemplates.h"
#include "ui/widgets/TmvButton.h"

namespace gv::test {

class DialogTest : public GameUiTest {
protected:
    void SetUp() override {
        GameUiTest::SetUp();
        engine::Resources::SetRoot(GLV_RESOURCES_DIR);
        DialogTemplates::RegisterAll();
        canvas = PixelCanvas();
        stack = MakeStack("ModalStack");
        stack->GetGameObject()->SetActive(true);
        router = dynamic_cast<ScreenRouter*>(ServiceLocator::TryGet<IScreenRouter>());
        progress = ServiceLocator::TryGet<IProgressService>();
    }
    void TearDown() override {
        GameUiTest::TearDown();
        engine::Resources::SetRoot("");
    }
    // An inactive stack over the canvas with every dialog template bound.
    ModalStackManager* MakeStack(const std::string& name) {
        engine::RectTransform* rt = engine::CreateUiObject(name, canvas->rectTransform());
        rt->Stretch();
        rt->GetGameObject()->SetActive(false);
        auto* s = rt->GetGameObject()->AddComponent<ModalStackManager>();
        DialogTemplates::BindAll(*s);
        return s;
    }
    template <class T>
    T* Open(DialogId id, const std::any& payload = {}) {
        stack->OpenDialog(id, payload);
        return Top<T>();
    }
    template <class T>
    T* Top() const {
        auto open = stack->OpenDialogs();
        return open.empty() ? nullptr : dynamic_cast<T*>(open.back());
    }
    static void Click(TmvButton* button) {
        ASSERT_NE(button, nullptr);
        engine::PointerEventData e;
        button->OnPointerClick(e);
    }
    void PressBack() {
        engine::Input::InjectKey(engine::KeyCode::Escape);
        Frame();
    }
    // A copy of a shipped level under a new id, with a goal the game does not know: data
    // that can make no battle.
    static void AddUnplayableCopyOf(const std::string& shippedId, const std::string& levelId) {
        auto* levels = ServiceLocator::TryGet<LevelDatabaseSO>();
        ASSERT_NE(levels, nullptr);
        const std::shared_ptr<LevelEntry> shipped = levels->Get(shippedId);
        ASSERT_NE(shipped, nullptr) << shippedId;
        auto copy = std::make_shared<LevelEntry>(*shipped);
        copy->levelId = levelId;
        copy->goalType = 9;
        levels->levels.push_back(copy);
        levels->RebuildIndex();
    }
    static float DimAlpha(const BaseDialogView* view) { return view->DialogFrame()->DimBackdrop()->color.a; }
    static std::string Label(const TmvButton* button) { return button->Label() ? button->Label()->text : "<none>"; }

    engine::Canvas* canvas = nullptr;
    ModalStackManager* stack = nullptr;
    ScreenRouter* router = nullptr;
    IProgressService* progress = nullptr;
};

}  // namespace gv::test
