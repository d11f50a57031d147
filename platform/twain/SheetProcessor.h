#pragma once
// One processor for a sheet's reading. A SANE backend commonly hands the page over from a
// reader thread of its own through a pipe, some ten thousand times a page at high resolution;
// when the scheduler puts that thread and ours on two processors, every hand-over wakes the
// other processor, which on a virtual machine costs more than the copy itself.
#include <sched.h>

namespace twain {

// While it lives, the calling thread runs on the processor it is on now, and so does every
// thread it starts meanwhile (the backend's reader, started by sane_start); the calling thread
// gets its processors back at the end. Nothing changes where the system refuses.
class SheetProcessor {
public:
    SheetProcessor();
    ~SheetProcessor();
    SheetProcessor(const SheetProcessor&) = delete;
    SheetProcessor& operator=(const SheetProcessor&) = delete;

private:
    cpu_set_t before_{};
    bool narrowed_ = false;
};

// The processors the program may use: those of its main thread, whatever one thread was
// narrowed to. False when the system does not say.
bool ProgramProcessors(cpu_set_t& processors);

} // namespace twain
