#pragma once
// GLSL shaders loaded by name from the shader folder. A file holds both stages:
// the vertex stage under `#ifdef VERTEX`, the fragment stage under
// `#ifdef FRAGMENT`. Uniforms whose names start with '_' are material
// properties; a trailing `// = v` or `// = r g b a` gives their default.
// Shared code comes in through `#include "Folder/Name.glsl"` lines (ShaderIncludes.h).
// A `// keyword NAME when _Property` line defines NAME only in the variant drawn for
// renderers whose float property is not zero (from their block, else the material), so
// work that a zero value makes vanish is compiled out of every other draw.
// A `// alpha = _MainTex * vertex [* _Colour...] [except KEYWORD...]` line says that the
// shader's output alpha is the main texture's alpha times the vertex colour's times those
// colour properties', and that it drops no fragment, in every variant without the keywords
// named: where the factors are all 1 its pixels are opaque, where the texture is clear so
// are they (the renderer then skips blending, clears under it, and transparent margins).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

enum class ShaderPropertyType { Float, Color, Texture };

struct ShaderProperty {
    int id = 0;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Color defaultValue = Color::White();  // float defaults sit in r
};

class Shader;

// One compiled variant (a set of keywords) of a shader.
struct ShaderProgram {
    const Shader* owner = nullptr;  // may be the default shader standing in
    unsigned program = 0;
    int viewProjection = -1;
    int mainTexture = -1;
    int lightTexture = -1;
    int lit = -1;
    int viewport = -1;
    int time = -1;
    struct Binding {
        int propertyIndex;
        int location;
        int textureUnit;
    };
    std::vector<Binding> bindings;
};

class Shader {
public:
    static constexpr std::string_view DefaultName = "Sprites/Default";

    static int PropertyToID(std::string_view name);
    static std::string PropertyName(int id);

    // The shader of that name; null when the name is invalid or the file is missing.
    static std::shared_ptr<Shader> Find(std::string_view name);
    // Find, or the default sprite shader with one warning per missing name.
    static std::shared_ptr<Shader> FindOrDefault(std::string_view name);
    static const std::shared_ptr<Shader>& Default();
    static std::shared_ptr<Shader> FromSource(std::string name, std::string source);

    // Folder searched for "<name>.glsl"; by default "Shaders" under the resources root.
    static void SetSearchRoot(std::string folder);
    static void ResetLibraryForTests();

    const std::string& Name() const { return _name; }
    bool HasProperty(int id) const;
    bool HasProperty(std::string_view name) const { return HasProperty(PropertyToID(name)); }
    const std::vector<ShaderProperty>& Properties() const { return _properties; }
    // The `keyword ... when ...` lines: bit i of a property-keyword set stands for entry i.
    struct PropertyKeyword {
        std::string keyword;
        size_t propertyIndex;  // into Properties()
    };
    const std::vector<PropertyKeyword>& PropertyKeywords() const { return _propertyKeywords; }
    // The `alpha = ...` line.
    struct AlphaRule {
        bool declared = false;
        std::vector<size_t> colorProperties;     // into Properties()
        std::vector<std::string> exceptKeywords;  // variants it says nothing about
        uint32_t exceptPropertyKeywords = 0;      // those of them that are property keywords, as bits
    };
    const AlphaRule& Alpha() const { return _alpha; }

    // Compiles (once per keyword set) and binds the program. A shader that
    // does not compile logs once and binds the default shader instead.
    // `propertyKeywords` adds the PropertyKeywords() whose bits are set.
    const ShaderProgram* Use(const std::vector<std::string>& keywords, uint32_t propertyKeywords = 0);
    bool IsBuiltIn() const { return _builtIn; }
    // Compiles where GL is up: false when this shader cannot run here (it would draw
    // as the default). Without GL it answers true.
    bool IsSupported();

    Shader(std::string name, std::string source, bool builtIn);
    ~Shader();

private:
    const ShaderProgram* Compile(const std::string& key, const std::vector<std::string>& keywords,
                                 uint32_t propertyKeywords);

    std::string _name;
    std::string _source;
    bool _builtIn = false;
    bool _failed = false;
    std::vector<ShaderProperty> _properties;
    std::vector<PropertyKeyword> _propertyKeywords;
    AlphaRule _alpha;
    std::map<std::string, ShaderProgram> _variants;
    uint64_t _glGeneration = 0;
};

}  // namespace engine
