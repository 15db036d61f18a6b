#pragma once
// Draws a frame: every enabled camera by depth (lights, renderers in sorting
// order, post-processing), then the screen-space overlays (UI), then any
// screenshot asked for, then presents.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameRenderer.h"
#include "engine/render/DrawList.h"
#include "engine/render/LightBuffer.h"
#include "engine/render/PostProcessStack.h"

namespace engine {

class Camera;
class Light2D;
class GraphicsDevice;
class Renderer;

class SceneRenderer : public IFrameRenderer {
public:
    // Screen-space geometry in pixels, origin bottom-left, drawn over all cameras.
    using OverlayHook = std::function<void(DrawList& list, int screenWidth, int screenHeight)>;

    explicit SceneRenderer(GraphicsDevice* device);
    ~SceneRenderer() override;

    void RenderFrame() override;

    // Hooks run every frame in the order added; the token removes one.
    static int AddScreenOverlay(OverlayHook hook);
    static void RemoveScreenOverlay(int token);

    // Saved after the next frame is drawn, before it is presented.
    void RequestScreenshot(std::string path) { _screenshotPath = std::move(path); }
    // Saves the frame with that number (1 = the first frame this renderer is asked for).
    void RequestScreenshotAtFrame(std::string path, int64_t frame) {
        _deferredShotPath = std::move(path);
        _deferredShotFrame = frame;
    }
    bool LastScreenshotSaved() const { return _lastScreenshotSaved; }
    // F12 saves "screenshot_<time>.png" into this folder (empty: F12 does nothing).
    void SetScreenshotFolder(std::string folder) { _screenshotFolder = std::move(folder); }
    void SetPresent(bool present) { _present = present; }

    // Renderers of the loaded scenes in hierarchy order (active and enabled).
    static std::vector<Renderer*> CollectRenderers();
    // The same into a kept buffer (cleared first), so a frame allocates nothing.
    static void CollectRenderers(std::vector<Renderer*>& out);

private:
    // F11 and Alt+Enter switch the window between windowed and desktop fullscreen.
    void HandleDisplayKeys();
    void RenderCamera(Camera& camera, DrawList& list, const std::vector<Renderer*>& renderers, int screenWidth,
                      int screenHeight);

    GraphicsDevice* _device;
    DrawList _list;  // the screen-space overlays
    std::vector<DrawList> _cameraLists;  // by the camera's place in this frame's order
    LightBuffer _lights;
    PostProcessStack _post;
    std::unique_ptr<RenderTarget> _hdr;
    // Kept across frames so that drawing one allocates nothing.
    std::vector<Renderer*> _renderers;
    std::vector<Camera*> _cameras;
    std::vector<Light2D*> _activeLights;
    std::vector<std::shared_ptr<const OverlayHook>> _runningOverlays;
    std::string _screenshotPath;
    std::string _screenshotFolder;
    std::string _deferredShotPath;
    int64_t _deferredShotFrame = 0;
    int64_t _framesDrawn = 0;  // frames asked for, a held one included
    bool _lastScreenshotSaved = false;
    bool _present = true;
};

}  // namespace engine
