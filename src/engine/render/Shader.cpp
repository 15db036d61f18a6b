#include "engine/render/Shader.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <sstream>
#include <unordered_map>

#include "engine/platform/EngineLog.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Resources.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/ShaderIncludes.h"

namespace engine {

namespace {

struct PropertyRegistry {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};
PropertyRegistry& Registry() {
    static PropertyRegistry registry;
    return registry;
}

struct Library {
    std::string root;  // empty: "Shaders" under the resources root
    std::map<std::string, std::shared_ptr<Shader>, std::less<>> loaded;
    std::set<std::string, std::less<>> missing;  // names already warned about
};
Library& Lib() {
    static Library lib;
    return lib;
}

std::vector<ShaderProperty> ParseProperties(const std::string& source) {
    std::vector<ShaderProperty> props;
    std::istringstream lines(source);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string keyword, type, name;
        words >> keyword >> type >> name;
        if (keyword != "uniform" || name.size() < 2 || name[0] != '_') continue;
        if (name.back() == ';') name.pop_back();
        ShaderProperty prop;
        if (type == "float" || type == "int")
            prop.type = ShaderPropertyType::Float, prop.defaultValue = Color(0.f, 0.f, 0.f, 0.f);
        else if (type == "vec4")
            prop.type = ShaderPropertyType::Color;
        else if (type == "sampler2D")
            prop.type = ShaderPropertyType::Texture;
        else
            continue;
        const auto eq = line.find("// =");
        if (eq != std::string::npos) {
            std::istringstream values(line.substr(eq + 4));
            float v[4] = {0.f, 0.f, 0.f, 1.f};
            int n = 0;
            while (n < 4 && (values >> v[n])) ++n;
            if (n > 0) prop.defaultValue = Color(v[0], v[1], v[2], v[3]);
        }
        prop.id = Shader::PropertyToID(name);
        bool seen = false;
        for (const auto& p : props) seen = seen || p.id == prop.id;
        if (!seen) props.push_back(prop);
    }
    return props;
}

// "// keyword NAME when _Property" lines naming a float property of the shader; at most 32.
std::vector<Shader::PropertyKeyword> ParsePropertyKeywords(const std::string& source,
                                                           const std::vector<ShaderProperty>& props) {
    std::vector<Shader::PropertyKeyword> result;
    std::istringstream lines(source);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string slashes, keyword, name, when, property, rest;
        words >> slashes >> keyword >> name >> when >> property;
        if (slashes != "//" || keyword != "keyword" || when != "when" || (words >> rest)) continue;
        if (!IsValidShaderName(name) || name.find('/') != std::string::npos) continue;
        const int id = Shader::PropertyToID(property);
        for (size_t i = 0; i < props.size(); ++i)
            if (props[i].id == id && props[i].type == ShaderPropertyType::Float && result.size() < 32)
                result.push_back({name, i});
    }
    return result;
}

// The "// alpha = _MainTex * vertex [* _Colour...] [except KEYWORD...]" line; undeclared
// unless it names the main texture, the vertex colour and only colour properties the shader
// declares, each once.
Shader::AlphaRule ParseAlphaRule(const std::string& source, const std::vector<ShaderProperty>& props) {
    std::istringstream lines(source);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> terms;
        for (std::string word; words >> word;) terms.push_back(word);
        if (terms.size() < 3 || terms[0] != "//" || terms[1] != "alpha" || terms[2] != "=") continue;
        Shader::AlphaRule rule;
        bool texture = false, vertex = false;
        size_t i = 3;
        for (; i < terms.size() && terms[i] != "except"; ++i) {
            const std::string& term = terms[i];
            if ((i - 3) % 2 == 1) {
                if (term != "*") return {};
            } else if (term == "_MainTex" && !texture) {
                texture = true;
            } else if (term == "vertex" && !vertex) {
                vertex = true;
            } else {
                const int id = Shader::PropertyToID(term);
                const auto named = std::find_if(props.begin(), props.end(), [id](const ShaderProperty& p) {
                    return p.id == id && p.type == ShaderPropertyType::Color;
                });
                const auto index = static_cast<size_t>(named - props.begin());
                if (named == props.end() ||
                    std::find(rule.colorProperties.begin(), rule.colorProperties.end(), index) !=
                            rule.colorProperties.end())
                    return {};
                rule.colorProperties.push_back(index);
            }
        }
        if ((i - 3) % 2 == 0 || !texture || !vertex) return {};  // empty, or ending in "*"
        for (++i; i < terms.size(); ++i) rule.exceptKeywords.push_back(terms[i]);
        rule.declared = true;
        return rule;
    }
    return {};
}

}  // namespace

