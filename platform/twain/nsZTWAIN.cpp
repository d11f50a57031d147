/*
 * Runs the application's side of a scan: opens the source manager, picks and opens a source,
 * enables it, and collects the images it delivers as pictures in memory. The calls depend on each
 * other in that order, and flags for manager open, source open and source enabled guard each step.
 * Scan waits in a loop in which TranslateMessage takes the source's messages and NativeXfer
 * fetches each image, until the source is disabled. A failure during the scan is held back until
 * CloseDataSource reports it.
 */
#include "platform/twain/nsZTWAIN.h"

#include "platform/twain/DsmEntry.h"
#include "platform/vcl/Wait.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QImageWriter>

#include <cstdlib>
#include <cstring>

using namespace twain;

namespace {

// One entry point for the whole program, kept in a function's static so that it is set before its
// first use, whatever the order of static initialisation.
EntryPoint& ProgramEntry()
{
    static EntryPoint entry = &twain::DSM_Entry;
    return entry;
}

// Copied byte by byte because a field in a DIB need not be aligned for a direct read. The bytes
// are taken in the machine's order, which fits a DIB on a little-endian processor.
std::uint32_t Read32(const unsigned char* at)
{
    std::uint32_t v;
    std::memcpy(&v, at, 4);
    return v;
}

} // namespace

// Turns a packed DIB (header, palette, rows) into an image that owns its pixels, so the block may
// be freed afterwards. A null image is the answer to whatever it does not take, a 16-bit DIB
// included.
QImage twain::DibToImage(const unsigned char* dib, size_t size)
{
    if (!dib || size < 40)
        return {};
    const std::uint32_t headerSize = Read32(dib);
    const auto width = static_cast<std::int32_t>(Read32(dib + 4));
    const auto rawHeight = static_cast<std::int32_t>(Read32(dib + 8));
    std::uint16_t bits = 0;
    std::memcpy(&bits, dib + 14, 2);
    const std::uint32_t compression = Read32(dib + 16);
    std::uint32_t used = Read32(dib + 32);
    if (headerSize < 40 || width <= 0 || rawHeight == 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32))
        return {};
    // A count of 0 stands for the full palette: at 8 bits that is 256 entries of 4 bytes, so with
    // a 40-byte header the rows start at 40 + 1024 = 1064.
    if (used == 0 && bits <= 8)
        used = 1u << bits;
    size_t offset = headerSize + static_cast<size_t>(used) * 4;
    // With the plain 40-byte header, compression 3 puts three 4-byte colour masks between the
    // header and the rows.
    if ((bits == 16 || bits == 32) && compression == 3 && headerSize == 40)
        offset += 12;
    const bool bottomUp = rawHeight > 0;
    const int height = bottomUp ? rawHeight : -rawHeight;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words, so
    // 16 bytes for 15 of pixels.
    const size_t rowBytes = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    if (offset + rowBytes * static_cast<size_t>(height) > size)
        return {};
    const unsigned char* table = dib + headerSize;
    // Palette entries lie as blue, green, red and a spare byte. An index beyond the palette gives
    // black, so a stray pixel value does not read past the table.
    auto colour = [&](unsigned index) { return index < used ? qRgb(table[4 * index + 2], table[4 * index + 1], table[4 * index]) : qRgb(0, 0, 0); };
    QImage image(width, height, bits == 8 ? QImage::Format_Indexed8 : QImage::Format_RGB888);
    // The pixel bytes are copied as indices, so the colour table gets all 256 entries even when
    // the DIB has fewer.
    if (bits == 8) {
        QList<QRgb> colours;
        for (unsigned i = 0; i < 256; ++i)
            colours << colour(i);
        image.setColorTable(colours);
    }
    for (int y = 0; y < height; ++y) {
        // A positive height means the last row comes first: of 3 rows, image row 0 is read from
        // stored row 2.
        const unsigned char* row = dib + offset + rowBytes * static_cast<size_t>(bottomUp ? height - 1 - y : y);
        unsigned char* to = image.scanLine(y);
        if (bits == 8) {
            std::memcpy(to, row, static_cast<size_t>(width));
            continue;
        }
        for (int x = 0; x < width; ++x) {
            QRgb c;
            // The leftmost pixel is the highest bit: pixel 10 is in byte 1, shifted down by 7 - 2
            // = 5. With 4 bits the even pixel is likewise the high half.
            if (bits == 1)
                c = colour((row[x / 8] >> (7 - x % 8)) & 1);
            else if (bits == 4)
                c = colour((row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF);
            else {
                const unsigned char* p = row + static_cast<size_t>(x) * (bits / 8);
                c = qRgb(p[2], p[1], p[0]);
            }
            to[3 * x] = static_cast<unsigned char>(qRed(c));
            to[3 * x + 1] = static_cast<unsigned char>(qGreen(c));
            to[3 * x + 2] = static_cast<unsigned char>(qBlue(c));
        }
    }
    return image;
}

