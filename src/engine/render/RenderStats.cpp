#include "engine/render/RenderStats.h"

namespace engine {

namespace {
RenderStats g_current;
RenderStats g_last;
}  // namespace

RenderStats& RenderStats::Current() { return g_current; }
const RenderStats& RenderStats::LastFrame() { return g_last; }
void RenderStats::BeginFrame() { g_current = {}; }
void RenderStats::EndFrame() { g_last = g_current; }

}  // namespace engine
