#pragma once
// The records a grant touches, on disk in one scratch folder: the save service with
// its profile and settings, the progress service and the SDK ledger. Reopen() reads
// everything back as a restarted process would.

#include <memory>
#include <string>

#include "../services/ServiceTestSupport.h"
#include "sdk/VelkorSdkGrantJournal.h"
#include "sdk/VelkorSdkLocalLedger.h"
#include "services/ProgressService.h"
#include "services/SaveService.h"

namespace gv::test {

class SdkGrantWorld {
public:
    // `saveFs`: the save service's file system (the real one when null).
    explicit SdkGrantWorld(std::string root, engine::FileSystem* saveFs = nullptr)
        : _root(std::move(root)), _saveFs(saveFs) {
        Reopen();
    }

    void Reopen() {
        progress.reset();
        ledger.reset();
        save = std::make_unique<SaveService>(_root, _saveFs, [this] { return NowMs; });
        save->LoadAll();
        ledger = std::make_unique<VelkorSdkLocalLedger>(_root);
        progress = std::make_unique<ProgressService>(save.get(), nullptr, nullptr, nullptr, nullptr,
                                                     [this] { return NowMs; });
    }

    int Orbs() const { return save->Profile().orbs; }

    // The grant the game's services run, journal included.
    bool Grant(VelkorSdkGrantJournal::Kind kind, const std::string& key, int orbs, bool removesAds = false) {
        return VelkorSdkGrantJournal::CommitGrant(*progress, *ledger, kind, key, orbs, removesAds, NowMs);
    }

    const std::string& Root() const { return _root; }

    int64_t NowMs = 1772366400000;
    std::unique_ptr<SaveService> save;
    std::unique_ptr<VelkorSdkLocalLedger> ledger;
    std::unique_ptr<ProgressService> progress;

private:
    std::string _root;
    engine::FileSystem* _saveFs;
};

}  // namespace gv::test
