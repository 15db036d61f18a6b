#pragma once
// Base of every component that draws in the world: sorting, material,
// per-renderer property block and the culling layer.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"

namespace engine {

class Renderer : public Component {
public:
    Renderer() { MarkKind(ComponentKind::Renderer); }

    const std::string& sortingLayerName() const { return _sortingLayerName; }
    // An unknown name logs once and keeps the renderer on "Default".
    void SetSortingLayerName(std::string_view name);
    int sortingLayerValue() const { return _sortingLayerValue; }
    int sortingOrder = 0;

    // Layer 0..31 tested against a camera's culling mask.
    int renderLayer = 0;

    const std::shared_ptr<Material>& sharedMaterial() const { return _material; }
    void SetSharedMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }
    Material* EffectiveMaterial() const { return _material ? _material.get() : Material::DefaultSprite().get(); }

    // Copies: the renderer keeps its own block, as callers rewrite theirs.
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = _block; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { _block = block; }
    bool HasPropertyBlock() const { return !_block.IsEmpty(); }

    // Appends this frame's geometry in world units.
    virtual void Submit(DrawList& list) = 0;

protected:
    DrawState BaseState() const;

private:
    std::string _sortingLayerName = "Default";
    int _sortingLayerValue = 0;
    std::shared_ptr<Material> _material;
    MaterialPropertyBlock _block;
};

}  // namespace engine
