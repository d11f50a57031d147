// Classifying the extensions of photo slot files.
#include "model/imaging/MediaType.h"

#include <gtest/gtest.h>

namespace {

// Case and surrounding blanks don't matter but the leading dot does: " .jpeg " gives media 1 and
// image 2, while "jpg" gives 0 for both. The two video extensions give media 2 with image 0.
TEST(MediaType, ClassifiesExtensionsWhateverTheirCaseAndBlanks)
{
    struct Case {
        const char* ext;
        int media;
        int image;
    };
    const std::vector<Case> cases = {
        {".bmp", 1, 1}, {".JPG", 1, 2},  {" .jpeg ", 1, 2}, {".Png", 1, 3}, {".avi", 2, 0},
        {".WMV", 2, 0}, {".gif", 0, 0}, {"jpg", 0, 0},      {"", 0, 0},     {".mp4", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ext);
        EXPECT_EQ(Tavrel::GetMediaType(QString::fromUtf8(c.ext)), c.media);
        EXPECT_EQ(Tavrel::GetImageType(QString::fromUtf8(c.ext)), c.image);
    }
}

TEST(MediaType, TheExtensionIsTakenFromTheLastPartOfAPath)
{
    EXPECT_EQ(Tavrel::ExtractFileExt("000\\2026121309453000.JPG"), ".JPG");
    // The only dot stands before the last separator, so it belongs to a folder and the result is
    // empty.
    EXPECT_EQ(Tavrel::ExtractFileExt("/a.b/name"), "");
    // A backslash separates parts just as a slash does.
    EXPECT_EQ(Tavrel::ExtractFileExt("a.b\\name"), "");
    EXPECT_EQ(Tavrel::ExtractFileExt("archive.tar.gz"), ".gz");
}

} // namespace
