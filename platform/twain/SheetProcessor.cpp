#include "platform/twain/SheetProcessor.h"

#include <pthread.h>
#include <unistd.h>

namespace twain {

SheetProcessor::SheetProcessor()
{
    if (pthread_getaffinity_np(pthread_self(), sizeof before_, &before_) != 0)
        return;
    const int now = sched_getcpu();
    if (now < 0 || CPU_COUNT(&before_) < 2)
        return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(now, &one);
    narrowed_ = pthread_setaffinity_np(pthread_self(), sizeof one, &one) == 0;
}

SheetProcessor::~SheetProcessor()
{
    if (narrowed_)
        // Refused, the thread stays on its one processor until it ends, with the sheet.
        static_cast<void>(pthread_setaffinity_np(pthread_self(), sizeof before_, &before_));
}

bool ProgramProcessors(cpu_set_t& processors)
{
    CPU_ZERO(&processors);
    // The process's own id names its main thread.
    return sched_getaffinity(getpid(), sizeof processors, &processors) == 0;
}

} // namespace twain