// The panel is never meant to be seen; it serves as the widget through which the source finds its
// parent window.
nsZTWAIN::nsZTWAIN(QWidget* parent) : TPanel(parent)
{
    setVisible(false);
}

nsZTWAIN::~nsZTWAIN()
{
    // A source left enabled or open is closed, so that SANE's thread never outlives it.
    if (sourceEnabled_)
        static_cast<void>(DisableDS());
    // The order matters: CloseDS gives up without telling the source manager once managerOpen_ is
    // false, so the manager is closed last.
    if (sourceOpen_)
        static_cast<void>(CloseDS());
    if (managerOpen_)
        static_cast<void>(CloseDSM());
}

// Null brings back the built-in entry point. A component already initialised keeps the one it
// copied in InitTWAIN, until ExitTWAIN clears it.
EntryPoint nsZTWAIN::SetEntryPoint(EntryPoint entry)
{
    const EntryPoint previous = ProgramEntry();
    ProgramEntry() = entry ? entry : &twain::DSM_Entry;
    return previous;
}

bool nsZTWAIN::InitTWAIN()
{
    if (entry_)
        return true;
    entry_ = ProgramEntry();
    if (!entry_)
        return false;
    // Zeroing first also terminates the strings, since strncpy is given one byte less than each
    // array holds.
    std::memset(&app_, 0, sizeof app_);
    app_.Version.MajorNum = 1;
    app_.Version.Language = 68;
    app_.Version.Country = 81;
    std::strncpy(app_.Version.Info, "1.0", sizeof app_.Version.Info - 1);
    app_.ProtocolMajor = 1;
    app_.ProtocolMinor = 9;
    app_.SupportedGroups = DG_CONTROL | DG_IMAGE;
    std::strncpy(app_.Manufacturer, "Tavrel", sizeof app_.Manufacturer - 1);
    std::strncpy(app_.ProductFamily, "Tavrel", sizeof app_.ProductFamily - 1);
    std::strncpy(app_.ProductName, "Tavrel", sizeof app_.ProductName - 1);
    return true;
}

// Close the source and the manager before this: without entry_, CloseDS and CloseDSM no longer
// reach the source manager and their flags stay set.
void nsZTWAIN::ExitTWAIN()
{
    entry_ = nullptr;
    static_cast<void>(DeleteAllPicture()); // always true
}

// Each request goes through here with app_ as the sender. A null destination addresses the source
// manager itself, &source_ the source; kNotUsable means nothing was called.
int nsZTWAIN::CallDSMEntry(TW_IDENTITY* destination, TW_UINT32 group, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data)
{
    if (!entry_)
        return kNotUsable;
    return entry_(&app_, destination, group, dat, msg, data);
}

int nsZTWAIN::OpenDSM()
{
    if (managerOpen_)
        return kManagerOpen;
    void* window = this;
    const int rc = CallDSMEntry(nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &window);
    if (rc == TWRC_SUCCESS)
        managerOpen_ = true;
    return rc;
}

bool nsZTWAIN::OpenDataSourceManager()
{
    if (!InitTWAIN())
        return false;
    LastError = OpenDSM();
    if (LastError != TWRC_SUCCESS && LastError != kNotUsable)
        LastStatus = ReadCondition();
    return LastError == TWRC_SUCCESS;
}

// A refused close leaves managerOpen_ set, so it can be tried again, unlike CloseDS, which clears
// its flag whatever the answer.
int nsZTWAIN::CloseDSM()
{
    if (!managerOpen_)
        return kManagerNotOpen;
    void* window = this;
    const int rc = CallDSMEntry(nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &window);
    if (rc == TWRC_SUCCESS)
        managerOpen_ = false;
    return rc;
}

int nsZTWAIN::SelectDS()
{
    if (!entry_ || !managerOpen_)
        return kNotUsable;
    // The choice is made in a local copy, so a cancelled dialog leaves the earlier source_ as it
    // was.
    TW_IDENTITY chosen{};
    static_cast<void>(CallDSMEntry(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &chosen)); // only a preselection
    const int rc = CallDSMEntry(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, &chosen);
    if (rc == TWRC_SUCCESS)
        source_ = chosen;
    return rc;
}

