#pragma once
// The scene's stack of modal dialogs and the router's dialog host while enabled.
// Dialogs are found by DialogId through the bindings (a dialog placed in the scene,
// else a template instantiated on first use) and never destroyed by the stack.
// Every change runs through a deferred runner: a change requested while another one
// runs (from a dialog's Show / OnShow / Hide / OnHide / OnReturnedToTop or an
// opened / closed handler) waits and runs right after it, in request order.
// Set the bindings before the stack's object is first activated.
#include <any>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Enums.h"
#include "core/IDialogHost.h"
#include "engine/core/Component.h"
#include "engine/core/Multicast.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "ui/BaseDialogView.h"

namespace gv {

struct DialogBinding {
    gv::DialogId DialogId = gv::DialogId::None;
    engine::Ref<BaseDialogView> SceneInstance;
    std::string Template;  // engine template name; empty: none
};

class ModalStackManager final : public engine::Component, public IDialogHost {
public:
    engine::Ref<engine::RectTransform> dialogParent;  // the stack's own rectangle when unset
    std::vector<DialogBinding> dialogBindings;

    engine::Multicast<gv::DialogId> OnDialogOpened;
    engine::Multicast<gv::DialogId> OnDialogClosed;

    ModalStackManager();

    gv::DialogId TopDialogId() const override;
    bool HasOpenDialogs() const override { return StackDepth() > 0; }
    void OpenDialog(gv::DialogId dialogId, const std::any& payload = {}) override;
    void CloseTopDialog() override;
    void CloseAllDialogs() override;
    int32_t StackDepth() const;
    void ReplaceWithDialog(gv::DialogId dialogId, const std::any& payload = {});
    void CloseDialog(BaseDialogView* view);

    // Bottom first; destroyed dialogs left out.
    std::vector<BaseDialogView*> OpenDialogs() const;
    bool IsChanging() const { return _mutating; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    using Operation = std::function<void()>;

    void RunDeferred(Operation operation);
    void Push(gv::DialogId dialogId, const std::any& payload, bool replace);
    void Pop();
    void CloseSpecific(BaseDialogView* view);
    void CloseAll();
    BaseDialogView* Resolve(gv::DialogId dialogId);
    BaseDialogView* Instantiate(const DialogBinding& binding);
    // Hides and deactivates; the object is deactivated even when Hide throws.
    void HideAndDeactivate(BaseDialogView* view);
    int IndexOf(const BaseDialogView* view) const;
    void PruneDestroyed();

    std::vector<engine::Ref<BaseDialogView>> _stack;
    std::unordered_map<gv::DialogId, engine::Ref<BaseDialogView>> _instances;
    std::deque<Operation> _deferred;
    bool _mutating = false;
};

}  // namespace gv
