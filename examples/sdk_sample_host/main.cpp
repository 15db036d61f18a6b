// The SDK sample host as its own program: the engine headless, the desktop stand-in
// for the native SDK, and one object carrying the sample bootstrap.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "SampleBootstrap.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Resources.h"
#include "sdk/bridge/VelkorSdkBridge.h"
#include "sdk/native/VelkorNativeStandIn.h"

int main(int argc, char** argv) {
    int frames = 300;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--frames") frames = std::max(1, std::atoi(argv[i + 1]));
        else if (arg == "--data-dir") engine::Platform::SetPersistentDataPath(argv[i + 1]);
        else if (arg == "--resources") engine::Resources::SetRoot(argv[i + 1]);
    }
    engine::Application app(engine::ApplicationOptions{.headless = true});
    if (!app.Init()) return 1;
    gv::VelkorNativeStandIn::Install({});
    engine::GameObject::Create("VelkorSdkSample")->AddComponent<gv::sample::SampleBootstrap>();
    const int code = app.Run(frames);
    gv::VelkorSdkBridge::ShutdownNativeObjects();
    return code;
}
