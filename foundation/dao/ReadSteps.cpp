#include "foundation/dao/ReadSteps.h"

#include <QScopeGuard>

#include <algorithm>
#include <utility>

namespace Tavrel {

namespace {
thread_local ScopedReadSteps* current = nullptr;
} // namespace

ScopedReadSteps::ScopedReadSteps(std::size_t rows, std::function<bool(std::size_t)> step)
    : rows_(std::max<std::size_t>(rows, 1)), step_(std::move(step)), previous_(current)
{
    current = this;
}

ScopedReadSteps::~ScopedReadSteps() { current = previous_; }

ScopedReadSteps* ScopedReadSteps::Current() { return current; }

bool ScopedReadSteps::RowRead()
{
    if (!stopped_ && ++read_ % rows_ == 0) {
        // A read begun during the step (a timer's, while the windows paint) is none of these:
        // it runs whole, unpaced and never stopped by this one's cancel.
        ScopedReadSteps* const was = current;
        current = nullptr;
        const auto back = qScopeGuard([was] { current = was; });
        stopped_ = !step_(read_);
    }
    return !stopped_;
}

} // namespace Tavrel
