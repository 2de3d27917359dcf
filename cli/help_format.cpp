#include "cli/help_format.h"

#include "texts/catalog.h"

#include <regex>

namespace cli
{
namespace
{

namespace words = tw::words;

constexpr size_t terminalColumns = 80;

// Characters in a UTF-8 text: its bytes that begin one.
size_t characters(std::string_view text)
{
    size_t n = 0;
    for (const char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// Where a line's words begin, in characters: past an option's names and
// the spaces that follow them ("  --json    Print..."), past an exit
// status's number ("  1  a file..."), else past its indent.
size_t hangOf(const std::string& line)
{
    static const std::regex column(R"(^( *\S+(?: \S+)*  +)\S)");
    std::smatch m;
    if (std::regex_search(line, m, column))
        return characters(m[1].str());
    return line.find_first_not_of(' ') == std::string::npos ? 0 : line.find_first_not_of(' ');
}

std::string wrappedLine(const std::string& line, size_t columns)
{
    if (characters(line) <= columns)
        return line;
    const size_t hang = hangOf(line);
    const size_t indent = line.find_first_not_of(' ');
    std::string out;
    std::string current = line.substr(0, indent);
    size_t width = characters(current);
    bool first = true; // the line's first word, which no break precedes
    size_t at = indent;
    while (at < line.size()) {
        const size_t end = std::min(line.find(' ', at), line.size());
        const std::string word = line.substr(at, end - at);
        // The spaces before the word, as the line has them.
        const size_t next = std::min(line.find_first_not_of(' ', end), line.size());
        const size_t wordWidth = characters(word);
        if (!first && width + wordWidth > columns && width > hang) {
            while (current.back() == ' ')
                current.pop_back();
            out += current + "\n";
            current = std::string(hang, ' ');
            width = hang;
        }
        current += word;
        width += wordWidth;
        first = false;
        if (next < line.size()) {
            current += line.substr(end, next - end);
            width += next - end;
        }
        at = next;
    }
    while (!current.empty() && current.back() == ' ')
        current.pop_back();
    return out + current;
}

// Whether a catalog speaks: gettext gives a catalog's header for the empty
// text, and the empty text itself where no catalog of the language is found
// (English, C, a language without one) or while the words are English.
bool catalogSpeaks()
{
    // Not a literal: the empty text is no text for the translators.
    const char* const header = "";
    return *words::tr(header) != '\0';
}

} // namespace

HelpFormatter::HelpFormatter()
{
    // TRANSLATORS: begins the line that shows how the program is given its
    // words: "Usage: tintwright-cli [OPTIONS] COMMAND".
    label("Usage", words::tr("Usage"));
    // TRANSLATORS: in the usage line, where the options go.
    label("OPTIONS", words::tr("OPTIONS"));
    // TRANSLATORS: in the usage line, where the command goes.
    label("SUBCOMMAND", words::tr("COMMAND"));
    // TRANSLATORS: after an argument that must be given.
    label("REQUIRED", words::tr("REQUIRED"));
    // TRANSLATORS: the heading of a command's arguments (no options).
    label("Positionals", words::tr("Positionals"));
}

std::string HelpFormatter::make_group(std::string group, bool isPositional, std::vector<const CLI::Option*> opts) const
{
    // The options are in CLI11's group "Options", as its help flags are.
    // TRANSLATORS: the heading of a command's options.
    const std::string heading = group == "Options" ? words::tr("Options") : group;
    return CLI::Formatter::make_group(heading, isPositional, std::move(opts));
}

// CLI11's two columns, the first padded to its width in characters: a
// translated "REQUIRED" takes more bytes than it shows.
std::string HelpFormatter::make_option(const CLI::Option* opt, bool isPositional) const
{
    const std::string name = "  " + make_option_name(opt, isPositional) + make_option_opts(opt);
    const std::string description = make_option_desc(opt);
    const size_t width = characters(name);
    std::string out = name;
    if (!description.empty()) {
        if (width >= column_width_)
            out += "\n" + std::string(column_width_, ' ');
        else
            out += std::string(column_width_ - width, ' ');
        for (const char c : description) {
            out += c;
            if (c == '\n')
                out += std::string(column_width_, ' ');
        }
    } else if (width < column_width_) {
        out += std::string(column_width_ - width, ' ');
    }
    return out + "\n";
}

std::string HelpFormatter::make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const
{
    std::string help = CLI::Formatter::make_help(app, std::move(name), mode);
    if (mode == CLI::AppFormatMode::Sub || !catalogSpeaks())
        return help;
    return wrapped(help, terminalColumns);
}

std::string wrapped(const std::string& text, size_t columns)
{
    std::string out;
    for (size_t at = 0; at <= text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        out += wrappedLine(text.substr(at, end - at), columns);
        if (end < text.size())
            out += '\n';
        at = end + 1;
    }
    return out;
}

} // namespace cli
