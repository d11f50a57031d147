#pragma once
// How the process's heap gives memory back to the system.

namespace Tavrel {

// Keeps a megabyte of freed memory at the top of the heap for the next use instead of
// handing it back to the system at once. Every string table takes and gives back some
// 200 KB of work memory (its paged store, its cell blocks, its file buffer); handed back
// each time, the next table faults the same pages in again, about 2 ms a table on a
// virtual machine, which a command reading forty tables pays forty times. Called once at
// start by the program and by every benchmark that times its roads.
void KeepHeapTop();

} // namespace Tavrel
