#pragma once
// Gives a global of the program a value for the life of a scope and puts the one before back
// when the scope ends, also when the test fails half-way or throws, and in the reverse order
// when guards nest:
//     testing_support::ScopedGlobal anken(SelectAnken, &anken_);
//     testing_support::ScopedGlobal rate(RateInf);   // the test may change it; it comes back
// The counterpart of ScopedSeam for globals that are plain variables.
#include <utility>

namespace testing_support {

template <typename T>
class ScopedGlobal {
public:
    explicit ScopedGlobal(T& global) : global_(global), previous_(global) {}
    ScopedGlobal(T& global, T value) : global_(global), previous_(std::exchange(global, std::move(value))) {}
    ~ScopedGlobal() { global_ = std::move(previous_); }
    ScopedGlobal(const ScopedGlobal&) = delete;
    ScopedGlobal& operator=(const ScopedGlobal&) = delete;

private:
    T& global_;
    T previous_;
};

} // namespace testing_support
