#pragma once
// fontconfig's set-up (reading its configuration files and the caches of every font) is a
// good part of a start, and the first window's first caption waits for it. Begun on a thread
// of its own before the application is made, it runs beside that. fontconfig does not make a
// second asker wait: it lets both make a set-up and keeps one, so whoever comes to measure a
// text before the set-up has ended calls Wait() first.
#include <thread>

namespace vcl {

class FontSetUpAhead {
public:
    FontSetUpAhead();
    ~FontSetUpAhead() = default; // the thread is joined

    // Waits for the set-up to end.
    void Wait();

    FontSetUpAhead(const FontSetUpAhead&) = delete;
    FontSetUpAhead& operator=(const FontSetUpAhead&) = delete;

private:
    std::jthread thread_;
};

} // namespace vcl
