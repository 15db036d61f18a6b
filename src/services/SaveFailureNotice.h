#pragma once
// Tells the player when progress stops reaching the disk (a full disk, a folder that
// cannot be written, a file that will not be replaced): one toast when a kind of save
// (the profile, the settings, the battle) first fails, none again for it while it keeps
// failing, and it may show again once a save of that kind has landed. Failures heard
// before the toast can be shown (during the save service's own load) wait until it can.
// Main thread only.

#include <functional>
#include <set>
#include <string>

namespace gv {

struct SaveCompletedEvent;

class SaveFailureNotice {
public:
    using ToastSink = std::function<void(const std::string& message, const std::string& mergeKey)>;
    // The toast's text in the player's language.
    using TextSource = std::function<std::string()>;

    static constexpr const char* TextKey = "progress_not_saved";
    static constexpr const char* MergeKey = "save_failed";

    // Listens to the saves from now on.
    SaveFailureNotice();
    ~SaveFailureNotice();
    SaveFailureNotice(const SaveFailureNotice&) = delete;
    SaveFailureNotice& operator=(const SaveFailureNotice&) = delete;

    // From now on the toast is shown; a failure heard before is shown at once.
    void Connect(ToastSink sink, TextSource text);
    // A save of that kind ("Profile", "GlobalSettings", "BattleSnapshot") failed last.
    bool IsFailing(const std::string& context) const { return _failing.count(context) > 0; }

private:
    void HandleSaveCompleted(const SaveCompletedEvent& evt);
    void Show();

    std::set<std::string> _failing;
    bool _waitingToShow = false;
    ToastSink _sink;
    TextSource _text;
};

}  // namespace gv
