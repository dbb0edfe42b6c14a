/*
 * Keeps a descriptor pool, the factory for its dynamic messages and a list of the loaded files.
 * Load builds files into the pool, the lookups return descriptors the pool owns, and NewMessage
 * turns one into an empty message. Clear replaces pool and factory together, which invalidates
 * earlier descriptors.
 */
#include "pb/previous/PreviousPbPool.h"

#include <google/protobuf/descriptor.pb.h>
#include <algorithm>
#include <stdexcept>
#include <string>

namespace halvor::previous {
namespace {

namespace gp = google::protobuf;

// Joins one file's build errors into a single line, such as "a.proto: Foo.x: message; a.proto:
// ...".
class Errors : public gp::DescriptorPool::ErrorCollector {
public:
    void AddError(const std::string& filename, const std::string& element, const gp::Message*, ErrorLocation,
                  const std::string& message) override {
        if (!text.empty()) text += "; ";
        text += filename + ": " + (element.empty() ? "" : element + ": ") + message;
    }
    std::string text;
};

// Strips one dot at most: ".game.Item" becomes "game.Item", the form the pool looks names up by.
std::string_view WithoutDot(std::string_view name) {
    if (!name.empty() && name.front() == '.') name.remove_prefix(1);
    return name;
}

} // namespace

PbPool::PbPool() { Clear(); }

void PbPool::Clear() {
    // The factory refers to the pool's descriptors, so it must go before the pool is replaced.
    factory_.reset();
    files_.clear();
    pool_ = std::make_unique<gp::DescriptorPool>();
    factory_ = std::make_unique<gp::DynamicMessageFactory>(pool_.get());
}

void PbPool::Load(std::string_view descriptorSet) {
    gp::FileDescriptorSet set;
    if (!set.ParseFromArray(descriptorSet.data(), static_cast<int>(descriptorSet.size())))
        throw std::runtime_error("not a descriptor set");
    // Files build in the set's order, so imports must come before their users. Files built before
    // a failure stay loaded.
    for (const auto& proto : set.file()) {
        Errors errors;
        const gp::FileDescriptor* file = pool_->BuildFileCollectingErrors(proto, &errors);
        if (!file) throw std::runtime_error("cannot load " + proto.name() + ": " + errors.text);
        // Rebuilding an identical file returns the existing descriptor, so the pointer search
        // keeps it listed once.
        if (std::find(files_.begin(), files_.end(), file) == files_.end()) files_.push_back(file);
    }
}

const gp::Descriptor* PbPool::FindMessage(std::string_view name) const {
    return pool_->FindMessageTypeByName(std::string(WithoutDot(name)));
}

const gp::EnumDescriptor* PbPool::FindEnum(std::string_view name) const {
    return pool_->FindEnumTypeByName(std::string(WithoutDot(name)));
}

const gp::Descriptor* PbPool::RequireMessage(std::string_view name) const {
    const gp::Descriptor* type = FindMessage(name);
    if (!type) throw std::runtime_error("unknown message type '" + std::string(WithoutDot(name)) + "'");
    return type;
}

std::unique_ptr<gp::Message> PbPool::NewMessage(const gp::Descriptor* type) {
    // The factory keeps the prototype; the caller owns the new message and must drop it before
    // Clear.
    return std::unique_ptr<gp::Message>(factory_->GetPrototype(type)->New());
}

} // namespace halvor::previous