// Returns 2 without a usable manager, 1 when the person cancelled, else 0. The 0 says only that
// opening was tried; its outcome is in LastError.
int nsZTWAIN::SelectDataSourceFromUI()
{
    if (!entry_ || !managerOpen_)
        return 2;
    const int rc = SelectDS();
    if (rc == kNotUsable)
        return 2;
    if (rc == TWRC_CANCEL)
        return 1;
    LastError = OpenDS();
    return 0;
}

int nsZTWAIN::OpenDS()
{
    if (!entry_ || !managerOpen_)
        return kNotUsable;
    if (sourceOpen_)
        return kSourceOpen;
    // An identity without an Id has not been chosen; an empty product name asks, in TWAIN, for the
    // default source.
    if (source_.Id == 0)
        source_.ProductName[0] = '\0';
    const int rc = CallDSMEntry(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &source_);
    if (rc == TWRC_SUCCESS)
        sourceOpen_ = true;
    return rc;
}

int nsZTWAIN::CloseDS()
{
    if (!entry_ || !managerOpen_)
        return kNotUsable;
    const int rc = CallDSMEntry(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &source_);
    sourceOpen_ = false;
    return rc;
}

// The result speaks of the close alone: after a paper jam it can be true while LastError and
// LastStatus tell of the jam. The kept failure is cleared here, so it is reported once.
bool nsZTWAIN::CloseDataSource()
{
    const int rc = CloseDS();
    // A failure of the scan outweighs the close's answer: it is what the caller reports.
    LastError = scanFailure_ != 0 ? scanFailure_ : rc;
    LastStatus = scanFailure_ != 0 ? scanFailureStatus_ : 0;
    scanFailure_ = 0;
    scanFailureStatus_ = 0;
    return rc == TWRC_SUCCESS;
}

int nsZTWAIN::EnableDS()
{
    if (sourceEnabled_)
        return kSourceEnabled;
    // The source's window becomes a child of this one's window (the source manager reads a QWidget).
    TW_USERINTERFACE ui{showUI_ ? TW_BOOL(1) : TW_BOOL(0), modalUI_ ? TW_BOOL(1) : TW_BOOL(0), static_cast<QWidget*>(this)};
    const int rc = CallDSMEntry(&source_, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui);
    if (rc == TWRC_SUCCESS) {
        setEnabled(false);
        sourceEnabled_ = true;
    }
    return rc;
}

// Clearing sourceEnabled_ is what ends the wait in Scan, so it happens even when the source
// answers with a failure.
int nsZTWAIN::DisableDS()
{
    if (!sourceEnabled_)
        return kSourceNotEnabled;
    TW_USERINTERFACE ui{showUI_ ? TW_BOOL(1) : TW_BOOL(0), modalUI_ ? TW_BOOL(1) : TW_BOOL(0), static_cast<QWidget*>(this)};
    const int rc = CallDSMEntry(&source_, DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui);
    sourceEnabled_ = false;
    setEnabled(true);
    return rc;
}

// Opens the source manager for the listing alone and closes it again, so it is called while the
// manager is closed; otherwise OpenDSM refuses and the list is left empty.
bool nsZTWAIN::MakeDataSouceList()
{
    sources_.clear();
    if (!InitTWAIN() || OpenDSM() != TWRC_SUCCESS)
        return false;
    TW_IDENTITY id{};
    for (int rc = CallDSMEntry(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETFIRST, &id); rc == TWRC_SUCCESS;
         rc = CallDSMEntry(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETNEXT, &id))
        sources_.push_back(id);
    static_cast<void>(CloseDSM()); // the list is made; a close refused changes nothing of it
    return true;
}

// Searches the list from MakeDataSouceList, the first of equal names winning. That call closes the
// manager again, so OpenDataSourceManager must come between the two.
bool nsZTWAIN::SelectDataSourceFromName(const QString& name)
{
    for (const TW_IDENTITY& id : sources_) {
        if (QString::fromLatin1(id.ProductName) == name) {
            source_ = id;
            LastError = OpenDS();
            return LastError == TWRC_SUCCESS;
        }
    }
    return false;
}

