#include "commands/rows/row_parts.h"

#include "commands/report_json.h"
#include "commands/report_text.h"
#include "fileio/paths.h"
#include "texts/catalog.h"

namespace tw::commands
{

ToldFailure toldOf(const Failure& failure)
{
    ErrorWords words = describe(failure);
    std::string line = words.line();
    return { std::move(line), std::move(words), nullptr };
}

ToldFailure toldOf(const std::function<Failure()>& make)
{
    ToldFailure told = toldOf(make());
    if (!words::plainEnglish()) {
        const words::PlainEnglish english;
        told.words->english = std::make_shared<const ErrorWords>(describe(make()));
    }
    return told;
}

Json verdictDocument(const Verdict& verdict, const Json& request)
{
    Json document = json::verdict(verdict);
    if (const auto shown = request.find("shown"); shown != request.end() && shown->is_boolean() && shown->get<bool>())
        document["shown"] = json::verdictSentences(text::verdictSentences(verdict));
    return document;
}

Report writtenReport(std::string_view command, const std::string& cg15, const Result& result, const Json& request)
{
    Report report;
    report.outcome = result.outcome;
    report.message = result.message;
    if (result.outcome == Outcome::KeptAsTemp) {
        report.failures.push_back({ text::keptAsTemp(cg15, result), std::nullopt, json::whatWasWritten(result) });
        return report;
    }
    report.document = json::document(std::string(command), json::outcome(cg15, result));
    // A patch asked to check what it wrote (the page's) says what it found.
    if (result.verdict)
        report.document["verdict"] = verdictDocument(*result.verdict, request);
    else if (result.verifyFailure) {
        const ErrorWords words = describe(*result.verifyFailure);
        const ErrorWords& english = words.inEnglish();
        report.document["verdictFailure"] = { { "line", english.line() }, { "message", english.window.whole() } };
    }
    report.text = text::written(result);
    report.placed = text::placed(result);
    report.placedFiles = json::placedFiles(cg15, result);
    return report;
}

void loadsNothing(Session& /*session*/, const Json& /*request*/)
{
}

int64_t readsLittle(const Session& /*session*/, const Json& /*request*/)
{
    return 0;
}

int64_t lengthOf(const std::string& path)
{
    return static_cast<int64_t>(regularFileSize(path).value_or(0));
}

} // namespace tw::commands
