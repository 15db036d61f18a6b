/*
 * Turns open, replace and close requests into closures that RunDeferred executes one at a time, so
 * Push, Pop, CloseSpecific and CloseAll never run inside one another. Push gets its view from
 * Resolve, which uses the instance cache first and the bindings second; closing only hides and
 * deactivates a view, so the cache can hand it out again. The stack holds references that turn
 * null when a dialog is destroyed, so the changing methods prune it before they rely on an index
 * or on the last entry.
 */
#include "ui/ModalStackManager.h"

#include <exception>
#include <utility>

#include "core/DiagLogger.h"
#include "core/EnumNames.h"
#include "core/ServiceLocator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "services/AppBootstrap.h"
#include "services/ScreenRouter.h"

namespace gv {
namespace {

constexpr const char* Tag = "MODAL";

// The locator knows the router by its interface, while host registration is called on the concrete
// class; the result is null when no router is registered or it is of another type.
ScreenRouter* ConcreteRouter() { return dynamic_cast<ScreenRouter*>(ServiceLocator::TryGet<IScreenRouter>()); }

}  // namespace

ModalStackManager::ModalStackManager() {
    _stack.reserve(4);
    _instances.reserve(16);
}

gv::DialogId ModalStackManager::TopDialogId() const {
    // Destroyed entries are skipped here because a const query cannot prune them.
    for (auto it = _stack.rbegin(); it != _stack.rend(); ++it)
        if (const BaseDialogView* view = it->Get()) return view->DialogId();
    return gv::DialogId::None;
}

int32_t ModalStackManager::StackDepth() const {
    int32_t depth = 0;
    for (const auto& ref : _stack)
        if (ref) ++depth;
    return depth;
}

std::vector<BaseDialogView*> ModalStackManager::OpenDialogs() const {
    std::vector<BaseDialogView*> out;
    for (const auto& ref : _stack)
        if (BaseDialogView* view = ref.Get()) out.push_back(view);
    return out;
}

void ModalStackManager::OpenDialog(gv::DialogId dialogId, const std::any& payload) {
    // The payload is captured by value: a queued request may run after the caller's argument is
    // gone.
    RunDeferred([this, dialogId, payload] { Push(dialogId, payload, false); });
}

void ModalStackManager::ReplaceWithDialog(gv::DialogId dialogId, const std::any& payload) {
    RunDeferred([this, dialogId, payload] { Push(dialogId, payload, true); });
}

void ModalStackManager::CloseTopDialog() {
    RunDeferred([this] { Pop(); });
}

void ModalStackManager::CloseAllDialogs() {
    RunDeferred([this] { CloseAll(); });
}

void ModalStackManager::CloseDialog(BaseDialogView* view) {
    if (view == nullptr) return;
    // A reference is captured instead of the raw pointer, so a view destroyed while the request
    // waits is skipped.
    RunDeferred([this, ref = engine::Ref<BaseDialogView>(view)] {
        if (BaseDialogView* live = ref.Get()) CloseSpecific(live);
    });
}

// A change that fails leaves the stack as far as it got (each step keeps the list and
// the objects' active flags in agreement) and the changes it had queued are dropped,
// so they cannot surface later inside an unrelated request.
void ModalStackManager::RunDeferred(Operation operation) {
    // Nested requests join the back of the queue. If A queues B and C while running, and B then
    // queues D, the order is A, B, C, D.
    if (_mutating) {
        _deferred.push_back(std::move(operation));
        return;
    }
    _mutating = true;
    try {
        operation();
        while (!_deferred.empty()) {
            // The operation is moved out and its slot removed before it runs, since it may itself
            // append to the queue.
            Operation next = std::move(_deferred.front());
            _deferred.pop_front();
            next();
        }
    } catch (...) {
        // The flag and the queue are reset before anything else, so the stack accepts new requests
        // after a failure.
        _mutating = false;
        const size_t dropped = _deferred.size();
        _deferred.clear();
        std::string reason = "unknown error";
        try {
            // Rethrowing inside this inner try is only a way to read the message; the throw at the
            // end passes the original exception on to the caller.
            throw;
        } catch (const std::exception& e) {
            reason = e.what();
        } catch (...) {
        }
        DiagLogger::Error(Tag, "A dialog change failed (" + reason + "); dropped " + std::to_string(dropped) +
                                   " queued change(s).");
        throw;
    }
    _mutating = false;
}

void ModalStackManager::Push(gv::DialogId dialogId, const std::any& payload, bool replace) {
    // Checked ahead of the replace step, so a replace with None closes nothing.
    if (dialogId == gv::DialogId::None) return;
    if (replace) CloseAll();
    BaseDialogView* view = Resolve(dialogId);
    if (view == nullptr) {
        DiagLogger::Warn(Tag, "No dialog view or prefab bound for DialogId." + EnumName(dialogId) + ".");
        return;
    }
    PruneDestroyed();
    const int index = IndexOf(view);
    const bool wasOpen = index >= 0;
    // An open dialog is moved, not listed twice. With A below B, opening A gives B, A and calls
    // Show on A with the new payload, but raises no opened event.
    if (wasOpen) _stack.erase(_stack.begin() + index);
    engine::GameObject* go = view->GetGameObject();
    go->SetAsLastSibling();
    // Listed before activation and Show, so code called from either already sees this dialog as
    // the top one.
    _stack.emplace_back(view);
    go->SetActive(true);
    view->Show(payload);
    if (!wasOpen) OnDialogOpened.Raise(dialogId);
}

void ModalStackManager::Pop() {
    PruneDestroyed();
    if (_stack.empty()) return;
    BaseDialogView* top = _stack.back().Get();
    // Removed before Hide, so its callbacks and the closed handlers see the reduced stack.
    _stack.pop_back();
    HideAndDeactivate(top);
    OnDialogClosed.Raise(top->DialogId());
    // Hide or a closed handler may have destroyed the dialog below, and the next line dereferences
    // the last entry.
    PruneDestroyed();
    if (!_stack.empty()) _stack.back()->OnReturnedToTop();
}

void ModalStackManager::CloseSpecific(BaseDialogView* view) {
    PruneDestroyed();
    const int index = IndexOf(view);
    if (index < 0) return;
    // Only closing the top exposes another dialog. With A, B, C open, closing B notifies nobody of
    // a return, while closing C calls OnReturnedToTop on B.
    const bool wasTop = index == static_cast<int>(_stack.size()) - 1;
    _stack.erase(_stack.begin() + index);
    HideAndDeactivate(view);
    OnDialogClosed.Raise(view->DialogId());
    PruneDestroyed();
    if (wasTop && !_stack.empty()) _stack.back()->OnReturnedToTop();
}

// Closes from the top down without calling OnReturnedToTop, because the dialogs uncovered on the
// way are closed next.
void ModalStackManager::CloseAll() {
    PruneDestroyed();
    while (!_stack.empty()) {
        BaseDialogView* top = _stack.back().Get();
        _stack.pop_back();
        // A callback of a dialog closed earlier in this loop may have destroyed this one after the
        // prune.
        if (top == nullptr) continue;
        HideAndDeactivate(top);
        OnDialogClosed.Raise(top->DialogId());
    }
}

BaseDialogView* ModalStackManager::Resolve(gv::DialogId dialogId) {
    auto cached = _instances.find(dialogId);
    if (cached != _instances.end()) {
        if (BaseDialogView* live = cached->second.Get()) return live;
        // The cached dialog was destroyed; dropping the entry lets the bindings supply a new one.
        _instances.erase(cached);
    }
    for (const DialogBinding& binding : dialogBindings) {
        if (binding.DialogId != dialogId) continue;
        BaseDialogView* instance = binding.SceneInstance.Get();
        const bool hasTemplate = !binding.Template.empty() && engine::Templates::Has(binding.Template);
        // A binding with neither a live scene dialog nor a registered template is passed over, so
        // a later binding with the same id can still serve.
        if (instance == nullptr && !hasTemplate) continue;
        if (instance == nullptr) instance = Instantiate(binding);
        if (instance == nullptr) return nullptr;
        instance->BindOwner(this, dialogId);
        _instances[dialogId] = instance;
        return instance;
    }
    return nullptr;
}

BaseDialogView* ModalStackManager::Instantiate(const DialogBinding& binding) {
    engine::RectTransform* parent = dialogParent.Get();
    if (parent == nullptr) parent = engine::RectTransform::Of(GetGameObject());
    engine::GameObject* copy = engine::Instantiate(binding.Template, parent ? parent->GetGameObject() : GetGameObject());
    if (copy == nullptr) return nullptr;
    copy->SetName(binding.Template);
    BaseDialogView* view = copy->GetComponentInChildren<BaseDialogView>(true);
    if (view == nullptr) {
        DiagLogger::Warn(Tag, "Dialog template '" + binding.Template + "' holds no dialog view.");
        engine::Destroy(copy);
        return nullptr;
    }
    // The view may sit on a child of the copy, so its own object is switched off here; that is the
    // object Push activates.
    view->GetGameObject()->SetActive(false);
    return view;
}

void ModalStackManager::HideAndDeactivate(BaseDialogView* view) {
    try {
        view->Hide();
    } catch (...) {
        view->GetGameObject()->SetActive(false);
        throw;
    }
    view->GetGameObject()->SetActive(false);
}

int ModalStackManager::IndexOf(const BaseDialogView* view) const {
    for (size_t i = 0; i < _stack.size(); ++i)
        if (_stack[i].Get() == view) return static_cast<int>(i);
    return -1;
}

void ModalStackManager::PruneDestroyed() {
    std::erase_if(_stack, [](const engine::Ref<BaseDialogView>& ref) { return ref == nullptr; });
}

// Starts every scene dialog closed and bound to this stack. When two bindings share an id, the
// first with a live instance is cached, which is the one Resolve would reach first.
void ModalStackManager::Awake() {
    if (dialogParent == nullptr) dialogParent = engine::RectTransform::Of(GetGameObject());
    for (const DialogBinding& binding : dialogBindings) {
        BaseDialogView* instance = binding.SceneInstance.Get();
        if (instance == nullptr) continue;
        instance->BindOwner(this, binding.DialogId);
        instance->GetGameObject()->SetActive(false);
        if (!_instances.count(binding.DialogId)) _instances[binding.DialogId] = instance;
    }
}

void ModalStackManager::OnEnable() {
    // Bootstrapping comes first because the router is looked up on the next line.
    AppBootstrap::EnsureBootstrapped();
    if (ScreenRouter* router = ConcreteRouter()) router->RegisterDialogHost(this);
}

void ModalStackManager::OnDisable() {
    if (ScreenRouter* router = ConcreteRouter()) router->UnregisterDialogHost(this);
}

}  // namespace gv
