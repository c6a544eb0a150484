/*
 * Solves a sliding puzzle by table lookup. The live board is packed into one 64-bit number, and a
 * breadth-first search outward from the finished picture gives each reachable board its distance
 * in moves. The solver reads the tiles' positions, finds that board's distance, and names the tile
 * whose slide into the hole lowers it by one. No plan is kept between calls: each call reads the
 * board afresh, so a changed board just gives a new answer.
 */
#include "hosts/headless/explorer_solver.h"

#include <array>
#include <deque>
#include <unordered_map>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/lookup.h"
#include "puzzle/puzzle_display.h"
#include "puzzle/puzzle_tile.h"

namespace zt {
namespace {

// A board of w x h cells as 4-bit entries: entry c holds the home cell of the tile standing in
// cell c (cell = column * h + row); the hole's home cell marks the hole.
using Board = uint64_t;

int at(Board b, int c) { return static_cast<int>((b >> (4 * c)) & 0xf); }
Board put(Board b, int c, int v) {
    return (b & ~(Board{0xf} << (4 * c))) | (Board{static_cast<unsigned>(v)} << (4 * c));
}

struct Table {
    int w = 0, h = 0, hole = 0;
    std::unordered_map<Board, int> distance;  // moves to the whole picture
};

// Every board reachable from the whole picture, with its distance to it (breadth first).
const Table& tableFor(int w, int h, int hole) {
    // One table is kept between calls; a different size or hole replaces it, which also changes
    // what an earlier returned reference sees.
    static Table t;
    if (t.w == w && t.h == h && t.hole == hole && !t.distance.empty()) return t;
    t = Table{w, h, hole, {}};
    Board home = 0;
    // For 2 x 2 this gives 0x3210, every cell holding its own number.
    for (int c = 0; c < w * h; ++c) home = put(home, c, c);
    std::deque<Board> queue{home};
    t.distance[home] = 0;
    while (!queue.empty()) {
        Board b = queue.front();
        queue.pop_front();
        int d = t.distance[b];
        int hc = 0;
        while (at(b, hc) != hole) ++hc;
        int col = hc / h, row = hc % h;
        const int next[4][2] = {{col - 1, row}, {col + 1, row}, {col, row - 1}, {col, row + 1}};
        for (auto& n : next) {
            if (n[0] < 0 || n[0] >= w || n[1] < 0 || n[1] >= h) continue;
            int nc = n[0] * h + n[1];
            // The neighbour's tile enters the hole's cell and the hole takes its place: with hole
            // 3, sliding from cell 1 turns 0x3210 into 0x1230.
            Board m = put(put(b, hc, at(b, nc)), nc, hole);
            // Breadth first, the first distance stored is the shortest, so a board met again is
            // not queued.
            if (t.distance.emplace(m, d + 1).second) queue.push_back(m);
        }
    }
    return t;
}

}  // namespace

std::optional<std::string> slidingPuzzleMove(Engine& e) {
    auto* board = e.findFirst<ST_PuzzleDisplay>();
    if (!board || board->Complete || !board->passButton || !board->passButton->activeInHierarchy()) return {};
    int w = board->Width, h = board->Height;
    if (w * h < 2 || w * h > 9) return {};  // larger boards are left to luck
    Board now = 0;
    int hole = -1, holeCell = -1;
    std::vector<ST_PuzzleTile*> byCell(static_cast<size_t>(w * h), nullptr);
    for (int col = 0; col < w; ++col)
        for (int row = 0; row < h; ++row) {
            ST_PuzzleTile* t = board->tileBuiltFor(col, row);
            if (!t) return {};
            int c = static_cast<int>(t->GridLocation.x) * h + static_cast<int>(t->GridLocation.y);
            // A cell outside the board or claimed twice gives no arrangement to look up.
            if (c < 0 || c >= w * h || byCell[static_cast<size_t>(c)]) return {};
            byCell[static_cast<size_t>(c)] = t;
            now = put(now, c, col * h + row);
            if (!t->Active) hole = col * h + row, holeCell = c;
        }
    if (hole < 0) return {};
    const Table& table = tableFor(w, h, hole);
    auto d = table.distance.find(now);
    // Slides reach only half of all arrangements on a 3 x 3 board; the others have no entry.
    if (d == table.distance.end()) return {};
    if (d->second == 0) return std::string();
    int col = holeCell / h, row = holeCell % h;
    const int next[4][2] = {{col - 1, row}, {col + 1, row}, {col, row - 1}, {col, row + 1}};
    for (auto& n : next) {
        if (n[0] < 0 || n[0] >= w || n[1] < 0 || n[1] >= h) continue;
        int nc = n[0] * h + n[1];
        Board m = put(put(now, holeCell, at(now, nc)), nc, hole);
        auto dm = table.distance.find(m);
        // Slides can be undone, so any unfinished board in the table has a neighbour exactly one
        // move nearer.
        if (dm == table.distance.end() || dm->second != d->second - 1) continue;
        SceneObject& o = byCell[static_cast<size_t>(nc)]->object();
        std::string name = o.path();
        if (lookup::object(e, name).valueOr(nullptr) != &o) return {};
        return name;
    }
    return {};
}

}  // namespace zt
