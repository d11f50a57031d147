#pragma once
// How the process's heap gives memory back to the system.

namespace Tavrel {

// Keeps a megabyte of freed memory at the top of the heap for the next use instead of
// handing it back to the system at once. Every string table takes and gives back some
// 200 KB of work memory (its paged store, its cell blocks, its file buffer); handed back
// each time, the next table faults the same pages in again, about 2 ms a table on a
// virtual machine, which a command reading forty tables pays forty times.
// The database engine's cached pages are kept apart from the heap as well (see
// platform/dao/PageMemory.h), which only works before the engine starts. Called once, first
// thing, by the program and by every benchmark that times its roads.
void KeepHeapTop();

// Hands the whole free pages inside the heap and at its top back to the system. A
// project's load frees its work memory (statement buffers, sums read before they are
// indexed, texts replaced by shared ones, the progress window's pictures) between the
// records it keeps, where the heap cannot shrink by itself; those pages would stay
// resident for as long as the project is open.
// The engine's page blocks no cached page uses any more go back with them.
void ReturnFreedMemory();

// Marks the memory a load freed as due to go back with the next ReturnFreedMemoryIfDue, so
// that the work which follows a load (the first list) reuses those pages before the rest
// goes back: pages given back just before they are used again are faulted in anew.
void NoteFreedMemory();
// Hands the free pages back when NoteFreedMemory or `due` asks for it; answers whether it did.
bool ReturnFreedMemoryIfDue(bool due);

} // namespace Tavrel
