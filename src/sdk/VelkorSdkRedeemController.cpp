/*
 * Turns a typed gift code, a redelivered result or a stored pending receipt into a grant of orbs,
 * and tells the native side which keys are settled. A typed code leaves through SubmitCode and its
 * answer comes back through HandleSdkEvent; redelivered results wait in _redeliveries for the next
 * Tick, and BootstrapReady replays the receipts still pending in the ledger. The three paths meet
 * in SettleReceipt, which works on a receipt stored beforehand, so a failed grant can be tried
 * again. The pending and awaiting-late flags decide whether a new code is accepted and whether an
 * answer is heard.
 */
#include "sdk/VelkorSdkRedeemController.h"

#include <chrono>
#include <utility>

#include "core/DiagLogger.h"
#include "core/Errors.h"
#include "core/IVelkorSdkService.h"
#include "sdk/SdkPayloadReader.h"
#include "sdk/SdkText.h"
#include "sdk/SdkToastSink.h"
#include "sdk/StrictJsonValue.h"
#include "sdk/VelkorSdkConstants.h"
#include "sdk/VelkorSdkGrantJournal.h"
#include "sdk/VelkorSdkLocalLedger.h"
#include "sdk/VelkorSdkRewardParser.h"
#include "sdk/VelkorSdkToastMapper.h"
#include "services/ProgressService.h"

