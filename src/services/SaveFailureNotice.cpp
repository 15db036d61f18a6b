/*
 * Turns save results from the event bus into toasts, remembering which kinds of save failed last
 * and holding a toast back until Connect supplies a sink.
 */
#include "services/SaveFailureNotice.h"

#include <utility>

#include "core/GameEventBus.h"

namespace gv {

SaveFailureNotice::SaveFailureNotice() {
    GameEventBus::Subscribe(MakeHandler(this, &SaveFailureNotice::HandleSaveCompleted));
}

SaveFailureNotice::~SaveFailureNotice() {
    GameEventBus::Unsubscribe(MakeHandler(this, &SaveFailureNotice::HandleSaveCompleted));
}

void SaveFailureNotice::Connect(ToastSink sink, TextSource text) {
    _sink = std::move(sink);
    _text = std::move(text);
    // A cause that landed a save since is not news any more.
    if (std::exchange(_waitingToShow, false) && !_failing.empty()) Show();
}

void SaveFailureNotice::HandleSaveCompleted(const SaveCompletedEvent& evt) {
    if (evt.Success) {
        _failing.erase(evt.Context);
        return;
    }
    // Two "Profile" failures in a row insert once, so only the first shows.
    if (_failing.insert(evt.Context).second) Show();
}

void SaveFailureNotice::Show() {
    // One flag covers all kinds, so several early failures give a single toast.
    _waitingToShow = !_sink;
    if (_waitingToShow) return;
    _sink(_text ? _text() : std::string("Progress could not be saved"), MergeKey);
}

}  // namespace gv
