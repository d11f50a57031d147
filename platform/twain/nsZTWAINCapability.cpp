// The scanner component's capabilities: reading a source's containers into texts, setting a
// one value, and the typed readers over them.
#include "platform/twain/nsZTWAIN.h"

#include <cstdlib>
#include <cstring>

using namespace twain;

namespace {

// Copies the bytes out instead of casting the pointer, because an item sits wherever its container
// puts it and that address need not be aligned for T. T must be trivially copyable, and sizeof(T)
// bytes must be readable at the address.
template <typename T>
T ReadItem(const void* at)
{
    T v{};
    std::memcpy(&v, at, sizeof v);
    return v;
}

// A text item: the bytes up to the item's size or its first zero, in the locale's code page.
QString TextItem(const void* item, int size)
{
    // strnlen stops at the item's size, so a text that fills its item with no terminating zero is
    // not read past its end.
    const auto* bytes = static_cast<const char*>(item);
    return QString::fromLocal8Bit(bytes, static_cast<qsizetype>(::strnlen(bytes, static_cast<size_t>(size))));
}

// Relies on the text type codes lying in one unbroken run from TWTY_STR32 to TWTY_STR255, both
// ends included.
bool IsText(TW_UINT16 itemType)
{
    return itemType >= TWTY_STR32 && itemType <= TWTY_STR255;
}

using HeapBlock = std::unique_ptr<void, decltype(&std::free)>;

} // namespace

QString nsZTWAIN::FillOutputString(TW_UINT16 itemType, const void* item)
{
    switch (itemType) {
    case TWTY_INT16:
        return QString::asprintf("%ld", static_cast<long>(ReadItem<TW_INT16>(item)));
    case TWTY_INT32:
        return QString::asprintf("%ld", static_cast<long>(ReadItem<TW_INT32>(item)));
    case TWTY_UINT16:
    case TWTY_BOOL:
        return QString::asprintf("%ld", static_cast<long>(ReadItem<TW_UINT16>(item)));
    case TWTY_UINT32:
        return QString::asprintf("%ld", static_cast<long>(ReadItem<TW_UINT32>(item)));
    case TWTY_FIX32:
        return QString::asprintf("%f", Fix32ToFloat(ReadItem<TW_FIX32>(item)));
    case TWTY_FRAME: {
        const auto f = ReadItem<TW_FRAME>(item);
        return QString::asprintf("%f,%f,%f,%f", Fix32ToFloat(f.Left), Fix32ToFloat(f.Top), Fix32ToFloat(f.Right), Fix32ToFloat(f.Bottom));
    }
    default:
        return IsText(itemType) ? TextItem(item, AltTWItemSize(itemType)) : QString();
    }
}

bool nsZTWAIN::GetParameterFromCapability(TW_UINT16 cap, TW_UINT16 itemType, void* out)
{
    static_cast<void>(itemType); // the container says the type of what comes back
    // Cleared ahead of the checks, so a failed read leaves no lines of an earlier capability
    // behind. The other container fields are not reset here and mean something only after a read
    // that returned true.
    CAPData.clear();
    if (!entry_ || !managerOpen_) {
        LastError = kNotUsable;
        return false;
    }
    TW_CAPABILITY capability{cap, TWON_ONEVALUE, nullptr};
    const int rc = CallDSMEntry(&source_, DG_CONTROL, DAT_CAPABILITY, MSG_GET, &capability);
    if (rc != TWRC_SUCCESS) {
        // The condition belongs to the call that just failed, so it has to be asked for before
        // anything else is sent to the source.
        LastStatus = ReadCondition();
        LastError = rc;
        return false;
    }
    // The container is ours once the call succeeds and must come from malloc. This owner frees it
    // on every path out, after ReadContainer has copied what it needs into the members.
    const HeapBlock container(capability.hContainer, &std::free);
    LastError = 0;
    LastStatus = 0;
    // Success without a container returns false while LastError stays 0, so callers must test the
    // return value and not LastError.
    if (!container)
        return false;
    ReadContainer(capability, out);
    return true;
}

