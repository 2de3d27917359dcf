/*
 * Turns a row of the sentence table into text: the row's form says which union member to call, the
 * values go in as placeholders, and by() tells which value the wording depends on.
 */
#include "commands/page_sentences.h"

namespace tw::commands::text
{
namespace
{

// A value's name as the page fills it in.
std::string placeholder(const char* name)
{
    return name ? std::string("{") + name + "}" : std::string();
}

} // namespace

std::string_view PageSentence::by() const
{
    switch (form_) {
    case Form::CountedOne:
    case Form::CountedTwo:
        return "count";
    case Form::Chosen:
        return names_[0];
    default:
        // A sentence without values has a null first name, which must be tested before a
        // string_view is made of it.
        return names_[0] && std::string_view(names_[0]) == "command" ? "command" : "";
    }
}

std::string PageSentence::asked(size_t count, bool chosen, std::string_view command) const
{
    std::array<std::string, 3> values;
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = placeholder(names_[i]);
    // The real name goes in because the function chooses its words by it; "{command}" would get
    // the wording of an unknown command.
    if (by() == "command")
        values[0] = command;
    switch (form_) {
    case Form::Plain:
        return function_.plain();
    case Form::OfOne:
        return function_.ofOne(values[0]);
    case Form::OfTwo:
        return function_.ofTwo(values[0], values[1]);
    case Form::OfThree:
        return function_.ofThree(values[0], values[1], values[2]);
    case Form::CountedOne:
        return function_.countedOne(values[0], count);
    case Form::CountedTwo:
        return function_.countedTwo(values[0], values[1], count);
    case Form::Chosen:
        return function_.chosen(chosen);
    }
    return {};
}

} // namespace tw::commands::text
