#pragma once
// Replaces one seam of the program for the life of a scope and puts the previous one back
// when the scope ends, also when the test fails half-way or throws:
//     testing_support::ScopedSeam starter(shell::SetProgramStarter, [&](const auto& r) { ... });
// Works with every setter that takes the new seam and hands back the one in place before.
#include <type_traits>
#include <utility>

namespace testing_support {

template <typename Seam>
class ScopedSeam {
public:
    using Setter = Seam (*)(Seam);

    ScopedSeam(Setter set, std::type_identity_t<Seam> replacement)
        : set_(set), previous_(set(std::move(replacement)))
    {
    }
    ~ScopedSeam() { set_(std::move(previous_)); }
    ScopedSeam(const ScopedSeam&) = delete;
    ScopedSeam& operator=(const ScopedSeam&) = delete;

private:
    Setter set_;
    Seam previous_;
};

template <typename Seam>
ScopedSeam(Seam (*)(Seam), std::type_identity_t<Seam>) -> ScopedSeam<Seam>;

} // namespace testing_support
