#include "objects/KelSimpleStamp.h"
#include "objects/KelStream.h"
#include "objects/KelStreamDummy.h"

#include "StreamTestObjects.h"
#include "sql/SqlTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// ---- Fields in stamp mode ----------------------------------------------------------

TEST(StampMode, GetStampDeclaresOnePropertyPerFieldUnderPrefixAndName)
{
    AllKinds object = AllKinds::sample();
    KelSimpleStamp stamp;
    object.getStamp(&stamp, std::string());

    struct Expected {
        const char* key;
        int32_t kind;
    };
    const Expected expected[] = {{"_i", 0}, {"_u", 0}, {"_f", 1}, {"_d", 1}, {"_s", 3}, {"_b", 2}, {"_c", 3}};
    // No property for the 64-bit integer and the blob; the prefix comes last.
    ASSERT_EQ(stamp.getPropertiesCount(), 8);
    EXPECT_EQ(stamp.getPropertyName(7), "KelStamp_Prefix");
    for (int32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(stamp.getPropertyName(i), expected[i].key);
        EXPECT_EQ(stamp.getPropertyType(i), expected[i].kind) << expected[i].key;
        EXPECT_EQ(stamp.getLabel(i), std::string(expected[i].key).substr(1));
    }
    long i = 0, u = 0;
    double f = 0, d = 0;
    std::string s, c;
    bool b = false;
    stamp.getProperty("_i", &i);
    stamp.getProperty("_u", &u);
    stamp.getProperty("_f", &f);
    stamp.getProperty("_d", &d);
    stamp.getProperty("_s", &s);
    stamp.getProperty("_b", &b);
    stamp.getProperty("_c", &c);
    EXPECT_EQ(i, -7);
    EXPECT_EQ(static_cast<uint32_t>(u), 4000000000u);
    EXPECT_EQ(f, static_cast<double>(0.1f));
    EXPECT_EQ(d, 1.0 / 3.0);
    EXPECT_EQ(s, "a\nb");
    EXPECT_TRUE(b);
    EXPECT_EQ(c, "x");
    EXPECT_EQ(object.getSerialMode(), 0);
}

TEST(StampMode, SetByStampReadsFieldsBackAndLeavesTheRest)
{
    AllKinds object = AllKinds::sample();
    KelSimpleStamp stamp;
    object.getStamp(&stamp, std::string());
    stamp.setProperty("_i", 12L);
    stamp.setProperty("_u", static_cast<long>(static_cast<int32_t>(3000000000u)));
    stamp.setProperty("_d", 2.5);
    stamp.setProperty("_s", std::string("edited"));
    stamp.setProperty("_b", false);
    stamp.setProperty("_c", std::string(""));  // an empty text leaves the character

    AllKinds back = AllKinds::sample();
    back.ll = 99;
    back.blob = "own blob";
    back.f = 9.0f;
    KelSimpleStamp partial = stamp;
    back.setByStamp(partial, std::string());
    EXPECT_EQ(back.i, 12);
    EXPECT_EQ(back.u, 3000000000u);
    EXPECT_EQ(back.f, 0.1f);
    EXPECT_EQ(back.d, 2.5);
    EXPECT_EQ(back.s, "edited");
    EXPECT_FALSE(back.b);
    EXPECT_EQ(back.c, 'x');
    EXPECT_EQ(back.ll, 99);
    EXPECT_EQ(back.blob, "own blob");

    KelSimpleStamp other;
    other.addProperty("_c", "c", "zeta", true, false, true);
    back.setByStamp(other, std::string());
    EXPECT_EQ(back.c, 'z');
    EXPECT_EQ(back.i, 12);  // no property: field unchanged
}

TEST(StampMode, ReadingLooksUpUnderThePrefixThenTakesTheSheetsPrefix)
{
    Named object;
    object.name = "original";
    KelSimpleStamp stamp;
    std::string prefix = "set";
    object.getStamp(&stamp, &prefix);
    ASSERT_EQ(stamp.getPropertiesCount(), 2);
    EXPECT_EQ(stamp.getPropertyName(0), "set_name");
    EXPECT_EQ(stamp.getPropertyName(1), "KelStamp_Prefix");
    EXPECT_EQ(stamp.getLabel(1), "Prefix");

    stamp.setProperty("set_name", "renamed");
    stamp.setProperty("KelStamp_Prefix", "other");
    Named back;
    std::string readPrefix = "set";
    back.inoutStamp(&stamp, &readPrefix, true);
    EXPECT_EQ(back.name, "renamed");
    EXPECT_EQ(readPrefix, "other");

    Named none;
    std::string unknownPrefix = "nothing";
    none.inoutStamp(&stamp, &unknownPrefix, true);
    EXPECT_EQ(none.name, "");
    EXPECT_EQ(unknownPrefix, "other");
}

