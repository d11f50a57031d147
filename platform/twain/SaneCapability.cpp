/*
 * Answers capability requests from a SANE device's options. A get looks the option up by its
 * standard name, reads its value and packs it, with the option's constraint, into a newly
 * allocated TWAIN container; a set unpacks one value and writes it through the same lookup.
 * Numbers pass as double between SANE words and TWAIN items, so neither side needs to know the
 * other's format. Pixel types take a path of their own, because SANE names its scan modes with
 * strings.
 */
#include "platform/twain/SaneCapability.h"

#include "platform/twain/SaneLibrary.h"

#include <sane/saneopts.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace twain {

namespace {

// An option's number, needed to read or set it, with its descriptor, which SANE owns. An option
// that the device has but that is inactive under the present settings tests false, just like a
// missing one.
struct Option {
    SANE_Int index = -1;
    const SANE_Option_Descriptor* d = nullptr;
    explicit operator bool() const { return d != nullptr && SANE_OPTION_IS_ACTIVE(d->cap); }
};

Option FindOption(SANE_Handle handle, const char* name)
{
    // Option 0 holds the number of options in SANE, so the search starts at 1 and ends at the
    // first null descriptor. Some entries, such as group headings, may have no name.
    for (SANE_Int i = 1;; ++i) {
        const SANE_Option_Descriptor* d = Sane().get_option_descriptor(handle, i);
        if (!d)
            return {};
        if (d->name && std::strcmp(d->name, name) == 0)
            return {i, d};
    }
}

// The option of a resolution capability: the axis's own when the device has one.
Option ResolutionOption(SANE_Handle handle, TW_UINT16 cap)
{
    const Option axis = FindOption(handle, cap == ICAP_XRESOLUTION ? SANE_NAME_SCAN_X_RESOLUTION : SANE_NAME_SCAN_Y_RESOLUTION);
    // The shared resolution also steps in when the axis has its own option but that is inactive.
    return axis ? axis : FindOption(handle, SANE_NAME_SCAN_RESOLUTION);
}

// The SANE option behind a capability read as a number, or none.
Option NumericOption(SANE_Handle handle, TW_UINT16 cap)
{
    switch (cap) {
    case ICAP_XRESOLUTION:
    case ICAP_YRESOLUTION:
        return ResolutionOption(handle, cap);
    case ICAP_BRIGHTNESS:
        return FindOption(handle, SANE_NAME_BRIGHTNESS);
    case ICAP_CONTRAST:
        return FindOption(handle, SANE_NAME_CONTRAST);
    case ICAP_THRESHOLD:
        return FindOption(handle, SANE_NAME_THRESHOLD);
    case ICAP_BITDEPTH:
        return FindOption(handle, SANE_NAME_BIT_DEPTH);
    default:
        return {};
    }
}

// SANE_Fixed keeps 16 bits of fraction, so 300 is stored as 19660800; a plain integer is used as
// it is.
double WordValue(const Option& o, SANE_Word w)
{
    return o.d->type == SANE_TYPE_FIXED ? SANE_UNFIX(w) : static_cast<double>(w);
}

// The reverse of WordValue. An integer option gets the nearest whole number, so 299.7 sets 300.
SANE_Word ToWord(const Option& o, double value)
{
    return o.d->type == SANE_TYPE_FIXED ? SANE_FIX(value) : static_cast<SANE_Word>(std::lround(value));
}

// One item of the container: a number as the item type holds it.
TW_UINT32 Item(TW_UINT16 itemType, double value)
{
    if (itemType == TWTY_FIX32) {
        // The container's item is a plain 32-bit field, so the two halves of the fixed-point
        // number are copied in bit for bit rather than converted.
        const TW_FIX32 fix = FloatToFix32(value);
        TW_UINT32 bits = 0;
        std::memcpy(&bits, &fix, sizeof fix);
        return bits;
    }
    return static_cast<TW_UINT32>(static_cast<TW_INT32>(std::lround(value)));
}

double ItemValue(TW_UINT16 itemType, TW_UINT32 item)
{
    if (itemType == TWTY_FIX32) {
        TW_FIX32 fix{};
        std::memcpy(&fix, &item, sizeof fix);
        return Fix32ToFloat(fix);
    }
    // Only the low half belongs to a 16-bit item; whatever the sender left in the upper half is
    // masked off. The remaining types are read as signed, so that a negative brightness survives.
    if (itemType == TWTY_UINT16 || itemType == TWTY_BOOL)
        return static_cast<double>(item & 0xFFFF);
    return static_cast<double>(static_cast<TW_INT32>(item));
}

// Allocates a zeroed header with `extra` bytes behind it and hangs it on the capability at once.
// Whoever fails later need not free it: GetSaneCapability does that for every failure after the
// lookup.
template <typename Header>
Header* NewBlock(size_t extra, TW_CAPABILITY& capability, TW_UINT16 conType)
{
    void* block = std::calloc(1, sizeof(Header) + extra);
    capability.ConType = conType;
    capability.hContainer = block;
    return static_cast<Header*>(block);
}

TW_UINT16 OneValue(TW_CAPABILITY& capability, TW_UINT16 itemType, double value)
{
    auto* one = NewBlock<TW_ONEVALUE>(0, capability, TWON_ONEVALUE);
    if (!one)
        return TWRC_FAILURE;
    one->ItemType = itemType;
    one->Item = Item(itemType, value);
    return TWRC_SUCCESS;
}

// Packs the values right behind the header, each in the width of its item type, so three
// TWTY_UINT16 values take 6 bytes. The copy takes the first bytes of the 32-bit item, which on a
// little-endian machine are its low half.
TW_UINT16 Enumeration(TW_CAPABILITY& capability, TW_UINT16 itemType, const std::vector<double>& values, size_t current)
{
    const auto size = static_cast<size_t>(AltTWItemSize(itemType));
    auto* e = NewBlock<TW_ENUMERATION>(size * values.size(), capability, TWON_ENUMERATION);
    if (!e)
        return TWRC_FAILURE;
    e->ItemType = itemType;
    e->NumItems = static_cast<TW_UINT32>(values.size());
    e->CurrentIndex = static_cast<TW_UINT32>(current);
    // SANE descriptors carry no default, so the current value is given as the default too.
    e->DefaultIndex = static_cast<TW_UINT32>(current);
    auto* items = reinterpret_cast<unsigned char*>(e + 1);
    for (size_t i = 0; i < values.size(); ++i) {
        const TW_UINT32 item = Item(itemType, values[i]);
        std::memcpy(items + i * size, &item, std::min<size_t>(size, sizeof item));
    }
    return TWRC_SUCCESS;
}

// A numeric option as the container its constraint suggests: a range, a list, or one value.
TW_UINT16 NumericContainer(SANE_Handle handle, const Option& o, TW_UINT16 itemType, TW_CAPABILITY& capability)
{
    // Strings, switches and buttons have no number to give.
    if (o.d->type != SANE_TYPE_INT && o.d->type != SANE_TYPE_FIXED)
        return TWRC_FAILURE;
    SANE_Word current = 0;
    // An option may hold an array of words; only a single word fits into `current`, so the size is
    // checked before SANE writes there.
    if (o.d->size != sizeof(SANE_Word) || Sane().control_option(handle, o.index, SANE_ACTION_GET_VALUE, &current, nullptr) != SANE_STATUS_GOOD)
        return TWRC_FAILURE;
    const double value = WordValue(o, current);
    if (o.d->constraint_type == SANE_CONSTRAINT_RANGE) {
        const SANE_Range* r = o.d->constraint.range;
        auto* range = NewBlock<TW_RANGE>(0, capability, TWON_RANGE);
        if (!range)
            return TWRC_FAILURE;
        range->ItemType = itemType;
        range->MinValue = Item(itemType, WordValue(o, r->min));
        range->MaxValue = Item(itemType, WordValue(o, r->max));
        // A quant of 0 means that SANE sets no step, and 1 is reported in its place.
        range->StepSize = Item(itemType, r->quant != 0 ? WordValue(o, r->quant) : 1.0);
        range->DefaultValue = Item(itemType, value);
        range->CurrentValue = Item(itemType, value);
        return TWRC_SUCCESS;
    }
    if (o.d->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
        const SANE_Word* list = o.d->constraint.word_list;
        std::vector<double> values;
        size_t index = 0;
        // The first word of the list is its length. For {3, 75, 150, 300} and a current value of
        // 150 the container lists three values with index 1; a current value not in the list
        // leaves the index at 0.
        for (SANE_Word i = 1; i <= list[0]; ++i) {
            if (list[i] == current)
                index = values.size();
            values.push_back(WordValue(o, list[i]));
        }
        return Enumeration(capability, itemType, values, index);
    }
    return OneValue(capability, itemType, value);
}

// SANE's scan modes as TWAIN pixel types; a mode of no known kind has none.
int PixelTypeOf(const char* mode)
{
    // The match is exact, upper and lower case included; the spellings in quotes are taken beside
    // SANE's own names.
    const std::string m = mode;
    if (m == SANE_VALUE_SCAN_MODE_COLOR || m == "Colour")
        return TWPT_RGB;
    if (m == SANE_VALUE_SCAN_MODE_GRAY || m == "Grey")
        return TWPT_GRAY;
    if (m == SANE_VALUE_SCAN_MODE_LINEART || m == SANE_VALUE_SCAN_MODE_HALFTONE || m == "Binary")
        return TWPT_BW;
    return -1;
}

TW_UINT16 PixelTypes(SANE_Handle handle, TW_CAPABILITY& capability)
{
    const Option o = FindOption(handle, SANE_NAME_SCAN_MODE);
    if (!o || o.d->type != SANE_TYPE_STRING || o.d->constraint_type != SANE_CONSTRAINT_STRING_LIST)
        return TWRC_FAILURE;
    // One byte more than the option's size and zeroed, so the comparison below finds an end even
    // if the device fills the whole buffer.
    std::vector<char> value(static_cast<size_t>(o.d->size) + 1, 0);
    if (Sane().control_option(handle, o.index, SANE_ACTION_GET_VALUE, value.data(), nullptr) != SANE_STATUS_GOOD)
        return TWRC_FAILURE;
    std::vector<double> types;
    size_t current = 0;
    for (const SANE_String_Const* s = o.d->constraint.string_list; *s; ++s) {
        const int type = PixelTypeOf(*s);
        // Several modes can share a pixel type, but TWAIN lists each type once. Lineart, Halftone,
        // Gray, Color gives TWPT_BW, TWPT_GRAY, TWPT_RGB; unknown modes are left out.
        if (type < 0 || std::find(types.begin(), types.end(), type) != types.end())
            continue;
        if (std::strcmp(*s, value.data()) == 0)
            current = types.size();
        types.push_back(type);
    }
    if (types.empty())
        return TWRC_FAILURE;
    return Enumeration(capability, TWTY_UINT16, types, current);
}

// Sets the first mode in the device's list that has the wanted type, so a device listing Lineart
// before Halftone gets Lineart for TWPT_BW. If the device refuses that one, no other is tried.
TW_UINT16 SetPixelType(SANE_Handle handle, int type)
{
    const Option o = FindOption(handle, SANE_NAME_SCAN_MODE);
    if (!o || o.d->constraint_type != SANE_CONSTRAINT_STRING_LIST)
        return TWRC_FAILURE;
    for (const SANE_String_Const* s = o.d->constraint.string_list; *s; ++s) {
        if (PixelTypeOf(*s) != type)
            continue;
        // control_option takes a writable buffer, while the list's strings are constant and belong
        // to SANE, so a copy is passed.
        std::string mode = *s;
        return Sane().control_option(handle, o.index, SANE_ACTION_SET_VALUE, mode.data(), nullptr) == SANE_STATUS_GOOD ? TWRC_SUCCESS
                                                                                                                     : TWRC_FAILURE;
    }
    return TWRC_FAILURE;
}

} // namespace

