#pragma once
// fontconfig's set-up (reading its configuration files and the caches of every font) is a
// good part of a start, and the first window's first caption waits for it. Begun on a thread
// of its own before the application is made, it runs beside that; whoever asks fontconfig
// first afterwards finds it done, or waits for the rest (fontconfig lets two askers in at once
// and keeps one set-up).
#include <thread>

namespace vcl {

class FontSetUpAhead {
public:
    FontSetUpAhead();
    ~FontSetUpAhead() = default; // the thread is joined

    FontSetUpAhead(const FontSetUpAhead&) = delete;
    FontSetUpAhead& operator=(const FontSetUpAhead&) = delete;

private:
    std::jthread thread_;
};

} // namespace vcl
