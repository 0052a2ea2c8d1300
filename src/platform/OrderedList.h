#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace leap {

// The members of one per-frame pass (behaviours to update, animators to advance), kept in
// their creation order. Only what may take part is listed, so a pass costs what is live, not
// what the scene holds. Items join at any time, also ahead of a running pass; they leave when
// a pass finds them out (compact) or when they are freed (forget), never during a visit.
template <class T>
class OrderedList {
public:
    static constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();

    // `listed` is the item's own flag: set while the item is in the list.
    void add(T* item, std::uint64_t order, bool& listed) {
        if (listed) return;
        listed = true;
        const Entry entry{order, item};
        if (m_items.empty() || m_items.back().order < order) {
            m_items.push_back(entry);
        } else {
            m_items.insert(std::lower_bound(m_items.begin(), m_items.end(), order, before), entry);
        }
        ++m_generation;
    }

    // Visits the items in order, those that join ahead of the visit included; items of `limit`
    // or later wait for the next pass.
    template <class F>
    void visit(std::uint64_t limit, F&& f) {
        std::uint64_t generation = m_generation;
        std::size_t i = 0;
        while (i < m_items.size()) {
            const Entry entry = m_items[i];
            if (entry.order >= limit) break;
            if (entry.item) f(*entry.item);
            if (generation == m_generation) {
                ++i;
                continue;
            }
            generation = m_generation;
            i = static_cast<std::size_t>(
                std::upper_bound(m_items.begin(), m_items.end(), entry.order, after) - m_items.begin());
        }
    }

    // Drops the items that keep() turns down, clearing their flags.
    template <class Keep>
    void compact(Keep&& keep, bool T::*listed) {
        std::erase_if(m_items, [&](const Entry& e) {
            if (!e.item) return true;
            if (keep(*e.item)) return false;
            e.item->*listed = false;
            return true;
        });
        ++m_generation;
    }

    // The item is about to be freed: its entry stays empty until the next compact.
    void forget(const T* item, std::uint64_t order) {
        auto it = std::lower_bound(m_items.begin(), m_items.end(), order, before);
        for (; it != m_items.end() && it->order == order; ++it)
            if (it->item == item) it->item = nullptr;
    }

    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }

private:
    struct Entry {
        std::uint64_t order;
        T* item;
    };
    static bool before(const Entry& e, std::uint64_t order) { return e.order < order; }
    static bool after(std::uint64_t order, const Entry& e) { return order < e.order; }

    std::vector<Entry> m_items;
    std::uint64_t m_generation = 0;
};

}  // namespace leap
