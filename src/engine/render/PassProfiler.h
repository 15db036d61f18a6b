#pragma once
// The frame pass by pass, for measuring tools: while it is on, every GPU pass the renderer
// marks is bracketed by glFinish and timed on the wall clock, and an occlusion query counts
// the fragments it let through. Finishing after every pass serialises the driver, so the sum
// is slower than a real frame; what it gives is each pass's share. Off, a mark costs a test.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PassSample {
    std::string label;
    int viewportWidth = 0, viewportHeight = 0;
    bool defaultFramebuffer = false;
    bool clear = false;          // a clear touches the viewport (or scissor) area, counted no fragments
    long long fragments = 0;     // fragments that passed (draws), pixels cleared (clears)
    double ms = 0.0;
};

class PassProfiler {
public:
    static void SetEnabled(bool enabled);
    static bool Enabled() { return s_enabled; }
    // The passes of the last finished frame, in order.
    static const std::vector<PassSample>& LastFrame();
    static void BeginFrame();
    static void EndFrame();

    // Marks one pass for the lifetime of the object. Passes do not nest.
    class Scope {
    public:
        explicit Scope(std::string_view label, bool clear = false) {
            if (s_enabled) Begin(label, clear);
        }
        ~Scope() {
            if (_active) End();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        void Begin(std::string_view label, bool clear);
        void End();
        bool _active = false;
    };

private:
    static inline bool s_enabled = false;
};

}  // namespace engine