// Expects a non-null container, which the caller checks and frees. Only a one value can write to
// out; the other container types fill members alone.
void nsZTWAIN::ReadContainer(const TW_CAPABILITY& capability, void* out)
{
    StructureType = capability.ConType;
    const void* block = capability.hContainer;
    switch (capability.ConType) {
    case TWON_ARRAY: {
        const auto* a = static_cast<const TW_ARRAY*>(block);
        ARRAY_NumItems = static_cast<int>(a->NumItems);
        // The items start right behind the header and are packed at their own size: with 2-byte
        // items, item 3 begins 6 bytes in.
        const auto* items = reinterpret_cast<const unsigned char*>(a + 1);
        for (TW_UINT32 i = 0; i < a->NumItems; ++i)
            CAPData << FillOutputString(a->ItemType, items + static_cast<size_t>(i) * static_cast<size_t>(AltTWItemSize(a->ItemType)));
        break;
    }
    case TWON_ENUMERATION: {
        const auto* e = static_cast<const TW_ENUMERATION*>(block);
        ENUMERATION_ItemType = e->ItemType;
        ENUMERATION_NumItems = static_cast<int>(e->NumItems);
        ENUMERATION_CurrentIndex = static_cast<int>(e->CurrentIndex);
        ENUMERATION_DefaultIndex = static_cast<int>(e->DefaultIndex);
        // Every item adds a line, even one whose type gives an empty text, so a container index is
        // also an index into CAPData. Items 75, 150, 300 with a CurrentIndex of 2 lead to the line
        // for 300.
        const auto* items = reinterpret_cast<const unsigned char*>(e + 1);
        for (TW_UINT32 i = 0; i < e->NumItems; ++i)
            CAPData << FillOutputString(e->ItemType, items + static_cast<size_t>(i) * static_cast<size_t>(AltTWItemSize(e->ItemType)));
        break;
    }
    case TWON_ONEVALUE: {
        const auto* one = static_cast<const TW_ONEVALUE*>(block);
        const void* item = &one->Item;
        // The integer types widen into this and share the tail after the switch; fractions, frames
        // and texts store their own result and return early.
        std::int32_t whole = 0;
        switch (one->ItemType) {
        case TWTY_INT8:
            whole = ReadItem<std::int8_t>(item);
            break;
        case TWTY_INT16:
            whole = ReadItem<TW_INT16>(item);
            break;
        case TWTY_INT32:
        case TWTY_UINT32:
            whole = ReadItem<TW_INT32>(item);
            break;
        case TWTY_UINT16:
        case TWTY_BOOL:
            whole = ReadItem<TW_UINT16>(item);
            break;
        case TWTY_FIX32: {
            const auto value = static_cast<float>(Fix32ToFloat(ReadItem<TW_FIX32>(item)));
            if (out)
                std::memcpy(out, &value, sizeof value);
            CAPData << FillOutputString(TWTY_FIX32, item);
            return;
        }
        // A frame goes into CAPData as four lines in the order left, top, right, bottom, unlike
        // the single joined line of FillOutputString, and out is left untouched.
        case TWTY_FRAME: {
            const auto f = ReadItem<TW_FRAME>(item);
            FRAME_Left = Fix32ToFloat(f.Left);
            FRAME_Top = Fix32ToFloat(f.Top);
            FRAME_Right = Fix32ToFloat(f.Right);
            FRAME_Bottom = Fix32ToFloat(f.Bottom);
            CAPData << QString::asprintf("%f", FRAME_Left) << QString::asprintf("%f", FRAME_Top)
                    << QString::asprintf("%f", FRAME_Right) << QString::asprintf("%f", FRAME_Bottom);
            return;
        }
        default:
            if (IsText(one->ItemType)) {
                const QString text = TextItem(item, AltTWItemSize(one->ItemType));
                if (out) {
                    // Cut to 255 bytes so that, with the terminating zero copied along, at most
                    // the 256 bytes promised to callers are written.
                    const QByteArray bytes = text.toLocal8Bit().left(255);
                    std::memcpy(out, bytes.constData(), static_cast<size_t>(bytes.size()) + 1);
                }
                CAPData << text;
            }
            return; // UINT8 and unknown types keep nothing
        }
        if (out)
            std::memcpy(out, &whole, sizeof whole);
        CAPData << QString::asprintf("%i", whole);
        break;
    }
    // A range adds nothing to CAPData; its values are kept as texts in the RANGE_ members, which
    // is where CapabilityLine looks for the current one.
    case TWON_RANGE: {
        const auto* r = static_cast<const TW_RANGE*>(block);
        RANGE_MinValue = FillOutputString(r->ItemType, &r->MinValue);
        RANGE_MaxValue = FillOutputString(r->ItemType, &r->MaxValue);
        RANGE_StepSize = FillOutputString(r->ItemType, &r->StepSize);
        RANGE_DefaultValue = FillOutputString(r->ItemType, &r->DefaultValue);
        RANGE_CurrentValue = FillOutputString(r->ItemType, &r->CurrentValue);
        break;
    }
    default:
        break;
    }
}

