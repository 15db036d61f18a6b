#pragma once
// Where the SDK layer's notices go when a service is given no toast sink of its own.
// The toast overlay lives above this layer, so the application installs it at start
// (a global toast held 2.2 s); until then notices are only dropped.

#include <functional>
#include <string>
#include <utility>

namespace gv {

class SdkToastSink {
public:
    using Sink = std::function<void(const std::string& message, const std::string& mergeKey)>;

    static void Install(Sink sink) { Slot() = std::move(sink); }
    static void Show(const std::string& message, const std::string& mergeKey) {
        if (Slot() && !message.empty()) Slot()(message, mergeKey);
    }
    // A sink that forwards to whatever is installed when it is called.
    static Sink Default() {
        return [](const std::string& message, const std::string& mergeKey) { Show(message, mergeKey); };
    }

private:
    static Sink& Slot() {
        static Sink sink;
        return sink;
    }
};

}  // namespace gv
