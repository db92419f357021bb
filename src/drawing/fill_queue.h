#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

namespace tarnwick {

// One pending scan of the flood fill: a run of row y from left to right,
// to be scanned in direction -1 (up) or +1 (down).
struct FillScan {
    int16_t y;
    int16_t left;
    int16_t right;
    int16_t direction;
};

// First-in, first-out ring of pending scans with a fixed capacity, allocated
// once, when whoever runs the fills makes it.
class FillQueue {
public:
    // The most scans a fill of a 320x200 page can have pending at once, for
    // any page content and any seed.
    //
    // Each popped scan queues at most one right overhang, so give every
    // queued scan a token: the two seed scans and every scan queued for the
    // run itself or for its left overhang bring a new one, while a right
    // overhang takes over the token of the scan that queued it, whose token
    // is free once it has been taken off the queue. Pending scans hold
    // distinct tokens, so they never outnumber the tokens ever brought.
    // Both of the token-bringing cases need a pixel of the run to change to
    // the fill attribute. After that the whole run holds it (or, when fill
    // and border are the same, is border and is never found again), so a
    // run brings at most one token for itself and one for its left overhang,
    // which needs a run of three pixels or more. A run of length n so brings
    // at most (n + 1) / 2 tokens; the runs of a row are parted by border
    // pixels, so their lengths plus their count come to at most 321 and a row
    // brings at most 160. The seed run brings its two tokens in place of its
    // share, one more at most: 200 rows of 160, plus one.
    static constexpr int capacity = 200 * ((320 + 1) / 2) + 1;  // 32001

    FillQueue();

    // Empties the queue and starts a new high-water mark.
    void clear() { head_ = tail_ = highWater_ = 0; }
    bool empty() const { return head_ == tail_; }
    int size() const { return static_cast<int>(tail_ - head_); }
    // The longest the queue has been since the last clear.
    int highWater() const { return static_cast<int>(highWater_); }
    // Throws std::length_error when full: the bound above says it never is,
    // and a fault must stop the program rather than overwrite a scan.
    // Head and tail only count up; the ring has a power of two of slots, so
    // a slot is the count's low bits and no push or pop tests for the wrap.
    void push(FillScan scan) {
        const uint32_t size = tail_ - head_;
        if (size == capacity) overflow();
        slots_[tail_ & slotMask] = scan;
        ++tail_;
        highWater_ = std::max(highWater_, size + 1);
    }
    FillScan pop() { return slots_[head_++ & slotMask]; }

private:
    static constexpr uint32_t slotCount = 32768;
    static constexpr uint32_t slotMask = slotCount - 1;
    static_assert(slotCount >= capacity && (slotCount & slotMask) == 0);

    [[noreturn]] static void overflow();

    std::unique_ptr<FillScan[]> slots_;
    uint32_t head_ = 0;
    uint32_t tail_ = 0;
    uint32_t highWater_ = 0;
};

}  // namespace tarnwick
