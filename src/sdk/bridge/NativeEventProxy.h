#pragma once
// Receives the native SDK's events on its threads and queues each for the main
// thread without waiting. A proxy belongs to one native object: once the bridge has
// let that object go, what it still sends is dropped.
#include <cstdint>

#include "sdk/bridge/VelkorNativeBridge.h"

namespace gv {

class NativeEventProxy final : public VelkorNativeBridge::NativeEventListener {
public:
    explicit NativeEventProxy(uint64_t epoch) : _epoch(epoch) {}
    void onNativeEvent(const std::string& event, const std::string& payloadJson) override;

private:
    uint64_t _epoch;
};

}  // namespace gv
