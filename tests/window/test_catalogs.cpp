#include "window/test_catalogs.h"

#include "support/run_command.h"
#include "support/temp_dir.h"

#include <QRegularExpression>
#include <algorithm>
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

std::vector<std::string> builtLanguages()
{
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& folder : std::filesystem::directory_iterator(TINTWRIGHT_BUILT_LOCALES, error))
        found.push_back(folder.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
}

std::string builtCatalog(const std::string& language, std::string& why)
{
    const auto path = std::filesystem::path(TINTWRIGHT_BUILT_LOCALES) / language / "LC_MESSAGES" / "tintwright.mo";
    std::string bytes = fileText(path.string());
    if (bytes.empty())
        why = "the build made no catalog " + path.string();
    return bytes;
}

QStringList pseudoKeeps()
{
    // What the pseudo-language's own translations hold in plain letters.
    QStringList kept;
    std::istringstream po(fileText(TINTWRIGHT_PSEUDO_PO));
    static const QRegularExpression word("[A-Za-z]{2,}");
    bool inTranslation = false; // a msgstr goes on in the lines of "..." after it
    bool pastHeader = false; // the header's words (charset, plural) are no text's
    for (std::string line; std::getline(po, line);) {
        pastHeader = pastHeader || line.empty();
        if (!pastHeader)
            continue;
        if (line.rfind("msgstr", 0) == 0)
            inTranslation = true;
        else if (line.rfind("\"", 0) != 0)
            inTranslation = false;
        if (!inTranslation || line.find('"') == std::string::npos)
            continue;
        for (auto match = word.globalMatch(QString::fromStdString(line.substr(line.find('"')))); match.hasNext();)
            kept << match.next().captured();
    }
    kept.removeDuplicates();
    return kept;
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