// Returns only when the source is disabled again. True means that the source was enabled and has
// finished, not that an image came; a failure on the way is kept for CloseDataSource. The notice
// is declared after the wait because its callback refers to it.
bool nsZTWAIN::Scan()
{
    scanFailure_ = 0;
    scanFailureStatus_ = 0;
    if (!entry_ || !managerOpen_ || !sourceOpen_) {
        KeepFailure(kNotUsable, 0);
        LastError = kNotUsable;
        return false;
    }
    // Begun before the source shows its window: that window takes input, the ones behind it none.
    vcl::Wait wait;
    // The image is taken as soon as the scan thread queues it, not at the wait's next poll.
    const QueuedNotice notice([&wait] { wait.Recheck(); });
    LastError = EnableDS();
    if (LastError != TWRC_SUCCESS) {
        LastStatus = ReadCondition();
        KeepFailure(LastError, LastStatus);
        return false;
    }
    if (OnDataSourceEvent)
        OnDataSourceEvent(this);
    static_cast<void>(wait.Until([this] { // no limit: the source's own window ends the scan
        // One wake-up may stand for several queued messages, so they are drained before the flag
        // is tested. TranslateMessage returns false when none is left or the source is disabled.
        while (TranslateMessage()) {
        }
        return !sourceEnabled_;
    }));
    return true;
}

bool nsZTWAIN::TranslateMessage()
{
    if (!sourceEnabled_)
        return false;
    TW_EVENT event{nullptr, MSG_NULL};
    if (CallDSMEntry(&source_, DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event) != TWRC_DSEVENT)
        return false;
    switch (event.TWMessage) {
    case MSG_XFERREADY: {
        const int rc = NativeXfer();
        // A finished transfer answers TWRC_XFERDONE, not TWRC_SUCCESS, so the condition is read
        // for it too, and before the calls below can change it.
        const int condition = rc == TWRC_SUCCESS ? 0 : ReadCondition();
        if (rc == TWRC_XFERDONE) {
            if (OnScanningSuccess)
                OnScanningSuccess(this, TWRC_XFERDONE, condition);
            TW_PENDINGXFERS pending{0, 0};
            static_cast<void>(CallDSMEntry(&source_, DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending)); // the count says the rest
            // More images are to come, so the source stays enabled and the next MSG_XFERREADY
            // brings the next one. The signed cast turns 0xFFFF into -1, TWAIN's way of saying
            // that the number is unknown.
            if (pending.Count != 0) {
                bool cancel = false;
                if (OnNextScanning)
                    OnNextScanning(this, static_cast<std::int16_t>(pending.Count), cancel);
                if (!cancel)
                    return true;
                static_cast<void>(CallDSMEntry(&source_, DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending)); // the batch ends here anyway
            }
        } else if (rc == TWRC_CANCEL) {
            if (OnScanningCancel)
                OnScanningCancel(this, TWRC_CANCEL, condition);
        } else {
            KeepFailure(rc, condition);
            if (OnScanningFailure)
                OnScanningFailure(this, rc, condition);
        }
        static_cast<void>(DisableDS()); // the source counts as disabled whatever it answers
        break;
    }
    case MSG_CLOSEDSREQ:
    case MSG_CLOSEDSOK: {
        // Read before the source is disabled, since that call may leave a condition of its own.
        // The handler then runs with the source already disabled, whereas the transfer handlers
        // above run before it.
        const int condition = ReadCondition();
        static_cast<void>(DisableDS()); // as above
        if (OnCancelBeforeScanning)
            OnCancelBeforeScanning(this, TWRC_DSEVENT, condition);
        break;
    }
    default:
        if (OnDataSourceEvent)
            OnDataSourceEvent(this);
        break;
    }
    return true;
}

int nsZTWAIN::NativeXfer()
{
    TW_HANDLE dib = nullptr;
    const int rc = CallDSMEntry(&source_, DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &dib);
    if (rc != TWRC_XFERDONE)
        return rc;
    // The block is ours to free, whatever the handler decides.
    std::unique_ptr<void, decltype(&std::free)> owned(dib, &std::free);
    bool take = true;
    if (OnBeforeImageGetting)
        OnBeforeImageGetting(this, take, dib);
    // Ownership passes to ScanBitmap only for an image that is wanted. A declined one is freed on
    // return, and the transfer still counts as done.
    if (take)
        ScanBitmap(owned.release());
    return TWRC_XFERDONE;
}

