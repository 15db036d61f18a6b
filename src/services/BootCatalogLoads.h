#pragma once
// The boot's catalogs that only read resources, each built on a worker thread of its own:
// their JSON is parsed side by side and, when begun at start-up, while the window and
// GL start. The boot takes each result where it built the catalog before, in the same
// order, so what it keeps is what the plain builder would give.
#include <functional>
#include <future>
#include <memory>
#include <string>

namespace gv {

class BootCatalogLoads {
public:
    template <class T>
    using Builder = std::shared_ptr<T> (*)();

    // Starts the load of every catalog the boot builds from resources alone.
    static void BeginAll();
    // Starts one load, unless it runs already.
    template <class T>
    static void Begin(Builder<T> builder) {
        BeginErased(reinterpret_cast<void (*)()>(builder), [builder]() -> std::shared_ptr<void> { return builder(); });
    }
    // The builder's catalog: the begun load's result (waiting for it), else built here.
    // A builder's exception comes out here, as from the builder itself.
    template <class T>
    static std::shared_ptr<T> Take(Builder<T> builder) {
        if (auto result = TakeErased(reinterpret_cast<void (*)()>(builder)); result.valid())
            return std::static_pointer_cast<T>(result.get());
        return builder();
    }
    // Starts the manifest's load and, once it is parsed, reads the named sprite's picture
    // into the texture cache on a worker thread of its own: a screen that shows it in its
    // first frame finds it rasterised (or waits for the read under way).
    static void BeginSpritePicture(std::string spriteName);
    // Drops the loads nobody took, once they end.
    static void Reset();

private:
    static void BeginErased(void (*key)(), std::function<std::shared_ptr<void>()> build);
    static std::shared_future<std::shared_ptr<void>> TakeErased(void (*key)());
    static std::shared_future<std::shared_ptr<void>> FindErased(void (*key)());
};

}  // namespace gv
