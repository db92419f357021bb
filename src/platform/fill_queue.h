#pragma once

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
// once when the display is made.
class FillQueue {
public:
    // Capacity set by the fill's worst case (see fill.cpp).
    static constexpr int capacity = 64000;

    FillQueue() : scans_(std::make_unique<FillScan[]>(capacity)) {}

    void clear() { head_ = tail_ = size_ = 0; }
    bool empty() const { return size_ == 0; }
    int size() const { return size_; }
    int highWater() const { return highWater_; }
    void push(FillScan scan);
    FillScan pop();

private:
    std::unique_ptr<FillScan[]> scans_;
    int head_ = 0;
    int tail_ = 0;
    int size_ = 0;
    int highWater_ = 0;
};

}  // namespace tarnwick
