#pragma once
// One piece of an entity's behaviour (movement, attack), run in list order each tick.
#include <memory>

namespace gv {

class BaseModel;
class WorldModel;

class ModelComponent {
public:
    virtual ~ModelComponent() = default;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }

    virtual void OnAttach(BaseModel* /*owner*/) {}
    virtual void OnUpdatePhysics(BaseModel* /*owner*/, WorldModel* /*world*/) {}
    virtual void OnDetach(BaseModel* /*owner*/) {}
    // An independent copy of this component's configuration.
    virtual std::shared_ptr<ModelComponent> Clone() const = 0;

protected:
    ModelComponent() = default;
    ModelComponent(const ModelComponent&) = default;
    ModelComponent& operator=(const ModelComponent&) = default;

private:
    bool _enabled = true;
};

}  // namespace gv
