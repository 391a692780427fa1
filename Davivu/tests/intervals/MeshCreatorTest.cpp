#include "intervals/IsoFunctor.h"
#include "intervals/MeshCreator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// A ball of radius 4 in a box of 10, positive inside.
class Ball : public IsoFunctor {
public:
    double function(double x, double y, double z) override
    {
        return 4.0 - std::sqrt(x * x + y * y + z * z);
    }
    void getBox(double* xmin, double* xmax, double* ymin, double* ymax, double* zmin,
                double* zmax) const override
    {
        *xmin = *ymin = *zmin = -5.0;
        *xmax = *ymax = *zmax = 5.0;
    }
    double getCellSize() const override { return cell; }
    void setCellSize(double size) override { cell = size; }

    double cell = 1.0;
};

} // namespace

TEST(MeshCreator, ProgressGoesThroughTheCallersPointers)
{
    MeshCreator creator;
    creator.setProgressValue(0.5);
    creator.setProgressTitle("ignored");
    int32_t value = 0;
    char title[100] = "x";
    char message[100] = "y";
    creator.setProgressPtr(&value, title, message);
    creator.setProgressValue(0.5);
    EXPECT_EQ(value, 500);
    creator.setProgressValue(0.9999);
    EXPECT_EQ(value, 999);
    creator.setProgressTitle("Envelope");
    creator.setProgressMessage("Creating");
    EXPECT_STREQ(title, "Envelope");
    EXPECT_STREQ(message, "Creating");
    creator.setProgressMessage("");
    EXPECT_STREQ(message, "");
}

TEST(MeshCreator, RunAppendsAndSetFunctorEmpties)
{
    Ball ball;
    MeshCreator creator;
    creator.setFunctor(&ball, 1.0);
    creator.run();
    const int32_t once = creator.getMesh().size();
    ASSERT_GT(once, 0);
    creator.run();
    EXPECT_EQ(creator.getMesh().size(), 2 * once);
    BMMesh copy(0.1);
    creator.getMesh(&copy);
    EXPECT_EQ(copy.size(), 2 * once);
    creator.setFunctor(&ball, 1.0);
    EXPECT_EQ(creator.getMesh().size(), 0);
    EXPECT_EQ(copy.size(), 2 * once);
}

TEST(MeshCreator, CellSizeComesFromTheFunctor)
{
    Ball ball;
    MeshCreator creator;
    creator.setFunctor(&ball, 1.0);
    creator.run();
    const int32_t fine = creator.getMesh().size();
    ball.setCellSize(2.0);
    creator.setFunctor(&ball, 1.0);
    creator.run();
    EXPECT_LT(creator.getMesh().size(), fine);
    ball.setCellSize(0.0);
    creator.setFunctor(&ball, 1.0);
    creator.run();
    EXPECT_EQ(creator.getMesh().size(), 0);
}