bool nsZTWAIN::SetParameterFromOneValue(TW_UINT16 cap, TW_UINT16 itemType, double value)
{
    if (!entry_ || !managerOpen_) {
        LastError = kNotUsable;
        return false;
    }
    // Zeroed because a 16-bit value fills only half of the 32-bit item, and the rest must not
    // carry stray bytes.
    const HeapBlock block(std::calloc(1, 8), &std::free);
    if (!block)
        return false;
    auto* one = static_cast<TW_ONEVALUE*>(block.get());
    one->ItemType = itemType;
    if (itemType == TWTY_UINT16 || itemType == TWTY_BOOL) {
        // The cast drops the fraction, so 2.9 is sent as 2. The value must fit the target type, as
        // converting a double outside its range is undefined.
        const auto v = static_cast<TW_UINT16>(value);
        std::memcpy(&one->Item, &v, sizeof v);
    } else if (itemType == TWTY_UINT32) {
        one->Item = static_cast<TW_UINT32>(value);
    } else if (itemType == TWTY_FIX32) {
        const TW_FIX32 fix = FloatToFix32(value);
        std::memcpy(&one->Item, &fix, sizeof fix);
    }
    // Lends the block to the call; it stays owned here and is freed on return.
    TW_CAPABILITY capability{cap, TWON_ONEVALUE, block.get()};
    LastError = CallDSMEntry(&source_, DG_CONTROL, DAT_CAPABILITY, MSG_SET, &capability);
    LastStatus = LastError == TWRC_SUCCESS ? 0 : ReadCondition();
    return LastError == TWRC_SUCCESS;
}

bool nsZTWAIN::SetCAPTION(const QString& text)
{
    if (!entry_ || !managerOpen_) {
        LastError = kNotUsable;
        return false;
    }
    // A text one value carries the text in place of the item, in the locale's code page.
    constexpr size_t kTextRoom = 256;
    // The text starts at Item and runs on into the extra room. As the block is zeroed and at most
    // 255 bytes are copied, a zero always follows: of a 300-byte text the first 255 bytes are
    // sent.
    const HeapBlock block(std::calloc(1, sizeof(TW_ONEVALUE) + kTextRoom), &std::free);
    if (!block)
        return false;
    auto* one = static_cast<TW_ONEVALUE*>(block.get());
    one->ItemType = TWTY_STR255;
    const QByteArray bytes = text.toLocal8Bit().left(kTextRoom - 1);
    std::memcpy(&one->Item, bytes.constData(), static_cast<size_t>(bytes.size()));
    TW_CAPABILITY capability{CAP_CAPTION, TWON_ONEVALUE, block.get()};
    LastError = CallDSMEntry(&source_, DG_CONTROL, DAT_CAPABILITY, MSG_SET, &capability);
    LastStatus = LastError == TWRC_SUCCESS ? 0 : ReadCondition();
    return LastError == TWRC_SUCCESS;
}

// Turns a fresh read into the single line the typed readers parse, so they work from the text
// whatever item type the source chose. An array has no current item and gives none.
std::optional<QString> nsZTWAIN::CapabilityLine(TW_UINT16 cap, TW_UINT16 itemType, bool atEnumerationIndex)
{
    unsigned char out[256] = {};
    if (!GetParameterFromCapability(cap, itemType, out))
        return std::nullopt;
    // The index comes from the source, so it is checked against the lines really read.
    const auto line = [this](int index) -> std::optional<QString> {
        if (index < 0 || index >= CAPData.size())
            return std::nullopt;
        return CAPData.at(index);
    };
    if (atEnumerationIndex)
        return line(ENUMERATION_CurrentIndex);
    switch (StructureType) {
    case TWON_ENUMERATION:
        return line(ENUMERATION_CurrentIndex);
    case TWON_ONEVALUE:
        return line(0);
    case TWON_RANGE:
        return RANGE_CurrentValue;
    default:
        return std::nullopt;
    }
}

