/*
 * Switching a component moves the tree version on, so kept walk lists go stale, before Lifecycle
 * syncs its hooks.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"

namespace engine {

Component::~Component() { ComponentLists::Touch(); }

Transform* Component::GetTransform() const { return _gameObject ? _gameObject->GetTransform() : nullptr; }

void Component::SetEnabled(bool enabled) {
    // Setting the same value again causes neither hooks nor a rebuild of kept lists.
    if (_enabled == enabled) return;
    _enabled = enabled;
    ComponentLists::Touch();
    Lifecycle::SyncComponent(this);
}

bool Component::IsActiveAndEnabled() const { return _enabled && _gameObject && _gameObject->ActiveInHierarchy(); }

}  // namespace engine
