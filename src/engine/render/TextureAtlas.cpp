#include "engine/render/TextureAtlas.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

namespace {
constexpr int kWhiteBlock = 4;  // bilinear sampling in its middle reads only white texels

TextureAtlas* g_atlas = nullptr;
std::thread::id g_owner;
// Textures destroyed on another thread are forgotten on the drawing thread's next use.
std::mutex g_releasedMutex;
std::vector<uint64_t> g_released;
}  // namespace

TextureAtlas& TextureAtlas::Shared() {
    // Never destroyed: textures that outlive static destruction still report their end.
    if (g_atlas == nullptr) {
        g_atlas = new TextureAtlas();
        g_owner = std::this_thread::get_id();
    }
    return *g_atlas;
}

void TextureAtlas::ReleaseTexture(uint64_t textureId) {
    if (g_atlas == nullptr) return;
    if (std::this_thread::get_id() == g_owner) {
        g_atlas->Release(textureId);
        return;
    }
    std::lock_guard<std::mutex> lock(g_releasedMutex);
    g_released.push_back(textureId);
}

bool TextureAtlas::Qualifies(const Texture& texture) {
    return texture.Width() <= MaxPackedSize && texture.Height() <= MaxPackedSize &&
           texture.filterMode == FilterMode::Bilinear && texture.wrapMode == TextureWrapMode::Clamp &&
           &texture != Texture::White().get();
}

TextureAtlas::Page& TextureAtlas::NewPage() {
    Page page;
    page.texture = std::make_shared<Texture>(PageSize, PageSize, "Atlas" + std::to_string(_pages.size()));
    page.texture->filterMode = FilterMode::Bilinear;
    _pages.push_back(std::move(page));
    if (_pages.size() == 1) {
        Slot white;
        AllocateTop(kWhiteBlock, kWhiteBlock, white);
        const std::vector<uint8_t> pixels(static_cast<size_t>(kWhiteBlock) * kWhiteBlock * 4, uint8_t{255});
        _pages[0].texture->WriteRegion(white.x, white.y, kWhiteBlock, kWhiteBlock, pixels);
        const float half = kWhiteBlock * 0.5f;
        _whiteUV = {(static_cast<float>(white.x) + half) / PageSize, (static_cast<float>(white.y) + half) / PageSize};
    }
    return _pages.back();
}

Texture* TextureAtlas::WhitePage() {
    if (_pages.empty()) NewPage();
    return _pages.front().texture.get();
}

Vec2 TextureAtlas::WhiteUV() {
    WhitePage();
    return _whiteUV;
}

bool TextureAtlas::AllocateGlyph(int width, int height, int pad, Texture*& page, int& x, int& y) {
    if (width + pad > PageSize || height + pad > PageSize - kWhiteBlock) return false;
    if (_pages.empty()) NewPage();
    Page* p = &_pages[static_cast<size_t>(_glyphPage)];
    if (p->glyphX + width + pad > PageSize) {
        p->glyphX = 0;
        p->glyphY += p->glyphShelf;
        p->glyphShelf = 0;
    }
    // The top-down region ends where its lowest shelf does.
    if (p->glyphY + height + pad > p->topY - p->topShelf) {
        _glyphPage = static_cast<int>(_pages.size());
        p = &NewPage();
    }
    x = p->glyphX;
    y = p->glyphY;
    p->glyphX += width + pad;
    p->glyphShelf = std::max(p->glyphShelf, height + pad);
    page = p->texture.get();
    return true;
}

