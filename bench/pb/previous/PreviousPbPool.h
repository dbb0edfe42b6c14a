// The message and enum types loaded by one Lua state: descriptor sets built into a pool, with the
// factory that makes dynamic messages of them.
#pragma once
#include <google/protobuf/descriptor.h>
#include <google/protobuf/dynamic_message.h>
#include <memory>
#include <string_view>
#include <vector>

namespace halvor::previous {

class PbPool {
public:
    PbPool();

    // Adds every file of a serialized FileDescriptorSet; a file already loaded with the same contents
    // is kept. Throws std::runtime_error on malformed sets and on files that do not build.
    void Load(std::string_view descriptorSet);
    void Clear();

    // Full names, with or without the leading ".".
    const google::protobuf::Descriptor* FindMessage(std::string_view name) const;
    const google::protobuf::EnumDescriptor* FindEnum(std::string_view name) const;
    // Throws "unknown message type 'name'".
    const google::protobuf::Descriptor* RequireMessage(std::string_view name) const;

    std::unique_ptr<google::protobuf::Message> NewMessage(const google::protobuf::Descriptor* type);

    const std::vector<const google::protobuf::FileDescriptor*>& Files() const { return files_; }

private:
    std::unique_ptr<google::protobuf::DescriptorPool> pool_;
    std::unique_ptr<google::protobuf::DynamicMessageFactory> factory_; // after pool_: destroyed first
    std::vector<const google::protobuf::FileDescriptor*> files_;
};

} // namespace halvor::previous
