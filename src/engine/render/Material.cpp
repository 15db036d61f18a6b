#include "engine/render/Material.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

Material::Material(std::shared_ptr<Shader> shader, std::string name_) : name(std::move(name_)) {
    SetShader(std::move(shader));
}

void Material::SetShader(std::shared_ptr<Shader> shader) { _shader = shader ? std::move(shader) : Shader::Default(); }

std::shared_ptr<Material> Material::Create(std::string_view shaderName, std::string name) {
    return std::make_shared<Material>(Shader::FindOrDefault(shaderName), std::move(name));
}

const std::shared_ptr<Material>& Material::DefaultSprite() {
    static const std::shared_ptr<Material> material = std::make_shared<Material>(Shader::Default(), "Sprites-Default");
    return material;
}

const std::shared_ptr<Material>& Material::DefaultAdditive() {
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>(Shader::Default(), "Sprites-Additive");
        m->blendMode = BlendMode::Additive;
        return m;
    }();
    return material;
}

namespace {
const ShaderProperty* Declared(const Shader& shader, int id) {
    for (const auto& p : shader.Properties())
        if (p.id == id) return &p;
    return nullptr;
}
}  // namespace

float Material::GetFloat(int id) const {
    const auto* declared = Declared(*_shader, id);
    return _values.GetFloat(id, declared ? declared->defaultValue.r : 0.f);
}

Color Material::GetColor(int id) const {
    const auto* declared = Declared(*_shader, id);
    return _values.GetColor(id, declared ? declared->defaultValue : Color::White());
}

std::shared_ptr<Texture> Material::mainTexture() const {
    static const int mainId = Shader::PropertyToID("_MainTex");
    return _values.GetTexture(mainId);
}

void Material::SetMainTexture(std::shared_ptr<Texture> texture) {
    static const int mainId = Shader::PropertyToID("_MainTex");
    _values.SetTexture(mainId, std::move(texture));
}

void Material::EnableKeyword(std::string_view keyword) {
    if (keyword.empty()) return;
    auto it = std::lower_bound(_keywords.begin(), _keywords.end(), keyword);
    if (it == _keywords.end() || *it != keyword) _keywords.insert(it, std::string(keyword));
}

void Material::DisableKeyword(std::string_view keyword) {
    auto it = std::lower_bound(_keywords.begin(), _keywords.end(), keyword);
    if (it != _keywords.end() && *it == keyword) _keywords.erase(it);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::binary_search(_keywords.begin(), _keywords.end(), keyword);
}

}  // namespace engine
