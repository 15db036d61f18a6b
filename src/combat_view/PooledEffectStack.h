#pragma once
// One class of pooled effect of a battle: a stack of idle instances made from the class's template
// and the list of running ones. The battle tick steps every running instance once; one that has
// finished is deactivated and kept for the next rent. Instances are held by weak reference, so an
// effect destroyed by someone else (or one that destroys itself when done) simply drops out.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"

namespace gv {

template <typename TEffect>
class PooledEffectStack {
public:
    explicit PooledEffectStack(size_t capacity = 16) {
        _idle.reserve(capacity);
        _active.reserve(capacity);
    }

    // A live idle instance, activated, or a new one from the template under the parent; none
    // without a template or when the template lacks the effect. Its own stepping is switched off
    // and it counts as running from now on.
    TEffect* Rent(const engine::Templates::Template* tmpl, engine::GameObject* parent) {
        TEffect* fx = nullptr;
        while (fx == nullptr && !_idle.empty()) {
            fx = _idle.back().Get();
            _idle.pop_back();
            if (fx != nullptr && fx->GetGameObject()->IsDestroyRequested()) fx = nullptr;
        }
        if (fx == nullptr) {
            if (tmpl == nullptr) return nullptr;
            engine::GameObject* instance = engine::Instantiate(*tmpl, parent);
            if (instance == nullptr) return nullptr;
            fx = instance->GetComponent<TEffect>();
            if (fx == nullptr) {
                engine::Destroy(instance);
                return nullptr;
            }
        }
        fx->GetGameObject()->SetActive(true);
        fx->SetAutoStep(false);
        _active.emplace_back(fx);
        return fx;
    }

    // One tick of every running instance, newest first. A completion callback may play its effect
    // again (it stays running), rent more (they wait for the next tick) or stop everything.
    void StepAll() {
        StepAll([](TEffect&) {});
    }
    // The same; `finish` readies each finished instance that still exists for its next rent.
    template <typename Finish>
    void StepAll(Finish&& finish) {
        for (size_t i = _active.size(); i-- > 0;) {
            if (i >= _active.size()) continue;  // a callback emptied the list
            TEffect* fx = _active[i].Get();
            if (fx != nullptr && fx->StepTick()) continue;
            if (fx != nullptr && fx->IsActive()) continue;
            if (fx != nullptr && !fx->GetGameObject()->IsDestroyRequested()) finish(*fx);
            Retire(fx, i);
        }
    }

    // Takes every running instance back at once; `stop` ends each first.
    template <typename Stop>
    void StopAll(Stop&& stop) {
        for (const engine::Ref<TEffect>& ref : _active) {
            TEffect* fx = ref.Get();
            if (fx == nullptr || fx->GetGameObject()->IsDestroyRequested()) continue;
            stop(*fx);
            fx->GetGameObject()->SetActive(false);
            _idle.emplace_back(fx);
        }
        _active.clear();
    }

    // Destroys every instance it holds, idle or running (the battle's pool is going away).
    void DestroyAll() {
        for (auto* list : {&_idle, &_active})
            for (const engine::Ref<TEffect>& ref : *list)
                if (TEffect* fx = ref.Get()) engine::Destroy(fx->GetGameObject());
        _idle.clear();
        _active.clear();
    }

    int ActiveCount() const { return static_cast<int>(_active.size()); }
    int IdleCount() const { return static_cast<int>(_idle.size()); }
    TEffect* Active(int index) const { return _active[static_cast<size_t>(index)].Get(); }

private:
    // Drops the finished entry (found again: a callback may have moved it) and keeps a live
    // instance for the next rent.
    void Retire(TEffect* fx, size_t hint) {
        size_t at = hint;
        if (at >= _active.size() || _active[at].Get() != fx) {
            auto it = std::find_if(_active.begin(), _active.end(),
                                   [fx](const engine::Ref<TEffect>& r) { return r.Get() == fx; });
            if (it == _active.end()) return;
            at = static_cast<size_t>(it - _active.begin());
        }
        _active.erase(_active.begin() + static_cast<std::ptrdiff_t>(at));
        if (fx == nullptr || fx->GetGameObject()->IsDestroyRequested()) return;
        fx->GetGameObject()->SetActive(false);
        _idle.emplace_back(fx);
    }

    std::vector<engine::Ref<TEffect>> _idle;
    std::vector<engine::Ref<TEffect>> _active;
};

}  // namespace gv
