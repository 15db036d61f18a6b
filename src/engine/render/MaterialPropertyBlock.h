#pragma once
// A small set of shader property values keyed by property id: the per-renderer
// overrides on top of a material, and the material's own storage.
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/render/Texture.h"

namespace engine {

class MaterialPropertyBlock {
public:
    using Value = std::variant<float, Color, std::shared_ptr<Texture>>;
    struct Entry {
        int id;
        Value value;
    };

    void SetFloat(int id, float value) { Set(id, value); }
    void SetColor(int id, Color value) { Set(id, value); }
    void SetTexture(int id, std::shared_ptr<Texture> value) { Set(id, std::move(value)); }
    void SetFloat(std::string_view name, float value);
    void SetColor(std::string_view name, Color value);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> value);

    // Absent properties read as the given fallback.
    float GetFloat(int id, float fallback = 0.f) const;
    Color GetColor(int id, Color fallback = Color::White()) const;
    std::shared_ptr<Texture> GetTexture(int id) const;
    bool Has(int id) const { return Find(id) != nullptr; }
    const Value* Find(int id) const;

    void Clear() { _entries.clear(); ++_version; }
    bool IsEmpty() const { return _entries.empty(); }
    const std::vector<Entry>& Entries() const { return _entries; }
    // Changes on every write; lets batching tell equal blocks apart cheaply.
    uint64_t Version() const { return _version; }
    bool SameValues(const MaterialPropertyBlock& other) const;

private:
    void Set(int id, Value value);
    std::vector<Entry> _entries;
    uint64_t _version = 0;
};

}  // namespace engine
