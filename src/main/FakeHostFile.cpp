#include "main/FakeHostFile.h"

#include <stdexcept>
#include <toml++/toml.h>

namespace halvor {
namespace {

// The exact getters do not convert between TOML types, so 1 becomes an integer and 1.0 a float. An
// integer has to fit 32 bits to arrive unchanged.
engine::HostValue ToHostValue(const toml::node& node, const std::string& where) {
    if (auto v = node.value_exact<bool>()) return *v;
    if (auto v = node.value_exact<std::int64_t>()) return static_cast<std::int32_t>(*v);
    if (auto v = node.value_exact<double>()) return static_cast<float>(*v);
    if (auto v = node.value_exact<std::string>()) return *v;
    // A table such as { object = "Foo" } becomes a reference to class Foo with 1 as its second
    // value; a table without that string falls through to the throw.
    if (auto* table = node.as_table())
        if (auto cls = (*table)["object"].value<std::string>()) return engine::HostObjectRef{*cls, 1};
    throw std::runtime_error("unsupported answer at " + where);
}

} // namespace

std::optional<engine::NetworkReachability> ReachabilityNamed(std::string_view name) {
    using R = engine::NetworkReachability;
    if (name == "wifi") return R::ReachableViaLocalAreaNetwork;
    if (name == "mobile") return R::ReachableViaCarrierDataNetwork;
    if (name == "none") return R::NotReachable;
    return std::nullopt;
}

std::shared_ptr<engine::FakeHost> LoadFakeHost(const std::string& path) {
    toml::table file;
    try {
        file = toml::parse_file(path);
    } catch (const toml::parse_error& e) {
        throw std::runtime_error(path + ": " + std::string(e.description()));
    }
    auto host = std::make_shared<engine::FakeHost>();
    if (auto* classes = file["classes"].as_array())
        for (auto& name : *classes)
            if (auto text = name.value<std::string>()) host->AddClass(*text);
    if (auto* answers = file["answers"].as_table())
        for (auto& [cls, methods] : *answers)
            if (auto* table = methods.as_table())
                for (auto& [method, value] : *table)
                    host->Answer(std::string(cls.str()), std::string(method.str()),
                                 ToHostValue(value, path + ": answers." + std::string(cls.str()) + "." +
                                                        std::string(method.str())));
    if (auto* failures = file["failures"].as_table())
        for (auto& [cls, methods] : *failures)
            if (auto* table = methods.as_table())
                for (auto& [method, error] : *table)
                    host->Fail(std::string(cls.str()), std::string(method.str()), error.value_or(std::string("error")));
    if (auto* messages = file["messages"].as_array())
        for (auto& entry : *messages)
            if (auto* m = entry.as_table())
                host->SendOnFrame((*m)["frame"].value_or(std::int64_t{1}), (*m)["object"].value_or(std::string()),
                                  (*m)["method"].value_or(std::string()), (*m)["text"].value_or(std::string()));
    if (auto* network = file["network"].as_array())
        for (auto& entry : *network) {
            auto* change = entry.as_table();
            const std::string state = change ? (*change)["state"].value_or(std::string()) : std::string();
            auto reachability = ReachabilityNamed(state);
            if (!reachability)
                throw std::runtime_error(path + ": network state \"" + state + "\" is not wifi, mobile or none");
            host->ReachOnFrame((*change)["frame"].value_or(std::int64_t{1}), *reachability);
        }
    return host;
}

} // namespace halvor
