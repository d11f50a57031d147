#include "model/ColumnOrder.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <set>

namespace Tavrel {

std::vector<int> ColumnsInRankOrder(const std::vector<int>& ranks)
{
    std::vector<int> ids(ranks.size());
    std::iota(ids.begin(), ids.end(), 0);
    std::stable_sort(ids.begin(), ids.end(), [&ranks](int a, int b) {
        return ranks[static_cast<std::size_t>(a)] < ranks[static_cast<std::size_t>(b)];
    });
    return ids;
}

namespace {

// The ids that keep their order from `from` to `to`: a longest common subsequence.
std::set<int> ColumnsThatStayed(const std::vector<int>& from, const std::vector<int>& to)
{
    const std::size_t n = from.size();
    const std::size_t m = to.size();
    // longest[i][j]: the longest common subsequence of from[i..] and to[j..].
    std::vector<std::vector<int>> longest(n + 1, std::vector<int>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            longest[i][j] = from[i] == to[j] ? longest[i + 1][j + 1] + 1 : std::max(longest[i + 1][j], longest[i][j + 1]);
    std::set<int> stayed;
    for (std::size_t i = 0, j = 0; i < n && j < m;) {
        if (from[i] == to[j]) {
            stayed.insert(from[i]);
            ++i;
            ++j;
        } else if (longest[i + 1][j] >= longest[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    return stayed;
}

} // namespace

std::vector<int> ApplyColumnMove(const std::vector<int>& from, const std::vector<int>& to, const std::vector<int>& onto)
{
    // Nobody else moved a column: the order is the one this copy shows.
    if (onto == from)
        return to;
    const std::set<int> stayed = ColumnsThatStayed(from, to);
    std::set<int> placed; // moved columns already put back
    const auto place = [](const std::vector<int>& order, int id) {
        return static_cast<std::size_t>(std::find(order.begin(), order.end(), id) - order.begin());
    };
    std::vector<int> order = onto;
    for (std::size_t k = 0; k < to.size(); ++k) {
        const int moved = to[k];
        if (stayed.count(moved))
            continue;
        if (const auto was = std::find(order.begin(), order.end(), moved); was != order.end())
            order.erase(was);
        // The columns it moved past: up past those it followed and now comes before, down past
        // those it came before and now follows.
        std::vector<int> passedUp;
        std::vector<int> passedDown;
        for (const int other : to) {
            // Only columns that stand where they will stay: a moved column not yet put back
            // still stands at its old place.
            if (other == moved || (!stayed.count(other) && !placed.count(other)))
                continue;
            const bool otherBefore = place(from, other) < place(from, moved);
            const bool otherBeforeNow = place(to, other) < place(to, moved);
            if (otherBefore && !otherBeforeNow)
                passedUp.push_back(other);
            else if (!otherBefore && otherBeforeNow)
                passedDown.push_back(other);
        }
        std::size_t at = 0;
        if (!passedUp.empty() && passedDown.empty()) {
            // Before every column it moved up past, wherever they stand now.
            at = order.size();
            for (const int other : passedUp)
                at = std::min(at, place(order, other));
        } else if (passedDown.empty() == passedUp.empty()) {
            // Moved both ways past columns that moved too: after the column it follows in `to`.
            at = k > 0 ? std::min(order.size(), place(order, to[k - 1]) + 1) : 0;
        } else {
            // After every column it moved down past.
            for (const int other : passedDown)
                at = std::max(at, std::min(order.size(), place(order, other) + 1));
        }
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), moved);
        placed.insert(moved);
    }
    return order;
}

} // namespace Tavrel
