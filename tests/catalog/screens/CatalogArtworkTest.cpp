/*
 * Checks the pictures offered for expense categories and vehicle types by their opacity alone, so
 * two that differ only in colour count as alike. Both icon lists go into one collection, and a
 * category is therefore compared with the vehicle types as well. Each picture must first load and
 * cover enough of its area, then differ from the others of its size. At the end all of them are
 * drawn onto one sheet and saved as a PNG.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/CGContext.h"
#include "platform/graphics/IconSet.h"
#include "platform/graphics/UIGraphicsImageRenderer.h"
#include "platform/graphics/UIImage.h"
#include "platform/graphics/ViewRenderer.h"
#include "store/ExpenseIconContainer.h"
#include "store/VehicleIconContainer.h"
#include "tests/catalog/screens/CatalogScreenFixture.h"

namespace {

class CatalogArtworkTest : public CatalogScreenTest {};

// Every picture a person chooses an expense category or a vehicle type by
// tells its choice apart: no two of them draw alike (beyond a few edge
// pixels), and each draws a real glyph. The sheet of them all is written for
// the eye.
TEST_F(CatalogArtworkTest, EveryCategoryAndVehicleTypeHasAPictureOfItsOwn) {
    ASSERT_TRUE(IconSet::available());
    struct Picture {
        std::string name;
        std::shared_ptr<UIImage> image;
    };
    std::vector<Picture> pictures;
    for (const auto& name : ExpenseIconContainer::sharedInstance().getIconsArr())
        pictures.push_back({name, UIImage::imageNamed(name)});
    for (const auto& name : VehicleIconContainer::sharedInstance().getIconsArr())
        pictures.push_back({name, UIImage::imageNamed(name)});

    for (const auto& p : pictures) {
        ASSERT_NE(p.image, nullptr) << p.name;
        // Counts the pixels that are more than half opaque. A picture of 90 by 90 has 8100 pixels
        // and needs more than 810 of them.
        long ink = 0;
        for (int y = 0; y < p.image->pixelHeight(); ++y)
            for (int x = 0; x < p.image->pixelWidth(); ++x) ink += p.image->pixelAt(x, y).a > 128;
        EXPECT_GT(ink, p.image->pixelWidth() * p.image->pixelHeight() / 10) << p.name << " draws too little";
    }
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = i + 1; j < pictures.size(); ++j) {
            const UIImage& a = *pictures[i].image;
            const UIImage& b = *pictures[j].image;
            // Pixels can only be paired at equal sizes; pictures of different sizes pass without a
            // comparison.
            if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) continue;
            // An opacity step of 96 or less is ignored, which leaves out faint differences along
            // smoothed edges. At 90 by 90, more than 270 pixels must differ.
            long differing = 0;
            for (int y = 0; y < a.pixelHeight(); ++y)
                for (int x = 0; x < a.pixelWidth(); ++x)
                    differing += std::abs(a.pixelAt(x, y).a - b.pixelAt(x, y).a) > 96;
            EXPECT_GT(differing, a.pixelWidth() * a.pixelHeight() / 30)
                << pictures[i].name << " and " << pictures[j].name << " look alike";
        }

    const CGFloat cell = 40;
    const int across = 8;
    // Rounds up so that a last, partly filled row gets its space: 17 pictures make (17 + 7) / 8 =
    // 3 rows.
    const int rows = static_cast<int>((pictures.size() + across - 1) / across);
    auto sheet = UIGraphicsImageRenderer(CGSizeMake(cell * across, cell * rows), 3).imageWithActions([&](CGContext& c) {
        c.setFillColor(UIColor::whiteColor());
        c.fillRect(CGRectMake(0, 0, cell * across, cell * rows));
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const CGSize size = pictures[i].image->size();
            // Centres each picture in its cell. Picture 10 falls in column 2, row 1; at 30 by 30
            // points its corner lies at x 80 + 5 and y 40 + 5.
            c.drawImageInRect(*pictures[i].image,
                              CGRectMake((i % across) * cell + (cell - size.width) / 2,
                                         (i / across) * cell + (cell - size.height) / 2, size.width, size.height));
        }
    });
    auto png = UIImagePNGRepresentation(sheet);
    ASSERT_TRUE(png);
    EXPECT_TRUE(NSFileManager::createFileAtPath(screen::picturePath("sheet").string(), *png));
}

}  // namespace
