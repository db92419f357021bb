/*
 * Widens the seed to a border-free run, paints it and queues a scan in each vertical direction.
 * Each scan, taken first in first out, examines the next row, paints whole runs overlapping its
 * span and queues more scans onward or back. Queue order therefore decides longestQueue and
 * changedScans.
 */
#include "support/reference_fill.h"

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

namespace tarnwick::testing {

ReferenceResult referenceFill(Page page, int x, int y, uint8_t fillAttribute, uint8_t borderAttribute) {
    ReferenceResult result;
    auto isBorder = [&](int px, int py) { return page[pixelIndex(px, py)] == borderAttribute; };
    using Scan = ReferenceScan;
    std::deque<Scan> queue;
    if (onPage(x, y) && !isBorder(x, y)) {
        int left = x, right = x;
        while (left > 0 && !isBorder(left - 1, y)) --left;
        while (right < pageWidth - 1 && !isBorder(right + 1, y)) ++right;
        for (int i = left; i <= right; ++i) page[pixelIndex(i, y)] = fillAttribute;
        queue.push_back({y, left, right, -1});
        queue.push_back({y, left, right, 1});
    }
    while (!queue.empty()) {
        result.longestQueue = std::max(result.longestQueue, queue.size());
        // Copied, because pop_front destroys the element.
        const Scan r = queue.front();
        queue.pop_front();
        const int row = r.y + r.direction;
        if (row < 0 || row >= pageHeight) continue;
        std::vector<std::pair<int, int>> runs;
        for (int i = 0; i < pageWidth;) {
            if (isBorder(i, row)) {
                ++i;
                continue;
            }
            const int a = i;
            while (i < pageWidth && !isBorder(i, row)) ++i;
            // One shared column is enough, a diagonal touch is not: for a span of 10 to 20, run 5
            // to 10 counts, 5 to 9 does not.
            if (i - 1 >= r.left && a <= r.right) runs.emplace_back(a, i - 1);
        }
        for (size_t n = 0; n < runs.size(); ++n) {
            const auto [a, b] = runs[n];
            bool changed = false, leftChanged = false;
            for (int i = a; i <= b; ++i) {
                uint8_t& pixel = page[pixelIndex(i, row)];
                if (pixel != fillAttribute) {
                    changed = true;
                    if (i < r.left) leftChanged = true;
                }
                pixel = fillAttribute;
            }
            if (changed) {
                queue.push_back({row, a, b, r.direction});
                result.changedScans.push_back(queue.back());
            }
            // Runs go left to right, so only the first can overhang here. With r.left 10, a = 8
            // sends back 8 to 9; a = 9 sends nothing.
            if (n == 0 && r.left - a > 1 && leftChanged) {
                queue.push_back({row, a, r.left - 1, -r.direction});
                result.changedScans.push_back(queue.back());
            }
            // Queued even when no pixel changed, unlike the left overhang, and not recorded in
            // changedScans.
            if (n + 1 == runs.size() && b - r.right > 1) queue.push_back({row, r.right + 1, b, -r.direction});
        }
    }
    result.page = page;
    return result;
}

}  // namespace tarnwick::testing
