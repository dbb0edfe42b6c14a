// Reads the text-scan service's answer: one verdict per input position, from the items whose data ids
// were sent. The answer comes from the network, so any bytes give a verdict, nothing or a clear error.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace halvor::ScanCore {

class ScanAnswer {
public:
    // One TextStatus value per position (count of them; positions not answered stay Pass), or nothing
    // when the answer is not JSON or not a success. positions maps each sent data id to its position.
    // Throws std::runtime_error ("Malformed text-scan answer: ...") when the items are malformed.
    static std::optional<std::vector<int>>
    Read(std::string_view answer, const std::unordered_map<std::string, std::size_t>& positions, std::size_t count);
};

} // namespace halvor::ScanCore
