#pragma once
// SANE's entries, from libsane loaded when the source manager is first opened rather than
// mapped at every start of the program, with the USB, XML and device libraries it pulls in.
#include <sane/sane.h>

namespace twain {

struct SaneEntries {
    decltype(&::sane_init) init;
    decltype(&::sane_exit) exit;
    decltype(&::sane_get_devices) get_devices;
    decltype(&::sane_open) open;
    decltype(&::sane_close) close;
    decltype(&::sane_get_option_descriptor) get_option_descriptor;
    decltype(&::sane_control_option) control_option;
    decltype(&::sane_get_parameters) get_parameters;
    decltype(&::sane_start) start;
    decltype(&::sane_read) read;
    decltype(&::sane_cancel) cancel;
};

// The entries, libsane loaded at the first call; null when it cannot be loaded or lacks one.
const SaneEntries* LoadSane();

// The entries of the library loaded before, for what comes after the source manager opened.
const SaneEntries& Sane();

} // namespace twain
