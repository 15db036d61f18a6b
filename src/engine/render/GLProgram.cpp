#include "engine/render/GLProgram.h"

#include <epoxy/gl.h>

#include "engine/platform/EngineLog.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {

namespace {
unsigned Stage(GLenum type, const std::string& text) {
    const unsigned s = glCreateShader(type);
    const char* src = text.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof(log) - 1, nullptr, log);
        EngineLog::Error("Render", std::string("built-in shader failed: ") + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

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
        const unsigned vs = Stage(GL_VERTEX_SHADER, _vertex);
        const unsigned fs = vs ? Stage(GL_FRAGMENT_SHADER, _fragment) : 0;
        if (vs && fs) {
            _program = glCreateProgram();
            glAttachShader(_program, vs);
            glAttachShader(_program, fs);
            glBindAttribLocation(_program, 0, "aPosition");
            glBindAttribLocation(_program, 1, "aUV");
            glBindAttribLocation(_program, 2, "aColor");
            glLinkProgram(_program);
            GLint ok = 0;
            glGetProgramiv(_program, GL_LINK_STATUS, &ok);
            if (!ok) {
                EngineLog::Error("Render", "built-in shader failed to link");
                glDeleteProgram(_program);
                _program = 0;
            }
        }
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        if (_program == 0) {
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