TW_UINT16 GetSaneCapability(SANE_Handle handle, TW_CAPABILITY& capability, TW_UINT16& condition)
{
    // Cleared first, so that the clean-up at the end can free it no matter how far the packing
    // got; free accepts null.
    capability.hContainer = nullptr;
    TW_UINT16 rc = TWRC_FAILURE;
    switch (capability.Cap) {
    case ICAP_UNITS:
    case ICAP_XFERMECH:
    case ICAP_COMPRESSION:
        // Inches, native transfer, no compression: the only ones our source offers.
        rc = Enumeration(capability, TWTY_UINT16, {0.0}, 0);
        break;
    case ICAP_PIXELTYPE:
        rc = PixelTypes(handle, capability);
        break;
    default: {
        const Option o = NumericOption(handle, capability.Cap);
        if (!o) {
            // A capability without an active option behind it is reported as unsupported, which
            // the caller can tell from TWCC_BUMMER, a failure while reading or packing an option
            // that exists.
            condition = TWCC_CAPUNSUPPORTED;
            return TWRC_FAILURE;
        }
        // Bit depth is a whole number; resolutions, brightness, contrast and threshold go out as
        // TWTY_FIX32.
        rc = NumericContainer(handle, o, capability.Cap == ICAP_BITDEPTH ? TWTY_UINT16 : TWTY_FIX32, capability);
        break;
    }
    }
    if (rc != TWRC_SUCCESS) {
        std::free(capability.hContainer);
        capability.hContainer = nullptr;
        condition = TWCC_BUMMER;
    }
    return rc;
}

