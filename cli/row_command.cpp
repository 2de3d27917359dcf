#include "cli/row_command.h"

#include "cli/options.h"
#include "cli/shared_options.h"
#include "cli/usage_words.h"
#include "texts/catalog.h"

#include <vector>

namespace cli
{
namespace
{

using tw::commands::CommandLine;
using Field = tw::commands::CommandLineField;
using Kind = Field::Kind;

// What was given for one field.
struct Given {
    std::string name;
    std::vector<std::string> names;
    bool flag = false;
    bool given() const { return flag || !name.empty(); }
};

class RowCommand final : public Command
{
public:
    explicit RowCommand(const tw::commands::Row& row)
        : row_(row)
        , line_(*row.commandLine)
        , given_(line_.fields.size()) // never resized: CLI11 keeps references into it
    {
    }

    void define(CLI::App& command) override
    {
        for (size_t i = 0; i < line_.fields.size(); ++i)
            defineField(command, line_.fields[i], given_[i]);
        addJson(command, asJson);
        command.footer(std::string(tw::words::tr(line_.notes)) + "\n\n"
            + tw::words::tr(line_.exitStatus.english == nullptr ? exitStatus : line_.exitStatus));
    }

    void check() override
    {
        const auto& [first, second] = line_.excludes;
        if (!first.empty() && givenAs(first) && givenAs(second))
            throw UsageError(
                // TRANSLATORS: a command given two options that exclude
                // each other: "verify takes --against or --backup-dir, not
                // both".
                tw::words::fill(tw::words::tr("%1$s takes %2$s or %3$s, not both"), { row_.name, first, second }));
    }

    std::string_view example() const override { return line_.example; }
    std::string_view row() const override { return row_.name; }

    tw::commands::Json request() const override
    {
        tw::commands::Json request = tw::commands::Json::object();
        for (size_t i = 0; i < line_.fields.size(); ++i) {
            const Field& field = line_.fields[i];
            const Given& g = given_[i];
            const std::string key(field.key);
            switch (field.kind) {
            case Kind::Name:
                request[key] = g.name;
                break;
            case Kind::Names:
            case Kind::RepeatedName:
                request[key] = g.names;
                break;
            case Kind::NameOption:
            case Kind::Folder:
                request[key] = g.name.empty() ? tw::commands::Json(nullptr) : tw::commands::Json(g.name);
                break;
            case Kind::Flag:
                request[key] = g.flag;
                break;
            case Kind::NotFlag:
                request[key] = !g.flag;
                break;
            }
        }
        return request;
    }

private:
    static void defineField(CLI::App& command, const Field& field, Given& g)
    {
        const std::string spelling(field.spelling);
        const std::string help(tw::words::tr(field.help));
        switch (field.kind) {
        case Kind::Name:
            command.add_option(spelling, g.name, help)->required()->type_name("");
            return;
        case Kind::Names:
            command.add_option(spelling, g.names, help)->required()->type_name("");
            return;
        case Kind::NameOption:
            command.add_option(spelling, g.name, help)->type_name(std::string(field.valueName));
            return;
        case Kind::RepeatedName:
            command.add_option(spelling, g.names, help)
                ->type_name(std::string(field.valueName))
                ->allow_extra_args(false);
            return;
        case Kind::Folder:
            command.add_option(spelling, g.name, help)
                ->type_name(std::string(field.valueName))
                ->check(existingFolder());
            return;
        case Kind::Flag:
        case Kind::NotFlag:
            command.add_flag(spelling, g.flag, help);
            return;
        }
    }

    // Whether the field spelt `spelling` was given.
    bool givenAs(std::string_view spelling) const
    {
        for (size_t i = 0; i < line_.fields.size(); ++i) {
            if (line_.fields[i].spelling == spelling)
                return given_[i].given();
        }
        return false;
    }

    const tw::commands::Row& row_;
    const CommandLine& line_;
    std::vector<Given> given_;
};

} // namespace

std::unique_ptr<Command> commandOf(const tw::commands::Row& row)
{
    return std::make_unique<RowCommand>(row);
}

} // namespace cli
