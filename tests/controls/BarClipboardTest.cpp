// TBarImage and the clipboard: copying its picture, taking its code from clipboard text,
// and watching the clipboard for new text.
#include "BarDecode.h"
#include "controls/BarImage.h"
#include "platform/vcl/Exception.h"
#include "tests/support/ScriptedBoxes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives TBarImage through the real application clipboard, so the tests share one global state and
// set or clear it before they rely on it. Copying is checked by reading the clipboard back and
// decoding the picture; pasting and watching are checked through the resulting Code and the events
// raised. Watching needs both ClipWatch and an assigned OnClipChange handler, and a new control
// already has such a handler, which takes the first line of new text as its code.
QClipboard& Clipboard()
{
    return *QGuiApplication::clipboard();
}

// Match has to be set before the picture kind: without Match, SetBarPicture turns a metafile kind
// back into picBMP. Painting is held off until the last line, so the barcode is drawn once with
// all values in place.
void DrawCode39(TBarImage& image, TPictures picture = picBMP)
{
    image.SetBarEnabled(false);
    image.SetBarType(cbarCODE39);
    image.SetMatch(true);
    image.SetBarPicture(picture);
    image.SetScale(2);
    image.SetCode(QStringLiteral("TAVREL"));
    image.SetBarEnabled(true);
}

TEST(BarClipboardTest, CopiesTheBitmap)
{
    TBarImage image;
    DrawCode39(image);
    image.CopyToClipboard();
    // QImage comparison also compares the pixel format, so the clipboard's image is brought to the
    // format of the control's bitmap first.
    const QImage copied = Clipboard().image().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(copied, image.Picture().BitmapView());
    EXPECT_EQ(bar_testing::Decode(copied, ZXing::BarcodeFormat::Code39), std::optional<std::string>("TAVREL"));
}

TEST(BarClipboardTest, CopiesAMetafileAsSvgWithABitmapBeside)
{
    for (const TPictures kind : {picEMF, picWMF}) {
        TBarImage image;
        DrawCode39(image, kind);
        ASSERT_TRUE(image.Picture().IsMetafile());
        // Emptied on both passes, so that data left by the previous kind cannot satisfy the
        // checks.
        Clipboard().clear();
        image.CopyToClipboard();
        const QMimeData* data = Clipboard().mimeData();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->data(QStringLiteral("image/svg+xml")), image.MetafileAsSvg());
        ASSERT_TRUE(data->hasImage());
        // The bitmap is decoded rather than compared, because a metafile picture is held as SVG
        // and the bitmap beside it is a rendering of its own.
        const QImage bitmap = qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(bar_testing::Decode(bitmap, ZXing::BarcodeFormat::Code39), std::optional<std::string>("TAVREL"));
    }
}

TEST(BarClipboardTest, EachMetafileKindHasItsOwnForm)
{
    const QString enhanced = QStringLiteral("image/x-enhanced-metafile+svg");
    const QString windows = QStringLiteral("image/x-windows-metafile+svg");
    struct KindCase {
        TPictures kind;
        QString present;
        QString absent;
    } cases[] = {{picEMF, enhanced, windows}, {picWMF, windows, enhanced}};
    // The two cases swap the expected and the forbidden format, so a copy that offered both forms
    // for either kind would fail.
    for (const KindCase& c : cases) {
        TBarImage image;
        DrawCode39(image, c.kind);
        Clipboard().clear();
        image.CopyToClipboard();
        const QMimeData* data = Clipboard().mimeData();
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(data->hasFormat(c.present)) << c.present.toStdString();
        EXPECT_FALSE(data->hasFormat(c.absent)) << c.absent.toStdString();
        const QByteArray svg = data->data(c.present);
        EXPECT_EQ(svg, image.MetafileAsSvg());
        EXPECT_TRUE(svg.contains("<svg")) << "the form holds an SVG document";
    }
}

TEST(BarClipboardTest, NothingToCopyLeavesTheClipboard)
{
    // A known text goes in first; copying without a picture must neither replace nor empty it.
    Clipboard().setText(QStringLiteral("kept"));
    TBarImage image;
    image.Clear();
    image.CopyToClipboard();
    EXPECT_EQ(Clipboard().text(), u"kept");
}

struct PasteCase {
    const char* name;
    QString clipboard;
    QString code;
};

TEST(BarClipboardTest, PasteTakesTheFirstLineUpTo256Characters)
{
    // 300 sevens are cut to 256. An empty first line is not taken as a code, nor is the second
    // line used in its place, so OLD stays.
    const PasteCase cases[] = {
        {"windows lines", QStringLiteral("ABC\r\nDEF\r\nGHI"), QStringLiteral("ABC")},
        {"linux lines", QStringLiteral("ABC\nDEF"), QStringLiteral("ABC")},
        {"one line", QStringLiteral("A-1 B"), QStringLiteral("A-1 B")},
        {"long", QString(300, u'7'), QString(256, u'7')},
        {"empty first line", QStringLiteral("\r\nABC"), QStringLiteral("OLD")},
    };
    for (const PasteCase& c : cases) {
        TBarImage image;
        image.SetBarType(cbarCODE39);
        // A previous code makes a refused paste visible: it must still be there afterwards.
        image.SetCode(QStringLiteral("OLD"));
        Clipboard().setText(c.clipboard);
        image.PasteFromClipboard();
        EXPECT_EQ(image.Code(), c.code) << c.name;
    }
}