// Takes a single value only; the container is read here and stays the caller's to free.
TW_UINT16 SetSaneCapability(SANE_Handle handle, const TW_CAPABILITY& capability, TW_UINT16& condition)
{
    const auto* one = static_cast<const TW_ONEVALUE*>(capability.hContainer);
    if (capability.ConType != TWON_ONEVALUE || !one) {
        condition = TWCC_BUMMER;
        return TWRC_FAILURE;
    }
    const double value = ItemValue(one->ItemType, one->Item);
    TW_UINT16 rc = TWRC_FAILURE;
    if (capability.Cap == ICAP_PIXELTYPE) {
        rc = SetPixelType(handle, static_cast<int>(value));
    } else if (const Option o = NumericOption(handle, capability.Cap); o && SANE_OPTION_IS_SETTABLE(o.d->cap)) {
        // SANE may write the value it really took back into `word`. That is not passed on, so a
        // caller who needs the exact setting asks again with MSG_GET.
        SANE_Word word = ToWord(o, value);
        rc = Sane().control_option(handle, o.index, SANE_ACTION_SET_VALUE, &word, nullptr) == SANE_STATUS_GOOD ? TWRC_SUCCESS : TWRC_FAILURE;
    } else {
        condition = TWCC_CAPUNSUPPORTED;
        return TWRC_FAILURE;
    }
    if (rc != TWRC_SUCCESS)
        condition = TWCC_BUMMER;
    return rc;
}

} // namespace twain