void nsZTWAIN::ScanBitmap(TW_HANDLE dib)
{
    std::unique_ptr<void, decltype(&std::free)> owned(dib, &std::free);
    auto* bytes = static_cast<unsigned char*>(dib);
    // A 24-bit DIB whose rows start on 4 bytes becomes the picture itself, without a copy;
    // the picture frees the block.
    if (Read32(bytes) == 40 && Read32(bytes + 16) == 0) {
        std::uint16_t bitCount = 0;
        std::memcpy(&bitCount, bytes + 14, 2);
        const auto w = static_cast<std::int32_t>(Read32(bytes + 4));
        const auto h = static_cast<std::int32_t>(Read32(bytes + 8));
        // Only a top-down DIB, with its negative height, can be adopted, because QImage expects
        // the top row first. Others go through DibToImage.
        if (bitCount == 24 && w > 0 && h < 0) {
            const qsizetype rowBytes = ((qsizetype(w) * 24 + 31) / 32) * 4;
            QImage adopted(bytes + 40, w, -h, rowBytes, QImage::Format_BGR888, [](void* block) { std::free(block); }, dib);
            // The image's cleanup function frees the block from now on; keeping it in owned as
            // well would free it twice.
            owned.release();
            pictures_.push_back(std::make_shared<QImage>(std::move(adopted)));
            return;
        }
    }
    // The block's size is not carried by the handle: the header and its rows say it.
    const std::uint32_t header = Read32(bytes);
    std::uint32_t imageSize = Read32(bytes + 20);
    std::uint16_t bits = 0;
    std::memcpy(&bits, bytes + 14, 2);
    std::uint32_t used = Read32(bytes + 32);
    if (used == 0 && bits <= 8)
        used = 1u << bits;
    // The header may leave the size of the rows at 0. For 100 by 50 pixels at 8 bits it is 100 *
    // 50 = 5000, and the block 40 + 1024 + 5000 = 6064 bytes.
    if (imageSize == 0) {
        const auto width = Read32(bytes + 4);
        const auto height = static_cast<std::uint32_t>(std::abs(static_cast<std::int32_t>(Read32(bytes + 8))));
        imageSize = ((width * bits + 31) / 32) * 4 * height;
    }
    const QImage image = DibToImage(bytes, header + used * 4 + imageSize);
    if (image.isNull())
        return;
    pictures_.push_back(std::make_shared<QImage>(image));
}

// Asks the open source, or the source manager when none is open. 0xFFFF, which is none of the
// TWCC_ codes, says that the question itself failed.
int nsZTWAIN::ReadCondition()
{
    TW_STATUS status{0, 0};
    if (CallDSMEntry(sourceOpen_ ? &source_ : nullptr, DG_CONTROL, DAT_STATUS, MSG_GET, &status) != TWRC_SUCCESS)
        return 0xFFFF;
    return status.ConditionCode;
}

// The first failure since the scan began wins; later ones are often only its consequences.
void nsZTWAIN::KeepFailure(int code, int status)
{
    if (scanFailure_ != 0)
        return;
    scanFailure_ = code;
    scanFailureStatus_ = status;
}

// The pointer holds until that picture is deleted. Adding pictures does not move it, since the
// list holds shared pointers.
const QImage* nsZTWAIN::GetPicture() const
{
    if (current_ < 0 || current_ >= GetPictureCount())
        return nullptr;
    return pictures_[static_cast<size_t>(current_)].get();
}

void nsZTWAIN::SetCurrentPictureIndex(int index)
{
    current_ = index >= 0 && index < GetPictureCount() ? index : -1;
}

const QImage* nsZTWAIN::MoveLastPicture()
{
    current_ = GetPictureCount() - 1;
    return GetPicture();
}

bool nsZTWAIN::DeletePicture(int index)
{
    if (index < 0 || index >= GetPictureCount())
        return false;
    pictures_.erase(pictures_.begin() + index);
    // Keeps the index in range: with 3 pictures and the last one current, a deletion moves it from
    // 2 to 1; deleting the only picture leaves -1, no current one.
    if (current_ >= GetPictureCount())
        current_ = GetPictureCount() - 1;
    return true;
}

bool nsZTWAIN::DeleteAllPicture()
{
    pictures_.clear();
    current_ = -1;
    return true;
}

bool nsZTWAIN::SavePicture(int index, const QString& fileName, int quality) const
{
    if (index < 0 || index >= GetPictureCount())
        return false;
    const QString suffix = QFileInfo(fileName).suffix().trimmed().toLower();
    const char* format = suffix == u"png" ? "PNG" : (suffix == u"jpg" || suffix == u"jpeg") ? "JPEG" : suffix == u"bmp" ? "BMP" : nullptr;
    if (!format)
        return false;
    QImageWriter writer(fileName, format);
    // Quality is passed on for JPEG alone. A value outside 1 to 100, or 75, leaves the writer's
    // default.
    if (qstrcmp(format, "JPEG") == 0 && quality >= 1 && quality <= 100 && quality != 75)
        writer.setQuality(quality);
    return writer.write(*pictures_[static_cast<size_t>(index)]);
}

bool nsZTWAIN::CopyToClipboard(int index) const
{
    if (index < 0 || index >= GetPictureCount() || !QGuiApplication::clipboard())
        return false;
    QGuiApplication::clipboard()->setImage(*pictures_[static_cast<size_t>(index)]);
    return true;
}