TEST(BarClipboardTest, PasteOfTheCurrentCodeOrOfNoTextChangesNothing)
{
    TBarImage image;
    image.SetCode(QStringLiteral("4901234"));
    int changes = 0;
    // Assigned after SetCode, so the code set for preparation is not counted.
    image.SetOnChangeCode([&](TBarImage*, bool) { ++changes; });
    // The comparison is made with the first line alone: the text differs from the code, but its
    // first line equals it, so no change is raised.
    Clipboard().setText(QStringLiteral("4901234\r\nmore"));
    image.PasteFromClipboard();
    // Setting an image replaces the whole clipboard content, so no text is left to paste.
    Clipboard().setImage(QImage(4, 4, QImage::Format_ARGB32));
    image.PasteFromClipboard();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(image.Code(), u"4901234");
}

TEST(BarClipboardTest, WatchingTakesTheNextChangeNotTheTextAlreadyThere)
{
    Clipboard().setText(QStringLiteral("ALREADY"));
    TBarImage image;
    image.SetBarType(cbarCODE39);
    std::vector<std::string> events;
    // Makes a handler that notes its event with + for a watched change and - for any other. The
    // name is captured by value because the parameter ends with the call to record; events is
    // captured by reference and must outlive the control's use of the handlers.
    const auto record = [&](const char* name) {
        return [&events, name](TBarImage*, bool watch) { events.push_back(std::string(name) + (watch ? "+" : "-")); };
    };
    image.SetOnChangeCode(record("ChangeCode"));
    image.SetOnPaintBar(record("PaintBar"));
    image.SetOnPaintedBar(record("PaintedBar"));
    image.SetOnChangedCode(record("ChangedCode"));

    // Joining alone takes nothing: ALREADY was there before and raises no event.
    image.SetClipWatch(true);
    EXPECT_TRUE(image.ClipRegistered());
    EXPECT_TRUE(image.Code().isEmpty());
    EXPECT_TRUE(events.empty());

    // The first change after joining counts.
    Clipboard().setText(QStringLiteral("FIRST"));
    EXPECT_EQ(image.Code(), u"FIRST");
    // The whole chain runs inside setText, in this order, and all four events carry the watch
    // flag.
    EXPECT_EQ(events, (std::vector<std::string>{"ChangeCode+", "PaintBar+", "PaintedBar+", "ChangedCode+"}));
    EXPECT_TRUE(image.BarDisped());

    // Watched text follows the same first line rule as pasting.
    Clipboard().setText(QStringLiteral("SECOND\r\nTHIRD"));
    EXPECT_EQ(image.Code(), u"SECOND");

    image.SetClipWatch(false);
    EXPECT_FALSE(image.ClipRegistered());
    Clipboard().setText(QStringLiteral("IGNORED"));
    EXPECT_EQ(image.Code(), u"SECOND");

    // A code written afterwards by the program is not a watched change.
    events.clear();
    image.SetCode(QStringLiteral("PLAIN"));
    // Without the clear above, front() would still be the ChangeCode+ of FIRST.
    EXPECT_EQ(events.front(), "ChangeCode-");
}

TEST(BarClipboardTest, RegisteredOnlyWithAWatcherAssigned)
{
    TBarImage image;
    // A new control comes with a handler assigned, so it has to be removed explicitly to reach the
    // state without one.
    image.SetOnClipChange(nullptr);
    image.SetClipWatch(true);
    EXPECT_FALSE(image.ClipRegistered());
    Clipboard().setText(QStringLiteral("NOBODY"));
    EXPECT_TRUE(image.Code().isEmpty());

    int calls = 0;
    // ClipWatch is still on, so assigning a handler is enough to register at once, with no second
    // SetClipWatch.
    image.SetOnClipChange([&](QObject* sender) {
        EXPECT_EQ(sender, &image);
        ++calls;
    });
    EXPECT_TRUE(image.ClipRegistered());
    Clipboard().setText(QStringLiteral("SOMEBODY"));
    EXPECT_EQ(calls, 1);
    // The assigned handler stands in for the built-in one, so the text is no longer taken as the
    // code.
    EXPECT_TRUE(image.Code().isEmpty());
}

TEST(BarClipboardTest, AFailingWatcherIsShownInTheExceptionBox)
{
    testing_support::ScriptedBoxes boxes;
    // The answer has to be ready before the clipboard changes, because the box comes up during
    // setText.
    boxes.Answer(vcl::IDOK);
    TBarImage image;
    image.SetOnClipChange([](QObject*) { throw Exception(QStringLiteral("watch failed")); });
    image.SetClipWatch(true);
    Clipboard().setText(QStringLiteral("X"));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Last().text, u"watch failed");
    // A handler that throws does not end the watching.
    EXPECT_TRUE(image.ClipRegistered());
}

// The inner scope destroys the control while it is still registered. A connection left behind
// would call into the dead object at the next clipboard change, which is the setText after the
// scope.
TEST(BarClipboardTest, DestroyingAWatchingControlLeavesTheClipboardAlone)
{
    {
        TBarImage image;
        image.SetClipWatch(true);
    }
    Clipboard().setText(QStringLiteral("AFTER"));
    EXPECT_EQ(Clipboard().text(), u"AFTER");
}

} // namespace
