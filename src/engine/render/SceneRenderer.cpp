#include "engine/render/SceneRenderer.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneRecord.h"
#include "engine/core/Time.h"
#include "engine/render/BatchRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawOpacity.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Light2D.h"
#include "engine/render/PassProfiler.h"
#include "engine/render/RenderStats.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Volume.h"

namespace engine {

namespace {
// Shared so that a frame can run a snapshot of the hooks (a hook may remove itself)
// without copying the hooks themselves.
using OverlayEntry = std::pair<int, std::shared_ptr<const SceneRenderer::OverlayHook>>;
std::vector<OverlayEntry>& Overlays() {
    static std::vector<OverlayEntry> hooks;
    return hooks;
}
int g_nextToken = 1;

void Collect(GameObject* go, std::vector<Renderer*>& out) {
    if (!go->ActiveSelf()) return;
    if (go->HasKind(ComponentKind::Renderer)) {
        for (int i = 0; i < go->ComponentCount(); ++i) {
            Component* c = go->GetComponentAt(i);
            if (c->IsKind(ComponentKind::Renderer) && c->Enabled()) out.push_back(static_cast<Renderer*>(c));
        }
    }
    for (int i = 0; i < go->ChildCount(); ++i) Collect(go->GetChild(i), out);
}

// The walk's result, kept until the object tree changes.
const std::vector<Renderer*>& CurrentRenderers() {
    static KeptList<Renderer> kept;
    if (!kept.Current()) {
        kept.items.clear();
        for (const auto& record : SceneManager::LoadedRecords())
            for (const auto& root : record->roots) Collect(root.get(), kept.items);
        kept.MarkCurrent();
    }
    return kept.items;
}
}  // namespace

SceneRenderer::SceneRenderer(GraphicsDevice* device) : _device(device) {}
SceneRenderer::~SceneRenderer() = default;

int SceneRenderer::AddScreenOverlay(OverlayHook hook) {
    const int token = g_nextToken++;
    Overlays().emplace_back(token, std::make_shared<const OverlayHook>(std::move(hook)));
    return token;
}

void SceneRenderer::RemoveScreenOverlay(int token) {
    auto& hooks = Overlays();
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [token](const auto& h) { return h.first == token; }),
                hooks.end());
}

std::vector<Renderer*> SceneRenderer::CollectRenderers() {
    std::vector<Renderer*> out;
    CollectRenderers(out);
    return out;
}

void SceneRenderer::CollectRenderers(std::vector<Renderer*>& out) {
    const std::vector<Renderer*>& current = CurrentRenderers();
    out.assign(current.begin(), current.end());
}

void SceneRenderer::RenderFrame() {
    if (_device == nullptr) return;  // headless: components keep their state, nothing is drawn
    // A scene activated this frame has its tree, but none of its components has started:
    // drawn now, the new screen would flash half made (labels before their text, images
    // before their art). The picture before stays up until the first update, unless this
    // very frame was asked for as a picture.
    const bool shotDue = !_deferredShotPath.empty() && _framesDrawn + 1 == _deferredShotFrame;
    if (SceneManager::ActivatedThisFrame() && !shotDue) {
        ++_framesDrawn;
        return;
    }
    _device->MakeCurrent();
    HandleDisplayKeys();
    RenderStats::BeginFrame();
    PassProfiler::BeginFrame();
    int sw = 0, sh = 0;
    _device->DrawableSize(sw, sh);
    CollectRenderers(_renderers);
    _cameras.clear();
    for (Camera* c : Camera::AllCameras())
        if (c->IsActiveAndEnabled()) _cameras.push_back(c);
    // Insertion sort: stable, and it allocates nothing (std::stable_sort may).
    for (size_t i = 1; i < _cameras.size(); ++i)
        for (size_t j = i; j > 0 && _cameras[j]->depth < _cameras[j - 1]->depth; --j)
            std::swap(_cameras[j], _cameras[j - 1]);
    // Letterbox clear: whatever no camera covers stays black. Not needed when the first camera
    // fills the whole screen with its own colour.
    bool firstCoversScreen = false;
    if (!_cameras.empty() && _cameras.front()->clearFlags == CameraClearFlags::SolidColor) {
        const PixelRect first = _cameras.front()->PixelRectFor(sw, sh);
        firstCoversScreen = first.x <= 0 && first.y <= 0 && first.x + first.width >= sw && first.y + first.height >= sh;
    }
    if (!firstCoversScreen) {
        RenderTarget::BindDefault();
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, sw, sh);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        PassProfiler::Scope pass("letterbox clear", true);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // A list per camera, so each keeps its own drawing order for its next sort.
    if (_cameraLists.size() < _cameras.size()) _cameraLists.resize(_cameras.size());
    for (size_t i = 0; i < _cameras.size(); ++i) RenderCamera(*_cameras[i], _cameraLists[i], _renderers, sw, sh);

    _list.Clear();
    // A snapshot of the hooks in a kept buffer: hooks may add or remove hooks.
    _runningOverlays.clear();
    for (const auto& [token, hook] : Overlays()) _runningOverlays.push_back(hook);
    for (const auto& hook : _runningOverlays) (*hook)(_list, sw, sh);
    _runningOverlays.clear();
    if (!_list.Empty()) {
        RenderTarget::BindDefault();
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, sw, sh);
        RenderView view;
        view.viewProjection = Mat4::Ortho(0.f, static_cast<float>(sw), 0.f, static_cast<float>(sh));
        view.viewport = {0, 0, sw, sh};
        view.time = Time::UnscaledTime();
        BatchRenderer::Shared().Draw(_list, view);
    }
    RenderStats::EndFrame();
    ++_framesDrawn;
    if (!_deferredShotPath.empty() && _framesDrawn == _deferredShotFrame) {
        _screenshotPath = _deferredShotPath;
        _deferredShotPath.clear();
    }

    if (!_screenshotFolder.empty() && Input::GetKeyDown(KeyCode::F12) && _screenshotPath.empty())
        _screenshotPath = Screenshot::TimestampedName(_screenshotFolder);
    if (!_screenshotPath.empty()) {
        _lastScreenshotSaved = Screenshot::CaptureScreen(_screenshotPath);
        _screenshotPath.clear();
    }
    if (_present) {
        PassProfiler::Scope pass("present");
        _device->Present();
    }
    PassProfiler::EndFrame();
}