TEST(StampMode, MembersTakeTheirNameBeforeTheOwnersPrefix)
{
    Holder holder;
    holder.n = 3;
    holder.own = TestPoint(1.5, -2.0);
    holder.follower = TestPoint(0.5, 4.0);
    holder.tail = "end";
    KelSimpleStamp stamp;
    holder.getStamp(&stamp, std::string("h"));
    std::vector<std::string> names;
    for (int32_t i = 0; i < stamp.getPropertiesCount(); ++i)
        names.push_back(stamp.getPropertyName(i));
    EXPECT_EQ(names, (std::vector<std::string>{"h_n", "own_h_xCoord", "own_h_yCoord", "follower_h_xCoord",
                                               "follower_h_yCoord", "h_tail", "KelStamp_Prefix"}));

    stamp.setProperty("follower_h_yCoord", 8.0);
    Holder back;
    back.setByStamp(stamp, "h");
    EXPECT_EQ(back.own.xCoord, 1.5);
    EXPECT_EQ(back.follower.yCoord, 8.0);
    EXPECT_EQ(back.tail, "end");
}

// A member whose fields its owner writes itself, through setSerialStamp.
class Flat : public KelLightWeightObject {
public:
    KelStream* createInstance() const override { return new Flat(); }
    using KelStream::createInstance;
    void serialize(std::iostream* stream, bool read, bool sized) override
    {
        int32_t size = 0;
        const int32_t start = serializeStart(stream, read, sized, size);
        inout(stream, count, "count", read);
        setSerialStamp(&inner, "inner");
        inner.inout(stream, inner.name, "name", read);
        clearSerialStamp(&inner);
        serializeEnd(stream, read, sized, start, size);
    }
    int32_t count = 0;
    Named inner;
};

TEST(StampMode, SetSerialStampPutsTheOwnersPrefixFirst)
{
    Flat flat;
    flat.count = 2;
    flat.inner.name = "in";
    KelSimpleStamp stamp;
    flat.getStamp(&stamp, std::string("p"));
    EXPECT_EQ(stamp.getPropertyName(0), "p_count");
    EXPECT_EQ(stamp.getPropertyName(1), "p_inner_name");
    std::stringstream plain;
    flat.inner.serialize(&plain, false, false);  // the stamp was cleared from the member
    EXPECT_EQ(plain.str(), "in\n");
}

// ---- Stamps inside object streams ---------------------------------------------------

std::string writeStamp(KelStamp* stamp, int32_t mode, bool sized)
{
    KelStreamDummy writer;
    writer.setSerialMode(mode);
    std::stringstream stream;
    writer.serializeStamp(stamp, &stream, false, sized);
    return stream.str();
}

TEST(SerializeStamp, WritesCountFieldsAndGroupsCount)
{
    KelSimpleStamp stamp;
    stamp.addProperty("a", "A", 1L, "", true, true);
    stamp.addProperty("b", "B", 2L, "", true, true);
    EXPECT_EQ(writeStamp(&stamp, 1, false), "2 a\n0 1 b\n0 2 0 ");
    EXPECT_EQ(writeStamp(nullptr, 1, false), "0 ");
}

TEST(SerializeStamp, WritesEveryKindInXmlMode)
{
    KelSimpleStamp stamp;
    stamp.addProperty("t", "T", "x y", true, false, true);
    stamp.addProperty("r", "R", 0.5, "", true, true);
    EXPECT_EQ(writeStamp(&stamp, 2, true),
              "<Stamp>\n<propertiesCount>\n2\n</propertiesCount>\n"
              "<fieldName>\nt\n</fieldName>\n<type>\n3\n</type>\n<value>\nx y\n</value>\n"
              "<fieldName>\nr\n</fieldName>\n<type>\n1\n</type>\n<value>\n0.5\n</value>\n"
              "<groupsCount>\n0\n</groupsCount>\n</Stamp>\n");
}

