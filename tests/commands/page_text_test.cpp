#include "commands/page_text.h"

#include "commands/given_files.h"
#include "commands/number_text.h"
#include "commands/page_sentences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tw::commands;

namespace
{

// The sentences that change with how many files they speak of: the page
// picks one of two templates by the count, and each must agree with it.
TEST(PageText, SentencesAgreeWithHowManyFilesTheySpeakOf)
{
    const struct {
        std::function<std::string(size_t)> sentence;
        const char* one;
        const char* several;
    } cases[] = {
        { [](size_t n) { return text::everyFile("3", n); }, "the one file", "all 3 files" },
        { [](size_t n) { return text::changedFiles("a.sch", n); },
            "a.sch has changed since it was loaded (rewritten, cut short, moved or deleted)",
            "a.sch have changed since they were loaded (rewritten, cut short, moved or deleted)" },
        { [](size_t n) { return text::nothingSavedChanged("a.sch", n); },
            "Nothing saved: a.sch changed since it was loaded, and the results are read from it; load it again and"
            " run the command again.",
            "Nothing saved: a.sch changed since they were loaded, and the results are read from them; load them"
            " again and run the command again." },
        { [](size_t n) { return text::folderHasFolders("out", "a", n); },
            "Nothing saved: the folder out has a folder named a, which a file cannot replace; choose another"
            " folder.",
            "Nothing saved: the folder out has folders named a, which a file cannot replace; choose another"
            " folder." },
        { [](size_t n) { return text::replaceInFolder("out", "a", n); },
            "The folder out already has a. Replace it with the results?",
            "The folder out already has a. Replace them with the results?" },
        { [](size_t n) { return text::nothingMadeFrom("x", n); }, "x. Nothing was made from it; load it again.",
            "x. Nothing was made from them; load them again." },
        { [](size_t n) { return text::nothingMade("x", n); }, "Nothing made: x; load it again.",
            "Nothing made: x; load them again." },
        { [](size_t n) { return text::compareMatchesNone("3", n); },
            "It does not match the SHA-256 shown: none of these files is the one it was given for.",
            "It matches none of the 3 SHA-256 sums shown: none of these files is the one it was given for." },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.sentence(1), c.one);
        EXPECT_EQ(c.sentence(2), c.several);
    }
}

// What the sign of work says of each command, how far it is (with what
// the bytes are where they are more than the one file it works on, as a
// patch that checks what it wrote reads its file twice), and the words of
// its cancel.
TEST(PageText, WorkIsNamedByTheCommandThatDoesIt)
{
    const struct {
        const char* command;
        const char* doing;
        const char* progress;
        const char* cancelled;
    } cases[] = {
        { "sums", "Taking checksums", "Taking checksums: 1 of 2", "Cancelled: taking checksums." },
        { "writtenSums", "Taking checksums", "Taking checksums: 1 of 2", "Cancelled: taking checksums." },
        { "patch", "Patching and checking",
            "Patching and checking: 1 of 2, the CG15 file read twice: to patch it, then to check the patched file",
            "Cancelled: patching and checking." },
        { "verify", "Verifying", "Verifying: 1 of 2, the patched file and its original", "Cancelled: verifying." },
        { "archive", "Saving the archive", "Saving the archive: 1 of 2, the files it holds",
            "Cancelled: saving the archive." },
        { "loadCg15", "Working", "Working: 1 of 2", "Cancelled: working." },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::doing(c.command), c.doing) << c.command;
        EXPECT_EQ(text::progress(c.command, "1", "2"), c.progress) << c.command;
        EXPECT_EQ(text::cancelled(c.command), c.cancelled) << c.command;
        EXPECT_EQ(text::cancelledFilesKept(c.command), std::string(c.cancelled) + " The page holds the same files.");
    }
    EXPECT_EQ(text::cancelledBeforeWriteBack(),
        "Cancelled: taking checksums. Nothing was written over the file you loaded; save the results below.");
    EXPECT_EQ(
        text::archiveCancelled(), "Cancelled: saving the archive. Nothing was saved; the results stay here to save.");
}

