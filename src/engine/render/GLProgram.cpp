#include "engine/render/GLProgram.h"

#include <epoxy/gl.h>

#include "engine/platform/EngineLog.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {

namespace {
unsigned CompileStage(GLenum type, const std::string& text, std::string& log) {
    const unsigned shader = glCreateShader(type);
    const char* src = text.c_str();
    glShaderSource(shader, 1, &src, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buffer[2048] = {};
        glGetShaderInfoLog(shader, sizeof(buffer) - 1, nullptr, buffer);
        log = buffer;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

unsigned BuildGLProgram(const std::string& vertex, const std::string& fragment, std::string& log, bool& linkFailed) {
    linkFailed = false;
    const unsigned vs = CompileStage(GL_VERTEX_SHADER, vertex, log);
    const unsigned fs = vs ? CompileStage(GL_FRAGMENT_SHADER, fragment, log) : 0;
    unsigned program = 0;
    if (vs && fs) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glBindAttribLocation(program, 0, "aPosition");
        glBindAttribLocation(program, 1, "aUV");
        glBindAttribLocation(program, 2, "aColor");
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char buffer[2048] = {};
            glGetProgramInfoLog(program, sizeof(buffer) - 1, nullptr, buffer);
            log = buffer;
            linkFailed = true;
            glDeleteProgram(program);
            program = 0;
        }
    }
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return program;
}

GLProgram::GLProgram(std::string_view vertex, std::string_view fragment)
    : _vertex("#version 330 core\n" + std::string(vertex)), _fragment("#version 330 core\n" + std::string(fragment)) {}

GLProgram::~GLProgram() {
    if (_program && _glGeneration == GraphicsDevice::Generation() && GraphicsDevice::Current())
        glDeleteProgram(_program);
}

bool GLProgram::Use() {
    if (GraphicsDevice::Current() == nullptr) return false;
    if (_glGeneration != GraphicsDevice::Generation()) {
        _program = 0;
        _failed = false;
        _locations.clear();
        _glGeneration = GraphicsDevice::Generation();
    }
    if (_failed) return false;
    if (_program == 0) {
        std::string log;
        bool linkFailed = false;
        _program = BuildGLProgram(_vertex, _fragment, log, linkFailed);
        if (_program == 0) {
            EngineLog::Error("Render", linkFailed ? std::string("built-in shader failed to link")
                                                  : "built-in shader failed: " + log);
            _failed = true;
            return false;
        }
    }
    glUseProgram(_program);
    return true;
}

int GLProgram::Uniform(const char* name) {
    auto it = _locations.find(name);
    if (it != _locations.end()) return it->second;
    const int location = glGetUniformLocation(_program, name);
    _locations.emplace(name, location);
    return location;
}

void GLProgram::Set(const char* name, float v) { glUniform1f(Uniform(name), v); }
void GLProgram::Set(const char* name, float x, float y) { glUniform2f(Uniform(name), x, y); }
void GLProgram::Set(const char* name, float x, float y, float z, float w) { glUniform4f(Uniform(name), x, y, z, w); }
void GLProgram::SetTextureUnit(const char* name, int unit) { glUniform1i(Uniform(name), unit); }

}  // namespace engine
