#include "variography/VariogramsSet.h"

#include "constants/DomainConstants.h"
#include "sql/ProjectDatabase.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(VariogramsSetMaster, LibrarySetIsTheMasterBeforeAnyRegistration)
{
    VariogramsSet* const master = VariogramsSet::getMaster(nullptr);
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->getType(), 118);
    EXPECT_TRUE(master->isSavingPair());
    EXPECT_EQ(master->size(), 0);

    {
        VariogramsSet other;   // a later instance does not replace the master
        EXPECT_EQ(VariogramsSet::getMaster(nullptr), master);
        EXPECT_EQ(VariogramsSet::getMaster(&other), &other);
        EXPECT_EQ(VariogramsSet::getMaster(nullptr), &other);
        EXPECT_EQ(VariogramsSet::getMaster(master), master);
    }
    EXPECT_EQ(VariogramsSet::getMaster(nullptr), master);
}

TEST(VariogramsSetMaster, DestroyedMasterLeavesNoDanglingPointer)
{
    VariogramsSet* const master = VariogramsSet::getMaster(nullptr);
    {
        VariogramsSet registered;
        VariogramsSet::getMaster(&registered);
    }
    EXPECT_EQ(VariogramsSet::getMaster(nullptr), nullptr);
    VariogramsSet::getMaster(master);
}

TEST(VariogramsSetStorage, SavedUnderTheVariogramSetName)
{
    flatfiles::test::ProjectDatabase project;
    VariogramsSet set;
    set.saveToDB(project.db.get());
    // The set's version row is kept under its set-type name.
    EXPECT_EQ(project.value("SELECT COUNT(*) FROM " + std::string(ZRM_VERSION) + " WHERE Object = '"
                            + std::string(ZRM_SET_VARIOGRAMS) + "'"),
              "1");
}

TEST(VariogramsSetStream, PairSavingFlagRoundTrips)
{
    for (const int mode : {0, 1, 2}) {
        for (const bool saving : {false, true}) {
            VariogramsSet written;
            written.setIsSavingPair(saving);
            written.setSerialMode(mode);
            std::stringstream stream;
            written.serialize(&stream, false, true);
            if (mode == 2) {   // only the XML-like mode writes names
                EXPECT_NE(stream.str().find("savePair"), std::string::npos) << "mode " << mode;
            }
            VariogramsSet read;
            read.setIsSavingPair(!saving);
            read.setSerialMode(mode);
            stream.seekg(0);
            read.serialize(&stream, true, true);
            EXPECT_EQ(read.isSavingPair(), saving) << "mode " << mode;
        }
    }
}

} // namespace
