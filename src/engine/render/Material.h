#pragma once
// A shader plus its property values, blend mode and keywords. Renderers share
// materials and put per-renderer values into a MaterialPropertyBlock.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Shader.h"

namespace engine {

enum class BlendMode { Alpha, Additive, Multiply, Premultiplied, Opaque };

class Material {
public:
    explicit Material(std::shared_ptr<Shader> shader, std::string name = {});
    // Shader by name, falling back to the default sprite shader (one warning).
    static std::shared_ptr<Material> Create(std::string_view shaderName, std::string name = {});
    // The shared default-sprite material of renderers that set none.
    static const std::shared_ptr<Material>& DefaultSprite();
    static const std::shared_ptr<Material>& DefaultAdditive();

    std::string name;
    BlendMode blendMode = BlendMode::Alpha;
    int renderQueue = 3000;

    const std::shared_ptr<Shader>& shader() const { return _shader; }
    void SetShader(std::shared_ptr<Shader> shader);
    bool HasProperty(int id) const { return _shader->HasProperty(id); }
    bool HasProperty(std::string_view name) const { return _shader->HasProperty(name); }

    void SetFloat(int id, float value) { _values.SetFloat(id, value); }
    void SetColor(int id, Color value) { _values.SetColor(id, value); }
    void SetTexture(int id, std::shared_ptr<Texture> value) { _values.SetTexture(id, std::move(value)); }
    void SetFloat(std::string_view name, float value) { _values.SetFloat(name, value); }
    void SetColor(std::string_view name, Color value) { _values.SetColor(name, value); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> value) { _values.SetTexture(name, std::move(value)); }
    // Unset properties read as the shader's declared default.
    float GetFloat(int id) const;
    Color GetColor(int id) const;
    std::shared_ptr<Texture> GetTexture(int id) const { return _values.GetTexture(id); }
    std::shared_ptr<Texture> mainTexture() const;
    void SetMainTexture(std::shared_ptr<Texture> texture);
    const MaterialPropertyBlock& Values() const { return _values; }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& Keywords() const { return _keywords; }

private:
    std::shared_ptr<Shader> _shader;
    MaterialPropertyBlock _values;
    std::vector<std::string> _keywords;  // kept sorted: one program per set
};

}  // namespace engine
