#pragma once
// The scan thread of the open source: one sheet at a time, its end left in the source
// manager's queue for the component to take.
namespace twain {

// Starts reading a sheet, after the one under way (if any) is stopped.
void StartSheet();
// Stops the sheet under way, if any, and waits for its thread.
void StopWorker();

} // namespace twain
