// Wrappers that let a list or a map be stored by the JSON serialiser as plain lists. The dictionary
// keeps its keys and values in two lists; reading builds the map from the first n pairs, n being the
// shorter list's length, and fails on a repeated key rather than dropping a value.
#pragma once
#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

namespace halvor {

template <class T> class SerializationList {
public:
    SerializationList() = default;
    explicit SerializationList(std::vector<T> target) : target_(std::move(target)) {}
    std::vector<T>& ToList() { return target_; }
    const std::vector<T>& ToList() const { return target_; }

    friend void to_json(nlohmann::json& j, const SerializationList& s) { j = nlohmann::json{{"target", s.target_}}; }
    friend void from_json(const nlohmann::json& j, SerializationList& s) {
        s.target_ = j.at("target").get<std::vector<T>>();
    }

private:
    std::vector<T> target_;
};

template <class K, class V> class SerializationDictionary {
public:
    SerializationDictionary() = default;
    explicit SerializationDictionary(std::map<K, V> target) : target_(std::move(target)) {}
    std::map<K, V>& ToDictionary() { return target_; }
    const std::map<K, V>& ToDictionary() const { return target_; }

    // Before storing: the map into the two lists.
    void OnBeforeSerialize() {
        keys_.clear();
        values_.clear();
        for (const auto& [k, v] : target_) {
            keys_.push_back(k);
            values_.push_back(v);
        }
    }
    // After reading: a new map from the lists; false (map left empty) on a repeated key.
    bool OnAfterDeserialize() {
        std::map<K, V> built;
        std::size_t n = std::min(keys_.size(), values_.size());
        for (std::size_t i = 0; i < n; ++i)
            if (!built.emplace(keys_[i], values_[i]).second) {
                target_.clear();
                return false;
            }
        target_ = std::move(built);
        return true;
    }

    friend void to_json(nlohmann::json& j, const SerializationDictionary& s) {
        SerializationDictionary copy = s;
        copy.OnBeforeSerialize();
        j = nlohmann::json{{"keys", copy.keys_}, {"values", copy.values_}};
    }
    // Throws std::invalid_argument on a repeated key.
    friend void from_json(const nlohmann::json& j, SerializationDictionary& s) {
        s.keys_ = j.at("keys").get<std::vector<K>>();
        s.values_ = j.at("values").get<std::vector<V>>();
        if (!s.OnAfterDeserialize()) throw std::invalid_argument("SerializationDictionary: a key is repeated");
    }

private:
    std::map<K, V> target_;
    std::vector<K> keys_;
    std::vector<V> values_;
};

} // namespace halvor
