#include "engine/render/PassProfiler.h"

#include <epoxy/gl.h>

#include <chrono>

#include "engine/render/GraphicsDevice.h"

namespace engine {

namespace {
struct State {
    std::vector<PassSample> current, last;
    std::chrono::steady_clock::time_point start;
    unsigned query = 0;
    uint64_t queryGeneration = 0;
    bool open = false;
};
State& S() {
    static State state;
    return state;
}
}  // namespace

void PassProfiler::SetEnabled(bool enabled) { s_enabled = enabled; }
const std::vector<PassSample>& PassProfiler::LastFrame() { return S().last; }
void PassProfiler::BeginFrame() { S().current.clear(); }
void PassProfiler::EndFrame() { S().last.swap(S().current); }

void PassProfiler::Scope::Begin(std::string_view label, bool clear) {
    State& s = S();
    if (GraphicsDevice::Current() == nullptr || s.open) return;
    if (s.query == 0 || s.queryGeneration != GraphicsDevice::Generation()) {
        glGenQueries(1, &s.query);
        s.queryGeneration = GraphicsDevice::Generation();
    }
    PassSample sample;
    sample.label = std::string(label);
    sample.clear = clear;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    sample.viewportWidth = viewport[2];
    sample.viewportHeight = viewport[3];
    GLint framebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    sample.defaultFramebuffer = framebuffer == 0;
    s.current.push_back(std::move(sample));
    glFinish();
    s.open = true;
    _active = true;
    glBeginQuery(GL_SAMPLES_PASSED, s.query);
    s.start = std::chrono::steady_clock::now();
}

void PassProfiler::Scope::End() {
    State& s = S();
    glEndQuery(GL_SAMPLES_PASSED);
    glFinish();
    PassSample& sample = s.current.back();
    sample.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s.start).count();
    if (sample.clear) {
        GLint box[4] = {0, 0, sample.viewportWidth, sample.viewportHeight};
        if (glIsEnabled(GL_SCISSOR_TEST)) glGetIntegerv(GL_SCISSOR_BOX, box);
        sample.fragments = static_cast<long long>(box[2]) * box[3];
    } else {
        GLuint64 passed = 0;
        glGetQueryObjectui64v(s.query, GL_QUERY_RESULT, &passed);
        sample.fragments = static_cast<long long>(passed);
    }
    s.open = false;
}

}  // namespace engine
