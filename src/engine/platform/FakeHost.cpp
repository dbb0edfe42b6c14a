/*
 * Scripts a host for tests: calls on classes and objects funnel through Respond, which logs them
 * and then consults the table that Answer and Fail fill. Work bound to a frame waits in two lists
 * until OnFrame takes out what is due. One mutex guards all the members, so scripting and calling
 * may happen on different threads. It is not recursive, so a method must not hold it while calling
 * another that locks.
 */
#include "engine/platform/FakeHost.h"

#include <algorithm>

namespace engine {

void FakeHost::AddClass(std::string className) {
    std::lock_guard lock(mutex_);
    classes_.insert(std::move(className));
}

void FakeHost::Answer(const std::string& className, const std::string& method, HostValue value) {
    std::lock_guard lock(mutex_);
    // Replaces the whole outcome for this pair, so a later Answer also cancels an earlier Fail,
    // and the reverse.
    answers_[{className, method}] = Outcome{std::move(value), {}};
}

void FakeHost::Fail(const std::string& className, const std::string& method, std::string error) {
    std::lock_guard lock(mutex_);
    // The text must not be empty, since Respond recognises a failure by its non-empty error.
    answers_[{className, method}] = Outcome{{}, std::move(error)};
}

void FakeHost::SendOnFrame(std::int64_t frame, std::string objectName, std::string method, std::string message) {
    std::lock_guard lock(mutex_);
    messages_.push_back({frame, std::move(objectName), std::move(method), std::move(message)});
}

std::vector<FakeHost::RecordedCall> FakeHost::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<FakeHost::RecordedCall> FakeHost::CallsTo(const std::string& method) const {
    std::lock_guard lock(mutex_);
    std::vector<RecordedCall> matching;
    for (const auto& call : calls_)
        if (call.method == method) matching.push_back(call);
    return matching;
}

void FakeHost::ClearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

bool FakeHost::HasClass(const std::string& className) {
    std::lock_guard lock(mutex_);
    return classes_.count(className) > 0;
}

HostValue FakeHost::Respond(const std::string& className, const std::string& method, const std::vector<HostValue>& args,
                            bool isStatic) {
    std::lock_guard lock(mutex_);
    // Logged before the lookup, so calls that fail or have no answer appear in Calls() too.
    calls_.push_back({className, method, args, isStatic});
    auto it = answers_.find({className, method});
    // The empty value is std::monostate: HostValueAs turns it into "" for a string and throws for
    // other types.
    if (it == answers_.end()) return {};
    if (!it->second.error.empty()) throw HostError(it->second.error);
    return it->second.value;
}

HostValue FakeHost::CallStatic(const std::string& className, const std::string& method,
                               const std::vector<HostValue>& args) {
    return Respond(className, method, args, true);
}

HostValue FakeHost::GetStatic(const std::string& className, const std::string& field) {
    // Fields share the table and the log with methods, so a field and a method of the same name in
    // one class get the same answer.
    return Respond(className, field, {}, true);
}

HostValue FakeHost::Call(const HostObjectRef& object, const std::string& method, const std::vector<HostValue>& args) {
    return Respond(object.className, method, args, false);
}

HostObjectRef FakeHost::NewObject(const std::string& className, const std::vector<HostValue>& args) {
    // HasClass and Respond each take the lock themselves, so it is taken here only afterwards, for
    // the id.
    if (!HasClass(className)) throw HostError("java.lang.ClassNotFoundException: " + className);
    // Makes a constructor scriptable: Fail(className, "<init>", text) throws here, while a value
    // set by Answer is ignored.
    Respond(className, "<init>", args, false);
    std::lock_guard lock(mutex_);
    return HostObjectRef{className, nextObjectId_++};
}

void FakeHost::ReachOnFrame(std::int64_t frame, NetworkReachability reachability) {
    std::lock_guard lock(mutex_);
    reachability_.emplace_back(frame, reachability);
}

void FakeHost::OnFrame(std::int64_t frame) {
    std::vector<Message> due;
    {
        std::lock_guard lock(mutex_);
        // Moves what is still to come to the front and what is due to the back, each in the order
        // given. For frame 5, entries for 7, 3, 5 become 7 | 3, 5; the 3 is late but still
        // applied, and the last due entry decides the final state.
        auto reached = std::stable_partition(reachability_.begin(), reachability_.end(),
                                             [frame](const auto& r) { return r.first > frame; });
        for (auto it = reached; it != reachability_.end(); ++it) Application::SetInternetReachability(it->second);
        reachability_.erase(reached, reachability_.end());
        auto split = std::stable_partition(messages_.begin(), messages_.end(),
                                           [frame](const Message& m) { return m.frame > frame; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(messages_.end()));
        messages_.erase(split, messages_.end());
    }
    // Posted after the block has released the lock, so mutex_ is not held while the bridge runs.
    for (auto& m : due) HostBridge::PostMessage(std::move(m.objectName), std::move(m.method), std::move(m.text));
}

} // namespace engine
