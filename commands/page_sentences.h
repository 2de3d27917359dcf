#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

// How the page asks for each sentence only it says (page_text.h): one row a
// sentence, with the key the page knows it by, the function that words it
// and the names of its values. The page gets each sentence with its values'
// names in braces ("{file}") and fills them in, so that a new sentence is a
// row beside its function (page_text.cpp) and the binding, which goes
// through the rows, needs nothing new.
//
// A sentence whose wording depends on one of its values is asked for each
// wording, and the page picks one by that value (by()): by "count", for a
// function that takes how many files it speaks of last; by a choice's name,
// for one that takes only that choice; by "command", for one whose first
// value is named "command", asked once for each command (its name, not a
// placeholder).
namespace tw::commands::text
{

class PageSentence
{
public:
    // The values' names, in the order of the function's parameters (the
    // count, which is no value of the sentence, excepted); unused ones are
    // null.
    using Names = std::array<const char*, 3>;
    using Plain = std::string (*)();
    using OfOne = std::string (*)(std::string_view);
    using OfTwo = std::string (*)(std::string_view, std::string_view);
    using OfThree = std::string (*)(std::string_view, std::string_view, std::string_view);
    using CountedOne = std::string (*)(std::string_view, size_t);
    using CountedTwo = std::string (*)(std::string_view, std::string_view, size_t);
    using Chosen = std::string (*)(bool);

    constexpr PageSentence(const char* key, Plain f)
        : key_(key)
        , form_(Form::Plain)
    {
        function_.plain = f;
    }
    constexpr PageSentence(const char* key, OfOne f, Names names)
        : key_(key)
        , form_(Form::OfOne)
        , names_(named(names, 1))
    {
        function_.ofOne = f;
    }
    constexpr PageSentence(const char* key, OfTwo f, Names names)
        : key_(key)
        , form_(Form::OfTwo)
        , names_(named(names, 2))
    {
        function_.ofTwo = f;
    }
    constexpr PageSentence(const char* key, OfThree f, Names names)
        : key_(key)
        , form_(Form::OfThree)
        , names_(named(names, 3))
    {
        function_.ofThree = f;
    }
    constexpr PageSentence(const char* key, CountedOne f, Names names)
        : key_(key)
        , form_(Form::CountedOne)
        , names_(named(names, 1))
    {
        function_.countedOne = f;
    }
    constexpr PageSentence(const char* key, CountedTwo f, Names names)
        : key_(key)
        , form_(Form::CountedTwo)
        , names_(named(names, 2))
    {
        function_.countedTwo = f;
    }
    // `choice`: the name of the value that chooses the wording.
    constexpr PageSentence(const char* key, Chosen f, const char* choice)
        : key_(key)
        , form_(Form::Chosen)
        , names_ { choice, nullptr, nullptr }
    {
        function_.chosen = f;
    }

    const char* key() const { return key_; }
    // The value the page picks this sentence's wording by, or "" for a
    // sentence of one wording.
    std::string_view by() const;
    // The sentence with its values' names in braces, speaking of `count`
    // files, for the choice `chosen`, of the command named `command`
    // (each used only where the sentence depends on it).
    std::string asked(size_t count, bool chosen, std::string_view command) const;

private:
    // A row names as many values as its function takes: one that does not
    // stops the table from being built.
    static constexpr Names named(Names names, size_t count)
    {
        for (size_t i = 0; i < names.size(); ++i) {
            if ((names[i] != nullptr) != (i < count))
                throw std::logic_error("a page sentence names other values than its function takes");
        }
        return names;
    }
    enum class Form : uint8_t { Plain, OfOne, OfTwo, OfThree, CountedOne, CountedTwo, Chosen };
    const char* key_;
    Form form_;
    Names names_ {};
    union {
        Plain plain;
        OfOne ofOne;
        OfTwo ofTwo;
        OfThree ofThree;
        CountedOne countedOne;
        CountedTwo countedTwo;
        Chosen chosen;
    } function_ {};
};

// Every sentence the page says, in the order the page is given them; the
// rows are in page_text.cpp, each beside its sentence.
std::span<const PageSentence> pageSentences();

} // namespace tw::commands::text
