#pragma once
// A small GL program for the engine's own passes (lights, post-processing).
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// Compiles both stages and links them with the engine's vertex layout (aPosition, aUV,
// aColor). Returns the program, or 0 with the driver's message in `log`; `linkFailed`
// tells a link failure from a compile failure. Needs a current GL context.
unsigned BuildGLProgram(const std::string& vertex, const std::string& fragment, std::string& log, bool& linkFailed);

class GLProgram {
public:
    // Vertex and fragment GLSL without the version line.
    GLProgram(std::string_view vertex, std::string_view fragment);
    ~GLProgram();
    GLProgram(const GLProgram&) = delete;
    GLProgram& operator=(const GLProgram&) = delete;

    bool Use();  // compiles on first use; false without GL or on failure
    int Uniform(const char* name);
    void Set(const char* name, float v);
    void Set(const char* name, float x, float y);
    void Set(const char* name, float x, float y, float z, float w);
    void SetTextureUnit(const char* name, int unit);

private:
    std::string _vertex;
    std::string _fragment;
    unsigned _program = 0;
    bool _failed = false;
    uint64_t _glGeneration = 0;
    std::unordered_map<std::string, int> _locations;
};

}  // namespace engine
