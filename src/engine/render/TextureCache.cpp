#include "engine/render/TextureCache.h"

#include <chrono>
#include <exception>
#include <future>
#include <map>
#include <mutex>
#include <tuple>

#include "engine/platform/PathRules.h"
#include "engine/platform/Resources.h"

namespace engine {

namespace {

using Key = std::tuple<std::string, int, int>;

struct CacheState {
    std::mutex mutex;
    std::map<Key, std::shared_ptr<Texture>, std::less<>> textures;
    // Pictures a thread is reading now: another thread asking for one waits for it.
    std::map<Key, std::shared_future<std::shared_ptr<Texture>>, std::less<>> reading;
    int64_t generation = 0;  // moved on by Clear: a read begun before it is not kept
    int64_t loads = 0;
    double seconds = 0.0;
};

CacheState& S() {
    static CacheState state;
    return state;
}

// By the file under the current root, so a root changed by tests or a
// --resources switch never answers with another folder's picture.
Key MakeKey(std::string_view path, int width, int height) {
    // Raster files ignore the size, so they share one entry.
    if (!TextureCache::IsSvgPath(path)) width = height = 0;
    return {Resources::Root() + "/" + std::string(path), width, height};
}

std::shared_ptr<Texture> LoadUncached(std::string_view path, const std::string& file, int width, int height) {
    if (!IsSafeRelativePath(path)) return nullptr;
    auto texture = TextureCache::IsSvgPath(path) ? Texture::LoadSvgFile(file, width, height) : Texture::LoadFile(file);
    if (texture) texture->SetName(std::string(path));
    return texture;
}

}  // namespace

bool TextureCache::IsSvgPath(std::string_view path) {
    if (path.size() < 4) return false;
    std::string ext(path.substr(path.size() - 4));
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext == ".svg";
}

std::shared_ptr<Texture> TextureCache::Get(std::string_view path, int width, int height) {
    if (path.empty()) return nullptr;
    auto& s = S();
    Key key = MakeKey(path, width, height);
    std::promise<std::shared_ptr<Texture>> done;
    int64_t generation = 0;
    {
        std::unique_lock lock(s.mutex);
        if (auto it = s.textures.find(key); it != s.textures.end()) return it->second;
        if (auto it = s.reading.find(key); it != s.reading.end()) {
            // Another thread reads this picture now (a boot picture begun early): take its result.
            std::shared_future<std::shared_ptr<Texture>> pending = it->second;
            lock.unlock();
            return pending.get();
        }
        s.reading.emplace(key, done.get_future().share());
        generation = s.generation;
    }
    // Read outside the lock so that a loading thread does not stall drawing.
    std::shared_ptr<Texture> texture;
    const auto start = std::chrono::steady_clock::now();
    try {
        texture = LoadUncached(path, std::get<0>(key), std::get<1>(key), std::get<2>(key));
    } catch (...) {
        {
            std::lock_guard lock(s.mutex);
            if (s.generation == generation) s.reading.erase(key);
        }
        done.set_exception(std::current_exception());
        throw;
    }
    const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    {
        std::lock_guard lock(s.mutex);
        if (s.generation == generation) {
            s.reading.erase(key);
            s.loads += 1;
            s.seconds += spent;
            s.textures.emplace(std::move(key), texture);
        }
    }
    done.set_value(texture);
    return texture;
}

bool TextureCache::IsCached(std::string_view path, int width, int height) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    const Key key = MakeKey(path, width, height);
    return s.textures.find(key) != s.textures.end() || s.reading.find(key) != s.reading.end();
}

void TextureCache::Clear() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.textures.clear();
    s.reading.clear();
    s.generation += 1;
    s.loads = 0;
    s.seconds = 0.0;
}

std::size_t TextureCache::Count() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.textures.size();
}

int64_t TextureCache::LoadCount() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.loads;
}

double TextureCache::LoadSeconds() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.seconds;
}

}  // namespace engine
