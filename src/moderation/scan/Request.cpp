/*
 * Keeps parameter names unique by a linear search over queryMap and joins the pairs into the query
 * string. Code that writes to queryMap directly bypasses that check.
 */
#include "moderation/scan/Request.h"

#include <algorithm>
#include <stdexcept>

namespace halvor::ScanCore {
namespace {

auto FindParameter(auto& queryMap, const std::string& key) {
    return std::find_if(queryMap.begin(), queryMap.end(), [&](const auto& p) { return p.first == key; });
}

} // namespace

Request::Request(BizData data, std::string requestPath) : path(std::move(requestPath)), bizData(std::move(data)) {}

void Request::AddQueryParameter(const std::string& key, const std::string& value) {
    if (FindParameter(queryMap, key) != queryMap.end())
        throw std::runtime_error("Query parameter already exists: " + key);
    queryMap.emplace_back(key, value);
}

void Request::SetQueryParameter(const std::string& key, const std::string& value) {
    // Replacing the value in place keeps the parameter's position, so the order that the signature
    // covers stays the same.
    if (auto it = FindParameter(queryMap, key); it != queryMap.end())
        it->second = value;
    else
        queryMap.emplace_back(key, value);
}

std::string Request::GetQueryString() const {
    std::string query;
    for (const auto& [key, value] : queryMap) {
        // Empty text means no pair is written yet: a=1 then b=2 gives ?a=1&b=2.
        query += query.empty() ? '?' : '&';
        query += key;
        query += '=';
        query += value;
    }
    return query;
}

} // namespace halvor::ScanCore