int Shader::PropertyToID(std::string_view name) {
    auto& reg = Registry();
    auto it = reg.ids.find(std::string(name));
    if (it != reg.ids.end()) return it->second;
    const int id = static_cast<int>(reg.names.size());
    reg.names.emplace_back(name);
    reg.ids.emplace(std::string(name), id);
    return id;
}

std::string Shader::PropertyName(int id) {
    auto& reg = Registry();
    return id >= 0 && id < static_cast<int>(reg.names.size()) ? reg.names[static_cast<size_t>(id)] : std::string();
}

Shader::Shader(std::string name, std::string source, bool builtIn)
    : _name(std::move(name)),
      _source(std::move(source)),
      _builtIn(builtIn),
      _properties(ParseProperties(_source)),
      _propertyKeywords(ParsePropertyKeywords(_source, _properties)),
      _alpha(ParseAlphaRule(_source, _properties)) {
    for (size_t i = 0; i < _propertyKeywords.size(); ++i)
        if (std::find(_alpha.exceptKeywords.begin(), _alpha.exceptKeywords.end(), _propertyKeywords[i].keyword) !=
            _alpha.exceptKeywords.end())
            _alpha.exceptPropertyKeywords |= 1u << i;
}

Shader::~Shader() {
    if (_glGeneration == GraphicsDevice::Generation() && GraphicsDevice::Current())
        for (auto& [key, variant] : _variants)
            if (variant.program) glDeleteProgram(variant.program);
}

std::shared_ptr<Shader> Shader::FromSource(std::string name, std::string source) {
    return std::make_shared<Shader>(std::move(name), std::move(source), false);
}

const std::shared_ptr<Shader>& Shader::Default() {
    static const std::shared_ptr<Shader> shader = [] {
        std::string source, error;  // engine pieces only: nothing is read from disk
        if (!ExpandShaderIncludes(BuiltinShaders::Sprite, std::string(), source, error))
            EngineLog::Error("Render", "default sprite shader: " + error);
        return std::make_shared<Shader>(std::string(DefaultName), std::move(source), true);
    }();
    return shader;
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    if (name == DefaultName) return Default();
    if (!IsValidShaderName(name)) return nullptr;
    auto& lib = Lib();
    if (auto it = lib.loaded.find(name); it != lib.loaded.end()) return it->second;
    const std::string root = lib.root.empty() ? Resources::Root() + "/Shaders" : lib.root;
    std::string text;
    if (!FileSystem::Real().ReadText(root + "/" + std::string(name) + ".glsl", text)) return nullptr;
    std::string source, error;
    if (!ExpandShaderIncludes(text, root, source, error)) {
        if (lib.missing.insert(std::string(name)).second)
            EngineLog::Warn("Render", "shader '" + std::string(name) + "' not loaded: " + error);
        return nullptr;
    }
    auto shader = std::make_shared<Shader>(std::string(name), std::move(source), false);
    lib.loaded.emplace(std::string(name), shader);
    return shader;
}

std::shared_ptr<Shader> Shader::FindOrDefault(std::string_view name) {
    if (auto shader = Find(name)) return shader;
    auto& lib = Lib();
    if (lib.missing.insert(std::string(name)).second)
        EngineLog::Warn("Render", "shader '" + std::string(name) + "' not found, using the default sprite shader");
    return Default();
}