// A sheet with one property of each kind and a group of two elements.
void declareSheet(KelSimpleStamp& stamp)
{
    stamp.addProperty("n", "N", 0, "", true, true);
    stamp.addProperty("r", "R", 0.0, "", true, true);
    stamp.addProperty("b", "B", false, true, -1, true);
    stamp.addProperty("t", "T", "", true, false, true);
    stamp.addGroup("holes");
    for (const char* key : {"DH1", "DH2"}) {
        stamp.createGroupElement("holes", key);
        stamp.getGroupElement("holes", key)->addProperty("depth", "Depth", 0.0, "m", true, true);
    }
}

void fillSheet(KelSimpleStamp& stamp)
{
    stamp.setProperty("n", -5);
    stamp.setProperty("r", 1.0 / 3.0);
    stamp.setProperty("b", true);
    stamp.setProperty("t", "two\nlines");
    stamp.getGroupElement("holes", "DH1")->setProperty("depth", 120.5);
    stamp.getGroupElement("holes", "DH2")->setProperty("depth", 80.25);
}

class SerializeStampModes : public ::testing::TestWithParam<int32_t> {};

TEST_P(SerializeStampModes, ReadsBackIntoADeclaredSheet)
{
    KelSimpleStamp written;
    declareSheet(written);
    fillSheet(written);
    const std::string bytes = writeStamp(&written, GetParam(), true) + "tail\n";

    KelSimpleStamp read;
    declareSheet(read);
    KelStreamDummy reader;
    reader.setSerialMode(GetParam());
    std::stringstream stream(bytes);
    reader.serializeStamp(&read, &stream, true, true);
    std::string tail;
    std::getline(stream, tail);
    EXPECT_EQ(tail, "tail");

    int n = 0;
    double r = 0, depth1 = 0, depth2 = 0;
    bool b = false;
    std::string t;
    read.getProperty("n", &n);
    read.getProperty("r", &r);
    read.getProperty("b", &b);
    read.getProperty("t", &t);
    read.getGroupElement("holes", "DH1")->getProperty("depth", &depth1);
    read.getGroupElement("holes", "DH2")->getProperty("depth", &depth2);
    EXPECT_EQ(n, -5);
    EXPECT_NEAR(r, 1.0 / 3.0, 1e-14);
    EXPECT_TRUE(b);
    EXPECT_EQ(t, "two\nlines");
    EXPECT_EQ(depth1, 120.5);
    EXPECT_EQ(depth2, 80.25);
}

INSTANTIATE_TEST_SUITE_P(Modes, SerializeStampModes, ::testing::Values(0, 1, 2));

TEST(SerializeStamp, SheetWithoutTheGroupsSkipsThemInASizedBlock)
{
    KelSimpleStamp written;
    declareSheet(written);
    fillSheet(written);
    for (int32_t mode : {0, 1}) {
        const std::string bytes = writeStamp(&written, mode, true) + "tail\n";
        KelSimpleStamp bare;
        bare.addProperty("n", "N", 0, "", true, true);
        KelStreamDummy reader;
        reader.setSerialMode(mode);
        std::stringstream stream(bytes);
        reader.serializeStamp(&bare, &stream, true, true);
        int n = 0;
        bare.getProperty("n", &n);
        EXPECT_EQ(n, -5) << mode;
        EXPECT_EQ(bare.getPropertiesCount(), 1);  // nothing is declared by reading
        std::string tail;
        std::getline(stream, tail);
        EXPECT_EQ(tail, "tail") << mode;
    }
}

TEST(SerializeStamp, ElementMissingFromTheSheetIsConsumedWithoutAStamp)
{
    KelSimpleStamp written;
    declareSheet(written);
    fillSheet(written);
    const std::string bytes = writeStamp(&written, 1, true);

    KelSimpleStamp read;
    declareSheet(read);
    // The reader's second element is keyed differently: the stream's DH2 is unknown.
    KelSimpleStamp other;
    other.addProperty("n", "N", 0, "", true, true);
    other.addProperty("r", "R", 0.0, "", true, true);
    other.addProperty("b", "B", false, true, -1, true);
    other.addProperty("t", "T", "", true, false, true);
    other.addGroup("holes");
    other.createGroupElement("holes", "DH1");
    other.getGroupElement("holes", "DH1")->addProperty("depth", "Depth", 0.0, "m", true, true);
    other.createGroupElement("holes", "DH9");
    other.getGroupElement("holes", "DH9")->addProperty("depth", "Depth", -1.0, "m", true, true);

    KelStreamDummy reader;
    reader.setSerialMode(1);
    std::stringstream stream(bytes);
    reader.serializeStamp(&other, &stream, true, true);
    EXPECT_FALSE(stream.fail());
    double depth1 = 0, depth9 = 0;
    other.getGroupElement("holes", "DH1")->getProperty("depth", &depth1);
    other.getGroupElement("holes", "DH9")->getProperty("depth", &depth9);
    EXPECT_EQ(depth1, 120.5);
    EXPECT_EQ(depth9, -1.0);
}

