#include "cli/usage_words.h"

#include "texts/catalog.h"

#include <array>
#include <cstdlib>
#include <regex>
#include <sys/stat.h>

namespace cli
{
namespace
{

namespace words = tw::words;

// One form of CLI11's errors: its English as a pattern whose groups are
// the values, and the same sentence for the catalog, the values in order.
struct Form {
    const char* english;
    words::Text text;
};

// The forms that the program's options can meet (it reads no configuration
// file and takes no option that needs another).
const std::array forms {
    Form { "The following argument was not expected: (.*)", words::N_("The following argument was not expected: %s") },
    Form {
        "The following arguments were not expected: (.*)", words::N_("The following arguments were not expected: %s") },
    // TRANSLATORS: %s is an argument's name, as the help shows it
    // ("FILE.smg"), or an option's ("--slot").
    Form { "(.*) is required", words::N_("%s is required") },
    // TRANSLATORS: an option given without its value: "--slot: 1 required
    // K=FILE missing"; %2$s is the count of values, %3$s their name.
    Form { "(.*): (\\d+) required (.*) missing", words::N_("%1$s: %2$s required %3$s missing") },
    Form { "(.*): too many inputs for a flag", words::N_("%s: too many inputs for a flag") },
    Form { "(.*) was given a disallowed flag override", words::N_("%s was given a disallowed flag override") },
    // TRANSLATORS: a flag given a value it cannot take: "--json=maybe".
    Form { "(.*): Should be true/false or a number", words::N_("%s: Should be true/false or a number") },
    Form { "Could not convert: (.*) = (.*)", words::N_("Could not convert: %1$s = %2$s") },
    Form { "Expected exactly (\\d+) arguments to (.*), got (\\d+)",
        words::N_("Expected exactly %1$s arguments to %2$s, got %3$s") },
    Form { "Expected at least (\\d+) arguments to (.*), got (\\d+)",
        words::N_("Expected at least %1$s arguments to %2$s, got %3$s") },
    Form { "(.*): At least (\\d+) required but received (\\d+)",
        words::N_("%1$s: At least %2$s required but received %3$s") },
    Form { "(.*): At Most (\\d+) required but received (\\d+)",
        words::N_("%1$s: At Most %2$s required but received %3$s") },
    Form { "Requires at least (\\d+) subcommands", words::N_("Requires at least %s subcommands") },
};

std::string filled(const words::Text& text, const std::smatch& values)
{
    std::array<std::string, 3> v;
    for (size_t i = 1; i < values.size() && i <= v.size(); ++i)
        v[i - 1] = values[i].str();
    return words::fill(words::tr(text), { v[0], v[1], v[2] });
}

} // namespace

std::string usageWords(const CLI::ParseError& error)
{
    std::string english = error.what();
    // A value's check is the program's own (existingFolder, slotNumber),
    // worded already; CLI11 only puts the option's name before it.
    if (dynamic_cast<const CLI::ValidationError*>(&error) != nullptr)
        return english;
    for (const Form& form : forms) {
        std::smatch values;
        if (std::regex_match(english, values, std::regex(form.english)))
            return filled(form.text, values);
    }
    return english;
}

CLI::Validator existingFolder()
{
    return CLI::Validator(
        [](const std::string& name) {
            struct stat status {
            };
            if (::stat(name.c_str(), &status) != 0)
                // TRANSLATORS: after the option's name: "--output: Directory
                // does not exist: NAME".
                return words::fill(words::tr("Directory does not exist: %s"), { name });
            if (!S_ISDIR(status.st_mode))
                return words::fill(words::tr("Directory is actually a file: %s"), { name });
            return std::string();
        },
        "");
}

CLI::Validator slotNumber()
{
    return CLI::Validator(
        [](const std::string& value) {
            // A number as CLI11 reads one (strtoll's, in any base it
            // tells), so that the same values pass.
            char* end = nullptr;
            const long long k = std::strtoll(value.c_str(), &end, 0);
            if (end == value.c_str() + value.size() && k >= 1 && k <= 6)
                return std::string();
            // TRANSLATORS: after the option's name: "--slot: Value 9 not in
            // range 1 to 6"; a slot is one of six.
            return words::fill(words::tr("Value %s not in range 1 to 6"), { value });
        },
        "");
}

} // namespace cli
