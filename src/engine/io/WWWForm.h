// Fields to POST as an "application/x-www-form-urlencoded" body, in the order added.
#pragma once
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class WWWForm {
public:
    WWWForm() = default;
    WWWForm(std::initializer_list<std::pair<std::string, std::string>> fields) : fields_(fields) {}

    void AddField(const std::string& fieldName, const std::string& value) { fields_.emplace_back(fieldName, value); }
    const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

} // namespace engine
