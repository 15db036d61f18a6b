#pragma once
// Redeems gift codes: checks the typed code, lets one request run at a time, stops
// waiting after 60 s yet still takes the late answer, accepts a result only for the
// request, session and account that asked, writes a receipt before it grants, grants
// each transaction key once, and replays receipts left pending when the SDK reports
// ready. A result settled for good (granted, already granted, or a reward that cannot be
// granted: unusable, or more orbs than the balance can take) is acknowledged to the native
// side, which sends an unacknowledged one again at its next boot, marked as a redelivery
// for its account: that is taken once, like a late answer. Redeliveries that arrive
// together (thousands at a start) and the replay of pending receipts are granted as one
// save commit, and acknowledged once it landed. Publishes the gift-code dialog's input
// and button state. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/IVelkorSdkRedeemController.h"
#include "sdk/VelkorSdkServiceCollaborators.h"

namespace gv {

class IVelkorSdkService;
class ProgressService;
class VelkorSdkLocalLedger;
struct RedeemReceiptRecord;

struct RedeemResultPayload {
    bool Ok = false;
    std::string TransactionKey;
    std::string Source;
    std::string AuthorityMode;
    std::string RewardJson;
    std::string ErrorCode;
    std::string Message;
    int64_t CreatedAtUtcMs = 0;
    bool Redelivered = false;
    std::string UserId;  // the account a redelivery belongs to
};

class VelkorSdkRedeemController : public IVelkorSdkRedeemController, public IVelkorSdkRedeemCollaborator {
public:
    using ReadyFn = std::function<bool()>;
    using UserIdFn = std::function<std::string()>;
    using GenerationFn = std::function<int32_t()>;
    using SendFn = std::function<void(const std::string& code)>;
    using CommitFn = std::function<bool(int32_t orbs, const std::string& transactionKey, int64_t nowUtcMs)>;
    using SaveCloudFn = std::function<void(const std::string& reason)>;
    using ToastSink = std::function<void(const std::string& message, const std::string& mergeKey)>;
    using ClockFn = std::function<int64_t()>;
    using AcknowledgeFn = std::function<void(const std::string& transactionKey)>;

    // The game's controller: its callbacks ask the SDK service and grant through the
    // progress service (either may be null); subscribes to the SDK's events.
    VelkorSdkRedeemController(IVelkorSdkService* sdk, VelkorSdkLocalLedger* ledger, ProgressService* progress,
                              ToastSink toastSink = {}, ClockFn utcNowMs = {});
    ~VelkorSdkRedeemController() override;
    // Stops listening to the SDK service (before it goes away).
    void Dispose();
    VelkorSdkRedeemController(const VelkorSdkRedeemController&) = delete;
    VelkorSdkRedeemController& operator=(const VelkorSdkRedeemController&) = delete;

    // Every missing callback takes its default: not ready, no user, generation 0,
    // nothing sent, commit refused, no cloud save, the installed toast sink, the
    // system clock, nothing acknowledged. ArgumentNullError for a missing ledger.
    VelkorSdkRedeemController(VelkorSdkLocalLedger* ledger, ReadyFn isSdkReady, UserIdFn getCurrentUserId,
                              GenerationFn getSessionGeneration, SendFn sendRedeemNative, CommitFn commitAtomicGrant,
                              SaveCloudFn saveCloudNow, ToastSink toastSink, ClockFn utcNowMs,
                              AcknowledgeFn acknowledgeNative = {});

    bool IsBusy() const override { return _isNativeRequestPending || _isGrantInProgress; }
    bool IsAwaitingLateNativeResult() const override { return _isAwaitingLateNativeResult; }
    RedeemUiState CurrentUiState() const override { return _currentUiState; }
    Notice<const RedeemUiState&>& OnUiStateChanged() override { return _onUiStateChanged; }
    void SubmitCode(const std::string& rawCode) override;
    void NotifyPanelOpened() override;
    void NotifyPanelClosed() override {}

    // The time-out clock: once per frame with the unscaled frame time.
    void Tick(float unscaledDeltaTime) override;
    void HandleSdkEvent(const std::string& eventName, const std::string& payloadJson);
    void HandleRedeemStateChanged(const std::string& payloadJson);
    void HandleRedeemResult(const std::string& payloadJson);
    void ReplayPendingReceiptsForCurrentAccount();
    void ResetForLogout() override;

    static RedeemResultPayload ParseRedeemResultPayload(const std::string& payloadJson);

    // Run before the ledger is asked whether a key was granted (the grant journal's
    // repair of a grant a killed process left half done).
    std::function<void()> BeforeLedgerLookup;
    // Whether the balance can take a reward of that many orbs; unset: it always can.
    std::function<bool(int32_t orbs)> CanGrantOrbs;
    // Runs the grants it is given so that all they save lands as one commit; false when
    // it did not land (memory as before). Unset: each grant lands on its own.
    std::function<bool(const std::function<void()>& grants)> RunGrantBatch;

private:
    // How a verified result ended; all but Kept and NotRecorded close it for good.
    enum class Settlement { Granted, AlreadyGranted, RewardInvalid, BeyondBalance, Kept, NotRecorded };
    static bool Closes(Settlement settlement) {
        return settlement != Settlement::Kept && settlement != Settlement::NotRecorded;
    }

    void EmitUiState(const RedeemUiState& state);
    void ShowToast(const std::string& message, const std::string& mergeKey);
    bool RunCommit(int32_t orbs, const std::string& key, int64_t now);
    void HandleRedeliveredResult(const RedeemResultPayload& result);
    // Steps from the ledger lookup on for a verified result of `user`; true when granted.
    bool SettleVerifiedResult(const RedeemResultPayload& result, const std::string& user, int32_t generation, bool late);
    // The receipt, the reward check and the grant, logged; no toast, no acknowledgement.
    Settlement Settle(const RedeemResultPayload& result, const std::string& user, int32_t generation);
    // The reward check and the grant of a receipt kept pending, logged.
    Settlement SettleReceipt(RedeemReceiptRecord& receipt, int64_t now);
    // The redeliveries heard since the last frame, as one batch.
    void SettleRedeliveries();
    bool RunBatch(const std::function<void()>& grants);

    IVelkorSdkService* _sdk = nullptr;
    uint64_t _sdkEventToken = 0;
    VelkorSdkLocalLedger* _ledger;
    ReadyFn _isSdkReady;
    UserIdFn _getCurrentUserId;
    GenerationFn _getSessionGeneration;
    SendFn _sendRedeemNative;
    CommitFn _commitAtomicGrant;
    SaveCloudFn _saveCloudNow;
    ToastSink _toastSink;
    ClockFn _utcNowMs;
    AcknowledgeFn _acknowledgeNative;

    bool _isNativeRequestPending = false;
    bool _isAwaitingLateNativeResult = false;
    bool _isGrantInProgress = false;
    float _pendingElapsedSeconds = 0.0f;
    std::string _pendingAccountId;
    int32_t _pendingSessionGeneration = 0;
    std::vector<RedeemResultPayload> _redeliveries;
    RedeemUiState _currentUiState{true, true, true, false};
    Notice<const RedeemUiState&> _onUiStateChanged;
};

}  // namespace gv