namespace gv {
namespace {

constexpr const char* Tag = "SDK";
// The fourth value is the clear-input flag that HandleRedeemResult fills in. It is false in all
// three states, so neither opening the panel nor a timeout asks for the typed code to be cleared.
constexpr RedeemUiState IdleState{true, true, true, false};
constexpr RedeemUiState RequestingState{false, false, false, false};
constexpr RedeemUiState AwaitingLateState{true, false, true, false};

const char* BoolText(bool value) { return value ? "True" : "False"; }

// Wall-clock time, which can jump when the device clock is changed. It serves for stamps; the
// request timeout is summed from frame times in Tick instead.
int64_t SystemUtcNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Surrogate pairs count twice, as the platform measures text.
size_t Utf16Length(std::string_view text) { return SdkText::ToUtf16(text).size(); }

}  // namespace

// Each empty callback is replaced by a default, so the methods below call them without a test. The
// defaults refuse work: not ready, a blank user, and a commit that reports failure. The hooks
// BeforeLedgerLookup, CanGrantOrbs and RunGrantBatch get no default here and are tested before
// each use.
VelkorSdkRedeemController::VelkorSdkRedeemController(VelkorSdkLocalLedger* ledger, ReadyFn isSdkReady,
                                                     UserIdFn getCurrentUserId, GenerationFn getSessionGeneration,
                                                     SendFn sendRedeemNative, CommitFn commitAtomicGrant,
                                                     SaveCloudFn saveCloudNow, ToastSink toastSink, ClockFn utcNowMs,
                                                     AcknowledgeFn acknowledgeNative)
    : _ledger(ledger),
      _isSdkReady(isSdkReady ? std::move(isSdkReady) : ReadyFn([] { return false; })),
      _getCurrentUserId(getCurrentUserId ? std::move(getCurrentUserId) : UserIdFn([] { return std::string(); })),
      _getSessionGeneration(getSessionGeneration ? std::move(getSessionGeneration) : GenerationFn([] { return 0; })),
      _sendRedeemNative(sendRedeemNative ? std::move(sendRedeemNative) : SendFn([](const std::string&) {})),
      _commitAtomicGrant(commitAtomicGrant ? std::move(commitAtomicGrant)
                                           : CommitFn([](int32_t, const std::string&, int64_t) { return false; })),
      _saveCloudNow(saveCloudNow ? std::move(saveCloudNow) : SaveCloudFn([](const std::string&) {})),
      _toastSink(toastSink ? std::move(toastSink) : SdkToastSink::Default()),
      _utcNowMs(utcNowMs ? std::move(utcNowMs) : ClockFn(SystemUtcNowMs)),
      _acknowledgeNative(acknowledgeNative ? std::move(acknowledgeNative) : AcknowledgeFn([](const std::string&) {})) {
    // The ledger is the one dependency without a default: the duplicate check and the receipt
    // writes use the pointer untested.
    if (_ledger == nullptr) throw ArgumentNullError("ledger");
}

// Binds the callbacks to the real services and passes them to the constructor above. The lambdas
// hold plain pointers, so the service, ledger and progress must outlive this controller.
VelkorSdkRedeemController::VelkorSdkRedeemController(IVelkorSdkService* sdk, VelkorSdkLocalLedger* ledger,
                                                     ProgressService* progress, ToastSink toastSink, ClockFn utcNowMs)
    : VelkorSdkRedeemController(
          ledger, [sdk] { return sdk != nullptr && sdk->IsBootstrapReady() && sdk->IsSdkActiveRuntime(); },
          [sdk] { return sdk != nullptr ? sdk->CurrentUserId() : std::string(); },
          [sdk] { return sdk != nullptr ? sdk->SessionGeneration() : 0; },
          [sdk](const std::string& code) {
              if (sdk != nullptr) sdk->RedeemCode(code);
          },
          [ledger, progress](int32_t orbs, const std::string& key, int64_t now) {
              // Without a progress service the commit reports failure, so the receipt stays
              // pending and is not marked granted.
              return progress != nullptr && VelkorSdkGrantJournal::CommitGrant(*progress, *ledger,
                                                                               VelkorSdkGrantJournal::Kind::Redeem, key,
                                                                               orbs, false, now);
          },
          [sdk](const std::string& reason) {
              if (sdk != nullptr) sdk->SaveCloudNow(reason);
          },
          std::move(toastSink), std::move(utcNowMs),
          [sdk](const std::string& key) {
              // Redeem keys are acknowledged through the same service call as purchases. The
              // callers pass only keys whose settlement Closes accepts.
              if (sdk != nullptr) sdk->FinishPurchase(key, true);
          }) {
    _sdk = sdk;
    if (progress != nullptr) {
        // Kept as a hook because the recovery must also run before later ledger reads: Settle and
        // the replay call it first, so a duplicate check is answered after an interrupted grant
        // has been dealt with.
        BeforeLedgerLookup = [ledger, progress] { VelkorSdkGrantJournal::RecoverInterruptedGrant(*progress, *ledger); };
        BeforeLedgerLookup();  // a grant a killed process left half done
        CanGrantOrbs = [progress](int32_t orbs) { return progress->CanTakeOrbs(orbs); };
        RunGrantBatch = [ledger, progress](const std::function<void()>& grants) {
            return VelkorSdkGrantJournal::CommitBatch(*progress, *ledger, grants);
        };
    }
    // Subscribing comes last, so an event that arrives at once already finds the hooks set. The
    // handler captures this, which ties the subscription to the object's address and lifetime.
    if (_sdk != nullptr)
        _sdkEventToken = _sdk->SubscribeSdkEvent(
            [this](const std::string& name, const std::string& payload) { HandleSdkEvent(name, payload); });
}

VelkorSdkRedeemController::~VelkorSdkRedeemController() { Dispose(); }

// May be called more than once: the token goes back to 0, so the destructor does nothing after an
// explicit call. Unsubscribing is needed because the handler would otherwise point to a destroyed
// object.
void VelkorSdkRedeemController::Dispose() {
    if (_sdk != nullptr && _sdkEventToken != 0) _sdk->UnsubscribeSdkEvent(_sdkEventToken);
    _sdkEventToken = 0;
}

// The state is stored before listeners are told, so one that reads the current state during the
// call sees the new value.
void VelkorSdkRedeemController::EmitUiState(const RedeemUiState& state) {
    _currentUiState = state;
    _onUiStateChanged.Raise(state);
}

void VelkorSdkRedeemController::ShowToast(const std::string& message, const std::string& mergeKey) {
    if (!message.empty()) _toastSink(message, mergeKey);
}

// Each refusal shows its own toast and returns before any request field changes, so a request
// already running is not disturbed.
void VelkorSdkRedeemController::SubmitCode(const std::string& rawCode) {
    const std::string code = SdkText::Trim(rawCode);
    if (code.empty()) {
        ShowToast(VelkorSdkToastMapper::RedeemEmptyInput, "redeem_empty");
        return;
    }
    // Measured after trimming, so surrounding blanks do not count. A code exactly at the limit
    // passes.
    if (Utf16Length(code) > static_cast<size_t>(VelkorSdkConstants::RedeemMaxCodeLength)) {
        ShowToast(VelkorSdkToastMapper::RedeemCodeTooLong, "redeem_too_long");
        return;
    }
    const std::string user = _getCurrentUserId();
    if (!_isSdkReady() || SdkText::IsBlank(user)) {
        ShowToast(VelkorSdkToastMapper::RedeemNotReady, "redeem_not_ready");
        return;
    }
    // The parsed result does not say which code it answers, so only one may be open at a time.
    // That includes a request that has timed out: with a second code sent, its late answer could
    // be taken for the new one.
    if (_isNativeRequestPending || _isGrantInProgress || _isAwaitingLateNativeResult) {
        ShowToast(VelkorSdkToastMapper::RedeemBusy, "redeem_busy");
        return;
    }
    // All request fields are set before the send. If the native side answers during that call,
    // HandleRedeemResult must already see an open request, or it would drop the answer as
    // unsolicited.
    _isNativeRequestPending = true;
    _isAwaitingLateNativeResult = false;
    _pendingElapsedSeconds = 0.0f;
    // The account and session are remembered here so that the answer can be matched against
    // whoever is signed in when it arrives.
    _pendingAccountId = user;
    _pendingSessionGeneration = _getSessionGeneration();
    EmitUiState(RequestingState);
    _sendRedeemNative(code);
}

void VelkorSdkRedeemController::Tick(float unscaledDeltaTime) {
    // Runs ahead of the early return, because redeliveries must be settled even when no typed code
    // is waiting.
    SettleRedeliveries();
    // Written as a negated comparison so that NaN is turned away too; NaN <= 0 is false and would
    // let it into the sum.
    if (!_isNativeRequestPending || !(unscaledDeltaTime > 0.0f) || _isAwaitingLateNativeResult) return;
    _pendingElapsedSeconds += unscaledDeltaTime;
    if (_pendingElapsedSeconds < static_cast<float>(VelkorSdkConstants::RedeemTimeoutSeconds)) return;
    // A timeout does not cancel the request. It moves from pending to awaiting late, so the panel
    // is released while a later answer can still be granted, without toasts.
    _isNativeRequestPending = false;
    _isAwaitingLateNativeResult = true;
    DiagLogger::Warn(Tag, "Redeem request timed out after 60s; awaiting late native result.");
    ShowToast(VelkorSdkToastMapper::RedeemTimedOut, "redeem_timeout");
    EmitUiState(AwaitingLateState);
}

void VelkorSdkRedeemController::HandleSdkEvent(const std::string& eventName, const std::string& payloadJson) {
    if (eventName.empty()) return;
    if (eventName == "RedeemStateChanged") {
        HandleRedeemStateChanged(payloadJson);
    } else if (eventName == "RedeemResult") {
        HandleRedeemResult(payloadJson);
    } else if (eventName == "BootstrapReady") {
        ReplayPendingReceiptsForCurrentAccount();
    }
}

void VelkorSdkRedeemController::HandleRedeemStateChanged(const std::string& payloadJson) {
    const SdkPayloadReader payload(payloadJson);
    DiagLogger::LogVerbose(Tag, "RedeemStateChanged state=" + payload.String("state") +
                                    " (pending=" + BoolText(_isNativeRequestPending) +
                                    ", late=" + BoolText(_isAwaitingLateNativeResult) + ")");
}

// The defaults matter: a payload without "ok" counts as a failure, and one without "redelivered"
// is treated as the answer to a typed code.
RedeemResultPayload VelkorSdkRedeemController::ParseRedeemResultPayload(const std::string& payloadJson) {
    const SdkPayloadReader payload(payloadJson);
    RedeemResultPayload result;
    result.Ok = payload.Bool("ok", false);
    result.TransactionKey = payload.String("transactionKey");
    result.Source = payload.String("source", "redeem");
    result.AuthorityMode = payload.String("authorityMode");
    result.RewardJson = payload.String("rewardJson");
    result.ErrorCode = payload.String("errorCode");
    result.Message = payload.String("message");
    result.CreatedAtUtcMs = payload.Long("createdAt");
    result.Redelivered = payload.Bool("redelivered", false);
    result.UserId = payload.String("userId");
    return result;
}

// The flag is up during the commit, so a code submitted from within it is refused as busy. A
// std::exception counts as a failed commit: the flag comes down again and the caller keeps the
// receipt pending.
bool VelkorSdkRedeemController::RunCommit(int32_t orbs, const std::string& key, int64_t now) {
    _isGrantInProgress = true;
    bool committed = false;
    try {
        committed = _commitAtomicGrant(orbs, key, now);
    } catch (const std::exception& error) {
        DiagLogger::Error(Tag, std::string("Redeem grant raised an error; receipt kept pending: ") + error.what());
    }
    _isGrantInProgress = false;
    return committed;
}

void VelkorSdkRedeemController::HandleRedeemResult(const std::string& payloadJson) {
    const RedeemResultPayload result = ParseRedeemResultPayload(payloadJson);
    // A redelivery answers no request of this session: the request state stays as it is.
    if (result.Redelivered) {
        HandleRedeliveredResult(result);
        return;
    }
    // Copied before the fields are cleared, since the checks below need the request as it was.
    // Clearing first means a code submitted from a callback further down is not refused because of
    // this answered request.
    const bool wasPending = _isNativeRequestPending;
    const bool late = _isAwaitingLateNativeResult;
    const std::string pendingAccount = _pendingAccountId;
    const int32_t pendingGeneration = _pendingSessionGeneration;
    _isNativeRequestPending = false;
    _isAwaitingLateNativeResult = false;
    _pendingElapsedSeconds = 0.0f;
    _pendingAccountId.clear();

    bool clearInput = false;
    const std::string user = _getCurrentUserId();
    const int32_t generation = _getSessionGeneration();
    // The answer must belong to an open or timed-out request, and both session and account must be
    // unchanged. A code sent in session 3 and answered in session 4 is dropped even for the same
    // user, and nothing is acknowledged.
    if ((!wasPending && !late) || pendingGeneration != generation || SdkText::IsBlank(pendingAccount) ||
        SdkText::IsBlank(user) || pendingAccount != user) {
        DiagLogger::Warn(Tag, "Discarded stale, unsolicited, or cross-account late RedeemResult.");
    } else if (!result.Ok) {
        const std::string text = VelkorSdkToastMapper::MapRedeemError(result.ErrorCode, result.Message);
        DiagLogger::Warn(Tag, "Redeem failed errorCode=" + result.ErrorCode + " late=" + BoolText(late));
        // Late answers stay silent here and below, as the player has already been shown the
        // timeout toast.
        if (!late) ShowToast(text, "redeem_err_" + result.ErrorCode);
    } else if (SdkText::IsBlank(result.TransactionKey) ||
               (!result.AuthorityMode.empty() && result.AuthorityMode != VelkorSdkConstants::AuthorityModeDirect)) {
        DiagLogger::Error(Tag, "RedeemResult ok=true rejected: missing txKey or non-Direct authority mode=" +
                                   result.AuthorityMode);
        if (!late) ShowToast(VelkorSdkToastMapper::RedeemGenericFailed, "redeem_invalid_auth");
    } else {
        // The settlement must stand on the left of the && so that it runs for late answers too;
        // lateness only stops the input from being cleared.
        clearInput = SettleVerifiedResult(result, user, pendingGeneration, late) && !late;
    }
    // Every outcome after the redelivery check ends here, discarded answers included, so the panel
    // does not stay in its requesting state.
    EmitUiState(RedeemUiState(true, true, true, clearInput));
}

// There is no remembered request to compare with, so the payload's own user id must equal the
// signed-in user. A missing id fails that test, because the user is known not to be blank. A
// discarded result is not acknowledged.
void VelkorSdkRedeemController::HandleRedeliveredResult(const RedeemResultPayload& result) {
    const std::string user = _getCurrentUserId();
    const bool directAuthority =
        result.AuthorityMode.empty() || result.AuthorityMode == VelkorSdkConstants::AuthorityModeDirect;
    if (!result.Ok || SdkText::IsBlank(result.TransactionKey) || !directAuthority || SdkText::IsBlank(user) ||
        result.UserId != user) {
        DiagLogger::Warn(Tag, "Discarded a redelivered RedeemResult that is not this account's.");
        return;
    }
    _redeliveries.push_back(result);  // granted with the others of this frame, at the next tick
}

// Without a batch hook the grants run one by one and count as landed; a single failure then shows
// only in that result's settlement.
bool VelkorSdkRedeemController::RunBatch(const std::function<void()>& grants) {
    if (RunGrantBatch) return RunGrantBatch(grants);
    grants();
    return true;
}

void VelkorSdkRedeemController::SettleRedeliveries() {
    if (_redeliveries.empty()) return;
    // The member is emptied before the work starts. A redelivery that arrives during a callback
    // goes into the new list for the next tick and cannot disturb the loop.
    const std::vector<RedeemResultPayload> results = std::exchange(_redeliveries, {});
    const std::string user = _getCurrentUserId();
    const int32_t generation = _getSessionGeneration();
    std::vector<std::string> settled;
    bool anyGranted = false;
    // Inside the batch, settlements are only provisional. If three results settle and the batch
    // then fails to land, none of the three is acknowledged.
    const bool landed = RunBatch([&] {
        for (const RedeemResultPayload& result : results) {
            if (SdkText::IsBlank(user) || result.UserId != user) continue;  // signed out since: it comes again
            const Settlement settlement = Settle(result, user, generation);
            if (Closes(settlement)) settled.push_back(result.TransactionKey);
            anyGranted = anyGranted || settlement == Settlement::Granted;
        }
    });
    if (!landed) {
        DiagLogger::Error(Tag, "Redelivered RedeemResults could not be saved (" + std::to_string(results.size()) +
                                   "); they come again at the next start.");
        return;
    }
    // Acknowledged only once the batch has landed, because a key reported as finished earlier
    // could lose its grant with the failed save. One cloud save covers the whole batch.
    for (const std::string& key : settled) _acknowledgeNative(key);
    if (anyGranted) _saveCloudNow("redeem_result");
}

// The order carries the guarantee: recover an interrupted grant, ask whether the key was already
// granted, store a pending receipt, and only then grant.
VelkorSdkRedeemController::Settlement VelkorSdkRedeemController::Settle(const RedeemResultPayload& result,
                                                                        const std::string& user, int32_t generation) {
    // Logs and toast keys carry this short hash instead of the transaction key itself.
    const std::string hash8 = StrictJsonValue::Sha256HexPrefix8(result.TransactionKey);
    if (BeforeLedgerLookup) BeforeLedgerLookup();
    if (_ledger->IsRedeemProcessed(result.TransactionKey)) {
        DiagLogger::Log(Tag, "RedeemResult idempotent duplicate txHash8=" + hash8);
        return Settlement::AlreadyGranted;
    }
    RedeemReceiptRecord receipt;
    receipt.TransactionKey = result.TransactionKey;
    receipt.RewardJson = result.RewardJson;
    receipt.AccountId = user;
    receipt.SessionGeneration = generation;
    receipt.TimestampUtcMs = _utcNowMs();
    receipt.Status = RedeemReceiptRecord::StatusPending;
    // With no receipt there would be nothing to replay after a failed grant, so the grant is not
    // attempted.
    if (!_ledger->SaveOrUpdateRedeemReceipt(receipt)) {
        DiagLogger::Error(Tag, "RedeemResult failed persisting receipt txHash8=" + hash8);
        return Settlement::NotRecorded;
    }
    // The receipt's own time is handed on as the grant time, so both carry the same stamp.
    return SettleReceipt(receipt, receipt.TimestampUtcMs);
}

// Shared by new results and replayed receipts. It expects the receipt to be in the ledger as
// pending and the key to be checked as not yet granted, and it updates the status in the caller's
// record.
VelkorSdkRedeemController::Settlement VelkorSdkRedeemController::SettleReceipt(RedeemReceiptRecord& receipt,
                                                                               int64_t now) {
    const std::string hash8 = StrictJsonValue::Sha256HexPrefix8(receipt.TransactionKey);
    const RewardParseResult reward = VelkorSdkRewardParser::ParseRedeemReward(receipt.RewardJson);
    const int32_t orbs = reward.GetOrbsAmount();
    Settlement settlement = Settlement::Granted;
    // A reward can parse as valid and still hold no orbs; an amount of 0 is refused like a broken
    // one.
    if (reward.Status != RewardParseStatus::Valid || orbs < 1) {
        DiagLogger::Warn(Tag, std::string("RedeemResult invalid reward status=") + RewardParseStatusName(reward.Status) +
                                  " txHash8=" + hash8 + " skipped=" + std::to_string(reward.SkippedEntryCount));
        settlement = Settlement::RewardInvalid;
    } else if (CanGrantOrbs && !CanGrantOrbs(orbs)) {
        // It would fail at every start: the balance can never hold that many more orbs.
        DiagLogger::Warn(Tag, "RedeemResult refused: the balance cannot take " + std::to_string(orbs) +
                                  " more orbs txHash8=" + hash8);
        settlement = Settlement::BeyondBalance;
    } else if (!RunCommit(orbs, receipt.TransactionKey, now)) {
        DiagLogger::Error(Tag, "RedeemResult local atomic grant failed txHash8=" + hash8 + "; receipt kept pending.");
        // Returns before the status is written, so the stored receipt remains pending and the next
        // replay finds it.
        return Settlement::Kept;
    }
    // A reward beyond the balance is stored as invalid too, which takes it out of the pending
    // list. The status follows the commit: if the process stops between the two, the replay finds
    // the key granted and only corrects the status.
    receipt.Status = settlement == Settlement::Granted ? RedeemReceiptRecord::StatusGranted
                                                       : RedeemReceiptRecord::StatusInvalidReward;
    _ledger->SaveOrUpdateRedeemReceipt(receipt);
    return settlement;
}

// Handles the answer to a typed code outside a batch, so it acknowledges straight away. Returns
// true for a new grant only, late or not; the caller takes lateness into account.
bool VelkorSdkRedeemController::SettleVerifiedResult(const RedeemResultPayload& result, const std::string& user,
                                                     int32_t generation, bool late) {
    const std::string hash8 = StrictJsonValue::Sha256HexPrefix8(result.TransactionKey);
    const Settlement settlement = Settle(result, user, generation);
    if (Closes(settlement)) _acknowledgeNative(result.TransactionKey);
    switch (settlement) {
        case Settlement::Granted: {
            _saveCloudNow("redeem_result");
            // Parsed again because Settle returns only the outcome. The text is the same, so the
            // amount matches the grant: a reward of 25 orbs shows "+25".
            const int32_t orbs = VelkorSdkRewardParser::ParseRedeemReward(result.RewardJson).GetOrbsAmount();
            DiagLogger::Log(Tag, "RedeemResult granted txHash8=" + hash8 + " orbs=" + std::to_string(orbs) +
                                     " late=" + BoolText(late));
            if (!late) {
                ShowToast(VelkorSdkToastMapper::RedeemSuccess, "redeem_ok_" + hash8);
                ShowToast("+" + std::to_string(orbs) + " Zavure Vaze", "orb_gain_" + hash8);
            }
            return true;
        }
        case Settlement::AlreadyGranted:
            if (!late) ShowToast(VelkorSdkToastMapper::RedeemAlreadyUsed, "redeem_dup_" + hash8);
            break;
        case Settlement::RewardInvalid:
        case Settlement::BeyondBalance:
            if (!late) ShowToast(VelkorSdkToastMapper::RedeemRewardInvalid, "redeem_bad_reward_" + hash8);
            break;
        // The text is the same as for Kept, but the state differs: here no receipt could be
        // stored, so the local replay has nothing to work on, while Kept leaves one pending.
        case Settlement::NotRecorded:
            if (!late) ShowToast(VelkorSdkToastMapper::RedeemDeliveryPending, "redeem_receipt_fail_" + hash8);
            break;
        case Settlement::Kept:
            if (!late) ShowToast(VelkorSdkToastMapper::RedeemDeliveryPending, "redeem_grant_fail_" + hash8);
            break;
    }
    return false;
}

void VelkorSdkRedeemController::ReplayPendingReceiptsForCurrentAccount() {
    const std::string user = _getCurrentUserId();
    if (SdkText::IsBlank(user)) return;
    // Recovery runs before the receipts are listed, so the copies below reflect the ledger after
    // it.
    if (BeforeLedgerLookup) BeforeLedgerLookup();
    // Copies: each status save rewrites the ledger's list.
    std::vector<RedeemReceiptRecord> receipts;
    for (const RedeemReceiptRecord* receipt : _ledger->GetPendingRedeemReceiptsForAccount(user))
        if (receipt != nullptr) receipts.push_back(*receipt);
    if (receipts.empty()) return;
    const int64_t now = _utcNowMs();
    std::vector<std::string> settled;
    bool anyGranted = false;
    const bool landed = RunBatch([&] {
        for (RedeemReceiptRecord& receipt : receipts) {
            if (SdkText::IsBlank(receipt.TransactionKey)) continue;
            // The starting value stands for the branch where the ledger already holds the key: the
            // receipt can be closed without being counted as a new grant.
            Settlement settlement = Settlement::AlreadyGranted;
            // The key was recorded but the receipt's status was not. The set of granted keys
            // decides, so only the status is brought into line and no orbs are added.
            if (_ledger->IsRedeemProcessed(receipt.TransactionKey)) {
                receipt.Status = RedeemReceiptRecord::StatusGranted;
                _ledger->SaveOrUpdateRedeemReceipt(receipt);
            } else {
                // Uses the time of this replay, not the time stored when the receipt was first
                // written.
                settlement = SettleReceipt(receipt, now);
            }
            if (Closes(settlement)) settled.push_back(receipt.TransactionKey);
            anyGranted = anyGranted || settlement == Settlement::Granted;
        }
    });
    // The updated statuses of these copies are dropped and no key is acknowledged, as nothing from
    // this batch may be reported as done.
    if (!landed) {
        DiagLogger::Error(Tag, "Pending redeem receipts could not be saved; they are replayed at the next start.");
        return;
    }
    for (const std::string& key : settled) _acknowledgeNative(key);
    if (anyGranted) _saveCloudNow("redeem_recovery");
}

// Works the state out from the flags, so a panel closed and reopened during a request does not
// offer a second submit. A grant being committed shows as requesting.
void VelkorSdkRedeemController::NotifyPanelOpened() {
    if (_isNativeRequestPending || _isGrantInProgress) {
        EmitUiState(RequestingState);
    } else if (_isAwaitingLateNativeResult) {
        EmitUiState(AwaitingLateState);
    } else {
        EmitUiState(IdleState);
    }
}

// With both request flags down, an answer still on its way for the old account is discarded as
// unsolicited. Receipts in the ledger are not touched here. The state is sent last, when the
// fields are already reset, and its fourth value asks for the typed code to be cleared.
void VelkorSdkRedeemController::ResetForLogout() {
    _redeliveries.clear();  // the account's next sign-in brings them again
    _isNativeRequestPending = false;
    _isAwaitingLateNativeResult = false;
    _isGrantInProgress = false;
    _pendingElapsedSeconds = 0.0f;
    _pendingAccountId.clear();
    _pendingSessionGeneration = 0;
    EmitUiState(RedeemUiState(true, true, true, true));
}

}  // namespace gv
