#include "window/test_catalogs.h"

#include "support/run_command.h"
#include "support/temp_dir.h"

#include <QRegularExpression>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#ifndef TINTWRIGHT_SOURCE_DIR
#error "TINTWRIGHT_SOURCE_DIR is set by the build"
#endif

namespace catalogs
{
namespace
{

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string unquoted(const std::string& line)
{
    const size_t first = line.find('"');
    const size_t last = line.rfind('"');
    std::string out;
    for (size_t i = first + 1; i < last; ++i) {
        if (line[i] != '\\' || i + 1 >= last) {
            out += line[i];
            continue;
        }
        const char c = line[++i];
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
    }
    return out;
}

std::vector<Entry> entriesOf(const std::string& pot)
{
    std::vector<Entry> entries;
    Entry entry;
    std::string* field = nullptr;
    std::string flags;
    std::string note;
    std::istringstream lines(pot);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("#. ", 0) == 0) {
            note += (note.empty() ? "" : " ") + line.substr(3);
        } else if (line.rfind("#,", 0) == 0) {
            flags = line;
        } else if (line.rfind("msgctxt ", 0) == 0) {
            entry = Entry {};
            entry.flags = flags;
            entry.note = note;
            entry.hasContext = true;
            field = &entry.context;
            *field = unquoted(line);
        } else if (line.rfind("msgid ", 0) == 0) {
            if (!entry.hasContext) {
                entry = Entry {};
                entry.flags = flags;
                entry.note = note;
            }
            field = &entry.english;
            *field = unquoted(line);
        } else if (line.rfind("msgid_plural ", 0) == 0) {
            field = &entry.plural;
            *field = unquoted(line);
        } else if (line.rfind("msgstr", 0) == 0) {
            field = nullptr;
            if (!entry.english.empty())
                entries.push_back(entry);
            entry = Entry {};
            flags.clear();
            note.clear();
        } else if (line.rfind("\"", 0) == 0 && field != nullptr) {
            *field += unquoted(line);
        }
    }
    return entries;
}

std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out + "\"";
}

// Each letter's accented look-alike, as UTF-8.
const char* accented(char c)
{
    static const char* const lower[26] = { "á", "ƀ", "ç", "ď", "é", "ƒ", "ğ", "ĥ", "í", "ĵ", "ķ", "ĺ", "ɱ", "ñ", "ó",
        "ƥ", "ʠ", "ŕ", "š", "ť", "ú", "ṽ", "ŵ", "ẋ", "ý", "ž" };
    static const char* const upper[26] = { "Á", "Ɓ", "Ç", "Ď", "É", "Ƒ", "Ğ", "Ĥ", "Í", "Ĵ", "Ķ", "Ĺ", "Ṁ", "Ñ", "Ó",
        "Ƥ", "Ǫ", "Ŕ", "Š", "Ť", "Ú", "Ṽ", "Ŵ", "Ẋ", "Ý", "Ž" };
    if (c >= 'a' && c <= 'z')
        return lower[c - 'a'];
    if (c >= 'A' && c <= 'Z')
        return upper[c - 'A'];
    return nullptr;
}

size_t characters(const std::string& utf8)
{
    size_t count = 0;
    for (const char c : utf8)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

} // namespace

std::string compiled(const std::string& poText, std::string& why)
{
    const fixtures::TempDir dir;
    std::ofstream(dir.file("words.po")) << poText;
    const auto result = fixtures::runCommand("msgfmt", { "--check", "-o", dir.file("words.mo"), dir.file("words.po") });
    if (result.status != 0) {
        why = "msgfmt: " + result.err;
        return {};
    }
    return fileText(dir.file("words.mo"));
}

std::string pseudo(const std::string& english)
{
    std::string out = "[";
    for (size_t i = 0; i < english.size(); ++i) {
        const char c = english[i];
        if (c == '%' && i + 1 < english.size()) {
            // "%%", "%s", "%2$s": kept whole.
            size_t end = i + 1;
            while (
                end < english.size() && (std::isdigit(static_cast<unsigned char>(english[end])) || english[end] == '$'))
                ++end;
            out += english.substr(i, end - i + 1);
            i = end;
        } else if (c == '&' && i + 1 < english.size()) {
            out += english.substr(i, 2);
            ++i;
        } else if (const char* letter = accented(c)) {
            out += letter;
        } else {
            out += c;
        }
    }
    // 40 % longer than the English, the brackets included.
    const size_t wanted = (characters(english) * 14 + 9) / 10;
    static const char* const filler[] = { "ŀ", "ö", "ñ", "ğ", " " };
    for (size_t n = 0; characters(out) + 1 < wanted; ++n)
        out += filler[n % std::size(filler)];
    return out + "]";
}

std::vector<Entry> windowEntries(std::string& why)
{
    const fixtures::TempDir dir;
    std::vector<std::string> args = { "--language=C++", "--from-code=UTF-8",
        "--add-comments=TRANSLATORS:", "--keyword=N_:1", "--keyword=NC_:1c,2", "--keyword=tr:1,1t",
        "--keyword=tr:1c,2,2t", "--keyword=trn:1,2", "-o", dir.file("window.pot") };
    const std::filesystem::path source(TINTWRIGHT_SOURCE_DIR);
    for (const auto& file : std::filesystem::directory_iterator(source / "app")) {
        const std::string extension = file.path().extension().string();
        if (extension == ".cpp" || extension == ".h")
            args.push_back(file.path().string());
    }
    args.push_back((source / "texts" / "texts.h").string());
    const auto extracted = fixtures::runCommand("xgettext", args);
    if (extracted.status != 0) {
        why = "xgettext: " + extracted.err;
        return {};
    }
    return entriesOf(fileText(dir.file("window.pot")));
}

std::string pseudoCatalog(std::string& why)
{
    const std::vector<Entry> entries = windowEntries(why);
    if (entries.empty())
        return {};
    std::string po = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                     "\"Language: en@pseudo\\n\"\n\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n\n";
    for (const Entry& e : entries) {
        if (!e.flags.empty())
            po += e.flags + "\n";
        if (e.hasContext)
            po += "msgctxt " + quoted(e.context) + "\n";
        po += "msgid " + quoted(e.english) + "\n";
        if (e.plural.empty()) {
            po += "msgstr " + quoted(pseudo(e.english)) + "\n\n";
        } else {
            po += "msgid_plural " + quoted(e.plural) + "\nmsgstr[0] " + quoted(pseudo(e.english)) + "\nmsgstr[1] "
                + quoted(pseudo(e.plural)) + "\n\n";
        }
    }
    return compiled(po, why);
}

QStringList plainWords(const QString& text, const QStringList& names)
{
    QStringList plain;
    static const QRegularExpression word("[A-Za-z]{2,}");
    for (auto match = word.globalMatch(text); match.hasNext();) {
        const QString found = match.next().captured();
        if (!names.contains(found))
            plain << found;
    }
    return plain;
}

} // namespace catalogs
