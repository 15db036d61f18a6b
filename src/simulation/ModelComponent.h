#pragma once
// One piece of an entity's behaviour (movement, attack), run in list order each tick.
#include <cstdint>
#include <memory>

namespace gv {

class BaseModel;
class WorldModel;

class ModelComponent {
public:
    virtual ~ModelComponent() = default;

    // The component classes an entity's step looks up by kind, one bit each; a class's bits
    // include its bases' (see BaseModel::GetComponent).
    using KindBits = uint32_t;
    bool IsKind(KindBits bit) const { return (_kinds & bit) != 0; }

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
    void AddKind(KindBits bit) { _kinds |= bit; }

private:
    KindBits _kinds = 0;
    bool _enabled = true;
};

}  // namespace gv
