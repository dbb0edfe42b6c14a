// Judges a batch of player texts with the cloud moderation service in one signed, blocking call.
// Main thread only: the request record is shared by every scan.
#pragma once
#include "moderation/scan/AliYunClient.h"
#include "moderation/scan/BizData.h"
#include "moderation/scan/Request.h"
#include "moderation/scan/ScanSettings.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halvor {

enum class TextStatus : int { Pass = 0, Block = 1, Review = 2 };

class CloudTextScan {
public:
    static constexpr int _SuccessCode = 200;
    static constexpr std::string_view _PassStr = "pass";
    static constexpr std::string_view _ReviewStr = "review";
    static constexpr std::string_view _BlockStr = "block";
    static constexpr std::string_view _CustomFlag = "customized";
    static constexpr std::string_view _BizType = "duvez";
    static constexpr std::string_view _algoPath = "/green/text/scan";
    // The account's own word libraries whose hits are allowed through.
    static constexpr std::array<std::string_view, 3> _PassLibCodeMap = {"2980013", "2974023", "2984010"};

    explicit CloudTextScan(const ScanCore::ScanSettings& settings);

    // Points the shared request at the text-scan operation. Runs once; a second call raises an
    // error because the "clientInfo" parameter exists already.
    void Init();

    // One TextStatus value per input position, or nothing when the input is empty or the answer
    // is not JSON or not a success. Absent and empty entries are not sent and stay Pass. Raises an
    // error before Init, when the service does not answer, or when the answer's items are malformed.
    std::optional<std::vector<int>> CheckMultiText(const std::vector<std::optional<std::string>>& text);

private:
    ScanCore::AliYunClient _Client;
    ScanCore::ClientInfo _ClientInfo;
    ScanCore::Request _ClientRequest;
    std::vector<std::string> _ScanScenes{"antispam"};
};

} // namespace halvor
