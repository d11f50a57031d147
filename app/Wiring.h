#pragma once
// The links between the folders. A folder that must call a folder above it declares a small
// links struct with a setter; this is the one place that knows both ends and sets them all.

namespace Tavrel {

// Sets every link; called once at start, before the first form is made.
void WireLinks();
// Sets the links that name forms; called after each form is made (and after they go).
void WireFormLinks();

} // namespace Tavrel
