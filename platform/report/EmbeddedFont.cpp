#include "platform/report/EmbeddedFont.h"

#include <QFile>
#include <QFileInfo>

#include <hpdf_error.h>
#include <hpdf_font.h>
#include <hpdf_fontdef.h>
#include <hpdf_streams.h>
#include <hpdf_utils.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace report {

namespace {

struct Stand {
    const char* reportName;
    const char* file;
};

// The fixed-pitch and proportional Gothic and Mincho faces, in the folders Debian installs
// them to (the older package put them under truetype/).
constexpr std::array<Stand, 4> kStands{{
    {"MS-Gothic", "ipafont-gothic/ipag.ttf"},
    {"MS-PGothic", "ipafont-gothic/ipagp.ttf"},
    {"MS-Mincyo", "ipafont-mincho/ipam.ttf"},
    {"MS-PMincyo", "ipafont-mincho/ipamp.ttf"},
}};
std::vector<QString>& FaceFolders()
{
    static std::vector<QString> folders{QStringLiteral("/usr/share/fonts/opentype/"),
                                        QStringLiteral("/usr/share/fonts/truetype/"),
                                        QStringLiteral("/usr/local/share/fonts/")};
    return folders;
}

struct Range {
    qint64 offset = 0;
    qint64 length = 0;
    bool Overlaps(qint64 from, qint64 to) const { return length > 0 && from < offset + length && offset < to; }
};

quint32 BigEndian32(const uchar* p)
{
    return (quint32{p[0]} << 24) | (quint32{p[1]} << 16) | (quint32{p[2]} << 8) | quint32{p[3]};
}

// A face file mapped once for the whole run: documents read its glyphs from there.
struct MappedFace {
    QFile file;
    const uchar* data = nullptr;
    qint64 size = 0;
    Range cmap;
    Range post;
    // Stand-ins for the two tables the embedded copy does not need (a viewer takes the glyphs
    // through the document's own map, and no glyph names): a valid table each, the rest zero.
    std::vector<uchar> cmapStandIn;
    std::vector<uchar> postStandIn;
};

void PutBigEndian16(std::vector<uchar>& out, size_t at, quint16 value)
{
    out[at] = static_cast<uchar>(value >> 8);
    out[at + 1] = static_cast<uchar>(value);
}

std::unique_ptr<MappedFace> MapFace(const QString& path)
{
    auto face = std::make_unique<MappedFace>();
    face->file.setFileName(path);
    if (!face->file.open(QIODevice::ReadOnly))
        return nullptr;
    face->size = face->file.size();
    face->data = face->file.map(0, face->size);
    if (!face->data || face->size < 12)
        return nullptr;
    const qint64 tables = (qint64{face->data[4]} << 8) | face->data[5];
    if (12 + tables * 16 > face->size)
        return nullptr;
    for (qint64 i = 0; i < tables; ++i) {
        const uchar* entry = face->data + 12 + i * 16;
        const Range range{BigEndian32(entry + 8), BigEndian32(entry + 12)};
        if (range.offset + range.length > face->size)
            return nullptr;
        if (std::memcmp(entry, "cmap", 4) == 0)
            face->cmap = range;
        else if (std::memcmp(entry, "post", 4) == 0)
            face->post = range;
    }
    // A character map with one empty Unicode subtable (format 4, the closing segment only).
    if (face->cmap.length >= 36) {
        face->cmapStandIn.assign(36, 0);
        PutBigEndian16(face->cmapStandIn, 2, 1);   // one subtable
        PutBigEndian16(face->cmapStandIn, 4, 3);   // Windows
        PutBigEndian16(face->cmapStandIn, 6, 1);   // Unicode BMP
        PutBigEndian16(face->cmapStandIn, 10, 12); // at 12
        PutBigEndian16(face->cmapStandIn, 12, 4);  // format 4
        PutBigEndian16(face->cmapStandIn, 14, 24); // length
        PutBigEndian16(face->cmapStandIn, 18, 2);  // one segment
        PutBigEndian16(face->cmapStandIn, 20, 2);
        PutBigEndian16(face->cmapStandIn, 26, 0xFFFF); // end
        PutBigEndian16(face->cmapStandIn, 30, 0xFFFF); // start
        PutBigEndian16(face->cmapStandIn, 32, 1);      // delta
    }
    // The glyph names table as version 3 (no names), its other fields kept.
    if (face->post.length >= 32) {
        face->postStandIn.assign(face->data + face->post.offset, face->data + face->post.offset + 32);
        PutBigEndian16(face->postStandIn, 0, 3);
        PutBigEndian16(face->postStandIn, 2, 0);
    }
    return face;
}

const MappedFace* Mapped(const QString& path)
{
    static std::mutex lock;
    static std::map<QString, std::unique_ptr<MappedFace>> faces;
    const std::scoped_lock guard(lock);
    auto& face = faces[path];
    if (!face)
        face = MapFace(path);
    return face.get();
}

// What libHaru reads a face from: the mapped file, and once the face is loaded, the stand-ins
// in place of its character map and glyph names, so that the copy written holds neither.
struct FaceReader {
    const MappedFace* face = nullptr;
    qint64 position = 0;
    bool standIns = false;
};

void ReadPart(const Range& range, const std::vector<uchar>& standIn, qint64 from, qint64 to, HPDF_BYTE* out)
{
    if (!range.Overlaps(from, to))
        return;
    const qint64 first = std::max(from, range.offset);
    const qint64 last = std::min(to, range.offset + range.length);
    std::memset(out + (first - from), 0, static_cast<size_t>(last - first));
    const qint64 standInEnd = range.offset + static_cast<qint64>(standIn.size());
    for (qint64 at = first; at < std::min(last, standInEnd); ++at)
        out[at - from] = standIn[static_cast<size_t>(at - range.offset)];
}

HPDF_STATUS ReadFace(HPDF_Stream stream, HPDF_BYTE* out, HPDF_UINT* size)
{
    auto& reader = *static_cast<FaceReader*>(stream->attr);
    const qint64 from = reader.position;
    const qint64 to = std::min(reader.face->size, from + static_cast<qint64>(*size));
    const qint64 got = std::max<qint64>(0, to - from);
    if (got > 0) {
        std::memcpy(out, reader.face->data + from, static_cast<size_t>(got));
        if (reader.standIns) {
            ReadPart(reader.face->cmap, reader.face->cmapStandIn, from, to, out);
            ReadPart(reader.face->post, reader.face->postStandIn, from, to, out);
        }
    }
    reader.position += got;
    const bool whole = got == static_cast<qint64>(*size);
    *size = static_cast<HPDF_UINT>(got);
    return whole ? HPDF_OK : HPDF_STREAM_EOF;
}

HPDF_STATUS SeekFace(HPDF_Stream stream, HPDF_INT position, HPDF_WhenceMode mode)
{
    auto& reader = *static_cast<FaceReader*>(stream->attr);
    const qint64 base = mode == HPDF_SEEK_CUR ? reader.position : mode == HPDF_SEEK_END ? reader.face->size : 0;
    const qint64 target = base + position;
    if (target < 0 || target > reader.face->size)
        return HPDF_STREAM_EOF;
    reader.position = target;
    return HPDF_OK;
}

HPDF_INT32 TellFace(HPDF_Stream stream)
{
    return static_cast<HPDF_INT32>(static_cast<FaceReader*>(stream->attr)->position);
}

HPDF_UINT32 FaceSize(HPDF_Stream stream)
{
    return static_cast<HPDF_UINT32>(static_cast<FaceReader*>(stream->attr)->face->size);
}

std::string WithoutStyle(const std::string& name)
{
    return name.substr(0, name.find(','));
}

} // namespace

QString EmbeddedFaceFile(const std::string& reportFontName)
{
    const std::string family = WithoutStyle(reportFontName);
    const auto stand = std::find_if(kStands.begin(), kStands.end(),
                                    [&](const Stand& s) { return family == s.reportName; });
    const Stand& chosen = stand == kStands.end() ? kStands[1] : *stand;
    for (const QString& folder : FaceFolders()) {
        const QString path = folder + QString::fromLatin1(chosen.file);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

std::vector<QString> SetFaceFolders(std::vector<QString> folders)
{
    std::swap(FaceFolders(), folders);
    return folders;
}

struct EmbeddedFonts::Face {
    FaceReader reader;
    HPDF_Font font = nullptr;
    HPDF_FontDef def = nullptr;
    HPDF_Dict_BeforeWriteFunc libharuBeforeWrite = nullptr;
    std::vector<bool> used = std::vector<bool>(0x10000, false);
};

namespace {

// libHaru calls a font back before it writes it, with the font alone: the faces are found by
// their font.
std::mutex registryLock;
std::unordered_map<HPDF_Dict, EmbeddedFonts::Face*>& Registry()
{
    static std::unordered_map<HPDF_Dict, EmbeddedFonts::Face*> faces;
    return faces;
}

EmbeddedFonts::Face* Registered(HPDF_Dict font)
{
    const std::scoped_lock guard(registryLock);
    const auto found = Registry().find(font);
    return found == Registry().end() ? nullptr : found->second;
}

HPDF_STATUS Rewrite(HPDF_Dict stream, const std::string& bytes)
{
    HPDF_MemStream_FreeData(stream->stream);
    return HPDF_Stream_Write(stream->stream, reinterpret_cast<const HPDF_BYTE*>(bytes.data()),
                             static_cast<HPDF_UINT>(bytes.size()));
}

std::string Hex4(unsigned value)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out = "<0000>";
    for (int i = 4; i >= 1; --i, value >>= 4)
        out[static_cast<size_t>(i)] = digits[value & 15];
    return out;
}

// A Unicode map of the characters used: each code is its own character.
std::string ToUnicodeMap(const std::vector<unsigned>& codes)
{
    std::string map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    for (size_t start = 0; start < codes.size(); start += 100) {
        const size_t end = std::min(codes.size(), start + 100);
        map += std::to_string(end - start) + " beginbfchar\n";
        for (size_t i = start; i < end; ++i)
            map += Hex4(codes[i]) + ' ' + Hex4(codes[i]) + '\n';
        map += "endbfchar\n";
    }
    map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return map;
}

// Before a face is written: its map from codes to glyphs and its Unicode map hold only the
// characters used, so that only those glyphs are written and the text still reads back.
HPDF_STATUS BeforeFaceWritten(HPDF_Dict font)
{
    EmbeddedFonts::Face* face = Registered(font);
    if (!face)
        return HPDF_OK;
    std::vector<unsigned> codes;
    for (unsigned c = 0; c < face->used.size(); ++c)
        if (face->used[c])
            codes.push_back(c);
    const auto* attr = static_cast<HPDF_FontAttr>(font->attr);
    if (attr->map_stream) {
        std::string map(codes.empty() ? 2 : (codes.back() + 1) * 2, '\0');
        for (const unsigned c : codes) {
            const HPDF_UINT16 glyph = HPDF_TTFontDef_GetGlyphid(face->def, static_cast<HPDF_UINT16>(c));
            map[c * 2] = static_cast<char>(glyph >> 8);
            map[c * 2 + 1] = static_cast<char>(glyph & 0xFF);
        }
        if (const HPDF_STATUS status = Rewrite(attr->map_stream, map); status != HPDF_OK)
            return status;
    }
    // libHaru gives the font its encoding's CMap as the Unicode map, which viewers reject.
    if (const auto toUnicode = static_cast<HPDF_Dict>(HPDF_Dict_GetItem(font, "ToUnicode", HPDF_OCLASS_DICT))) {
        for (const char* key : {"Type", "CMapName", "CIDSystemInfo", "WMode"})
            if (HPDF_Dict_GetItem(toUnicode, key, HPDF_OCLASS_UNKNOWN))
                static_cast<void>(HPDF_Dict_RemoveElement(toUnicode, key));
        HPDF_Error_Reset(font->error);
        toUnicode->filter = font->filter;
        if (const HPDF_STATUS status = Rewrite(toUnicode, ToUnicodeMap(codes)); status != HPDF_OK)
            return status;
    }
    return face->libharuBeforeWrite ? face->libharuBeforeWrite(font) : HPDF_OK;
}

} // namespace

EmbeddedFonts::EmbeddedFonts(HPDF_Doc doc) : doc_(doc)
{
    HPDF_UseUTFEncodings(doc_);
}

EmbeddedFonts::~EmbeddedFonts()
{
    const std::scoped_lock guard(registryLock);
    for (const auto& [file, face] : faces_)
        if (face->font)
            Registry().erase(face->font);
}

HPDF_Font EmbeddedFonts::Font(const std::string& reportFontName)
{
    const std::string family = WithoutStyle(reportFontName);
    if (const auto known = byName_.find(family); known != byName_.end())
        return known->second;
    HPDF_Font& font = byName_[family];
    const QString file = EmbeddedFaceFile(family);
    const MappedFace* mapped = file.isEmpty() ? nullptr : Mapped(file);
    if (!mapped)
        return font;
    auto& face = faces_[file];
    if (face) {
        font = face->font;
        return font;
    }
    face = std::make_unique<Face>();
    face->reader.face = mapped;
    const HPDF_Stream stream =
        HPDF_CallbackReader_New(doc_->mmgr, ReadFace, SeekFace, TellFace, FaceSize, &face->reader);
    if (!stream)
        return font;
    // The definition owns the stream from here, and keeps reading glyphs from it until saved.
    face->def = HPDF_TTFontDef_Load(doc_->mmgr, stream, HPDF_TRUE);
    if (!face->def || HPDF_Doc_RegisterFontDef(doc_, face->def) != HPDF_OK)
        return font;
    face->reader.standIns = true;
    // A subset's name starts with six capitals of its own, one set a face in the document.
    std::string tag = "TVRLA";
    tag += static_cast<char>('A' + faces_.size() - 1);
    HPDF_TTFontDef_SetTagName(face->def, tag.data());
    face->font = HPDF_GetFont(doc_, face->def->base_font, "UTF-8");
    if (!face->font)
        return font;
    face->libharuBeforeWrite = face->font->before_write_fn;
    face->font->before_write_fn = BeforeFaceWritten;
    {
        const std::scoped_lock guard(registryLock);
        Registry()[face->font] = face.get();
    }
    byFont_[face->font] = face.get();
    font = face->font;
    return font;
}

void EmbeddedFonts::Note(HPDF_Font font, const QString& text)
{
    const auto owner = byFont_.find(font);
    if (owner == byFont_.end())
        return;
    auto& used = owner->second->used;
    for (const QChar c : text)
        used[c.unicode()] = true;
}

} // namespace report