// ---- Stored preferences -------------------------------------------------------------

class StoredPreferences : public kel::test::TempDatabase {
protected:
    static void declare(KelSimpleStamp& stamp)
    {
        stamp.addProperty("n", "N", 0, "", true, true);
        stamp.addProperty("r", "R", 0.0, "", true, true);
        stamp.addProperty("on", "On", false, true, -1, true);
        stamp.addProperty("off", "Off", true, true, -1, true);
        stamp.addProperty("t", "T", "", true, false, true);
    }

    static KelSimpleStamp filled()
    {
        KelSimpleStamp stamp;
        declare(stamp);
        stamp.setProperty("n", 42);
        stamp.setProperty("r", 0.1 + 0.2);
        stamp.setProperty("on", true);
        stamp.setProperty("off", false);
        stamp.setProperty("t", "O'Brien; DROP TABLE x; --");
        return stamp;
    }

    int rows(const std::string& table, const std::string& where = "1")
    {
        return std::stoi(value("SELECT COUNT(*) FROM [" + table + "] WHERE " + where + ";"));
    }
};

TEST_F(StoredPreferences, SavesOneRowPerPropertyAndLoadsItBack)
{
    KelSimpleStamp saved = filled();
    ASSERT_TRUE(KelStream::saveStamp(saved, db.get(), "Sheet", "TAB_PREFERENCES", 3));
    EXPECT_EQ(rows("TAB_PREFERENCES"), 5);
    EXPECT_EQ(value("SELECT lValue FROM TAB_PREFERENCES WHERE FieldName = 'on';"), "1");
    EXPECT_EQ(value("SELECT lValue FROM TAB_PREFERENCES WHERE FieldName = 'off';"), "0");
    EXPECT_EQ(value("SELECT lValue || '/' || sValue || '/' || dValue FROM TAB_PREFERENCES WHERE FieldName = 'n';"),
              "42//0.0");
    EXPECT_EQ(value("SELECT sValue FROM TAB_PREFERENCES WHERE FieldName = 't';"), "O'Brien; DROP TABLE x; --");
    EXPECT_EQ(value("SELECT COUNT(*) FROM pragma_table_info('TAB_PREFERENCES');"), "6");

    KelSimpleStamp loaded;
    declare(loaded);
    loaded.addProperty("extra", "Extra", 7, "", true, true);
    ASSERT_TRUE(KelStream::loadStamp(&loaded, db.get(), "Sheet", "TAB_PREFERENCES", 3));
    EXPECT_EQ(loaded.getHashCode(0, {"extra"}), saved.getHashCode(0));
    double r = 0;
    loaded.getProperty("r", &r);
    EXPECT_EQ(r, 0.1 + 0.2);  // reals keep every bit
    int extra = 0;
    loaded.getProperty("extra", &extra);
    EXPECT_EQ(extra, 7);

    KelSimpleStamp otherIndex;
    declare(otherIndex);
    ASSERT_TRUE(KelStream::loadStamp(&otherIndex, db.get(), "Sheet", "TAB_PREFERENCES", 4));
    int n = -1;
    otherIndex.getProperty("n", &n);
    EXPECT_EQ(n, 0);
}

TEST_F(StoredPreferences, LoadsFromTheTableItWasSavedTo)
{
    KelSimpleStamp mine = filled();
    ASSERT_TRUE(KelStream::saveStamp(mine, db.get(), "Sheet", "MY_PREFS", 0));
    KelSimpleStamp decoy;
    declare(decoy);
    decoy.setProperty("n", -1);
    ASSERT_TRUE(KelStream::saveStamp(decoy, db.get(), "Sheet", "TAB_PREFERENCES", 0));

    KelSimpleStamp loaded;
    declare(loaded);
    ASSERT_TRUE(KelStream::loadStamp(&loaded, db.get(), "Sheet", "MY_PREFS", 0));
    int n = 0;
    loaded.getProperty("n", &n);
    EXPECT_EQ(n, 42);

    ASSERT_TRUE(KelStream::saveStampValue(db.get(), "Last", "path", "/data/a.csv", "MY_PREFS", 1));
    std::string path;
    ASSERT_TRUE(KelStream::loadStampValue(db.get(), "Last", "path", &path, "MY_PREFS", 1));
    EXPECT_EQ(path, "/data/a.csv");
    std::string none = "stale";
    EXPECT_TRUE(KelStream::loadStampValue(db.get(), "Last", "path", &none, "TAB_PREFERENCES", 1));
    EXPECT_EQ(none, "");
}

