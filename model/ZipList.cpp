#include "model/ZipList.h"

#include "foundation/TSCommonLib.h"
#include "model/Globals.h"
#include "model/RegistryKeys.h"
#include "model/TavrelSettings.h"
#include "platform/vcl/NarrowText.h"

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace Tavrel {

namespace {

constexpr std::size_t kLineBytes = 511;

void AddLine(std::string line)
{
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    std::vector<UnicodeString> fields;
    if (TSCommonLib::CSVDivide(ToWideString(line), fields) != 4)
        return;
    typZip& zip = ZipList[ToNarrowString(fields[0])];
    zip = {fields[0], fields[1], fields[2], fields[3]};
}

ZipListSource& Source()
{
    static ZipListSource source = [] { return GetMyFolderPath() + QString::fromUtf16(ZIP_CODE_CSV); };
    return source;
}

// Whether a read was tried since the start or the last change of source: a missing table is
// tried once, not at every look-up.
bool readTried = false;

} // namespace

bool ReadZipList()
{
    return ReadZipListFrom(Source()());
}

ZipListSource SetZipListSource(ZipListSource source)
{
    readTried = false;
    return std::exchange(Source(), std::move(source));
}

bool ReadZipListFrom(const QString& path)
{
    readTried = true;
    std::ifstream file(path.toStdString(), std::ios::binary);
    if (!file)
        return false;
    ZipList.clear();
    std::string line;
    while (std::getline(file, line)) {
        // A line past the limit is taken in pieces, each a line of its own.
        for (std::size_t at = 0; at < line.size() || at == 0; at += kLineBytes)
            AddLine(line.substr(at, kLineBytes));
    }
    return true;
}

bool GetAdressFromZipCode(const UnicodeString& zipCode, UnicodeString& prefecture, UnicodeString& city,
                          UnicodeString& town)
{
    if (!readTried)
        static_cast<void>(ReadZipList()); // a missing table answers every code as unknown, as before
    const auto found = ZipList.find(ToNarrowString(zipCode));
    if (found == ZipList.end())
        return false;
    prefecture = found->second.Prefecture;
    city = found->second.City;
    town = found->second.Town.contains(u"以下に掲載がない場合") ? UnicodeString() : found->second.Town;
    return true;
}

} // namespace Tavrel