void SceneRenderer::HandleDisplayKeys() {
    const bool altEnter = Input::GetKeyDown(KeyCode::Return) && (SDL_GetModState() & KMOD_ALT) != 0;
    if (!Input::GetKeyDown(KeyCode::F11) && !altEnter) return;
    SDL_Window* window = _device->Window();
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SceneRenderer::RenderCamera(Camera& camera, DrawList& list, const std::vector<Renderer*>& renderers, int sw,
                                 int sh) {
    const PixelRect rect = camera.PixelRectFor(sw, sh);
    if (rect.width <= 0 || rect.height <= 0) return;
    const Mat4 viewProjection = camera.ViewProjectionFor(rect);

    _activeLights.clear();
    for (Light2D* l : Light2D::AllLights())
        if (l->IsActiveAndEnabled()) _activeLights.push_back(l);
    const unsigned lightTexture =
        _activeLights.empty() ? 0 : _lights.Render(_activeLights, viewProjection, rect.width, rect.height);

    Volume* volume = camera.renderPostProcessing ? Volume::ActiveGlobal() : nullptr;
    RenderView view;
    view.viewProjection = viewProjection;
    view.lightTexture = lightTexture;
    view.time = Time::UnscaledTime();
    if (volume) {
        if (!_hdr) _hdr = std::make_unique<RenderTarget>(rect.width, rect.height, true);
        _hdr->Resize(rect.width, rect.height);
        if (!_hdr->Bind()) volume = nullptr;
    }
    list.Clear();
    for (Renderer* r : renderers)
        if (r->renderLayer >= 0 && r->renderLayer < 32 && ((camera.cullingMask >> r->renderLayer) & 1u))
            r->Submit(list);
    list.Build();
    // A first draw that covers the view opaquely hides whatever the view started from.
    const bool startHidden = CoversViewOpaquely(list, viewProjection);
    if (volume) {
        glDisable(GL_SCISSOR_TEST);
        if (!startHidden && camera.clearFlags != CameraClearFlags::SolidColor) {
            // Keep what earlier cameras drew: start from the screen's pixels.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            PassProfiler::Scope pass("copy screen into hdr");
            glBlitFramebuffer(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height, 0, 0, rect.width,
                              rect.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            _hdr->Bind();
        } else if (!startHidden) {
            const Color bg = camera.backgroundColor;
            glClearColor(bg.r, bg.g, bg.b, 1.f);
            PassProfiler::Scope pass("camera clear (hdr)", true);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        view.viewport = {0, 0, rect.width, rect.height};
    } else {
        RenderTarget::BindDefault();
        glViewport(rect.x, rect.y, rect.width, rect.height);
        glEnable(GL_SCISSOR_TEST);
        glScissor(rect.x, rect.y, rect.width, rect.height);
        if (camera.clearFlags == CameraClearFlags::SolidColor && !startHidden) {
            const Color bg = camera.backgroundColor;
            glClearColor(bg.r, bg.g, bg.b, bg.a);
            PassProfiler::Scope pass("camera clear", true);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        view.viewport = rect;
    }
    BatchRenderer::Shared().Draw(list, view);

    if (volume) _post.Apply(*_hdr, *volume->sharedProfile, rect);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine
