// One picture per form as the program shows it at its default size, for a person to look
// at: "<form>.png" in the folder TAVREL_GALLERY_DIR names (build/gallery from `make gallery`).
#include "tests/support/forms/FormShots.h"

#include <QDir>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

class Gallery : public testing_support::SampleProject {};

TEST_F(Gallery, WritesAPictureOfEveryForm)
{
    const QString folder = qEnvironmentVariable("TAVREL_GALLERY_DIR");
    ASSERT_FALSE(folder.isEmpty()) << "TAVREL_GALLERY_DIR names the folder of the pictures";
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const testing_support::FormShot& shot : Shots()) {
        shot.bring([&](QWidget& window) {
            const QString file = folder + u'/' + shot.name + QStringLiteral(".png");
            EXPECT_TRUE(window.grab().save(file)) << file.toStdString();
        });
    }
}

} // namespace
