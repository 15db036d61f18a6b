#pragma once
// Rasterising a sprite catalog ahead of drawing it.
#include <cstddef>
#include <string>
#include <vector>

namespace gv {

class SpriteRegistrySO;

// Rasterises the files of a sprite catalog a little at a time, so a loading
// screen can spread the work over its frames; Step may also run on a loading
// thread (the texture cache is thread-safe).
class SpriteWarmUp {
public:
    // Every distinct file and size the catalog names, in catalog order.
    explicit SpriteWarmUp(const SpriteRegistrySO& registry);
    // Only the entries in one of the manifest groups (e.g. "Monsters",
    // "Buildings_h"), so a screen can warm what it is about to show.
    SpriteWarmUp(const SpriteRegistrySO& registry, const std::vector<std::string>& groups);

    // Reads files until the budget is spent (at least one per call); true when done.
    bool Step(double budgetSeconds);
    // Reads every file that is left on `threads` threads (at least one) and
    // returns when all are cached; the seconds it took.
    double RunParallel(int threads);
    bool IsDone() const { return _next >= _files.size(); }
    float Progress() const;
    std::size_t FileCount() const { return _files.size(); }

private:
    struct File {
        std::string path;
        int width;
        int height;
    };
    std::vector<File> _files;
    std::size_t _next = 0;
};

}  // namespace gv
