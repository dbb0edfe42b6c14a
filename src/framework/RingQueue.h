// A first-in-first-out queue on one growing ring buffer: once it has grown to its working size,
// pushing and popping never touch the heap (std::deque allocates and frees blocks as it moves).
// The capacity is a power of two, so wrapping is a mask.
#pragma once
#include <cstddef>
#include <utility>
#include <vector>

namespace halvor::OrinFramework {

template <class T> class RingQueue {
public:
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }

    void push(T value) {
        if (size_ == slots_.size()) Grow();
        slots_[(head_ + size_) & (slots_.size() - 1)] = std::move(value);
        ++size_;
    }

    // The oldest element; the queue must not be empty.
    T pop() {
        T value = std::move(slots_[head_]);
        slots_[head_] = T{};
        head_ = (head_ + 1) & (slots_.size() - 1);
        --size_;
        return value;
    }

    void clear() {
        for (std::size_t i = 0; i < size_; ++i) slots_[(head_ + i) & (slots_.size() - 1)] = T{};
        head_ = 0;
        size_ = 0;
    }

private:
    [[gnu::noinline]] void Grow() { // out of line: rare, and keeps push small enough to inline
        std::vector<T> bigger(slots_.empty() ? 8 : slots_.size() * 2);
        for (std::size_t i = 0; i < size_; ++i) bigger[i] = std::move(slots_[(head_ + i) & (slots_.size() - 1)]);
        slots_ = std::move(bigger);
        head_ = 0;
    }

    std::vector<T> slots_;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
};

} // namespace halvor::OrinFramework
