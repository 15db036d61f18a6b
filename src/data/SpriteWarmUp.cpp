#include "data/SpriteWarmUp.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <tuple>

#include "data/SpriteRegistrySO.h"
#include "engine/render/TextureCache.h"

namespace gv {

SpriteWarmUp::SpriteWarmUp(const SpriteRegistrySO& registry) : SpriteWarmUp(registry, {}) {}

SpriteWarmUp::SpriteWarmUp(const SpriteRegistrySO& registry, const std::vector<std::string>& groups) {
    std::set<std::tuple<std::string, int, int>> seen;
    auto add = [&](const SpriteImageRef& image) {
        if (!image || image->assetPath.empty()) return;
        if (seen.emplace(image->assetPath, image->textureWidth, image->textureHeight).second)
            _files.push_back({image->assetPath, image->textureWidth, image->textureHeight});
    };
    auto wanted = [&](const SpriteEntry& entry) {
        if (groups.empty()) return true;
        return std::any_of(entry.groups.begin(), entry.groups.end(), [&](const std::string& g) {
            return std::find(groups.begin(), groups.end(), g) != groups.end();
        });
    };
    for (const auto& entry : registry.sprites) {
        if (!entry || !wanted(*entry)) continue;
        add(entry->sprite);
        for (const auto& frame : entry->frames) add(frame);
        for (const auto& state : entry->damageSprites) add(state);
    }
}

bool SpriteWarmUp::Step(double budgetSeconds) {
    const auto start = std::chrono::steady_clock::now();
    while (_next < _files.size()) {
        const File& file = _files[_next++];
        engine::TextureCache::Get(file.path, file.width, file.height);
        const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (spent >= budgetSeconds) break;
    }
    return IsDone();
}

double SpriteWarmUp::RunParallel(int threads) {
    const auto start = std::chrono::steady_clock::now();
    const std::size_t first = _next;
    std::atomic<std::size_t> next{first};
    auto work = [&] {
        for (std::size_t i = next++; i < _files.size(); i = next++)
            engine::TextureCache::Get(_files[i].path, _files[i].width, _files[i].height);
    };
    const std::size_t left = _files.size() - first;
    const std::size_t helpers = std::min<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)) - 1, left);
    std::vector<std::thread> pool;
    pool.reserve(helpers);
    for (std::size_t i = 0; i < helpers; ++i) pool.emplace_back(work);
    work();
    for (auto& thread : pool) thread.join();
    _next = _files.size();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

float SpriteWarmUp::Progress() const {
    if (_files.empty()) return 1.f;
    return static_cast<float>(_next) / static_cast<float>(_files.size());
}

}  // namespace gv
