#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace leap {

class SpriteRenderer;

// Sprite renderers by the column of the world they stand in, so drawing looks only at the
// columns the view covers however long the level is. A renderer whose object moves goes back
// to its column when the next look comes.
class SpriteIndex {
public:
    static constexpr float kColumnWidth = 16.0f;

    void add(SpriteRenderer& r);
    void remove(SpriteRenderer& r);
    void moved(SpriteRenderer& r);
    // The renderers whose objects stand between the two x positions (and some either side),
    // in no particular order.
    void near(float minX, float maxX, std::vector<SpriteRenderer*>& out);

private:
    void place(SpriteRenderer& r);
    void unplace(SpriteRenderer& r);

    std::map<int, std::vector<SpriteRenderer*>> m_columns;
    std::vector<SpriteRenderer*> m_moved;
};

}  // namespace leap
