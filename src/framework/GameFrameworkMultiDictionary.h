// A map from a key to an ordered run of values, all runs kept in one recycling linked list. Each key's
// run is followed by an empty sentinel node; the dictionary holds the run's first node and its sentinel.
#pragma once
#include <unordered_map>

#include "framework/GameFrameworkLinkedList.h"

namespace halvor::OrinFramework {

template <class TKey, class TValue> class GameFrameworkMultiDictionary {
public:
    using Node = typename GameFrameworkLinkedList<TValue>::iterator;

    // A key's values: from First up to (not including) Terminal.
    struct Range {
        Node First;
        Node Terminal;
    };

    int Count() const { return static_cast<int>(m_Dictionary.size()); }
    bool Contains(const TKey& key) const { return m_Dictionary.count(key) != 0; }
    bool Contains(const TKey& key, const TValue& value) const {
        auto* self = const_cast<GameFrameworkMultiDictionary*>(this); // Find only reads
        return self->Find(key, value) != self->m_LinkedList.end();
    }

    // The key's run, or nullptr when the key has no values.
    const Range* TryGetValue(const TKey& key) const {
        auto it = m_Dictionary.find(key);
        return it == m_Dictionary.end() ? nullptr : &it->second;
    }

    // The first node of the key's run that holds an equal value, or end().
    Node Find(const TKey& key, const TValue& value) {
        auto it = m_Dictionary.find(key);
        if (it == m_Dictionary.end()) return m_LinkedList.end();
        for (Node node = it->second.First; node != it->second.Terminal; ++node)
            if (*node == value) return node;
        return m_LinkedList.end();
    }

    Node end() { return m_LinkedList.end(); }

    // Appends the value to the key's run; a new key's run and sentinel go to the end of the list.
    void Add(const TKey& key, const TValue& value) {
        auto it = m_Dictionary.find(key);
        if (it != m_Dictionary.end()) {
            m_LinkedList.AddBefore(it->second.Terminal, value);
            return;
        }
        Node first = m_LinkedList.AddLast(value);
        Node terminal = m_LinkedList.AddLast(TValue{});
        m_Dictionary.emplace(key, Range{first, terminal});
    }

    // Removes the first equal value of the key's run; the key goes with its last value.
    bool Remove(const TKey& key, const TValue& value) {
        auto it = m_Dictionary.find(key);
        if (it == m_Dictionary.end()) return false;
        Range& range = it->second;
        for (Node node = range.First; node != range.Terminal; ++node) {
            if (!(*node == value)) continue;
            if (node == range.First) {
                Node next = std::next(node);
                if (next == range.Terminal) {
                    m_LinkedList.Remove(next);
                    m_Dictionary.erase(it);
                } else {
                    range.First = next;
                }
            }
            m_LinkedList.Remove(node);
            return true;
        }
        return false;
    }

    void Clear() {
        m_Dictionary.clear();
        m_LinkedList.Clear();
    }

private:
    GameFrameworkLinkedList<TValue> m_LinkedList;
    std::unordered_map<TKey, Range> m_Dictionary;
};

} // namespace halvor::OrinFramework
