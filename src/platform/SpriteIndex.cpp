/*
 * Keeps renderers in buckets by floor(x / 16) and does the work lazily. add() and moved() only
 * queue a renderer, once however often it moves; near() first settles that queue, then gathers the
 * columns in view. Each renderer stores its own column and slots, so leaving a bucket or the queue
 * needs no search through a vector.
 */
#include "platform/SpriteIndex.h"

#include <algorithm>
#include <cmath>

#include "platform/SpriteRenderer.h"

namespace leap {

namespace {
int columnOf(float x) {
    // Floor rather than truncation keeps the columns around zero equally wide: x = -0.5 gives -1,
    // x = 0.5 gives 0.
    const float c = std::floor(x / SpriteIndex::kColumnWidth);
    // Far-off or broken positions share the outermost columns rather than overflow.
    if (!(c > -1.0e6f)) return -1000000;
    if (!(c < 1.0e6f)) return 1000000;
    return static_cast<int>(c);
}
}  // namespace

void SpriteIndex::add(SpriteRenderer& r) {
    // moved() ignores a renderer without this mark, so it is set first.
    r.m_indexed = true;
    moved(r);
}

void SpriteIndex::remove(SpriteRenderer& r) {
    if (!r.m_indexed) return;
    unplace(r);
    // Nulled rather than erased, so the slots stored in the other queued renderers stay right;
    // near() skips nulls.
    if (r.m_moved) m_moved[r.m_movedSlot] = nullptr;
    r.m_indexed = false;
    r.m_moved = false;
}

void SpriteIndex::moved(SpriteRenderer& r) {
    if (!r.m_indexed || r.m_moved) return;
    r.m_moved = true;
    r.m_movedSlot = m_moved.size();
    m_moved.push_back(&r);
}

void SpriteIndex::place(SpriteRenderer& r) {
    r.m_column = columnOf(r.gameObject().position().x);
    auto& column = m_columns[r.m_column];
    r.m_columnSlot = column.size();
    column.push_back(&r);
    r.m_placed = true;
}

void SpriteIndex::unplace(SpriteRenderer& r) {
    if (!r.m_placed) return;
    r.m_placed = false;
    auto it = m_columns.find(r.m_column);
    if (it == m_columns.end()) return;
    auto& column = it->second;
    // The last one takes the leaver's place.
    SpriteRenderer* last = column.back();
    // When r is itself the last one, these two writes change nothing and the pop removes it.
    column[r.m_columnSlot] = last;
    last->m_columnSlot = r.m_columnSlot;
    column.pop_back();
    if (column.empty()) m_columns.erase(it);
}

void SpriteIndex::near(float minX, float maxX, std::vector<SpriteRenderer*>& out) {
    for (SpriteRenderer* r : m_moved) {
        if (!r) continue;
        r->m_moved = false;
        if (r->m_placed && columnOf(r->gameObject().position().x) == r->m_column) continue;
        unplace(*r);
        place(*r);
    }
    m_moved.clear();
    // One column more on each side: a sprite may reach into the next column.
    const int first = columnOf(minX) - 1;
    // With minX = 0 and maxX = 40 the view covers columns 0 to 2, so -1 to 3 are taken.
    const int last = columnOf(maxX) + 1;
    for (auto it = m_columns.lower_bound(first); it != m_columns.end() && it->first <= last; ++it)
        out.insert(out.end(), it->second.begin(), it->second.end());
}

}  // namespace leap
