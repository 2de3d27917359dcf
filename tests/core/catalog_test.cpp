#include "support/builders.h"
#include "support/run_command.h"
#include "support/temp_dir.h"
#include "texts/catalog.h"
#include "texts/mo_catalog.h"
#include "texts/plural_rule.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace tw::words;
using namespace std::string_literals;

namespace
{

const char* const russianRule = "(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)";
const char* const polishRule = "(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)";

TEST(Catalog, PlaceholdersAreFilledAsACFormatReadsThem)
{
    struct Case {
        const char* pattern;
        std::initializer_list<std::string_view> values;
        const char* filled;
    };
    const Case cases[] = {
        { "Unable to open file \"%s\"", { "a.smg" }, "Unable to open file \"a.smg\"" },
        { "%s of %s", { "1", "2" }, "1 of 2" }, { "%2$s before %1$s", { "1", "2" }, "2 before 1" },
        { "100%% %s", { "done" }, "100% done" }, { "%d stays, %", { "x" }, "%d stays, %" },
        { "%s %s", { "only" }, "only " }, // a missing value fills nothing
        { "%s", { "%s" }, "%s" }, // a value is never read as a pattern
    };
    for (const Case& c : cases)
        EXPECT_EQ(fill(c.pattern, c.values), c.filled) << c.pattern;
}

TEST(Catalog, PluralRulesPickTheLanguagesForms)
{
    struct Case {
        const char* rule;
        uint64_t n;
        uint64_t form;
    };
    const Case cases[] = {
        { "(n != 1)", 1, 0 },
        { "(n != 1)", 0, 1 },
        { "n>1", 0, 0 },
        { "n>1", 2, 1 },
        { russianRule, 1, 0 },
        { russianRule, 21, 0 },
        { russianRule, 11, 2 },
        { russianRule, 3, 1 },
        { russianRule, 14, 2 },
        { russianRule, 22, 1 },
        { russianRule, 105, 2 },
        { polishRule, 1, 0 },
        { polishRule, 21, 2 },
        { polishRule, 24, 1 },
        { "0", 5, 0 },
        { "!(n<=1)", 2, 1 },
        { "n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5", 111, 4 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(pluralIndex(c.rule, c.n), c.form) << c.rule << " n=" << c.n;
    for (const char* broken : { "", "n %", "(n", "n ? 1", "n / 0", "x", "n = 1", "1 2" })
        EXPECT_FALSE(pluralIndex(broken, 3).has_value()) << broken;
    // Nested past any language's rule: refused, not followed down the stack.
    EXPECT_FALSE(pluralIndex(std::string(100000, '(') + "n" + std::string(100000, ')'), 1).has_value());
    EXPECT_FALSE(pluralIndex(std::string(100000, '!') + "n", 1).has_value());
}

const std::string russianHeader = std::string("Content-Type: text/plain; charset=UTF-8\n"
                                              "Plural-Forms: nplurals=3; plural=")
    + russianRule + ";\n";

TEST(Catalog, ReadsTextsContextsAndPluralForms)
{
    const auto catalog = MoCatalog::read(fixtures::moCatalog({
        { "", russianHeader },
        { "Backup", "Резервная копия" },
        { "Button3\x04Load CG15 File", "Загрузить CG15" },
        { "%s slot\0%s slots"s, "%s слот\0%s слота\0%s слотов"s },
        { "Untranslated", "" },
    }));
    ASSERT_TRUE(catalog.has_value());
    EXPECT_STREQ(catalog->find("Backup"), "Резервная копия");
    EXPECT_STREQ(catalog->find("Button3\x04Load CG15 File"), "Загрузить CG15");
    EXPECT_EQ(catalog->find("Load CG15 File"), nullptr);
    EXPECT_EQ(catalog->find("Untranslated"), nullptr);
    EXPECT_EQ(catalog->find(""), nullptr); // the header is no text
    EXPECT_STREQ(catalog->findPlural("%s slot", 1), "%s слот");
    EXPECT_STREQ(catalog->findPlural("%s slot", 3), "%s слота");
    EXPECT_STREQ(catalog->findPlural("%s slot", 11), "%s слотов");
}

TEST(Catalog, RefusesEveryCutOfACatalog)
{
    const std::string whole = fixtures::moCatalog({ { "", russianHeader }, { "Backup", "Копия" } });
    ASSERT_TRUE(MoCatalog::read(whole).has_value());
    for (size_t length = 0; length < whole.size(); ++length)
        EXPECT_FALSE(MoCatalog::read(whole.substr(0, length)).has_value()) << length;
    std::string wrongMagic = whole;
    wrongMagic[0] = 'x';
    EXPECT_FALSE(MoCatalog::read(wrongMagic).has_value());
    // A table or a string placed where adding its offset to a length would
    // wrap a 32-bit sum back inside the file.
    for (const size_t word : std::initializer_list<size_t> { 12, 16, 32 }) {
        std::string farOff = whole;
        farOff.replace(word, 4, "\xFC\xFF\xFF\xFF");
        EXPECT_FALSE(MoCatalog::read(farOff).has_value()) << word;
    }
}

// The catalog the page hands in takes every lookup; PlainEnglish and an
// empty catalog give the English words back.
TEST(Catalog, GivenCatalogAnswersUntilPlainEnglish)
{
    ASSERT_TRUE(useCatalog(fixtures::moCatalog({
        { "", russianHeader },
        { "Backup", "Копия" },
        { "Button3\x04Load CG15 File", "Загрузить CG15" },
        { "%s slot\0%s slots"s, "%s слот\0%s слота\0%s слотов"s },
    })));
    EXPECT_STREQ(tr("Backup"), "Копия");
    EXPECT_STREQ(tr(NC_("Button3", "Load CG15 File")), "Загрузить CG15");
    EXPECT_STREQ(tr("Reset"), "Reset");
    EXPECT_STREQ(trn("%s slot", "%s slots", 5), "%s слотов");
    {
        const PlainEnglish plain;
        EXPECT_STREQ(tr("Backup"), "Backup");
        EXPECT_STREQ(trn("%s slot", "%s slots", 5), "%s slots");
    }
    EXPECT_STREQ(tr("Backup"), "Копия");
    EXPECT_FALSE(useCatalog("not a catalog"));
    EXPECT_STREQ(tr("Backup"), "Backup");
    EXPECT_TRUE(useCatalog(""));
    EXPECT_TRUE(plainEnglish());
}

// Words looked up before the language changed are still whole after it:
// the page words a report once and shows it again; choosing a language
// again takes the catalog already read.
TEST(Catalog, WordsOutliveALanguageChange)
{
    const std::string german = fixtures::moCatalog({ { "Backup", "Sicherung" } });
    ASSERT_TRUE(useCatalog(german));
    const char* before = tr("Backup");
    ASSERT_TRUE(useCatalog(fixtures::moCatalog({ { "Backup", "Sauvegarde" } })));
    EXPECT_STREQ(tr("Backup"), "Sauvegarde");
    EXPECT_STREQ(before, "Sicherung");
    ASSERT_TRUE(useCatalog(german));
    EXPECT_EQ(tr("Backup"), before);
    ASSERT_TRUE(useCatalog(""));
    EXPECT_STREQ(before, "Sicherung");
}

// msgfmt's own output reads as the builder's does.
TEST(Catalog, ReadsWhatMsgfmtWrites)
{
    const fixtures::TempDir dir;
    const std::string po = dir.file("ru.po");
    std::ofstream(po) << "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                      << "\"Plural-Forms: nplurals=3; plural=" << russianRule << ";\\n\"\n\n"
                      << "msgctxt \"Button3\"\nmsgid \"Load CG15 File\"\nmsgstr \"Загрузить CG15\"\n\n"
                      << "#, c-format\nmsgid \"%s slot\"\nmsgid_plural \"%s slots\"\n"
                      << "msgstr[0] \"%s слот\"\nmsgstr[1] \"%s слота\"\nmsgstr[2] \"%s слотов\"\n";
    const std::string mo = dir.file("ru.mo");
    const auto result = fixtures::runCommand("msgfmt", { "--check", "-o", mo, po });
    if (result.status == 127)
        GTEST_SKIP() << "msgfmt is not installed";
    ASSERT_EQ(result.status, 0) << result.err;
    const fixtures::Bytes bytes = fixtures::readFile(mo);
    const auto catalog = MoCatalog::read(std::string(bytes.begin(), bytes.end()));
    ASSERT_TRUE(catalog.has_value());
    EXPECT_STREQ(catalog->find("Button3\x04Load CG15 File"), "Загрузить CG15");
    EXPECT_STREQ(catalog->findPlural("%s slot", 22), "%s слота");
}

} // namespace