TEST_F(StoredPreferences, SavingAgainReplacesTheSheet)
{
    KelSimpleStamp first = filled();
    ASSERT_TRUE(KelStream::saveStamp(first, db.get(), "Sheet", "P", 0));
    ASSERT_TRUE(KelStream::saveStamp(first, db.get(), "Kept", "P", 0));
    KelSimpleStamp second;
    second.addProperty("only", "Only", 1, "", true, true);
    ASSERT_TRUE(KelStream::saveStamp(second, db.get(), "Sheet", "P", 0));
    EXPECT_EQ(rows("P", "Name = 'Sheet'"), 1);
    EXPECT_EQ(rows("P", "Name = 'Kept'"), 5);

    ASSERT_TRUE(KelStream::saveStampValue(db.get(), "Kept", "single", "v", "P", 0));
    EXPECT_EQ(rows("P", "Name = 'Kept'"), 1);
}

TEST_F(StoredPreferences, TableAndSheetNamesCannotChangeTheStatements)
{
    KelSimpleStamp stamp = filled();
    const std::string table = "odd] \"name\"; DROP TABLE t";
    const std::string name = "it's";
    exec("CREATE TABLE t (x);");
    ASSERT_TRUE(KelStream::saveStamp(stamp, db.get(), name, table, 0));
    EXPECT_EQ(value("SELECT COUNT(*) FROM sqlite_master WHERE name = 't';"), "1");
    EXPECT_EQ(value("SELECT COUNT(*) FROM \"odd] \"\"name\"\"; DROP TABLE t\" WHERE Name = 'it''s';"), "5");

    KelSimpleStamp loaded;
    declare(loaded);
    ASSERT_TRUE(KelStream::loadStamp(&loaded, db.get(), name, table, 0));
    EXPECT_EQ(loaded.getHashCode(0), stamp.getHashCode(0));
}

TEST_F(StoredPreferences, WithoutDatabaseSaversThrowAndLoadersFail)
{
    KelSimpleStamp stamp = filled();
    try {
        KelStream::saveStamp(stamp, nullptr, "Sheet", "P", 0);
        FAIL() << "no exception";
    } catch (const SqlDatabaseOpenException& e) {
        EXPECT_STREQ(e.what(), "No database open.");
    }
    EXPECT_THROW(KelStream::saveStampValue(nullptr, "Sheet", "f", "v", "P", 0), SqlDatabaseOpenException);
    EXPECT_FALSE(KelStream::loadStamp(&stamp, nullptr, "Sheet", "P", 0));
    std::string text;
    EXPECT_FALSE(KelStream::loadStampValue(nullptr, "Sheet", "f", &text, "P", 0));
}

TEST_F(StoredPreferences, DatabaseErrorsGiveFalse)
{
    // A view of that name can be read but not written.
    exec("CREATE VIEW V AS SELECT 'a' AS Name, 0 AS idx, 'f' AS FieldName, 0 AS lValue, '' AS sValue,"
         " 0 AS dValue;");
    KelSimpleStamp stamp = filled();
    EXPECT_FALSE(KelStream::saveStamp(stamp, db.get(), "Sheet", "V", 0));
    EXPECT_FALSE(KelStream::saveStampValue(db.get(), "Sheet", "f", "v", "V", 0));
    EXPECT_FALSE(KelStream::loadStamp(&stamp, db.get(), "Sheet", "MISSING", 0));
}

// A sheet whose second property is of no known kind.
class PartlyTyped : public KelSimpleStamp {
public:
    int32_t getPropertyType(int32_t position) const override
    {
        return position == 1 ? kUnknown : KelSimpleStamp::getPropertyType(position);
    }
};

TEST_F(StoredPreferences, PropertyOfUnknownKindEndsTheSave)
{
    PartlyTyped stamp;
    stamp.addProperty("a", "A", 1, "", true, true);
    stamp.addProperty("b", "B", 2, "", true, true);
    stamp.addProperty("c", "C", 3, "", true, true);
    EXPECT_FALSE(KelStream::saveStamp(stamp, db.get(), "Sheet", "P", 0));
    EXPECT_EQ(rows("P"), 1);
}

} // namespace