bool TextureAtlas::AllocateTop(int width, int height, Slot& slot) {
    if (width > PageSize || height > PageSize) return false;
    for (size_t i = 0;; ++i) {
        if (i == _pages.size()) NewPage();
        Page& p = _pages[i];
        int x = p.topX, top = p.topY, shelf = p.topShelf;
        if (x + width > PageSize) {
            x = 0;
            top -= shelf;
            shelf = 0;
        }
        const int bottom = top - std::max(shelf, height);
        if (bottom < p.glyphY + p.glyphShelf) {
            if (_pages[i].topX == 0 && _pages[i].topY == PageSize && _pages[i].glyphY == 0 && _pages[i].glyphShelf == 0)
                return false;  // not even an empty page holds it
            continue;
        }
        p.topX = x + width;
        p.topY = top;
        p.topShelf = std::max(shelf, height);
        slot = {static_cast<int>(i), x, top - height, width, height};
        return true;
    }
}

void TextureAtlas::Copy(const Texture& texture, const Slot& slot) {
    const int w = texture.Width(), h = texture.Height();
    const auto& src = texture.Pixels();
    std::vector<uint8_t>& out = _scratch;
    out.resize(static_cast<size_t>(w + 2) * (h + 2) * 4);
    for (int row = 0; row < h + 2; ++row) {
        const int sy = std::clamp(row - 1, 0, h - 1);
        for (int col = 0; col < w + 2; ++col) {
            const int sx = std::clamp(col - 1, 0, w - 1);
            const uint8_t* s = src.data() + (static_cast<size_t>(sy) * w + sx) * 4;
            std::copy(s, s + 4, out.data() + (static_cast<size_t>(row) * (w + 2) + col) * 4);
        }
    }
    _pages[static_cast<size_t>(slot.page)].texture->WriteRegion(slot.x, slot.y, w + 2, h + 2, out);
}

const TextureAtlas::Placement* TextureAtlas::Place(Texture& texture) {
    if (!Qualifies(texture)) return nullptr;
    if (!g_released.empty()) {
        std::vector<uint64_t> released;
        {
            std::lock_guard<std::mutex> lock(g_releasedMutex);
            released.swap(g_released);
        }
        for (uint64_t id : released) Release(id);
    }
    if (auto it = _entries.find(texture.Id()); it != _entries.end()) {
        Entry& e = it->second;
        if (e.volatileTexture) return nullptr;
        if (e.revision != texture.Revision()) {
            if (++e.recopies > MaxRecopies) {
                e.volatileTexture = true;
                _free.push_back(e.slot);
                return nullptr;
            }
            Copy(texture, e.slot);
            e.revision = texture.Revision();
        }
        return &e.placement;
    }
    const int w = texture.Width() + 2, h = texture.Height() + 2;  // with the repeated edge
    Slot slot;
    auto best = _free.end();
    for (auto it = _free.begin(); it != _free.end(); ++it)
        if (it->width >= w && it->height >= h && (best == _free.end() || it->width * it->height < best->width * best->height))
            best = it;
    if (best != _free.end()) {
        slot = *best;
        _free.erase(best);
    } else if (!AllocateTop(w, h, slot)) {
        return nullptr;
    }
    Copy(texture, slot);
    Entry e;
    e.slot = slot;
    e.revision = texture.Revision();
    e.placement.page = _pages[static_cast<size_t>(slot.page)].texture.get();
    e.placement.uv = {static_cast<float>(slot.x + 1) / PageSize, static_cast<float>(slot.y + 1) / PageSize,
                      static_cast<float>(texture.Width()) / PageSize, static_cast<float>(texture.Height()) / PageSize};
    texture.MarkPlacedInAtlas();
    return &_entries.emplace(texture.Id(), e).first->second.placement;
}

void TextureAtlas::Release(uint64_t textureId) {
    auto it = _entries.find(textureId);
    if (it == _entries.end()) return;
    if (!it->second.volatileTexture) _free.push_back(it->second.slot);
    _entries.erase(it);
}

void TextureAtlas::Clear() {
    auto pages = std::move(_pages);  // page textures end after the tables are reset
    _pages.clear();
    _entries.clear();
    _free.clear();
    _glyphPage = 0;
    _whiteUV = {};
}

}  // namespace engine
