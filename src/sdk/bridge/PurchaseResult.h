#pragma once
// A purchase or server-grant payload as the sample host reads it.
#include <optional>
#include <string>
#include <string_view>

namespace gv {

class PurchaseResult {
public:
    static PurchaseResult Parse(std::string_view payloadJson);

    const std::string& TransactionKey() const { return _transactionKey; }
    const std::string& Source() const { return _source; }
    const std::string& AuthorityMode() const { return _authorityMode; }
    const std::string& ProductId() const { return _productId; }
    // Absent when the payload has no such text member.
    const std::optional<std::string>& RewardJson() const { return _rewardJson; }
    const std::optional<std::string>& GrantId() const { return _grantId; }
    // The "projection" object written back as JSON text.
    const std::optional<std::string>& ProjectionJson() const { return _projectionJson; }

private:
    PurchaseResult() = default;

    std::string _transactionKey;
    std::string _source;
    std::string _authorityMode;
    std::string _productId;
    std::optional<std::string> _rewardJson;
    std::optional<std::string> _grantId;
    std::optional<std::string> _projectionJson;
};

}  // namespace gv