// The bounds on a ZIP archive given are the ones the page reads by.
TEST(PageText, AnArchiveTooBigToReadIsRefusedWithItsBound)
{
    EXPECT_EQ(text::archiveHasTooManyEntries("fw.zip"),
        "Cannot load \"fw.zip\": it holds more than " + text::grouped(int64_t(mostArchiveEntries))
            + " entries, more than the page reads from one ZIP archive.");
    EXPECT_EQ(text::grouped(int64_t(mostArchiveEntries)), "1,000");
    EXPECT_EQ(text::archiveUnpacksTooMuch("fw.zip"),
        "Cannot load \"fw.zip\": its CG15 and SpColour files unpack to more than 2.0 GiB together, more than the"
        " page reads from one ZIP archive.");
}

} // namespace

// The table the page is given its sentences from: each key once, and each
// sentence asked with every value it names in braces exactly once and no
// other, so that the page fills in each value where the sentence has it.
TEST(PageSentences, EachSentenceHoldsTheValuesItNamesOnce)
{
    std::set<std::string> keys;
    for (const text::PageSentence& sentence : text::pageSentences()) {
        const std::string key = sentence.key();
        EXPECT_TRUE(keys.insert(key).second) << key << " twice";
        const std::string asked = sentence.asked(1, false, "verify");
        std::vector<std::string> named;
        const std::regex placeholder(R"(\{(\w+)\})");
        for (auto at = std::sregex_iterator(asked.begin(), asked.end(), placeholder); at != std::sregex_iterator();
             ++at)
            named.push_back((*at)[1]);
        std::vector<std::string> distinct = named;
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        EXPECT_EQ(named.size(), distinct.size()) << key << ": " << asked;
        EXPECT_EQ(size_t(std::count(asked.begin(), asked.end(), '{')), named.size()) << key << ": " << asked;
    }
    EXPECT_TRUE(keys.contains("loadedCg15"));
}

// What the page picks each wording by, and what each wording is.
TEST(PageSentences, ASentenceOfSeveralWordingsIsAskedForEach)
{
    const auto named = [](std::string_view key) -> const text::PageSentence& {
        for (const text::PageSentence& sentence : text::pageSentences()) {
            if (sentence.key() == key)
                return sentence;
        }
        throw std::runtime_error("no sentence " + std::string(key));
    };
    const struct {
        const char* key;
        const char* by;
        size_t count;
        bool chosen;
        const char* command;
        const char* asked;
    } cases[] = {
        { "loadedCg15", "", 2, true, "patch", "Loaded {file} as the CG15 file: firmware {firmware}, {size}." },
        { "couldNotLoadIntoSlot", "", 1, false, "", "Could not load {file} into slot {slot}." },
        { "everyFile", "count", 1, false, "", "the one file" },
        { "everyFile", "count", 2, false, "", "all {count} files" },
        { "replaceInFolder", "count", 2, false, "",
            "The folder {folder} already has {files}. Replace them with the results?" },
        { "elsewhere", "folder", 1, false, "", "one by one." },
        { "elsewhere", "folder", 1, true, "", "into a folder or one by one." },
        { "multiFontRole", "accepted", 1, true, "", "MultiFont data (accepted)" },
        { "doing", "command", 1, false, "verify", "Verifying" },
        { "doing", "command", 1, false, "", "Working" },
        { "progress", "command", 1, false, "verify",
            "Verifying: {done} of {total}, the patched file and its original" },
    };
    for (const auto& c : cases) {
        const text::PageSentence& sentence = named(c.key);
        EXPECT_EQ(sentence.by(), c.by) << c.key;
        EXPECT_EQ(sentence.asked(c.count, c.chosen, c.command), c.asked) << c.key;
    }
}
