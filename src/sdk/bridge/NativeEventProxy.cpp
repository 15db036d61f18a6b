#include "sdk/bridge/NativeEventProxy.h"

#include "sdk/bridge/MainThreadDispatcher.h"
#include "sdk/bridge/VelkorSdkBridge.h"

namespace gv {

void NativeEventProxy::onNativeEvent(const std::string& event, const std::string& payloadJson) {
    if (_epoch != VelkorSdkBridge::CurrentEpoch()) return;
    const uint64_t epoch = _epoch;
    MainThreadDispatcher::Enqueue([epoch, event, payloadJson] {
        // A reset between queueing and running also silences the old object.
        if (epoch == VelkorSdkBridge::CurrentEpoch()) VelkorSdkBridge::Emit(event, payloadJson);
    });
}

}  // namespace gv