// The whole line must be an integer: "2" gives 2, while "2.000000", a failed read or a missing
// line gives -1.
int nsZTWAIN::IntCapability(TW_UINT16 cap, TW_UINT16 itemType, bool atEnumerationIndex)
{
    const std::optional<QString> line = CapabilityLine(cap, itemType, atEnumerationIndex);
    bool ok = false;
    const int value = line ? line->toInt(&ok) : 0;
    return ok ? value : -1;
}

// Accepts whole numbers as well, so "300" and "300.000000" both give 300. The caller picks a
// failure value that suits the capability.
double nsZTWAIN::RealCapability(TW_UINT16 cap, TW_UINT16 itemType, double failure)
{
    const std::optional<QString> line = CapabilityLine(cap, itemType, false);
    bool ok = false;
    const double value = line ? line->toDouble(&ok) : 0.0;
    return ok ? value : failure;
}

// A failed read and an empty text both come back as an empty string.
QString nsZTWAIN::GetAUTHOR()
{
    return CapabilityLine(CAP_AUTHOR, TWTY_UINT16, false).value_or(QString());
}
QString nsZTWAIN::GetCAPTION()
{
    return CapabilityLine(CAP_CAPTION, TWTY_STR255, false).value_or(QString());
}
QString nsZTWAIN::GetTIMEDATE()
{
    // Takes the first line whatever the container; the empty check covers a read that succeeds
    // without adding lines, such as a range.
    if (!GetParameterFromCapability(CAP_TIMEDATE, TWTY_STR32, nullptr) || CAPData.isEmpty())
        return {};
    return CAPData.first();
}
int nsZTWAIN::GetCOMPRESSION()
{
    return IntCapability(ICAP_COMPRESSION, TWTY_UINT16, true);
}
int nsZTWAIN::GetPIXELTYPE()
{
    return IntCapability(ICAP_PIXELTYPE, TWTY_UINT16, true);
}
int nsZTWAIN::GetUNITS()
{
    return IntCapability(ICAP_UNITS, TWTY_UINT16, true);
}
int nsZTWAIN::GetXFERMECH()
{
    return IntCapability(ICAP_XFERMECH, TWTY_UINT16, true);
}
// Brightness may be negative, so -1 could be a real setting; -9999 marks the failure instead.
double nsZTWAIN::GetBRIGHTNESS()
{
    return RealCapability(ICAP_BRIGHTNESS, TWTY_FIX32, -9999.0);
}
double nsZTWAIN::GetCONTRAST()
{
    return RealCapability(ICAP_CONTRAST, TWTY_FIX32, -9999.0);
}
// Unlike the four readers that go straight to the enumeration index, this one lets the container's
// type decide, so a one value gives its only line.
int nsZTWAIN::GetIMAGEFILEFORMAT()
{
    return IntCapability(ICAP_IMAGEFILEFORMAT, TWTY_UINT16);
}
int nsZTWAIN::GetORIENTATION()
{
    return IntCapability(ICAP_ORIENTATION, TWTY_UINT16);
}
double nsZTWAIN::GetSHADOW()
{
    return RealCapability(ICAP_SHADOW, TWTY_UINT16, -1.0);
}
double nsZTWAIN::GetXRESOLUTION()
{
    return RealCapability(ICAP_XRESOLUTION, TWTY_FIX32, -1.0);
}
double nsZTWAIN::GetYRESOLUTION()
{
    return RealCapability(ICAP_YRESOLUTION, TWTY_FIX32, -1.0);
}
double nsZTWAIN::GetROTATION()
{
    return RealCapability(ICAP_ROTATION, TWTY_FIX32, -1.0);
}
double nsZTWAIN::GetTHRESHOLD()
{
    return RealCapability(ICAP_THRESHOLD, TWTY_FIX32, -1.0);
}
double nsZTWAIN::GetXSCALING()
{
    return RealCapability(ICAP_XSCALING, TWTY_FIX32, -1.0);
}
double nsZTWAIN::GetYSCALING()
{
    return RealCapability(ICAP_YSCALING, TWTY_FIX32, -1.0);
}
int nsZTWAIN::GetBITDEPTH()
{
    return IntCapability(ICAP_BITDEPTH, TWTY_UINT16);
}
