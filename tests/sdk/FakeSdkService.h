/*
 * Lets a test drive SDK-dependent code step by step, with no thread or timer of its own. Requests
 * pile up in public vectors, and the test then replies through Emit or AnswerCatalog, which run
 * the handlers or the stored completion before they return. Delayed work goes to FakeRoutineHost,
 * where it waits until Advance moves the clock.
 */
#pragma once
// An SDK service whose answers the test sets and whose requests it records; catalog
// requests wait until the test answers them, events go out when the test emits them.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/IVelkorSdkService.h"
#include "core/Notice.h"
#include "sdk/SdkRoutineHost.h"

namespace gv::test {

class FakeSdkService : public IVelkorSdkService {
public:
    // The defaults describe a ready service with a signed-in user and working payments. A test may
    // change them at any time, and the next query sees the new value.
    bool ready = true;
    bool active = true;
    bool payments = true;
    bool startAccepted = true;
    std::string user = "user-1";
    int32_t generation = 1;

    std::vector<CatalogCompleted> catalogRequests;
    std::vector<std::pair<std::string, std::string>> started;  // product, client purchase id
    std::vector<std::pair<std::string, bool>> finished;        // key, handled
    std::vector<std::string> registered;
    std::vector<std::string> cloudSaves;
    std::vector<std::string> redeemed;
    std::vector<std::string> queried;

    bool IsBootstrapReady() const override { return ready; }
    bool IsSdkActiveRuntime() const override { return active; }
    std::string CurrentUserId() override { return user; }
    int32_t SessionGeneration() const override { return generation; }
    SubscriptionToken SubscribeSdkEvent(SdkEventHandler handler) override { return _events.Subscribe(std::move(handler)); }
    void UnsubscribeSdkEvent(SubscriptionToken token) override { _events.Unsubscribe(token); }
    bool CanUsePayments() override { return payments; }
    void RequestStoreCatalog(CatalogCompleted completed) override { catalogRequests.push_back(std::move(completed)); }
    bool StartConsumablePurchase(const std::string& productId, const std::string& clientPurchaseId) override {
        // The attempt is recorded even when startAccepted makes the call answer false.
        started.emplace_back(productId, clientPurchaseId);
        return startAccepted;
    }
    void RegisterConsumableProducts(const std::string& productsJson) override { registered.push_back(productsJson); }
    void FinishPurchase(const std::string& key, bool handled) override { finished.emplace_back(key, handled); }
    void QueryPurchase(const std::string& clientPurchaseId) override { queried.push_back(clientPurchaseId); }
    void RedeemCode(const std::string& code) override { redeemed.push_back(code); }
    void SaveCloudNow(const std::string& reason) override { cloudSaves.push_back(reason); }

    void Emit(const std::string& name, const std::string& payload) { _events.Raise(name, payload); }
    // Shows whether the code under test has given its subscription back.
    size_t Subscribers() const { return _events.Count(); }
    // Answers the oldest open catalog request.
    void AnswerCatalog(const std::string& response) {
        // Needs at least one open request. The completion is moved out and erased before it runs,
        // because it may request the catalog again and so change the vector.
        auto completed = std::move(catalogRequests.front());
        catalogRequests.erase(catalogRequests.begin());
        completed(response);
    }
    // Valid only after a purchase has been started.
    const std::string& LastClientPurchaseId() const { return started.back().second; }

private:
    Notice<const std::string&, const std::string&> _events;
};

// A routine host on a clock the test moves.
class FakeRoutineHost : public ISdkRoutineHost {
public:
    bool active = true;
    double now = 0.0;

    bool IsRoutineHostActive() const override { return active; }
    Handle Schedule(double delaySeconds, std::function<void()> step) override {
        // Handles count up from 1, so 0 is never given out. The due time is absolute: a delay of
        // 0.5 at time 2 is due at 2.5.
        _steps.push_back({++_last, now + delaySeconds, std::move(step)});
        return _last;
    }
    void Cancel(Handle handle) override {
        // A handle that is unknown or has already run matches nothing, and the call has no effect.
        std::erase_if(_steps, [handle](const Step& s) { return s.id == handle; });
    }
    // The clock jumps first, then due steps run in the order they were scheduled. After Advance(5)
    // from 0, a step due at 3 that was added before one due at 1 runs first, and both see the time
    // 5. A step that schedules another due one has it run in the same call.
    void Advance(double seconds) {
        now += seconds;
        for (bool ran = true; ran;) {
            ran = false;
            for (auto it = _steps.begin(); it != _steps.end(); ++it) {
                if (it->due <= now) {
                    // The step leaves the list before it runs, since it may schedule or cancel and
                    // so invalidate the iterator. That is also why the scan starts over after each
                    // step.
                    auto run = std::move(it->run);
                    _steps.erase(it);
                    run();
                    ran = true;
                    break;
                }
            }
        }
    }
    size_t Pending() const { return _steps.size(); }
    // Gives the due time of the step scheduled earliest among those pending, or -1 when there are
    // none.
    double NextDue() const { return _steps.empty() ? -1.0 : _steps.front().due; }

private:
    struct Step {
        Handle id;
        double due;
        std::function<void()> run;
    };
    std::vector<Step> _steps;
    Handle _last = 0;
};

}  // namespace gv::test
