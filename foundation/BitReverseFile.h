#pragma once
// A copy of a file with every byte complemented; applied twice it gives the file back.
namespace Tavrel {

// Paths are CP932. The destination is made (or emptied) first, so it stays empty when
// the source cannot be read. Returns the result of closing the destination: 0 when it
// was written, EOF when it could not be opened or written.
int BitReverseFileSave(const char* destination, const char* source);

} // namespace Tavrel
