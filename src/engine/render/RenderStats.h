#pragma once
// Counters of the GL backend, reset at the start of every frame.
namespace engine {

struct RenderStats {
    int drawCalls = 0;
    int batches = 0;  // sorted draw runs merged into one call
    int vertices = 0;
    int triangles = 0;
    int submittedItems = 0;

    // The frame being drawn, and the last finished one.
    static RenderStats& Current();
    static const RenderStats& LastFrame();
    static void BeginFrame();
    static void EndFrame();
};

}  // namespace engine
