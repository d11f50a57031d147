#pragma once
// Qt installs the user's locale for the C library; numbers in files, SQL and cells must
// not follow it. While a ScopedCLocale lives, this thread's C library uses the "C" locale.
#include <locale.h>

namespace vcl {

locale_t CLocale();

class ScopedCLocale {
public:
    ScopedCLocale() : previous_(uselocale(CLocale())) {}
    ~ScopedCLocale() { uselocale(previous_); }
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

private:
    locale_t previous_;
};

} // namespace vcl
