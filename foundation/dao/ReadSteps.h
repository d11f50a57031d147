#pragma once
// A long read that the person can watch and stop. While a ScopedReadSteps lives, every read of
// ReadCellRows on its thread calls the step after each `rows` rows it hands over, between two
// rows of the engine, when the connection is free for another statement of the same thread; a
// false answer stops the read, which then fails as a read broken halfway does. Steps nest: the
// innermost counts. A read begun inside a step runs unpaced.
#include <cstddef>
#include <functional>

namespace Tavrel {

class ScopedReadSteps {
public:
    // step(rowsRead) gets the rows read so far by every read in the scope.
    ScopedReadSteps(std::size_t rows, std::function<bool(std::size_t rowsRead)> step);
    ~ScopedReadSteps();
    ScopedReadSteps(const ScopedReadSteps&) = delete;
    ScopedReadSteps& operator=(const ScopedReadSteps&) = delete;

    // The steps of this thread's reads; null when none.
    static ScopedReadSteps* Current();
    // Counts a row read; false once the read is to stop.
    [[nodiscard]] bool RowRead();
    // Whether a step answered stop.
    bool Stopped() const { return stopped_; }

private:
    std::size_t rows_;
    std::function<bool(std::size_t)> step_;
    std::size_t read_ = 0;
    bool stopped_ = false;
    ScopedReadSteps* previous_;
};

} // namespace Tavrel
