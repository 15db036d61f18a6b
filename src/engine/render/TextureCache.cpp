#include "engine/render/TextureCache.h"

#include <chrono>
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
    {
        std::lock_guard lock(s.mutex);
        if (auto it = s.textures.find(key); it != s.textures.end()) return it->second;
    }
    // Read outside the lock so that a loading thread does not stall drawing;
    // two threads asking for the same new picture both read it, the first kept.
    const auto start = std::chrono::steady_clock::now();
    auto texture = LoadUncached(path, std::get<0>(key), std::get<1>(key), std::get<2>(key));
    const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::lock_guard lock(s.mutex);
    s.loads += 1;
    s.seconds += spent;
    auto [it, inserted] = s.textures.emplace(std::move(key), std::move(texture));
    return it->second;
}

bool TextureCache::IsCached(std::string_view path, int width, int height) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.textures.find(MakeKey(path, width, height)) != s.textures.end();
}

void TextureCache::Clear() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.textures.clear();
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
