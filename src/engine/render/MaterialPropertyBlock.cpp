#include "engine/render/MaterialPropertyBlock.h"

#include "engine/render/Shader.h"

namespace engine {

void MaterialPropertyBlock::SetFloat(std::string_view name, float value) { Set(Shader::PropertyToID(name), value); }
void MaterialPropertyBlock::SetColor(std::string_view name, Color value) { Set(Shader::PropertyToID(name), value); }
void MaterialPropertyBlock::SetTexture(std::string_view name, std::shared_ptr<Texture> value) {
    Set(Shader::PropertyToID(name), std::move(value));
}

void MaterialPropertyBlock::Set(int id, Value value) {
    ++_version;
    for (auto& entry : _entries) {
        if (entry.id == id) {
            entry.value = std::move(value);
            return;
        }
    }
    _entries.push_back({id, std::move(value)});
}

const MaterialPropertyBlock::Value* MaterialPropertyBlock::Find(int id) const {
    for (const auto& entry : _entries)
        if (entry.id == id) return &entry.value;
    return nullptr;
}

float MaterialPropertyBlock::GetFloat(int id, float fallback) const {
    const Value* v = Find(id);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : fallback;
}

Color MaterialPropertyBlock::GetColor(int id, Color fallback) const {
    const Value* v = Find(id);
    return v && std::holds_alternative<Color>(*v) ? std::get<Color>(*v) : fallback;
}

std::shared_ptr<Texture> MaterialPropertyBlock::GetTexture(int id) const {
    const Value* v = Find(id);
    return v && std::holds_alternative<std::shared_ptr<Texture>>(*v) ? std::get<std::shared_ptr<Texture>>(*v) : nullptr;
}

bool MaterialPropertyBlock::SameValues(const MaterialPropertyBlock& other) const {
    if (_entries.size() != other._entries.size()) return false;
    for (const auto& entry : _entries) {
        const Value* v = other.Find(entry.id);
        if (v == nullptr || !(*v == entry.value)) return false;
    }
    return true;
}

}  // namespace engine
