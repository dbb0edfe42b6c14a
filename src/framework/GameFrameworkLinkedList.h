// A doubly linked list that recycles its nodes: a removed node has its value cleared and waits in a
// first-in-first-out cache, and the next insertion reuses it, so steady churn never allocates.
// Nodes move between the two std::lists by splicing, which keeps iterators to them valid.
#pragma once
#include <iterator>
#include <list>

namespace halvor::OrinFramework {

template <class T> class GameFrameworkLinkedList {
public:
    using iterator = typename std::list<T>::iterator;
    using const_iterator = typename std::list<T>::const_iterator;

    int Count() const { return static_cast<int>(m_LinkedList.size()); }
    int CachedNodeCount() const { return static_cast<int>(m_CachedNodes.size()); }
    bool empty() const { return m_LinkedList.empty(); }

    iterator begin() { return m_LinkedList.begin(); }
    iterator end() { return m_LinkedList.end(); }
    const_iterator begin() const { return m_LinkedList.begin(); }
    const_iterator end() const { return m_LinkedList.end(); }

    iterator AddBefore(iterator position, const T& value) {
        if (m_CachedNodes.empty()) return m_LinkedList.insert(position, value);
        iterator node = m_CachedNodes.begin();
        *node = value;
        m_LinkedList.splice(position, m_CachedNodes, node);
        return node;
    }
    iterator AddAfter(iterator position, const T& value) { return AddBefore(std::next(position), value); }
    iterator AddFirst(const T& value) { return AddBefore(m_LinkedList.begin(), value); }
    iterator AddLast(const T& value) { return AddBefore(m_LinkedList.end(), value); }

    void Remove(iterator node) {
        *node = T{};
        m_CachedNodes.splice(m_CachedNodes.end(), m_LinkedList, node);
    }

    void Clear() {
        for (T& value : m_LinkedList) value = T{};
        m_CachedNodes.splice(m_CachedNodes.end(), m_LinkedList);
    }

    void ClearCachedNodes() { m_CachedNodes.clear(); }

private:
    std::list<T> m_LinkedList;
    std::list<T> m_CachedNodes;
};

} // namespace halvor::OrinFramework
