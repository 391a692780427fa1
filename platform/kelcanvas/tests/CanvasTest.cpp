#include "kelcanvas/Canvas.h"
#include "kelcanvas/Image.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace kel::canvas;

TEST(Canvas, FillsExactPixelRectangles)
{
    Image image(20, 10);
    Canvas canvas(image);
    canvas.fillRect({2, 3, 5, 6}, rgb(200, 0, 0));
    EXPECT_EQ(image.pixel(2, 3), rgb(200, 0, 0));
    EXPECT_EQ(image.pixel(4, 5), rgb(200, 0, 0));
    EXPECT_EQ(image.pixel(5, 5), rgb(255, 255, 255));   // right edge is outside
    EXPECT_EQ(image.pixel(4, 6), rgb(255, 255, 255));
}

TEST(Canvas, LinesLeaveOutTheirEndPoint)
{
    Image image(20, 20);
    Canvas canvas(image);
    canvas.line(1, 4, 9, 4, rgb(0, 0, 255));
    canvas.line(12, 2, 12, 8, rgb(0, 255, 0));
    EXPECT_EQ(image.pixel(1, 4), rgb(0, 0, 255));
    EXPECT_EQ(image.pixel(8, 4), rgb(0, 0, 255));
    EXPECT_EQ(image.pixel(9, 4), rgb(255, 255, 255));
    EXPECT_EQ(image.pixel(12, 7), rgb(0, 255, 0));
    EXPECT_EQ(image.pixel(12, 8), rgb(255, 255, 255));
}

TEST(Canvas, FrameIsOnePixelInside)
{
    Image image(10, 10);
    Canvas canvas(image);
    canvas.frameRect({1, 1, 6, 6}, 0);
    EXPECT_EQ(image.pixel(1, 1), 0u);
    EXPECT_EQ(image.pixel(5, 5), 0u);
    EXPECT_EQ(image.pixel(3, 3), rgb(255, 255, 255));
    EXPECT_EQ(image.pixel(6, 6), rgb(255, 255, 255));
}

TEST(Canvas, BoldTextIsWiderAndTextStaysInsideItsRectangle)
{
    Image image(200, 30);
    Canvas canvas(image);
    const Size normal = canvas.textExtent("Gg Hello");
    Font bold = canvas.font();
    bold.weight = 700;
    canvas.setFont(bold);
    EXPECT_GT(canvas.textExtent("Gg Hello").cx, normal.cx);
    EXPECT_GT(normal.cy, 5);
    canvas.drawText("WWWWWWWWWWWWWWWWWWWWWWWWWWW", {10, 5, 50, 25}, 0,
                    Canvas::SingleLine | Canvas::AlignVCenter | Canvas::EndEllipsis);
    int inside = 0;
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 30; ++y)
            if (image.pixel(x, y) != rgb(255, 255, 255)) {
                EXPECT_TRUE(x >= 10 && x < 50 && y >= 5 && y < 25) << x << "," << y;
                ++inside;
            }
    EXPECT_GT(inside, 20);
}

TEST(Canvas, CompactPathKeepsTheFileName)
{
    Image image(10, 10);
    Canvas canvas(image);
    const std::string path = "/home/someone/projects/deposit/models/block_model_final.csv";
    EXPECT_EQ(canvas.compactPath(path, 10000), path);
    const std::string shortened = canvas.compactPath(path, canvas.textExtent("/home/...block_model_final.csv").cx + 2);
    EXPECT_NE(shortened.find("..."), std::string::npos);
    EXPECT_EQ(shortened.substr(shortened.size() - 22), "/block_model_final.csv");
    EXPECT_EQ(shortened.substr(0, 5), "/home");
}

TEST(Image, WritesPng)
{
    Image image(8, 8);
    const auto path = std::filesystem::temp_directory_path() / "kelcanvas_image_test.png";
    ASSERT_TRUE(image.writePng(path.string()));
    EXPECT_GT(std::filesystem::file_size(path), 20u);
    std::filesystem::remove(path);
}
