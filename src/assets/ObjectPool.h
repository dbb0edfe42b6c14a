// A small thread-safe stack of reusable records (texture records of the asset bundle manager):
// GetObject pops one or makes a new one, Store pushes one back.
#pragma once
#include <memory>
#include <mutex>
#include <vector>

namespace halvor {

template <class T> class ObjectPool {
public:
    ObjectPool() = default;
    // Starts with n new records.
    explicit ObjectPool(int n) {
        for (int i = 0; i < n; ++i) _objStack.push_back(std::make_unique<T>());
    }

    std::unique_ptr<T> GetObject() {
        {
            std::lock_guard lock(m_Lock);
            if (!_objStack.empty()) {
                std::unique_ptr<T> obj = std::move(_objStack.back());
                _objStack.pop_back();
                return obj;
            }
        }
        return std::make_unique<T>();
    }

    void Store(std::unique_ptr<T> obj) {
        if (!obj) return;
        std::lock_guard lock(m_Lock);
        _objStack.push_back(std::move(obj));
    }

    void Clear() {
        std::lock_guard lock(m_Lock);
        _objStack.clear();
    }

    int Count() const {
        std::lock_guard lock(m_Lock);
        return static_cast<int>(_objStack.size());
    }

    // The stored records, top of the stack first; they stay owned by the pool.
    std::vector<T*> GetIter() const {
        std::lock_guard lock(m_Lock);
        std::vector<T*> records;
        records.reserve(_objStack.size());
        for (auto it = _objStack.rbegin(); it != _objStack.rend(); ++it) records.push_back(it->get());
        return records;
    }

private:
    std::vector<std::unique_ptr<T>> _objStack; // the top is the back
    mutable std::mutex m_Lock;
};

} // namespace halvor