void Shader::SetSearchRoot(std::string folder) {
    Lib().root = std::move(folder);
    Lib().loaded.clear();
}

void Shader::ResetLibraryForTests() {
    auto& lib = Lib();
    lib.root.clear();
    lib.loaded.clear();
    lib.missing.clear();
}

bool Shader::HasProperty(int id) const {
    for (const auto& p : _properties)
        if (p.id == id) return true;
    return false;
}

const ShaderProgram* Shader::Use(const std::vector<std::string>& keywords, uint32_t propertyKeywords) {
    if (GraphicsDevice::Current() == nullptr) return nullptr;
    if (_glGeneration != GraphicsDevice::Generation()) {
        _variants.clear();  // programs of a context that is gone
        _glGeneration = GraphicsDevice::Generation();
    }
    if (_failed) return Default()->Use({});
    std::string key;
    for (const auto& k : keywords) key.append(k).push_back(';');
    propertyKeywords &= _propertyKeywords.size() >= 32 ? ~0u : (1u << _propertyKeywords.size()) - 1u;
    if (propertyKeywords != 0) key.append("#").append(std::to_string(propertyKeywords));
    auto it = _variants.find(key);
    const ShaderProgram* program =
            it != _variants.end() ? &it->second : Compile(key, keywords, propertyKeywords);
    if (program == nullptr) {
        _failed = true;
        return _builtIn ? nullptr : Default()->Use({});
    }
    glUseProgram(program->program);
    return program;
}

bool Shader::IsSupported() {
    if (GraphicsDevice::Current() == nullptr) return true;
    const ShaderProgram* program = Use({});
    return program != nullptr && program->owner == this;
}

const ShaderProgram* Shader::Compile(const std::string& key, const std::vector<std::string>& keywords,
                                     uint32_t propertyKeywords) {
    std::string defines;
    for (const auto& k : keywords)
        if (IsValidShaderName(k) && k.find('/') == std::string::npos) defines += "#define " + k + " 1\n";
    for (size_t i = 0; i < _propertyKeywords.size(); ++i)
        if (propertyKeywords & (1u << i)) defines += "#ifndef " + _propertyKeywords[i].keyword + "\n#define " +
                                                     _propertyKeywords[i].keyword + " 1\n#endif\n";
    std::string log;
    bool linkFailed = false;
    const unsigned program = BuildGLProgram("#version 330 core\n#define VERTEX 1\n" + defines + _source,
                                            "#version 330 core\n#define FRAGMENT 1\n" + defines + _source, log,
                                            linkFailed);
    if (program == 0) {
        EngineLog::Warn("Render", "shader '" + _name + "' failed to compile, using the default sprite shader: " + log);
        return nullptr;
    }
    ShaderProgram result;
    result.owner = this;
    result.program = program;
    result.viewProjection = glGetUniformLocation(program, "uViewProjection");
    result.mainTexture = glGetUniformLocation(program, "_MainTex");
    result.lightTexture = glGetUniformLocation(program, "uLightTexture");
    result.lit = glGetUniformLocation(program, "uLit");
    result.viewport = glGetUniformLocation(program, "uViewport");
    result.time = glGetUniformLocation(program, "uTime");
    glUseProgram(program);
    int unit = 2;  // 0: main texture, 1: light buffer
    const int mainId = PropertyToID("_MainTex");
    for (size_t i = 0; i < _properties.size(); ++i) {
        const auto& prop = _properties[i];
        const int location = glGetUniformLocation(program, PropertyName(prop.id).c_str());
        if (location < 0) continue;
        int textureUnit = -1;
        if (prop.type == ShaderPropertyType::Texture) {
            textureUnit = prop.id == mainId ? 0 : unit++;
            glUniform1i(location, textureUnit);
        }
        result.bindings.push_back({static_cast<int>(i), location, textureUnit});
    }
    if (result.lightTexture >= 0) glUniform1i(result.lightTexture, 1);
    return &_variants.emplace(key, std::move(result)).first->second;
}

}  // namespace engine
