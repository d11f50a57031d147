/*
 * Loads the SANE library at run time and gives the rest of the program its entry points as a table
 * of function pointers. The table is filled once, on first use, and kept with its failure or
 * success. LoadSane suits callers that can do without SANE, while Sane is for code that runs after
 * a successful load.
 */
#include "platform/twain/SaneLibrary.h"

#include <QLibrary>

#include <mutex>
#include <optional>
#include <stdexcept>

namespace twain {

namespace {

template <class Entry>
bool Resolve(QLibrary& library, const char* name, Entry& entry)
{
    entry = reinterpret_cast<Entry>(library.resolve(name));
    return entry != nullptr;
}

std::optional<SaneEntries> Loaded()
{
    QLibrary library(QStringLiteral("sane"), 1); // stays loaded for the rest of the run
    SaneEntries e{};
    // All or nothing: one missing function discards the table, so users of it need not test single
    // entries.
    if (library.load() && Resolve(library, "sane_init", e.init) && Resolve(library, "sane_exit", e.exit) &&
        Resolve(library, "sane_get_devices", e.get_devices) && Resolve(library, "sane_open", e.open) &&
        Resolve(library, "sane_close", e.close) &&
        Resolve(library, "sane_get_option_descriptor", e.get_option_descriptor) &&
        Resolve(library, "sane_control_option", e.control_option) &&
        Resolve(library, "sane_get_parameters", e.get_parameters) && Resolve(library, "sane_start", e.start) &&
        Resolve(library, "sane_read", e.read) && Resolve(library, "sane_cancel", e.cancel))
        return e;
    return std::nullopt;
}

std::optional<SaneEntries>& Entries()
{
    static std::optional<SaneEntries> entries;
    return entries;
}

} // namespace

const SaneEntries* LoadSane()
{
    static std::once_flag loaded;
    // Threads that arrive together wait for the one load. A failure is remembered too, so the
    // library is not looked for again.
    std::call_once(loaded, [] { Entries() = Loaded(); });
    return Entries() ? &*Entries() : nullptr;
}

const SaneEntries& Sane()
{
    const SaneEntries* entries = LoadSane();
    // Reaching this is a mistake in the order of calls, hence an exception rather than an error
    // code.
    if (!entries)
        throw std::logic_error("SANE was used before it was loaded");
    return *entries;
}

} // namespace twain
