#pragma once

#include <array>
#include <atomic>

// Hands values of T from one producer thread to one consumer thread without
// a lock and without allocating: three slots made up front, one the producer
// writes, one the consumer reads, and one in between that the two swap
// theirs with. The consumer always gets the newest value published; values
// it was too slow to take are skipped.
template <typename T>
class TripleBuffer
{
public:
    explicit TripleBuffer (const T& initial) : slots { initial, initial, initial } {}

    // producer: the slot to fill, then publish() it.
    T& writeSlot() noexcept { return slots[(size_t) back]; }

    void publish() noexcept
    {
        back = middle.exchange (back | freshBit, std::memory_order_acq_rel) & indexMask;
    }

    // consumer: takes the newest published slot, if one came since the last
    // call; readSlot() is then that slot until the next take.
    bool takeLatest() noexcept
    {
        if ((middle.load (std::memory_order_relaxed) & freshBit) == 0)
            return false;

        front = middle.exchange (front, std::memory_order_acq_rel) & indexMask;
        return true;
    }

    const T& readSlot() const noexcept { return slots[(size_t) front]; }

private:
    static constexpr int indexMask = 3;
    static constexpr int freshBit = 4;

    std::array<T, 3> slots;
    int back = 0;                  // producer's
    std::atomic<int> middle { 1 }; // shared: slot index, with freshBit once published
    int front = 2;                 // consumer's
};
